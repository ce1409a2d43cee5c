// The missing-letter phase with a text that leaves no second gap: it ends
// instead of drawing a position for ever. No word of the list is like this;
// a text set from outside can be.
#include <gtest/gtest.h>

#include "core/state.h"
#include "exercise/phases.h"
#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

TEST(MissingLetterPhase, EndsWhenNoOtherGapIsLeft) {
    setMode(VideoMode::Exercise);
    Lesson lesson;
    lesson.run.restartMarker = false;
    lesson.settings.soundOn = false;
    lesson.totals.rightKeys = 0;
    lesson.run.currentWord = "A  ";
    queueRandomValue(0.1f);  // the first gap: position 1, the A
    int inputPoints = 0;
    setUnitTestInputPoint([&] {
        ASSERT_LT(++inputPoints, 10) << "the phase keeps asking";
        pressKey("a");
    });
    missingLetterPhase(lesson);
    resetUnitTestInputPoint();
    EXPECT_EQ(lesson.totals.rightKeys, 1);
    EXPECT_EQ(lesson.run.currentWord, "A  ");
}
