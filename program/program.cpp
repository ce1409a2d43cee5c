/*
 * Finishes start-up before entering the main loop, which never returns.
 */
#include "program/program.h"

#include "program/main_loop.h"
#include "program/startup.h"

void runProgram(Lesson& lesson) {
    startUp(lesson);
    mainLoop(lesson);
}
