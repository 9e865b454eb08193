// The mouse on the front-end screens: a press records what it hit, the
// release over the same button performs it, a row press selects the row
// and asks for its mission's preview.

#include "game/app/app.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/window_pointer.hpp"
#include "game/ui/page_hit.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/game/app/menus/world_menus.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

// Builds the page for the app's current screen and returns the middle of the first button with
// this text, in menu coordinates rather than window pixels. Call it while that button's screen is
// showing. A missing label records a failure without stopping the test, and the caller goes on
// with a default point.
WindowPoint centre_of(const App& app, std::string_view label) {
    const ScreenPage page =
        build_page(app.front, app.game, app.win, app.game_data.get(), app.front.screen);
    for (const PageButton& button : page.buttons) {
        if (button.text != label) continue;
        // The size comes from the button's style, so the menus must be loaded before this runs.
        const PictureSize size = button_size(button_sizes(*app.front.menus), button.style);
        return {button.x + size.width / 2.0, button.y + size.height / 2.0};
    }
    ADD_FAILURE() << "no button " << label;
    return {};
}

// The names are deliberately out of order, so a row number and a mission index rarely agree. Only
// the last mission, battle0, has its flag off.
App menu_app() {
    App app;
    app.front.menus = std::make_unique<Menus>(test::world_menus());
    app.front.missions = {"miss001", "single2", "battle1", "single1", "battle0"};
    app.front.mission_flags = {true, true, true, true, false};
    app.win.now_ms = 1000;
    return app;
}

TEST(FrontEndPointer, TheCustomListHoldsPlayableMissionsByName) {
    const App app = menu_app();
    // The names sort as battle1, single1, single2, giving indices 2, 3, 1; battle0 drops out
    // because its flag is false.
    EXPECT_EQ(mission_list(app.front, 1), (std::vector<std::size_t>{2, 3, 1}));
    EXPECT_EQ(mission_list(app.front, 0), (std::vector<std::size_t>{0}));
    // This list keeps index order and includes battle0 despite its false flag.
    EXPECT_EQ(mission_list(app.front, 2), (std::vector<std::size_t>{2, 4}));
}

TEST(FrontEndPointer, APressAndReleaseOnAButtonChangesTheScreen) {
    App app = menu_app();
    // Taken before the click, because the main page's buttons can't be looked up once the screen
    // has changed.
    const WindowPoint custom = centre_of(app, "Custom missions");
    menu_press(app, custom);
    EXPECT_EQ(app.front.screen.screen, MenuScreen::Main);
    menu_release(app, custom);
    EXPECT_EQ(app.front.screen.screen, MenuScreen::MissionList);
    EXPECT_EQ(app.front.screen.flag, 1);
    // Opening the list selects its first row and asks for its preview.
    EXPECT_EQ(app.front.screen.selection, 0U);
    ASSERT_TRUE(app.front.preview_request);
    // The request holds an index into the missions, not a row: row 0 of {2, 3, 1} is mission 2.
    EXPECT_EQ(app.front.preview_request->mission, 2U);
    // The clock stands at 1000 ms, so the preview falls due 200 ms after the selection.
    EXPECT_EQ(app.front.preview_request->due_ms, 1200U);
}

TEST(FrontEndPointer, TheWindowsButtonsReachTheMenuScaledAndCentred) {
    App app = menu_app();
    // Scale 2, a margin of 200 pixels each side.
    app.win.window_px = {2000, 1200};
    const WindowPoint at = centre_of(app, "Custom missions");
    // A menu point (100, 50) lands at window pixel (400, 100); only x has a margin. The move must
    // come first, since the button event carries no position.
    pointer_moved(app, {200 + at.x * 2, at.y * 2});
    button_event(app, MouseButton::Left, true);
    EXPECT_EQ(app.front.screen.screen, MenuScreen::Main);
    button_event(app, MouseButton::Left, false);
    EXPECT_EQ(app.front.screen.screen, MenuScreen::MissionList);
    EXPECT_FALSE(app.front.pressed_button);
}

TEST(FrontEndPointer, AReleaseOverAnotherButtonRunsNothing) {
    App app = menu_app();
    menu_press(app, centre_of(app, "Custom missions"));
    menu_release(app, centre_of(app, "Best Conquerors"));
    EXPECT_EQ(app.front.screen.screen, MenuScreen::Main);
    // The press is forgotten even when the release misses its button, so it can't pair with a
    // later release.
    EXPECT_FALSE(app.front.pressed_button);
    // A release with nothing pressed runs nothing either.
    menu_release(app, centre_of(app, "Best Conquerors"));
    EXPECT_EQ(app.front.screen.screen, MenuScreen::Main);
}

TEST(FrontEndPointer, SelectingARowAsksForItsPreviewAndPastTheEndOnlyStoresIt) {
    App app = menu_app();
    const ScreenState list{.screen = MenuScreen::MissionList, .flag = 1};
    select_row(app.front, app.game, app.win, list, 2);
    EXPECT_EQ(app.front.screen.selection, 2U);
    ASSERT_TRUE(app.front.preview_request);
    // Row 2 of {2, 3, 1} is mission 1.
    EXPECT_EQ(app.front.preview_request->mission, 1U);
    // Cleared so that the check below can't see the request left by the first selection.
    app.front.preview_request.reset();
    // The list has three rows, yet 7 is stored unclamped, so a stored selection need not name a
    // real row.
    select_row(app.front, app.game, app.win, list, 7);
    EXPECT_EQ(app.front.screen.selection, 7U);
    EXPECT_FALSE(app.front.preview_request);
}

TEST(FrontEndPointer, CancelGoesBackToTheMainMenu) {
    App app = menu_app();
    // Set before looking up Cancel, which is searched for on the current screen's page.
    app.front.screen = ScreenState{.screen = MenuScreen::MissionList, .flag = 1};
    const WindowPoint cancel = centre_of(app, "Cancel");
    menu_press(app, cancel);
    menu_release(app, cancel);
    EXPECT_EQ(app.front.screen.screen, MenuScreen::Main);
}

TEST(FrontEndPointer, StartOnTheListShowsTheBriefingAndItsStartRunsTheGame) {
    test::AppWorld world;
    const std::unique_ptr<App> app = world.make("two_sides", true);
    ASSERT_NE(app->front.menus, nullptr);
    // Looks the label up afresh on each click, so "Start" finds the list's button first and the
    // briefing's button later.
    const auto click = [&](std::string_view label) {
        const WindowPoint at = centre_of(*app, label);
        menu_press(*app, at);
        menu_release(*app, at);
    };
    app->front.screen = ScreenState{.screen = MenuScreen::MissionList, .flag = 2};
    // Start without a selected row does nothing.
    click("Start");
    EXPECT_EQ(app->front.screen.screen, MenuScreen::MissionList);
    select_row(app->front, app->game, app->win, app->front.screen, 0);
    click("Start");
    // Stops here on failure, as the second Start click only makes sense on the briefing page.
    ASSERT_EQ(app->front.screen.screen, MenuScreen::Briefing);
    // The scene already exists while the briefing is showing, before the game screen is entered.
    ASSERT_TRUE(app->game.scene);
    EXPECT_EQ(app->front.mission_pick, world.index_of("battle01"));
    click("Start");
    EXPECT_TRUE(app->front.screen.game());
}

TEST(FrontEndPointer, CancelOnTheBriefingGoesBackToTheMainMenu) {
    test::AppWorld world;
    const std::unique_ptr<App> app = world.make("two_sides", true);
    ASSERT_NE(app->front.menus, nullptr);
    // Enters the briefing directly, without picking a mission; Cancel leads to the main menu, not
    // to a mission list.
    app->front.screen = ScreenState{.screen = MenuScreen::Briefing};
    const WindowPoint cancel = centre_of(*app, "Cancel");
    menu_press(*app, cancel);
    menu_release(*app, cancel);
    EXPECT_EQ(app->front.screen.screen, MenuScreen::Main);
}

} // namespace
} // namespace saltmarch
