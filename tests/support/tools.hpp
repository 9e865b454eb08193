#pragma once
// Independent tools that make test input or check test output.

#include <string>

namespace saltmarch::test {

// Runs Debian's ffmpeg quietly with the given arguments (already quoted for
// the shell); true when it exits with status 0.
bool run_ffmpeg(const std::string& arguments);

// Runs a shell command; its exit status.
int run_command(const std::string& command);

// True in a CI run (CI=true), where no oracle may be missing.
bool under_ci();

} // namespace saltmarch::test

// Ends the test when an independent tool is missing: under CI it fails with
// the packages to install, elsewhere the test is skipped. For test bodies
// that include GoogleTest.
#define SALTMARCH_NEED_ORACLE(present, packages)                                                   \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            if (::saltmarch::test::under_ci()) FAIL() << "missing oracle: install " << (packages); \
            GTEST_SKIP() << "missing oracle: " << (packages);                                      \
        }                                                                                          \
    } while (false)

namespace saltmarch::test {} // namespace saltmarch::test
