// The unit tests call the services directly; a headless backend is installed
// before any test runs. A test that made the program ask for input would
// hang a real program, so here it fails loudly instead, unless the test says
// what the input point does.
#include "tests/unit/test_backend.h"

#include <cstdio>
#include <cstdlib>

#include "services/backend.h"
#include "services/services.h"

namespace {

void noInputInUnitTests() {
    std::fputs("a unit test asked for keyboard input\n", stderr);
    std::abort();
}

std::function<void()>& inputPointHook() {
    static std::function<void()> hook = noInputInUnitTests;
    return hook;
}

ReplayBackend& testBackend() {
    static ReplayBackend backend(36000, [] { inputPointHook()(); });
    return backend;
}

const bool installed = [] {
    installBackend(&testBackend());
    return true;
}();

}  // namespace

ReplayBackend& unitTestBackend() { return testBackend(); }
void setUnitTestInputPoint(std::function<void()> inputPoint) { inputPointHook() = std::move(inputPoint); }
void resetUnitTestInputPoint() { inputPointHook() = noInputInUnitTests; }

bool cellShows(int row, int column, unsigned char ch) {
    const auto dots = glyphDots(ch);
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
            const bool lit = readPixel((column - 1) * 8 + k, (row - 1) * 8 + r) != 0;
            const bool wanted = (dots[r] & (0x80 >> k)) != 0;
            if (lit != wanted) return false;
        }
    return true;
}
