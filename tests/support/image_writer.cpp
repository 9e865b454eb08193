/*
 * Writes bitmaps, masks, sprites, palette animations and fonts as little-endian bytes, and wraps
 * them as archive entries with their type codes. The `write_` functions build the bytes and the
 * `_entry` functions add name, type and parameters. A sprite picture passes through
 * `encode_sprite_rows` to `write_sprite_codes`, which can also be given codes directly. Header
 * bytes without a field hold the marker 0xA5, so a reader that wrongly relies on one doesn't find
 * a harmless zero.
 */
#include "tests/support/image_writer.hpp"

#include "tests/support/le_bytes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace saltmarch::test {

namespace {

constexpr std::uint8_t kMarkerByte = 0xA5;

// Overwrites bytes that must already exist, low byte first: 0x1234 is stored as 34 12. Higher bits
// of `v` are dropped.
void put_at16(ByteVec& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put_at32(ByteVec& out, std::size_t at, std::uint32_t v) {
    put_at16(out, at, v & 0xFFFF);
    put_at16(out, at + 2, v >> 16);
}
void fill(ByteVec& out, std::size_t n) {
    out.insert(out.end(), n, kMarkerByte);
}

} // namespace

ByteVec write_bitmap(const BitmapSpec& given) {
    // At least 36 bytes are reserved so that the field at 32 fits whatever `header_size` says.
    // With a size of 12, all fields are written and the buffer is then cut to 12, so the colour
    // table starts there.
    ByteVec out(std::max<std::size_t>(given.header_size, 36), kMarkerByte);
    put_at32(out, 0, given.header_size);
    put_at32(out, 4, static_cast<std::uint32_t>(given.width));
    put_at32(out, 8, static_cast<std::uint32_t>(given.height));
    put_at16(out, 12, 1);
    put_at16(out, 14, given.bits_per_pixel);
    put_at32(out, 16, given.compression);
    put_at32(out, 32, given.colours_used);
    // A header shorter than the fields the reader takes overlaps the table.
    out.resize(given.header_size);

    // `table_entries` sets the real table length apart from the count in the header. Without it, a
    // `colours_used` of 0 stands for 256 entries; missing colours are filled with the default.
    const std::size_t table =
        given.table_entries.value_or(given.colours_used == 0 ? 256 : given.colours_used);
    for (std::size_t i = 0; i < table; ++i) {
        const Rgb c = i < given.colours.size() ? given.colours[i] : Rgb{};
        out.insert(out.end(), {c.blue, c.green, c.red, kMarkerByte});
    }

    const std::size_t width = given.width > 0 ? static_cast<std::size_t>(given.width) : 0;
    // Widened to 64 bits first, because the lowest 32-bit height has no positive counterpart in 32
    // bits.
    const std::size_t rows = static_cast<std::size_t>(std::abs(std::int64_t{given.height}));
    // Rows are padded to a multiple of four: width 5 gives a stride of 8 and three marker bytes.
    const std::size_t stride = (width + 3) & ~std::size_t{3};
    // When the pixel count doesn't match the size, no pixel data is written and the result ends
    // after the colour table.
    if (width * rows == given.pixels.size()) {
        for (std::size_t i = 0; i < rows; ++i) {
            // A positive height stores the bottom row first, so three rows go out as 2, 1, 0.
            const std::size_t row = given.height < 0 ? i : rows - 1 - i;
            const auto from = given.pixels.begin() + static_cast<std::ptrdiff_t>(row * width);
            out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(width));
            fill(out, stride - width);
        }
    }
    out.resize(out.size() - std::min(given.cut, out.size()));
    return out;
}

// One bit per pixel, leftmost in the highest bit, each row starting on a new byte. At width 10 a
// row takes 2 bytes, and x = 10 - 1 sets 0x80 >> 1 = 0x40 in the second. `at` throws if `opaque`
// is too short.
ByteVec write_mask(std::uint32_t width, std::uint32_t height, const ByteVec& opaque) {
    const std::size_t row_bytes = (std::size_t{width} + 7) / 8;
    ByteVec out(row_bytes * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (opaque.at(y * width + x) != 0) {
                out[y * row_bytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

ByteVec write_sprite_codes(const SpriteHeader& h, const std::vector<SpriteRow>& rows) {
    ByteVec out;
    fill(out, 4);
    put32(out, h.frame_width);
    put32(out, h.frame_height);
    put16(out, h.flags);
    put16(out, h.box_x);
    put16(out, h.box_y);
    put16(out, h.box_width);
    put16(out, h.box_height);
    // The flags' bits from 9 up give the number of extra header bytes, rounded down to even:
    // 0x0600 >> 9 is 3, which gives 2.
    fill(out, (h.flags >> 9) & ~1u);
    for (const SpriteRow& row : rows) {
        for (const SpriteCode& code : row) {
            // The top bits of the first byte tell the codes apart: clear for a skip (up to 127),
            // 0x80 for a literal and 0xC0 for a fill (up to 63 each). Counts aren't checked here;
            // a literal of 64 would give 0x80 | 0x40 = 0xC0 and read as a fill.
            std::visit(
                [&out](const auto& c) {
                    using C = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<C, Skip>) {
                        out.push_back(c.count);
                    } else if constexpr (std::is_same_v<C, Fill>) {
                        out.push_back(static_cast<std::uint8_t>(0xC0 | c.count));
                        out.push_back(c.index);
                    } else {
                        out.push_back(static_cast<std::uint8_t>(0x80 | c.indices.size()));
                        out.insert(out.end(), c.indices.begin(), c.indices.end());
                    }
                },
                code);
        }
    }
    return out;
}

namespace {

// Splits a row into skips, fills of three or more equal pixels, and literals. Opaque pixels 5 5 9
// 9 9 become the literal {5, 5} and then a fill of three 9s, since the literal stops where a run
// of three begins.
SpriteRow encode_row(const std::uint8_t* pixels, const std::uint8_t* mask, std::size_t width) {
    SpriteRow row;
    std::size_t j = 0;
    while (j < width) {
        std::size_t end = j;
        if (mask[j] == 0) {
            while (end < width && mask[end] == 0 && end - j < 0x7F)
                ++end;
            row.push_back(Skip{static_cast<std::uint8_t>(end - j)});
        } else {
            while (end < width && mask[end] != 0 && pixels[end] == pixels[j] && end - j < 0x3F)
                ++end;
            if (end - j >= 3) {
                row.push_back(Fill{static_cast<std::uint8_t>(end - j), pixels[j]});
            } else {
                // A literal runs until transparency or a run worth a fill.
                Literal literal;
                end = j;
                while (end < width && mask[end] != 0 && literal.indices.size() < 0x3F) {
                    if (end + 2 < width && mask[end + 1] != 0 && mask[end + 2] != 0 &&
                        pixels[end] == pixels[end + 1] && pixels[end] == pixels[end + 2] &&
                        !literal.indices.empty())
                        break;
                    literal.indices.push_back(pixels[end++]);
                }
                row.push_back(std::move(literal));
            }
        }
        j = end;
    }
    return row;
}

} // namespace

std::vector<SpriteRow> encode_sprite_rows(const SpritePicture& picture, SpriteCoding coding) {
    const std::size_t width = picture.header.box_width;
    std::vector<SpriteRow> rows;
    for (std::size_t r = 0; r < picture.header.box_height; ++r) {
        SpriteRow row;
        // These three codes have a count of zero and cover no pixels, so the row still decodes to
        // the same width.
        if (coding.zero_codes) row = {Skip{0}, Fill{0, 0x77}, Literal{}};
        SpriteRow coded =
            encode_row(picture.pixels.data() + r * width, picture.mask.data() + r * width, width);
        row.insert(row.end(), coded.begin(), coded.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

ByteVec write_sprite(const SpritePicture& picture, SpriteCoding coding) {
    return write_sprite_codes(picture.header, encode_sprite_rows(picture, coding));
}

// Each cycle takes 19 bytes, three per colour and three at the end, so two colours make 28.
ByteVec write_palette_animation(const std::vector<CycleSpec>& cycles) {
    ByteVec out;
    for (const CycleSpec& c : cycles) {
        fill(out, 4);
        out.push_back(c.palette_index);
        fill(out, 2);
        put16(out, c.ticks_per_step);
        fill(out, 8);
        put16(out, static_cast<std::uint32_t>(c.colours.size()));
        for (const Rgb& rgb : c.colours)
            out.insert(out.end(), {rgb.red, rgb.green, rgb.blue});
        fill(out, 3);
    }
    return out;
}

// The header is 112 bytes, followed by glyph records of 10 bytes each and then the atlases. With
// two glyphs the first atlas starts at 112 + 20 = 132, and that offset is filled in as the atlas
// is appended.
ByteVec write_font(const FontSpec& given) {
    ByteVec out(112, kMarkerByte);
    put_at16(out, 0,
             given.stored_atlas_count.value_or(static_cast<std::uint16_t>(given.atlases.size())));
    out[66] = given.transparent_index;
    put_at16(out, 100, static_cast<std::uint32_t>(given.glyphs.size()));
    put_at16(out, 108, given.header_word);
    for (const GlyphRecord& g : given.glyphs) {
        put16(out, g.x);
        put16(out, g.y);
        put16(out, g.width);
        put16(out, g.height);
        put16(out, g.code);
    }
    // Sixteen offsets fill bytes 2 to 65; a seventeenth would overwrite the transparent index at
    // 66.
    for (std::size_t i = 0; i < given.atlases.size() && i < 16; ++i) {
        put_at32(out, 2 + 4 * i, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), given.atlases[i].begin(), given.atlases[i].end());
    }
    return out;
}

EntryData bitmap_entry(std::string name, const BitmapSpec& given, bool compressed) {
    return {.name = std::move(name),
            .type_code = 1,
            .bytes = write_bitmap(given),
            .compressed = compressed};
}

// The mask bytes carry no size of their own, so the width and height travel in the entry's
// parameters.
EntryData mask_entry(std::string name, std::uint16_t width, std::uint16_t height,
                     const ByteVec& opaque, bool compressed) {
    return {.name = std::move(name),
            .type_code = 18,
            .bytes = write_mask(width, height, opaque),
            .compressed = compressed,
            .param_a = width,
            .param_b = height};
}

EntryData sprite_entry(std::string name, const SpritePicture& picture, bool compressed) {
    return {.name = std::move(name),
            .type_code = 6,
            .bytes = write_sprite(picture),
            .compressed = compressed};
}

EntryData palette_animation_entry(std::string name, const std::vector<CycleSpec>& cycles,
                                  bool compressed) {
    return {.name = std::move(name),
            .type_code = 13,
            .bytes = write_palette_animation(cycles),
            .compressed = compressed,
            .param_a = static_cast<std::uint16_t>(cycles.size())};
}

EntryData font_entry(std::string name, const FontSpec& given, bool compressed) {
    return {.name = std::move(name),
            .type_code = 3,
            .bytes = write_font(given),
            .compressed = compressed};
}

SpritePicture opaque_picture(std::uint32_t width, std::uint32_t height, std::uint8_t index) {
    SpritePicture p;
    p.header.frame_width = width;
    p.header.frame_height = height;
    p.header.box_width = static_cast<std::uint16_t>(width);
    p.header.box_height = static_cast<std::uint16_t>(height);
    p.pixels.assign(std::size_t{width} * height, index);
    p.mask.assign(p.pixels.size(), 1);
    return p;
}

} // namespace saltmarch::test
