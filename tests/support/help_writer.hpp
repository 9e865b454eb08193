#pragma once
// Help-page entries: runs of 100-byte items, text or picture.

#include "formats/help.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch::test {

struct HelpTextSpec {
    std::uint8_t byte_0 = 0;
    std::uint8_t type_byte = 1;
    // Latin-1 bytes; at most 32 are stored, NUL-padded when shorter.
    std::string text;
    std::uint16_t word_34 = 0;
    std::uint16_t word_36 = 0;
    std::uint16_t word_40 = 0;
    std::uint16_t word_42 = 0;
};

// A picture item is written from the value it decodes to; its type byte is
// always the picture's.
using HelpItemSpec = std::variant<HelpTextSpec, HelpPicture>;

std::vector<std::uint8_t> help_page_entry(const std::vector<HelpItemSpec>& items);

} // namespace saltmarch::test
