#include "core/word_log.h"

void startWordLog(WordLog& log, const std::string& text, int wordIndex) {
    const int serial = log.serial + 1;
    log = WordLog();
    log.serial = serial;
    log.text = text;
    log.wordIndex = wordIndex;
}

void logJudgedKey(WordLog& log, const std::string& asked, const std::string& typed, int phase, int position) {
    log.asked = asked;
    log.typed = typed;
    log.phase = phase;
    log.position = position;
    const char digit = static_cast<char>('0' + phase);
    if (phase >= 1 && phase <= 5 && log.phases.find(digit) == std::string::npos) log.phases += digit;
}

void logAnswerTime(WordLog& log, double seconds) { log.seconds += seconds; }

void logRightKey(WordLog& log) { log.rightKeys += 1; }

void logWrongKey(WordLog& log) {
    log.wrongKeys += 1;
    log.wrong.push_back({log.asked, log.typed, log.phase, log.position});
}
