/*
 * Runs a ship's fishing as a small state machine, one step for each call of fishing_steps. The
 * gather phase first brings the ship to the shoal; after that the hunt step passes from Approach
 * to TakingCatch and NetOut, and back to TakingCatch for the next cast. A catch leaves the shoal
 * when the cast begins but enters the holds only when the net's last frame has run, with the
 * ship's Hunt carrying the amount between. Full holds end the work from NetOut, while a vanished
 * shoal ends it through MovingOn or on the way there.
 */
#include "game/scene/movement/fishing.hpp"

#include "game/scene/economy/unload.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {
namespace {

// The shoal of the id, when it is one that can be fished.
Object* shoal(Scene& scene, ObjectId id) {
    Object* o = object_by_id(scene.objects, id);
    if (o == nullptr || !std::holds_alternative<ObjectKind::FishZone>(o->kind.value) || !o->deposit)
        return nullptr;
    return o;
}

bool gone(const Scene& scene, ObjectId id) {
    return scene.tick.shoals_gone.contains(id);
}

Net fresh_net(const Object& ship) {
    // Headings fold onto four facings by remainder, so heading 6 gives facing 2.
    return Net{.frame = 0,
               .shown = 0,
               .facing = static_cast<std::uint8_t>(ship.ship->heading % 4),
               .at = picture_centre(ship)};
}

void to_deposit(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    if (ensure_hunt(s).step != HuntStep::Approach) return;
    const Object* zone = shoal(scene, deposit);
    if (zone == nullptr) {
        notify_ship_group(scene, ship.id, notice::gathering_ended, 0);
        return;
    }
    const Cell cell = position_cell(*zone);
    // Within this distance the phase changes, but Collecting starts on the next call; the route is
    // still requested in this one.
    if (gather_chamfer(cell, position_cell(ship)) < 6)
        gather_task(s)->phase.value = GatherPhase::Collecting{};
    hunt_route_request(scene, index, cell, nullptr);
}

// Brings the ship onto the shoal's cell inside its hunting window, and starts the first cast once
// it is there, still and has room.
void at_shoal(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    s.net_busy = false;
    const HuntWindow window = hunting_window(scene, ship);
    const Object* zone = shoal(scene, deposit);
    std::optional<Cell> cell;
    if (zone != nullptr) cell = position_cell(*zone);
    const CellRect& cells = window.cells;
    const bool in_window = cell && cells.between_corners(*cell);
    if (!in_window || gone(scene, deposit)) {
        // The shoal has left the window or is gone, so the task returns to travelling to the same
        // deposit, where a missing shoal is reported.
        s.task = Task{Task::Gather{deposit, GatherPhase{GatherPhase::ToDeposit{}}}};
        return;
    }
    // Halving the distance makes a value of 1 count as arrived.
    const std::int64_t d = gather_chamfer(window.centre, *cell) / 2;
    if (d > 0) {
        hunt_route_in_window(scene, index, *cell, window);
        return;
    }
    if (!window.still) return;
    if (fish_room(s) == 0) {
        notify_ship_group(scene, ship.id, notice::gathering_ended, 401);
        return;
    }
    Hunt& hunt = ensure_hunt(s);
    hunt.step = HuntStep::TakingCatch;
    hunt.net = fresh_net(ship);
}

void take_catch(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    Hunt& hunt = ensure_hunt(s);
    Object* zone = shoal(scene, deposit);
    if (zone != nullptr && position_cell(*zone) == position_cell(ship) && !gone(scene, deposit)) {
        std::int32_t amount = fish_per_cast(s.kind, ship.owner && *ship.owner == Side{4, 0});
        // A deposit without a remaining amount is not used up. Otherwise the cast is capped: 12
        // left against a cast of 33 gives 12 and leaves 0.
        if (zone->deposit->remaining) {
            amount = std::min(amount, saturating_cast<std::int32_t>(*zone->deposit->remaining));
            *zone->deposit->remaining -= static_cast<float>(amount);
        }
        hunt.catch_ = amount;
        if (!hunt.called_off) {
            s.net_busy = true;
            if (s.move_state != MoveState::Turning) {
                hunt.step = HuntStep::NetOut;
                if (!hunt.net) hunt.net = fresh_net(ship);
            }
            return;
        }
    }
    // Reached when the shoal is gone or elsewhere, or the hunt was called off; the next step ends
    // the fishing.
    hunt.step = HuntStep::MovingOn;
    hunt.net.reset();
    s.net_busy = false;
}

// Advances the net by one frame and stows the catch after the last one.
void net_out(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    s.net_busy = true;
    Hunt& hunt = ensure_hunt(s);
    if (!hunt.net) return;
    // A turning ship loses its net and has to cast again.
    if (s.move_state == MoveState::Turning) {
        hunt.net.reset();
        hunt.step = HuntStep::TakingCatch;
        return;
    }
    const auto facing = static_cast<std::uint8_t>(s.heading % 4);
    const Cell corner = picture_corner(ship);
    // The remainder keeps the class inside the twelve rows of the table.
    const auto offset = net_offsets[s.kind % 12][facing];
    Net& net = *hunt.net;
    net.at = {corner.x + offset.first, corner.y + offset.second};
    // The frame shown is the one before the advance: with 8 frames, 0 to 7 are shown, and the call
    // that shows 7 finishes the cast.
    net.shown = net.frame;
    net.frame += 1;
    net.facing = facing;
    const SharedAnimation& set = scene.sprites.grid_marks[facing];
    // Without pictures the count is 0, so the cast ends in its first call.
    const auto frames = static_cast<std::int32_t>(set ? set->size() : 0);
    if (net.frame < frames) return;
    net.frame = 0;
    hunt.step = HuntStep::TakingCatch;
    // If room is left, the step stays at TakingCatch and the net is kept for the next cast. If
    // not, the hunt is put back to its start before the task ends.
    if (stow_catch(s, hunt.catch_).full) {
        Hunt& after = ensure_hunt(s);
        after.catch_ = 0;
        after.step = HuntStep::Approach;
        after.net.reset();
        end_fishing(scene, index, deposit);
    }
}

} // namespace

std::int32_t fish_per_cast(std::uint8_t ship_class, bool barbarian) {
    // Integer division gives the barbarians 11, 16 and 6 in place of 33, 50 and 20.
    const std::int32_t n = ship_class == 0 ? 33 : ship_class == 1 ? 50 : 20;
    return barbarian ? n / 3 : n;
}

// Room is what the last started hold still takes, plus 100 for each empty one. With 250 fish in 3
// of 4 holds, that is 50 + 100 = 150.
std::int32_t fish_room(const Ship& ship) {
    const std::int32_t holds = hold_count(ship.kind);
    const std::int32_t in_use = holds_in_use(ship);
    std::int32_t room = 0;
    // A started hold with other cargo takes no fish, so only empty holds count then.
    if (ship.cargo_kind == Resource::Fish && ship.cargo > 0.0F)
        room = 100 -
               round_half_away<std::int32_t>(ship.cargo - static_cast<float>(in_use - 1) * 100.0F);
    return room + std::max(holds - in_use, 0) * 100;
}

StowedCatch stow_catch(Ship& ship, std::int32_t n) {
    if (n <= 0) return {};
    const std::int32_t room = fish_room(ship);
    const std::int32_t taken = std::min(n, room);
    ship.cargo += static_cast<float>(taken);
    ship.cargo_kind = Resource::Fish;
    // An exact fit counts as full too: 50 fish into room for 50 leaves nothing for another cast.
    return {taken, n >= room};
}

void end_fishing(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    // A hunt that was called off ends silently, without a notice to the group.
    if (s.hunt && s.hunt->called_off) {
        s.task.reset();
        s.path.clear();
        return;
    }
    // With leviathan aboard the ship makes for port instead of reporting.
    if (s.cargo_kind == Resource::Leviathan) {
        head_for_port(scene, index, deposit);
        return;
    }
    s.task.reset();
    s.path.clear();
    s.last_deposit = deposit;
    // The notice code is 400 plus the cargo's number, or 0 for an empty ship.
    const std::uint32_t code = s.cargo_kind ? 400U + static_cast<std::uint32_t>(*s.cargo_kind) : 0U;
    notify_ship_group(scene, ship.id, notice::gathering_ended, code);
}

void fishing_steps(Scene& scene, std::size_t index, ObjectId deposit) {
    Ship& s = *scene.objects[index].ship;
    // The ship must have a gather task; the pointer is used unchecked.
    const Task::Gather* g = gather_task(s);
    if (std::holds_alternative<GatherPhase::ToDeposit>(g->phase.value)) {
        to_deposit(scene, index, deposit);
        return;
    }
    if (!std::holds_alternative<GatherPhase::Collecting>(g->phase.value)) return;
    switch (ensure_hunt(s).step) {
    case HuntStep::Approach:
        at_shoal(scene, index, deposit);
        break;
    case HuntStep::TakingCatch:
        take_catch(scene, index, deposit);
        break;
    case HuntStep::MovingOn:
        s.net_busy = false;
        // The step is reset before the task ends, so a later fishing task starts from Approach.
        ensure_hunt(s).step = HuntStep::Approach;
        end_fishing(scene, index, deposit);
        break;
    case HuntStep::NetOut:
        net_out(scene, index, deposit);
        break;
    default:
        break;
    }
}

} // namespace saltmarch
