#pragma once
// Runs an independent tool (sox, ffmpeg, python3 ...) through the shell, for
// tests that let a real program make their input or check their output.

#include <string>

namespace saltmarch::test {

// The command's exit status; its output goes to the test's log.
int run_tool(const std::string& command);

// Single-quoted for the shell.
std::string shell_quote(const std::string& text);

} // namespace saltmarch::test
