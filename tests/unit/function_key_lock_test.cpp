// The lock on the function keys: presses queued before it are dropped with
// those that come after. The lock cannot be undone, so each case runs in a
// child process of its own and leaves the other tests' keys alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

std::string functionKey(int n) { return extendedKey(kF1ScanCode + n - 1); }

int handlerRuns = 0;
void countRun() { ++handlerRuns; }

// Exits 0 when the keys queued before the lock are gone and no handler
// ran, 1 when a function key is still read, 2 when a handler ran.
[[noreturn]] void lockAfterPresses(bool trapped) {
    setUnitTestInputPoint([] {});
    while (keyPending()) readKey();
    if (trapped)
        for (int n : {10, 2, 5}) {
            trapFunctionKey(n, countRun);
            enableKeyTraps(n);
        }
    // A key of the child's, the function keys and another key, all typed
    // before the program locked the lesson (as while the window opens).
    pressKey("A");
    for (int n : {10, 2, 5}) pressKey(functionKey(n));
    pressKey("B");
    lockFunctionKeys();
    std::string read;
    for (std::string key; !(key = readKey()).empty();) read += key;
    if (handlerRuns != 0) std::_Exit(2);
    std::_Exit(read == "AB" ? 0 : 1);
}

TEST(FunctionKeyLockDeathTest, KeysTypedAheadOfTheLockAreDropped) {
    EXPECT_EXIT(lockAfterPresses(false), ::testing::ExitedWithCode(0), "");
}

TEST(FunctionKeyLockDeathTest, PressesWaitingForTheirHandlerAreDropped) {
    EXPECT_EXIT(lockAfterPresses(true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
