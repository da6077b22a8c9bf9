// Gives every test executable the source and build folders in MORVEL_SOURCE_DIR and MORVEL_BUILD_DIR,
// unless the caller's environment already names them, so tests find fixtures and the built assets
// however they are started (ctest, by hand, under a debugger).
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("MORVEL_SOURCE_DIR", MORVEL_TEST_SOURCE_DIR, 0);
        setenv("MORVEL_BUILD_DIR", MORVEL_TEST_BUILD_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace
