// The front-end screens' fixed label lists.

#include "game/ui/menu_lists.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Each entry lies 40 right of and 52 below the one before, starting at (70, 232), so the sixth
// lands at 70 + 5 × 40 = 270 and 232 + 5 × 52 = 492. The style alternates between 0 and 1,
// beginning with 0.
TEST(MenuLists, MainMenuStaircase) {
    const auto items = layout_main_menu(main_menu_texts);
    ASSERT_EQ(items.size(), 6u);
    const std::vector<PageButton> expected = {
        {"Best Conquerors", 70, 232, 0},   {"Start scenario", 110, 284, 1},
        {"Load game", 150, 336, 0},        {"Custom missions", 190, 388, 1},
        {"MultiPlayer game", 230, 440, 0}, {"Quit game", 270, 492, 1},
    };
    EXPECT_EQ(items, expected);
}

TEST(MenuLists, ButtonColumnSteps) {
    const std::vector<std::string_view> texts = {"a", "b", "c", "d", "e", "f", "g", "h"};
    struct Case {
        std::size_t n;
        float step;
    };
    // The step stays 52 while the last button still ends up at or above 520. Six buttons reach 220
    // + 5 × 52 = 480; seven would reach 532, so the 300 available are shared out instead: 300 / 6
    // = 50, and 300 / 7 for eight.
    const std::vector<Case> cases = {
        {1, 52.0f}, {2, 52.0f}, {5, 52.0f}, {6, 52.0f}, {7, 50.0f}, {8, 300.0f / 7.0f},
    };
    for (const Case& c : cases) {
        const auto items = layout_button_column(std::span{texts}.first(c.n), c.n);
        ASSERT_EQ(items.size(), c.n);
        for (std::size_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(items[i].text, texts[i]);
            EXPECT_EQ(items[i].x, 590.0f);
            // The comparison has no tolerance, so a layout that adds up the step button by button
            // could miss it through rounding when the step is 300 / 7.
            EXPECT_EQ(items[i].y, 220.0f + static_cast<float>(i) * c.step) << c.n << " " << i;
            EXPECT_EQ(items[i].style, 0);
        }
        EXPECT_LE(items.back().y, 520.0f) << c.n;
    }
    const auto cancel = layout_button_column(cancel_button_texts, 1);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0], (PageButton{"Cancel", 590, 220, 0}));
    const auto buttons = layout_button_column(multiplayer_button_texts, 5);
    EXPECT_EQ(buttons[4], (PageButton{"Back", 590, 428, 0}));
    // A count beyond the texts places only the texts there are.
    EXPECT_EQ(layout_button_column(std::span{texts}.first(2), 8).size(), 2u);
}

TEST(MenuLists, DifficultyFlagsTheChosenItem) {
    // The values 3 and 255 match no index from 0 to 2, so they must leave all three items at style
    // 0 rather than being clamped or wrapped onto one.
    for (const unsigned value : {0u, 1u, 2u, 3u, 255u}) {
        const auto difficulty = static_cast<std::uint8_t>(value);
        const auto items = layout_difficulty(difficulty_texts, difficulty);
        ASSERT_EQ(items.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i].text, difficulty_texts[i]);
            EXPECT_EQ(items[i].x, 660.0f);
            EXPECT_EQ(items[i].y, 440.0f + 30.0f * static_cast<float>(i));
            EXPECT_EQ(items[i].style, i == difficulty ? 1 : 0) << int{difficulty};
        }
    }
}

} // namespace
} // namespace saltmarch
