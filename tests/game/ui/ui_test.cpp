// Loading the interface's pictures and fonts: everything of the synthetic
// interface archive, and the exact error of each required resource left out.

#include "formats/archive.hpp"
#include "game/assets/game_data.hpp"
#include "game/ui/ui.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/font_raster.hpp"
#include "tests/support/help_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world_fonts.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace saltmarch {
namespace {

// The synthetic world's data with the interface archive replaced by `entries`.
GameData game_with(const test::TempDir& dir, const std::vector<test::EntryData>& entries) {
    // Writes the entries as a controlg archive in `dir`, opens it and puts it in place of the
    // world's own. The palette and the other archives stay those of the synthetic world.
    const char* world = std::getenv("SALTMARCH_SYNTHETIC_WORLD");
    // The ASSERT macros return without a value, so a function that returns data has to check with
    // EXPECT.
    EXPECT_NE(world, nullptr);
    auto data = open_game_data(world);
    EXPECT_TRUE(data);
    test::write_archive(dir.path() / "controlg", entries);
    auto archive = open_archive(dir.path() / "controlg");
    EXPECT_TRUE(archive);
    data->controlg = std::move(*archive);
    return std::move(*data);
}

// Loads the world's own interface archive unchanged and checks the result group by group: holes,
// sizes, transparency, colours, optional parts and fonts.
TEST(LoadUi, TheSyntheticInterfaceLoads) {
    const char* world = std::getenv("SALTMARCH_SYNTHETIC_WORLD");
    ASSERT_NE(world, nullptr);
    auto data = open_game_data(world);
    ASSERT_TRUE(data);
    // The '0' picks the variant, the character that leads entry names such as 0GAME_FIELD.
    auto ui = load_ui(*data, '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    // Each hole is the picture's whole black rectangle, grown from its
    // centre (the panel's from (20, 20)) up to the rim round it.
    const auto hole_of = [](const char* name) {
        const test::FrameHole h = test::interface_picture(name).hole;
        return UiRect{h.x, h.y, h.width, h.height};
    };
    // This hole is also given in plain numbers, so a change to the synthetic picture itself shows
    // up here.
    EXPECT_EQ(ui->view_hole, (UiRect{10, 12, 570, 576}));
    EXPECT_EQ(ui->view_hole, hole_of("0GAME_FIELD"));
    EXPECT_EQ(ui->lmap_hole, hole_of("0BKGND_LMAPA"));
    EXPECT_EQ(ui->obj_hole, hole_of("0COBJ_BKMAIN"));
    EXPECT_EQ(ui->medit_hole, hole_of("0GAME_MEDIT"));
    // Every required picture at the size the screen is laid out for.
    const std::vector<std::pair<const char*, const Image*>> pictures = {
        {"0GAME_FIELD", &ui->game_field},   {"0GAME_FIELD_FS", &ui->game_field_fs},
        {"0BKGND_LMAPA", &ui->lmap_back},   {"0COBJ_BKMAIN", &ui->obj_back},
        {"0GAME_BKMONEY", &ui->money_back}, {"0GAME_MEDIT", &ui->medit},
        {"0GAME_MEDIT_FS", &ui->medit_fs},  {"0GAME_CTRLBAR", &ui->ctrlbar},
        {"0GAME_ROSEWIND", &ui->rose_wind},
    };
    // The pixel count is checked apart from the sides, because the lookups below index by y ×
    // width + x and rely on a full picture.
    for (const auto& [name, image] : pictures) {
        const test::InterfacePicture& want = test::interface_picture(name);
        EXPECT_EQ(image->width, want.width) << name;
        EXPECT_EQ(image->height, want.height) << name;
        EXPECT_EQ(image->pixels.size(), std::size_t{want.width} * want.height) << name;
    }
    // The game field's index 0 is no pixel; the other frames keep it black.
    const auto at = [](const Image& image, std::uint32_t x, std::uint32_t y) {
        return image.pixels[std::size_t{y} * image.width + x];
    };
    EXPECT_FALSE(at(ui->game_field, 296, 300));
    EXPECT_FALSE(at(ui->game_field_fs, 400, 300));
    EXPECT_EQ(at(ui->lmap_back, 100, 100), 0u);
    // Bitmaps take their own palette: the body's and the rim's colours are
    // the frames' colour table's.
    const auto own = [](std::uint8_t index) {
        const Rgb c = test::frame_colours()[index];
        return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    };
    const std::uint32_t body = own(test::kFrameBody);
    const std::uint32_t rim = own(test::kFrameRim);
    // With equal colours the checks below could not tell the rim from the body.
    ASSERT_NE(body, rim);
    EXPECT_EQ(ui->ctrlbar.pixels[0], body);
    EXPECT_EQ(at(ui->ctrlbar, 3, 300), rim);
    EXPECT_EQ(at(ui->ctrlbar, 100, 300), body);
    EXPECT_EQ(at(ui->game_field, 8, 300), rim);
    EXPECT_EQ(at(ui->game_field, 6, 300), body);
    EXPECT_EQ(at(ui->game_field, 296, 589), rim);
    ASSERT_EQ(ui->wind_arrows.size(), 24u);
    // The list keeps one slot for each number, and a missing picture leaves its slot empty instead
    // of moving the later ones up. The synthetic archive fills slots 0, 5 and 23.
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(ui->wind_arrows[i].has_value(), i == 0 || i == 5 || i == 23) << i;
    ASSERT_EQ(ui->special_buttons.size(), 6u);
    // Here too gaps stay in place: slots 1 and 5 are filled, the other four empty.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(ui->special_buttons[i].has_value(), i == 1 || i == 5) << i;
    // 0SYSTEM_FONT's atlases 1 to 7: the inks of a line's coloured stretches.
    EXPECT_EQ(ui->system_fonts.size(), 7u);
    EXPECT_TRUE(ui->message_font);
    EXPECT_TRUE(ui->small_slot);
    // Resources like this one are optional: their absence leaves an empty value, or an empty list
    // for a series such as fish_anim, and the load still succeeds.
    EXPECT_FALSE(ui->clear_defaults[0]);
    EXPECT_FALSE(ui->trigger_back);
    EXPECT_EQ(ui->money_anim.size(), 2u);
    EXPECT_TRUE(ui->fish_anim.empty());
    EXPECT_EQ(ui->load_panel.end_buttons.size(), 2u);
    EXPECT_TRUE(ui->load_panel.kill_buttons.empty());
    EXPECT_TRUE(ui->group.group_back);
    EXPECT_FALSE(ui->group.big_slot);
    EXPECT_EQ(ui->colour_remap.size(), 256u);
    EXPECT_EQ(ui->ui_colours.size(), 6u);
    // Fonts in the game palette: each atlas one ink, the game's colour nearest
    // to the white of an enabled caption and the grey of a disabled one.
    const std::vector<Rgb> palette(data->palette.begin(), data->palette.end());
    // The wanted ink need not be in the palette itself, so the expected pixel is the nearest
    // entry, packed as 0xRRGGBB.
    const auto game_colour = [&](Rgb wanted) {
        const Rgb& c = palette[test::nearest_colour(palette, wanted)];
        return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    };
    // Collects the distinct colours of an atlas and skips transparent pixels, so an atlas of one
    // ink gives a set of one.
    const auto inks = [](const TextFont& font) {
        std::set<std::uint32_t> found;
        for (const auto& pixel : font.pixels)
            if (pixel) found.insert(*pixel);
        return found;
    };
    EXPECT_EQ(inks(ui->button_fonts[0]), std::set{game_colour(test::kInkWhite)});
    EXPECT_EQ(inks(ui->button_fonts[1]), std::set{game_colour(test::kInkDim)});
    // The atlas's first pixel is background and must be transparent, not a colour.
    EXPECT_FALSE(ui->button_fonts[0].pixels[0]);
}

TEST(LoadUi, SidePanels) {
    test::TempDir dir;
    GameData data = game_with(dir, test::interface_entries());
    // One known string in place of the world's own, so the comparison at the end shows that the
    // panels got the table of this very `data`.
    data.strings = {{40, "forty"}};
    auto ui = load_ui(data, '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    const PanelImages& panels = ui->panel_images;
    // A row with `fonts` 0 expects the set to be missing, and its spacing and gap are then not
    // looked at.
    struct SetCase {
        std::string label;
        const std::optional<FontSet>* set;
        std::size_t fonts;
        std::int32_t spacing;
        std::int32_t gap;
    };
    // "int" and "int tight" both hold two fonts and differ in spacing and line gap, so each set
    // has to keep its own metrics.
    const std::vector<SetCase> sets = {
        {"int", &panels.int_font, 2, 1, 1},
        {"int tight", &panels.int_font_tight, 2, 0, -2},
        {"system wide", &panels.system_font_wide, 2, 2, 5},
        {"system tight", &panels.system_font_tight, 2, 1, 0},
        {"little", &panels.little_font, 0, 0, 0},
    };
    for (const SetCase& c : sets) {
        // Stops the test if a set is present or missing against its row, before the lines below
        // read through the optional.
        ASSERT_EQ(c.set->has_value(), c.fonts != 0) << c.label;
        if (!*c.set) continue;
        EXPECT_EQ((*c.set)->fonts.size(), c.fonts) << c.label;
        EXPECT_EQ((*c.set)->line_gap, c.gap) << c.label;
        for (const TextFont& font : (*c.set)->fonts)
            EXPECT_EQ(font.spacing, c.spacing) << c.label;
    }
    EXPECT_TRUE(panels.quit_button[0]);
    EXPECT_TRUE(panels.quit_button[1]);
    // A missing picture leaves its own slot empty and does not affect the two loaded before it.
    EXPECT_FALSE(panels.quit_button[2]);
    EXPECT_FALSE(panels.restart_button[0]);
    // 0TRIGGER_BKGND is missing: the field stays none, the panel's box comes
    // from the plain name.
    EXPECT_FALSE(ui->trigger_back);
    EXPECT_TRUE(panels.trigger_box);
    EXPECT_EQ(panels.captions.size(), 9u);
    EXPECT_EQ(panels.strings, data.strings);
}

// The knobs, the command pictures, the wind arrows and the special buttons
// are read by the picture-series loaders: the variant before the plain
// name, gaps left out or kept in place as each series says, and index 254
// is the picture's colour, not the objects' shadow.
TEST(LoadUi, KnobsAndCommandPicturesComeThroughThePictureSeries) {
    // The pictures are one pixel high and told apart by width, so a check of the width shows which
    // entry was loaded.
    const auto sprite = [](std::string name, std::uint32_t width) {
        return test::sprite_entry(std::move(name), test::opaque_picture(width, 1, 254));
    };
    std::vector<test::EntryData> entries = test::interface_entries();
    // Clears the archive's own pictures of these names, so the widths checked below come from the
    // entries added next.
    std::erase_if(entries, [](const test::EntryData& e) {
        return e.name.ends_with("_BB") || e.name.starts_with("GAME_WIND_");
    });
    // The trigger knob exists as variant (4) and plain name (5), the slider knob by its plain name
    // alone (3), the trackbar knob not at all. The loop takes copies because the elements of an
    // initializer list are const and cannot be moved from.
    for (test::EntryData e : {sprite("0TRIGGER_BB", 4), sprite("TRIGGER_BB", 5),
                              sprite("SLIDER_BB", 3), sprite("GAME_WIND_07", 9)})
        entries.push_back(std::move(e));
    test::TempDir dir;
    GameData data = game_with(dir, entries);
    struct Row {
        const char* label;
        std::vector<test::EntryData> controlm;
        std::vector<std::uint32_t> take;
        std::vector<std::uint32_t> veto;
    };
    // TAKE_CMD01 is a gap that is left out, so widths 1, 3 and 4 close up. TAKE_CMD04 lies past
    // the end of the series, and VETOBUILD_00 does not match its one-digit numbering, so widths 5
    // and 8 must not appear.
    const std::vector<Row> rows = {
        {"TAKE_CMD01 missing",
         {sprite("TAKE_CMD00", 1), sprite("TAKE_CMD02", 3), sprite("TAKE_CMD03", 4),
          sprite("TAKE_CMD04", 5), sprite("VETOBUILD_0", 6), sprite("VETOBUILD_1", 7),
          sprite("VETOBUILD_00", 8)},
         {1, 3, 4},
         {6, 7}},
        {"no command pictures", {}, {}, {}},
    };
    // Reduces a series to its widths, so one comparison covers the choice of pictures, their
    // number and their order.
    const auto widths = [](const std::vector<Image>& images) {
        std::vector<std::uint32_t> out;
        for (const Image& image : images)
            out.push_back(image.width);
        return out;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        test::TempDir menus;
        std::vector<test::EntryData> controlm = row.controlm;
        // Gives the archive an entry even in the row without command pictures, so that row tests
        // an archive that lacks them, not an empty one.
        controlm.push_back(test::EntryData{.name = "FILLER", .type_code = 0, .bytes = {1}});
        test::write_archive(menus.path() / "controlm", controlm);
        auto archive = open_archive(menus.path() / "controlm");
        ASSERT_TRUE(archive);
        data.controlm = std::move(*archive);
        auto ui = load_ui(data, '0');
        ASSERT_TRUE(ui) << ui.error().joined();
        EXPECT_EQ(widths(ui->take_buttons), row.take);
        EXPECT_EQ(widths(ui->veto_build), row.veto);
        const PanelImages& panels = ui->panel_images;
        ASSERT_TRUE(panels.trigger_knob);
        EXPECT_EQ(panels.trigger_knob->width, 4u) << "the variant first";
        ASSERT_TRUE(panels.slider_knob);
        EXPECT_EQ(panels.slider_knob->width, 3u) << "else the plain name";
        EXPECT_FALSE(panels.trackbar_knob);
        ASSERT_EQ(ui->wind_arrows.size(), 24u);
        // GAME_WIND_07 lands in slot 7 although slots before it are empty: this series keeps its
        // gaps, unlike the command pictures.
        ASSERT_TRUE(ui->wind_arrows[7]);
        EXPECT_FALSE(ui->wind_arrows[6]);
        for (const Image* image :
             std::initializer_list<const Image*>{&*panels.trigger_knob, &*ui->wind_arrows[7]}) {
            ASSERT_TRUE(image->pixels[0]);
            EXPECT_NE(*image->pixels[0], kShadow);
        }
    }
    // Without a controlm archive at all the load must still succeed, with both series empty.
    data.controlm.reset();
    auto bare = load_ui(data, '0');
    ASSERT_TRUE(bare) << bare.error().joined();
    EXPECT_TRUE(bare->take_buttons.empty());
    EXPECT_TRUE(bare->veto_build.empty());
}

TEST(LoadUi, TheSystemFontRunStopsAtItsFirstMissingAtlas) {
    std::vector<test::EntryData> entries = test::interface_entries();
    // The entry now holds atlas 0 alone. system_fonts begins at atlas 1, so its run ends before it
    // has taken anything.
    for (test::EntryData& e : entries)
        if (e.name == "0SYSTEM_FONT") e = test::interface_font("0SYSTEM_FONT", 1);
    test::TempDir dir;
    auto ui = load_ui(game_with(dir, entries), '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    EXPECT_TRUE(ui->system_fonts.empty());
    // The set of the same entry keeps the one atlas that loads.
    ASSERT_TRUE(ui->panel_images.system_font_plain);
    EXPECT_EQ(ui->panel_images.system_font_plain->fonts.size(), 1u);
}

TEST(LoadUi, CachesRememberEveryAnswer) {
    test::TempDir dir;
    const GameData data = game_with(dir, test::interface_entries());
    auto ui = load_ui(data, '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    const auto frames = cached_frames(*ui, data, "CBUT_STOP", 0);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(cached_frames(*ui, data, "CBUT_STOP", 1).size(), 1u);
    EXPECT_TRUE(cached_frames(*ui, data, "CBUT_STOP", 3).size() == 1u);
    const auto again = cached_bitmap(*ui, data, "CBUT_STOP_00");
    ASSERT_TRUE(again);
    // The pointers are compared, not the pixels: asking for the frame by its full name must return
    // the picture already held, not a second copy.
    EXPECT_EQ(again->get(), frames[0].get());
    // Every pixel opaque, index 0 included.
    EXPECT_TRUE((*again)->pixels[std::size_t{10} * test::kFrameWidth + 10]);
    // A name that is not found is stored as well, with an empty value. The key's presence is what
    // tells "looked up and missing" from "not asked yet".
    EXPECT_FALSE(cached_bitmap(*ui, data, "CBUT_NONE"));
    EXPECT_TRUE(ui->bitmap_cache.contains("CBUT_NONE"));
    EXPECT_FALSE(ui->bitmap_cache.at("CBUT_NONE"));
}

TEST(LoadUi, EachRequiredResourceLeftOutFailsWithItsOwnError) {
    const std::vector<test::EntryData> all = test::interface_entries();
    // Each name is paired with the kind of resource its error message must give.
    const std::vector<std::pair<std::string, std::string>> required = {
        {"0GAME_FIELD", "Bitmap"},    {"0GAME_FIELD_FS", "Bitmap"}, {"0BKGND_LMAPA", "Bitmap"},
        {"0COBJ_BKMAIN", "Bitmap"},   {"0GAME_BKMONEY", "Bitmap"},  {"0GAME_MEDIT", "Bitmap"},
        {"0GAME_MEDIT_FS", "Bitmap"}, {"0GAME_CTRLBAR", "Bitmap"},  {"NUMBER_FONT", "Font"},
        {"0GAME_ROSEWIND", "Bitmap"}, {"MONEY_FONT", "Font"},       {"FISH_FONT", "Font"},
        {"BUT_FONT", "Font"},
    };
    for (const auto& [name, kind] : required) {
        test::TempDir dir;
        // Keeps all entries except the named one, so the load has one required resource to stumble
        // over in each round.
        std::vector<test::EntryData> entries;
        for (const test::EntryData& e : all)
            if (e.name != name) entries.push_back(e);
        // Every later required resource is missing too: the first one tried decides.
        const GameData data = game_with(dir, entries);
        auto ui = load_ui(data, '0');
        ASSERT_FALSE(ui) << name;
        // The message names the entry, its kind and the archive's data file, the one ending in
        // .dkd.
        EXPECT_EQ(ui.error().joined(), fmt::format("resource not found: {} ({}) in {}", name, kind,
                                                   (dir.path() / "controlg.dkd").string()));
    }
}

TEST(LoadUi, UndecodableBitmapAndAMissingSecondAtlas) {
    std::vector<test::EntryData> entries = test::interface_entries();
    // Cut to 20 bytes, the entry is still found but cannot be decoded. The error has to name the
    // decoding step and not say that the resource is missing.
    for (test::EntryData& e : entries)
        if (e.name == "0GAME_MEDIT") e.bytes.resize(20);
    {
        test::TempDir dir;
        auto ui = load_ui(game_with(dir, entries), '0');
        ASSERT_FALSE(ui);
        EXPECT_TRUE(ui.error().joined().starts_with("decoding 0GAME_MEDIT: "))
            << ui.error().joined();
    }
    // Starts again from intact entries, so the shortened bitmap cannot be the failure seen in the
    // second half.
    entries = test::interface_entries();
    // Leaves BUT_FONT with atlas 0 alone. Both button fonts are required, the enabled caption's
    // and the disabled one's, so here a missing atlas is an error, whereas for 0SYSTEM_FONT it
    // just ends the run.
    for (test::EntryData& e : entries)
        if (e.name == "BUT_FONT") e = test::interface_font("BUT_FONT", 1);
    test::TempDir dir;
    auto ui = load_ui(game_with(dir, entries), '0');
    ASSERT_FALSE(ui);
    EXPECT_TRUE(ui.error().joined().starts_with("loading BUT_FONT atlas 1: "))
        << ui.error().joined();
}

TEST(LoadUi, HelpPagesUpToTheFirstMissing) {
    std::vector<test::EntryData> entries = test::interface_entries();
    const auto page = [](std::string name, std::vector<std::uint8_t> bytes) {
        return test::EntryData{.name = std::move(name), .type_code = 24, .bytes = std::move(bytes)};
    };
    // Page 0: a text, a bitmap picture by its plain name and a picture that
    // is not there; page 1 does not decode; page 3 follows a gap.
    entries.push_back(
        page("SPHELP_000",
             test::help_page_entry(
                 {test::HelpTextSpec{.text = "Ships", .word_34 = 2, .word_36 = 1},
                  HelpPicture{.dword_54 = 0xFFF6,
                              .dword_58 = 30,
                              .dword_62 = 250,
                              .word_70 = 1,
                              .name = "TRIGGER_BKGND"},
                  HelpPicture{.dword_54 = 1, .dword_58 = 2, .word_70 = 1, .name = "NOT_THERE"}})));
    entries.push_back(page("SPHELP_001", std::vector<std::uint8_t>(7, 1)));
    entries.push_back(page("SPHELP_003", test::help_page_entry({test::HelpTextSpec{.text = "X"}})));
    test::TempDir dir;
    auto ui = load_ui(game_with(dir, entries), '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    const auto& pages = ui->panel_images.help_pages;
    // Page 1 does not decode but counts as an empty page, so the run goes on. The missing page 2
    // ends it, and page 3 is not reached.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].texts.size(), 1u);
    // The second value joins two words, word_36 high and word_34 low: 1 × 65536 + 2 = 65538.
    EXPECT_EQ(pages[0].texts[0], (HelpTextElement{"Ships", 65538}));
    // The picture whose name is not in the archive is dropped, and the rest of the page stays.
    ASSERT_EQ(pages[0].pictures.size(), 1u);
    // The low 16 bits are read as a signed number: 0xFFF6 is 65526 − 65536 = −10.
    EXPECT_EQ(pages[0].pictures[0].x, -10);
    EXPECT_EQ(pages[0].pictures[0].y, 30);
    EXPECT_EQ(pages[0].pictures[0].number, 250);
    ASSERT_EQ(pages[0].pictures[0].frames.size(), 1u);
    EXPECT_EQ(pages[0].pictures[0].frames[0].width, test::kFrameWidth);
    EXPECT_TRUE(pages[1].pictures.empty());
    EXPECT_TRUE(pages[1].texts.empty());

    // Without SPHELP_000 there are none, whatever follows.
    std::erase_if(entries, [](const test::EntryData& e) { return e.name == "SPHELP_000"; });
    test::TempDir other;
    auto without = load_ui(game_with(other, entries), '0');
    ASSERT_TRUE(without);
    EXPECT_TRUE(without->panel_images.help_pages.empty());
}

} // namespace
} // namespace saltmarch
