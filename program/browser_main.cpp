// The entry point of the browser pages: the program on the page's canvas.
#include "program/program.h"
#include "services/backend.h"
#include "services/browser/browser_backend.h"

int main() {
    BrowserBackend page;
    installBackend(&page);
    runProgram();
}
