#pragma once
// Reading a saved record in tests: the message of the error a text gives,
// or "ok" when it reads, checked over a table of cases.

#include "game/json/json_record.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace saltmarch::test {

template <typename T>
std::string read_message(std::string_view text) {
    auto read = from_json<T>(text);
    return read ? std::string("ok") : read.error().message;
}

// A table row's reader: the same shape for every record type.
using ReadMessage = std::string (*)(std::string_view);

struct ReadCase {
    std::string_view label;
    ReadMessage read;
    std::string input;
    std::string_view message;
};

inline void expect_read_messages(std::initializer_list<ReadCase> cases) {
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.read(row.input), row.message) << row.input;
    }
}

} // namespace saltmarch::test
