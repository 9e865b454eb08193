#include "game/scene/kept_results.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using Kept = KeptResults<int, std::string, 2>;

TEST(KeptResults, KeepsByKeyUntilTheInputChanges) {
    const std::array<std::uint8_t, 3> a{1, 2, 3};
    const std::array<std::uint8_t, 3> b{1, 2, 4};
    Kept kept;
    kept.over({std::as_bytes(std::span(a))});
    EXPECT_EQ(kept.find(1), nullptr);
    kept.keep(1, "one");
    kept.keep(2, "two");
    ASSERT_NE(kept.find(1), nullptr);
    EXPECT_EQ(*kept.find(1), "one");
    // Full: the answer longest unasked makes room.
    kept.keep(3, "three");
    EXPECT_EQ(kept.find(2), nullptr);
    EXPECT_NE(kept.find(1), nullptr);
    EXPECT_NE(kept.find(3), nullptr);
    // The same input keeps them; another drops them all.
    kept.over({std::as_bytes(std::span(a))});
    EXPECT_EQ(kept.size(), 2U);
    kept.over({std::as_bytes(std::span(b))});
    EXPECT_EQ(kept.size(), 0U);
    EXPECT_EQ(kept.find(1), nullptr);
    // The same bytes cut into other parts are another input.
    kept.keep(1, "one");
    kept.over({std::as_bytes(std::span(b).first(1)), std::as_bytes(std::span(b).subspan(1))});
    EXPECT_EQ(kept.size(), 0U);
}

// An input told by its generation: answers stand while it stays, whatever
// else is asked, and go with a new one.
TEST(KeptResults, KeepsByGenerationUntilItChanges) {
    const std::array<std::uint8_t, 3> a{1, 2, 3};
    const std::array<std::uint8_t, 3> b{1, 2, 4};
    Kept kept;
    kept.over(0, {std::as_bytes(std::span(a))});
    kept.keep(1, "one");
    kept.over(0, {std::as_bytes(std::span(a))});
    ASSERT_NE(kept.find(1), nullptr);
    EXPECT_EQ(*kept.find(1), "one");
    kept.over(1, {std::as_bytes(std::span(b))});
    EXPECT_EQ(kept.size(), 0U);
    kept.keep(2, "two");
    // Asked by bytes, another input drops them and forgets the generation.
    kept.over({std::as_bytes(std::span(a))});
    EXPECT_EQ(kept.size(), 0U);
    kept.keep(3, "three");
    kept.over(1, {std::as_bytes(std::span(b))});
    EXPECT_EQ(kept.size(), 0U);
    // A copy starts with no generation at all.
    kept.keep(4, "four");
    Kept copy = kept;
    copy.keep(5, "five");
    copy.over(1, {std::as_bytes(std::span(b))});
    EXPECT_EQ(copy.size(), 0U);
    EXPECT_EQ(kept.size(), 1U);
}

// Large answers keep to a room below the capacity: the answers longest
// unasked make way until one is free, and no room keeps nothing.
TEST(KeptResults, AnAnswerKeptInASmallerRoomMakesWayForIt) {
    KeptResults<int, std::string, 4> kept;
    for (int key = 1; key <= 4; ++key)
        kept.keep(key, std::to_string(key));
    ASSERT_NE(kept.find(1), nullptr);
    kept.keep(5, "5", 2);
    EXPECT_EQ(kept.size(), 2U);
    EXPECT_NE(kept.find(1), nullptr);
    EXPECT_NE(kept.find(5), nullptr);
    EXPECT_EQ(kept.find(2), nullptr);
    kept.keep(6, "6", 0);
    EXPECT_EQ(kept.find(6), nullptr);
    EXPECT_EQ(kept.size(), 2U);
    // A room above the capacity is the capacity.
    for (int key = 7; key <= 12; ++key)
        kept.keep(key, std::to_string(key), 100);
    EXPECT_EQ(kept.size(), 4U);
}

// A long run of asks and keeps, checked against a plain list of the keys by
// when each was last asked: every answer found is its own key's, and the one
// that makes way is always the longest unasked, for small answers and for
// large ones.
template <typename Value>
void follows_the_longest_unasked(Value (*make)(int), int (*read)(const Value&)) {
    constexpr std::size_t capacity = 8;
    KeptResults<int, Value, capacity> kept;
    std::vector<int> by_last_ask;
    const auto asked = [&](int key) {
        by_last_ask.erase(std::remove(by_last_ask.begin(), by_last_ask.end(), key),
                          by_last_ask.end());
        by_last_ask.push_back(key);
    };
    std::uint32_t seed = 7;
    for (int round = 0; round < 2000; ++round) {
        seed = seed * 1103515245U + 12345U;
        // Mostly the last few keys, now and then one from further back.
        const int key = static_cast<int>((seed >> 16) % ((seed >> 8) % 4 == 0 ? 24 : 10));
        const bool held =
            std::find(by_last_ask.begin(), by_last_ask.end(), key) != by_last_ask.end();
        const Value* found = kept.find(key);
        ASSERT_EQ(found != nullptr, held) << "round " << round << " key " << key;
        if (found) {
            EXPECT_EQ(read(*found), key);
            asked(key);
            continue;
        }
        if (by_last_ask.size() == capacity) by_last_ask.erase(by_last_ask.begin());
        kept.keep(key, make(key));
        asked(key);
        ASSERT_EQ(kept.size(), by_last_ask.size());
    }
}

TEST(KeptResults, TheLongestUnaskedMakesWay) {
    follows_the_longest_unasked<std::string>([](int key) { return std::to_string(key); },
                                             [](const std::string& v) { return std::stoi(v); });
    using Large = std::array<int, 64>;
    follows_the_longest_unasked<Large>(
        [](int key) {
            Large v{};
            v.fill(key);
            return v;
        },
        [](const Large& v) { return v.back(); });
}

// A key holding a large input is found by what is asked, without a copy.
TEST(KeptResults, AKeyIsFoundByWhatIsAsked) {
    struct Asked {
        int first;
        const std::string& rest;
    };
    struct Key {
        int first;
        std::string rest;
        bool operator==(const Asked& asked) const {
            return first == asked.first && rest == asked.rest;
        }
    };
    KeptResults<Key, int, 2> kept;
    const std::string rest = "a long input";
    kept.keep(Key{1, rest}, 10);
    ASSERT_NE(kept.find(Asked{1, rest}), nullptr);
    EXPECT_EQ(*kept.find(Asked{1, rest}), 10);
    EXPECT_EQ(kept.find(Asked{2, rest}), nullptr);
    EXPECT_EQ(kept.find(Asked{1, "another"}), nullptr);
}

TEST(KeptResultsDeathTest, AChangeUnderTheSameGenerationIsCaught) {
    const std::array<std::uint8_t, 3> a{1, 2, 3};
    const std::array<std::uint8_t, 3> b{1, 2, 4};
    Kept kept;
    kept.over(7, {std::as_bytes(std::span(a))});
    // The stale memo is asked again and again, as the writer's fault would
    // have it; the checked build compares now and then, so within a few
    // asks it is caught.
    EXPECT_DEBUG_DEATH(for (int ask = 0; ask < 16; ++ask)
                           kept.over(7, {std::as_bytes(std::span(b))}),
                       "same_input");
}

TEST(KeptResults, ACopyStartsWithNothingKept) {
    const std::array<std::uint8_t, 1> input{7};
    Kept kept;
    kept.over({std::as_bytes(std::span(input))});
    kept.keep(1, "one");
    const Kept copy = kept;
    EXPECT_EQ(copy.size(), 0U);
    Kept assigned;
    assigned.keep(2, "two");
    assigned = kept;
    EXPECT_EQ(assigned.size(), 0U);
    ASSERT_NE(kept.find(1), nullptr);
    EXPECT_EQ(*kept.find(1), "one");
}

} // namespace
} // namespace saltmarch
