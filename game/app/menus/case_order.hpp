#pragma once
// The order of labels in the front-end lists: by their full Unicode lower-case
// forms, byte for byte in UTF-8, a prefix first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace saltmarch {

// A code point whose lower-case form differs from it, and that form: one
// code point, or two (`second` 0 for one).
struct LowerCase {
    std::uint32_t code = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// Ascending by `code`.
extern const std::array<LowerCase, 1433> lower_case_table;

// A scalar value's UTF-8 bytes added to `out`.
void append_utf8(std::string& out, std::uint32_t code);

// The text with every character mapped to its lower-case form; a byte that
// starts no valid UTF-8 sequence is kept as it is.
std::string lower_case(std::string_view text);

bool less_ignoring_case(std::string_view a, std::string_view b);

} // namespace saltmarch
