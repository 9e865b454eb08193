// The game screen's small rules as tables: the status line's codes, slot
// icons and marks, the group grid, the load lists' slots, thumb offsets,
// the big slot's lines, button faces, the progress clock, slider steps and
// the screen shake.

#include "game/assets/text_font.hpp"
#include "game/render/canvas.hpp"
#include "game/ui/command_panel.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/interface_parts.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/object_panel.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/ui/block_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// An ampersand and a hex digit choose the font for what follows, and F goes back to font 0. The
// code takes one character, so "&Ffish" keeps its "fish". A doubled ampersand prints one, while a
// lone one at the end or before any other letter is dropped. Codes in a row leave no empty
// segments behind.
TEST(StatusSegments, CodesSwitchFontsAndVanish) {
    struct Row {
        std::string text;
        std::vector<StatusSegment> want;
    };
    const std::vector<Row> rows{
        {"plain", {{0, "plain"}}},
        {"&2red&Fback", {{2, "red"}, {0, "back"}}},
        {"&2a&Ffish", {{2, "a"}, {0, "fish"}}},
        {"a&&b", {{0, "a&b"}}},
        {"end&", {{0, "end"}}},
        {"&e&xy", {{14, "xy"}}},
        {"&1&2z", {{2, "z"}}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(status_segments(row.text), row.want);
    }
}

// Flags default to 2, the first look. Passing 1 asks for the other look, and 0 makes an entry that
// the load lists leave out.
load_panel::Entry flagged_entry(std::uint8_t cat, std::uint8_t sub, std::uint8_t flags = 2) {
    return load_panel::Entry{
        .cat = cat, .sub = sub, .flags = flags, .count = 0, .bar = {}, .cargo = {}};
}

TEST(SlotIcon, ByCategoryAndLook) {
    struct Row {
        load_panel::Entry e;
        std::uint32_t base;
        std::uint32_t want;
    };
    // Categories are single bits, so 3, which sets two, gives icon 0 just as 0 does. The base
    // comes back unchanged for category 1 with sub 0. The look can change the icon: category 1
    // with sub 5 is 3 under flags 2 but 18 under flags 1.
    const std::vector<Row> rows{
        {flagged_entry(1, 0), 10, 10},   {flagged_entry(1, 2, 3), 13, 30},
        {flagged_entry(1, 5), 10, 3},    {flagged_entry(1, 5, 1), 10, 18},
        {flagged_entry(1, 12), 10, 79},  {flagged_entry(1, 15), 10, 0},
        {flagged_entry(2, 1), 10, 35},   {flagged_entry(2, 1, 1), 10, 33},
        {flagged_entry(4, 2), 10, 37},   {flagged_entry(8, 0), 10, 32},
        {flagged_entry(16, 3), 10, 45},  {flagged_entry(32, 4), 10, 52},
        {flagged_entry(64, 6), 10, 58},  {flagged_entry(64, 9), 10, 60},
        {flagged_entry(64, 17), 10, 78}, {flagged_entry(64, 18), 10, 68},
        {flagged_entry(64, 40), 10, 58}, {flagged_entry(64, 9, 1), 10, 57},
        {flagged_entry(128, 0), 10, 46}, {flagged_entry(3, 0), 10, 0},
        {flagged_entry(0, 0), 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << int{row.e.cat} << "/" << int{row.e.sub} << "/" << int{row.e.flags});
        EXPECT_EQ(slot_icon(row.e, row.base), row.want);
    }
}

// Each of the three bits in 0x1C adds one mark from a pair, the even one when bit 0x02 is set and
// the odd one otherwise. 0x08 alone gives 5, the odd mark of the last pair. The two lowest bits
// add no mark of their own.
TEST(SlotMarks, BitsTwoFourThreeAndTheFirstLook) {
    EXPECT_EQ(slot_marks(0x1C | 2), (std::vector<std::uint8_t>{0, 2, 4}));
    EXPECT_EQ(slot_marks(0x1C), (std::vector<std::uint8_t>{1, 3, 5}));
    EXPECT_EQ(slot_marks(0x08), (std::vector<std::uint8_t>{5}));
    EXPECT_TRUE(slot_marks(0x03).empty());
}

// The window holds the first entry, the end, the rows of four and the largest scroll. Past 16
// entries it shrinks to 12, and the scroll limit is the count less 12 but at least 6. So 17
// entries scrolled to 99 start at 6 and end at 17, one short of a full window.
TEST(GroupWindow, SixteenFitAndSeventeenScroll) {
    EXPECT_EQ(group_window(16, 5), (GroupWindow{0, 16, 4, 6}));
    EXPECT_EQ(group_window(17, 0), (GroupWindow{0, 12, 3, 6}));
    EXPECT_EQ(group_window(17, 99), (GroupWindow{6, 17, 3, 6}));
    EXPECT_EQ(group_window(30, 3), (GroupWindow{3, 15, 3, 18}));
    const auto grid = group_icon_layout(0, 16, 4);
    ASSERT_EQ(grid.size(), 16U);
    // Entry 5 is column 1 of row 1. Columns are 48 apart and rows 47, which puts entry 15 two of
    // each further on.
    EXPECT_EQ(grid[5], (IconPlace{5, 58, 258}));
    EXPECT_EQ(grid[15], (IconPlace{15, 154, 352}));
}

// Bit 0x10 on the first entry makes it the list's head, which is laid out apart from the others.
// The count must be at least 1, because an empty vector has no front.
std::vector<load_panel::Entry> head_list(std::size_t n) {
    std::vector<load_panel::Entry> list(n, flagged_entry(1, 3));
    list.front().flags = 0x12;
    return list;
}

TEST(LoadSlots, HeadListsOfTenElevenAndTwelve) {
    // Ten entries still fit the full grid, with the head at the left of the bottom row.
    const auto ten = load_slots(head_list(10), 0, 0);
    ASSERT_EQ(ten.size(), 10U);
    EXPECT_EQ(ten[0], (LoadSlot{0, 9, 312}));
    EXPECT_EQ(ten[9], (LoadSlot{9, 153, 312}));
    // From eleven on, the list scrolls: the head stays and six others show beside it, in two
    // columns 53 apart and three rows 51 apart.
    const auto eleven = load_slots(head_list(11), 0, 0);
    ASSERT_EQ(eleven.size(), 7U);
    EXPECT_EQ(eleven[1], (LoadSlot{1, 62, 210}));
    EXPECT_EQ(eleven[6], (LoadSlot{6, 115, 312}));
    // m = 11: the first shown position stops at 6, the last row shows entry 11 alone.
    const auto twelve = load_slots(head_list(12), 1, 50);
    ASSERT_EQ(twelve.size(), 6U);
    EXPECT_EQ(twelve.back(), (LoadSlot{11, 62, 404 + 102}));
    std::vector<load_panel::Entry> plain(12, flagged_entry(16, 0));
    // An entry with flags 0 takes no slot, so entry 3 moves up into the third place. The eleven
    // left are one more than the grid holds, so the last shown is entry 10.
    plain[2].flags = 0;
    const auto holes = load_slots(plain, 0, 0);
    ASSERT_EQ(holes.size(), 10U);
    EXPECT_EQ(holes[0], (LoadSlot{0, 57, 210}));
    // The top row has two places and the rows below four, so the third slot already begins the
    // second row.
    EXPECT_EQ(holes[2], (LoadSlot{3, 9, 261}));
    EXPECT_EQ(holes.back().entry, 10U);
    // The second list's plain slots are the same grid, lower down.
    const auto lower = load_slots(plain, 1, 0);
    ASSERT_EQ(lower.size(), holes.size());
    for (std::size_t i = 0; i < lower.size(); ++i)
        EXPECT_EQ(lower[i], (LoadSlot{holes[i].entry, holes[i].x, holes[i].y + 404 - 210}));
}

TEST(PanelIcons, ShownEntriesFromTheFirstUpToTheCountFourToARow) {
    const std::array<bool, 7> shown{true, false, true, true, true, true, true};
    // Icons wrap after x 153 to x 9, 51 lower. A count beyond the list is harmless: of seven
    // entries one is hidden, leaving six. Starting past the end gives nothing.
    EXPECT_EQ(layout_panel_icons(shown, 2, 3),
              (std::vector<PanelIcon>{{2, 105, 210}, {3, 153, 210}, {4, 9, 261}}));
    EXPECT_EQ(layout_panel_icons(shown, 0, 99).size(), 6U);
    EXPECT_TRUE(layout_panel_icons(shown, 7, 3).empty());
    EXPECT_TRUE(layout_panel_icons(shown, 0, 0).empty());
}

// A hit holds a kind, a list and an entry. Kind 0 is a slot, 3 and 4 are the scroll arrows, 1, 2
// and 5 are the buttons, and -1 is a miss.
TEST(LoadPanelHit, ButtonsArrowsSlotsAndTheGap) {
    LoadPanel panel;
    // Eleven entries make the first list scroll, which the two arrow checks need.
    panel.lists[0] = head_list(11);
    panel.lists[1] = {flagged_entry(16, 0)};
    const std::array<std::uint64_t, 2> scrolls{0, 0};
    EXPECT_EQ(load_panel_hit(panel, scrolls, 4, 365).kind, 1);
    EXPECT_EQ(load_panel_hit(panel, scrolls, 204, 398).kind, 2);
    EXPECT_EQ(load_panel_hit(panel, scrolls, 104, 370).kind, 5);
    EXPECT_EQ(load_panel_hit(panel, scrolls, 172, 216), (LoadHit{3, 0, 0}));
    EXPECT_EQ(load_panel_hit(panel, scrolls, 193, 355), (LoadHit{4, 0, 0}));
    // These points are the top left corners that load_slots gives for entry 1 of a scrolling head
    // list and for the first slot of the lower list, so drawing and hit testing must move
    // together.
    EXPECT_EQ(load_panel_hit(panel, scrolls, 62, 210), (LoadHit{0, 0, 1}));
    EXPECT_EQ(load_panel_hit(panel, scrolls, 57, 404), (LoadHit{0, 1, 0}));
    EXPECT_EQ(load_panel_hit(panel, scrolls, 208, 300).kind, -1);
}

// The offset is the free track times the position over the maximum: (96 - 22) * 3 / 6 = 37. A
// position past the maximum counts as the maximum, so 60 gives the whole 74. A thumb longer than
// its track would give a negative offset and stays at 0.
TEST(ThumbOffset, NeverBelowZeroAndZeroMaximumDividesByOne) {
    EXPECT_EQ(thumb_offset(96, 22, 3, 6), 37);
    EXPECT_EQ(thumb_offset(96, 22, 60, 6), 74);
    EXPECT_EQ(thumb_offset(96, 120, 3, 6), 0);
    EXPECT_EQ(thumb_offset(96, 22, 5, 0), 0);
}

TEST(BigSlotLines, ParagraphsWordsAndTheClosingSpace) {
    // One column per character, 7 high, spacing 1.
    const TextFont font = test::block_font(1, 7, 0xFFFFFF);
    // Each character is 1 wide with spacing 1: n characters are 2n − 1 wide.
    const auto two = big_slot_lines(font, "Oar#Sail");
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[0], (SlotLine{"Oar ", 7}));
    EXPECT_EQ(two[1], (SlotLine{"Sail ", 9}));
    const auto empty = big_slot_lines(font, "a##b");
    ASSERT_EQ(empty.size(), 3U);
    // The closing space of an empty paragraph goes with its leading spaces.
    EXPECT_EQ(empty[1], (SlotLine{"", 0}));
    // 41 characters are 81 wide: no closing space fits, and a long word breaks the line.
    const std::string long_word(41, 'x');
    const auto wide = big_slot_lines(font, "ab " + long_word);
    ASSERT_EQ(wide.size(), 2U);
    EXPECT_EQ(wide[0].text, "ab ");
    EXPECT_EQ(wide[1].text, long_word);
}

// The last frame of four is the disabled face, so hovering cycles through the other three: frame 1
// at 60 and back to 0 at 180. Two frames leave nothing to cycle, and with a single frame even a
// disabled button uses frame 0.
TEST(ButtonFace, HoverAnimatesOnlyWithMoreThanTwoFrames) {
    struct Row {
        std::size_t frames;
        bool enabled, hovered, animating;
        std::uint64_t now;
        std::size_t want;
    };
    const std::vector<Row> rows{
        {4, true, true, true, 0, 0},   {4, true, true, true, 60, 1},
        {4, true, true, true, 180, 0}, {2, true, true, true, 60, 0},
        {4, true, false, true, 60, 0}, {4, true, true, false, 60, 0},
        {4, false, true, true, 60, 3}, {1, false, false, false, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(button_face_frame(r.frames, r.enabled, r.hovered, r.animating, r.now), r.want)
            << r.frames << " " << r.enabled << r.hovered << r.animating << " " << r.now;
    }
}

// Darkening swaps colours through the map, so the canvas is first filled with 1, the map's one
// key, and each darkened pixel becomes 2.
TEST(ProgressClock, HalfDoneDarkensTheLeftHalfAt74Pixels) {
    Canvas canvas = make_canvas(120, 100);
    canvas.pixels.assign(canvas.pixels.size(), 1U);
    const std::map<std::uint32_t, std::uint32_t> remap{{1U, 2U}};
    draw_progress_clock(canvas, remap, 10.0F, 5.0F, 1.5F, 0.5F);
    // Columns 0 to 35 lie left of the centre line (c / 1.5 < 24), 37 on right of it.
    for (std::uint32_t y = 0; y < 100; ++y) {
        for (std::uint32_t x = 0; x < 120; ++x) {
            const bool darkened = canvas.pixels[y * 120 + x] == 2U;
            const bool square = y >= 5 && y < 79 && x >= 10 && x < 84;
            // Column 46 is 36 into the square, and 36 / 1.5 is exactly 24, on the centre line. It
            // is left out of both checks, as either answer there is acceptable.
            if (!square || x > 46) {
                ASSERT_FALSE(darkened) << x << "," << y;
            } else if (x < 46) {
                ASSERT_TRUE(darkened) << x << "," << y;
            }
        }
    }
    // Off the canvas nothing is visited, and a finished clock draws nothing.
    draw_progress_clock(canvas, remap, -60.0F, -60.0F, 2.0F, 0.0F);
    Canvas done = make_canvas(60, 60);
    // The new canvas is all 0 and the map turns 0 into 9, so a single 9 would mean that the
    // finished clock had drawn.
    draw_progress_clock(done, {{0U, 9U}}, 0.0F, 0.0F, 1.0F, 1.0F);
    EXPECT_EQ(std::count(done.pixels.begin(), done.pixels.end(), 9U), 0);
}

// Values are turned into steps for drawing and back again when a step is set. Speeds run
// backwards, so a smaller value is a higher step: game speed 0 draws at 9. Values outside the
// range draw at 0, and volumes are their own step.
TEST(SliderSteps, DrawnStepsAndWhatAStepSets) {
    struct Row {
        std::uint8_t kind;
        PanelSettings settings;
        std::uint32_t drawn;
    };
    // Starts from default settings and changes one field, so a row depends on nothing but the
    // value it names.
    const auto with = [](auto set) {
        PanelSettings s;
        set(s);
        return s;
    };
    const std::vector<Row> rows{
        {1, with([](PanelSettings& s) { s.mouse_scroll = 59; }), 8},
        {1, with([](PanelSettings& s) { s.mouse_scroll = 200; }), 0},
        {1, with([](PanelSettings& s) { s.mouse_scroll = 29; }), 9},
        {1, with([](PanelSettings& s) { s.mouse_scroll = 9; }), 0},
        {1, with([](PanelSettings& s) { s.mouse_scroll = 5000; }), 0},
        {0, with([](PanelSettings& s) { s.game_speed = 0; }), 9},
        {0, with([](PanelSettings& s) { s.game_speed = 12; }), 0},
        {2, with([](PanelSettings& s) { s.key_scroll = 14; }), 9},
        {3, with([](PanelSettings& s) { s.chat_speed = 20; }), 0},
        {4, with([](PanelSettings& s) { s.chat_lines = 2; }), 0},
        {8, with([](PanelSettings& s) { s.master_volume = 1234; }), 1234},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(slider_drawn_step(r.settings, r.kind), r.drawn) << int{r.kind};
    }
    // One settings object goes through all the calls, and each check reads the field that was just
    // set.
    PanelSettings s;
    set_slider_step(s, 0, 0);
    EXPECT_EQ(s.game_speed, 9);
    set_slider_step(s, 0, 8);
    EXPECT_EQ(s.game_speed, 1);
    // Scroll steps are 30 apart and end at 29 for step 9, which is why 59 is drawn at step 8
    // above.
    set_slider_step(s, 1, 9);
    EXPECT_EQ(s.mouse_scroll, 29U);
    set_slider_step(s, 3, 12);
    EXPECT_EQ(s.chat_speed, 3);
    // Chat lines are the step plus 3, so 22 gives 25, and the 2 lines drawn above stop at step 0
    // instead of going below it.
    set_slider_step(s, 4, 22);
    EXPECT_EQ(s.chat_lines, 25);
    // Volumes are capped at 4000.
    set_slider_step(s, 6, 9000);
    EXPECT_EQ(s.effects_volume, 4000);
}

// The offset depends on the time since the shake began, in falling swings of 10, -5 and 3, and is
// 0 again by 140. No shake at all also gives 0.
TEST(ScreenShake, MovesTheCameraDownThenUpThenDown) {
    EXPECT_EQ(shake_offset(std::nullopt), 0.0F);
    EXPECT_EQ(shake_offset(0.0F), 10.0F);
    EXPECT_EQ(shake_offset(50.0F), -5.0F);
    EXPECT_EQ(shake_offset(120.0F), 3.0F);
    EXPECT_EQ(shake_offset(140.0F), 0.0F);
    // Comparisons with NaN are false, so the function must end in 0 when no time range matches, or
    // the camera would be moved by a bad time.
    EXPECT_EQ(shake_offset(NAN), 0.0F);
}

} // namespace
} // namespace saltmarch
