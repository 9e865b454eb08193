/*
 * Turns the indexed pictures and fonts of the interface archive into ready-coloured ones, gathered
 * in one Menus. load_menus decodes the backgrounds first, because the first palette found among
 * them becomes the menu palette for the named pictures, the flags and the fonts. Buttons and check
 * boxes are instead coloured once per background, through that background's own palette where it
 * has one. Optional pictures that are absent stay empty, so users of Menus have to test for them,
 * while the fixed fonts are required.
 */
#include "game/app/menus/menu_resources.hpp"

#include "game/app/menus/menu_names.hpp"
#include "game/assets/sprite_frame.hpp"

#include <fmt/format.h>

#include <utility>

namespace saltmarch {

namespace {

constexpr std::uint32_t kFlagPictures = 160;
constexpr std::array<std::string_view, 7> kFontNames{"LH", "BH", "BS", "MH", "MS", "SH", "SS"};
// Red 0x9C, green 0x42 and blue 0x31 give 0x9C4231.
std::uint32_t colour_of(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

std::string prefixed(char prefix, std::string_view name) {
    // Built by appending, as g++ 12 takes the concatenation for an overlapping copy.
    std::string out(1, prefix);
    out.append(name);
    return out;
}

// Every pixel opaque, through the bitmap's own palette.
Image bitmap_picture(const BitmapImage& bitmap) {
    Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels.reserve(bitmap.pixels.size());
    for (const std::uint8_t index : bitmap.pixels)
        image.pixels.emplace_back(colour_of(bitmap.palette[index]));
    return image;
}

// A missing, unreadable or undecodable bitmap all come out as none, so a damaged background is
// treated like an absent one.
std::optional<BitmapImage> load_bitmap(const Archive& archive, const std::string& name) {
    auto bytes = load_entry(archive, name, EntryKind::Bitmap);
    if (!bytes) return std::nullopt;
    auto bitmap = decode_bitmap(*bytes);
    if (!bitmap) return std::nullopt;
    return std::move(*bitmap);
}

std::array<std::uint32_t, 256> colours_of(const Palette& palette) {
    std::array<std::uint32_t, 256> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = colour_of(palette[i]);
    return out;
}

// Ties an archive font and one of its atlases to the Menus member that receives it, so that a
// single loop in load_menus can fill them all.
struct FixedFont {
    std::string_view name;
    std::uint32_t atlas;
    TextFont Menus::* member;
    std::int32_t spacing;
};
// The names lack the prefix, which is added on loading. One entry can serve several members
// through different atlases.
constexpr std::array<FixedFont, 9> kFixedFonts{{
    {"S_FNT_BS", 2, &Menus::label_font, 1},
    {"S_FNT_BS", 3, &Menus::label_lit_font, 1},
    {"S_FNT_BS", 0, &Menus::label_shadow_font, 1},
    {"S_FNT_MH", 0, &Menus::body_font, 1},
    {"S_FNT_SH", 0, &Menus::version_font, 1},
    {"S_FNT_BH", 2, &Menus::caption_font, 1},
    {"S_FNT_BH", 1, &Menus::caption_dim_font, 1},
    {"S_FNT_MH", 2, &Menus::default_font, 1},
    {"S_FNT_SH", 2, &Menus::notice_font, 2},
}};

} // namespace

std::optional<Image> load_menu_image(const MenuContext& context, std::string_view name,
                                     const std::optional<Palette>& palette) {
    const std::string entry_name = prefixed(context.prefix, name);
    if (!context.menu_palette && !palette) {
        auto image = load_image(context.data, context.archive, entry_name, std::nullopt, false);
        // The loader may fail or succeed without a picture; both become none.
        if (!image || !*image) return std::nullopt;
        return std::move(**image);
    }
    // A palette passed in takes precedence over the menu palette.
    const Palette& colours = palette ? *palette : *context.menu_palette;
    const ArchiveEntry* entry = find_entry(context.archive, entry_name, EntryKind::Sprite);
    if (entry == nullptr) return std::nullopt;
    auto bytes = read_entry(context.archive, *entry);
    if (!bytes) return std::nullopt;
    auto sprite = decode_sprite(*bytes);
    if (!sprite) return std::nullopt;
    return sprite_frame(*sprite, colours_of(colours));
}

std::expected<Menus, ErrorChain> load_menus(const GameData& data, char prefix) {
    if (!data.controlm) return std::unexpected(ErrorChain("controlm.dkx is not installed"));
    const Archive& archive = *data.controlm;
    Menus menus;

    // Kept through the second pass, which needs both the pixels and the palettes.
    std::array<std::optional<BitmapImage>, kMenuBackgrounds> bitmaps;
    std::optional<Palette> menu_palette;
    for (std::size_t n = 0; n < kMenuBackgrounds; ++n) {
        bitmaps[n] = load_bitmap(archive, fmt::format("{}M_BKGND_{:02}", prefix, n));
        // If background 00 is missing and 01 loads, the palette of 01 is taken.
        if (bitmaps[n] && !menu_palette) menu_palette = bitmaps[n]->palette;
    }
    // Holds references to the locals above, so it must not outlive this call.
    const MenuContext context{data, archive, menu_palette, prefix};

    for (std::size_t n = 0; n < kMenuBackgrounds; ++n) {
        // Without a background the palette is none and load_menu_image falls back to the menu
        // palette, so the buttons of that slot can still load.
        const std::optional<Palette> own =
            bitmaps[n] ? std::optional<Palette>(bitmaps[n]->palette) : std::nullopt;
        for (std::size_t b = 0; b < 4; ++b) {
            // The entry names are the same for every background; only the colours differ.
            menus.button_pictures[n][b] = {
                load_menu_image(context, fmt::format("M_BUT{}_00", b), own),
                load_menu_image(context, fmt::format("M_BUT{}_01", b), own)};
        }
        menus.check_pictures[n] = {load_menu_image(context, "M_CHECK0", own),
                                   load_menu_image(context, "M_CHECK1", own)};
        if (bitmaps[n]) {
            menus.background_palettes[n] = colours_of(bitmaps[n]->palette);
            menus.backgrounds[n] = bitmap_picture(*bitmaps[n]);
        }
    }

    for (const std::string_view name : menu_picture_names) {
        // A picture that does not load gets no key in the map, so a lookup by name can come back
        // empty.
        if (auto image = load_menu_image(context, name, std::nullopt)) {
            menus.pictures.emplace(std::string(name), std::move(*image));
        }
    }

    // Flags are coloured only through the menu palette; with no background decoded they are all
    // left out.
    if (menu_palette) {
        const std::array<std::uint32_t, 256> flag_colours = colours_of(*menu_palette);
        for (std::uint32_t i = 0; i < kFlagPictures; ++i) {
            // Flag names carry no prefix, unlike the other entries: number 7 is "M_FLAGS007".
            const std::string name = fmt::format("M_FLAGS{:03}", i);
            const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Sprite);
            if (entry == nullptr) continue;
            auto bytes = read_entry(archive, *entry);
            // An absent or undecodable flag is skipped, but one that is listed and cannot be read
            // ends the whole loading.
            if (!bytes) return std::unexpected(ErrorChain(std::move(bytes).error()));
            auto sprite = decode_sprite(*bytes);
            if (!sprite) continue;
            if (auto image = sprite_frame(*sprite, flag_colours)) {
                menus.pictures.emplace(name, std::move(*image));
            }
        }
    }

    for (const std::string_view font : kFontNames) {
        const std::string entry_name = fmt::format("{}S_FNT_{}", prefix, font);
        for (std::uint8_t atlas = 0; atlas < 4; ++atlas) {
            auto loaded = load_font(archive, entry_name, atlas, menu_palette);
            // Fonts missing here are tolerated, since font_for_key falls back to default_font.
            if (!loaded) continue;
            // The spacing is part of the lookup key, so each loaded atlas is stored four times; 7
            // names × 4 atlases × 4 spacings make at most 112 fonts.
            for (std::uint8_t spacing = 0; spacing < 4; ++spacing) {
                TextFont copy = *loaded;
                copy.spacing = spacing;
                menus.fonts.emplace(TextStyle{std::string(font), atlas, spacing}, std::move(copy));
            }
        }
    }

    if (auto loading = load_bitmap(archive, prefixed(prefix, "LOADING"))) {
        menus.loading = bitmap_picture(*loading);
    }

    for (const FixedFont& fixed : kFixedFonts) {
        auto loaded = load_font(archive, prefixed(prefix, fixed.name), fixed.atlas, menu_palette);
        // These fonts are drawn without any fallback, so one failure discards everything loaded so
        // far.
        if (!loaded) return std::unexpected(std::move(loaded).error());
        loaded->spacing = fixed.spacing;
        menus.*fixed.member = std::move(*loaded);
    }
    return menus;
}

} // namespace saltmarch
