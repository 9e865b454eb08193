/*
 * Runs a shell command through popen, which gives a pipe in one direction only, so the input
 * reaches it from a temporary file.
 */
#include "tests/support/run_tool.hpp"

#include "tests/support/temp_dir.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace saltmarch::test {

std::optional<std::string> run_tool(const std::string& command, const std::string& input) {
    TempDir dir;
    const auto path = dir / "input";
    // The unnamed stream closes at the end of this statement, so the data is written out before
    // the command opens the file.
    std::ofstream(path, std::ios::binary) << input;
    const std::string line = command + " < '" + path.string() + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

} // namespace saltmarch::test
