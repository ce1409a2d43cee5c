// The entry point of the window executables: the program in an SDL window.
#include <SDL.h>  // on some platforms SDL wraps main to set itself up

#include "services/backend.h"
#include "services/services.h"
#include "services/window/window_backend.h"

int main(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    WindowBackend window;
    installBackend(&window);
    runProgram();
}
