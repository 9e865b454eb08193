#pragma once
// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) for
// texts that come from outside: JSON strings, network lines, settings,
// paths, typed names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace saltmarch {

// The length of the valid sequence that starts at byte `i`, or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

bool valid_utf8(const std::uint8_t* p, std::size_t n);
inline bool valid_utf8(std::string_view text) {
    return valid_utf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Every byte that starts no valid sequence becomes U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

} // namespace saltmarch
