#include "tests/support/world_fonts.hpp"

#include "tests/support/font_raster.hpp"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

namespace saltmarch::test {

namespace {

// A face drawn once per size, however many fonts share it.
const RasterFont& raster(TypeFace face, unsigned size) {
    static std::map<std::pair<TypeFace, unsigned>, RasterFont> drawn;
    const auto key = std::pair{face, size};
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
    return drawn.emplace(key, raster_font(face, size)).first->second;
}

struct WorldFont {
    const char* name;
    TypeFace face;
    unsigned size;
    // Added to the line height for the layout's height: the command buttons
    // set their lines 4 pixels closer than the font's height.
    std::uint16_t extra_height;
    std::vector<Rgb> inks;
};

// A colour table of the inks alone, from index 1 on.
std::vector<Rgb> own_colours(const std::vector<Rgb>& inks) {
    std::vector<Rgb> colours(256);
    for (std::size_t i = 0; i < inks.size() && i + 1 < colours.size(); ++i)
        colours[i + 1] = inks[i];
    return colours;
}

EntryData coloured(const WorldFont& font, const std::vector<Rgb>& palette) {
    const RasterFont& glyphs = raster(font.face, font.size);
    std::vector<AtlasInk> atlases;
    for (const Rgb& ink : font.inks)
        atlases.push_back({.ink = nearest_colour(palette, ink), .colours = palette});
    return raster_font_entry(font.name, glyphs, atlases,
                             static_cast<std::uint16_t>(glyphs.line_height + font.extra_height));
}

} // namespace

std::vector<EntryData> world_menu_fonts(const std::vector<Rgb>& menu_palette) {
    const std::vector<Rgb> inks{kInkBody, kInkDim, kInkGold, kInkWhite};
    const std::vector<Rgb> shadowed{kInkShadow, kInkDim, kInkGold, kInkWhite};
    const WorldFont fonts[] = {
        {"0S_FNT_LH", TypeFace::SansBold, 20, 0, inks},
        {"0S_FNT_BH", TypeFace::SansBold, 15, 0, inks},
        {"0S_FNT_BS", TypeFace::Sans, 15, 0, shadowed},
        {"0S_FNT_MH", TypeFace::SansBold, 12, 0, inks},
        {"0S_FNT_MS", TypeFace::Sans, 12, 0, inks},
        {"0S_FNT_SH", TypeFace::SansBold, 11, 0, inks},
        {"0S_FNT_SS", TypeFace::Sans, 11, 0, inks},
    };
    std::vector<EntryData> out;
    for (const WorldFont& font : fonts)
        out.push_back(coloured(font, menu_palette));
    return out;
}

std::vector<EntryData> world_interface_fonts(const std::vector<Rgb>& game_palette) {
    const std::vector<Rgb> light{kInkBody, kInkDim};
    const WorldFont in_game_palette[] = {
        {"NUMBER_FONT", TypeFace::SansBold, 9, 0, {kInkWhite}},
        {"MONEY_FONT", TypeFace::SansBold, 14, 0, {kInkGold}},
        {"FISH_FONT", TypeFace::SansBold, 14, 0, {kInkWhite}},
        {"BUT_FONT", TypeFace::SansBold, 9, 4, {kInkWhite, kInkDim}},
        {"BSLT_FONT", TypeFace::Sans, 9, 0, {kInkBody}},
        {"0IND_FONT", TypeFace::Sans, 10, 0, {kInkBody}},
        // The load panel reads atlas 0 through the game palette, the side
        // panels both atlases in their own colours: its table is the game's.
        {"0INT_FONT", TypeFace::Sans, 11, 0, light},
    };
    // The status line's ink, then the inks of the coloured stretches.
    const std::vector<Rgb> system_inks{
        kInkBody,           kInkWhite,          kInkGold,          Rgb{240, 96, 80},
        Rgb{120, 220, 110}, Rgb{110, 180, 250}, Rgb{250, 150, 60}, kInkDim};
    const WorldFont in_own_colours[] = {
        {"MESS_FONT", TypeFace::Sans, 12, 0, {kInkWhite}},
        {"0SYSTEM_FONT", TypeFace::Sans, 12, 0, system_inks},
        {"0LITTLE_FONT", TypeFace::Sans, 9, 0, light},
        {"0HELP_FONT", TypeFace::Sans, 11, 0, {kInkBody}},
    };
    std::vector<EntryData> out;
    for (const WorldFont& font : in_game_palette)
        out.push_back(coloured(font, game_palette));
    for (const WorldFont& font : in_own_colours)
        out.push_back(coloured(font, own_colours(font.inks)));
    return out;
}

} // namespace saltmarch::test
