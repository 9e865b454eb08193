#pragma once
// Table checks of a saved record's reader: a round trip, and rows of input
// texts with the error each must give (empty for an accepted text).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/saved/json_codecs.hpp"

namespace saltmarch::test {

// Writes, reads back, and writes again: the same value and the same text.
template <typename T>
void expect_round_trip(const T& value) {
    const std::string text = to_json(value);
    auto back = from_json<T>(text);
    ASSERT_TRUE(back) << back.error().text() << "\n" << text;
    EXPECT_EQ(*back, value) << text;
    EXPECT_EQ(to_json(*back), text);
}

struct ReadCase {
    std::string label;
    std::string input;
    std::string error; // a part of the error's text; empty: the input reads
};

template <typename T>
void expect_reads(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        auto got = from_json<T>(c.input);
        if (c.error.empty()) {
            EXPECT_TRUE(got) << c.label << ": " << got.error().text();
        } else {
            ASSERT_FALSE(got) << c.label << " was accepted";
            EXPECT_NE(got.error().text().find(c.error), std::string::npos)
                << c.label << ": " << got.error().text();
        }
    }
}

// The value a text reads as, or a failed test.
template <typename T>
T read_ok(const std::string& text) {
    auto got = from_json<T>(text);
    EXPECT_TRUE(got) << text << ": " << got.error().text();
    return got ? *got : T{};
}

} // namespace saltmarch::test
