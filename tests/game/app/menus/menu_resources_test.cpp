/*
 * Loads the front-end menus from small data sets written for each test and compares the pictures,
 * palettes and fonts with the colours those sets were made from. SyntheticGame supplies a whole
 * world, from which chosen entries can be left out, while OwnControlm replaces the menu archive
 * with a hand-picked list of entries. The expected pictures come from decoding the same sprite
 * entry again and passing its palette indices through a colour function, so a test states mainly
 * which palette it expects. That choice is the central rule: a background colours its own buttons,
 * and the lowest one present colours what is shared. The last test repeats part of the comparison
 * with Pillow as an independent reader.
 */
#include "formats/archive.hpp"
#include "formats/files.hpp"
#include "formats/image.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/font_raster.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_fonts.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The colour a font's ink becomes: the menu palette's (background 0's)
// nearest to it.
Rgb menu_ink(Rgb wanted) {
    // Glyph pixels are palette indices, so a wanted ink ends up as the closest of the 256 colours
    // and tests must compare with that one.
    std::vector<Rgb> palette;
    // The counter is wider than the index it produces; an eight-bit one would wrap from 255 to 0
    // and the loop would not end.
    for (unsigned i = 0; i < 256; ++i)
        palette.push_back(test::menu_colour(0, static_cast<std::uint8_t>(i)));
    return palette[test::nearest_colour(palette, wanted)];
}

// Packs a colour as 0xRRGGBB, the form the loaded pixels have: red 1, green 2, blue 3 becomes
// 0x010203.
std::uint32_t colour_of(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// The world's sprite entry of that name, each opaque pixel of its box
// through `colour`, the rest of its frame transparent.
template <typename Colour>
void expect_world_sprite(const Archive& archive, const std::optional<Image>& image,
                         const std::string& entry, Colour colour) {
    // A failed ASSERT returns from this helper only, so the calling test goes on. Each message
    // carries the entry's name to tell the calls apart.
    ASSERT_TRUE(image) << entry;
    const ArchiveEntry* found = find_entry(archive, entry, EntryKind::Sprite);
    ASSERT_NE(found, nullptr) << entry;
    const auto bytes = read_entry(archive, *found);
    ASSERT_TRUE(bytes) << entry;
    const auto sprite = decode_sprite(*bytes);
    ASSERT_TRUE(sprite) << entry;
    // The loaded picture has the size of the sprite's full frame, not of the smaller box that
    // holds its stored pixels.
    ASSERT_EQ(image->width, sprite->frame_width) << entry;
    ASSERT_EQ(image->height, sprite->frame_height) << entry;
    std::size_t wrong = 0, drawn = 0;
    for (std::uint32_t y = 0; y < image->height; ++y) {
        for (std::uint32_t x = 0; x < image->width; ++x) {
            std::optional<std::uint32_t> want;
            // The box is half open: with box_x 2 and box_width 3 it covers columns 2, 3 and 4.
            // Outside it `want` stays empty, which stands for a transparent pixel.
            if (x >= sprite->box_x && x < sprite->box_x + sprite->box_width && y >= sprite->box_y &&
                y < sprite->box_y + sprite->box_height) {
                // Pixels and mask are stored for the box alone, so the index counts from the box's
                // corner. With the box at 2, 1 and 3 wide, the frame pixel 4, 2 is number 2 + 1 *
                // 3 = 5.
                const std::size_t i =
                    (x - sprite->box_x) + std::size_t{y - sprite->box_y} * sprite->box_width;
                // A zero in the mask makes the pixel transparent whatever index is stored there.
                if (sprite->mask[i] != 0) want = colour(sprite->pixels[i]);
            }
            drawn += want.has_value();
            wrong += image->pixels[x + std::size_t{y} * image->width] != StoredPixel{want};
        }
    }
    // Without this a sprite with no opaque pixel would match an entirely transparent picture and
    // prove nothing.
    EXPECT_GT(drawn, 0u) << entry;
    EXPECT_EQ(wrong, 0u) << entry;
}

// Compares contents, since a named font such as the label font is an object separate from the one
// in the font map.
bool same_font(const TextFont& a, const TextFont& b) {
    return a.pixels == b.pixels && a.glyphs == b.glyphs && a.default_advance == b.default_advance &&
           a.height == b.height && a.atlas_width == b.atlas_width && a.spacing == b.spacing;
}

TEST(MenuResources, TheWholeWorldLoadsEveryPictureAndFont) {
    const test::SyntheticGame game;
    const auto menus = load_menus(game.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();

    for (std::uint8_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(menus->backgrounds[k]);
        ASSERT_TRUE(menus->background_palettes[k]);
        const Image& bg = *menus->backgrounds[k];
        ASSERT_EQ(bg.width, test::kMenuBackgroundWidth);
        ASSERT_EQ(bg.height, test::kMenuBackgroundHeight);
        ASSERT_EQ(bg.pixels.size(), std::size_t{bg.width} * bg.height);
        // Checks each pixel against the index the world's generator gives for that place. The
        // ASSERT ends the test at the first wrong pixel instead of reporting a whole picture of
        // them.
        for (std::uint32_t y = 0; y < bg.height; ++y)
            for (std::uint32_t x = 0; x < bg.width; ++x)
                ASSERT_EQ(bg.pixels[std::size_t{y} * bg.width + x],
                          colour_of(test::menu_colour(k, test::menu_background_index(k, x, y))))
                    << x << "," << y;
        // The palette is kept beside the picture; one entry is enough to tell this background's
        // colours from another's.
        EXPECT_EQ((*menus->background_palettes[k])[251], colour_of(test::menu_colour(k, 251)));
        // Each background's buttons and check boxes in its own colours.
        const auto own = [k](std::uint8_t index) { return colour_of(test::menu_colour(k, index)); };
        // The second index is the number in the entry's name and the pair holds its 00 and 01
        // halves, so [3].second is 0M_BUT3_01.
        expect_world_sprite(*game.data.controlm, menus->button_pictures[k][3].second, "0M_BUT3_01",
                            own);
        expect_world_sprite(*game.data.controlm, menus->check_pictures[k].first, "0M_CHECK0", own);
        expect_world_sprite(*game.data.controlm, menus->check_pictures[k].second, "0M_CHECK1", own);
    }

    // The named pictures through the menu palette, background 0's; the
    // Bitmap-only one is absent; the flags that exist, under their names.
    const auto menu = [](std::uint8_t index) { return colour_of(test::menu_colour(0, index)); };
    // The key can differ from the entry's name: 0M_SBUT_DN2 is found without its leading 0, while
    // a flag is stored under the very name it has in the archive.
    expect_world_sprite(*game.data.controlm, menus->pictures.at("M_SBUT_DN2"), "0M_SBUT_DN2", menu);
    expect_world_sprite(*game.data.controlm, menus->pictures.at("M_FLAGS007"), "M_FLAGS007", menu);
    EXPECT_FALSE(menus->pictures.contains("MP_MAP"));
    std::set<std::string> keys;
    for (const auto& [name, image] : menus->pictures)
        keys.insert(name);
    // Comparing whole sets of names catches a picture that should not be there as well as one that
    // is absent.
    std::set<std::string> want(menu_picture_names.begin(), menu_picture_names.end());
    want.erase("MP_MAP");
    for (const std::string& flag : test::menu_flag_names())
        want.insert(flag);
    EXPECT_EQ(keys, want);

    // 7 fonts × 4 atlases × 4 spacings, each copy with its own spacing.
    EXPECT_EQ(menus->fonts.size(), 112u);
    // The style's variant is the spacing itself, so the copies of one atlas can be told apart by
    // it.
    for (const auto& [style, font] : menus->fonts)
        EXPECT_EQ(font.spacing, style.variant);
    // A style names the font, the atlas and the spacing, in that order. The named fonts below are
    // fixed choices from the same map: the label and its lit form, for example, are atlases 2 and
    // 3 of BS at spacing 1.
    const TextFont& bs2 = menus->fonts.at(TextStyle{"BS", 2, 1});
    EXPECT_TRUE(same_font(menus->label_font, bs2));
    EXPECT_TRUE(same_font(menus->label_lit_font, menus->fonts.at(TextStyle{"BS", 3, 1})));
    EXPECT_TRUE(same_font(menus->caption_dim_font, menus->fonts.at(TextStyle{"BH", 1, 1})));
    EXPECT_TRUE(same_font(menus->version_font, menus->fonts.at(TextStyle{"SH", 0, 1})));
    EXPECT_TRUE(same_font(menus->notice_font, menus->fonts.at(TextStyle{"SH", 2, 2})));
    // Each atlas is one ink through the menu palette: the caption's light
    // ink, the lit caption's white, the shadow's black.
    const auto inked = [](const TextFont& font, Rgb ink) {
        // Transparent pixels are skipped and one pixel of another colour fails the font. The count
        // makes an atlas without any ink fail too, instead of passing because nothing contradicted
        // it.
        std::size_t count = 0;
        for (const auto& pixel : font.pixels) {
            if (!pixel) continue;
            if (*pixel != colour_of(ink)) return false;
            ++count;
        }
        return count > 0;
    };
    EXPECT_TRUE(inked(bs2, menu_ink(test::kInkBody)));
    EXPECT_TRUE(inked(menus->label_lit_font, menu_ink(test::kInkWhite)));
    EXPECT_TRUE(inked(menus->label_shadow_font, menu_ink(test::kInkShadow)));
    // A text's width is its glyphs' and the variant's spacing between them.
    const TextFont& mh = menus->fonts.at(TextStyle{"MH", 0, 2});
    // The cast keeps a character with its high bit set from becoming a negative index where char
    // is signed.
    const auto advance = [&](char c) {
        return static_cast<float>(mh.glyphs[static_cast<std::uint8_t>(c)]->width);
    };
    // Four glyphs have three gaps between them, so spacing 2 adds 6. Nothing is added after the
    // last glyph.
    EXPECT_EQ(style_text_width(menus->fonts, {"MH", 0, 2}, "Ab c"),
              advance('A') + advance('b') + advance(' ') + advance('c') + 3 * 2);

    ASSERT_TRUE(menus->loading);
    // The loading picture is expected in the game's own colours, not in those of a menu
    // background.
    EXPECT_EQ(menus->loading->width, 8u);
    EXPECT_EQ(menus->loading->pixels[0], colour_of(test::world_colour(90)));
}

// With backgrounds 0 and 1 left out, number 2 is the lowest present and its palette takes over
// wherever background 0's would have served.
TEST(MenuResources, TheMenuPaletteIsTheLowestBackgroundsThatDecoded) {
    const test::SyntheticGame game(test::WorldOptions{.left_out = {"0M_BKGND_00", "0M_BKGND_01"}});
    const auto menus = load_menus(game.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();
    EXPECT_FALSE(menus->backgrounds[0]);
    EXPECT_FALSE(menus->backgrounds[1]);
    EXPECT_FALSE(menus->background_palettes[1]);
    EXPECT_TRUE(menus->backgrounds[2]);
    const auto second = [](std::uint8_t index) { return colour_of(test::menu_colour(2, index)); };
    const auto fifth = [](std::uint8_t index) { return colour_of(test::menu_colour(5, index)); };
    // Backgrounds 0 and 1 are absent, yet their slots still have buttons and check boxes, coloured
    // by background 2. Background 5 is present and keeps its own colours.
    expect_world_sprite(*game.data.controlm, menus->button_pictures[0][1].first, "0M_BUT1_00",
                        second);
    expect_world_sprite(*game.data.controlm, menus->check_pictures[1].second, "0M_CHECK1", second);
    expect_world_sprite(*game.data.controlm, menus->button_pictures[5][1].first, "0M_BUT1_00",
                        fifth);
    expect_world_sprite(*game.data.controlm, menus->pictures.at("RAM_BEST"), "0RAM_BEST", second);
    // Flags need a menu palette, and any background that decodes can provide it.
    EXPECT_TRUE(menus->pictures.contains("M_FLAGS159"));
}

TEST(MenuResources, WithoutABackgroundTheGeneralLoaderColoursThePictures) {
    std::set<std::string> left_out;
    for (int n = 0; n < 6; ++n)
        left_out.insert(fmt::format("0M_BKGND_{:02}", n));
    const test::SyntheticGame game(test::WorldOptions{.left_out = left_out});
    const auto menus = load_menus(game.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();
    // The colours of the game's general palette, expected here because no background is left to
    // supply a menu palette.
    const auto game_colour = [](std::uint8_t index) {
        return colour_of(test::world_colour(index));
    };
    // The button slots are filled for all six numbers even though no background exists, so a page
    // can be drawn whichever one it asks for.
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_FALSE(menus->backgrounds[k]);
        EXPECT_FALSE(menus->background_palettes[k]);
        expect_world_sprite(*game.data.controlm, menus->button_pictures[k][0].second, "0M_BUT0_01",
                            game_colour);
    }
    expect_world_sprite(*game.data.controlm, menus->pictures.at("LPLAY_NPM"), "0LPLAY_NPM",
                        game_colour);
    // The general loader finds the Bitmap; no flag without a menu palette.
    ASSERT_TRUE(menus->pictures.contains("MP_MAP"));
    EXPECT_EQ(menus->pictures.at("MP_MAP").pixels[0], colour_of(test::world_colour(77)));
    for (const std::string& flag : test::menu_flag_names())
        EXPECT_FALSE(menus->pictures.contains(flag));
    // An exact count, so a picture loaded under an unexpected key fails as well.
    EXPECT_EQ(menus->pictures.size(), 67u);
    // The fonts take their atlases' own colours: the menu palette's light
    // ink the captions were drawn for.
    std::size_t inked = 0, light = 0;
    // Counts the opaque pixels and those in the light ink; the two being equal means no other
    // colour occurs. The check that there are any keeps an empty atlas from passing.
    for (const auto& pixel : menus->label_font.pixels) {
        if (!pixel) continue;
        ++inked;
        light += *pixel == colour_of(menu_ink(test::kInkBody)) ? 1 : 0;
    }
    EXPECT_GT(inked, 0u);
    EXPECT_EQ(light, inked);
}

// The seven menu fonts with four atlases each. The order matters to callers: they replace a font
// by its position, 2 being BS and 4 being MS.
std::vector<test::EntryData> menu_fonts() {
    std::vector<test::EntryData> entries;
    for (const char* font : {"LH", "BH", "BS", "MH", "MS", "SH", "SS"})
        entries.push_back(test::menu_font_entry(fmt::format("0S_FNT_{}", font), 4));
    return entries;
}

// A data set whose controlm holds only the given entries.
struct OwnControlm {
    // Declared before `data` and therefore destroyed after it, so the world outlives the archives
    // opened from its directory.
    test::SyntheticGame game{test::WorldOptions{.controlm = false}};
    GameData data;
    explicit OwnControlm(const std::vector<test::EntryData>& entries,
                         const test::ArchiveLayout& layout = {}) {
        // The world was made without a controlm archive, so its own `game.data` knows none. The
        // data set has to be opened again after this write for the new archive to be seen.
        test::write_archive(game.dir() / "controlm", entries, layout);
        auto opened = open_game_data(game.dir());
        // A constructor cannot use ASSERT, which returns from the enclosing function with a
        // value-less return. The exception ends the test as a failure instead.
        if (!opened) throw std::runtime_error(opened.error().display());
        data = std::move(*opened);
    }
};

TEST(MenuResources, FontsLoadByAtlasAndAFixedFontMustLoad) {
    std::vector<test::EntryData> entries = menu_fonts();
    // Position 4 is MS. It now has two atlases where the other fonts have four, and no named font
    // depends on the missing ones.
    entries[4] = test::menu_font_entry("0S_FNT_MS", 2);
    const OwnControlm two_atlases(entries);
    const auto menus = load_menus(two_atlases.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();
    std::size_t ms = 0;
    for (const auto& [style, font] : menus->fonts)
        ms += style.font == "MS";
    // Two atlases at four spacings make 8 styles. The other six fonts keep 4 * 4 = 16 each, which
    // brings the map to 104.
    EXPECT_EQ(ms, 8u);
    EXPECT_EQ(menus->fonts.size(), 6u * 16 + 8);
    // The archive holds nothing but fonts, and loading still succeeds: absent pictures, unlike a
    // named font, are not an error.
    EXPECT_TRUE(menus->pictures.empty());
    EXPECT_FALSE(menus->loading);

    entries[4] = test::menu_font_entry("0S_FNT_MS", 4);
    // MS is whole again and BS is cut to atlases 0 and 1. The label font needs BS atlas 2, so the
    // load as a whole has to fail and say which atlas it was.
    entries[2] = test::menu_font_entry("0S_FNT_BS", 2);
    const OwnControlm fixed_short(entries);
    const auto failed = load_menus(fixed_short.data, '0');
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().joined().find("loading 0S_FNT_BS atlas 2"), std::string::npos)
        << failed.error().joined();

    // With no entries at all, the error still names a font, because the fonts are what the menus
    // cannot do without.
    const OwnControlm empty({});
    const auto none = load_menus(empty.data, '0');
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().joined().find("0S_FNT_BS"), std::string::npos) << none.error().joined();
}

TEST(MenuResources, AFlagThatDoesNotDecodeIsSkippedOneThatDoesNotReadFails) {
    // A tiny background is enough, since this test needs only its palette. It is stored as number
    // 4 but carries the colours of number 3, so the expected values show that the palette came
    // from the entry's contents.
    test::BitmapSpec background{.width = 2, .height = -2, .pixels = {1, 2, 3, 4}};
    for (unsigned i = 0; i < 256; ++i)
        background.colours.push_back(test::menu_colour(3, static_cast<std::uint8_t>(i)));
    std::vector<test::EntryData> entries = menu_fonts();
    entries.push_back(test::bitmap_entry("0M_BKGND_04", background));
    // These three bytes can be read from the archive but do not make a picture. Such a flag is
    // dropped and the load carries on.
    entries.push_back({.name = "M_FLAGS001", .type_code = 6, .bytes = {1, 2, 3}});
    test::SpritePicture flag;
    // Frame and box are the same 2 by 1 pixels and the mask is opaque throughout, so the indices 5
    // and 6 should appear as two neighbouring colours.
    flag.header.frame_width = flag.header.box_width = 2;
    flag.header.frame_height = flag.header.box_height = 1;
    flag.pixels = {5, 6};
    flag.mask = {1, 1};
    entries.push_back(test::sprite_entry("M_FLAGS002", flag));
    const OwnControlm skipped(entries);
    const auto menus = load_menus(skipped.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();
    EXPECT_FALSE(menus->pictures.contains("M_FLAGS001"));
    ASSERT_TRUE(menus->pictures.contains("M_FLAGS002"));
    // The second pixel holds index 6, looked up in the palette of the one background present.
    EXPECT_EQ(menus->pictures.at("M_FLAGS002").pixels[1], colour_of(test::menu_colour(3, 6)));

    // Stored packed with a wrong unpacked size: the entry is there, its
    // bytes do not read.
    entries.back().compressed = true;
    // Only the last entry's index record is altered, so the entry is found by name but unpacks to
    // a size other than the one recorded. That is an error of the archive rather than of the
    // picture, and it fails the whole load.
    const OwnControlm unreadable(entries, {.tamper = [](test::IndexRecord& r) {
                                     if (r.name == "M_FLAGS002") r.unpacked_size += 7;
                                 }});
    const auto failed = load_menus(unreadable.data, '0');
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().joined().find("M_FLAGS002"), std::string::npos)
        << failed.error().joined();
}

// The full text is compared, so the message has to name the absent archive and carry no further
// context around it.
TEST(MenuResources, WithoutControlmThereAreNoMenus) {
    const test::SyntheticGame game(test::WorldOptions{.controlm = false});
    const auto menus = load_menus(game.data, '0');
    ASSERT_FALSE(menus);
    EXPECT_EQ(menus.error().joined(), "controlm.dkx is not installed");
}

// Exports a few entries with the extract program, lets a Python script turn them into raw pixels
// and compares these with what `load_menus` made of the same entries.
TEST(MenuResources, PicturesEqualPillowsReadingOfTheExportedEntries) {
    const bool pillow = test::run_command("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
    SALTMARCH_NEED_ORACLE(pillow, "python3-pil");
    // Leaving out the first two backgrounds makes number 2 the source of the shared colours, which
    // the exports below have to use as well.
    const test::SyntheticGame game(test::WorldOptions{.left_out = {"0M_BKGND_00", "0M_BKGND_01"}});
    const auto menus = load_menus(game.data, '0');
    ASSERT_TRUE(menus) << menus.error().joined();
    test::TempDir out;
    const std::string archive = (game.dir() / "controlm.dkx").string();
    struct Export {
        std::string background;
        std::string filter;
        std::vector<std::pair<std::string, const Image*>> pictures;
    };
    // Each export names the background whose palette the loader is expected to have used: 2 for
    // the shared pictures and flags, 4 for the button that belongs to background 4. A wrong
    // pairing would make the colours differ.
    const Export exports[] = {
        {"0M_BKGND_02",
         "0M_CBUT",
         {{"0M_CBUT0", &menus->pictures.at("M_CBUT0")},
          {"0M_CBUT2", &menus->pictures.at("M_CBUT2")}}},
        {"0M_BKGND_04", "0M_BUT2_", {{"0M_BUT2_01", &*menus->button_pictures[4][2].second}}},
        {"0M_BKGND_02", "M_FLAGS15", {{"M_FLAGS159", &menus->pictures.at("M_FLAGS159")}}},
    };
    for (const Export& e : exports) {
        // Exports with the same background share a folder, so the first and the third one write to
        // the same place.
        const auto folder = out / e.background;
        ASSERT_EQ(test::run_command(
                      fmt::format("'{}' dump '{}' '{}' --palette '{}:{}' --filter '{}' >/dev/null",
                                  SALTMARCH_EXTRACT_PROGRAM, archive, folder.string(), archive,
                                  e.background, e.filter)),
                  0);
        ASSERT_EQ(test::run_command(fmt::format(
                      "/usr/bin/python3 '{}/tests/game/app/menus/data/pillow_rgba.py' '{}'",
                      SALTMARCH_SOURCE_DIR, folder.string())),
                  0);
        for (const auto& [entry, image] : e.pictures) {
            SCOPED_TRACE(entry);
            // The file starts with width and height as text, followed by one separator and the raw
            // pixels, four bytes each. It is opened as binary so that no pixel byte is translated.
            std::ifstream in(folder / (entry + ".6.rgba"), std::ios::binary);
            ASSERT_TRUE(in);
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            in >> width >> height;
            // Drops the single separator after the height. If it stayed, the data would be one
            // byte too long and the channels would be read one place off.
            in.get();
            // The stream buffer iterator takes the bytes as they are, whereas formatted reading
            // would skip those that look like white space.
            const std::vector<char> rgba{std::istreambuf_iterator<char>(in), {}};
            ASSERT_EQ(width, image->width);
            ASSERT_EQ(height, image->height);
            ASSERT_EQ(rgba.size(), std::size_t{width} * height * 4);
            std::size_t wrong = 0;
            std::size_t opaque = 0;
            for (std::size_t i = 0; i < image->pixels.size(); ++i) {
                // Goes through unsigned char first: where char is signed, a byte of 255 would
                // otherwise widen to 0xFFFFFFFF and spoil the packed colour.
                const auto byte = [&](std::size_t k) {
                    return static_cast<std::uint32_t>(static_cast<unsigned char>(rgba[4 * i + k]));
                };
                std::optional<std::uint32_t> want;
                // Only full alpha counts as a drawn pixel; with any other value `want` stays empty
                // and the loaded pixel must be transparent.
                if (byte(3) == 255) want = (byte(0) << 16) | (byte(1) << 8) | byte(2);
                wrong += image->pixels[i] != StoredPixel{want};
                opaque += want.has_value();
            }
            EXPECT_EQ(wrong, 0u);
            // Makes sure the comparison covered a real picture and not one that is almost entirely
            // transparent.
            EXPECT_GT(opaque, 10u);
        }
    }
}

} // namespace
} // namespace saltmarch
