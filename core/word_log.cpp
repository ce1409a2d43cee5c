#include "core/word_log.h"

WordLog wordLog;

void startWordLog(const std::string& text, int wordIndex) {
    const int serial = wordLog.serial + 1;
    wordLog = WordLog();
    wordLog.serial = serial;
    wordLog.text = text;
    wordLog.wordIndex = wordIndex;
}

void logJudgedKey(const std::string& asked, const std::string& typed, int phase, int position) {
    wordLog.asked = asked;
    wordLog.typed = typed;
    wordLog.phase = phase;
    wordLog.position = position;
    const char digit = static_cast<char>('0' + phase);
    if (phase >= 1 && phase <= 5 && wordLog.phases.find(digit) == std::string::npos) wordLog.phases += digit;
}

void logAnswerTime(double seconds) { wordLog.seconds += seconds; }

void logRightKey() { wordLog.rightKeys += 1; }

void logWrongKey() {
    wordLog.wrongKeys += 1;
    wordLog.wrong.push_back({wordLog.asked, wordLog.typed, wordLog.phase, wordLog.position});
}
