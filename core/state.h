// The lesson's state: the exercise settings, the score totals, the run of
// the word in hand and the layout of the text last magnified, and beside
// them the hint, the missing letter, the word's log and the pupil's name.
// One Lesson holds it all; the program's top owns the one instance and hands
// it, by reference, to every phase, drawing and screen that reads or
// changes it. Nothing of it is saved.
#pragma once

#include <string>

#include "core/key_wait.h"
#include "core/word_log.h"

// The five phases of a word, by their numbers on the phase settings screen.
// A test may set firstPhase or lastPhase to any whole number: the phase
// dispatcher starts again from the copy phase on a firstPhase that is no
// phase, and the phase settings screen steps on from whatever it finds.
enum class Phase : int {
    Copy = 1,           // "Copia (analisi)"
    ReverseCopy = 2,    // "Copia alla rovescia (altra analisi)"
    MissingLetter = 3,  // "Manca una lettera (sintesi facilitata)"
    SelfDictation = 4,  // "Autodettato (sintesi)"
    CashMachine = 5,    // "BANCOMAT (sintesi2)"
};

constexpr int phaseNumber(Phase phase) { return static_cast<int>(phase); }
constexpr Phase phaseOfNumber(int number) { return static_cast<Phase>(number); }

// Word positions are item numbers + 1. Texts are code page 437 bytes. The
// counters and positions are whole numbers; the figures worked out from
// them (the score formulas, the range shown, the melody's stretch) are
// worked in single precision, each number turned into float at the
// formula, as what the program shows and plays follows that rounding.
struct ExerciseSettings {
    Phase firstPhase{};     // first phase run for each word
    Phase lastPhase{};      // last phase run for each word
    int typeFirstWord = 0;  // item number of the first word of the word type
    int typeLastWord = 0;   // item number of the last word of the word type
    int firstWord = 0;      // lower end of the practised range, a word position
    int lastWord = 0;       // upper end of the practised range, a word position
    bool soundOn = false;   // feedback sounds, beeps and melodies
    int melodyIndex = 0;    // melody in use, 0 to 7
    // Base colour of the exercise drawings: F9 picks any value in [0, 128)
    // and each drawing rounds it (with its own scale) as it draws.
    float drawColour = 0;
};

// The word type and the practised range of ExerciseSettings, taken and put
// back whole: F5 puts back the range it found when a choice is not
// confirmed, and the review lesson the lesson's own range after its words.
struct PractisedRange {
    int typeFirstWord = 0, typeLastWord = 0, firstWord = 0, lastWord = 0;
};

inline PractisedRange practisedRange(const ExerciseSettings& s) {
    return {s.typeFirstWord, s.typeLastWord, s.firstWord, s.lastWord};
}

inline void setPractisedRange(ExerciseSettings& s, const PractisedRange& r) {
    s.typeFirstWord = r.typeFirstWord;
    s.typeLastWord = r.typeLastWord;
    s.firstWord = r.firstWord;
    s.lastWord = r.lastWord;
}

struct ScoreTotals {
    int wordsDone = 0;
    int wrongKeys = 0;
    int rightKeys = 0;
    // Accumulated answering time, summed in single precision: the score line
    // and the scores show its rounding.
    float elapsedSeconds = 0;
};

struct RunState {
    bool restartMarker = false;  // start the current word again
    int wordIndex = 0;           // word position being practised
    std::string currentWord;     // the last item read from the word list
    std::string bannerText;      // what the banner drawing shows
    std::string keyText;         // the key the shared key wait read last
    bool timingAnswer = false;   // the next wait is added to elapsedSeconds
};

// The geometry of the text last magnified, laid out by the word display and
// read by the drawings and by the cursor frames of the phases.
struct LetterLayout {
    int characterCount = 0;  // characters of the text, each with its slot (blanks and apostrophes too)
    float dotWidth = 0;      // width of one magnified dot, pixels
    float dotHeight = 0;     // height of one magnified dot, pixels
    float topOffset = 0;     // vertical offset of the magnified glyphs
    int slotColumn = 0;      // dot column where the slot of the next letter begins
};

// The letter the last three phases ask for and the hint of it.
struct LetterHint {
    // The character asked for, as the answer check of the last three phases
    // compares it and the letter hint shows it; empty after a right key and
    // in the copy phases, which never hint.
    std::string expectedLetter;
    // Wrong keys in a row since the last right key; carried across phases
    // and words.
    int wrongRun = 0;
};

struct MissingLetter {
    // Position (from 1) of the letter the missing-letter phase took out; 0
    // before its first turn.
    int position = 0;
    // Where the word on the screen has its gap: the position of the letter
    // the phase is asking for, from when it draws the word without it until
    // the letter comes back; 0 for none. A restart leaves it until the word
    // is read again.
    int gapPosition = 0;
};

struct Lesson {
    ExerciseSettings settings;
    ScoreTotals totals;
    RunState run;
    LetterLayout layout;
    LetterHint hint;
    MissingLetter missing;
    // Counted steps of the melody of the last end-of-word stretch; 0 until
    // the first one.
    int melodyLength = 0;
    // Where the score line wrote the time total last.
    TimeTotalPlace timeTotal;
    // The figures of the word in hand, for whoever records the lesson.
    WordLog wordLog;
    // The pupil whose work is recorded, in code page 437 as the screens show
    // it; empty when no pupil is named (or the child practises without a
    // name).
    std::string pupilShown;
};

// The word as the exercise shows it: currentWord, with a blank at the gap
// while the missing-letter phase has it open.
std::string wordAsShown(const Lesson& lesson);

// The header of the exercise screen, the main menu and the information
// pages; its 39 characters fit the 40 columns of the exercise screen.
extern const std::string kShortHeader;
