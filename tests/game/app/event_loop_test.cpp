// The loop on the null window: the window made once, its title, the pointer,
// the redraws, the exits; and the frame's view-only switches leaving the
// simulation as it is.

#include "game/app/app.hpp"
#include "game/app/event_loop.hpp"
#include "game/app/frame.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/app/app_world.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <utility>

namespace saltmarch {
namespace {

struct Looping {
    test::AppWorld world;
    std::unique_ptr<App> app;
    NullWindow* window = nullptr;
    int opened = 0;
    std::optional<WindowOptions> asked;

    explicit Looping(const test::WorldOptions& options = {}) : world(options) {
        app = world.make("two_sides", false);
        app->services.open_window =
            [this](const WindowOptions& o) -> std::expected<std::unique_ptr<Window>, std::string> {
            ++opened;
            asked = o;
            auto made = std::make_unique<NullWindow>(WindowSize{o.width, o.height});
            window = made.get();
            return made;
        };
    }
};

TEST(EventLoop, ResumedMakesOneWindowTitledForTheMission) {
    Looping l;
    LoopControl control;
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::Resumed{}});
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::Resumed{}});
    EXPECT_EQ(l.opened, 1);
    ASSERT_TRUE(l.asked);
    EXPECT_EQ(l.asked->min_width, 400U);
    EXPECT_EQ(l.asked->min_height, 300U);
    EXPECT_EQ(l.asked->width, 1280U);
    EXPECT_EQ(l.asked->mode, WindowMode::Windowed);
    // A size the command line gave is kept whatever the display has.
    EXPECT_FALSE(l.asked->within_display);
    const Scene& scene = *l.app->game.scene;
    EXPECT_EQ(l.window->title,
              fmt::format("Saltmarch — two_sides ({}x{}) — PgUp/PgDn: mission · Tab: radar map · "
                          "F11: fullscreen",
                          scene.width(), scene.height()));
}

TEST(EventLoop, AFailedWindowEndsTheLoopWithItsError) {
    Looping l;
    l.app->services.open_window =
        [](const WindowOptions&) -> std::expected<std::unique_ptr<Window>, std::string> {
        return std::unexpected(std::string("no display"));
    };
    run_event_loop(*l.app);
    EXPECT_EQ(l.app->win.loop_error, "no display");
}

TEST(EventLoop, IdleAsksARedrawAndSleepsSixteenMillisecondsUnlessQuitting) {
    Looping l;
    LoopControl control;
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::AboutToWait{}});
    EXPECT_FALSE(control.redraw_requested);
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::Resumed{}});
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::AboutToWait{}});
    EXPECT_TRUE(control.redraw_requested);
    EXPECT_EQ(control.wait_until_ns, *l.world.now_ns + kFramePeriodNs);
    EXPECT_FALSE(control.exit);
    LoopControl quitting;
    l.app->win.quit_requested = true;
    on_loop_event(*l.app, quitting, LoopEvent{LoopEvent::AboutToWait{}});
    EXPECT_TRUE(quitting.exit);
    EXPECT_FALSE(quitting.redraw_requested);
}

// A pointer move wakes the loop before the next frame is due: it is
// handled, and the loop sleeps on to the same due time instead of drawing
// again at once; a key or a button draws at once.
TEST(EventLoop, PointerMovesSoonerThanThePaceWaitForTheNextFrameKeysDoNot) {
    Looping l;
    LoopControl control;
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::Resumed{}});
    const std::uint64_t start = *l.world.now_ns;
    on_loop_event(*l.app, control, LoopEvent{LoopEvent::AboutToWait{}});
    ASSERT_TRUE(std::exchange(control.redraw_requested, false));
    const WindowEvent moved{window_events::PointerMoved{10.0, 10.0}};
    const WindowEvent key{
        window_events::Key{.code = "KeyA", .number = 4, .text = {}, .pressed = true}};
    const WindowEvent released{
        window_events::Key{.code = "KeyA", .number = 4, .text = {}, .pressed = false}};
    const WindowEvent button{window_events::Button{.button = MouseButton::Left, .pressed = true}};
    const struct {
        std::uint64_t after_ns;
        WindowEvent event;
        bool redraw;
        std::uint64_t wait_until_ns;
    } steps[] = {
        {1'000'000, moved, false, start + kFramePeriodNs},
        {kFramePeriodNs - 1, moved, false, start + kFramePeriodNs},
        {kFramePeriodNs, moved, true, start + 2 * kFramePeriodNs},
        {kFramePeriodNs + 5'000'000, moved, false, start + 2 * kFramePeriodNs},
        // A late frame: the next is due a whole period after it began.
        {3 * kFramePeriodNs, moved, true, start + 4 * kFramePeriodNs},
        {3 * kFramePeriodNs + 1'000'000, key, true, start + 4 * kFramePeriodNs + 1'000'000},
        {3 * kFramePeriodNs + 2'000'000, released, true, start + 4 * kFramePeriodNs + 2'000'000},
        {3 * kFramePeriodNs + 3'000'000, moved, false, start + 4 * kFramePeriodNs + 2'000'000},
        {3 * kFramePeriodNs + 4'000'000, button, true, start + 4 * kFramePeriodNs + 4'000'000},
    };
    for (const auto& step : steps) {
        *l.world.now_ns = start + step.after_ns;
        on_loop_event(*l.app, control, LoopEvent{step.event});
        on_loop_event(*l.app, control, LoopEvent{LoopEvent::AboutToWait{}});
        EXPECT_EQ(std::exchange(control.redraw_requested, false), step.redraw) << step.after_ns;
        EXPECT_EQ(control.wait_until_ns, step.wait_until_ns) << step.after_ns;
    }
}

TEST(EventLoop, ThePointerIsHiddenOnlyWithTheGamesOwnCursor) {
    Looping with;
    LoopControl control;
    on_loop_event(*with.app, control, LoopEvent{LoopEvent::Resumed{}});
    EXPECT_TRUE(with.window->pointer_hidden);

    test::WorldOptions options;
    options.controlm = false;
    Looping without(options);
    on_loop_event(*without.app, control, LoopEvent{LoopEvent::Resumed{}});
    EXPECT_FALSE(without.window->pointer_hidden);
}

TEST(EventLoop, RunsFramesOnRedrawsKeepsThePointerAndEndsOnClose) {
    Looping l;
    l.app->services.open_window =
        [&l](const WindowOptions& o) -> std::expected<std::unique_ptr<Window>, std::string> {
        auto made = std::make_unique<NullWindow>(WindowSize{o.width, o.height});
        made->events = {WindowEvent{window_events::FocusChanged{false}},
                        WindowEvent{window_events::PointerMoved{100.0, 50.0}},
                        WindowEvent{window_events::RedrawRequested{}},
                        WindowEvent{window_events::CloseRequested{}}};
        l.window = made.get();
        return made;
    };
    run_event_loop(*l.app);
    EXPECT_FALSE(l.app->win.loop_error);
    EXPECT_EQ(l.window->presents, 1U);
    EXPECT_FALSE(l.app->win.focused);
    ASSERT_TRUE(l.app->win.pointer);
    EXPECT_EQ(l.app->win.pointer->x, 100.0);
    EXPECT_EQ(l.window->shown.size(), std::size_t{1280} * 720);
}

TEST(EventLoop, AQuitRequestEndsTheLoopAtTheNextIdlePoint) {
    Looping l;
    int frames = 0;
    l.app->services.open_window =
        [&](const WindowOptions&) -> std::expected<std::unique_ptr<Window>, std::string> {
        auto made = std::make_unique<NullWindow>(WindowSize{320, 240});
        l.window = made.get();
        return made;
    };
    // Each wait passes on the fake clock: the loop asks for 16 ms at a time.
    l.app->services.monotonic_ns = [&] {
        const std::uint64_t now = *l.world.now_ns;
        if (l.window != nullptr) frames = static_cast<int>(l.window->presents);
        if (frames >= 5) l.app->win.quit_requested = true;
        *l.world.now_ns += 16'000'000;
        return now;
    };
    run_event_loop(*l.app);
    EXPECT_EQ(l.window->presents, 5U);
}

TEST(Determinism, GraphicTrailsOnOrOffGiveOneCheckValue) {
    test::AppWorld world;
    std::vector<std::uint64_t> checks;
    for (const bool trails : {true, false}) {
        auto app = world.make("two_sides", false);
        app->game.awaiting_begin = false;
        app->game.panels.graphic_trails = trails;
        for (int frame = 0; frame < 300; ++frame) {
            world.advance_ms(16.7);
            ASSERT_TRUE(run_frame(*app));
        }
        checks.push_back(check_value(*app->game.scene));
    }
    EXPECT_EQ(checks[0], checks[1]);
}

} // namespace
} // namespace saltmarch
