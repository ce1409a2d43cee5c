// Judging each key against the character asked for: the answer check, the
// bookkeeping and sounds of right and wrong keys, and the letter hint.
#pragma once

#include <optional>
#include <string>

struct Lesson;

enum class Answer { Right, Wrong, PhaseOver, Restart };

// What a phase compares the key with.
enum class Asked {
    WordLetter,        // character p of the word; nothing for a hint to show
    MissingLetter,     // expectedLetter, which the missing-letter phase has set
    WordLetterHinted,  // character p, put in expectedLetter first for the hint
};

// How one phase checks its keys.
struct AnswerRules {
    int phase;            // 1 to 5, for the word's log
    bool accentShortcut;  // an accented letter may end the phase
    Asked asked;          // what the key is compared with
    bool timeBeforeWait;  // the answer time is taken before the wait
};

extern const AnswerRules kCopyRules;
extern const AnswerRules kReverseCopyRules;
extern const AnswerRules kMissingLetterRules;
extern const AnswerRules kSelfDictationRules;
extern const AnswerRules kCashMachineRules;

// Waits for a key and judges it against position p (from 1) of currentWord,
// or against expectedLetter, as the rules ask. The answer time is taken
// after the wait unless the phase took it before.
Answer answerCheck(Lesson& lesson, const AnswerRules& rules, int p, std::optional<float> timeTakenBefore);

void onRightKey(Lesson& lesson);
void onWrongKey(Lesson& lesson);
void rightKeySound();
void wrongKeySound();
void showLetterHint(const Lesson& lesson);

// True for the six accented letters à è é ì ò ù (code page 437).
bool isAccentedLetter(const std::string& key);
