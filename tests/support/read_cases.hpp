#pragma once
// Tables of texts and a part of the error each must give, for the records
// whose refusals are told by the start of their message (the value quoted
// after "invalid value: ..." does not matter to the case).

#include "game/json/json_codecs.hpp"
#include "tests/support/saved_round_trip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch::test {

// Every form reads back the value, and the text written again is the same.
template <typename T>
void expect_round_trip(const T& value) {
    EXPECT_TRUE(round_trips(value));
    auto back = from_json<T>(to_json(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(to_json(*back), to_json(value));
}

struct ErrorCase {
    std::string label;
    std::string input;
    std::string error; // a part of the error's text; empty: the input reads
};

template <typename T>
void expect_reads(const std::vector<ErrorCase>& cases) {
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
