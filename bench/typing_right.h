// Every key typed right: what the word-pass benchmarks press at the
// program's input points, and the main loop's step they drive.
#pragma once

#include <string>

#include "core/state.h"
#include "words/word_list.h"

// The word list holds items 1 to 500: word positions 2 to 501.
constexpr int kFirstPosition = 2;
constexpr int kLastPosition = kWordCount + 1;

// The lesson the word-pass benchmarks practise.
Lesson& typingLesson();

// Keys of one word typed right in phases 1 to 5: the word forwards, the
// word backwards, one key per gap, and the word twice more.
int keysOfWord(const std::string& word);

// Phases 1 to 5 over the whole list, from item 1, on a clear exercise
// screen; the input points then type every key right. False when the
// sound is on (its log would grow with every word).
bool startWholeListTypedRight();

// One step of the main loop, as mainLoop does it: a word pass or a restart
// pass, then the counters. A word pass and its restart pass practise one
// item and count one word done.
void mainLoopStep();
