/*
 * Loads pictures, masks and fonts by name, by numbered stem or by variant prefix from small
 * archives, and checks which entries come back. The tests build lists of entries, Data writes them
 * to a temporary directory and opens them as a GameData, and the loaders under test read from
 * that. Widths act as identities: comparing them shows which entry was found and whether a gap was
 * kept or dropped. The closing test runs the same loaders on the synthetic game world instead.
 */
#include "game/assets/picture_series.hpp"
#include "tests/game/assets/picture_entries.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::EntryData;

using test::bitmap;
using test::sprite;

// A one-row mask whose values are all 1, so its width alone tells it from others of the same stem.
EntryData row_mask(const std::string& name, std::uint16_t width) {
    return test::mask_entry(name, width, 1, std::vector<std::uint8_t>(width, 1));
}

// An index entry of raw type 11: the stem, a zero terminator, then a stray byte, with the mask
// count in param_a. For WMASK the payload is W M A S K 0 X, so a reader that ran past the
// terminator would look for masks of the wrong name.
EntryData frame_set(const std::string& name, const std::string& stem, std::uint16_t count) {
    std::vector<std::uint8_t> bytes(stem.begin(), stem.end());
    bytes.push_back(0);
    bytes.push_back('X');
    return EntryData{.name = name, .type_code = 11, .bytes = bytes, .param_a = count};
}

// Numbered pictures with some left out.
std::vector<EntryData> series(const std::string& stem, std::uint32_t count,
                              const std::set<std::uint32_t>& left_out, bool two_digits = true) {
    // Each width is the number plus one, so no present picture has the width 0 that widths() gives
    // for an absent one. Leaving a number out does not shift the rest: without 5, picture 6 is
    // still 7 wide.
    std::vector<EntryData> entries;
    for (std::uint32_t n = 0; n < count; ++n)
        if (!left_out.contains(n))
            entries.push_back(
                sprite(two_digits ? fmt::format("{}{:02}", stem, n) : fmt::format("{}{}", stem, n),
                       n + 1));
    return entries;
}

// The directory is declared before the game data, so it is destroyed after it and outlives the
// archives opened from it.
struct Data {
    test::TempDir dir;
    GameData data;

    // Passing no controlm leaves that archive absent, which differs from an archive holding only
    // the filler.
    Data(std::vector<EntryData> controlg, std::optional<std::vector<EntryData>> controlm,
         std::vector<EntryData> objects = {}) {
        data.controlg = open("controlg", std::move(controlg));
        data.objects = open("objects", std::move(objects));
        if (controlm) data.controlm = open("controlm", std::move(*controlm));
    }
    Archive open(const std::string& name, std::vector<EntryData> entries) {
        // The filler keeps an archive from being empty when a test passes no entries, as with the
        // default for objects.
        entries.push_back(EntryData{.name = "FILLER", .type_code = 0, .bytes = {1}});
        test::write_archive(dir / name, entries);
        auto archive = open_archive(dir / (name + ".dkx"));
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and an empty archive is returned.
        EXPECT_TRUE(archive) << archive.error().display();
        return archive ? std::move(*archive) : Archive{};
    }
};

template <typename T>
std::vector<std::uint32_t> widths(const std::vector<T>& images) {
    std::vector<std::uint32_t> out;
    for (const auto& image : images) {
        // The branch is chosen at compile time because a plain Image can be neither tested for
        // presence nor dereferenced.
        if constexpr (std::is_same_v<T, Image>)
            out.push_back(image.width);
        else
            out.push_back(image ? image->width : 0);
    }
    return out;
}

TEST(PictureSeries, NumberedImagesKeepTheirPlaces) {
    Data d(series("GAME_WIND_", 24, {5}), std::nullopt);
    // Both ends of the range count, so 0 to 23 asks for 24 places.
    auto wind = load_numbered_images(d.data, "GAME_WIND_", {0, 23});
    ASSERT_EQ(wind.size(), 24u);
    for (std::uint32_t n = 0; n < 24; ++n)
        EXPECT_EQ(wind[n] ? wind[n]->width : 0, n == 5 ? 0 : n + 1) << n;
    // Pictures 22 and 23 are 23 and 24 wide; 24 and 25 were not written, yet they still take up
    // places.
    EXPECT_EQ(widths(load_numbered_images(d.data, "GAME_WIND_", {22, 25})),
              (std::vector<std::uint32_t>{23, 24, 0, 0}));
    // A range whose first number is above its last gives nothing.
    EXPECT_TRUE(load_numbered_images(d.data, "GAME_WIND_", {3, 2}).empty());
}

TEST(PictureSeries, CommandPicturesLeaveGapsOut) {
    struct Row {
        const char* label;
        std::optional<std::vector<EntryData>> controlm;
        std::string stem;
        NumberDigits digits;
        std::vector<std::uint32_t> widths;
    };
    // TAKE_CMD00, 02 and 03 are written with two digits, VETOBUILD_0 and VETOBUILD_1 with one, so
    // asking for VETOBUILD_00 must find nothing.
    std::vector<EntryData> both = series("TAKE_CMD", 4, {1});
    for (EntryData& e : series("VETOBUILD_", 2, {}, false))
        both.push_back(e);
    const std::vector<Row> rows = {
        {"TAKE_CMD01 missing", both, "TAKE_CMD", NumberDigits::Two, {1, 3, 4}},
        {"plain decimal", both, "VETOBUILD_", NumberDigits::Plain, {1, 2}},
        {"two digits find no plain names", both, "VETOBUILD_", NumberDigits::Two, {}},
        {"no controlm", std::nullopt, "TAKE_CMD", NumberDigits::Two, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Data d({}, row.controlm);
        // The range runs past the two VETOBUILD_ pictures as well; absent numbers are dropped
        // without leaving a 0.
        EXPECT_EQ(widths(load_command_pictures(d.data, row.stem, row.digits, {0, 3})), row.widths);
    }
}

TEST(PictureSeries, VariantsAndOpaqueBitmaps) {
    std::vector<EntryData> controlg = {
        sprite("SLIDER_BB", 3),
        sprite("0TRIGGER_BB", 4),
        sprite("TRIGGER_BB", 5),
        bitmap("PANEL", 2, {10, 20, 30}),
        row_mask("PANEL", 2),
        bitmap("0KNOB", 3, {1, 2, 3}),
        bitmap("KNOB", 4, {4, 5, 6}),
        EntryData{.name = "0BROKEN", .type_code = 1, .bytes = {1, 2, 3}},
        bitmap("BROKEN", 1, {7, 7, 7}),
        bitmap("0BUT00", 1, {1, 1, 1}),
        bitmap("BUT02", 2, {2, 2, 2}),
    };
    Data d(controlg, std::nullopt);
    // Only the plain name exists here, so the loader falls back to it. The next line has both
    // forms, 4 and 5 wide, and the prefixed one must win.
    EXPECT_EQ(load_variant_image('0', d.data, "SLIDER_BB")->width, 3u);
    EXPECT_EQ(load_variant_image('0', d.data, "TRIGGER_BB")->width, 4u);
    EXPECT_EQ(load_variant_image('0', d.data, "TRACKBAR_BB"), std::nullopt);

    // A mask of the same name leaves the bitmap opaque, in its own colours.
    auto panel = load_opaque_bitmap('0', d.data.controlg, "PANEL");
    ASSERT_TRUE(panel);
    // Both pixels use the second colour: 10, 20, 30 is 0A, 14, 1E in hex, with red in the highest
    // of the three bytes.
    EXPECT_EQ(panel->pixels, (std::vector<StoredPixel>(2, 0x0A141Eu)));
    EXPECT_EQ(load_opaque_bitmap('0', d.data.controlg, "KNOB")->width, 3u);
    // The variant reads but does not decode: absent, not the plain form.
    EXPECT_EQ(load_opaque_bitmap('0', d.data.controlg, "BROKEN"), std::nullopt);
    EXPECT_EQ(load_opaque_bitmap('0', d.data.controlg, "NONE"), std::nullopt);
    // The prefix is tried number by number: 0 comes from 0BUT00, 1 is missing and keeps its place,
    // 2 falls back to BUT02.
    EXPECT_EQ(widths(load_opaque_series(d.data, '0', "BUT", {0, 2})),
              (std::vector<std::uint32_t>{1, 0, 2}));

    // No variant is passed, so TRIGGER_BB gives its plain form of width 5. The results follow the
    // order of the request, and the unknown name is dropped.
    std::vector<Image> named =
        load_named_images(d.data, d.data.controlg, {"TRIGGER_BB", "NONE", "SLIDER_BB"});
    EXPECT_EQ(widths(named), (std::vector<std::uint32_t>{5, 3}));
}

TEST(PictureSeries, FrameSetsStopAtTheFirstMissingMask) {
    std::vector<EntryData> objects = {
        frame_set("WHALEM_03", "WMASK", 12), frame_set("EMPTY", "WMASK", 0),
        frame_set("HUGE", "HMASK", 65535), frame_set("BAD", "BMASK", 3), sprite("WMASK05", 1)};
    // Mask 4 is left out, so the set of 12 must end after four masks although 5 to 11 exist.
    for (std::uint16_t n = 0; n < 12; ++n)
        if (n != 4) objects.push_back(row_mask(fmt::format("WMASK{:02}", n), n + 1));
    // This set claims 65535 masks but has two, so the count is only an upper limit.
    objects.push_back(row_mask("HMASK00", 8));
    objects.push_back(row_mask("HMASK01", 9));
    objects.push_back(row_mask("BMASK00", 8));
    // The second mask is present but its data is cut to one byte. The set must end before it, even
    // though BMASK02 is whole.
    EntryData short_mask = row_mask("BMASK01", 16);
    short_mask.bytes.resize(1);
    objects.push_back(short_mask);
    objects.push_back(row_mask("BMASK02", 8));
    Data d({}, std::nullopt, objects);

    SpriteTables sprites;
    load_frame_sets(d.data, sprites);
    EXPECT_EQ(sprites.frame_sets.size(), 4u) << "a sprite of a set's name is no set";
    // Returns -1 for an unknown set, to keep it apart from a known set with no masks, which gives
    // 0.
    auto count = [&](const char* name) {
        const FrameSet set = find_frame_set(sprites, name);
        return set ? static_cast<int>(set->size()) : -1;
    };
    struct Row {
        const char* name;
        int masks;
    };
    // The lower-case row shows that set names are found whatever their case.
    for (Row row : {Row{"WHALEM_03", 4}, Row{"whalem_03", 4}, Row{"EMPTY", 0}, Row{"HUGE", 2},
                    Row{"BAD", 1}, Row{"WMASK05", -1}, Row{"NONE", -1}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(count(row.name), row.masks);
    }
    EXPECT_EQ((*find_frame_set(sprites, "WHALEM_03"))[3].width, 4u);
}

TEST(PictureSeries, VariantFontsTakeTheLoadedAtlases) {
    // The variant of one font and only the plain form of another; a font
    // whose second atlas is missing gives one pair.
    Data d({test::interface_font("0INT_FONT", 2), test::interface_font("LITTLE_FONT", 1),
            test::interface_font("SYSTEM_FONT", 2), test::interface_font("0SYSTEM_FONT", 1)},
           std::nullopt);
    struct Row {
        const char* name;
        std::size_t fonts;
    };
    // SYSTEM_FONT expects 1, the atlas count of its prefixed form, not the 2 of its plain form:
    // the variant is chosen before the atlases are counted.
    for (const Row row :
         {Row{"INT_FONT", 2}, Row{"LITTLE_FONT", 1}, Row{"SYSTEM_FONT", 1}, Row{"NONE_FONT", 0}}) {
        SCOPED_TRACE(row.name);
        const auto set = load_variant_fonts(d.data, '0', row.name, 2, -2);
        if (row.fonts == 0) {
            EXPECT_FALSE(set);
            continue;
        }
        ASSERT_TRUE(set);
        ASSERT_EQ(set->fonts.size(), row.fonts);
        // The last two arguments come back unchanged, one as the tag of each font and one as the
        // set's extra.
        EXPECT_EQ(set->extra, -2);
        for (const auto& [font, tag] : set->fonts) {
            EXPECT_EQ(tag, 2);
            EXPECT_TRUE(font.glyphs['A']);
        }
    }
}

TEST(PictureSeries, TheWorldsPanelPictures) {
    const test::SyntheticGame game;
    auto indicators = load_numbered_images(game.data, "CIND_HTR_", {0, 10});
    ASSERT_EQ(indicators.size(), 11u);
    // A missing picture would leave an empty place without changing the size, so each place is
    // checked as well.
    for (const auto& indicator : indicators)
        EXPECT_TRUE(indicator);
    EXPECT_EQ(load_variant_image('0', game.data, "CHT_BKINFO")->width, 200u);
    EXPECT_EQ(load_variant_image('0', game.data, "GAME_INDOBJ")->width, 40u);
}

} // namespace
} // namespace saltmarch
