// The derived scores of the scores screen, computed from the totals when
// shown and never stored.
#pragma once

#include <array>

#include "core/state.h"

struct ScoreFormula {
    const char* label;
    float (*value)(const ScoreTotals&);
};

extern const std::array<ScoreFormula, 8> kScoreFormulas;
