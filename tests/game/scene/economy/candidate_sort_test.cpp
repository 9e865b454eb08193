// The placement quicksort against a python3 transcription written from its
// rules, on lists full of ties, and its fixed small cases.

#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/rng.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

std::vector<SiteCandidate> numbered(const std::vector<std::int32_t>& scores) {
    std::vector<SiteCandidate> list;
    for (std::size_t i = 0; i < scores.size(); ++i)
        list.push_back({static_cast<std::int32_t>(i), 0, 0, scores[i]});
    return list;
}

std::string positions(const std::vector<SiteCandidate>& list) {
    std::string out;
    for (const SiteCandidate& c : list)
        out += (out.empty() ? "" : " ") + std::to_string(c.x);
    return out;
}

TEST(CandidateSort, SmallListsBySelection) {
    std::vector<SiteCandidate> one = numbered({5});
    sort_by_score(one);
    EXPECT_EQ(positions(one), "0");
    // Selection moves the first of the lowest to the end each round.
    std::vector<SiteCandidate> ties = numbered({1, 2, 1, 2});
    sort_by_score(ties);
    EXPECT_EQ(positions(ties), "1 3 2 0");
    // Nine goes through one partition around the middle record.
    std::vector<SiteCandidate> nine = numbered({3, 1, 4, 1, 5, 9, 2, 6, 5});
    sort_by_score(nine);
    std::vector<std::int32_t> scores;
    for (const SiteCandidate& c : nine)
        scores.push_back(c.score);
    EXPECT_EQ(scores, (std::vector<std::int32_t>{9, 6, 5, 5, 4, 3, 2, 1, 1}));
}

TEST(CandidateSort, MatchesThePythonTranscriptionOnTies) {
    if (!test::run_tool("python3 -c 'import sys'", "")) GTEST_SKIP() << "no python3";
    std::ostringstream input;
    std::vector<std::string> ours;
    std::uint32_t state = 12345;
    for (std::size_t len : {2, 7, 8, 9, 10, 16, 17, 31, 64, 100, 257}) {
        for (std::int32_t spread : {1, 2, 3, 10}) {
            std::vector<std::int32_t> scores;
            for (std::size_t i = 0; i < len; ++i) {
                state = lcg_step(state);
                scores.push_back(static_cast<std::int32_t>((state >> 16) % spread) - 1);
            }
            for (std::size_t i = 0; i < scores.size(); ++i)
                input << (i ? " " : "") << scores[i];
            input << "\n";
            std::vector<SiteCandidate> list = numbered(scores);
            sort_by_score(list);
            ours.push_back(positions(list));
        }
    }
    auto report = test::run_tool("python3 '" SALTMARCH_SOURCE_DIR
                                 "/tests/game/scene/economy/candidate_sort.py'",
                                 input.str());
    ASSERT_TRUE(report);
    std::istringstream lines(*report);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(k, ours.size());
        EXPECT_EQ(ours[k], line) << "list " << k;
        ++k;
    }
    EXPECT_EQ(k, ours.size());
}

} // namespace
} // namespace saltmarch
