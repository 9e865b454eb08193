// The placement quicksort against a python3 transcription written from its
// rules, on lists full of ties, and its fixed small cases.

#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/python_oracle.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Pins down the exact order, ties included, that the placement sort and the two sorts of the
// computer players' records give. Each record carries its starting position in a field that the
// sort does not read, so the sorted list can be written out as positions and tied records stay
// distinguishable. Small lists are checked against fixed answers, and many generated ones against
// a Python script, line by line. The last test checks the two comparison functions directly, one
// rule a row.
std::vector<SiteCandidate> numbered(const std::vector<std::int32_t>& scores) {
    std::vector<SiteCandidate> list;
    for (std::size_t i = 0; i < scores.size(); ++i)
        list.push_back({static_cast<std::int32_t>(i), 0, 0, scores[i]});
    return list;
}

// Gives the starting positions in their new order, parted by single spaces, as the script's output
// is compared line by line as text.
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
    auto python = test::python_with("sys");
    SALTMARCH_NEED_ORACLE(python, "python3");
    std::ostringstream input;
    std::vector<std::string> ours;
    std::uint32_t state = 12345;
    // Values run from -1 to spread - 2: a spread of 1 gives a list of nothing but ties, and 3
    // gives -1, 0 and 1.
    auto next = [&](std::int32_t spread) {
        state = lcg_step(state);
        return static_cast<std::int32_t>((state >> 16) % static_cast<std::uint32_t>(spread)) - 1;
    };
    // One input line and one expected line for each pair, 44 in all. The lengths crowd around
    // nine, where partitioning comes in.
    for (std::size_t len : {2, 7, 8, 9, 10, 16, 17, 31, 64, 100, 257}) {
        for (std::int32_t spread : {1, 2, 3, 10}) {
            std::vector<std::int32_t> scores;
            input << "score";
            for (std::size_t i = 0; i < len; ++i) {
                scores.push_back(next(spread));
                input << " " << scores.back();
            }
            input << "\n";
            std::vector<SiteCandidate> list = numbered(scores);
            sort_by_score(list);
            ours.push_back(positions(list));
        }
    }
    // The computer players' records: few values per word, so that the later
    // keys decide and many records tie on all of them. Word 1 carries the
    // record's position, which no rule reads.
    for (std::size_t len : {5, 9, 12, 40, 150}) {
        for (std::int32_t spread : {2, 4}) {
            std::vector<FlotillaRecord> six(len);
            std::vector<RankedRecord> five(len);
            input << "flotilla";
            for (std::size_t i = 0; i < len; ++i) {
                for (std::int32_t& w : six[i])
                    w = next(spread);
                // Written over the drawn value, so word 1 tells tied records apart.
                six[i][1] = static_cast<std::int32_t>(i);
                for (std::int32_t w : six[i])
                    input << " " << w;
            }
            input << "\nranked";
            for (std::size_t i = 0; i < len; ++i) {
                for (std::int32_t& w : five[i])
                    w = next(spread);
                five[i][1] = static_cast<std::int32_t>(i);
                for (std::int32_t w : five[i])
                    input << " " << w;
            }
            input << "\n";
            // Results are stored in the order of the input lines, flotilla before ranked; the
            // comparison goes by line, so the two must not change places.
            sort_flotilla_records(six);
            sort_ranked_records(five);
            std::string line;
            for (const FlotillaRecord& r : six)
                line += (line.empty() ? "" : " ") + std::to_string(r[1]);
            ours.push_back(line);
            line.clear();
            for (const RankedRecord& r : five)
                line += (line.empty() ? "" : " ") + std::to_string(r[1]);
            ours.push_back(line);
        }
    }
    test::expect_script_lines(*python, "candidate_sort.py", input.str(), ours);
}

TEST(CandidateSort, ComputerRecordRules) {
    struct Row {
        const char* label;
        FlotillaRecord a;
        FlotillaRecord b;
        bool before;
    };
    // Unless a label says otherwise, the lower word goes first. In the first two rows a later word
    // speaks for the other record, which shows that the earlier one decides. Records equal in
    // words 2 to 5 give false, whatever word 0 holds.
    const Row six[] = {
        {"word 4 first", {0, 0, 9, 9, 1, 0}, {0, 0, 0, 0, 2, 0}, true},
        {"then word 2", {0, 0, 1, 0, 2, 0}, {0, 0, 2, 9, 2, 0}, true},
        {"then word 3 down", {0, 0, 1, 5, 2, 0}, {0, 0, 1, 4, 2, 0}, true},
        {"a non-zero word 5 first", {0, 0, 1, 5, 2, -3}, {0, 0, 1, 5, 2, 0}, true},
        {"a zero word 5 last", {0, 0, 1, 5, 2, 0}, {0, 0, 1, 5, 2, 7}, false},
        {"non-zero word 5 up", {0, 0, 1, 5, 2, 3}, {0, 0, 1, 5, 2, 7}, true},
        {"all equal", {1, 0, 1, 5, 2, 0}, {2, 0, 1, 5, 2, 0}, false},
    };
    for (const Row& r : six)
        EXPECT_EQ(flotilla_record_before(r.a, r.b), r.before) << r.label;
    struct RankedRow {
        const char* label;
        RankedRecord a;
        RankedRecord b;
        bool before;
    };
    // Records whose word 3 is zero come last and tie with each other, even with words 0 and 4 at 9
    // against 0. Among the rest, word 4 decides before word 3, so 5 goes ahead of 4 although its
    // word 3 is the higher.
    const RankedRow five[] = {
        {"a non-zero word 3 first", {0, 0, 0, 1, 0}, {0, 0, 0, 0, 9}, true},
        {"zero word 3 all equal", {9, 0, 0, 0, 9}, {0, 0, 0, 0, 0}, false},
        {"word 4 down", {0, 0, 0, 2, 5}, {0, 0, 0, 1, 4}, true},
        {"then word 3 up", {0, 0, 0, 1, 4}, {0, 0, 0, 2, 4}, true},
        {"then word 0 down", {3, 0, 0, 2, 4}, {1, 0, 0, 2, 4}, true},
        {"negative word 3 counts", {0, 0, 0, -1, 4}, {0, 0, 0, 1, 4}, true},
    };
    for (const RankedRow& r : five)
        EXPECT_EQ(ranked_record_before(r.a, r.b), r.before) << r.label;
}

} // namespace
} // namespace saltmarch
