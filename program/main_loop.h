// The main loop that goes from word to word through the chosen range.
#pragma once

struct Lesson;

[[noreturn]] void mainLoop(Lesson& lesson);
// One round of the main loop: the word's pass, then on to the next item of
// the range, back to its first after its last.
void mainLoopWord(Lesson& lesson);
void perWordStep(Lesson& lesson);
void readNextWord(Lesson& lesson);
void repositionWordList(Lesson& lesson);
void phaseDispatcher(Lesson& lesson);
