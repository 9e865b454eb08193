// The world's ships and buildings as the game loads them (the sprite
// loaders and their caches), laid out on one sheet and compared with a
// golden picture, so that any change to the pictures' writers is seen.

#include "game/assets/image.hpp"
#include "game/render/canvas.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// Packed as 0xRRGGBB like the canvas pixels; it shows wherever no picture is drawn.
constexpr std::uint32_t kSea = 0x1E5A9C;
// Eight building places of 128 pixels fill the width; the eleven ship places of 64 take 704 of it.
constexpr std::uint32_t kWidth = 1024;
// Twelve ship rows of 64 make 768, and eight building rows of 96 make the other 768.
constexpr std::uint32_t kHeight = 1536;

// The picture's pixels over what is under them: palette entries by the game
// palette, shadows and shade levels darkening.
void put(Canvas& canvas, const GameData& data, const Frame& frame, std::int64_t cx,
         std::int64_t cy) {
    // Parts are drawn in their stored order, so a later one covers or darkens an earlier one.
    for (const FramePart& part : frame) {
        const Image& image = *part.image;
        // Centres the part on (cx, cy) before its own offset: a picture 64 wide at cx 32 starts at
        // 0. The sums are signed because a large picture near the edge can start below 0.
        const std::int64_t left = cx - image.width / 2 + part.dx;
        const std::int64_t top = cy - image.height / 2 + part.dy;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                const StoredPixel p = image.pixels[std::size_t{y} * image.width + x];
                const std::int64_t sx = left + x, sy = top + y;
                // An empty pixel is transparent. Clipping at the sides matters as much as at the
                // ends of the buffer: a pixel past the right edge would otherwise land at the
                // start of the next row.
                if (!p || sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
                std::uint32_t& out = canvas.pixels[static_cast<std::size_t>(sy * kWidth + sx)];
                const std::uint32_t v = *p;
                // Shadows and shade levels are tested first because they change the colour beneath
                // rather than supply one of their own.
                if (v == kShadow || (v & kShadeLevel) != 0) {
                    // Halves the three channels in one go. The mask clears the bit each channel
                    // drops into its neighbour: 0x010101 shifts to 0x008080 and is masked to 0.
                    // The plain sea becomes 0x0F2D4E.
                    out = (out >> 1) & 0x7F7F7F;
                } else if ((v & kPaletteEntry) != 0) {
                    // The low byte is the palette index; the marker bit must not reach the canvas.
                    const Rgb& c = data.palette[v & 0xFF];
                    out = std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
                } else {
                    out = v;
                }
            }
        }
    }
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Highest byte first, as PNG wants its numbers whatever the machine's own order: 1024 becomes
    // 00 00 04 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, without the type or the checksum.
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the type begins, since the checksum covers type and data but not the length. An
    // IEND chunk without data still gets the checksum of its four letters.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The rows as a PNG stores them unfiltered: a 0 and the RGB bytes each.
std::vector<std::uint8_t> raw_rows(const Canvas& canvas) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        // Filter type 0 opens each row, so a row takes 1024 * 3 + 1 = 3073 bytes; the reading side
        // and the row number in the failure message count on that.
        raw.push_back(0);
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            const std::uint32_t p = canvas.pixels[std::size_t{y} * canvas.width + x];
            raw.insert(raw.end(),
                       {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                        static_cast<std::uint8_t>(p)});
        }
    }
    return raw;
}

std::vector<std::uint8_t> png_of(const Canvas& canvas) {
    const std::vector<std::uint8_t> raw = raw_rows(canvas);
    // The bound is the room needed in the worst case. compress2 replaces it with the length
    // actually written, and the buffer is then cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    EXPECT_EQ(compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    z.resize(size);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, canvas.width);
    put_u32(header, canvas.height);
    // Eight bits a channel, plain RGB, no interlacing: this has to agree with the three bytes a
    // pixel that raw_rows writes.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

// The unfiltered rows of a PNG this test wrote (its IDAT chunks inflated);
// empty for anything else.
std::vector<std::uint8_t> rows_of(const std::vector<std::uint8_t>& png, std::size_t expected) {
    std::vector<std::uint8_t> z;
    // Starts after the 8-byte signature. The 12 bytes around a chunk's data are its length, type
    // and checksum, so a shorter remainder ends the walk.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = std::uint32_t{png[at]} << 24 |
                                     std::uint32_t{png[at + 1]} << 16 |
                                     std::uint32_t{png[at + 2]} << 8 | png[at + 3];
        // A length reaching past the end of the file gives no rows, before any iterator is formed
        // from it.
        if (at + 12 + length > png.size()) return {};
        // The IDAT chunks together hold one zlib stream, so they are joined first and inflated
        // once.
        if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == "IDAT")
            z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                     png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    std::vector<std::uint8_t> raw(expected);
    uLongf size = static_cast<uLongf>(raw.size());
    // Rows that need more room make uncompress fail; fewer leave a size below the expected one.
    // Either way the result is empty and cannot equal the sheet.
    if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        size != expected)
        return {};
    return raw;
}

Canvas contact_sheet(const test::SyntheticGame& game) {
    Canvas canvas = make_canvas(kWidth, kHeight);
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), kSea);
    SpriteTables& sprites = game.sprites();
    // A row a class: its eight headings as a Greek ship of the first
    // player lying still, then other sides with rams and armour.
    struct Look {
        std::uint32_t nation, player, heading, flags;
    };
    std::vector<Look> looks;
    // Headings 0 to 7 take columns 0 to 7, and the three looks added after them take columns 8 to
    // 10.
    for (std::uint32_t h = 0; h < 8; ++h)
        looks.push_back({1, 0, h, 1u << 8});
    looks.push_back({1, 1, 2, 3u << 8 | 2u << 16 | 2u << 24});
    looks.push_back({3, 0, 4, 2u << 8 | 1u << 16 | 1u << 24});
    looks.push_back({4, 0, 6, 3u << 8 | 1u});
    for (std::uint32_t c = 0; c < 12; ++c) {
        for (std::size_t k = 0; k < looks.size(); ++k) {
            const Look& l = looks[k];
            const auto frames =
                load_ship_frames(game.data, sprites, c, l.nation, l.player, l.flags);
            EXPECT_TRUE(frames && frames->size() == 88) << c << " " << k;
            // An EXPECT only records the failure, so the loop has to skip the place itself before
            // the frames are indexed.
            if (!frames || frames->size() != 88) continue;
            // Takes the first of four frames for the heading, from 56 for heading 0 to 84 for
            // heading 7, all below 88. Class 2 in column 8 is centred at (544, 160).
            put(canvas, game.data, (*frames)[56 + 4 * l.heading], 32 + 64 * std::int64_t(k),
                32 + 64 * std::int64_t{c});
        }
    }
    // Below them the buildings of every type, 128 × 96 a place: finished
    // Greek and Persian ones, then a Greek site at its two stages.
    struct Row {
        std::uint32_t nation, mode, stage;
    };
    const std::array<Row, 4> rows{{{1, 0, 3}, {3, 0, 3}, {1, 1, 1}, {1, 1, 2}}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::uint32_t type = 50; type <= 65; ++type) {
            // An empty name or frame list is reported and its place left as sea, so one missing
            // picture does not stop the rest of the sheet.
            const auto name = building_sprite(type, rows[r].nation, 0, rows[r].mode, rows[r].stage);
            EXPECT_TRUE(name) << type;
            if (!name) continue;
            const auto frames = load_frames(game.data, sprites, *name);
            EXPECT_TRUE(frames && !frames->empty()) << *name;
            if (!frames || frames->empty()) continue;
            const std::uint32_t place = type - 50;
            put(canvas, game.data, frames->front(), 64 + 128 * std::int64_t{place % 8},
                768 + 48 + 96 * std::int64_t(2 * r + place / 8));
        }
    }
    return canvas;
}

TEST(WorldPictures, TheShipsAndBuildingsMatchTheirGoldenSheet) {
    const test::SyntheticGame game;
    const Canvas sheet = contact_sheet(game);
    const std::vector<std::uint8_t> png = png_of(sheet);
    const fs::path golden = fs::path(SALTMARCH_SOURCE_DIR) / "tests/golden/world_pictures.png";
    if (test::updating_golden()) {
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        // Skips rather than passes, because a run that has just written the golden has compared
        // nothing.
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing (SALTMARCH_UPDATE_GOLDEN=1 writes it)";
    const std::vector<std::uint8_t> recorded{std::istreambuf_iterator<char>(in), {}};
    // Pixel rows are compared, not file bytes, so a zlib that packs the same picture differently
    // does not fail the test.
    const std::vector<std::uint8_t> want =
        rows_of(recorded, (std::size_t{kWidth} * 3 + 1) * kHeight);
    const std::vector<std::uint8_t> got = raw_rows(sheet);
    if (want != got) {
        const fs::path beside = fs::path(SALTMARCH_BINARY_DIR) / "golden/world_pictures.png";
        fs::create_directories(beside.parent_path());
        // The temporary stream closes at the end of the statement, so the sheet is on disk before
        // the failure message names it.
        std::ofstream(beside, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        // The first differing byte divided by 3073 gives the row: byte 6146 is in row 2. A golden
        // that could not be read has no bytes, so row 0 is named.
        std::size_t first = 0;
        while (first < want.size() && first < got.size() && want[first] == got[first])
            ++first;
        FAIL() << "the sheet differs from " << golden << " from row "
               << first / (std::size_t{kWidth} * 3 + 1) << "; this run's sheet is " << beside
               << " (SALTMARCH_UPDATE_GOLDEN=1 records it)";
    }
    // Every ship class and every building kind has a picture of its own:
    // the heading-0 ships of two classes differ, and so do two kinds'
    // finished buildings.
    const auto cell = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) {
        std::vector<std::uint32_t> out;
        for (std::uint32_t y = y0; y < y0 + h; ++y)
            for (std::uint32_t x = x0; x < x0 + w; ++x)
                out.push_back(sheet.pixels[std::size_t{y} * kWidth + x]);
        return out;
    };
    // Equal pictures collapse into one entry, so a set as large as the number of kinds proves that
    // no two are alike.
    std::set<std::vector<std::uint32_t>> ships, buildings;
    // Column 0 is heading 0 of the first look, the same for every class, so only the class can
    // make the difference.
    for (std::uint32_t c = 0; c < 12; ++c)
        ships.insert(cell(0, 64 * c, 64, 64));
    // Only the first two building lines are read, the finished ones of nation 1: type 58 is t 8
    // and starts at (0, 864).
    for (std::uint32_t t = 0; t < 16; ++t)
        buildings.insert(cell(128 * (t % 8), 768 + 96 * (t / 8), 128, 96));
    EXPECT_EQ(ships.size(), 12u);
    EXPECT_EQ(buildings.size(), 16u);
}

} // namespace
} // namespace saltmarch
