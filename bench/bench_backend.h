// The headless backend the benchmarks run on: the replay backend with its
// virtual clock, whose input points do what the running benchmark says.
#pragma once

#include <functional>

#include "services/replay/replay_backend.h"

ReplayBackend& benchBackend();

// What the next input points do: press keys with pressKey, or let virtual
// time pass with benchBackend().startWait. An input point that does
// neither simply returns to the program.
void setInputPoint(std::function<void()> inputPoint);
