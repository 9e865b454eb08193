// The common frame of the front-end pages.

#include "game/ui/screen_page.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// finish_page works in place on a filled page. A preset visible_rows above zero is kept; zero is
// replaced by the whole rows that fit the rectangle, or by 15 when there is none. first_row is
// then pulled back so that the last page stays full.
TEST(ScreenPage, RowsShownAndFirstRow) {
    struct Case {
        const char* label;
        std::optional<PageRect> rect;
        std::optional<float> row_height;
        std::uint64_t visible;
        std::size_t lines;
        std::uint64_t first;
        std::uint64_t shown;
        std::uint64_t first_after;
    };
    // A height of 297 over 27 gives 11 rows, and a height of 5 or -50 gives 0 rather than a
    // wrapped unsigned count. Of 40 lines with 15 shown, the first row can be at most 25; 3 lines
    // fit whole, so 9 falls to 0.
    const Case cases[] = {
        {"3 lines, 11 rows", std::nullopt, std::nullopt, 11, 3, 9, 11, 0},
        {"297 / 27", PageRect{8, 245, 155, 297}, 27.0f, 0, 0, 0, 11, 0},
        {"297 without a row height", PageRect{8, 245, 155, 297}, std::nullopt, 0, 0, 0, 11, 0},
        {"5 high", PageRect{8, 245, 155, 5}, std::nullopt, 0, 0, 0, 0, 0},
        {"negative height", PageRect{8, 245, 155, -50}, 27.0f, 0, 0, 0, 0, 0},
        {"no rectangle", std::nullopt, std::nullopt, 0, 40, 30, 15, 25},
        {"30 missions at 25", std::nullopt, std::nullopt, 11, 30, 25, 11, 19},
    };
    for (const Case& c : cases) {
        ScreenPage page;
        page.list_rect = c.rect;
        page.row_height = c.row_height;
        page.visible_rows = c.visible;
        page.lines.assign(c.lines, "x");
        page.first_row = c.first;
        finish_page(page);
        EXPECT_EQ(page.visible_rows, c.shown) << c.label;
        EXPECT_EQ(page.first_row, c.first_after) << c.label;
    }
}

TEST(ScreenPage, SeatKindsAndTypedText) {
    // Kinds above 5 read the same as 5, up to the largest byte, 255.
    const std::pair<unsigned, std::string_view> kinds[] = {
        {0, "Disable"},   {1, "Available"}, {2, "Human"},     {3, "AI Weak"},
        {4, "AI Medium"}, {5, "AI Strong"}, {6, "AI Strong"}, {255, "AI Strong"}};
    const std::uint8_t colours[] = {0, 0, 2, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(seat_kind_text(static_cast<std::uint8_t>(kinds[i].first)), kinds[i].second);
        EXPECT_EQ(seat_kind_colour(static_cast<std::uint8_t>(kinds[i].first)), colours[i]);
    }
    // The count is in characters, not bytes: each Greek letter takes two bytes in UTF-8, so
    // dropping 2 bytes would remove only the first letter.
    EXPECT_EQ(shown_typed_text("Αθήνα", 2), "ήνα");
    EXPECT_EQ(shown_typed_text("abc", 0), "abc");
    EXPECT_EQ(shown_typed_text("abc", 3), "");
    EXPECT_EQ(shown_typed_text("abc", UINT64_MAX), "");
    // With true, the results match (21 - height) / 2 in whole numbers: 6 / 2 = 3, -3 / 2 = -1 and
    // 21 / 2 = 10. With false, a height of 15 gives 10.
    EXPECT_EQ(centred_in_row(false, 15), 10.0f);
    EXPECT_EQ(centred_in_row(true, 15), 3.0f);
    EXPECT_EQ(centred_in_row(true, 24), -1.0f); // toward zero
    EXPECT_EQ(centred_in_row(true, 0), 10.0f);
}

} // namespace
} // namespace saltmarch
