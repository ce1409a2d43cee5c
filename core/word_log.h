// The figures of the word being practised, kept in the lesson beside the
// score totals for whoever records it: the answer check fills it in, the
// main loop starts it afresh when it reads a word and hands it on when the
// word ends. Texts are code page 437 bytes, as everywhere in the program.
#pragma once

#include <string>
#include <vector>

struct WrongKeyLog {
    std::string asked;  // the character the phase asked for
    std::string typed;  // keyText as the answer check compared it
    int phase = 0;      // 1 to 5
    int position = 0;   // from 1 along the word
};

struct WordLog {
    int serial = 0;      // 1 for the first word read, 2 for the next...
    std::string text;    // the word as read from the list
    int wordIndex = 0;   // runState.wordIndex when it was read
    std::string phases;  // the phases that asked for a key, "34"
    int rightKeys = 0;
    int wrongKeys = 0;
    double seconds = 0;  // what the answers added to elapsedSeconds
    std::vector<WrongKeyLog> wrong;
    // The key the answer check judged last, for the wrong key that follows.
    std::string asked;
    std::string typed;
    int phase = 0;
    int position = 0;
};

// A new log for the word just read.
void startWordLog(WordLog& log, const std::string& text, int wordIndex);
// The answer check judged a key: what was asked, in which phase, where.
void logJudgedKey(WordLog& log, const std::string& asked, const std::string& typed, int phase, int position);
// The answer just judged added `seconds` to elapsedSeconds.
void logAnswerTime(WordLog& log, double seconds);
void logRightKey(WordLog& log);
// A wrong key, for the key judged last.
void logWrongKey(WordLog& log);
