#pragma once
// Help-page entries: runs of 100-byte items, text or picture.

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

struct HelpPictureSpec {
    std::uint32_t dword_54 = 0;
    std::uint32_t dword_58 = 0;
    std::uint32_t dword_62 = 0;
    std::uint32_t dword_66 = 0;
    std::uint16_t word_70 = 0;
    std::uint16_t word_72 = 0;
};

using HelpItemSpec = std::variant<HelpTextSpec, HelpPictureSpec>;

std::vector<std::uint8_t> help_page_entry(const std::vector<HelpItemSpec>& items);

} // namespace saltmarch::test
