/*
 * Builds drawable pictures from archive entries, resolving palette indices to pixel values at load
 * time. load_image chooses between the Sprite and Bitmap of a name; the sprite path fills a table
 * of 256 values that sprite_frame applies, while the bitmap path makes its own table and cuts the
 * picture out with a Mask of the same name. cached_sprite sits on top and remembers both found and
 * absent pictures by name. Errors are passed up through Expected.
 */
#include "game/assets/image.hpp"

#include "formats/image.hpp"
#include "formats/try.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/sprite_frame.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <utility>

// Pairs with the extern template declaration in the header, which keeps other units from
// instantiating these members; without this line they could be left undefined at link time.
template class std::vector<saltmarch::StoredPixel>;

namespace saltmarch {

namespace {

// A sprite's frame size comes from the entry and is allocated whole; no
// picture of the game comes near this, a hostile entry could ask for far more.
constexpr std::uint64_t kMaxFramePixels = std::uint64_t{1} << 24;

// Resolves all 256 indices first, so that the pixel loop in sprite_frame is a plain table lookup.
Expected<Image> image_from_sprite(const GameData& data, const Archive& archive,
                                  const ArchiveEntry& entry, std::optional<std::uint8_t> shadow_key,
                                  bool shades) {
    SALTMARCH_TRY(const std::vector<std::uint8_t> bytes, read_entry(archive, entry));
    SALTMARCH_TRY(const SpriteImage sprite, decode_sprite(bytes));
    std::array<std::uint32_t, 256> values{};
    // The order of the tests is the precedence: shadow key, shade level, animated entry, fixed
    // colour. With key 254, index 254 becomes kShadow even if that entry is animated; with shades
    // on, index 3 becomes 0x4000003.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto p = static_cast<std::uint8_t>(i);
        if (shadow_key && p == *shadow_key)
            values[i] = kShadow;
        else if (shades && p >= 1 && p <= 7)
            values[i] = kShadeLevel | p;
        else if (data.animated[p])
            values[i] = kPaletteEntry | p;
        else
            values[i] = packed_rgb(data.palette[p]);
    }
    // An oversized frame is the only case in which sprite_frame gives nothing, so the error can
    // name the size.
    auto image = sprite_frame(sprite, values);
    if (!image) {
        return invalid("sprite", fmt::format("frame {}x{} is too large", sprite.frame_width,
                                             sprite.frame_height));
    }
    return std::move(*image);
}

Expected<Image> image_from_bitmap(const GameData& data, const Archive& archive,
                                  const ArchiveEntry& entry, std::string_view name) {
    SALTMARCH_TRY(const std::vector<std::uint8_t> bytes, read_entry(archive, entry));
    SALTMARCH_TRY(const BitmapImage bitmap, decode_bitmap(bytes));
    // Without a Mask entry every pixel is drawn. A Mask that exists but cannot be read or decoded
    // fails the whole picture instead of showing it uncut.
    std::optional<MaskImage> mask;
    if (const ArchiveEntry* m = find_entry(archive, name, EntryKind::Mask)) {
        SALTMARCH_TRY(const std::vector<std::uint8_t> mask_bytes, read_entry(archive, *m));
        SALTMARCH_TRY(mask, decode_mask(mask_bytes, m->param_a, m->param_b));
    }
    // An animated entry stays live only where the bitmap means the game's own
    // colour; a bitmap that repaints the entry keeps its own colour.
    std::array<std::optional<std::uint32_t>, 256> values{};
    for (std::size_t p = 0; p < 256; ++p) {
        values[p] = data.animated[p] && bitmap.palette[p] == data.palette[p]
                        ? kPaletteEntry | static_cast<std::uint32_t>(p)
                        : packed_rgb(bitmap.palette[p]);
    }
    // Mask rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
    const std::size_t row_bytes = mask ? (std::size_t{mask->width} + 7) / 8 : 0;
    Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    // New pixels start transparent, so each continue below leaves its pixel transparent.
    image.pixels.resize(bitmap.pixels.size());
    for (std::uint32_t y = 0; y < bitmap.height; ++y) {
        for (std::uint32_t x = 0; x < bitmap.width; ++x) {
            const std::size_t at = x + std::size_t{y} * bitmap.width;
            if (mask) {
                // A mask smaller than the bitmap hides whatever lies beyond its edge, and this
                // test also keeps the bit lookup inside the mask's rows.
                if (x >= mask->width || y >= mask->height) continue;
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 of its row, shifted
                // right by 5.
                const std::uint8_t bits = mask->bits[y * row_bytes + x / 8];
                if (((bits >> (7 - x % 8)) & 1) == 0) continue;
            }
            image.pixels[at] = values[bitmap.pixels[at]];
        }
    }
    return image;
}

} // namespace

// The choice rests on which entries exist, not on whether they decode: an error in the chosen
// sprite is returned without trying the bitmap.
Expected<std::optional<Image>> load_image(const GameData& data, const Archive& archive,
                                          std::string_view name,
                                          std::optional<std::uint8_t> shadow_key, bool shades) {
    const ArchiveEntry* sprite = find_entry(archive, name, EntryKind::Sprite);
    const ArchiveEntry* bitmap = find_entry(archive, name, EntryKind::Bitmap);
    // The shelf tiles exist in both forms, and only the bitmap is right.
    if (sprite != nullptr && !(bitmap != nullptr && name.starts_with("b_shelf_"))) {
        SALTMARCH_TRY(Image image, image_from_sprite(data, archive, *sprite, shadow_key, shades));
        return image;
    }
    if (bitmap != nullptr) {
        SALTMARCH_TRY(Image image, image_from_bitmap(data, archive, *bitmap, name));
        return image;
    }
    return std::nullopt;
}

Expected<std::optional<SharedImage>> cached_sprite(SpriteCache& cache, const GameData& data,
                                                   std::string_view name) {
    if (const auto found = cache.entries.find(name); found != cache.entries.end()) {
        return found->second;
    }
    // The key of the cache is the name alone, so the objects flag must not change once the cache
    // has entries; pictures of the other archive would be returned under the same names.
    const Archive& archive = cache.objects ? data.objects : data.maplib;
    const std::optional<std::uint8_t> shadow_key =
        cache.objects ? std::optional<std::uint8_t>(254) : std::nullopt;
    SALTMARCH_TRY(std::optional<Image> image, load_image(data, archive, name, shadow_key, false));
    std::optional<SharedImage> shared;
    // An absent picture stays an empty optional and is stored as such, which spares later calls
    // the archive lookup.
    if (image) shared = std::make_shared<const Image>(std::move(*image));
    cache.entries.emplace(std::string(name), shared);
    return shared;
}

std::optional<Image> sprite_frame(const SpriteImage& sprite,
                                  const std::array<std::uint32_t, 256>& values) {
    // Widening before the multiplication keeps the product from wrapping. The limit itself is
    // allowed: 4096 x 4096 passes, 4097 x 4096 does not.
    if (std::uint64_t{sprite.frame_width} * sprite.frame_height > kMaxFramePixels) {
        return std::nullopt;
    }
    Image image;
    image.width = sprite.frame_width;
    image.height = sprite.frame_height;
    // New elements are transparent, and a fill of zeros is a clear of memory.
    image.pixels.resize(std::size_t{image.width} * image.height);
    // The decoder keeps the box inside the frame and its two tables whole.
    for (std::size_t by = 0; by < sprite.box_height; ++by) {
        for (std::size_t bx = 0; bx < sprite.box_width; ++bx) {
            // The sprite's tables cover only the box, the image the whole frame. With a box 20
            // wide at (10, 5) in a frame 100 wide, bx = 2 and by = 1 read element 22 and write
            // pixel 12 + 6 * 100 = 612.
            const std::size_t from = bx + by * sprite.box_width;
            if (sprite.mask[from] == 0) continue;
            image.pixels[sprite.box_x + bx + (sprite.box_y + by) * image.width] =
                values[sprite.pixels[from]];
        }
    }
    return image;
}

} // namespace saltmarch
