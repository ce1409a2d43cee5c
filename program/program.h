// The program itself: start-up, then the main loop. An entry point installs
// a backend and calls it; it never returns.
#pragma once

[[noreturn]] void runProgram();
