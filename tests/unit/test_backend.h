// The headless backend the unit tests run on.
#pragma once

#include <functional>

#include "services/replay/replay_backend.h"

ReplayBackend& unitTestBackend();

// What happens when the program asks for input that is not there. By
// default the test process aborts: a real program would wait for ever.
// A test may set it (and must put it back with resetUnitTestInputPoint).
void setUnitTestInputPoint(std::function<void()> inputPoint);
void resetUnitTestInputPoint();

// Whether the text cell at (row, column) shows exactly the font's dots of
// ch: a pixel other than 0 where a dot is lit, 0 elsewhere.
bool cellShows(int row, int column, unsigned char ch);
