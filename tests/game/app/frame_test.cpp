// The frame on the null twins: a fake monotonic clock, null sound, and no
// window unless a test opens the null one. Frame times are given in
// milliseconds, as the Parts' examples give them.

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/app/game_start.hpp"
#include "game/app/pacing.hpp"
#include "game/app/transition.hpp"
#include "game/app/window_keys.hpp"
#include "game/net/session.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"
#include "tests/game/app/app_world.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace saltmarch {
namespace {

// A game of "two_sides" that is already running when the test body starts: the constructor
// dismisses the begin overlay and plays one frame, so clocks read afterwards belong to a game in
// motion.
struct Playing {
    test::AppWorld world;
    // Declared after the world because it is made from it; members are destroyed in reverse order,
    // so the application also goes first.
    std::unique_ptr<App> app = world.make("two_sides", false);

    // The mission waits under its begin overlay until Enter.
    Playing() {
        EXPECT_TRUE(app->game.awaiting_begin);
        key_event(*app,
                  window_events::Key{"Enter", SDL_SCANCODE_RETURN, std::nullopt, true, false});
        EXPECT_FALSE(app->game.awaiting_begin);
        frame(16.7);
    }
    void frame(double ms) {
        world.advance_ms(ms);
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(run_frame(*app));
    }
    // The game's own time in seconds, which can stand still or run at another rate than the
    // window's milliseconds.
    float clock() const { return app->game.scene->tick.clock; }
};

// A higher setting is slower: for one frame of 16.7 ms, setting 5 advances the clock by the same
// 16.7 ms, 1 by 51.4 ms and 9 by half, 8.35 ms. The settings 0 and 12 must give the results of 1
// and 9, the ends of the range.
TEST(Pacing, TheGameSpeedScalesOneFramesTickAndOutOfRangeSettingsAreClamped) {
    struct Row {
        std::uint8_t speed;
        double advanced_ms;
    };
    Playing p;
    for (const Row row : {Row{5, 16.7}, Row{1, 51.4}, Row{9, 8.35}, Row{0, 51.4}, Row{12, 8.35}}) {
        p.app->game.panels.game_speed = row.speed;
        const float before = p.clock();
        p.frame(16.7);
        EXPECT_NEAR((p.clock() - before) * 1000.0, row.advanced_ms, 0.05) << int{row.speed};
    }
    EXPECT_FLOAT_EQ(speed_factor(4), 40.0F / 33.0F);
}

// Each arrow key, as the window layer delivers it (its code and the number
// of the physical key), scrolls the view its way while it is held.
TEST(Camera, TheArrowKeysScrollTheViewWhileHeld) {
    struct Row {
        std::string_view code;
        std::uint32_t number;
        int dx, dy;
    };
    Playing p;
    for (const Row row :
         {Row{"ArrowLeft", SDL_SCANCODE_LEFT, -1, 0}, Row{"ArrowRight", SDL_SCANCODE_RIGHT, 1, 0},
          Row{"ArrowUp", SDL_SCANCODE_UP, 0, -1}, Row{"ArrowDown", SDL_SCANCODE_DOWN, 0, 1}}) {
        SCOPED_TRACE(row.code);
        // Each row starts from the same point, so the scrolling of the row before does not count
        // in this one.
        p.app->game.view.x = 600.0F;
        p.app->game.view.y = 90.0F;
        key_event(*p.app, window_events::Key{row.code, row.number, std::nullopt, true, false});
        p.frame(50.0);
        const float dx = p.app->game.view.x - 600.0F, dy = p.app->game.view.y - 90.0F;
        // Only the sign is compared, as -1, 0 or 1. The test therefore fixes the direction but not
        // the distance, and the zero in each row demands that the other axis stays still.
        EXPECT_EQ((dx > 0) - (dx < 0), row.dx);
        EXPECT_EQ((dy > 0) - (dy < 0), row.dy);
        // The same key with its pressed flag false is the release; the frame after it has to leave
        // the view exactly where it was.
        key_event(*p.app, window_events::Key{row.code, row.number, std::nullopt, false, false});
        const float x = p.app->game.view.x, y = p.app->game.view.y;
        p.frame(50.0);
        EXPECT_EQ(p.app->game.view.x, x);
        EXPECT_EQ(p.app->game.view.y, y);
    }
}

TEST(Pacing, AFrameAfterAStallAdvancesByATenthOfASecond) {
    Playing p;
    const float before = p.clock();
    // Two seconds pass on the window's clock, but this frame may add only 0.1 s to the game's.
    p.frame(2000.0);
    EXPECT_NEAR(p.clock() - before, 0.1F, 1e-5F);
}

TEST(Pacing, APausedUnbegunOrDialogBlockedGameDoesNotTick) {
    Playing p;
    for (int blocker = 0; blocker < 4; ++blocker) {
        // The four assignments run on each pass, so the blocker of the pass before is lifted and
        // exactly one holds at a time.
        p.app->game.paused = blocker == 0;
        p.app->game.awaiting_begin = blocker == 1;
        p.app->game.pending_confirm = blocker == 2 ? ConfirmBox::Overwrite : ConfirmBox::None;
        p.app->front.screen.screen = blocker == 3 ? MenuScreen::Main : MenuScreen::None;
        const float before = p.clock();
        p.frame(16.7);
        EXPECT_EQ(p.clock(), before) << blocker;
    }
}

TEST(Pacing, ALightningStrikeFreezesEightFramesThenRunsExactlyOneStep) {
    Playing p;
    // screen_shake is an optional, and holding any value, even 0, marks a strike under way. It is
    // empty again once the freeze is over.
    p.app->game.scene_view->screen_shake = 0.0F;
    const std::uint32_t ticks = p.app->game.scene->tick.ticks;
    const float clock = p.clock();
    for (int frame = 1; frame <= 8; ++frame) {
        p.frame(16.7);
        EXPECT_EQ(p.app->game.scene->tick.ticks, ticks) << frame;
        EXPECT_EQ(p.clock(), clock) << frame;
    }
    p.frame(16.7);
    EXPECT_FALSE(p.app->game.scene_view->screen_shake);
    // Nine frames make 150.3 ms, yet only one tick has run and less than 0.04 s is left over, so
    // the frozen time is not stored up and caught up with later.
    EXPECT_EQ(p.app->game.scene->tick.ticks, ticks + 1);
    EXPECT_GE(p.app->game.scene->tick.step_accumulator, 0.0F);
    EXPECT_LT(p.app->game.scene->tick.step_accumulator, 0.04F);
}

// A joined machine whose host has gone: the three turns every session holds
// run, then the frames store one second and no more; the turn lists of ten
// turns arriving then run in one frame, each checked under its own turn.
TEST(Pacing, AStalledLockstepHoldsOneSecondAndThenRunsTenTurns) {
    test::AppWorld world;
    std::unique_ptr<App> app = world.make("two_sides", false);
    // The host has gone and every line it sent has been read.
    NetRole::Client client;
    client.host.closed = true;
    client.host.spent = true;
    ASSERT_TRUE(start_network_game(
        *app, new_session(saltmarch::Setup{.mission = "two_sides", .seats = {{1, 0}, {3, 0}}},
                          NetRole{std::move(client)}, 1)));
    const auto frame = [&] {
        // At sixty frames a second the 120 frames below are two seconds, enough to run the three
        // turns and then fill the store to its limit.
        world.advance_ms(1000.0 / 60);
        ASSERT_TRUE(run_frame(*app));
    };
    // The reference is good only while the game keeps this very session, which is why the pointer
    // is compared below before anything is read through it.
    NetSession& session = *app->game.session;
    for (int n = 0; n < 120; ++n)
        frame();
    ASSERT_EQ(app->game.session.get(), &session) << "the game goes on";
    EXPECT_EQ(session.turn, 3U);
    EXPECT_EQ(app->game.turn_clock.stored_micros, 1'000'000);
    EXPECT_EQ(app->game.status, "The host has left the game");
    // Seats count from 0 and the shown players from 1, so a text from seat 1 appears as "Player
    // 2".
    session.chat.emplace_back(1, "hi");
    frame();
    EXPECT_EQ(app->game.status, "Player 2: hi") << "the last text of the frame stays";
    // The session stands at turn 3, so the lists for 3 to 12 are the ten it can run next; empty
    // lists are enough to let a turn pass.
    for (std::uint64_t turn = 3; turn < 13; ++turn)
        session.turns[turn] = {};
    frame();
    EXPECT_EQ(session.turn, 13U);
    const auto& acks = client_role(session)->acks;
    ASSERT_EQ(acks.size(), 10U);
    // Each check is kept under the turn that was current before it ran.
    EXPECT_EQ(acks.front().first, 3U);
    EXPECT_EQ(acks.back().first, 12U);
    // The ten turns have used up the stored second, with less than 100 ms left over.
    EXPECT_LT(app->game.turn_clock.stored_micros, 100'000);
}

TEST(Messages, ABurstIsCutToTheLineCountAndThenOneGoesEachChatSpeed) {
    Playing p;
    p.app->game.panels.chat_lines = 10;
    p.app->game.panels.chat_speed = 5;
    for (int i = 0; i < 14; ++i)
        p.app->game.scene->tick.messages.push_back(fmt::format("line {}", i));
    p.frame(16.7);
    ASSERT_EQ(p.app->game.messages.size(), 10U);
    EXPECT_EQ(p.app->game.messages.front(), "line 4");
    // Messages go by the window's clock and not by the game's, which would count this frame as 0.1
    // s. With it, 8.9 s have passed after the next forty frames and one line is gone; after fifty
    // more it is 13.9 s and two are gone, one for each 5 s.
    p.frame(4900.0);
    for (int i = 0; i < 40; ++i)
        p.frame(100.0);
    EXPECT_EQ(p.app->game.messages.size(), 9U);
    for (int i = 0; i < 50; ++i)
        p.frame(100.0);
    EXPECT_EQ(p.app->game.messages.size(), 8U);

    p.app->game.messages.clear();
    // A removal is long due, 6 s against a chat speed of 5, but the list is empty: the frame must
    // cope with having nothing to take away.
    p.app->game.message_time = p.app->win.now_ms - 6000;
    p.frame(16.7);
    EXPECT_TRUE(p.app->game.messages.empty());
}

TEST(Outcome, ADefeatSeenAt100ShowsTheDefeatScreenPast103WithTheMenus) {
    Playing p;
    p.app->game.scene->tick.outcome = Outcome::Defeat;
    p.app->game.scene->tick.clock = 100.0F;
    // Paused, the clock stays at the values set by hand here, while the frames go on looking at
    // the outcome.
    p.app->game.paused = true;
    p.frame(16.7);
    ASSERT_EQ(p.app->game.outcome_seen_at, 100.0F);
    // Exactly three seconds after the defeat was seen is still too early; the screen changes only
    // once the clock is past that, as 103.01 shows.
    p.app->game.scene->tick.clock = 103.0F;
    p.frame(16.7);
    EXPECT_TRUE(p.app->front.screen.game());
    p.app->game.scene->tick.clock = 103.01F;
    p.frame(16.7);
    EXPECT_EQ(p.app->front.screen.screen, MenuScreen::Outcome);
    EXPECT_EQ(p.app->front.screen.flag, 1);
    EXPECT_FALSE(p.app->game.in_game);
    EXPECT_FALSE(p.app->front.best_entry);
}

TEST(Video, AMissingFirstIntroPrintsOneLineAndTheNextStartsInTheSameFrame) {
    test::AppWorld world;
    auto app = world.make("two_sides", true);
    // After one frame the first path is given up, the second is playing and the third is the one
    // still waiting.
    app->media.intro_videos = {world.data / "video" / "gone.avi",
                               world.data / "video" / "mis000.avi",
                               world.data / "video" / "mis000.avi"};
    world.advance_ms(16.7);
    ASSERT_TRUE(run_frame(*app));
    EXPECT_NE(app->media.playing_video, nullptr);
    EXPECT_EQ(app->media.intro_videos.size(), 1U);
    const std::string printed = world.errors.str();
    EXPECT_TRUE(printed.starts_with("video: ")) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}

TEST(Transitions, AFadeIsAtItsLevelsByTheFiveMillisecondStep) {
    struct Row {
        std::uint64_t ms;
        std::uint8_t direction;
        std::optional<std::uint8_t> level;
    };
    // At 160 ms the fade is at step 32, where direction 1 has risen to 62 and direction 0 has
    // fallen to 38, together 100. Direction 1 has no level at 0 ms and begins at 0 with the first
    // step, at 5 ms. An empty level at the end means that the fade is over.
    for (const Row row : {Row{0, 0, 100}, Row{0, 1, std::nullopt}, Row{160, 1, 62}, Row{160, 0, 38},
                          Row{5, 1, 0}, Row{250, 0, std::nullopt}, Row{999, 1, std::nullopt}})
        EXPECT_EQ(transition_level(row.ms, row.direction), row.level) << row.ms;
}

TEST(Transitions, LeavingTheGameFadesItsLastFrameAndNothingAdvancesMeanwhile) {
    Playing p;
    p.app->win.window = std::make_unique<NullWindow>(WindowSize{640, 480});
    p.frame(16.7);
    ASSERT_EQ(p.app->win.snapshot_screen, kSnapshotGame);
    p.app->front.screen = ScreenState{.screen = MenuScreen::Main};
    p.frame(16.7);
    ASSERT_NE(p.app->win.transition, nullptr);
    EXPECT_EQ(p.app->win.transition->direction, 0);
    EXPECT_EQ(p.app->win.transition->next, TransitionNext::MenuFadeIn);
    // With the game screen back, only the running fade can hold the clock still, and that is what
    // the next frame checks.
    p.app->front.screen = ScreenState{.screen = MenuScreen::None};
    const float clock = p.clock();
    p.frame(16.7);
    EXPECT_EQ(p.clock(), clock);
    // Twenty frames are 334 ms, beyond the 250 ms at which a fade of direction 0 has no level
    // left.
    for (int i = 0; i < 20; ++i)
        p.frame(16.7);
    EXPECT_EQ(p.app->win.transition, nullptr);
}

// Frames drawn in the window's lent memory show what frames copied into it
// show: in play with the pointer over the map, after a resize, in the fades
// from the game to the main menu and back, in new memory of the same size,
// and in a fade that starts from a frame the window did not lend; the canvas
// goes on holding each frame without the pointer.
TEST(Transitions, FramesDrawnInLentMemoryShowWhatCopiedFramesShow) {
    Playing lending;
    Playing copying;
    // The applications own the windows from the reset calls on. These plain pointers are kept to
    // read what was shown, and hold as long as the windows are not replaced.
    auto* lent = new NullWindow(WindowSize{640, 480});
    auto* copied = new NullWindow(WindowSize{640, 480});
    copied->lends = false;
    lending.app->win.window.reset(lent);
    copying.app->win.window.reset(copied);
    struct Step {
        const char* what;
        std::optional<WindowSize> resize;
        std::optional<MenuScreen> screen;
        bool lends;
        int frames;
    };
    // The steps build on each other: size and screen carry over where a step leaves them out.
    // Thirty frames are 501 ms, so the frames within the fades are compared too.
    const Step steps[] = {
        {"play", std::nullopt, std::nullopt, true, 3},
        {"resized", WindowSize{800, 600}, std::nullopt, true, 2},
        {"to the main menu", std::nullopt, MenuScreen::Main, true, 30},
        {"back to the game", std::nullopt, MenuScreen::None, true, 30},
        {"same size anew", WindowSize{800, 600}, std::nullopt, true, 2},
        {"not lent", std::nullopt, std::nullopt, false, 2},
        {"lent again, to the main menu", std::nullopt, MenuScreen::Main, true, 30},
    };
    // Turns true once a shown frame differs from its canvas, which is the pointer being drawn.
    // Without this check at the end, the comparisons could pass with no pointer in the picture at
    // all.
    bool pointer_drawn = false;
    for (const Step& step : steps) {
        lent->lends = step.lends;
        for (Playing* p : {&lending, &copying}) {
            p->app->win.pointer = WindowPoint{300.5, 200.5};
            if (step.resize) p->app->win.window->resize(*step.resize);
            if (step.screen) p->app->front.screen = ScreenState{.screen = *step.screen};
        }
        for (int i = 0; i < step.frames; ++i) {
            lending.frame(16.7);
            copying.frame(16.7);
            const CanvasPixels& canvas = lending.app->win.frame->pixels;
            // Makes sure the step really takes the route it is meant to test, lent memory or
            // copying.
            ASSERT_EQ(canvas.borrowed(), step.lends) << step.what;
            ASSERT_EQ(lent->shown.size(), copied->shown.size()) << step.what;
            EXPECT_TRUE(lent->shown == copied->shown) << step.what << " frame " << i;
            EXPECT_TRUE(canvas == copying.app->win.frame->pixels) << step.what << " frame " << i;
            // A pixel left at kUnknownPixel would be one that the drawing did not write.
            EXPECT_EQ(std::ranges::count(lent->shown, NullWindow::kUnknownPixel), 0)
                << step.what << " frame " << i;
            EXPECT_EQ(lending.app->win.transition == nullptr,
                      copying.app->win.transition == nullptr)
                << step.what << " frame " << i;
            pointer_drawn = pointer_drawn || !(canvas == lent->shown);
        }
    }
    EXPECT_TRUE(pointer_drawn);
}

TEST(Transitions, QuitWithoutAFrameEndsAtOnce) {
    Playing p;
    // Without a kept frame there is nothing to fade out, so the quit is requested at once and not
    // at the end of a transition.
    p.app->win.snapshot_screen.reset();
    begin_fade(p.app->win, TransitionNext::Quit);
    EXPECT_TRUE(p.app->win.quit_requested);
}

TEST(GameOver, IsFewerThanTwoSidesThatCanStillFight) {
    Playing p;
    Scene& scene = *p.app->game.scene;
    // The sides are gathered from the objects themselves, in the order they first appear, so the
    // two seats below are given sides that do own something.
    std::vector<Side> sides;
    for (const Object& o : scene.objects)
        if (o.owner && std::ranges::find(sides, *o.owner) == sides.end()) sides.push_back(*o.owner);
    ASSERT_GE(sides.size(), 2U);
    scene.sides.seats.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
        scene.sides.seats[i].descriptor.nation = sides[i].nation;
        scene.sides.seats[i].descriptor.player = sides[i].player;
    }
    EXPECT_FALSE(game_over(scene));
    // Only the second side's objects with a combat part lose their hull. What else it owns is left
    // as it is and must not keep the side in the game.
    for (Object& o : scene.objects)
        if (o.owner == sides[1] && o.combat) o.combat->hull = 0.0F;
    EXPECT_TRUE(game_over(scene));
}

} // namespace
} // namespace saltmarch
