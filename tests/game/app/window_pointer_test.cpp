// The pointer half of the window-event handling, fed with made pointer,
// button, wheel and pinch events.

#include "game/app/app.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/transition.hpp"
#include "game/app/window_pointer.hpp"
#include "game/ui/panel_states.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/play_world.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace saltmarch {
namespace {

// The press remembers where it began and counts as a click until the pointer strays too far. From
// (300, 300) to (303, 304) is exactly 5 pixels and still a click; (280, 304) is about 20 pixels
// away and is not.
TEST(WindowPointer, RightPressesPanAndCountOnlyWhenStill) {
    test::PlayWorld world;
    App& app = world.app;
    // The camera position is taken before the press, so the later comparison covers the whole
    // drag. The pointer goes left and the view's x must grow.
    const float x0 = app.game.view.x;
    pointer_moved(app, {300, 300});
    button_event(app, MouseButton::Right, true);
    EXPECT_EQ(app.win.right_press_state, RightPress::Still);
    ASSERT_TRUE(app.win.pan_from);
    pointer_moved(app, {303, 304});
    EXPECT_EQ(app.win.right_press_state, RightPress::Still);
    // A drag pans the camera the other way and is no click any more.
    pointer_moved(app, {280, 304});
    EXPECT_EQ(app.win.right_press_state, RightPress::Moved);
    EXPECT_GT(app.game.view.x, x0);
    // The release clears both the pan's origin and the click state, so the next press starts
    // afresh.
    button_event(app, MouseButton::Right, false);
    EXPECT_FALSE(app.win.pan_from);
    EXPECT_EQ(app.win.right_press_state, RightPress::None);
    // The middle button pans too, and no right click is recorded.
    button_event(app, MouseButton::Middle, true);
    EXPECT_TRUE(app.win.pan_from);
    EXPECT_EQ(app.win.right_press_state, RightPress::None);
    button_event(app, MouseButton::Middle, false);
    EXPECT_FALSE(app.win.pan_from);
    // A right press with no pointer known is no click.
    pointer_left(app.win);
    button_event(app, MouseButton::Right, true);
    EXPECT_EQ(app.win.right_press_state, RightPress::None);
}

// While either panning button is down map_drag is set, and it must fall again on release;
// otherwise the map would count as dragged with no button held.
TEST(WindowPointer, ThePanHoldsTheEdgesStillAndAReleaseLetsGoOfThePanelsPresses) {
    test::PlayWorld world;
    App& app = world.app;
    pointer_moved(app, {300, 300});
    for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
        button_event(app, button, true);
        EXPECT_TRUE(app.win.map_drag);
        button_event(app, button, false);
        EXPECT_FALSE(app.win.map_drag);
    }
    // Without a pointer there is nothing to pan from.
    pointer_left(app.win);
    button_event(app, MouseButton::Right, true);
    EXPECT_FALSE(app.win.map_drag);
    button_event(app, MouseButton::Right, false);

    *app.game.pressed_cargo_control = CargoControl{.kind = 2, .list = 1, .entry = 0};
    // The pressed control and the scroll position are set together because the release must treat
    // them differently: the press is forgotten while first_shown stays 6. Comparing the whole
    // state also requires the other fields to have their defaults.
    app.game.group_panel_state->pressed = PanelControl{.kind = 3, .index = 20};
    app.game.group_panel_state->first_shown = 6;
    button_event(app, MouseButton::Left, false);
    EXPECT_EQ(*app.game.pressed_cargo_control, CargoControl{});
    EXPECT_EQ(*app.game.group_panel_state, (GroupPanelState{.first_shown = 6}));
}

TEST(WindowPointer, ALeftPressBecomesADragPastFivePixelsWithTheModernMouse) {
    test::PlayWorld world;
    App& app = world.app;
    // The waiting click is placed by hand, so the test covers only the movement rule. From (100,
    // 100), the point (104, 103) is exactly 5 pixels off and keeps the click, while (104, 104) is
    // about 5.7 off and turns it into a drag.
    app.win.deferred_click = WindowPoint{100, 100};
    pointer_moved(app, {104, 103});
    EXPECT_TRUE(app.win.deferred_click);
    pointer_moved(app, {104, 104});
    EXPECT_FALSE(app.win.deferred_click);
    // The rectangle starts where the button went down, not where the pointer crossed the limit, so
    // the first few pixels are not lost.
    EXPECT_EQ(app.win.drag_start, (WindowPoint{100, 100}));
    button_event(app, MouseButton::Left, false);
    EXPECT_FALSE(app.win.drag_start);
    // The original mouse never drags a rectangle.
    app.game.modern_mouse = false;
    app.win.deferred_click = WindowPoint{100, 100};
    // This move is far beyond the limit, yet the click must go on waiting until the release clears
    // it.
    pointer_moved(app, {200, 200});
    EXPECT_TRUE(app.win.deferred_click);
    EXPECT_FALSE(app.win.drag_start);
    button_event(app, MouseButton::Left, false);
    EXPECT_FALSE(app.win.deferred_click);
}

TEST(WindowPointer, LeftPressesBeginTheMissionAndAskTheQuestion) {
    test::PlayWorld world;
    App& app = world.app;
    pointer_moved(app, {100, 100});
    // The press that begins does nothing else, nor does its release.
    app.game.awaiting_begin = true;
    button_event(app, MouseButton::Left, true);
    EXPECT_FALSE(app.game.awaiting_begin);
    // No click may be left waiting after the press that begins, or the release would act on the
    // map and could select something.
    EXPECT_FALSE(app.win.deferred_click);
    button_event(app, MouseButton::Left, false);
    EXPECT_FALSE(app.game.selected);
    app.game.pending_confirm = ConfirmBox::Quit;
    // The button starts at 0, so the 2 expected below must have been set by the press reaching the
    // question.
    app.game.dialog_button = 0;
    button_event(app, MouseButton::Left, true);
    EXPECT_EQ(app.game.dialog_button, 2);
    // During a transition buttons do nothing.
    app.game.pending_confirm = ConfirmBox::None;
    // The begin overlay serves as a probe: a press that got through would clear it, as it did at
    // the start of this test.
    app.game.awaiting_begin = true;
    app.win.transition = std::make_unique<Transition>();
    button_event(app, MouseButton::Left, true);
    EXPECT_TRUE(app.game.awaiting_begin);
}

TEST(WindowPointer, WheelAndPinchZoomTheGameScreenAboutThePointer) {
    test::PlayWorld world;
    App& app = world.app;
    // The interface's map view hole, as the world's layout has it.
    app.front.ui = std::make_unique<Ui>();
    app.front.ui->view_hole = {0, 0, 592, 600};
    app.front.ui->lmap_hole = {8, 6, 192, 192};
    const float zoom = app.game.view.zoom;
    // One wheel line multiplies the zoom by 1.15, and the pinch of -0.5 then halves it.
    wheel_lines(app, 1.0F);
    EXPECT_FLOAT_EQ(app.game.view.zoom, zoom * 1.15F);
    pinch(app, -0.5);
    EXPECT_FLOAT_EQ(app.game.view.zoom, zoom * 1.15F * 0.5F);
    // One plus this amount would be a negative factor, -3, so the zoom has to be held at a lower
    // bound, 0.25.
    pinch(app, -4.0);
    EXPECT_FLOAT_EQ(app.game.view.zoom, 0.25F);
    // Outside the map view nothing happens.
    pointer_moved(app, {1590, 590});
    // The wheel is turned towards a larger zoom on purpose. At the lower bound a turn the other
    // way would change nothing even if it were handled.
    wheel_lines(app, 2.0F);
    EXPECT_FLOAT_EQ(app.game.view.zoom, 0.25F);
}

// Menus scroll by whole lines, with 60 pixels to a line. The first 30 pixels leave 0.5 waiting,
// the next 30 complete a line and leave 0, and 2.25 lines leave 0.25 for the next event.
TEST(WindowPointer, AFrontEndWheelCarriesItsFraction) {
    App app;
    app.front.menus = std::make_unique<Menus>();
    wheel_pixels(app, 30.0);
    EXPECT_FLOAT_EQ(app.win.wheel_carry, 0.5F);
    wheel_pixels(app, 30.0);
    EXPECT_FLOAT_EQ(app.win.wheel_carry, 0.0F);
    wheel_lines(app, 2.25F);
    EXPECT_FLOAT_EQ(app.win.wheel_carry, 0.25F);
}

TEST(WindowPointer, TheMusicSliderAtItsEndsIsWrittenOnlyWhenItChanges) {
    test::PlayWorld world;
    App& app = world.app;
    test::TempDir home;
    // The settings go to a temporary folder, so the test reads back its own file and does not
    // touch the user's.
    app.services.config_home = home.path();
    const SettingsPlace place{home.path()};
    app.game.active_slider = SliderKind::MusicVolume;
    // Positions far beyond the slider are held to its ends, 4000 on the right and 0 on the left.
    // Loading the file after each move shows that the change was written at once.
    pointer_moved(app, {1e6, 10});
    EXPECT_EQ(app.game.panels.music_volume, 4000);
    std::ostringstream warnings;
    EXPECT_EQ(load_config(place, warnings).panels.music_volume, 4000);
    pointer_moved(app, {-1e6, 10});
    EXPECT_EQ(app.game.panels.music_volume, 0);
    EXPECT_EQ(load_config(place, warnings).panels.music_volume, 0);
    // The same value again leaves the file alone.
    std::filesystem::remove(*place.config_path());
    // This is a different position from the last one but gives the same volume, 0. With the file
    // removed beforehand, any write would bring it back.
    pointer_moved(app, {-5e5, 10});
    EXPECT_FALSE(std::filesystem::exists(*place.config_path()));
    // Released, the slider no longer follows.
    button_event(app, MouseButton::Left, false);
    // If the slider were still held, this move would set the volume to 4000 again.
    pointer_moved(app, {1e6, 10});
    EXPECT_EQ(app.game.panels.music_volume, 0);
    EXPECT_EQ(warnings.str(), "");
}

// Menu points are on an 800 by 600 picture, scaled evenly to fit the window and centred. A 1600 by
// 1200 window has scale 2, so (800, 600) becomes (400, 300). A 1000 by 600 window has scale 1 and
// a margin of 100 on each side, so x 100 becomes 0 and x 900 becomes 800.
TEST(WindowPointer, MenuPoints) {
    App app;
    app.win.window_px = {1600, 1200};
    EXPECT_EQ(menu_point(app.win, {800, 600}), (WindowPoint{400, 300}));
    app.win.window_px = {1000, 600};
    EXPECT_EQ(menu_point(app.win, {100, 0}), (WindowPoint{0, 0}));
    EXPECT_EQ(menu_point(app.win, {900, 600}), (WindowPoint{800, 600}));
}

} // namespace
} // namespace saltmarch
