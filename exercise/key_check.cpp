// Nothing wrong ever reaches the screen: a wrong key only sounds, counts
// and, from the third in a row, brings up the letter hint when the phase
// has set expectedLetter.
#include "exercise/key_check.h"

#include "core/key_wait.h"
#include "core/state.h"
#include "core/word_log.h"
#include "services/services.h"

// clang-format off
//                                      phase  accent  asked                     time before
const AnswerRules kCopyRules          = {1,    true,   Asked::WordLetter,        false};
const AnswerRules kReverseCopyRules   = {2,    false,  Asked::WordLetter,        true};
const AnswerRules kMissingLetterRules = {3,    false,  Asked::MissingLetter,     false};
const AnswerRules kSelfDictationRules = {4,    true,   Asked::WordLetterHinted,  false};
const AnswerRules kCashMachineRules   = {5,    true,   Asked::WordLetterHinted,  false};
// clang-format on

namespace {

const std::string kAccentedLetters = "\x85\x8A\x82\x8D\x95\x97";  // à è é ì ò ù

std::string characterAt(const std::string& word, int p) {
    if (p < 1 || p > static_cast<int>(word.size())) return std::string();
    return word.substr(static_cast<std::size_t>(p - 1), 1);
}

bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

// One random capital from A to Y half the time, none otherwise, added with
// two blanks before it unless the hint has it already.
void addRandomLetters(std::string& hint) {
    const float n = intPart(2 * randomNumber());
    for (float i = 1; i <= n; ++i) {
        const std::string letter(1, static_cast<char>(65 + intPart(25 * randomNumber())));
        if (!contains(hint, letter)) hint += "  " + letter;
    }
}

}  // namespace

bool isAccentedLetter(const std::string& key) {
    return key.size() == 1 && kAccentedLetters.find(key[0]) != std::string::npos;
}

Answer answerCheck(Lesson& lesson, const AnswerRules& rules, int p, std::optional<float> timeTakenBefore) {
    RunState& run = lesson.run;
    ScoreTotals& totals = lesson.totals;
    run.timingAnswer = true;
    // A wait cut short by a screen adds nothing; F6 may have reset the total.
    const float before = totals.elapsedSeconds;
    sharedKeyWait(lesson);
    if (run.restartMarker) return Answer::Restart;
    const float t = timeTakenBefore ? *timeTakenBefore : clockSeconds();
    const std::string word = run.currentWord;
    if (rules.accentShortcut && word.find('\'') != std::string::npos && isAccentedLetter(run.keyText) && p > 3) {
        logAnswerTime(lesson.wordLog, totals.elapsedSeconds - before);
        return Answer::PhaseOver;
    }
    upperCaseKeyText(lesson);
    std::string& expectedLetter = lesson.hint.expectedLetter;
    if (rules.asked == Asked::WordLetterHinted) expectedLetter = characterAt(word, p);
    const std::string expected = rules.asked == Asked::WordLetter ? characterAt(word, p) : expectedLetter;
    const bool match = run.keyText.size() == 1 && run.keyText == expected;
    totals.elapsedSeconds = totals.elapsedSeconds + (clockSeconds() - t);
    logAnswerTime(lesson.wordLog, totals.elapsedSeconds - before);
    logJudgedKey(lesson.wordLog, expected, run.keyText, rules.phase, p);
    return match ? Answer::Right : Answer::Wrong;
}

void onRightKey(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    lesson.totals.rightKeys += 1;
    logRightKey(lesson.wordLog);
    lesson.hint.wrongRun = 0;
    lesson.hint.expectedLetter.clear();
    if (lesson.settings.soundOn) rightKeySound();
}

void onWrongKey(Lesson& lesson) {
    // Counted before the marker is looked at: a wrong key that arrives while
    // a restart is under way still lengthens the run.
    lesson.hint.wrongRun += 1;
    if (lesson.run.restartMarker) return;
    lesson.totals.wrongKeys += 1;
    logWrongKey(lesson.wordLog);
    if (lesson.settings.soundOn) wrongKeySound();
    if (lesson.hint.wrongRun > 2 && !lesson.hint.expectedLetter.empty()) showLetterHint(lesson);
}

void rightKeySound() {
    for (float f = 100; f <= 1000; f += 20) playTone(f, 0.1f);
}

void wrongKeySound() {
    for (float f = 1000; f >= 100; f -= 10) playTone(f, 0.1f);
}

// The expected letter among at most two other capitals, so that the learner
// can pick it out.
void showLetterHint(const Lesson& lesson) {
    const std::string expected = lesson.hint.expectedLetter;
    std::string hint;
    if (intPart(3 * randomNumber()) < 1) hint += expected;
    addRandomLetters(hint);
    seedRandom(clockSeconds());
    if (intPart(3 * randomNumber()) < 1 && !contains(hint, expected)) hint += "  " + expected;
    addRandomLetters(hint);
    if (!contains(hint, expected)) hint += "  " + expected;
    // Columns 14 to 23: a 7- or 9-character hint starts at column 14, so a
    // shorter blanking would leave old letters beside the new hint.
    locate(16, 14);
    printLine(std::string(10, ' '));
    locate(16, cintToInt(18 - static_cast<float>(hint.size()) / 2));
    printLine(hint);
}
