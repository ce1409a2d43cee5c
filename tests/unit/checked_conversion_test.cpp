// Numbers a setting can hold, however absurd, become whole numbers without
// undefined behaviour, and drawings from them end at once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

struct Conversion {
    double in;
    int out;
};

class ToInt : public ::testing::TestWithParam<Conversion> {};

TEST_P(ToInt, CutsTheFractionAndSaturates) { EXPECT_EQ(toInt(GetParam().in), GetParam().out); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Values, ToInt,
                         ::testing::Values(Conversion{2.7, 2}, Conversion{-2.7, -2}, Conversion{0, 0},
                                           Conversion{1e30, kWholeNumberLimit}, Conversion{-1e30, -kWholeNumberLimit},
                                           Conversion{kInf, kWholeNumberLimit}, Conversion{-kInf, -kWholeNumberLimit},
                                           Conversion{kNaN, 0}));

TEST(CintToInt, HalvesToEvenThenSaturates) {
    EXPECT_EQ(cintToInt(2.5f), 2);
    EXPECT_EQ(cintToInt(3.5f), 4);
    EXPECT_EQ(cintToInt(1e30f), kWholeNumberLimit);
    EXPECT_EQ(cintToInt(std::nanf("")), 0);
}

// A line from far outside the screen is cut to it before it is walked: the
// part on the screen is drawn, and the call returns at once.
TEST(FarCoordinates, LinesBoxesAndCirclesEndAtOnce) {
    setMode(VideoMode::Exercise);
    drawLine(-1e30f, 5, 1e30f, 5, 7);
    EXPECT_EQ(readPixel(0, 5), 7);
    EXPECT_EQ(readPixel(319, 5), 7);
    drawBox(10, 20, 1e30f, 1e30f, 9);
    EXPECT_EQ(readPixel(10, 100), 9);
    EXPECT_EQ(readPixel(200, 20), 9);
    fillBox(-1e30f, -1e30f, 1e30f, 1e30f, 4);
    EXPECT_EQ(readPixel(160, 100), 4);
    drawCircle(160, 100, 1e30f, 2);
    drawCircle(std::nanf(""), 100, std::nanf(""), 2);
    drawLine(std::nanf(""), 0, 5, 0, 3);
    EXPECT_EQ(readPixel(5, 0), 3);
}

}  // namespace
