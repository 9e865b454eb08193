#pragma once
// The round trip every saved record must survive: written, then read back
// from the object form as written, with its keys reversed, with a key it does
// not know (holding nested values) added, and from the array form.

#include "game/json/json_record.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/saved_json_check.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace saltmarch::test {

template <typename T>
::testing::AssertionResult reads_back(std::string_view form, std::string_view text, const T& want) {
    auto got = from_json<T>(text);
    if (!got)
        return ::testing::AssertionFailure()
               << form << ": " << got.error().text() << " in " << text;
    if (!(*got == want))
        return ::testing::AssertionFailure()
               << form << " reads back different: " << text << " -> " << to_json(*got);
    return ::testing::AssertionSuccess();
}

template <typename T>
::testing::AssertionResult round_trips(const T& value) {
    const std::string written = to_json(value);
    const JsonText text = JsonText::of_object(written);
    for (const auto& [form, input] : {
             std::pair<std::string_view, std::string>{"object", written},
             {"reversed object", text.object_reversed()},
             {"object with an unknown key",
              text.with_extra("unknown", R"({"a":[1,{"b":null}]})").object()},
             {"array", text.array()},
         }) {
        if (auto result = reads_back(form, input, value); !result) return result;
    }
    return ::testing::AssertionSuccess();
}

template <std::size_t N>
void expect_messages(const ReadCase (&rows)[N]) {
    for (const ReadCase& row : rows)
        EXPECT_EQ(row.read(row.input), row.message) << row.label;
}

} // namespace saltmarch::test
