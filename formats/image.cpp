/*
 * Decodes 8-bit bitmaps, 1-bit masks, run-length coded sprites and palette cycles from untyped
 * bytes into plain images and colour lists. Bitmaps go through one layout check that reads the
 * header and colours and proves the rows are present; decode_bitmap then copies the rows, while
 * palette_from_bitmap keeps only the colours. Sprites are read in one pass, the data reader
 * starting where the header reader stopped and running on from row to row. The functions share no
 * state, and sizes taken from the input are checked against the bytes at hand before they decide
 * an allocation.
 */
#include "formats/image.hpp"

#include "formats/mask_bit.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

struct BitmapHeader {
    std::uint32_t header_size = 0;
    std::int32_t width = 0;
    // Negative when the rows are stored top first, positive when they are stored bottom first.
    std::int32_t height = 0;
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
};

Expected<BitmapHeader> read_bitmap_header(Bytes bytes) {
    ByteReader r(bytes, "bitmap header");
    BitmapHeader h;
    SALTMARCH_TRY(h.header_size, r.read_u32());
    SALTMARCH_TRY(const std::uint32_t width, r.read_u32());
    SALTMARCH_TRY(const std::uint32_t height, r.read_u32());
    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);
    SALTMARCH_CHECK(r.take(2)); // planes
    SALTMARCH_TRY(h.bits_per_pixel, r.read_u16());
    SALTMARCH_TRY(h.compression, r.read_u32());
    // The image size and the two resolution values, which the decoding does not need.
    SALTMARCH_CHECK(r.take(12));
    SALTMARCH_TRY(h.colours_used, r.read_u32());
    return h;
}

// Reads the header and the colour table and checks that every pixel row is
// there; `rows_at` is where the rows start.
struct BitmapLayout {
    BitmapHeader header;
    Palette palette{};
    // Counted from the start of the bitmap, past the header and the full stored colour table.
    std::uint64_t rows_at = 0;
    // Bytes per stored row: the width rounded up to a multiple of four, so 5 pixels take 8 bytes.
    std::uint64_t stride = 0;
    std::uint64_t rows = 0;
};

Expected<BitmapLayout> read_bitmap_layout(Bytes bytes) {
    BitmapLayout out;
    SALTMARCH_TRY(out.header, read_bitmap_header(bytes));
    const BitmapHeader& h = out.header;
    if (h.bits_per_pixel != 8 || h.compression != 0) {
        return invalid("bitmap", fmt::format("unsupported format: {} bpp, compression {}",
                                             h.bits_per_pixel, h.compression));
    }
    if (h.width <= 0 || h.height == 0) {
        return invalid("bitmap", fmt::format("bad dimensions {}x{}", h.width, h.height));
    }
    // Must come before the subspan below, which needs an offset within the bytes.
    if (bytes.size() < h.header_size) return invalid("bitmap", "truncated palette");

    // A stored count of zero stands for the full 256 colours of an 8-bit bitmap.
    const std::uint64_t stored_colours = h.colours_used == 0 ? 256 : h.colours_used;
    ByteReader table(bytes.subspan(h.header_size), "palette");
    const auto read_colours =
        static_cast<std::size_t>(std::min<std::uint64_t>(stored_colours, 256));
    // Palette entries past a short table keep their zero value, and colours past 256 are not read.
    // A stored value of 0x00FF8000 gives red 255, green 128 and blue 0.
    for (std::size_t i = 0; i < read_colours; ++i) {
        SALTMARCH_TRY(const std::uint32_t bgrx, table.read_u32());
        out.palette[i] = Rgb{static_cast<std::uint8_t>(bgrx >> 16),
                             static_cast<std::uint8_t>(bgrx >> 8), static_cast<std::uint8_t>(bgrx)};
    }

    // 64-bit sums: a colour count near 2^32 or a height of INT32_MIN must not
    // wrap into a size that looks present.
    out.stride = (static_cast<std::uint64_t>(h.width) + 3) & ~std::uint64_t{3};
    out.rows = static_cast<std::uint64_t>(std::abs(std::int64_t{h.height}));
    // Uses the stored count, not the capped one: a table of 300 colours still pushes the rows 1200
    // bytes past the header.
    out.rows_at = std::uint64_t{h.header_size} + 4 * stored_colours;
    if (bytes.size() < out.rows_at + out.stride * out.rows) {
        return invalid("bitmap", "truncated pixel data");
    }
    return out;
}

} // namespace

Expected<BitmapImage> decode_bitmap(Bytes bytes) {
    SALTMARCH_TRY(const BitmapLayout layout, read_bitmap_layout(bytes));
    const auto width = static_cast<std::size_t>(layout.header.width);
    const auto rows = static_cast<std::size_t>(layout.rows);
    const bool top_down = layout.header.height < 0;

    BitmapImage out;
    out.palette = layout.palette;
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(rows);
    out.pixels.resize(width * rows);
    for (std::size_t i = 0; i < rows; ++i) {
        // The output is always top row first. With 3 rows stored bottom first, output row 0 comes
        // from stored row 2.
        const std::size_t stored = top_down ? i : rows - 1 - i;
        const auto from = static_cast<std::size_t>(layout.rows_at + layout.stride * stored);
        // Copies the width and not the stride, so the padding at the end of a stored row is
        // dropped.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), width,
                    out.pixels.begin() + static_cast<std::ptrdiff_t>(i * width));
    }
    return out;
}

Expected<Palette> palette_from_bitmap(Bytes bytes) {
    // The whole bitmap must be valid, rows included, though only its colours
    // are kept; the layout check does that without copying the rows.
    SALTMARCH_TRY(const BitmapLayout layout, read_bitmap_layout(bytes));
    return layout.palette;
}

// Reads one bit, the highest bit of a byte being the leftmost column. With a row width of 10 a row
// takes 2 bytes, so column 9 of row 1 is bit 6 of byte 3. Positions outside the row width or the
// mask's height read as clear.
bool mask_bit(const MaskImage& mask, std::uint32_t row_width, std::int64_t column,
              std::int64_t row) {
    if (column < 0 || row < 0 || column >= row_width || row >= mask.height) return false;
    const std::uint64_t at =
        static_cast<std::uint64_t>(row) * ((std::uint64_t{row_width} + 7) / 8) +
        static_cast<std::uint64_t>(column) / 8;
    // The row width is the caller's and may differ from the mask's own, so the byte index is
    // checked against the stored bits as well.
    return at < mask.bits.size() && ((mask.bits[at] >> (7 - column % 8)) & 1U) != 0;
}

Expected<MaskImage> decode_mask(Bytes bytes, std::uint32_t width, std::uint32_t height) {
    const std::uint64_t row_bytes = (std::uint64_t{width} + 7) / 8;
    // The row size is 64 bits wide, so the product cannot wrap. Bytes beyond the needed size are
    // accepted and kept in the mask.
    if (bytes.size() < row_bytes * height) return invalid("mask", "truncated");
    return MaskImage{{bytes.begin(), bytes.end()}, width, height};
}

namespace {

std::unexpected<FormatError> row_overflow(std::uint32_t row, std::uint32_t width) {
    return invalid("sprite", fmt::format("row {} overflows box width {}", row, width));
}

// Decodes one row of codes into `pixels` and `mask` (each exactly the box
// width long).
Expected<void> decode_sprite_row(ByteReader& r, std::uint32_t row, std::span<std::uint8_t> pixels,
                                 std::span<std::uint8_t> mask) {
    const auto width = static_cast<std::uint32_t>(pixels.size());
    std::size_t j = 0;
    while (j < pixels.size()) {
        SALTMARCH_TRY(const std::uint8_t code, r.read_u8());
        // Codes below 0x80 skip up to 127 pixels, 0x80 to 0xBF copy up to 63 literal bytes, and
        // 0xC0 and above repeat one byte up to 63 times. In a row 9 wide, 02 83 0A 0B 0C C4 07
        // skips 2 pixels, copies 3 and sets 4 to 7.
        const std::size_t count = code < 0x80 ? code : code & 0x3Fu;
        // Checked before anything is written, since the fills and copies below rely on the span
        // having room.
        if (j + count > pixels.size()) return row_overflow(row, width);
        if (code >= 0xC0) {
            SALTMARCH_TRY(const std::uint8_t index, r.read_u8());
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(j), count, index);
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(j), count, std::uint8_t{1});
        } else if (code >= 0x80) {
            SALTMARCH_TRY(const Bytes literal, r.take(count));
            std::copy(literal.begin(), literal.end(),
                      pixels.begin() + static_cast<std::ptrdiff_t>(j));
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(j), count, std::uint8_t{1});
        }
        // Skipped pixels are left untouched, so they stay 0 in both buffers. A count of zero moves
        // nothing but has used up a byte, so the loop still ends when the data runs out.
        j += count;
    }
    return {};
}

} // namespace

Expected<SpriteImage> decode_sprite(Bytes bytes) {
    ByteReader header(bytes, "sprite header");
    SpriteImage out;
    SALTMARCH_CHECK(header.take(4));
    SALTMARCH_TRY(out.frame_width, header.read_u32());
    SALTMARCH_TRY(out.frame_height, header.read_u32());
    SALTMARCH_TRY(out.flags, header.read_u16());
    SALTMARCH_TRY(out.box_x, header.read_u16());
    SALTMARCH_TRY(out.box_y, header.read_u16());
    SALTMARCH_TRY(out.box_width, header.read_u16());
    SALTMARCH_TRY(out.box_height, header.read_u16());
    // The top six bits of the flags count 2-byte units to skip before the pixel data: flags of
    // 0x0C00 give 6 bytes, and 0x0600 gives 2 because the lowest bit is cleared.
    SALTMARCH_CHECK(header.take(static_cast<std::size_t>((out.flags >> 9) & ~1u)));

    ByteReader data(bytes, "sprite data", header.position);
    const std::size_t width = out.box_width;
    const std::size_t height = out.box_height;
    // Both sides of the box come from the file. No code covers more than 127
    // pixels per byte, so a box the remaining bytes cannot describe is only
    // walked through one scratch row to find where it fails, never allocated.
    const std::size_t min_row_bytes = (width + 126) / 127;
    const bool fits = min_row_bytes * height <= data.remaining();
    std::vector<std::uint8_t> scratch;
    if (fits) {
        out.pixels.assign(width * height, 0);
        out.mask.assign(width * height, 0);
    } else {
        // One row of pixels followed by one row of mask, written over by each row in turn.
        scratch.assign(2 * width, 0);
    }
    for (std::size_t r = 0; r < height; ++r) {
        std::span<std::uint8_t> pixels = fits ? std::span(out.pixels).subspan(r * width, width)
                                              : std::span(scratch).first(width);
        std::span<std::uint8_t> mask =
            fits ? std::span(out.mask).subspan(r * width, width) : std::span(scratch).last(width);
        SALTMARCH_CHECK(decode_sprite_row(data, static_cast<std::uint32_t>(r), pixels, mask));
    }
    if (!fits) {
        // Unreachable: rows that all decoded used at least min_row_bytes each.
        return invalid("sprite data", fmt::format("truncated at offset {:#x}", data.position));
    }

    // A box that ends exactly at the frame's edge is accepted. This runs after the rows, so an
    // error in the pixel data is reported first.
    if (out.box_x + out.box_width > out.frame_width ||
        out.box_y + out.box_height > out.frame_height) {
        return invalid("sprite", "bounding box exceeds frame");
    }
    return out;
}

// Reads records of 22 bytes plus 3 for each colour, one after another. A record that is cut short
// fails the whole call, while bytes after the last requested cycle are ignored.
Expected<std::vector<PaletteCycle>> decode_palette_animation(Bytes bytes,
                                                             std::uint32_t cycle_count) {
    ByteReader r(bytes, "palette animation");
    std::vector<PaletteCycle> cycles;
    // A cycle takes at least 25 bytes, so the count from the entry cannot
    // reserve more than the bytes can hold.
    cycles.reserve(std::min<std::size_t>(cycle_count, bytes.size() / 25));
    for (std::uint32_t n = 0; n < cycle_count; ++n) {
        PaletteCycle cycle;
        SALTMARCH_CHECK(r.take(4));
        SALTMARCH_TRY(cycle.palette_index, r.read_u8());
        SALTMARCH_CHECK(r.take(2));
        SALTMARCH_TRY(cycle.ticks_per_step, r.read_u16());
        SALTMARCH_CHECK(r.take(8));
        SALTMARCH_TRY(const std::uint16_t count, r.read_u16());
        // frame_at takes the step modulo the number of colours, so a cycle needs at least one.
        if (count == 0) return invalid("palette animation", "cycle without colors");
        SALTMARCH_TRY(const Bytes colours, r.take(std::size_t{3} * count));
        SALTMARCH_CHECK(r.take(3));
        cycle.colours.reserve(count);
        for (std::size_t i = 0; i < colours.size(); i += 3) {
            cycle.colours.push_back(Rgb{colours[i], colours[i + 1], colours[i + 2]});
        }
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

std::uint32_t frame_at(const PaletteCycle& cycle, std::uint32_t t) {
    // A decoded cycle always has colours; a hand-made empty one reads black
    // rather than dividing by zero.
    if (cycle.colours.empty()) return 0;
    // Zero ticks per step count as one. With 5 ticks and 3 colours, t = 17 is step 3, which wraps
    // to colour 0.
    const std::uint32_t step = t / std::max<std::uint32_t>(cycle.ticks_per_step, 1);
    const Rgb c = cycle.colours[step % cycle.colours.size()];
    // Red goes in the lowest byte: red 1, green 2, blue 3 gives 0x030201, with the top byte left
    // zero.
    return std::uint32_t{c.red} | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue} << 16;
}

} // namespace saltmarch
