#include "core/main_loop.h"
#include "core/startup.h"
#include "services/services.h"

void runProgram() {
    startUp();
    mainLoop();
}
