/*
 * Checks how load_image turns sprite and bitmap entries into pixels, and how cached_sprite shares
 * the results. The tests write small archives with the helpers at the top, load entries back by
 * name and compare the pixels with values worked out from the same palette. A pixel is either
 * transparent, a packed colour, or a flagged value for a shadow, a shade level or a live palette
 * entry. Expected colours all come from game_colour, which also fills the bitmaps' own colour
 * tables, so a change to it moves both sides together.
 */
#include "formats/files.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;
using test::ByteVec;
using test::EntryData;
using test::SpritePicture;

// Red equals the index, so no two entries share a colour and a wrong index shows up. The casts
// wrap modulo 256: entry 200 is {200, 120, 55}, as 7 * 200 = 1400 leaves 120.
Rgb game_colour(std::size_t i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(7 * i),
            static_cast<std::uint8_t>(255 - i)};
}
// Red goes in bits 16 to 23, so entry 200 packs to 0xC87837. The top byte stays 0, which keeps
// plain colours apart from the flagged values.
std::uint32_t packed(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// A data set of the palette above with entries 200 and 201 animated; the
// archives are only what each test writes.
GameData game_data() {
    GameData data;
    for (std::size_t i = 0; i < 256; ++i)
        data.palette[i] = game_colour(i);
    data.animated[200] = data.animated[201] = true;
    return data;
}

Archive archive_of(const test::TempDir& dir, const std::string& name,
                   const std::vector<EntryData>& entries) {
    test::write_archive(dir / name, entries);
    auto archive = open_archive(dir / (name + ".dkx"));
    EXPECT_TRUE(archive) << archive.error().display();
    return std::move(*archive);
}

// The box lies at (x, y) inside the frame. The pixels and the mask cover the box only, row by row,
// so both must hold w * h values; a mask value of 0 means transparent.
SpritePicture picture(std::uint32_t frame_w, std::uint32_t frame_h, std::uint16_t x,
                      std::uint16_t y, std::uint16_t w, std::uint16_t h, ByteVec pixels,
                      ByteVec mask) {
    SpritePicture p;
    p.header = {.frame_width = frame_w,
                .frame_height = frame_h,
                .box_x = x,
                .box_y = y,
                .box_width = w,
                .box_height = h};
    p.pixels = std::move(pixels);
    p.mask = std::move(mask);
    return p;
}

// The box fills the whole frame and every pixel is opaque, so the loaded picture has no
// transparent border to allow for.
SpritePicture solid_sprite(std::uint32_t w, std::uint32_t h, std::uint8_t index) {
    return picture(w, h, 0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                   ByteVec(std::size_t{w} * h, index), ByteVec(std::size_t{w} * h, 1));
}

// A negative height marks a bitmap whose rows run from the top down, so the pixels can be listed
// in reading order. The colour table equals the game palette, which lets animated entries count as
// unchanged until a test repaints one.
test::BitmapSpec bitmap_spec(std::uint32_t w, std::uint32_t h, ByteVec pixels) {
    test::BitmapSpec b{.width = static_cast<std::int32_t>(w),
                       .height = -static_cast<std::int32_t>(h)};
    for (std::size_t i = 0; i < 256; ++i)
        b.colours.push_back(game_colour(i));
    b.pixels = std::move(pixels);
    return b;
}

struct ChoiceCase {
    const char* name;
    bool sprite, bitmap;
    // The expected picture's width: sprites are 3 wide, bitmaps 5; 0 none.
    std::uint32_t width;
};

// A stored pixel holds every value a picture uses in four bytes, and reads
// as the optional value it stands for.
TEST(StoredPixel, HoldsValuesAndTransparency) {
    // A std::optional of a 32-bit value would need more than four bytes, so transparency has to be
    // one reserved raw value instead.
    static_assert(sizeof(StoredPixel) == 4);
    EXPECT_FALSE(StoredPixel{});
    EXPECT_FALSE(StoredPixel{std::nullopt});
    EXPECT_FALSE(StoredPixel{std::optional<std::uint32_t>{}});
    EXPECT_EQ(StoredPixel{}.raw(), StoredPixel::transparent);
    EXPECT_EQ(StoredPixel{}.value_or(0x123456), 0x123456U);
    // Zero is opaque black, not transparency. The last value sets all three flags over a full
    // colour and must still differ from the reserved transparent value.
    for (std::uint32_t value : {0U, 0xFFFFFFU, kPaletteEntry | 255, kShadow, kShadeLevel | 7,
                                (kPaletteEntry | kShadow | kShadeLevel) | 0xFFFFFFU}) {
        SCOPED_TRACE(value);
        const StoredPixel p{value};
        ASSERT_TRUE(p);
        EXPECT_TRUE(p.has_value());
        EXPECT_EQ(*p, value);
        EXPECT_EQ(p.raw(), value);
        EXPECT_EQ(p.value_or(1), value);
        EXPECT_EQ(p, StoredPixel{std::optional<std::uint32_t>{value}});
        EXPECT_NE(p, StoredPixel{});
    }
}

// Where both kinds exist the sprite wins, except for names starting with lower-case "b_shelf_",
// where the bitmap does. That prefix is a preference only: b_shelf_018 has no bitmap and still
// loads its sprite. A name with neither entry is a success holding no picture, not an error.
TEST(LoadImage, ChoosesBetweenSpriteAndBitmap) {
    const std::vector<ChoiceCase> cases = {
        {"only_sprite", true, false, 3}, {"only_bitmap", false, true, 5},
        {"both", true, true, 3},         {"neither", false, false, 0},
        {"b_shelf_017", true, true, 5},  {"b_shelf_018", true, false, 3},
        {"b_shel", true, true, 3},       {"B_SHELF_019", true, true, 3},
    };
    test::TempDir dir;
    std::vector<EntryData> entries;
    for (const ChoiceCase& c : cases) {
        if (c.sprite) entries.push_back(test::sprite_entry(c.name, solid_sprite(3, 2, 9)));
        if (c.bitmap)
            entries.push_back(test::bitmap_entry(c.name, bitmap_spec(5, 4, ByteVec(20, 9))));
    }
    const Archive archive = archive_of(dir, "pictures", entries);
    const GameData data = game_data();
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = load_image(data, archive, c.name, std::nullopt, false);
        ASSERT_TRUE(image) << image.error().display();
        if (c.width == 0) {
            EXPECT_FALSE(image->has_value());
        } else {
            ASSERT_TRUE(image->has_value());
            EXPECT_EQ((*image)->width, c.width);
        }
    }
    // Names are looked up ignoring case, but only "b_shelf_" itself takes the bitmap.
    const auto lower = load_image(data, archive, "ONLY_BITMAP", std::nullopt, false);
    ASSERT_TRUE(lower && lower->has_value());
    EXPECT_EQ((*lower)->width, 5u);
}

// One opaque box pixel of each index that the rules tell apart, in a frame
// larger than the box, with a transparent pixel inside the box.
struct SpriteRuleCase {
    const char* label;
    // Empty means that no index is a shadow; 0 is a real key and must not be taken for "none".
    std::optional<std::uint8_t> shadow_key;
    bool shades;
    // Expected values of the indices 0, 3, 5, 200, 254, 9 in that order.
    std::vector<std::uint32_t> values;
};

// The shadow key is tested first, ahead of shade levels and animated entries. Shades do not
// include index 0 or 9, so those keep their colours even when shades are asked for.
TEST(LoadImage, SpritePixelsFollowShadowShadeAndAnimationRules) {
    const ByteVec indices = {0, 3, 5, 200, 254, 9, 7, 7};
    const ByteVec mask = {1, 1, 1, 1, 1, 1, 0, 0};
    test::TempDir dir;
    const Archive archive = archive_of(
        dir, "sprites", {test::sprite_entry("S", picture(6, 4, 1, 1, 4, 2, indices, mask))});
    const GameData data = game_data();
    const auto colour = [](std::size_t i) { return packed(game_colour(i)); };
    const std::vector<SpriteRuleCase> cases = {
        {"plain",
         std::nullopt,
         false,
         {colour(0), colour(3), colour(5), kPaletteEntry | 200, colour(254), colour(9)}},
        {"shadow key 254",
         254,
         false,
         {colour(0), colour(3), colour(5), kPaletteEntry | 200, kShadow, colour(9)}},
        {"shades",
         std::nullopt,
         true,
         {colour(0), kShadeLevel | 3, kShadeLevel | 5, kPaletteEntry | 200, colour(254),
          colour(9)}},
        {"shadow key 3 before shades",
         3,
         true,
         {colour(0), kShadow, kShadeLevel | 5, kPaletteEntry | 200, colour(254), colour(9)}},
        {"shadow key on an animated entry",
         200,
         false,
         {colour(0), colour(3), colour(5), kShadow, colour(254), colour(9)}},
        {"shadow key 0",
         0,
         true,
         {kShadow, kShadeLevel | 3, kShadeLevel | 5, kPaletteEntry | 200, colour(254), colour(9)}},
    };
    for (const SpriteRuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto image = load_image(data, archive, "S", c.shadow_key, c.shades);
        ASSERT_TRUE(image && image->has_value());
        const Image& got = **image;
        ASSERT_EQ(got.width, 6u);
        ASSERT_EQ(got.height, 4u);
        // All 24 frame pixels start transparent, and only the six opaque ones are filled in. The
        // box starts at (1, 1), so index i = 5 lands at column 2 of row 2, which is 2 + 2 * 6 =
        // 14. The two masked pixels and the border stay empty.
        std::vector<StoredPixel> want(24);
        for (std::size_t i = 0; i < 6; ++i)
            want[1 + i % 4 + (1 + i / 4) * 6] = c.values[i];
        EXPECT_EQ(got.pixels, want);
    }
}

// Random pictures coded by the test-side sprite writer come back pixel for
// pixel, the box where the header puts it.
TEST(LoadImage, SpritesRoundTripThroughTheWriter) {
    // The fixed seed brings a failing picture back on the next run, under the same n in the trace.
    std::mt19937 rng(11);
    const GameData data = game_data();
    test::TempDir dir;
    std::vector<EntryData> entries;
    std::vector<SpritePicture> pictures;
    for (int n = 0; n < 30; ++n) {
        // Boxes are 1 to 150 wide and 1 to 20 high, never empty. Offsets of 0 to 4 here and a
        // slack of 0 to 2 on the far sides put the box both flush with the frame and inside it.
        const auto w = static_cast<std::uint16_t>(1 + rng() % 150);
        const auto h = static_cast<std::uint16_t>(1 + rng() % 20);
        const auto x = static_cast<std::uint16_t>(rng() % 5);
        const auto y = static_cast<std::uint16_t>(rng() % 5);
        ByteVec pixels(std::size_t{w} * h), mask(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Runs, so that the coder uses fills as well as literals and skips.
            pixels[i] = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : (i / 5) % 256);
            // About two pixels in three are opaque, which breaks the rows into short skips and
            // runs.
            mask[i] = rng() % 3 != 0;
        }
        pictures.push_back(picture(static_cast<std::uint32_t>(x + w + rng() % 3),
                                   static_cast<std::uint32_t>(y + h + rng() % 3), x, y, w, h,
                                   pixels, mask));
        // Odd pictures set the writer's last argument, so both of its settings are read back. The
        // same picture stays in the list as the expected result.
        entries.push_back(test::sprite_entry(fmt::format("R{}", n), pictures.back(), n % 2 == 1));
    }
    const Archive archive = archive_of(dir, "random", entries);
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        SCOPED_TRACE(n);
        const SpritePicture& p = pictures[n];
        // Key 38 lies outside the shades 1 to 7 and the animated entries 200 and 201, so no index
        // falls under two rules and the order of the tests below does not matter.
        const auto image = load_image(data, archive, fmt::format("R{}", n), 38, true);
        ASSERT_TRUE(image && image->has_value()) << (image ? "none" : image.error().display());
        ASSERT_EQ((*image)->width, p.header.frame_width);
        ASSERT_EQ((*image)->height, p.header.frame_height);
        std::vector<StoredPixel> want(std::size_t{p.header.frame_width} * p.header.frame_height);
        for (std::size_t by = 0; by < p.header.box_height; ++by) {
            for (std::size_t bx = 0; bx < p.header.box_width; ++bx) {
                const std::size_t i = bx + by * p.header.box_width;
                // Masked pixels have random indices too, but must come back transparent whatever
                // the index.
                if (!p.mask[i]) continue;
                const std::uint8_t v = p.pixels[i];
                want[p.header.box_x + bx + (p.header.box_y + by) * p.header.frame_width] =
                    v == 38                ? kShadow
                    : v >= 1 && v <= 7     ? kShadeLevel | v
                    : v == 200 || v == 201 ? kPaletteEntry | v
                                           : packed(game_colour(v));
            }
        }
        EXPECT_EQ((*image)->pixels, want);
    }
}

TEST(LoadImage, BitmapsWithAndWithoutMasks) {
    // 5 × 3 pixels; entry 200 is animated and the bitmap keeps its colour,
    // entry 201 is animated but the bitmap repaints it.
    const ByteVec pixels = {1, 2, 200, 201, 4, 5, 6, 7, 8, 9, 200, 201, 0, 3, 3};
    test::BitmapSpec bitmap = bitmap_spec(5, 3, pixels);
    // Entry 200 still equals the game's colour and stays live. Entry 201 now differs, so its
    // pixels must become the fixed colour 0x010203 although the game animates that entry.
    bitmap.colours[201] = {1, 2, 3};
    // Opaque are (0,0), (2,0), (1,1) and (2,1). The bitmap's pixels beyond the 3 × 2 mask count as
    // transparent.
    const ByteVec mask_bits = {1, 0, 1, 0, 1, 1}; // 3 × 2, smaller than the bitmap
    test::TempDir dir;
    const Archive archive = archive_of(
        dir, "bitmaps",
        {test::bitmap_entry("PLAIN", bitmap), test::bitmap_entry("MASKED", bitmap),
         test::mask_entry("MASKED", 3, 2, mask_bits), test::bitmap_entry("BADMASK", bitmap),
         EntryData{
             .name = "BADMASK", .type_code = 18, .bytes = {1}, .param_a = 16, .param_b = 16}});
    const GameData data = game_data();
    const auto value = [&](std::size_t i) -> std::uint32_t {
        const std::uint8_t p = pixels[i];
        if (p == 200) return kPaletteEntry | 200;
        if (p == 201) return packed({1, 2, 3});
        return packed(game_colour(p));
    };

    // Key 3 and shades are asked for on purpose: the bitmap has pixels of index 3 and of 1 to 7,
    // and all of them must keep plain colours.
    const auto plain = load_image(data, archive, "PLAIN", 3, true);
    ASSERT_TRUE(plain && plain->has_value());
    ASSERT_EQ((*plain)->width, 5u);
    ASSERT_EQ((*plain)->height, 3u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        // No shadow and no shade levels from a bitmap, whatever is asked.
        EXPECT_EQ((*plain)->pixels[i], value(i));
    }

    const auto masked = load_image(data, archive, "MASKED", std::nullopt, false);
    ASSERT_TRUE(masked && masked->has_value());
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(fmt::format("{},{}", x, y));
            const std::size_t i = x + y * 5;
            // The range tests must come before the lookup. Without them x = 3, y = 0 would read
            // the first bit of the mask's second row, and the last bitmap row would read past the
            // end.
            const bool opaque = x < 3 && y < 2 && mask_bits[x + y * 3] != 0;
            EXPECT_EQ((*masked)->pixels[i],
                      StoredPixel{opaque ? std::optional(value(i)) : std::nullopt});
        }
    }

    // The mask claims 16 × 16 pixels but holds one byte. A damaged mask makes the whole load fail;
    // the bitmap is not returned without it.
    const auto bad = load_image(data, archive, "BADMASK", std::nullopt, false);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "invalid mask: truncated");
}

// Bitmaps written by a real image library: every pixel is the colour Pillow
// reports; with the game palette equal to the bitmap's and every entry
// animated, every pixel stays a live palette entry.
TEST(LoadImage, MatchesWhatPillowWritesAndReports) {
    test::TempDir dir;
    const std::string script = std::string(SALTMARCH_SOURCE_DIR) + "/tests/support/pil_bitmaps.py";
    // The script gets the temporary directory to write into, and its standard output becomes the
    // list of names read below.
    const std::string command = fmt::format("/usr/bin/python3 '{}' '{}' > '{}'", script,
                                            dir.path().string(), (dir / "names.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs Debian's python3-pil";
    const auto listing = read_file(dir / "names.txt").value();
    const std::string text(listing.begin(), listing.end());
    std::vector<std::string> names;
    // Each line gives one name, up to its first space. A last line without a newline is still
    // taken: find returns npos, substr runs to the end and the loop stops.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t eol = text.find('\n', at);
        const std::string line = text.substr(at, eol - at);
        at = eol == std::string::npos ? text.size() : eol + 1;
        names.push_back(line.substr(0, line.find(' ')));
    }
    ASSERT_FALSE(names.empty());
    std::vector<EntryData> entries;
    for (const std::string& name : names) {
        // The first 14 bytes of a .bmp file are its file header. The archive entry starts after
        // them, at the bitmap's info header.
        const auto file = read_file(dir / (name + ".bmp")).value();
        entries.push_back(
            {.name = name, .type_code = 1, .bytes = ByteVec(file.begin() + 14, file.end())});
    }
    const Archive archive = archive_of(dir, "pillow", entries);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto pixels = read_file(dir / (name + ".pixels")).value();
        const auto colours = read_file(dir / (name + ".palette")).value();
        // The palette file holds three bytes per colour and may be shorter than 256 colours. With
        // 48 bytes, index 15 reads bytes 45 to 47, while index 16 would need byte 50 and gives a
        // default Rgb.
        const auto colour = [&](std::size_t i) {
            return 3 * i + 2 < colours.size()
                       ? Rgb{colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]}
                       : Rgb{};
        };
        // Built afresh for each name, because the second half of the loop overwrites the palette
        // and the animation flags. With no entry animated, the colours must come from the bitmap's
        // own table and not from the game palette.
        GameData data = game_data();
        data.animated = {};
        const auto fixed = load_image(data, archive, name, std::nullopt, false);
        ASSERT_TRUE(fixed && fixed->has_value()) << (fixed ? "none" : fixed.error().display());
        ASSERT_EQ((*fixed)->pixels.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ((*fixed)->pixels[i], packed(colour(pixels[i]))) << i;

        // Now the game palette matches the bitmap and all entries are animated, so each pixel must
        // keep its index. This also checks the index itself, which the colours above cannot do
        // where two entries look alike.
        for (std::size_t i = 0; i < 256; ++i)
            data.palette[i] = colour(i);
        data.animated.fill(true);
        const auto live = load_image(data, archive, name, std::nullopt, false);
        ASSERT_TRUE(live && live->has_value());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ((*live)->pixels[i], kPaletteEntry | pixels[i]) << i;
    }
}

// The stored box is a single pixel, so the entry is tiny and only its header is extreme: 100000 ×
// 100000 pixels of four bytes would take 40 GB. The load must report this as an error instead of
// trying to allocate it.
TEST(LoadImage, RefusesAFrameTooLargeToHold) {
    test::TempDir dir;
    const Archive archive = archive_of(
        dir, "huge", {test::sprite_entry("HUGE", picture(100000, 100000, 0, 0, 1, 1, {5}, {1}))});
    const auto image = load_image(game_data(), archive, "HUGE", std::nullopt, false);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().display(), "invalid sprite: frame 100000x100000 is too large");
}

class SpriteCacheTest : public ::testing::Test {
protected:
    // Both archives get the same entries, so a different result for the same name can only come
    // from the cache's objects flag.
    void SetUp() override {
        data_ = game_data();
        const std::vector<EntryData> entries = {
            test::sprite_entry("KEYED", solid_sprite(2, 1, 254)),
            // Its row codes run past the box: a decoding error.
            {.name = "DAMAGED",
             .type_code = 6,
             .bytes = test::write_sprite_codes(
                 {.frame_width = 2, .frame_height = 1, .box_width = 2, .box_height = 1},
                 {{test::Fill{5, 9}}})},
        };
        data_.objects = archive_of(dir_, "objects", entries);
        data_.maplib = archive_of(dir_, "maplib", entries);
    }

    // Declared before data_, so the directory outlives the archives opened from it: members are
    // destroyed in reverse order.
    test::TempDir dir_;
    GameData data_;
};

// The same entry, filled with index 254, is loaded through two caches. With objects set, 254 is
// the shadow key; without it the pixels keep that entry's colour, 0xFEF201.
TEST_F(SpriteCacheTest, KeysShadowsOnlyForObjects) {
    SpriteCache objects{.objects = true};
    SpriteCache maplib{.objects = false};
    const auto shadow = cached_sprite(objects, data_, "KEYED");
    ASSERT_TRUE(shadow && shadow->has_value());
    EXPECT_EQ((**shadow)->pixels, (std::vector<StoredPixel>(2, kShadow)));
    const auto colour = cached_sprite(maplib, data_, "KEYED");
    ASSERT_TRUE(colour && colour->has_value());
    EXPECT_EQ((**colour)->pixels, (std::vector<StoredPixel>(2, packed(game_colour(254)))));
}

TEST_F(SpriteCacheTest, RemembersPicturesAndMissesButNotErrors) {
    SpriteCache cache{.objects = true};
    const auto first = cached_sprite(cache, data_, "KEYED");
    const auto again = cached_sprite(cache, data_, "KEYED");
    ASSERT_TRUE(first && first->has_value() && again && again->has_value());
    EXPECT_EQ(first->value().get(), again->value().get()); // decoded once, shared

    // The second round is answered with the miss remembered from the first. A miss is stored as an
    // entry without a picture, which is how it differs from a name not asked for yet.
    for (int n = 0; n < 2; ++n) {
        const auto missing = cached_sprite(cache, data_, "MISSING");
        ASSERT_TRUE(missing);
        EXPECT_FALSE(missing->has_value());
    }
    ASSERT_TRUE(cache.entries.contains("MISSING"));
    EXPECT_FALSE(cache.entries.at("MISSING").has_value());

    // An error leaves no entry behind, so the second call decodes again and must report the same
    // error rather than a miss.
    for (int n = 0; n < 2; ++n) {
        const auto damaged = cached_sprite(cache, data_, "DAMAGED");
        ASSERT_FALSE(damaged);
        EXPECT_EQ(damaged.error().display(), "invalid sprite: row 0 overflows box width 2");
        EXPECT_FALSE(cache.entries.contains("DAMAGED"));
    }
    // The exact string is the key: another spelling is loaded on its own.
    const auto other = cached_sprite(cache, data_, "keyed");
    ASSERT_TRUE(other && other->has_value());
    EXPECT_NE(other->value().get(), first->value().get());
    // The three are KEYED, MISSING and keyed; the two failed loads of DAMAGED added nothing.
    EXPECT_EQ(cache.entries.size(), 3u);
}

} // namespace
} // namespace saltmarch
