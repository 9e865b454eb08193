#include "game/app/menus/menu_resources.hpp"

#include "game/app/menus/menu_names.hpp"

#include <fmt/format.h>

#include <utility>

namespace saltmarch {

namespace {

constexpr std::uint32_t kFlagPictures = 160;
constexpr std::array<std::string_view, 7> kFontNames{"LH", "BH", "BS", "MH", "MS", "SH", "SS"};
// A sprite's frame size comes from the entry and is allocated whole; no
// picture of the game comes near this.
constexpr std::uint64_t kMaxFramePixels = std::uint64_t{1} << 24;

std::uint32_t colour_of(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

std::string prefixed(char prefix, std::string_view name) {
    return std::string(1, prefix) + std::string(name);
}

// The frame, transparent but for the box pixels the mask marks.
std::optional<Image> sprite_picture(const SpriteImage& sprite, const Palette& palette) {
    if (std::uint64_t{sprite.frame_width} * sprite.frame_height > kMaxFramePixels) {
        return std::nullopt;
    }
    Image image;
    image.width = sprite.frame_width;
    image.height = sprite.frame_height;
    image.pixels.assign(std::size_t{image.width} * image.height, std::nullopt);
    for (std::size_t r = 0; r < sprite.box_height; ++r) {
        for (std::size_t c = 0; c < sprite.box_width; ++c) {
            const std::size_t from = c + r * sprite.box_width;
            if (from >= sprite.mask.size() || sprite.mask[from] == 0) continue;
            const std::size_t x = sprite.box_x + c;
            const std::size_t y = sprite.box_y + r;
            if (x >= image.width || y >= image.height) continue;
            image.pixels[x + y * image.width] = colour_of(palette[sprite.pixels[from]]);
        }
    }
    return image;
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

struct FixedFont {
    std::string_view name;
    std::uint32_t atlas;
    TextFont Menus::* member;
    std::int32_t spacing;
};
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
        if (!image || !*image) return std::nullopt;
        return std::move(**image);
    }
    const Palette& colours = palette ? *palette : *context.menu_palette;
    const ArchiveEntry* entry = find_entry(context.archive, entry_name, EntryKind::Sprite);
    if (entry == nullptr) return std::nullopt;
    auto bytes = read_entry(context.archive, *entry);
    if (!bytes) return std::nullopt;
    auto sprite = decode_sprite(*bytes);
    if (!sprite) return std::nullopt;
    return sprite_picture(*sprite, colours);
}

std::expected<Menus, ErrorChain> load_menus(const GameData& data, char prefix) {
    if (!data.controlm) return std::unexpected(ErrorChain("controlm.dkx is not installed"));
    const Archive& archive = *data.controlm;
    Menus menus;

    std::array<std::optional<BitmapImage>, kMenuBackgrounds> bitmaps;
    std::optional<Palette> menu_palette;
    for (std::size_t n = 0; n < kMenuBackgrounds; ++n) {
        bitmaps[n] = load_bitmap(archive, fmt::format("{}M_BKGND_{:02}", prefix, n));
        if (bitmaps[n] && !menu_palette) menu_palette = bitmaps[n]->palette;
    }
    const MenuContext context{data, archive, menu_palette, prefix};

    for (std::size_t n = 0; n < kMenuBackgrounds; ++n) {
        const std::optional<Palette> own =
            bitmaps[n] ? std::optional<Palette>(bitmaps[n]->palette) : std::nullopt;
        for (std::size_t b = 0; b < 4; ++b) {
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
        if (auto image = load_menu_image(context, name, std::nullopt)) {
            menus.pictures.emplace(std::string(name), std::move(*image));
        }
    }

    if (menu_palette) {
        for (std::uint32_t i = 0; i < kFlagPictures; ++i) {
            const std::string name = fmt::format("M_FLAGS{:03}", i);
            const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Sprite);
            if (entry == nullptr) continue;
            auto bytes = read_entry(archive, *entry);
            if (!bytes) return std::unexpected(ErrorChain(std::move(bytes).error()));
            auto sprite = decode_sprite(*bytes);
            if (!sprite) continue;
            if (auto image = sprite_picture(*sprite, *menu_palette)) {
                menus.pictures.emplace(name, std::move(*image));
            }
        }
    }

    for (const std::string_view font : kFontNames) {
        const std::string entry_name = fmt::format("{}S_FNT_{}", prefix, font);
        for (std::uint8_t atlas = 0; atlas < 4; ++atlas) {
            auto loaded = load_font(archive, entry_name, atlas, menu_palette);
            if (!loaded) continue;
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
        if (!loaded) return std::unexpected(std::move(loaded).error());
        loaded->spacing = fixed.spacing;
        menus.*fixed.member = std::move(*loaded);
    }
    return menus;
}

} // namespace saltmarch
