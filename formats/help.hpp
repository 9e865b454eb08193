#pragma once
// Help pages: entries named SPHELP_ and a three-digit page number, each a run
// of 100-byte items that are either a piece of text or a picture. The help
// screen gives the numbered values their meaning; the numbers are the values'
// offsets within an item.

#include "formats/bytes.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

inline constexpr std::uint8_t kHelpPictureType = 25;
inline constexpr std::size_t kHelpItemSize = 100;

// Any item whose type byte is not the picture's 25.
struct HelpText {
    std::string text;
    std::uint16_t word_34 = 0;
    std::uint16_t word_36 = 0;
    std::uint16_t word_40 = 0;
    std::uint16_t word_42 = 0;
    std::uint8_t byte_0 = 0;
    std::uint8_t type_byte = 0;
    bool operator==(const HelpText&) const = default;
};

struct HelpPicture {
    std::uint32_t dword_54 = 0;
    std::uint32_t dword_58 = 0;
    std::uint32_t dword_62 = 0;
    std::uint32_t dword_66 = 0;
    std::uint16_t word_70 = 0;
    std::uint16_t word_72 = 0;
    std::uint8_t type_byte = kHelpPictureType;
    // Bytes 2 to 33, read as a text item's text.
    std::string name{};
    bool operator==(const HelpPicture&) const = default;
};

using HelpItem = std::variant<HelpText, HelpPicture>;

// Items in stored order.
Expected<std::vector<HelpItem>> decode_help_page(Bytes entry);

} // namespace saltmarch
