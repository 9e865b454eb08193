#pragma once
// Checks our answers against a python3 transcription kept beside the tests:
// the script reads every case from its standard input and prints one line a
// case, which must equal ours.

#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch::test {

inline void expect_transcription_agrees(const std::string& script, const std::string& input,
                                        const std::vector<std::string>& ours) {
    const auto report = run_tool(
        "python3 '" SALTMARCH_SOURCE_DIR "/tests/game/scene/computer/" + script + "'", input);
    ASSERT_TRUE(report) << script;
    std::istringstream theirs(*report);
    std::string expected;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_TRUE(std::getline(theirs, expected)) << i;
        EXPECT_EQ(ours[i], expected) << "case " << i;
    }
}

} // namespace saltmarch::test
