// The unit tests call the services directly; a headless backend is installed
// before any test runs. A test that made the program ask for input would
// hang a real program, so here it fails loudly instead.
#include <cstdio>
#include <cstdlib>

#include "services/backend.h"
#include "services/replay_backend.h"

namespace {

void noInputInUnitTests() {
    std::fputs("a unit test asked for keyboard input\n", stderr);
    std::abort();
}

ReplayBackend& testBackend() {
    static ReplayBackend backend(36000, noInputInUnitTests);
    return backend;
}

const bool installed = [] {
    installBackend(&testBackend());
    return true;
}();

}  // namespace

ReplayBackend& unitTestBackend() { return testBackend(); }
