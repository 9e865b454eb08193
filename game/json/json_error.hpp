#pragma once
// The one error of every JSON read: a message and the place where reading
// stopped. Messages that are found deep inside a value (a wrong type, a
// missing field) get their place from the reader that holds that value, so an
// error starts without one and is placed once on its way out.

#include <cstddef>
#include <expected>
#include <string>

namespace saltmarch {

struct JsonError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
    bool placed = false;

    // "{message} at line {line} column {column}", the text a player sees.
    std::string text() const;

    bool operator==(const JsonError&) const = default;
};

template <typename T>
using JsonResult = std::expected<T, JsonError>;

inline std::unexpected<JsonError> json_fail(JsonError error) {
    return std::unexpected(std::move(error));
}
// An error whose place the holding reader fills in.
inline std::unexpected<JsonError> json_fail(std::string message) {
    return std::unexpected(JsonError{std::move(message)});
}

} // namespace saltmarch
