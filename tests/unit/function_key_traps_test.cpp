// Function-key traps: a pressed key's handler runs at the next service call,
// nested in whatever was running; its own key is held while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

std::string functionKey(int n) { return extendedKey(kF1ScanCode + n - 1); }

std::vector<std::string> events;
int selfPresses = 0;

void recordF1() { events.push_back("F1"); }

// Presses its own key once while it runs, and another key's.
void handlerF2() {
    events.push_back("F2 start");
    if (selfPresses++ == 0) pressKey(functionKey(2));
    pressKey(functionKey(3));
    locate(1, 1);  // a step boundary inside the handler
    events.push_back("F2 end");
}

void recordF3() { events.push_back("F3"); }

void drainKeys() {
    while (keyPending()) readKey();
}

class FunctionKeyTraps : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        selfPresses = 0;
        drainKeys();
    }
    void TearDown() override { resetUnitTestInputPoint(); }
};

TEST_F(FunctionKeyTraps, UnboundKeyReachesReadKeyAsAnExtendedKey) {
    pressKey(functionKey(9));
    EXPECT_EQ(readKey(), functionKey(9));
    EXPECT_TRUE(events.empty());
}

TEST_F(FunctionKeyTraps, BoundButNotEnabledKeyIsAnOrdinaryKey) {
    trapFunctionKey(4, recordF1);
    pressKey(functionKey(4));
    EXPECT_EQ(readKey(), functionKey(4));
    EXPECT_TRUE(events.empty());
}

TEST_F(FunctionKeyTraps, HandlerRunsAtTheNextServiceCallAndNeverReachesReadKey) {
    trapFunctionKey(1, recordF1);
    enableKeyTraps(1);
    pressKey(functionKey(1));
    EXPECT_TRUE(events.empty());  // nothing runs until the program's next step
    locate(1, 1);
    ASSERT_EQ(events, std::vector<std::string>{"F1"});
    EXPECT_FALSE(keyPending());
}

TEST_F(FunctionKeyTraps, OwnKeyIsHeldWhileItsHandlerRunsAndOtherKeysNest) {
    trapFunctionKey(2, handlerF2);
    enableKeyTraps(2);
    trapFunctionKey(3, recordF3);
    enableKeyTraps(3);
    pressKey(functionKey(2));
    locate(1, 1);
    const std::vector<std::string> expected = {"F2 start", "F3", "F2 end",   // F3 nests inside
                                               "F2 start", "F3", "F2 end"};  // F2 runs again after
    EXPECT_EQ(events, expected);
}

TEST_F(FunctionKeyTraps, WaitEndsAtAFunctionKeyAndItsHandlerRunsRightAfter) {
    trapFunctionKey(1, recordF1);
    enableKeyTraps(1);
    int inputPoints = 0;
    setUnitTestInputPoint([&] {
        ++inputPoints;
        pressKey(functionKey(1));
    });
    waitSeconds(0);
    EXPECT_EQ(inputPoints, 1);
    EXPECT_EQ(events, std::vector<std::string>{"F1"});
}

TEST_F(FunctionKeyTraps, WaitEndsAtOnceOnAPendingKeyAndLeavesItPending) {
    pressKey("x");
    setUnitTestInputPoint([] { FAIL() << "the wait asked for input although a key was pending"; });
    waitSeconds(0);
    EXPECT_EQ(readKey(), "x");
}

TEST_F(FunctionKeyTraps, KeyPressedWhileAReadLooksRunsItsHandlerBeforeTheReadReturns) {
    trapFunctionKey(1, recordF1);
    enableKeyTraps(1);
    setUnitTestInputPoint([] { pressKey(functionKey(1)); });
    EXPECT_EQ(readKey(), "");
    // The caller's next look at the shared records already sees the handler's work.
    EXPECT_EQ(events, std::vector<std::string>{"F1"});
}

TEST_F(FunctionKeyTraps, FunctionKeyPressedDuringTheReadJustBeforeAWaitEndsTheWait) {
    trapFunctionKey(1, recordF1);
    enableKeyTraps(1);
    int inputPoints = 0;
    setUnitTestInputPoint([&] {
        // A second input point means the wait went on; a key ends it.
        pressKey(++inputPoints == 1 ? functionKey(1) : "x");
    });
    EXPECT_EQ(readKey(), "");
    waitSeconds(0);
    EXPECT_EQ(inputPoints, 1);
    EXPECT_EQ(events, std::vector<std::string>{"F1"});
}

TEST_F(FunctionKeyTraps, PressBeforeAnEarlierCallDoesNotEndALaterWait) {
    trapFunctionKey(1, recordF1);
    enableKeyTraps(1);
    int inputPoints = 0;
    setUnitTestInputPoint([&] {
        if (++inputPoints == 1) pressKey(functionKey(1));
        if (inputPoints == 2) pressKey("x");
    });
    EXPECT_EQ(readKey(), "");
    locate(1, 1);  // another step between the read and the wait
    waitSeconds(0);
    EXPECT_EQ(inputPoints, 2);
    EXPECT_EQ(readKey(), "x");
}

}  // namespace
