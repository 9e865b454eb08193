#pragma once
// Every picture and font of the front-end screens, loaded once from the
// interface archive controlm and read-only afterwards. Palettes are applied
// here: a picture's pixels are plain 0RGB colours or transparent, so drawing
// never consults a palette.

#include "formats/archive.hpp"
#include "formats/image.hpp"
#include "game/app/menus/menu_names.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"
#include "game/ui/text_style.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// A button's normal and lit pictures, or a check box's clear and checked.
struct PicturePair {
    std::optional<Image> first{};
    std::optional<Image> second{};
};

inline constexpr std::size_t kMenuBackgrounds = 6;

struct Menus {
    std::array<std::optional<Image>, kMenuBackgrounds> backgrounds{};
    // 0RGB by palette index.
    std::array<std::optional<std::array<std::uint32_t, 256>>, kMenuBackgrounds>
        background_palettes{};
    // By background: the four buttons.
    std::array<std::array<PicturePair, 4>, kMenuBackgrounds> button_pictures{};
    std::array<PicturePair, kMenuBackgrounds> check_pictures{};
    // By bare name, without the prefix.
    std::map<std::string, Image, std::less<>> pictures;
    StyleFonts fonts;
    std::optional<Image> loading{};
    TextFont label_font{};
    TextFont label_lit_font{};
    TextFont label_shadow_font{};
    TextFont body_font{};
    TextFont caption_font{};
    TextFont caption_dim_font{};
    TextFont default_font{};
    TextFont version_font{};
    TextFont notice_font{};
};

// What loading one picture reads besides its name.
struct MenuContext {
    const GameData& data;
    const Archive& archive;
    const std::optional<Palette>& menu_palette;
    char prefix = '0';
};

// The Sprite of that name coloured through `palette` or else the menu
// palette; with neither, the general picture loader's picture. None for a
// picture that is missing or does not decode.
std::optional<Image> load_menu_image(const MenuContext& context, std::string_view name,
                                     const std::optional<Palette>& palette);

// Fails only for a data set without controlm, a flag picture whose bytes do
// not read, and a fixed font that does not load.
std::expected<Menus, ErrorChain> load_menus(const GameData& data, char prefix);

} // namespace saltmarch
