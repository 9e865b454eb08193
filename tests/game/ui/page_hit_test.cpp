// What lies under a point on a front-end page and on the command grid.

#include "game/ui/page_hit.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// The position is the whole pixels past a 7 pixel lead-in, times the count, divided by the length
// less 15, and it stops at the last position. At 152 pixels in, 145 * 10 / 145 = 10 becomes 9.
TEST(PageHit, SliderPositions) {
    struct Case {
        const char* label;
        Slider slider;
        float x, y;
        std::uint64_t position;
    };
    const Slider across{100, 50, 160, 15, 10, 0, PageList::PreviewAcross, false};
    const Slider down{100, 50, 15, 99, 22, 0, PageList::PreviewDown, true};
    // The middle case shows that the pixel is cut to a whole number first: 72 * 10 / 145 gives 4,
    // where 72.5 would give 5. For the huge count the offset is 73, and the expected value splits
    // quotient from remainder because the plain product overflows 64 bits.
    const Case cases[] = {
        {"8th pixel", across, 107.5f, 55, 0},
        {"first past the lead-in", across, 108, 55, 0},
        {"152 pixels in", across, 252, 55, 9},
        {"beyond the track", across, 400, 55, 9},
        {"middle", across, 100 + 7 + 72.5f, 55, 4},
        {"before the slider", across, 50, 55, 0},
        {"vertical reads y", down, 0, 50 + 7 + 42, 11},
        {"one position", Slider{0, 0, 160, 15, 1, 0, PageList::Main, false}, 150, 5, 0},
        {"short track", Slider{0, 0, 10, 15, 5, 0, PageList::Main, false}, 7.5f, 5, 0},
        {"huge count", Slider{0, 0, 160, 15, UINT64_MAX, 0, PageList::Main, false}, 80, 5,
         UINT64_MAX / 145 * 73 + (UINT64_MAX % 145) * 73 / 145},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slider_position(c.slider, c.x, c.y), c.position) << c.label;
}

ScreenPage sample_page() {
    ScreenPage page;
    // The two areas share the square from 30 to 60, so a point there tells which one is tried
    // first.
    page.hotspots = {{10, 10, 50, 50, ScrollAction{PageList::Description, -1}},
                     {30, 30, 50, 50, CornerAction{}}};
    // Both sliders lie on the same spot. The first has no positions, so a hit must fall through it
    // to the second.
    page.sliders = {{200, 10, 15, 99, 0, 0, PageList::Main, true},
                    {200, 10, 15, 99, 5, 0, PageList::Description, true}};
    page.options = {{"Easy", 660, 440, 0}, {"Normal", 660, 470, 1}};
    // The last number is the button's style, which selects the picture whose size bounds the hit
    // area.
    page.buttons = {{"Start", 300, 540, 2}, {"Cancel", 500, 540, 7}};
    page.list_rect = PageRect{8, 245, 155, 100};
    page.row_height = 27.0f;
    page.first_row = 2;
    // Six lines from first row 2 leave a line for the fourth, cut-off row. A miss there is
    // therefore due to the row not fitting whole, not to the list having ended.
    page.lines = {"a", "b", "c", "d", "e", "f"};
    return page;
}

TEST(PageHit, WidgetsInOrder) {
    ButtonSizes sizes{};
    // Just style 3 gets a size. Start's style 2 stays at zero and falls back to the default size.
    sizes[3] = PictureSize{100, 20};
    const ScreenPage page = sample_page();
    const std::array<TabButton, 2> tabs{TabButton{322, 200, false}, TabButton{582, 200, true}};
    struct Case {
        const char* label;
        float x, y;
        MenuAction action;
    };
    // In the slider case the extra pixel matters: 68 * 5 / 84 gives 4, while 67 would give 3. The
    // list holds three whole rows of 27 in its 100 pixels, so 54 down is row 2 + 2 = 4 and 86 down
    // hits nothing.
    const Case cases[] = {
        {"first hotspot wins the overlap", 40, 40, ScrollAction{PageList::Description, -1}},
        {"second hotspot alone", 70, 70, CornerAction{}},
        {"empty slider skipped", 205, 10, SliderAction{PageList::Description, 0}},
        {"slider position", 205, 10 + 7 + 84 * 4.0f / 5 + 1,
         SliderAction{PageList::Description, 4}},
        {"option box", 682, 492, OptionAction{1}},
        {"past the option box", 683, 470, NoAction{}},
        {"default button size", 473, 579, ButtonAction{0}},
        {"style 7 uses style 3's picture", 599, 559, ButtonAction{1}},
        {"below style 3's picture", 510, 560, NoAction{}},
        {"narrow tab", 451, 227, TabAction{0}},
        {"wide tab", 795, 227, TabAction{1}},
        {"row from the list's top", 20, 245, ListRowAction{2}},
        {"third row", 20, 245 + 54, ListRowAction{4}},
        {"partial row hits nothing", 20, 245 + 81 + 5, NoAction{}},
        {"outside the list", 170, 250, NoAction{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_widget(sizes, page, c.x, c.y, tabs), c.action) << c.label;
}

TEST(PageHit, DefaultListRowsAndTheirEnd) {
    ScreenPage page;
    page.lines = {"a", "b", "c"};
    page.first_row = 1;
    struct Case {
        float y;
        MenuAction action;
    };
    const Case cases[] = {
        {110, NoAction{}}, // the 8 pixels above the first row
        {118, ListRowAction{1}}, {144, ListRowAction{2}},
        {170, NoAction{}}, // row index 3 is past the lines
        {519, NoAction{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_widget({}, page, 60, c.y), c.action) << c.y;
}

// Slots are numbered along rows of four, so the second slot of the second row is 5. At zoom 1 the
// first slot spans x 2 to 50, and x 51 is a gap.
TEST(PageHit, CommandGridSlots) {
    ScreenLayout left{};
    left.zoom = 1;
    left.bar_x = 0;
    ScreenLayout right{};
    right.zoom = 2;
    // At zoom 2 offsets from the bar double: x 2 becomes 4, and y 403 becomes 806.
    right.bar_x = 1184;
    struct Case {
        const ScreenLayout* layout;
        float x, y;
        std::optional<std::uint32_t> slot;
    };
    const Case cases[] = {
        {&left, 2, 403, 0},
        {&left, 204, 556, std::nullopt},
        {&left, 203, 555, 11},
        {&left, 50, 420, 0},
        {&left, 51, 420, std::nullopt},
        {&left, 53, 455, 5},
        {&left, 1, 403, std::nullopt},
        {&right, 1184 + 4, 806, 0},
        {&right, 1184 + 106, 910, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command_grid_slot(*c.layout, c.x, c.y), c.slot) << c.x << "," << c.y;
}

} // namespace
} // namespace saltmarch
