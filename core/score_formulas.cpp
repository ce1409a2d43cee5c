// Every divisor has 1 added, so no formula divides by zero. elapsedSeconds
// starts at 1, so the time shown is the time actually counted. The formulas
// work in single precision, the counters turned into it first: the scores
// shown follow its rounding.
#include "core/score_formulas.h"

#include "services/services.h"

namespace {

float words(const ScoreTotals& t) { return static_cast<float>(t.wordsDone); }
float wrong(const ScoreTotals& t) { return static_cast<float>(t.wrongKeys); }
float right(const ScoreTotals& t) { return static_cast<float>(t.rightKeys); }
float time(const ScoreTotals& t) { return intPart(t.elapsedSeconds) - 1; }
float keysPerError(const ScoreTotals& t) { return intPart((right(t) + 1) / (wrong(t) + 1)) - 1; }
float timePerKey(const ScoreTotals& t) { return intPart(t.elapsedSeconds / (right(t) + 1)) - 1; }
float timePerWord(const ScoreTotals& t) { return intPart(t.elapsedSeconds / (words(t) + 1)) - 1; }
// Grows with every right key and every word, falls by 0.3 for every wrong
// key and every second.
float points(const ScoreTotals& t) {
    return intPart((10 * right(t) - 3 * (t.elapsedSeconds + wrong(t))) / 10 + words(t)) + 1;
}

}  // namespace

const std::array<ScoreFormula, 8> kScoreFormulas = {{
    {"PAROLE....................", words},
    {"TOTALE ERRORI.............", wrong},
    {"TOTALE LETT. GIUSTE.......", right},
    {"TEMPO ....................", time},
    {"MEDIA LETT/ERRORI.........", keysPerError},
    {"MEDIA TEMPO/TASTO.........", timePerKey},
    {"MEDIA TEMPO/PAROLE........", timePerWord},
    {"PUNTI.....................", points},
}};
