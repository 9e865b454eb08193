/*
 * Loads groups of related pictures, fonts and hit masks by composing entry names from a variant
 * letter, a stem or a number. Most pictures go through stored_picture, which turns errors into
 * absence; the opaque loaders decode the Bitmap directly and so skip masks and live palette
 * entries. Some loaders keep a slot for each number and others return only what was found, which
 * decides whether an index can be read as a number. The hit masks are separate: load_frame_sets
 * fills the shared tables once, and find_frame_set reads from them afterwards.
 */
#include "game/assets/picture_series.hpp"

#include <fmt/format.h>

#include <utility>

namespace saltmarch {

namespace {

// Pictures of the series are drawn as stored: no shadow key, no shades.
std::optional<Image> stored_picture(const GameData& data, const Archive& archive,
                                    std::string_view name) {
    auto loaded = load_image(data, archive, name, std::nullopt, false);
    if (!loaded || !*loaded) return std::nullopt;
    return std::move(**loaded);
}

// Colours come from the bitmap's own palette and are packed as fixed values, so nothing here
// changes with the frame's palette.
std::optional<Image> opaque_bitmap(Bytes bytes) {
    auto bitmap = decode_bitmap(bytes);
    if (!bitmap) return std::nullopt;
    Image image{.pixels = {}, .width = bitmap->width, .height = bitmap->height};
    image.pixels.reserve(bitmap->pixels.size());
    for (std::uint8_t index : bitmap->pixels)
        image.pixels.emplace_back(packed_rgb(bitmap->palette[index]));
    return image;
}

constexpr EntryKind frame_set_kind = EntryKind::other(11);

// The masks of a set's entry, up to the first missing or unreadable one. The
// count is the entry's word and may say 65535: nothing is reserved by it.
FrameSet frame_set_of(const Archive& objects, const ArchiveEntry& entry) {
    // Null means the set's entry itself could not be read; a set whose first mask is missing is an
    // empty vector, not null.
    std::vector<MaskImage> masks;
    auto bytes = read_entry(objects, entry);
    if (!bytes) return nullptr;
    // The entry's content is the stem of the mask names: stem "AB" with a count of 3 asks for
    // AB00, AB01 and AB02.
    const std::string stem = latin1_until_nul(*bytes);
    for (std::uint32_t n = 0; n < entry.param_a; ++n) {
        const ArchiveEntry* mask_entry =
            find_entry(objects, fmt::format("{}{:02}", stem, n), EntryKind::Mask);
        // Stopping at a gap, rather than skipping it, keeps mask n at index n.
        if (mask_entry == nullptr) break;
        auto mask_bytes = read_entry(objects, *mask_entry);
        if (!mask_bytes) break;
        auto mask = decode_mask(*mask_bytes, mask_entry->param_a, mask_entry->param_b);
        if (!mask) break;
        masks.push_back(std::move(*mask));
    }
    return std::make_shared<const std::vector<MaskImage>>(std::move(masks));
}

} // namespace

std::optional<VariantFonts> load_variant_fonts(const GameData& data, char variant,
                                               std::string_view name, std::int32_t tag,
                                               std::int32_t extra) {
    std::string found = fmt::format("{}{}", variant, name);
    // Variant or plain is settled by the entry's existence alone: if the variant's atlases fail to
    // load, the plain font is not tried.
    if (find_entry(data.controlg, found, EntryKind::Font) == nullptr) {
        found = std::string{name};
        if (find_entry(data.controlg, found, EntryKind::Font) == nullptr) return std::nullopt;
    }
    VariantFonts set{.fonts = {}, .extra = extra};
    // A failed atlas is skipped, so a lone font in the set may be atlas 0 or atlas 1.
    for (std::uint32_t atlas = 0; atlas < 2; ++atlas) {
        auto font = load_font(data.controlg, found, atlas, std::nullopt);
        if (font) set.fonts.emplace_back(std::move(*font), tag);
    }
    if (set.fonts.empty()) return std::nullopt;
    return set;
}

std::vector<Image> load_named_images(const GameData& data, const Archive& archive,
                                     const std::vector<std::string>& names) {
    std::vector<Image> images;
    for (const std::string& name : names)
        if (auto image = stored_picture(data, archive, name)) images.push_back(std::move(*image));
    return images;
}

// The plain name is also tried when the variant exists but does not read or decode, unlike in
// load_opaque_bitmap.
std::optional<Image> load_variant_image(char variant, const GameData& data, std::string_view name) {
    if (auto image = stored_picture(data, data.controlg, fmt::format("{}{}", variant, name)))
        return image;
    return stored_picture(data, data.controlg, name);
}

std::optional<Image> load_opaque_bitmap(char variant, const Archive& archive,
                                        std::string_view name) {
    auto bytes = load_entry(archive, fmt::format("{}{}", variant, name), EntryKind::Bitmap);
    if (!bytes) bytes = load_entry(archive, name, EntryKind::Bitmap);
    if (!bytes) return std::nullopt;
    return opaque_bitmap(*bytes);
}

std::vector<std::optional<Image>> load_opaque_series(const GameData& data, char variant,
                                                     std::string_view stem, NumberRange range) {
    std::vector<std::optional<Image>> series;
    // The 64-bit counter lets the loop end even when last is the largest 32-bit number. Absent
    // pictures are pushed too, so number n is at index n - first; a range with first above last
    // gives an empty series.
    for (std::uint64_t n = range.first; n <= range.last; ++n)
        series.push_back(
            load_opaque_bitmap(variant, data.controlg, fmt::format("{}{:02}", stem, n)));
    return series;
}

std::vector<std::optional<Image>> load_numbered_images(const GameData& data, std::string_view stem,
                                                       NumberRange range) {
    std::vector<std::optional<Image>> series;
    for (std::uint64_t n = range.first; n <= range.last; ++n)
        series.push_back(stored_picture(data, data.controlg, fmt::format("{}{:02}", stem, n)));
    return series;
}

// Missing numbers leave no slot: if only 1 and 3 of the range 1 to 3 exist, number 3 is at index
// 1.
std::vector<Image> load_command_pictures(const GameData& data, std::string_view stem,
                                         NumberDigits digits, NumberRange range) {
    std::vector<Image> images;
    if (!data.controlm) return images;
    for (std::uint64_t n = range.first; n <= range.last; ++n) {
        // Number 5 becomes "05" or "5" by the digits choice; from 10 upwards both forms agree.
        std::string name = digits == NumberDigits::Two ? fmt::format("{}{:02}", stem, n)
                                                       : fmt::format("{}{}", stem, n);
        if (auto image = stored_picture(data, *data.controlm, name))
            images.push_back(std::move(*image));
    }
    return images;
}

void load_frame_sets(const GameData& data, SpriteTables& sprites) {
    if (sprites.frame_sets_loaded) return;
    // Set before the walk, so the archive is walked once even if it yields no set.
    sprites.frame_sets_loaded = true;
    for (const ArchiveEntry& entry : data.objects.entries()) {
        if (entry.kind != frame_set_kind) continue;
        // Keys are upper-cased here and in find_frame_set; the two must stay alike or lookups
        // miss.
        std::string key = ascii_upper(entry.name);
        // Of two sets of one name the first in walk order is the one found.
        if (sprites.frame_sets.contains(key)) continue;
        // A set whose entry cannot be read is not stored, which leaves its name open to a later
        // entry.
        if (FrameSet set = frame_set_of(data.objects, entry)) sprites.frame_sets.emplace(key, set);
    }
}

// Also null for every name until load_frame_sets has run. A set that is found may still be empty
// or shorter than its entry's count, so a frame index needs checking against its size.
FrameSet find_frame_set(const SpriteTables& sprites, std::string_view name) {
    auto found = sprites.frame_sets.find(ascii_upper(name));
    return found == sprites.frame_sets.end() ? nullptr : found->second;
}

} // namespace saltmarch
