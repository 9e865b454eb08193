#pragma once
// Plays presses, moves, releases and keys into the game screen's entry
// points as the window's event handler does: the pointer, the held right
// button and the modifiers are set on the record first, a left press on the
// map with a selection is held back until it shows itself a click or a
// drag, and a release ends the drag.

#include "game/app/app.hpp"
#include "game/app/hotkey_buttons.hpp"
#include "game/app/mouse_commands.hpp"
#include "game/app/order_buttons.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/selection.hpp"
#include "tests/game/app/play_world.hpp"

namespace saltmarch::test {

struct InputScript {
    PlayWorld& world;
    std::vector<Order>* queued = nullptr;

    Play play() { return world.play(queued); }

    void press(WindowPoint at) {
        Play p = play();
        world.app.win.pointer = at;
        if (press_may_drag(p, at)) {
            world.app.win.deferred_click = at;
        } else {
            press_game_screen(p, at);
        }
    }
    void move(WindowPoint to) {
        world.app.win.pointer = to;
        if (!world.app.win.deferred_click || !world.app.game.modern_mouse) return;
        const double dx = to.x - world.app.win.deferred_click->x;
        const double dy = to.y - world.app.win.deferred_click->y;
        if (dx * dx + dy * dy > 25.0) {
            world.app.win.drag_start = world.app.win.deferred_click;
            world.app.win.deferred_click.reset();
        }
    }
    void release(WindowPoint at) {
        Play p = play();
        world.app.win.pointer = at;
        if (auto deferred = world.app.win.deferred_click) {
            world.app.win.deferred_click.reset();
            press_game_screen(p, *deferred);
        }
        if (auto start = world.app.win.drag_start) {
            world.app.win.drag_start.reset();
            end_drag(p, *start, at);
        }
    }
    void click(WindowPoint at) {
        press(at);
        release(at);
    }
    void drag(WindowPoint from, WindowPoint to) {
        press(from);
        move(to);
        release(to);
    }
    void right_click(WindowPoint at) {
        Play p = play();
        world.app.win.right_press = at;
        if (auto slot = command_slot_at(p.app.game, p.layout, at)) {
            cancel_command_button(p, *slot);
        } else if (world.app.game.modern_mouse) {
            order_at_point(p, at);
        } else {
            count_right_clicks(p, at);
        }
        world.app.win.right_press.reset();
    }
    void key(std::uint32_t window_key) {
        Play p = play();
        press_hotkey(p, window_key);
    }
    // The window point of a command slot (0 to 11) on the bar.
    WindowPoint slot_point(std::size_t slot) const {
        constexpr double columns[] = {2, 53, 104, 155};
        constexpr double rows[] = {403, 455, 507};
        const double z = world.layout.zoom;
        return {world.layout.bar_x + (columns[slot % 4] + 20) * z, (rows[slot / 4] + 20) * z};
    }
    // A point of the bar in game pixels from its top-left corner.
    WindowPoint bar_point(double x, double y) const {
        const double z = world.layout.zoom;
        return {world.layout.bar_x + x * z, y * z};
    }
};

} // namespace saltmarch::test
