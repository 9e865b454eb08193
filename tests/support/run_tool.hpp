#pragma once
// Runs an independent tool on our output: the input goes to its standard
// input through a file, its standard output comes back as text.

#include <optional>
#include <string>

namespace saltmarch::test {

// The tool's output, or none when it could not be started or exited with a
// failure.
std::optional<std::string> run_tool(const std::string& command, const std::string& input);

// The tool's output with no input, or nothing when it failed.
inline std::string tool_output(const std::string& command) {
    return run_tool(command, "").value_or("");
}

} // namespace saltmarch::test
