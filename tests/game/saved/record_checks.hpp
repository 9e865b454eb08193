#pragma once
// The common contract of a declared record, checked from its fully populated
// sample and the table of its keys: the writer's key order, the round trip in
// both forms, which keys may be left out, how short an array may be, and the
// duplicate, unknown-key and wrong-type rules.

#include "game/json/json_record.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/world_samples.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch::test {

inline std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The error message of a read that must fail, without its place.
template <typename T>
std::string read_error(std::string_view text) {
    auto got = from_json<T>(text);
    if (got) return "(read)";
    return got.error().message;
}

// What a text reads as, written back; the error's text when it does not read.
template <typename T>
std::string rewrite(std::string_view text) {
    auto read = from_json<T>(text);
    return read ? to_json(*read) : read.error().text();
}

struct RewriteRow {
    const char* label;
    std::string (*rewrite)(std::string_view);
    const char* input;
    const char* written;
};

struct RefusalRow {
    const char* label;
    std::string (*read)(std::string_view);
    std::string input;
    const char* error;
};

struct RecordRule {
    // The record's name as its errors give it.
    std::string_view name;
    // The written keys in declaration order.
    std::string_view keys;
    // Keys whose absence from the object form fails the read.
    std::string_view required;
    // The shortest array form that reads; 0 when every field has a default.
    std::size_t array_min;
    // The declared field count, never-written fields included.
    std::size_t declared;
    // Whether the written values, in order, are also the array form (false
    // where a never-written field sits before a written one).
    bool array_of_written = true;
};

template <typename T>
void check_record(const T& sample, const RecordRule& rule) {
    SCOPED_TRACE(std::string(rule.name));
    const std::string text = to_json(sample);
    const auto fields = split_object(text);
    std::vector<std::string> keys;
    for (const auto& f : fields)
        keys.push_back(f.key);
    EXPECT_EQ(keys, words(rule.keys)) << text;
    ASSERT_EQ(from_json<T>(text).value(), sample) << text;

    auto reversed = fields;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(from_json<T>(join_object(reversed)).value(), sample);

    const auto required = words(rule.required);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto without = fields;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        const bool needed =
            std::find(required.begin(), required.end(), fields[i].key) != required.end();
        EXPECT_EQ(read_error<T>(join_object(without)),
                  needed ? fmt::format("missing field `{}`", fields[i].key) : "(read)")
            << "without " << fields[i].key;
    }

    auto twice = fields;
    twice.push_back(fields.front());
    EXPECT_EQ(read_error<T>(join_object(twice)),
              fmt::format("duplicate field `{}`", fields.front().key));

    auto extra = fields;
    extra.insert(extra.begin() + 1, JsonField{"unknown", R"({"a":[1,{"b":null}],"c":"}"})"});
    EXPECT_EQ(from_json<T>(join_object(extra)).value(), sample);

    EXPECT_EQ(read_error<T>(R"("x")"),
              fmt::format("invalid type: string \"x\", expected struct {}", rule.name));

    if (!rule.array_of_written) return;
    if (rule.array_min > 0) {
        EXPECT_EQ(read_error<T>(join_array(fields, rule.array_min - 1)),
                  fmt::format("invalid length {}, expected struct {} with {} elements",
                              rule.array_min - 1, rule.name, rule.declared));
    }
    EXPECT_EQ(read_error<T>(join_array(fields, rule.array_min)), "(read)");
    EXPECT_EQ(from_json<T>(join_array(fields, fields.size())).value(), sample);
    if (fields.size() == rule.declared) {
        auto longer = fields;
        longer.push_back({"", "0"});
        EXPECT_NE(read_error<T>(join_array(longer, longer.size())), "(read)");
    }
}

} // namespace saltmarch::test
