#include "core/state.h"

ExerciseSettings exerciseSettings;
ScoreTotals scoreTotals;
RunState runState;

const std::string kDacapo = "dacapo";
const std::string kShortHeader = " Zanfrone: TIRLO... (v.1.0/C - V parte)";
