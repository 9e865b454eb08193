#pragma once
// Reading a saved record in tests: the message of the error a text gives,
// or "ok" when it reads.

#include <string>
#include <string_view>

#include "game/saved/json_record.hpp"

namespace saltmarch::test {

template <typename T>
std::string read_message(std::string_view text) {
    auto read = from_json<T>(text);
    return read ? std::string("ok") : read.error().message;
}

// A table row's reader: the same shape for every record type.
using ReadMessage = std::string (*)(std::string_view);

}  // namespace saltmarch::test
