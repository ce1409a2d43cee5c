#include "program/main_loop.h"
#include "program/startup.h"
#include "services/services.h"

void runProgram() {
    startUp();
    mainLoop();
}
