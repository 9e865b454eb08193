/*
 * Turns the end of a left press on the map into a selection or a rectangle order, and counts right
 * presses on one target. In end_drag an armed command that waits for a rectangle takes the drag
 * first; then come the double click, the control click, the drag rectangle, the shift click and
 * the plain click, and the first that fits ends the call. They share the selection, the last click
 * and the pending command kept in the application record, so the order of the tests decides which
 * gesture wins.
 */
#include "game/app/selection.hpp"

#include "game/app/app.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/rules/camera_moves.hpp"
#include "game/app/status.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/queries.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_slots.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace saltmarch {

namespace {

constexpr double click_slack = 6.0;
constexpr std::uint64_t double_click_ms = 400;
constexpr std::string_view drag_zone = "Drag a rectangle around the zone";
constexpr std::string_view drag_escort = "Drag a rectangle around the ship to escort";

// The id is looked up anew, so one whose object is gone counts as not own instead of being
// dereferenced.
bool own_ship(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    return object != nullptr && object->ship && scene.is_human(object->owner);
}

std::vector<ObjectId> own_ships_of(const Scene& scene, const std::vector<ObjectId>& ids) {
    std::vector<ObjectId> ships;
    for (ObjectId id : ids)
        if (own_ship(scene, id)) ships.push_back(id);
    return ships;
}

bool contains(const std::vector<ObjectId>& ids, ObjectId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The smaller and larger of two values, a NaN side left out.
std::pair<float, float> span(float a, float b) {
    // With one NaN side both ends take the other value and the range shrinks to a point. With two,
    // the ends stay NaN, every comparison with them is false and the rectangle catches nothing.
    if (std::isnan(a)) return {b, b};
    if (std::isnan(b)) return {a, a};
    return {std::min(a, b), std::max(a, b)};
}

// The rectangle orders; false when the armed command waits for none.
bool rectangle_command(Play& play, WindowPoint from, WindowPoint to) {
    const std::optional<PanelCode> code = play.app.game.pending_command;
    if (!code) return false;
    const bool convoy = *code == PanelCode::Convoy;
    const bool zone = *code == PanelCode::GuardZone || *code == PanelCode::AttackZone ||
                      (*code >= PanelCode::AmberZone && *code <= PanelCode::LeviathanZone);
    if (!convoy && !zone) return false;
    const std::optional<Point> a =
        map_point_with_overview(play.app.game, play.layout, window_point(from));
    const std::optional<Point> b =
        map_point_with_overview(play.app.game, play.layout, window_point(to));
    if (!a || !b) {
        // A corner that gives no map point leaves the command armed and shows the prompt again;
        // true still tells end_drag that the drag is used up.
        set_status(play.app.game, play.app.win, convoy ? drag_escort : drag_zone);
        return true;
    }
    const std::vector<ObjectId> ids = selection_ids(play.app.game);
    Refusal message;
    if (convoy) {
        // A convoy order names a single ship, so one is issued for each selected id, while the
        // zone orders carry the whole list at once.
        message = issue_each(play, [&](ObjectId id) { return Order{Order::Convoy{id, *a, *b}}; });
    } else if (*code == PanelCode::GuardZone) {
        message = issue_order(play, Order{Order::GuardZone{ids, *a, *b}});
    } else if (*code == PanelCode::AttackZone) {
        message = issue_order(play, Order{Order::AttackZone{ids, *a, *b}});
    } else {
        // The panel code less a fixed offset is the index, so this order has to follow the order
        // of the zone codes.
        constexpr std::array<Resource, 3> resources = {Resource::Amber, Resource::Fish,
                                                       Resource::Leviathan};
        message = issue_order(play, Order{Order::GatherArea{
                                        ids, *a, *b, resources[std::to_underlying(*code) - 122u]}});
    }
    // No message means the order was taken, and the command is disarmed. A refusal leaves it armed
    // for another drag, and one with an empty text leaves the status line as it was.
    if (!message) {
        play.app.game.pending_command.reset();
        clear_status(play.app.game);
    } else if (!message->empty()) {
        set_status(play.app.game, play.app.win, *message);
    }
    return true;
}

// The own ships of a class inside the shown part of the map, in the scene's
// order, the clicked one first.
std::vector<ObjectId> class_in_view(const Play& play, const Object& clicked) {
    const Point extent = view_extent(play.app.game.view, play.layout);
    // The clicked object must be a ship, since its kind is read below without a check; end_drag
    // makes sure of that with own_ship.
    std::vector<ObjectId> list{clicked.id};
    for (const Object& o : play.scene.objects) {
        if (o.id == clicked.id || !o.ship || !play.scene.is_human(o.owner) ||
            o.ship->kind != clicked.ship->kind)
            continue;
        // The view is half open: with its left edge at 10 and an extent of 20, a ship at 10 is in
        // and one at 30 is out.
        if (play.app.game.view.x <= o.x && o.x < play.app.game.view.x + extent.x &&
            play.app.game.view.y <= o.y && o.y < play.app.game.view.y + extent.y)
            list.push_back(o.id);
    }
    return list;
}

void shift_click(Play& play, ObjectId ship) {
    std::vector<ObjectId> s = selection_ids(play.app.game);
    // For a group the click also orders the ship to leave or join, so that the group follows the
    // selection. The result of the order is dropped, and the selection changes even if it was
    // refused.
    if (selection_is_group(play)) {
        if (contains(s, ship)) {
            std::erase(s, ship);
            (void)issue_order(play, Order{Order::LeaveGroup{ship}});
        } else {
            (void)issue_order(play, Order{Order::JoinGroup{s.front(), ship}});
            s.push_back(ship);
        }
        set_selection(play.app.game, s);
        if (!s.empty()) play.app.game.selection_group = s;
        return;
    }
    if (contains(s, ship)) {
        std::erase(s, ship);
    } else {
        // Adding keeps just the own ships of the old selection, so a foreign ship or a building
        // selected before falls out.
        s = own_ships_of(play.scene, s);
        s.push_back(ship);
    }
    set_selection(play.app.game, s);
}

} // namespace

bool is_human_held(const Scene& scene, const Object& object) {
    if (object.owner) return scene.is_human(object.owner);
    if (!scene.has_human()) return false;
    const std::optional<Side> builder = builder_of(scene, object.id);
    return builder && *builder == scene.human_side();
}

void end_drag(Play& play, WindowPoint from, WindowPoint to) {
    if (rectangle_command(play, from, to)) return;
    App& state = play.app;
    const Scene& scene = play.scene;
    // The distance is the sum of both axes: 3 across and 3 down make 6 and are still a click, 4
    // and 3 make 7 and are a rectangle.
    const double moved = std::abs(from.x - to.x) + std::abs(from.y - to.y);
    const bool rectangle = state.game.modern_mouse && moved > click_slack;
    const bool shift = (state.win.modifiers & modifier_shift) != 0;
    const std::optional<ObjectId> hit =
        rectangle ? std::nullopt
                  : object_under_point(play.app.game, play.app.win, play.layout, window_point(to));

    if (state.game.modern_mouse && !rectangle && !shift) {
        if (!hit || !own_ship(scene, *hit)) {
            state.game.last_click.reset();
        } else {
            const LastClick last = state.game.last_click.value_or(LastClick{});
            // The times are unsigned, so a clock that did not advance gives 0 here instead of
            // wrapping to a huge value.
            const std::uint64_t elapsed =
                state.win.now_ms > last.at_ms ? state.win.now_ms - last.at_ms : 0;
            // A second click on the same ship 399 ms after the first selects its class, one after
            // 400 ms starts a new pair. The reset below keeps a third click from counting as
            // another double click.
            if (state.game.last_click && last.id == *hit && elapsed < double_click_ms) {
                set_selection(state.game, class_in_view(play, *object_by_id(scene.objects, *hit)));
                state.game.last_click.reset();
                return;
            }
            state.game.last_click = LastClick{*hit, state.win.now_ms};
        }
    }

    const bool control = (state.win.modifiers & modifier_control) != 0;
    const bool logo = (state.win.modifiers & modifier_logo) != 0;
    // The clicked ship leads and the rest of its group follows. Control works with shift held too,
    // the logo key does not.
    if ((control || (logo && !shift)) && !rectangle && hit && own_ship(scene, *hit)) {
        auto group = group_ships_of(scene, *hit);
        if (*hit != state.game.selected) state.game.panel_page = 0;
        state.game.selected = *hit;
        state.game.selection.clear();
        if (group) {
            for (ObjectId id : *group)
                if (id != *hit) state.game.selection.push_back(id);
        }
        state.game.selection_group = group;
        return;
    }

    if (rectangle) {
        const Point a = map_point_unclamped(play.app.game, play.layout, window_point(from));
        const Point b = map_point_unclamped(play.app.game, play.layout, window_point(to));
        const auto [x0, x1] = span(a.x, b.x);
        const auto [y0, y1] = span(a.y, b.y);
        std::vector<ObjectId> hits;
        for (const Object& o : scene.objects)
            if (o.ship && scene.is_human(o.owner) && o.x >= x0 && o.x <= x1 && o.y >= y0 &&
                o.y <= y1)
                hits.push_back(o.id);
        if (!shift) {
            // An empty rectangle without shift leaves the selection alone.
            if (!hits.empty()) set_selection(state.game, hits);
            return;
        }
        std::vector<ObjectId> list = own_ships_of(scene, selection_ids(play.app.game));
        for (ObjectId id : hits)
            if (!contains(list, id)) list.push_back(id);
        set_selection(state.game, list);
        return;
    }

    if (shift) {
        if (hit && own_ship(scene, *hit)) shift_click(play, *hit);
        return;
    }
    if (state.game.modern_mouse) {
        // With the modern mouse any object under the pointer can be selected, foreign ones too,
        // and a click on nothing clears the selection. The original mouse below selects only what
        // the human side holds and otherwise changes nothing.
        set_selection(state.game, hit ? std::vector<ObjectId>{*hit} : std::vector<ObjectId>{});
        return;
    }
    if (hit) {
        const Object* object = object_by_id(scene.objects, *hit);
        if (object != nullptr && is_human_held(scene, *object)) set_selection(state.game, {*hit});
    }
}

bool press_may_drag(const Play& play, WindowPoint at) {
    const App& state = play.app;
    if (!state.game.selected || state.game.pending_command || !state.front.screen.game())
        return false;
    if (!map_point_at(play.app.game, play.layout, window_point(at))) return false;
    // The overview rectangle refuses a drag unless the radar is shown with the bar visible.
    if (!(state.game.radar_shown && !state.game.bar_hidden)) {
        const ScreenLayout& l = play.layout;
        if (at.x >= l.overview_x && at.y >= l.overview_y &&
            at.x < static_cast<double>(l.overview_x) + l.overview_width &&
            at.y < static_cast<double>(l.overview_y) + l.overview_height)
            return false;
    }
    return !command_slot_at(play.app.game, play.layout, at);
}

void count_right_clicks(Play& play, WindowPoint at) {
    App& state = play.app;
    if (state.game.pending_command) {
        state.game.pending_command.reset();
        clear_status(state.game);
        return;
    }
    PointerTarget target;
    if (auto id = object_under_point(play.app.game, play.app.win, play.layout, window_point(at))) {
        target = *id;
    } else if (auto cell = map_cell_at(play, at)) {
        target = *cell;
    }
    // The first click on a target gives 1 and each further one on the same target adds 1; another
    // target starts again at 1. An object under the pointer is preferred to its map cell.
    state.win.pointer_cycle = target == state.win.pointer_target ? state.win.pointer_cycle + 1 : 1;
    state.win.pointer_target = target;
}

} // namespace saltmarch
