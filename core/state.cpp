#include "core/state.h"

ExerciseSettings exerciseSettings;
ScoreTotals scoreTotals;
RunState runState;
LetterLayout letterLayout;

int missingPosition = 0;
int gapPosition = 0;
std::string expectedLetter;
int wrongRun = 0;
int melodyLength = 0;
std::string pupilShown;

std::string wordShown() {
    std::string word = runState.currentWord;
    if (gapPosition >= 1 && gapPosition <= static_cast<int>(word.size()))
        word[static_cast<std::size_t>(gapPosition - 1)] = ' ';
    return word;
}

const std::string kShortHeader = " Zanfrone: TIRLO... (v.1.0/C - V parte)";
