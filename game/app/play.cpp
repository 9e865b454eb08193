/*
 * Builds the view that an input call works through, keeps the selection and sends orders out.
 * play_of gathers the references and, in a network game, a queue into the session; issue_order
 * then decides whether the selection must first become a group, and hand_on applies or queues the
 * result. The remembered selection_group ties these together: set_selection clears it, issue_order
 * fills it, and selection_is_group compares it with what is selected now.
 */
#include "game/app/play.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/net/session.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// The one-ship orders that form the selection into a group when their ship
// is in it.
std::optional<ObjectId> grouping_ship(const Order& order) {
    return std::visit(
        [](const auto& o) -> std::optional<ObjectId> {
            using T = std::decay_t<decltype(o)>;
            // An order type has to be named here to bring about a group. One that is left out
            // still compiles and goes out without a group being formed.
            if constexpr (std::is_same_v<T, Order::Move> || std::is_same_v<T, Order::MoveKeep> ||
                          std::is_same_v<T, Order::Waypoint> || std::is_same_v<T, Order::Attack> ||
                          std::is_same_v<T, Order::Close> || std::is_same_v<T, Order::Behaviour> ||
                          std::is_same_v<T, Order::Scout> || std::is_same_v<T, Order::Zone> ||
                          std::is_same_v<T, Order::GatherZone> ||
                          std::is_same_v<T, Order::Convoy> || std::is_same_v<T, Order::Unload> ||
                          std::is_same_v<T, Order::Gather> || std::is_same_v<T, Order::Follow> ||
                          std::is_same_v<T, Order::Take> || std::is_same_v<T, Order::Found> ||
                          std::is_same_v<T, Order::Repair> || std::is_same_v<T, Order::Sell> ||
                          std::is_same_v<T, Order::LoadCrew> ||
                          std::is_same_v<T, Order::LoadObject>)
                return o.ship;
            else
                return std::nullopt;
        },
        order.value);
}

// These orders act on several ships at once, so issue_order wants the group formed whichever ships
// they name, while a one-ship order needs its ship to be in the selection.
bool is_group_order(const Order& order) {
    return std::visit(
        [](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            return std::is_same_v<T, Order::KeepGroup> || std::is_same_v<T, Order::Patrol> ||
                   std::is_same_v<T, Order::ZoneWaypoint> || std::is_same_v<T, Order::ShiftMove> ||
                   std::is_same_v<T, Order::FleetMove> || std::is_same_v<T, Order::AttackZone> ||
                   std::is_same_v<T, Order::GuardZone> || std::is_same_v<T, Order::FleetAttack> ||
                   std::is_same_v<T, Order::FleetFound> || std::is_same_v<T, Order::GatherAt> ||
                   std::is_same_v<T, Order::GatherArea>;
        },
        order.value);
}

// Takes its own copy of the list, so dropping the ids of vanished objects and sorting leave the
// caller's order, and with it the focus object, as they were.
std::vector<ObjectId> sorted_live(const Scene& scene, std::vector<ObjectId> ids) {
    std::erase_if(ids, [&](ObjectId id) { return !find_object(scene.objects, id); });
    std::sort(ids.begin(), ids.end());
    return ids;
}

Refusal hand_on(Play& play, const Order& order) {
    // A queued order has not been judged yet, so the empty answer means handed over and not
    // accepted by the scene.
    if (play.queue) {
        play.queue(order);
        return std::nullopt;
    }
    return apply_order(play.scene, order, play.data, play.sprites);
}

} // namespace

// The Play holds references into the application record, so it must not outlive the scene, the
// data or the sprite tables it was made from.
std::optional<Play> play_of(App& app) {
    if (!app.game.scene || !app.game.scene_view || !app.game_data || !app.game.sprite_caches ||
        !app.front.ui)
        return std::nullopt;
    Play play{app, *app.game.scene, *app.game_data, *app.game.sprite_caches,
              app_layout(app.front, app.game, frame_size(app.win, app.start_options),
                         app.game.bar_hidden)};
    if (app.game.session) {
        NetSession* session = app.game.session.get();
        // The lambda keeps a plain pointer and does not own the session, which therefore has to
        // live as long as the Play is used.
        play.queue = [session](Order order) { queue_order(*session, std::move(order)); };
    }
    return play;
}

// The bits add up: Shift and Control together give 12, and the right button with Shift gives 6.
std::uint8_t order_keys(const WindowState& win) {
    std::uint8_t keys = 0;
    if (win.right_press) keys |= 2;
    if ((win.modifiers & modifier_shift) != 0) keys |= 4;
    if ((win.modifiers & modifier_control) != 0) keys |= 8;
    return keys;
}

bool is_sinking(const Scene& scene, ObjectId id) {
    const auto& list = scene.combat.sinkings;
    return std::any_of(list.begin(), list.end(), [&](const Sinking& s) { return s.id == id; });
}

void set_selection(GameSession& game, const std::vector<ObjectId>& list) {
    std::optional<ObjectId> first;
    if (!list.empty()) first = list.front();
    // Compared before the old focus is overwritten; the page survives when only the rest of the
    // selection changes.
    if (first != game.selected) game.panel_page = 0;
    game.selected = first;
    game.selection.clear();
    for (std::size_t i = 1; i < list.size(); ++i) {
        // A list of 7, 3, 7, 3 makes 7 the focus object and leaves 3 alone in the selection.
        const ObjectId id = list[i];
        // A list may name an object twice; the selection holds it once.
        if (id == *first ||
            std::find(game.selection.begin(), game.selection.end(), id) != game.selection.end())
            continue;
        game.selection.push_back(id);
    }
    // Forgetting the group makes the next order that needs one form it anew from this selection.
    game.selection_group.reset();
}

const Object* focus_object(const Play& play) {
    if (!play.app.game.selected) return nullptr;
    return object_by_id(play.scene.objects, *play.app.game.selected);
}

// Order does not matter and vanished objects do not count: a group of 4, 9 and 5 whose 5 is gone
// still matches a selection of 9 and 4. An empty selection matches nothing.
bool selection_is_group(const Play& play) {
    if (!play.app.game.selection_group) return false;
    const std::vector<ObjectId> live = selection_ids(play.app.game);
    if (live.empty()) return false;
    return sorted_live(play.scene, live) == sorted_live(play.scene, *play.app.game.selection_group);
}

Refusal issue_order(Play& play, const Order& order) {
    bool groups = is_group_order(order);
    const std::vector<ObjectId> live = selection_ids(play.app.game);
    if (!groups) {
        if (auto ship = grouping_ship(order))
            groups = std::find(live.begin(), live.end(), *ship) != live.end();
    }
    // When one order per ship is issued in a row, the first forms the group and the later ones
    // find it in place, as long as the selection holds nothing but the human player's ships.
    if (groups && !selection_is_group(play)) {
        std::vector<ObjectId> ships;
        if (play.scene.has_human()) {
            for (ObjectId id : live) {
                const Object* object = object_by_id(play.scene.objects, id);
                if (object->ship && play.scene.is_human(object->owner)) ships.push_back(id);
            }
        }
        // Without own ships no group is formed and the remembered one stays, but the order itself
        // still goes out below.
        if (!ships.empty()) {
            // The group's refusal is of no interest to the player.
            (void)hand_on(play, Order{Order::NewGroup{ships}});
            // The order above took its own copy of the list, so it can be moved from. The group is
            // remembered even if it was refused, so the same selection does not ask again with
            // every order.
            play.app.game.selection_group = std::move(ships);
        }
    }
    return hand_on(play, order);
}

} // namespace saltmarch
