#pragma once
// Independent tools that make test input or check test output.

#include <string>

namespace saltmarch::test {

// Runs Debian's ffmpeg quietly with the given arguments (already quoted for
// the shell); true when it exits with status 0.
bool run_ffmpeg(const std::string& arguments);

// Runs a shell command; its exit status.
int run_command(const std::string& command);

} // namespace saltmarch::test
