/*
 * Turns a click on the map or on an object into orders for the selected ships. issue_each gives
 * every selected id an order of its own and sums up the answers, while the fleet orders name
 * several ships in one. context_order picks the order from the pointer's kind and falls back on
 * order_at_point, which decides ship by ship from what lies under the pointer. Everything leaves
 * through issue_order, so a group may be formed on the way. recall_selection_group stands apart
 * and only changes the selection.
 */
#include "game/app/pointed_orders.hpp"

#include "game/app/app.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/status.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <functional>

namespace saltmarch {

namespace {

constexpr std::string_view nothing_selected = "Nothing is selected";
// The command numbers that a FleetAttack carries to tell firing, boarding and ramming apart.
constexpr std::uint8_t fire_command = 22;
constexpr std::uint8_t board_command = 23;
constexpr std::uint8_t ram_command = 24;

} // namespace

// One accepted order makes the whole call a success: if the first of three ships is refused and
// the second accepted, the answer is no refusal. When all are refused, the first ship's reason is
// given.
Refusal issue_each(Play& play, const std::function<Order(ObjectId)>& order_for) {
    // The ids are copied before any order goes out, so an order that changes the selection does
    // not disturb the loop.
    const std::vector<ObjectId> ids = selection_ids(play.app.game);
    if (ids.empty()) return refuse(nothing_selected);
    Refusal first;
    bool taken = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Refusal refusal = issue_order(play, order_for(ids[i]));
        if (!refusal)
            taken = true;
        else if (i == 0)
            first = std::move(refusal);
    }
    if (taken) return std::nullopt;
    return first;
}

namespace {

bool human_ship(const Scene& scene, const Object& object) {
    return object.ship && scene.is_human(object.owner);
}

bool is_treasure_or_house(const Object& object) {
    return std::holds_alternative<ObjectKind::Treasure>(object.kind.value) ||
           std::holds_alternative<ObjectKind::HeroHouse>(object.kind.value);
}

// Both sides need an owner, so an unowned object is no enemy, and neither may be going down. The
// target must also have a combat part.
bool enemies(const Scene& scene, const Object& object, const Object& ship) {
    return object.combat && !is_sinking(scene, object.id) && !is_sinking(scene, ship.id) &&
           object.owner && ship.owner && *object.owner != *ship.owner;
}

} // namespace

Refusal close_each(Play& play, ObjectId target, bool board) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Close{id, target, board}}; });
}
Refusal repair_each(Play& play, ObjectId dock) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Repair{id, dock}}; });
}
// Mend is in neither of the lists that issue_order consults for grouping, so unlike the other
// orders given per ship here it forms no group.
Refusal mend_each(Play& play, ObjectId target) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Mend{id, target}}; });
}
Refusal scout_each(Play& play, Point point) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Scout{id, point.x, point.y}}; });
}
Refusal load_each(Play& play, ObjectId target) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::LoadObject{id, target}}; });
}
Refusal unload_each(Play& play, ObjectId port) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Unload{id, port, 75}}; });
}
Refusal take_each(Play& play, ObjectId target) {
    return issue_each(play, [&](ObjectId id) { return Order{Order::Take{id, target}}; });
}

// One order for the whole selection, so there is a single answer, and an empty selection is not
// caught here as it is in issue_each.
Refusal fire_at(Play& play, ObjectId target) {
    return issue_order(play, Order{Order::FleetAttack{selection_ids(play.app.game), target,
                                                      fire_command, order_keys(play.app.win)}});
}

// The scene keeps no pairs of an object and the object that an attack on it
// aims at, nor partner records: every target is its own aim.
ObjectId attack_substitute(const Play&, ObjectId target) {
    return target;
}

// For each ship the first matching case wins: taking a treasure or house, gathering from a
// deposit, attacking an enemy, and last moving. Different ships of one selection can therefore get
// different orders from the same click.
void order_at_point(Play& play, WindowPoint at) {
    Scene& scene = play.scene;
    const std::vector<ObjectId> ids = selection_ids(play.app.game);
    const std::optional<ObjectId> under =
        object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
    const std::uint8_t keys = order_keys(play.app.win);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const ObjectId t = ids[i];
        // Orders may change the list; look both up afresh each time.
        const Object* ship = object_by_id(scene.objects, t);
        const Object* object = under ? object_by_id(scene.objects, *under) : nullptr;
        if (ship == nullptr) continue;
        if (object != nullptr && is_treasure_or_house(*object) && human_ship(scene, *ship)) {
            // Sent once for the whole selection, ahead of the first Take; the Take orders then
            // follow ship by ship.
            if (i == 0) (void)issue_order(play, Order{Order::KeepGroup{ids}});
            const ObjectId target = object->id;
            Refusal refusal = issue_order(play, Order{Order::Take{t, target}});
            // Only the first ship sets the mark, so one click leaves one mark however many ships
            // take part.
            if (!refusal && i == 0) mark_order_point(play, at);
            show_refusal(play.app.game, play.app.win, refusal);
            continue;
        }
        // Only a human player's ship of kind 0 or 1 gathers; with any other the deposit is passed
        // over and the tests below decide.
        if (object != nullptr && object->deposit && ship->ship && ship->ship->kind <= 1 &&
            scene.is_human(ship->owner)) {
            show_refusal(play.app.game, play.app.win,
                         issue_order(play, Order{Order::GatherAt{ids, object->id, keys}}));
            continue;
        }
        if (object != nullptr && enemies(scene, *object, *ship)) {
            // A ship with shooting arms fires. One without them rams if its kind is above 1 and
            // the target is itself a ship; any other does nothing.
            if (human_ship(scene, *ship) && has_shooting_arms(*ship)) {
                (void)issue_order(
                    play, Order{Order::FleetAttack{
                              {t}, attack_substitute(play, object->id), fire_command, keys}});
            } else if (human_ship(scene, *ship) && ship->ship->kind > 1 && object->ship) {
                (void)issue_order(play,
                                  Order{Order::FleetAttack{{t}, object->id, ram_command, keys}});
            }
            // Reached even when no attack was ordered, so a ship that cannot harm the enemy does
            // not sail to it instead.
            continue;
        }
        // The move is one order for all, given on the first ship's turn. If the first ship took,
        // gathered or attacked, the later ones are not moved either.
        if (i != 0) continue;
        auto point = map_point_with_overview(play.app.game, play.layout, window_point(at));
        if (!point) continue;
        const Cell cell = cell_of_point(*point);
        Refusal refusal;
        // With Shift the whole list goes along and a refusal is shown. Without it, or when the
        // first ship is not the human player's, only own ships are named and a refusal stays
        // silent.
        if ((play.app.win.modifiers & modifier_shift) != 0 && human_ship(scene, *ship)) {
            refusal = issue_order(play, Order{Order::ShiftMove{ids, cell.x, cell.y}});
            show_refusal(play.app.game, play.app.win, refusal);
        } else {
            std::vector<ObjectId> ships;
            for (ObjectId id : ids) {
                const Object* o = object_by_id(scene.objects, id);
                if (o != nullptr && human_ship(scene, *o)) ships.push_back(id);
            }
            refusal = issue_order(play, Order{Order::FleetMove{ships, cell.x, cell.y}});
        }
        // A queued order counts as not refused, so in a multiplayer game the marker appears at
        // once.
        if (!refusal) play.app.game.order_marker = GivenOrderMark{*point, play.app.win.now_ms};
    }
}

void context_order(Play& play, PointerKind kind, WindowPoint at) {
    const std::optional<ObjectId> under =
        object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
    const std::uint8_t keys = order_keys(play.app.win);
    const auto fleet = [&](ObjectId target, std::uint8_t command) {
        (void)issue_order(
            play, Order{Order::FleetAttack{selection_ids(play.app.game), target, command, keys}});
    };
    // With nothing under the pointer there is no target to name, so any kind becomes Standard and
    // ends in order_at_point. The cases above the default can therefore dereference the id.
    switch (under ? kind : PointerKind::Standard) {
    case PointerKind::Attack:
        fleet(attack_substitute(play, *under), fire_command);
        break;
    case PointerKind::Board:
        fleet(*under, board_command);
        break;
    case PointerKind::Ram:
        fleet(*under, ram_command);
        break;
    case PointerKind::Repair:
        (void)repair_each(play, *under);
        break;
    case PointerKind::Load:
        (void)load_each(play, *under);
        break;
    case PointerKind::Unload:
        (void)unload_each(play, *under);
        break;
    default: {
        // The right click's refusals reach the status line; these must not.
        const std::optional<std::string> status = play.app.game.status;
        const std::uint64_t status_time = play.app.game.status_time;
        order_at_point(play, at);
        // Text and time go back together, so a line that was already showing keeps its old age.
        play.app.game.status = status;
        play.app.game.status_time = status_time;
        break;
    }
    }
    // Done after every kind of order, so the next right click starts without a remembered target.
    play.app.win.pointer_target = PointerTarget{};
    play.app.win.pointer_cycle = 0;
}

// A number out of range, an empty group or one whose members are all gone changes nothing.
// Vanished members are left out of the selection but stay in the stored group.
void recall_selection_group(Play& play, std::size_t n) {
    if (n >= play.app.game.selection_groups.size()) return;
    std::vector<ObjectId> members;
    for (ObjectId id : play.app.game.selection_groups[n])
        if (find_object(play.scene.objects, id)) members.push_back(id);
    if (members.empty()) return;
    std::vector<ObjectId> live = selection_ids(play.app.game);
    std::vector<ObjectId> sorted_members = members;
    std::sort(sorted_members.begin(), sorted_members.end());
    std::sort(live.begin(), live.end());
    // Compared as sorted lists, so recalling a group that is already selected, in whatever order,
    // keeps the focus object, the page and the remembered group.
    if (sorted_members == live) return;
    set_selection(play.app.game, members);
    // set_selection resets the page only when the focus object changes; a recall that keeps the
    // focus but changes the rest needs this to return to page 0.
    play.app.game.panel_page = 0;
}

} // namespace saltmarch
