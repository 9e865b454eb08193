// The front-end screenshot against the record's own drawing, its points and
// its refusals.

#include "game/app/app.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/screenshots.hpp"
#include "game/render/canvas.hpp"
#include "game/ui/screen_state.hpp"
#include "tests/game/app/app_world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

// Menu screenshots are checked by running menu_shot on an app made from an AppWorld, which writes
// pixels into a plain vector and leaves its screen state in the app. One test compares that frame
// with what draw_menu paints for a second app of the same size, and the next reads back the state
// each word sets. The last two cover the order of refusals and the reading of point text by
// parse_shot_point, which needs no app. The options built here fix the window size and turn the
// intro off.
StartOptions window(std::uint32_t width, std::uint32_t height) {
    StartOptions options;
    options.window_size = {width, height};
    options.intro = false;
    return options;
}

TEST(MenuShot, EqualsTheMenuDrawingOfTheSameSize) {
    test::AppWorld world;
    struct Case {
        const char* shot;
        std::uint32_t width, height;
        // The pointer in window pixels that the drawing is given.
        std::optional<WindowPoint> pointer;
    };
    // In the third case the window is 1200 high, twice the menu's 600, so the 800 wide menu fills
    // 1600 of the 1800 pixels and leaves 100 on each side. Menu point 100,50 then falls at 100 + 2
    // * 100 = 300 and 2 * 50 = 100. The last case has a point that doesn't read: the shot still
    // succeeds, drawn as if no pointer were given.
    const Case cases[] = {
        {"main", 800, 600, std::nullopt},
        {"main@400,300", 800, 600, WindowPoint{400, 300}},
        // Menu space shown at twice its size, centred across the width.
        {"main@100,50", 1800, 1200, WindowPoint{300, 100}},
        {"main@1,x", 640, 480, std::nullopt},
    };
    for (const Case& c : cases) {
        auto shot_app = world.make("two_sides", true, window(c.width, c.height));
        // The frame starts filled with 7, so a pixel that menu_shot left unwritten would differ
        // from the drawing unless that has a 7 in the same place.
        std::vector<std::uint32_t> frame(std::size_t{c.width} * c.height, 7);
        ASSERT_TRUE(menu_shot(*shot_app, c.shot, frame)) << c.shot;

        // The reference drawing gets an app of its own, so nothing menu_shot changes in the first
        // app can leak into it.
        auto drawn_app = world.make("two_sides", true, window(c.width, c.height));
        drawn_app->win.pointer = c.pointer;
        Canvas canvas = make_canvas(c.width, c.height);
        draw_menu(drawn_app->front, drawn_app->game, drawn_app->win, drawn_app->game_data.get(),
                  canvas);
        EXPECT_TRUE(frame == canvas.pixels) << c.shot;
        EXPECT_EQ(shot_app->front.screen.screen, MenuScreen::Main);
    }
}

TEST(MenuShot, WordsSetTheirScreens) {
    test::AppWorld world;
    struct Case {
        const char* word;
        ScreenState state;
    };
    const Case cases[] = {
        {"custom", {MenuScreen::MissionList, 1, 0}},
        {"load", {MenuScreen::SavedGames, 0, 0}},
        {"briefing", {MenuScreen::Briefing, 0, std::nullopt}},
        {"victory", {MenuScreen::Outcome, 0, std::nullopt}},
        {"defeat", {MenuScreen::Outcome, 1, std::nullopt}},
        {"best", {MenuScreen::BestPlayers, 0, std::nullopt}},
        {"connect", {MenuScreen::Connection, 0, std::nullopt}},
        {"multiplayer", {MenuScreen::MultiplayerSetup, 0, 4}},
    };
    for (const Case& c : cases) {
        auto app = world.make("two_sides", true, window(80, 60));
        // The name is filled in beforehand so that the Connection case can show it being cleared.
        app->front.name_field = "Someone";
        std::vector<std::uint32_t> frame(80 * 60);
        ASSERT_TRUE(menu_shot(*app, c.word, frame)) << c.word;
        EXPECT_EQ(app->front.screen, c.state) << c.word;
        if (c.state.screen == MenuScreen::Connection) {
            EXPECT_EQ(app->front.name_field, "");
            EXPECT_TRUE(app->front.name_editing);
        }
        if (c.state.screen == MenuScreen::MultiplayerSetup) {
            EXPECT_FALSE(app->front.address_input.empty());
        }
    }
}

TEST(MenuShot, AnUnknownWordIsRefusedBeforeTheMissingMenus) {
    test::AppWorld world({.controlm = false});
    auto app = world.make("two_sides", true, window(80, 60));
    std::vector<std::uint32_t> frame(80 * 60);
    // The word ends at the plus sign, so the error names only mian. The menus are absent here too,
    // which shows that the word is checked before the menus are looked for.
    auto unknown = menu_shot(*app, "mian+1,1", frame);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().joined(), "unknown menu screen mian");
    auto absent = menu_shot(*app, "main", frame);
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().joined(), "menus are not installed");
}

TEST(MenuShot, PointsAreTwo32BitNumbers) {
    struct Case {
        const char* text;
        std::optional<ShotPoint> point;
    };
    // The largest accepted number is 4294967295, and one more is refused rather than wrapped to 0.
    // Signs, leading blanks, an absent half and a third number are refused as well.
    const Case cases[] = {
        {"1,2", ShotPoint{1, 2}},
        {"4294967295,0", ShotPoint{4294967295U, 0}},
        {"4294967296,0", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1,2,3", std::nullopt},
        {"-1,2", std::nullopt},
        {" 1,2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_shot_point(c.text), c.point) << c.text;
}

} // namespace
} // namespace saltmarch
