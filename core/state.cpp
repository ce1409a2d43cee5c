#include "core/state.h"

ExerciseSettings exerciseSettings;
ScoreTotals scoreTotals;
RunState runState;
LetterLayout letterLayout;

float missingPosition = 0;
std::string expectedLetter;
float wrongRun = 0;
float melodyLength = 0;
std::string pupilShown;

const std::string kDacapo = "dacapo";
const std::string kShortHeader = " Zanfrone: TIRLO... (v.1.0/C - V parte)";
