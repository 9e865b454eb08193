// What a press on the settings panel does to the application's fields, and
// the effects it hands the application.

#include "game/render/canvas.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

namespace fx = panel_effects;

// Entry i is named "save i", so an expected name such as "save 16" also shows which index was
// used. With n games the last valid index is n - 1.
PanelFields with_saves(std::size_t n) {
    PanelFields f;
    for (std::size_t i = 0; i < n; ++i)
        f.save_names.push_back("save " + std::to_string(i));
    return f;
}

// Starts from the default settings and changes one field. An expected SettingsChanged carries the
// whole structure, so a press that altered a second setting would fail the comparison too.
PanelSettings with_settings(void (*set)(PanelSettings&)) {
    PanelSettings s;
    set(s);
    return s;
}

// One press per row, each on fresh fields. A press may change the fields, return effects for the
// application to carry out, or do both; the row states both sides, so an effect too many fails as
// much as a missing one.
TEST(SettingsPress, EachKindChangesItsFieldsAndReturnsItsEffects) {
    struct Row {
        const char* label;
        PanelHit hit;
        PanelEffects effects;
        // Looks at the fields after the press. Rows that expect only effects pass an empty
        // function, because the loop calls it without testing whether it is set.
        std::function<void(const PanelFields&)> check;
        // Set before the press.
        std::optional<std::uint64_t> chosen{};
        // In these rows the mode matters to FileActionHit: Save takes the typed name, while Load
        // and Delete take the name of the chosen entry and return nothing without a valid choice.
        FileMode mode = FileMode::Save;
    };
    // The rows rely on the fields the loop sets up: 17 saved games, so index 16 is the last and 17
    // or 40 is past the end, and a typed name. Restart, main menu and quit return no effect; they
    // only record which confirmation is pending. The modern mouse box is no part of PanelSettings,
    // so it reports its own two effects and no SettingsChanged. Pressing the music source already
    // in use returns nothing, which keeps the application from being told of a change that did not
    // happen.
    const std::vector<Row> rows{
        {"tab",
         TabHit{3},
         {fx::ListsStale{}},
         [](const PanelFields& f) { EXPECT_EQ(f.panel_tab, PanelTab::Sound); }},
        {"mode",
         ChooserHit{2},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.file_mode, FileMode::Delete); }},
        {"row",
         SavedGameHit{1},
         {},
         [](const PanelFields& f) {
             EXPECT_EQ(f.chosen_save, 1U);
             // Choosing a row also copies its name over the typed one, so a save made afterwards
             // would go under the chosen name.
             EXPECT_EQ(f.save_name, "save 1");
         }},
        {"row past the end",
         SavedGameHit{40},
         {},
         [](const PanelFields& f) { EXPECT_FALSE(f.chosen_save); }},
        {"arrow up at the top",
         ScrollArrowHit{-1},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 0U); }},
        {"arrow down",
         ScrollArrowHit{1},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 1U); }},
        {"track",
         ScrollTrackHit{4},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.save_scroll, 4U); }},
        {"save under the typed name",
         FileActionHit{},
         {fx::FileAction{FileMode::Save, "typed"}},
         [](const PanelFields&) {}},
        {"load the chosen game",
         FileActionHit{},
         {fx::FileAction{FileMode::Load, "save 2"}},
         [](const PanelFields&) {},
         2,
         FileMode::Load},
        {"delete the chosen game",
         FileActionHit{},
         {fx::FileAction{FileMode::Delete, "save 16"}},
         [](const PanelFields&) {},
         16,
         FileMode::Delete},
        {"load without a choice",
         FileActionHit{},
         {},
         [](const PanelFields&) {},
         {},
         FileMode::Load},
        {"delete past the list",
         FileActionHit{},
         {},
         [](const PanelFields&) {},
         17,
         FileMode::Delete},
        {"restart",
         RestartHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, ConfirmBox::Restart); }},
        {"main menu",
         MainMenuHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, ConfirmBox::MainMenu); }},
        {"quit",
         QuitHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.pending_confirm, ConfirmBox::Quit); }},
        {"slider",
         SliderHit{1, 9},
         {fx::SettingsChanged{with_settings([](PanelSettings& s) { s.mouse_scroll = 29; })}},
         [](const PanelFields& f) {
             // The press makes the slider active, which is what later drags act on. Step 9 is the
             // last of this slider's ten, and 29 is its last value.
             EXPECT_EQ(f.active_slider, SliderKind::MouseScroll);
             EXPECT_EQ(f.panels.mouse_scroll, 29U);
         }},
        {"check box",
         CheckBoxHit{4},
         {fx::SettingsChanged{with_settings([](PanelSettings& s) { s.lighting = false; })}},
         [](const PanelFields& f) { EXPECT_FALSE(f.panels.lighting); }},
        {"sound box",
         CheckBoxHit{9},
         {fx::SettingsChanged{with_settings([](PanelSettings& s) { s.ambient_sounds = false; })}},
         [](const PanelFields& f) { EXPECT_FALSE(f.panels.ambient_sounds); }},
        {"modern mouse",
         CheckBoxHit{6},
         {fx::MouseModeChanged{true}, fx::StatusText{"Modern mouse: right click gives orders"}},
         [](const PanelFields& f) { EXPECT_TRUE(f.modern_mouse); }},
        {"bar left",
         ChoiceHit{true},
         {fx::SettingsChanged{with_settings([](PanelSettings& s) { s.bar_left = true; })}},
         [](const PanelFields& f) { EXPECT_TRUE(f.panels.bar_left); }},
        {"same music",
         MusicHit{Music::Cd},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.panels.music, Music::Cd); }},
        {"other music",
         MusicHit{Music::None},
         {fx::SettingsChanged{with_settings([](PanelSettings& s) { s.music = Music::None; })},
          fx::MusicChanged{Music::None}},
         [](const PanelFields& f) { EXPECT_EQ(f.panels.music, Music::None); }},
        {"help up at 0",
         HelpLeftHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.help_scroll, 0U); }},
        {"help down",
         HelpRightHit{},
         {},
         [](const PanelFields& f) { EXPECT_EQ(f.help_scroll, 1U); }},
        {"help mode",
         HelpBottomHit{true},
         {},
         [](const PanelFields& f) {
             // The button sets the mode directly instead of toggling it; true stands for the
             // picture pages.
             EXPECT_EQ(f.help_mode, HelpMode::Pages);
             EXPECT_EQ(f.help_page, 0U);
         }},
        {"link",
         HelpLinkHit{3},
         {},
         [](const PanelFields& f) {
             // A link does two things at once: it leaves the task list and opens its page. Index 3
             // is within the 5 pages passed to the press.
             EXPECT_EQ(f.help_mode, HelpMode::Pages);
             EXPECT_EQ(f.help_page, 3U);
         }},
        {"nothing", NoBarHit{}, {}, [](const PanelFields&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Built anew for each row, since a press changes the fields and would otherwise leak
        // scroll, mode or choice into the next row. Seventeen is one more than the list shows, so
        // the list can scroll by exactly one.
        PanelFields fields = with_saves(17);
        fields.save_name = "typed";
        fields.chosen_save = row.chosen;
        fields.file_mode = row.mode;
        // The help limits come from the caller. With 30 lines and 22 to a page there is room to
        // scroll, so the "help down" row can move from 0 to 1.
        const PanelEffects effects = press_settings_panel(
            fields, row.hit, HelpCounts{.pages = 5, .lines = 30, .lines_per_page = 22});
        // The pressed region is stored even when the press changes nothing else, as with a row
        // past the end or NoBarHit.
        EXPECT_EQ(fields.panel_pressed, row.hit);
        EXPECT_EQ(effects, row.effects);
        row.check(fields);
    }
}

// The arrows stop at the number of saves minus the 16 shown: 16 - 16 = 0 and 17 - 16 = 1. Three
// presses down therefore leave the scroll at 1, and a second press up at 0 must not wrap the
// unsigned value.
TEST(SettingsPress, SixteenSavesDoNotScrollSeventeenScrollByOne) {
    PanelFields sixteen = with_saves(16);
    EXPECT_TRUE(press_settings_panel(sixteen, ScrollArrowHit{1}, {}).empty());
    EXPECT_EQ(sixteen.save_scroll, 0U);
    PanelFields seventeen = with_saves(17);
    for (int i = 0; i < 3; ++i)
        (void)press_settings_panel(seventeen, ScrollArrowHit{1}, {});
    EXPECT_EQ(seventeen.save_scroll, 1U);
    (void)press_settings_panel(seventeen, ScrollArrowHit{-1}, {});
    (void)press_settings_panel(seventeen, ScrollArrowHit{-1}, {});
    EXPECT_EQ(seventeen.save_scroll, 0U);
}

// The right arrow moves help_page in page mode and help_scroll in task mode, each with its own
// limit taken from HelpCounts.
TEST(SettingsPress, HelpPagesAndTaskLinesStopAtTheirEnds) {
    PanelFields fields;
    fields.help_mode = HelpMode::Pages;
    const HelpCounts counts{.pages = 2, .lines = 10, .lines_per_page = 22};
    for (int i = 0; i < 4; ++i)
        (void)press_settings_panel(fields, HelpRightHit{}, counts);
    // Four presses with 2 pages stop at index 1, the last page.
    EXPECT_EQ(fields.help_page, 1U);
    (void)press_settings_panel(fields, HelpRightHit{}, HelpCounts{});
    // With default counts the page goes back to 0 instead of keeping an index that no longer has a
    // page behind it.
    EXPECT_EQ(fields.help_page, 0U);
    fields.help_mode = HelpMode::Tasks;
    (void)press_settings_panel(fields, HelpRightHit{}, counts);
    // Ten lines fit in a page of 22, so there is nothing to scroll. The unsigned difference 10 -
    // 22 would be a huge limit if it were taken as it stands.
    EXPECT_EQ(fields.help_scroll, 0U);
}

// A drag acts on the slider that the press made active, here number 5, the music volume, whose
// steps equal its values in this test.
TEST(SettingsDrag, ChangesTheSettingsOnlyWhenTheSettingChanges) {
    PanelFields fields;
    (void)press_settings_panel(fields, SliderHit{5, 100}, {});
    // The press already set step 100, so the same step returns no effect. Without this, holding
    // the mouse still would report a change at each call.
    EXPECT_TRUE(drag_settings_slider(fields, 100).empty());
    const PanelEffects moved = drag_settings_slider(fields, 200);
    EXPECT_EQ(fields.panels.music_volume, 200);
    // The effect carries a copy of the settings as they stand after the drag, not only the changed
    // field.
    EXPECT_EQ(moved, (PanelEffects{fx::SettingsChanged{fields.panels}}));
    // With no active slider a drag is ignored: 300 is a valid volume, yet the value stays at 200.
    fields.active_slider = SliderKind::None;
    EXPECT_TRUE(drag_settings_slider(fields, 300).empty());
    EXPECT_EQ(fields.panels.music_volume, 200);
}

// Each slider from its first step to its last, past the last, and the same
// step again, which changes nothing and so writes nothing.
TEST(SettingsDrag, TheNineSlidersFromFirstToLastStep) {
    struct Row {
        std::uint8_t kind;
        // The values at the first and last step. On the first four sliders the value falls as the
        // step rises, so first is the larger number.
        std::uint32_t first, last;
    };
    // Maps a slider's number to its setting. The order of this array must match the numbering of
    // SliderKind, because kind is used as the index; the table below stays within 0 to 8.
    const auto value = [](const PanelSettings& p, std::uint8_t kind) -> std::uint32_t {
        const std::uint32_t values[] = {p.game_speed,     p.mouse_scroll, p.key_scroll,
                                        p.chat_speed,     p.chat_lines,   p.music_volume,
                                        p.effects_volume, p.wave_volume,  p.master_volume};
        return values[kind];
    };
    for (const Row& row :
         {Row{0, 9, 1}, Row{1, 200, 29}, Row{2, 95, 14}, Row{3, 15, 3}, Row{4, 3, 25},
          Row{5, 0, 4000}, Row{6, 0, 4000}, Row{7, 0, 4000}, Row{8, 0, 4000}}) {
        SCOPED_TRACE(int{row.kind});
        PanelFields fields;
        // Set directly, so the test needs no press and starts from the default settings.
        fields.active_slider = SliderKind{row.kind};
        (void)drag_settings_slider(fields, 0);
        // Only the value is checked here. Whether step 0 returns an effect depends on the default,
        // which may already equal the first value.
        EXPECT_EQ(value(fields.panels, row.kind), row.first);
        // slider_steps holds counts, so the last step is one less: ten steps run from 0 to 9.
        const auto last = static_cast<std::int32_t>(slider_steps[row.kind] - 1);
        // Moving from the first step to the last changes the value on each of the nine sliders,
        // which yields a single effect.
        EXPECT_EQ(drag_settings_slider(fields, last).size(), 1U);
        EXPECT_EQ(value(fields.panels, row.kind), row.last);
        EXPECT_TRUE(drag_settings_slider(fields, last).empty());
        // A step 50 past the end is held to the last one. The setting then keeps its value, and so
        // no effect is returned.
        EXPECT_TRUE(drag_settings_slider(fields, last + 50).empty());
    }
    PanelFields fields;
    // The sliders above are numbered 0 to 8, so 9 belongs to none of them. The drag must return
    // nothing instead of reading past the end of a table.
    fields.active_slider = SliderKind{9};
    EXPECT_TRUE(drag_settings_slider(fields, 3).empty());
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Each press region at its first and last pixel, and just past it.
TEST(SettingsHit, RegionsIncludeTheirFirstValueAndExcludeTheLast) {
    // Tests one pixel against a bar in the given state, with default pictures and the list
    // unscrolled. The saves default to 0, so the rows that aim at the list pass 20 games to have
    // entries under indices 0 and 16.
    const auto at = [](std::uint8_t panel, std::int32_t x, std::int32_t y,
                       std::uint64_t saves = 0) {
        return bar_hit_test(BarState{.panel = panel,
                                     .saved_games = saves,
                                     .first_row = 0,
                                     .help_page = std::nullopt,
                                     .music = Music::Cd},
                            BarPictures{}, Pixel{x, y});
    };
    struct Row {
        const char* label;
        PanelHit got;
        PanelHit want;
    };
    // A region's last pixel is its start plus its size minus one. The check box at x 17 and y 205
    // is 20 pixels square: 36 and 224 still hit it, 37 misses. Where two regions touch, the second
    // starts on the next pixel, as with the save mode ending at x 70 and the load mode starting at
    // 71. The tab row answers over an open page as well, from y 558 down.
    const std::vector<Row> rows{
        {"tab row first", at(2, 0, 558), TabHit{0}},
        {"tab row last", at(2, 43, 599), TabHit{0}},
        {"the next tab", at(2, 44, 599), TabHit{1}},
        {"tab row first over a page", at(1, 5, 558), TabHit{0}},
        {"above the tab row", at(0, 5, 557), NoBarHit{}},
        {"save mode first", at(1, 5, 388), ChooserHit{0}},
        {"save mode last", at(1, 70, 457), ChooserHit{0}},
        {"load mode first", at(1, 71, 388), ChooserHit{1}},
        {"action first", at(1, 9, 340), FileActionHit{}},
        {"action last", at(1, 30, 361), FileActionHit{}},
        {"quit last", at(1, 127, 531), QuitHit{}},
        {"row first", at(1, 14, 44, 20), SavedGameHit{0}},
        {"row last", at(1, 153, 323, 20), SavedGameHit{16}},
        {"row past", at(1, 154, 100, 20), NoBarHit{}},
        {"settings box first", at(2, 17, 205), CheckBoxHit{0}},
        {"settings box last", at(2, 36, 224), CheckBoxHit{0}},
        {"settings box past", at(2, 37, 224), NoBarHit{}},
        {"bar left last", at(2, 36, 359), ChoiceHit{true}},
        {"between the bar sides", at(2, 20, 360), NoBarHit{}},
        {"source first", at(3, 10, 25), MusicHit{Music::None}},
        {"source last", at(3, 29, 44), MusicHit{Music::None}},
        {"between sources", at(3, 20, 45), NoBarHit{}},
        {"help task first", at(4, 3, 513), HelpBottomHit{false}},
        {"help task last", at(4, 102, 556), HelpBottomHit{false}},
        {"help pictures first", at(4, 103, 513), HelpBottomHit{true}},
        {"help up first", at(4, 10, 460), HelpLeftHit{}},
        {"help up last", at(4, 99, 505), HelpLeftHit{}},
        {"help down last", at(4, 197, 505), HelpRightHit{}},
        {"below the help arrows", at(4, 50, 506), NoBarHit{}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.want) << row.label;
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// One flat colour per picture, so a single pixel read back from the canvas tells which picture was
// drawn there. The width is widened before the multiplication, so the product is not cut to 32
// bits.
Image plain(std::uint32_t w, std::uint32_t h, std::uint32_t colour) {
    return Image{
        .pixels = std::vector<StoredPixel>(std::size_t{w} * h, colour), .width = w, .height = h};
}

// Pixels are stored row by row: (44, 599) on a canvas 208 wide is index 599 x 208 + 44. Nothing
// checks the range, so x and y must lie inside the canvas.
std::uint32_t at(const Canvas& c, std::uint32_t x, std::uint32_t y) {
    return c.pixels[std::size_t{y} * c.width + x];
}

// Tabs are not in the order of their picture groups: from left to right they use groups 0, 4, 1, 2
// and 3. A tab takes its second picture when it is open or under the pointer.
TEST(SettingsPanelDrawing, TheFileTabShowsTheFifthGroupAndTheHoveredTabLights) {
    PanelImages images;
    for (std::uint32_t g = 0; g < 5; ++g) {
        images.tabs[g][0] = plain(41, 42, 0x100000 * (g + 1));
        // The lit picture differs from the unlit one by 1 in its colour: group 4 gives 0x500000
        // unlit and 0x500001 lit.
        images.tabs[g][1] = plain(41, 42, 0x100000 * (g + 1) + 1);
    }
    Canvas canvas = make_canvas(208, 600);
    const TextFont font{};
    SettingsPanelState state;
    state.tab = PanelTab::File;
    // The pointer at x 130 is inside the sound tab, which starts at 126 and is 41 pixels wide. The
    // open tab is the file tab, so two tabs are lit in the same drawing.
    draw_settings_panel(images, canvas, 0.0F, 1.0F, state, font, BarPointer{130, 580});
    EXPECT_EQ(at(canvas, 0, 558), 0x100000U);   // object: group 0, not lit
    EXPECT_EQ(at(canvas, 44, 599), 0x500001U);  // file: group 4, open
    EXPECT_EQ(at(canvas, 85, 558), 0x200000U);  // settings: group 1
    EXPECT_EQ(at(canvas, 126, 558), 0x300001U); // sound: group 2, under the pointer
    EXPECT_EQ(at(canvas, 167, 558), 0x400000U); // help: group 3
    // The pictures are 42 high and fill rows 558 to 599, down to the canvas edge; the row above
    // must stay untouched.
    EXPECT_EQ(at(canvas, 0, 557), 0U);
}

// A caption starts at x 33 and is 141 wide, and the knob is 20 wide, which leaves the knob 121
// pixels to travel.
TEST(SettingsPanelDrawing, SliderKnobsSitAtTheirDrawnSteps) {
    PanelImages images;
    for (std::uint8_t k = 0; k < 9; ++k)
        images.captions.emplace_back(k, plain(141, 14, 0x111111));
    images.trackbar_knob = std::make_shared<const Image>(plain(20, 14, 0xEEEEEE));
    struct Row {
        const char* label;
        PanelSettings settings;
        std::uint32_t y;
        // The leftmost column of the knob on the canvas, so the caption's start at 33 is included.
        std::uint32_t knob_x;
    };
    const auto with = [](auto set) {
        PanelSettings s;
        set(s);
        return s;
    };
    // The first step puts the knob at 33 itself, not half a step in. A game speed of 0 lies beyond
    // the slider's last value of 1, and the knob stops at 33 + 121 = 154, flush with the caption's
    // right end.
    const std::vector<Row> rows{
        // Step 8 of 10: (8 + 0.5) × (121 / 10) = 102.85.
        {"mouse scroll 59", with([](PanelSettings& s) { s.mouse_scroll = 59; }), 111, 33 + 102},
        {"mouse scroll 200", with([](PanelSettings& s) { s.mouse_scroll = 200; }), 111, 33},
        {"game speed 0", with([](PanelSettings& s) { s.game_speed = 0; }), 68, 33 + 121},
    };
    for (const Row& row : rows) {
        Canvas canvas = make_canvas(208, 600);
        SettingsPanelState state;
        state.tab = PanelTab::Settings;
        state.settings = row.settings;
        draw_settings_panel(images, canvas, 0.0F, 1.0F, state, TextFont{}, std::nullopt);
        EXPECT_EQ(at(canvas, row.knob_x, row.y), 0xEEEEEEU) << row.label;
        // The caption colour can follow the knob only while the caption goes on. At 154 the next
        // column is 174, just past the caption's end, so the check is skipped.
        if (row.knob_x + 20 < 33 + 141) {
            EXPECT_EQ(at(canvas, row.knob_x + 20, row.y), 0x111111U) << row.label;
        }
        // At x 33 the knob covers the caption's first column and has no caption to its left.
        if (row.knob_x > 33) {
            EXPECT_EQ(at(canvas, row.knob_x - 1, row.y), 0x111111U) << row.label;
        }
    }
}

// No knob picture is loaded, so the captions alone show which sliders are drawn.
TEST(SettingsPanelDrawing, WithoutMusicTheMusicVolumeSliderIsAbsent) {
    PanelImages images;
    for (std::uint8_t k = 0; k < 9; ++k)
        images.captions.emplace_back(k, plain(141, 14, 0x111111));
    Canvas canvas = make_canvas(208, 600);
    SettingsPanelState state;
    state.tab = PanelTab::Sound;
    state.settings.music = Music::None;
    draw_settings_panel(images, canvas, 0.0F, 1.0F, state, TextFont{}, std::nullopt);
    EXPECT_EQ(at(canvas, 40, 410), 0U);
    // The slider below keeps its place; it does not move up into the gap the music volume leaves.
    EXPECT_EQ(at(canvas, 40, 445), 0x111111U);
}

// Pictures are drawn 6 pixels to the right of their own x, with y unchanged: x 10 lands at 16, 40
// at 46 and 0 at 6.
TEST(SettingsPanelDrawing, HelpPicturesByPageAndClock) {
    PanelImages images;
    HelpPagePictures first;
    // A still picture, and one of three frames changing every 100 ms.
    first.pictures.push_back(HelpPagePicture{.frames = {plain(4, 4, 0x11)}, .x = 10, .y = 20});
    // number is the time one frame lasts, in milliseconds. The frame is the clock divided by it,
    // modulo the frame count: 250 / 100 = 2 gives the third frame, and 399 / 100 = 3 wraps to the
    // first.
    first.pictures.push_back(
        HelpPagePicture{.frames = {plain(2, 2, 0x21), plain(2, 2, 0x22), plain(2, 2, 0x23)},
                        .x = 40,
                        .y = 50,
                        .number = 100});
    HelpPagePictures second;
    // Without a number there is no period, so the second frame is not reached however late the
    // clock is, and the clock is not divided by zero.
    second.pictures.push_back(
        HelpPagePicture{.frames = {plain(2, 2, 0x31), plain(2, 2, 0x32)}, .x = 0, .y = 0});
    images.help_pages = {first, second};
    const TextFont font{};
    struct Row {
        const char* label;
        std::uint8_t mode;
        std::uint64_t page;
        std::uint64_t now;
        std::uint32_t still;
        std::uint32_t moving;
        std::uint32_t other;
    };
    // The last three columns are the colours expected at the three picture positions; 0 means
    // nothing was drawn. Page 2 is one past the two pages, and mode 0 shows the task list, so
    // neither draws a picture.
    for (const Row& row :
         {Row{"page 0 at 0", 1, 0, 0, 0x11, 0x21, 0},
          Row{"page 0 at 250 ms", 1, 0, 250, 0x11, 0x23, 0},
          Row{"page 0 at 399 ms", 1, 0, 399, 0x11, 0x21, 0},
          Row{"page 1: no period, frame 0", 1, 1, 399, 0, 0, 0x31},
          Row{"past the last page", 1, 2, 0, 0, 0, 0}, Row{"task mode", 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(row.label);
        Canvas canvas = make_canvas(208, 600);
        SettingsPanelState state;
        state.tab = PanelTab::Help;
        state.help_mode = HelpMode{row.mode};
        state.help_page = row.page;
        state.now_ms = row.now;
        draw_settings_panel(images, canvas, 0.0F, 1.0F, state, font, std::nullopt);
        EXPECT_EQ(at(canvas, 16, 20), row.still);
        // The far corner of the 4 by 4 picture, which together with the next check fixes its place
        // and not merely its presence.
        EXPECT_EQ(at(canvas, 16 + 3, 23), row.still);
        EXPECT_EQ(at(canvas, 15, 20), 0u);
        EXPECT_EQ(at(canvas, 46, 50), row.moving);
        EXPECT_EQ(at(canvas, 6, 0), row.other);
    }
}

} // namespace
} // namespace saltmarch
