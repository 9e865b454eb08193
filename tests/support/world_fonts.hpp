#pragma once
// The synthetic world's fonts, drawn from DejaVu Sans (font_raster.hpp) at
// sizes that fit the screens the game lays out at 800 × 600: every font the
// menus, the interface and its side panels load by name.
//
// The menus' fonts "0S_FNT_" + two letters: the first the size (L large, B
// big, M middle, S small), the second the weight (H heavy, DejaVu Sans Bold;
// S standard, DejaVu Sans). Their four atlases are the menus' four inks: 0
// the shadow behind a lit button caption (black) in "BS", a light body ink
// in the others; 1 dim (grey), 2 normal (gold), 3 lit (white). The
// interface's fonts are light inks for dark panels; a disabled caption's
// atlas is grey.
//
// A font coloured by a palette (the menus' by background 0's, some of the
// interface's by the game palette) takes the palette's entry nearest to its
// ink; the others store their inks in their own colour tables.

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"

#include <vector>

namespace saltmarch::test {

// The inks the fonts want, as 0RGB values would show them.
inline constexpr Rgb kInkShadow{12, 10, 8};
inline constexpr Rgb kInkBody{236, 226, 196};
inline constexpr Rgb kInkDim{168, 168, 160};
inline constexpr Rgb kInkGold{250, 208, 96};
inline constexpr Rgb kInkWhite{255, 255, 255};

// "0S_FNT_LH" to "0S_FNT_SS", coloured for `menu_palette` (the palette the
// menus load their fonts with).
std::vector<EntryData> world_menu_fonts(const std::vector<Rgb>& menu_palette);

// controlg's fonts: NUMBER_FONT, MONEY_FONT, FISH_FONT, BUT_FONT (enabled,
// disabled), BSLT_FONT and 0IND_FONT coloured for `game_palette`; MESS_FONT,
// 0SYSTEM_FONT (eight atlases: the status line's ink, then the seven inks a
// coloured stretch of a line picks), 0INT_FONT (and its atlas 0 also in the
// game palette), 0LITTLE_FONT and 0HELP_FONT in their own colours.
std::vector<EntryData> world_interface_fonts(const std::vector<Rgb>& game_palette);

} // namespace saltmarch::test
