// The main loop that goes from word to word through the chosen range.
#pragma once

[[noreturn]] void mainLoop();
// One round of the main loop: the word's pass, then on to the next item of
// the range, back to its first after its last.
void mainLoopWord();
void perWordStep();
void readNextWord();
void repositionWordList();
void phaseDispatcher();
