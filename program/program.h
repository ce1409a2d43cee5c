// The program itself: start-up, then the main loop, on the lesson it is
// handed. An entry point installs a backend, makes the one Lesson and
// calls it; it never returns.
#pragma once

struct Lesson;

[[noreturn]] void runProgram(Lesson& lesson);
