#include "game/scene/movement/route_question.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

// A question as the planner asks it, its blocked cells and hazards in the
// sets' order.
struct Asked {
    explicit Asked(const RouteQuestion& q)
        : blocked(q.blocked.begin(), q.blocked.end()), hazards(q.hazards.begin(), q.hazards.end()),
          ask{q.search, q.start, q.goal, q.clear_water, q.near, blocked, hazards} {}
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;

    std::vector<Cell> blocked;
    std::vector<Cell> hazards;
    RouteAsk ask;
};

RouteAnswer answer_for(std::int32_t n) {
    return std::vector<Cell>{{n, n + 1}};
}

// The memo against a plain model of its places, each with the question it
// holds and whether it was asked since the hand last passed, over a long run
// of questions from a small set: kept and dropped as the model keeps and
// drops them, whatever the tags. With a tag of a few values most questions
// share one, so the index's searches run through long chains and its
// deletions move entries back.
TEST(RouteMemo, KeepsAndDropsAsAHandGoingRoundItsPlaces) {
    using enum RouteSearch;
    std::vector<RouteQuestion> questions;
    for (std::int32_t i = 0; i < 40; ++i) {
        RouteQuestion q{i % 3 == 0 ? Exact : NearKeepingGoal,
                        {i % 5, 0},
                        {i / 5, 2},
                        i % 2 == 0,
                        i % 4,
                        {},
                        {}};
        if (i % 7 == 1) q.blocked = {{1, 1}, {i, 3}};
        if (i % 6 == 2) q.hazards = {{2, i}};
        questions.push_back(q);
    }
    // Apart only in their sets.
    questions.push_back({Exact, {0, 0}, {0, 2}, true, 0, {{4, 4}}, {}});
    questions.push_back({Exact, {0, 0}, {0, 2}, true, 0, {}, {{4, 4}}});

    for (const std::uint64_t tags : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{0}}) {
        SCOPED_TRACE(tags);
        for (const std::size_t capacity : {std::size_t{1}, std::size_t{5}, std::size_t{16}}) {
            SCOPED_TRACE(capacity);
            RouteMemo memo(capacity);
            struct Place {
                std::size_t question = 0;
                bool asked = false;
            };
            std::vector<Place> kept;
            std::size_t hand = 0;
            std::uint32_t draw = 12345;
            for (std::int32_t step = 0; step < 4000; ++step) {
                draw = draw * 1103515245U + 12345U;
                const std::size_t i = (draw >> 16) % questions.size();
                const Asked asked(questions[i]);
                const RouteAsk& ask = asked.ask;
                const std::uint64_t tag = tags == 0 ? route_tag(ask) : i % tags;
                const RouteAnswer* found = memo.find(tag, ask);
                const auto at = std::ranges::find(kept, i, &Place::question);
                ASSERT_EQ(found != nullptr, at != kept.end()) << step;
                if (found != nullptr) {
                    ASSERT_EQ(*found, answer_for(static_cast<std::int32_t>(i)));
                    at->asked = true;
                    continue;
                }
                const RouteAnswer& answer =
                    memo.keep(tag, ask, answer_for(static_cast<std::int32_t>(i)));
                ASSERT_EQ(answer, answer_for(static_cast<std::int32_t>(i)));
                if (kept.size() < capacity) {
                    kept.push_back({i, false});
                } else {
                    while (kept[hand].asked) {
                        kept[hand].asked = false;
                        hand = (hand + 1) % kept.size();
                    }
                    kept[hand] = {i, false};
                    hand = (hand + 1) % kept.size();
                }
                ASSERT_EQ(memo.size(), kept.size());
            }
        }
    }
}

TEST(RouteMemo, EqualQuestionsShareATag) {
    const RouteQuestion a{
        RouteSearch::NearFreeingGoal, {3, 4}, {9, 1}, true, 2, {{1, 1}, {0, 5}}, {{7, 7}}};
    const RouteQuestion b = a;
    EXPECT_EQ(route_tag(Asked(a).ask), route_tag(Asked(b).ask));
}

TEST(RouteMemo, ANewGenerationOrACopyStartsWithNothingKept) {
    const std::array<std::uint8_t, 2> input{1, 2};
    const RouteQuestion q{RouteSearch::Exact, {1, 0}, {5, 0}, false, 0, {{2, 0}}, {}};
    const Asked asked(q);
    const RouteAsk& ask = asked.ask;
    RouteMemo memo;
    memo.over(1, {std::as_bytes(std::span(input))});
    memo.keep(route_tag(ask), ask, answer_for(1));
    memo.over(1, {std::as_bytes(std::span(input))});
    EXPECT_NE(memo.find(route_tag(ask), ask), nullptr);

    RouteMemo copy = memo;
    EXPECT_EQ(copy.size(), 0U);
    EXPECT_EQ(copy.find(route_tag(ask), ask), nullptr);
    RouteMemo assigned;
    assigned.keep(route_tag(ask), ask, answer_for(2));
    assigned = memo;
    EXPECT_EQ(assigned.find(route_tag(ask), ask), nullptr);
    EXPECT_NE(memo.find(route_tag(ask), ask), nullptr);

    RouteMemo moved = std::move(memo);
    EXPECT_NE(moved.find(route_tag(ask), ask), nullptr);

    moved.over(2, {std::as_bytes(std::span(input))});
    EXPECT_EQ(moved.size(), 0U);
    EXPECT_EQ(moved.find(route_tag(ask), ask), nullptr);
}

} // namespace
} // namespace saltmarch
