// Judging each key against the character asked for: the answer check, the
// bookkeeping and sounds of right and wrong keys, and the letter hint.
#pragma once

#include <optional>
#include <string>

struct Lesson;

enum class Answer { Right, Wrong, PhaseOver, Restart };

// How one phase checks its keys.
struct AnswerRules {
    int phase;               // 1 to 5, for the word's log
    bool accentShortcut;     // an accented letter may end the phase
    bool expectsWordLetter;  // expectedLetter = character p before comparing
    bool comparesExpected;   // compare with expectedLetter, not character p
    bool timeBeforeWait;     // the answer time is taken before the wait
};

extern const AnswerRules kCopyRules;
extern const AnswerRules kReverseCopyRules;
extern const AnswerRules kMissingLetterRules;
extern const AnswerRules kSelfDictationRules;
extern const AnswerRules kCashMachineRules;

// Waits for a key and judges it against position p (from 1) of currentWord,
// or against expectedLetter where the rules say so. The answer time is taken
// after the wait unless the phase took it before.
Answer answerCheck(Lesson& lesson, const AnswerRules& rules, int p, std::optional<float> timeTakenBefore);

void onRightKey(Lesson& lesson);
void onWrongKey(Lesson& lesson);
void rightKeySound();
void wrongKeySound();
void showLetterHint(const Lesson& lesson);

// True for the six accented letters à è é ì ò ù (code page 437).
bool isAccentedLetter(const std::string& key);
