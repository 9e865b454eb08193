#pragma once
// The pictures of the help pages: each page's elements as the help screen
// reads them, and the pictures its picture elements name, loaded once when
// the interface is built.

#include "formats/help.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct HelpTextElement {
    std::string text;
    std::uint32_t number = 0;
    bool operator==(const HelpTextElement&) const = default;
};

struct HelpPictureElement {
    std::string name;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t number = 0;
    // controlm, else controlg.
    bool controlm = false;
    // 1 a Bitmap, 7 a Sequence, any other a picture by name.
    std::uint8_t type_code = 0;
    bool operator==(const HelpPictureElement&) const = default;
};

using HelpElement = std::variant<HelpTextElement, HelpPictureElement>;

// Where an element's values lie in the reader's item: the one place that
// says so.
HelpElement help_element(const HelpItem& item);

struct HelpPagePicture {
    std::vector<Image> frames;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t number = 0;
};

struct HelpPagePictures {
    // The picture elements with at least one frame, in element order.
    std::vector<HelpPagePicture> pictures;
    std::vector<HelpTextElement> texts;
};

HelpPagePictures load_help_page_pictures(const GameData& data,
                                         const std::vector<HelpElement>& elements, char variant);

} // namespace saltmarch
