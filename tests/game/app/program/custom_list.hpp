#pragma once
// What the custom-game screen's missions box shows in a picture of the
// 800 x 600 window: the world's flagged single and battle missions, sorted
// by name, one a row, and none of the campaign's. The box and the rows are
// where the screen's layout puts the list; the words are read by OCR.

#include "game/app/front_end.hpp"
#include "game/app/game_session.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/window_state.hpp"
#include "game/ui/screen_page.hpp"
#include "tests/game/app/program/program_run.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace saltmarch::test {

inline void expect_custom_list(const std::filesystem::path& shot) {
    ScreenPage page;
    mission_list_page(page, FrontEnd{}, GameSession{}, WindowState{}, ScreenState{}, {});
    ASSERT_TRUE(page.list_rect);
    ASSERT_TRUE(page.row_height);
    const PageRect list = *page.list_rect;
    const float row = *page.row_height;
    const std::string reader = std::string(SALTMARCH_SOURCE_DIR) + "/tests/support/screen_text.py";
    const auto reads = [&](const char* text, float top, float bottom) {
        const std::string box =
            fmt::format("{} {} {} {}", list.x, top, list.x + list.width, bottom);
        return ::testing::AssertionResult(
                   run_command(
                       fmt::format("/usr/bin/python3 '{}' --expect '{}' '{}' {} >/dev/null 2>&1",
                                   reader, text, shot.string(), box)) == 0)
               << "'" << text << "' in " << box << " of " << shot.string();
    };
    // The small font's digits are not read reliably, the words are.
    EXPECT_TRUE(reads("battle", list.y, list.y + row));
    EXPECT_TRUE(reads("single", list.y + row, list.y + 2 * row));
    EXPECT_FALSE(reads("miss", list.y, list.y + list.height));
}

} // namespace saltmarch::test
