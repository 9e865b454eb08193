// The object information strip's pictures, font, labels and colours.

#include "game/assets/info_pictures.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Packs as 0xRRGGBB, the form in which the loaded strip holds its colours.
std::uint32_t colour_of(const Palette& palette, std::uint8_t i) {
    return (std::uint32_t{palette[i].red} << 16) | (std::uint32_t{palette[i].green} << 8) |
           palette[i].blue;
}

// Loads the strip from a complete synthetic game. Backgrounds are optional one by one: the first
// is there and the second is not, and the load still succeeds.
TEST(InfoPictures, TheWorldsStrip) {
    test::SyntheticGame game;
    game.data.strings[970] = "Life";
    game.data.strings[975] = "Volume";
    // The world's executable names them all; the table here lacks the middle four.
    for (std::uint32_t id = 971; id <= 974; ++id)
        game.data.strings.erase(id);
    const InfoPanelPictures p = load_info_panel_pictures(game.data, '0');
    ASSERT_TRUE(p.backgrounds[0]);
    EXPECT_EQ(p.backgrounds[0]->width, 200u);
    EXPECT_FALSE(p.backgrounds[1]);
    ASSERT_TRUE(p.object_picture);
    EXPECT_EQ((*p.object_picture)->width, 40u);
    ASSERT_EQ(p.indicators.size(), 11u);
    for (const auto& indicator : p.indicators)
        EXPECT_TRUE(indicator);
    ASSERT_TRUE(p.font);
    EXPECT_TRUE(p.font->glyphs['B']);
    // An id the table lacks gives an empty label.
    EXPECT_EQ(p.labels, (std::array<std::string, 6>{"Life", "", "", "", "", "Volume"}));
    // The palette entries behind the six colours, in the strip's order. The base colour is entry 0
    // and is kept apart from them.
    const std::array<std::uint8_t, 6> indices{200, 199, 203, 157, 65, 68};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.colours[i], colour_of(game.data.palette, indices[i])) << i;
    EXPECT_EQ(p.base_colour, colour_of(game.data.palette, 0));
}

// Unlike the pictures of a help page, a background is looked up under its variant name alone. With
// variant '0' the entry CHT_BKINFO is ignored, while 0CHT_BKFINFO is found.
TEST(InfoPictures, NoPlainNameFallbackAndAbsentPieces) {
    test::TempDir dir;
    // The background only by its plain name, the full-field one by the
    // variant; no object picture, no font, indicator 04 missing.
    std::vector<test::EntryData> entries{
        test::sprite_entry("CHT_BKINFO", test::opaque_picture(7, 2, 3)),
        test::sprite_entry("0CHT_BKFINFO", test::opaque_picture(9, 2, 3)),
        test::EntryData{.name = "FILLER", .type_code = 0, .bytes = {1}}};
    // Indicator n is n + 1 pixels wide, so a width tells which entry filled a slot. These names
    // have no variant prefix and are still found.
    for (unsigned n = 0; n <= 10; ++n)
        if (n != 4)
            entries.push_back(test::sprite_entry(fmt::format("CIND_HTR_{:02}", n),
                                                 test::opaque_picture(n + 1, 1, 3)));
    test::write_archive(dir.path() / "controlg", entries);
    auto archive = open_archive(dir.path() / "controlg.dkx");
    ASSERT_TRUE(archive) << archive.error().display();
    GameData data;
    data.controlg = std::move(*archive);
    const InfoPanelPictures p = load_info_panel_pictures(data, '0');
    EXPECT_FALSE(p.backgrounds[0]);
    ASSERT_TRUE(p.backgrounds[1]);
    EXPECT_EQ(p.backgrounds[1]->width, 9u);
    EXPECT_FALSE(p.object_picture);
    EXPECT_FALSE(p.font);
    // The list keeps all 11 slots. The missing 04 leaves slot 4 empty, and slot 10 still holds the
    // picture of width 11, so nothing has shifted.
    ASSERT_EQ(p.indicators.size(), 11u);
    EXPECT_FALSE(p.indicators[4]);
    EXPECT_EQ(p.indicators[10]->width, 11u);
    // This game has no strings at all, which gives six empty labels and no failure.
    EXPECT_EQ(p.labels, (std::array<std::string, 6>{}));
}

} // namespace
} // namespace saltmarch
