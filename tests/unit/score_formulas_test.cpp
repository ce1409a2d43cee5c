// The derived scores of the scores screen, from the totals.
#include "core/score_formulas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Looks a formula up by the text of its label, dots included, so a label that differs by one
// character finds nothing.
float valueOf(const std::string& label, const ScoreTotals& t) {
    for (const ScoreFormula& f : kScoreFormulas)
        if (label == f.label) return f.value(t);
    // Marks the test as failed but lets it go on, so the remaining cases still run. The 0 returned
    // afterwards may equal the expected value, so this failure is what shows the bad label.
    ADD_FAILURE() << "no formula labelled " << label;
    return 0;
}

// All four arguments are floats, so a swapped pair still compiles: the wrong keys come before the
// right ones.
ScoreTotals totals(float words, float wrong, float right, float seconds) {
    ScoreTotals t;
    t.wordsDone = words;
    t.wrongKeys = wrong;
    t.rightKeys = right;
    t.elapsedSeconds = seconds;
    return t;
}

// Checks the order by position, which the lookup by label in the other test would not notice.
TEST(ScoreFormulas, LabelsInOrder) {
    // clang-format off
    const char* const labels[8] = {
        "PAROLE....................", "TOTALE ERRORI.............",
        "TOTALE LETT. GIUSTE.......", "TEMPO ....................",
        "MEDIA LETT/ERRORI.........", "MEDIA TEMPO/TASTO.........",
        "MEDIA TEMPO/PAROLE........", "PUNTI.....................",
    };
    // clang-format on
    for (int i = 0; i < 8; ++i) EXPECT_EQ(std::string(kScoreFormulas[i].label), labels[i]) << i;
}

struct Case {
    const char* what;
    ScoreTotals totals;
    const char* label;
    // Compared exactly, with no tolerance: the expected scores are whole numbers, which a float
    // holds exactly.
    float expected;
};

TEST(ScoreFormulas, Values) {
    // With no words or keys the averages divide by 0 + 1, so the time per key is INT(1 / 1) - 1 =
    // 0.
    const ScoreTotals startUp = totals(0, 0, 0, 1);  // also the values after a reset
    // More wrong keys than right ones, to take the points below zero: 10 * 10 right less 3 * (100
    // seconds + 20 wrong) is -260, a tenth is -26, and 2 words and the final 1 make -23.
    const ScoreTotals mixed = totals(2, 20, 10, 100);
    // clang-format off
    const Case cases[] = {
        {"start-up", startUp, "PAROLE....................", 0},
        {"start-up", startUp, "TOTALE ERRORI.............", 0},
        {"start-up", startUp, "TOTALE LETT. GIUSTE.......", 0},
        {"start-up", startUp, "TEMPO ....................", 0},
        {"start-up", startUp, "MEDIA LETT/ERRORI.........", 0},
        {"start-up", startUp, "MEDIA TEMPO/TASTO.........", 0},
        {"start-up", startUp, "MEDIA TEMPO/PAROLE........", 0},
        // INT(-0.3) is -1, not 0.
        {"start-up", startUp, "PUNTI.....................", 0},
        {"mixed", mixed, "PAROLE....................", 2},
        {"mixed", mixed, "TOTALE ERRORI.............", 20},
        {"mixed", mixed, "TOTALE LETT. GIUSTE.......", 10},
        {"mixed", mixed, "TEMPO ....................", 99},
        // INT(11 / 21) - 1
        {"mixed", mixed, "MEDIA LETT/ERRORI.........", -1},
        // INT(100 / 11) - 1, INT(100 / 3) - 1
        {"mixed", mixed, "MEDIA TEMPO/TASTO.........", 8},
        {"mixed", mixed, "MEDIA TEMPO/PAROLE........", 32},
        // INT((100 - 360) / 10 + 2) + 1
        {"mixed", mixed, "PUNTI.....................", -23},
        {"no wrong keys", totals(1, 0, 7, 5), "MEDIA LETT/ERRORI.........", 7},
        // The time is the whole seconds less the 1 it starts at.
        {"fraction of a second", totals(3, 2, 15, 37.6f), "TEMPO ....................", 36},
        // INT((150 - 3 * 39.6) / 10 + 3) + 1 = INT(6.12) + 1
        {"fraction of a second", totals(3, 2, 15, 37.6f), "PUNTI.....................", 7},
        // INT(-0.6 + 0) + 1: the floor of a negative value
        {"one wrong key", totals(0, 1, 0, 1), "PUNTI.....................", 0},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(valueOf(c.label, c.totals), c.expected) << c.what << ": " << c.label;
}

}  // namespace
