// The main loop that goes from word to word through the chosen range.
#pragma once

[[noreturn]] void mainLoop();
void perWordStep();
void readNextWord();
void repositionWordList();
void phaseDispatcher();
