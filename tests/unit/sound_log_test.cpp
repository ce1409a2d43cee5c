// The replay backend's sound log keeps the most recent sounds only, and
// says how many older ones it let go.
#include <gtest/gtest.h>

#include "services/replay/replay_backend.h"

namespace {

TEST(SoundLog, KeepsTheLastSoundsAndCountsTheDropped) {
    ReplayBackend backend(36000, [] {});
    for (std::size_t i = 0; i < ReplayBackend::kSoundLogSize + 5; ++i) backend.beep();
    backend.playTone(440, 1);
    std::size_t dropped = 0;
    const auto sounds = backend.takeSounds(dropped);
    EXPECT_EQ(sounds.size(), ReplayBackend::kSoundLogSize);
    EXPECT_EQ(dropped, 6u);
    EXPECT_EQ(sounds.back(), "tone 440 1");
    backend.beep();
    EXPECT_EQ(backend.takeSounds(dropped).size(), 1u);
    EXPECT_EQ(dropped, 0u);
}

}  // namespace
