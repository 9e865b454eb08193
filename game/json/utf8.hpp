#pragma once
// The one UTF-8 check of the program's text input: JSON strings and the
// lines of network messages.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace saltmarch {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::uint8_t* p, std::size_t n);
inline bool valid_utf8(std::string_view text) {
    return valid_utf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace saltmarch
