#include "program/program.h"

#include "program/main_loop.h"
#include "program/startup.h"

void runProgram() {
    startUp();
    mainLoop();
}
