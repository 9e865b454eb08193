#pragma once
// Writers of the picture entries: bitmaps, masks, run-length sprites, palette
// animations and fonts, byte for byte as the readers expect them. Every field
// the readers skip is filled with a non-zero marker, so a reader that reads
// the wrong bytes sees the wrong values.

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch::test {

using ByteVec = std::vector<std::uint8_t>;

// An information header of any size, its colour table and pixel rows.
struct BitmapSpec {
    std::int32_t width = 0;
    // Negative: rows stored top-down.
    std::int32_t height = 0;
    std::uint32_t header_size = 40;
    // As stored; 0 means 256. The table holds this many entries.
    std::uint32_t colours_used = 256;
    // Entries actually written; by default the whole stored table.
    std::optional<std::size_t> table_entries{};
    // The table's first entries; the rest of it is written black.
    std::vector<Rgb> colours{};
    // width × |height| indices, top row first.
    ByteVec pixels{};
    std::uint16_t bits_per_pixel = 8;
    std::uint32_t compression = 0;
    // Bytes dropped from the end of the result, for truncation cases.
    std::size_t cut = 0;
};
ByteVec write_bitmap(const BitmapSpec& given);

// Rows of ceil(width / 8) bytes, most significant bit first, from one byte
// per pixel (non-zero = opaque).
ByteVec write_mask(std::uint32_t width, std::uint32_t height, const ByteVec& opaque);

// The sprite row codes, one struct per kind of code.
struct Skip {
    std::uint8_t count = 0; // below 0x80
};
struct Fill {
    std::uint8_t count = 0; // below 0x40
    std::uint8_t index = 0;
};
struct Literal {
    ByteVec indices{}; // fewer than 0x40
};
using SpriteCode = std::variant<Skip, Fill, Literal>;
using SpriteRow = std::vector<SpriteCode>;

struct SpriteHeader {
    std::uint32_t frame_width = 0;
    std::uint32_t frame_height = 0;
    // (flags >> 9) with its low bit cleared is the number of extra bytes
    // written after the header.
    std::uint16_t flags = 0;
    std::uint16_t box_x = 0;
    std::uint16_t box_y = 0;
    std::uint16_t box_width = 0;
    std::uint16_t box_height = 0;
};

// Header, extra bytes, then the codes of each row as given.
ByteVec write_sprite_codes(const SpriteHeader& header, const std::vector<SpriteRow>& rows);

// A box picture to code: indices and opacity, box_width × box_height each.
struct SpritePicture {
    SpriteHeader header{};
    ByteVec pixels{};
    ByteVec mask{}; // non-zero = opaque
};

struct SpriteCoding {
    // Put a zero-length skip, fill and literal at the start of every row.
    bool zero_codes = false;
};

// The run-length coder: transparent runs as skips (127 at most), runs of
// three or more equal opaque indices as fills, the rest as literals.
std::vector<SpriteRow> encode_sprite_rows(const SpritePicture& picture, SpriteCoding coding = {});
ByteVec write_sprite(const SpritePicture& picture, SpriteCoding coding = {});

// A width × height picture of one opaque index filling its box.
SpritePicture opaque_picture(std::uint32_t width, std::uint32_t height, std::uint8_t index);

struct CycleSpec {
    std::uint8_t palette_index = 0;
    std::uint16_t ticks_per_step = 0;
    std::vector<Rgb> colours{};
};
ByteVec write_palette_animation(const std::vector<CycleSpec>& cycles);

struct GlyphRecord {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t code = 0;
};

struct FontSpec {
    // Each a whole bitmap entry (write_bitmap), placed after the glyph records.
    std::vector<ByteVec> atlases{};
    // The atlas count as stored; by default the number of atlases.
    std::optional<std::uint16_t> stored_atlas_count{};
    std::uint8_t transparent_index = 0;
    std::uint16_t header_word = 0;
    std::vector<GlyphRecord> glyphs{};
};
ByteVec write_font(const FontSpec& given);

// Archive entries of each kind, with the kind parameters their readers take.
EntryData bitmap_entry(std::string name, const BitmapSpec& given, bool compressed = false);
EntryData mask_entry(std::string name, std::uint16_t width, std::uint16_t height,
                     const ByteVec& opaque, bool compressed = false);
EntryData sprite_entry(std::string name, const SpritePicture& picture, bool compressed = false);
EntryData palette_animation_entry(std::string name, const std::vector<CycleSpec>& cycles,
                                  bool compressed = false);
EntryData font_entry(std::string name, const FontSpec& given, bool compressed = false);

} // namespace saltmarch::test
