// The yes/no prompt: only S and N answer, in either case, a key typed before
// it counts, and a restart marker set while it waits ends it without one.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "core/state.h"
#include "screens/screens.h"
#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

struct PromptCase {
    const char* name;
    std::vector<std::string> typedBefore;  // pending when the prompt starts
    std::vector<std::string> typedDuring;  // one at each wait for input
    bool markerDuring;                     // a screen opened over it ends meanwhile
    YesNoAnswer answer;
};

std::ostream& operator<<(std::ostream& out, const PromptCase& c) { return out << c.name; }

const std::string kUpArrow = extendedKey(72);

// clang-format off
const PromptCase kCases[] = {
    {"small s", {}, {"s"}, false, YesNoAnswer::Yes},
    {"capital S", {}, {"S"}, false, YesNoAnswer::Yes},
    {"small n", {}, {"n"}, false, YesNoAnswer::No},
    {"capital N", {}, {"N"}, false, YesNoAnswer::No},
    {"other keys are passed over", {}, {"\r", "\x1b", " ", "y", kUpArrow, "N"}, false,
     YesNoAnswer::No},
    {"a key typed before counts", {"s"}, {}, false, YesNoAnswer::Yes},
    {"the first of S and N typed before wins", {"x", "n", "s"}, {}, false, YesNoAnswer::No},
    {"the marker comes before the key read with it", {}, {"s"}, true,
     YesNoAnswer::RestartMarker},
};
// clang-format on

class YesNoPrompt : public ::testing::TestWithParam<PromptCase> {
  protected:
    void SetUp() override {
        lesson.run.restartMarker = false;
        while (keyPending()) readKey();
    }
    void TearDown() override {
        resetUnitTestInputPoint();
        lesson.run.restartMarker = false;
        while (keyPending()) readKey();
    }
    Lesson lesson;
};

TEST_P(YesNoPrompt, Answers) {
    const PromptCase& c = GetParam();
    for (const std::string& key : c.typedBefore) pressKey(key);
    std::size_t next = 0;
    setUnitTestInputPoint([&] {
        if (next == c.typedDuring.size()) {
            // Ends the prompt rather than waiting for ever: a key with the
            // marker set.
            ADD_FAILURE() << "the prompt asked for more keys";
            lesson.run.restartMarker = true;
            pressKey("?");
            return;
        }
        if (c.markerDuring) lesson.run.restartMarker = true;
        pressKey(c.typedDuring[next++]);
    });
    EXPECT_EQ(yesNoPrompt(lesson), c.answer);
    EXPECT_EQ(next, c.typedDuring.size()) << "keys left unread";
}

INSTANTIATE_TEST_SUITE_P(Keys, YesNoPrompt, ::testing::ValuesIn(kCases));

}  // namespace
