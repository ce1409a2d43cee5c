// All the state the program shares: the three records and the program-wide
// values beside them. One global instance each, changed in place by whoever
// owns the change, never saved.
#pragma once

#include <string>

// Every numeric field is single precision; counters and settings hold whole
// numbers. Texts are code page 437 bytes.
struct ExerciseSettings {
    float firstPhase = 0;     // first phase run for each word, 1 to 5
    float lastPhase = 0;      // last phase run for each word, 1 to 5
    float typeFirstWord = 0;  // item number of the first word of the word type
    float typeLastWord = 0;   // item number of the last word of the word type
    float firstWord = 0;      // lower end of the practised range, a word position
    float lastWord = 0;       // upper end of the practised range, a word position
    float soundOn = 0;        // 1: feedback sounds, beeps and melodies on
    float melodyIndex = 0;    // melody in use, 0 to 7
    float drawColour = 0;     // base colour of the exercise drawings
};

struct ScoreTotals {
    float wordsDone = 0;
    float wrongKeys = 0;
    float rightKeys = 0;
    float elapsedSeconds = 0;  // accumulated answering time
};

struct RunState {
    std::string restartMarker;  // empty, or "dacapo": start the current word again
    float wordIndex = 0;        // word position (item number + 1) being practised
    std::string currentWord;    // the last item read from the word list
    std::string bannerText;     // what the banner drawing shows
    std::string keyText;        // the key the shared key wait read last
    float timingAnswer = 0;     // 1 while the next wait is added to elapsedSeconds
};

// The geometry of the text last magnified, laid out by the word display and
// read by the drawings and by the cursor frames of the phases.
struct LetterLayout {
    float letterCount = 0;  // characters of the text (blanks and apostrophes count)
    float dotWidth = 0;     // width of one magnified dot, pixels
    float dotHeight = 0;    // height of one magnified dot, pixels
    float topOffset = 0;    // vertical offset of the magnified glyphs
    float slotColumn = 0;   // dot column where the slot of the next letter begins
};

extern ExerciseSettings exerciseSettings;
extern ScoreTotals scoreTotals;
extern RunState runState;
extern LetterLayout letterLayout;

// Position (from 1) of the letter the missing-letter phase took out; 0 before
// its first turn.
extern float missingPosition;
// The character asked for, as the answer check of the last three phases
// compares it and the letter hint shows it; empty after a right key and in
// the copy phases, which never hint.
extern std::string expectedLetter;
// Wrong keys in a row since the last right key; carried across phases and words.
extern float wrongRun;
// Counted steps of the melody of the last end-of-word stretch; 0 until the
// first one.
extern float melodyLength;

// The pupil whose work is recorded, in code page 437 as the screens show
// it; empty when no pupil is named (or the child practises without a name).
extern std::string pupilShown;

extern const std::string kDacapo;

inline bool restartMarkerSet() { return runState.restartMarker == kDacapo; }

// The header of the exercise screen, the main menu and the information
// pages; its 39 characters fit the 40 columns of the exercise screen.
extern const std::string kShortHeader;
