/*
 * Gathers everything the object information strip draws with into one InfoPanelPictures. Pictures
 * and font come from controlg, labels from the string table and bar colours from the game palette.
 * Each part is loaded independently, so one that fails leaves its field absent or empty and the
 * rest intact.
 */
#include "game/assets/info_pictures.hpp"

#include "game/assets/picture_series.hpp"

#include <fmt/format.h>

#include <utility>

namespace saltmarch {

namespace {

// The strip's pictures are drawn as stored: no shadow key, no shades, and no
// fallback to the plain name.
std::optional<Image> strip_picture(const GameData& data, const std::string& name) {
    auto loaded = load_image(data, data.controlg, name, std::nullopt, false);
    if (!loaded || !*loaded) return std::nullopt;
    return std::move(**loaded);
}

// Gives a fixed colour even for an animated index, since data.animated is not consulted.
std::uint32_t palette_colour(const Palette& palette, std::uint8_t index) {
    return packed_rgb(palette[index]);
}

// Pairs of upper and lower fill, in the order of the colours field: 200 and 199 are the good bar.
constexpr std::array<std::uint8_t, 6> bar_colour_indices{200, 199, 203, 157, 65, 68};

} // namespace

InfoPanelPictures load_info_panel_pictures(const GameData& data, char variant) {
    InfoPanelPictures set;
    set.backgrounds = {strip_picture(data, fmt::format("{}CHT_BKINFO", variant)),
                       strip_picture(data, fmt::format("{}CHT_BKFINFO", variant))};
    if (auto picture = strip_picture(data, fmt::format("{}GAME_INDOBJ", variant)))
        set.object_picture = std::make_shared<const Image>(std::move(*picture));
    // The range is inclusive, giving eleven entries; absent ones keep their place, so hero h stays
    // at h + 1.
    set.indicators = load_numbered_images(data, "CIND_HTR_", {0, 10});
    if (auto font = load_font(data.controlg, fmt::format("{}IND_FONT", variant), 0, data.palette))
        set.font = std::move(*font);
    for (std::uint32_t i = 0; i < set.labels.size(); ++i) {
        // Labels take string ids 970 to 975.
        const auto found = data.strings.find(970 + i);
        if (found != data.strings.end()) set.labels[i] = found->second;
    }
    for (std::size_t i = 0; i < set.colours.size(); ++i)
        set.colours[i] = palette_colour(data.palette, bar_colour_indices[i]);
    set.base_colour = palette_colour(data.palette, 0);
    return set;
}

} // namespace saltmarch
