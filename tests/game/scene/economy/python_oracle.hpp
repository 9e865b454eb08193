#pragma once
// The economy tests' independent oracles are python3 scripts beside them:
// each reads one case a line and prints one answer a line, which must be
// ours, line for line.

#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch::test {

// A python3 that imports the module: the system's first (it holds the Debian
// numpy and scipy; another one on the path may not), else the one on the
// path; none when neither does.
inline std::optional<std::string> python_with(const std::string& module) {
    for (std::string python : {"/usr/bin/python3", "python3"})
        if (run_tool(python + " -c 'import " + module + "'", "")) return python;
    return std::nullopt;
}

inline void expect_script_lines(const std::string& python, const std::string& script,
                                const std::string& input, const std::vector<std::string>& ours) {
    auto report = run_tool(
        python + " '" SALTMARCH_SOURCE_DIR "/tests/game/scene/economy/" + script + "'", input);
    ASSERT_TRUE(report) << script;
    std::istringstream lines(*report);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(k, ours.size()) << script;
        EXPECT_EQ(ours[k], line) << script << " case " << k;
        ++k;
    }
    EXPECT_EQ(k, ours.size()) << script;
}

} // namespace saltmarch::test
