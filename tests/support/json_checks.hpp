#pragma once
// Checks of JSON records and values in tests. One row type for every "read
// this text, expect this" case, whatever the reader makes of the text (its
// error's message, its error with the place, or the text written back), and
// one contract check of a declared record: the round trip in every form
// every saved record must survive and, given its table of keys, the rules
// of missing, repeated and unknown keys and of short and long arrays.

#include "game/json/json_record.hpp"
#include "tests/support/json_text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch::test {

// ---- Readers of a row ----

// "ok" when the text reads, else the error's message without its place.
template <typename T, typename Codec = JsonCodec<T>>
std::string read_message(std::string_view text) {
    auto read = from_json<T, Codec>(text);
    return read ? std::string("ok") : read.error().message;
}

// "ok" when the text reads, else the error's message with its place.
template <typename T, typename Codec = JsonCodec<T>>
std::string read_text(std::string_view text) {
    auto read = from_json<T, Codec>(text);
    return read ? std::string("ok") : read.error().text();
}

// What a text reads as, written back; the error's text when it does not read.
template <typename T>
std::string rewrite(std::string_view text) {
    auto read = from_json<T>(text);
    return read ? to_json(*read) : read.error().text();
}

// ---- The rows ----

// A row's reader: the same shape for every record type, so one table may
// mix records.
using ReadOutcome = std::string (*)(std::string_view);

struct ReadCase {
    std::string label;
    ReadOutcome read;
    std::string input;
    std::string want;
};

// A text its reader must give back as it stands.
inline ReadCase unchanged(std::string label, ReadOutcome read, std::string text) {
    return {std::move(label), read, text, text};
}

inline void expect_read_cases(std::span<const ReadCase> rows) {
    for (const ReadCase& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.read(row.input), row.want) << row.input;
    }
}
inline void expect_read_cases(std::initializer_list<ReadCase> rows) {
    expect_read_cases(std::span<const ReadCase>(rows.begin(), rows.size()));
}

// The value a text reads as, or a failed test.
template <typename T>
T read_ok(const std::string& text) {
    auto got = from_json<T>(text);
    EXPECT_TRUE(got) << text << ": " << got.error().text();
    return got ? *got : T{};
}

// ---- The contract of a record ----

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

// Written, then read back from the object form as written, with its keys
// reversed, with a key it does not know (holding nested values) added, and
// from the array form.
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

inline std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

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

// Every form reads back the value, and the text written again is the same.
template <typename T>
void check_record(const T& sample) {
    EXPECT_TRUE(round_trips(sample));
    auto back = from_json<T>(to_json(sample));
    ASSERT_TRUE(back);
    EXPECT_EQ(to_json(*back), to_json(sample));
}

// The whole contract, from a fully populated sample and the table of its keys.
template <typename T>
void check_record(const T& sample, const RecordRule& rule) {
    SCOPED_TRACE(std::string(rule.name));
    const std::string text = to_json(sample);
    const JsonText split = JsonText::of_object(text);
    const std::vector<JsonField>& fields = split.fields();
    auto object = [](std::vector<JsonField> changed) {
        return JsonText(std::move(changed)).object();
    };
    auto array = [](std::vector<JsonField> changed, std::size_t count) {
        return JsonText(std::move(changed)).array(count);
    };
    std::vector<std::string> keys;
    for (const auto& f : fields)
        keys.push_back(f.key);
    EXPECT_EQ(keys, words(rule.keys)) << text;
    ASSERT_EQ(from_json<T>(text).value(), sample) << text;

    auto reversed = fields;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(from_json<T>(object(reversed)).value(), sample);

    const auto required = words(rule.required);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto without = fields;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        const bool needed =
            std::find(required.begin(), required.end(), fields[i].key) != required.end();
        EXPECT_EQ(read_message<T>(object(without)),
                  needed ? fmt::format("missing field `{}`", fields[i].key) : "ok")
            << "without " << fields[i].key;
    }

    auto twice = fields;
    twice.push_back(fields.front());
    EXPECT_EQ(read_message<T>(object(twice)),
              fmt::format("duplicate field `{}`", fields.front().key));

    auto extra = fields;
    extra.insert(extra.begin() + 1, JsonField{"unknown", R"({"a":[1,{"b":null}],"c":"}"})"});
    EXPECT_EQ(from_json<T>(object(extra)).value(), sample);

    EXPECT_EQ(read_message<T>(R"("x")"),
              fmt::format("invalid type: string \"x\", expected struct {}", rule.name));

    if (!rule.array_of_written) return;
    if (rule.array_min > 0) {
        EXPECT_EQ(read_message<T>(array(fields, rule.array_min - 1)),
                  fmt::format("invalid length {}, expected struct {} with {} elements",
                              rule.array_min - 1, rule.name, rule.declared));
    }
    EXPECT_EQ(read_message<T>(array(fields, rule.array_min)), "ok");
    EXPECT_EQ(from_json<T>(array(fields, fields.size())).value(), sample);
    if (fields.size() == rule.declared) {
        auto longer = fields;
        longer.push_back({"", "0"});
        EXPECT_NE(read_message<T>(array(longer, longer.size())), "ok");
    }
}

} // namespace saltmarch::test
