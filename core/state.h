// The records the whole program shares. One global instance each, changed
// in place by whoever owns the change, never saved.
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

extern ExerciseSettings exerciseSettings;
extern ScoreTotals scoreTotals;
extern RunState runState;

extern const std::string kDacapo;

inline bool restartMarkerSet() { return runState.restartMarker == kDacapo; }

// The header of the exercise screen and the main menu; its 39 characters fit
// the 40 columns of the exercise screen.
extern const std::string kShortHeader;
