/*
 * Steps each ship's loading run by one tick, through Hook, Pull, Furl, Plank, Linked, PlankUp and
 * Back. The step works on a copy of the run: a stage changes the copy, which is stored again
 * afterwards, while a stage that ends the run clears it on the ship itself. Two signals cut a run
 * short: `contact` turning Free when the hook or target is lost, and `released`. A run past the
 * hook stage does not simply stop then, but takes up its plank and slides back to `home`. Occupant
 * entries and load links live in the scene and are taken out as the run lets go.
 */
#include "game/scene/movement/load_runs.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/landing_water.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/world_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace saltmarch {
namespace {

bool loads_at(const Ship& s) {
    return s.task && (std::holds_alternative<Task::LoadAt>(s.task->value) ||
                      std::holds_alternative<Task::LoadRuins>(s.task->value));
}

// The longer of the two axis distances, in whole pixels, so a diagonal move takes no longer than a
// straight one along its longer side.
std::uint32_t axis_distance(Point a, Point b) {
    const float d = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return round_half_away<std::uint32_t>(d);
}

// `done` is clamped to `d`, so a late tick rests on `b` and never overshoots. From (0, 0) to (30,
// 10) `d` is 30, and 15 done gives (15, 5).
Point along(Point a, Point b, std::uint64_t done, std::uint32_t d) {
    if (d == 0) return b;
    const float f = static_cast<float>(std::min<std::uint64_t>(done, d)) / static_cast<float>(d);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// The pull covers two pixels a tick, and the distance is rounded up to an odd number: 10 becomes
// 11 and takes 6 ticks, 11 becomes 13 and takes 7. A distance of 0 still takes one tick.
bool arrived(std::uint32_t ticks, std::uint32_t d) {
    return 2ULL * ticks >= ((std::uint64_t{d} + 1) | 1U);
}

bool adjacent(Cell a, Cell b) {
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    // Holds for the same cell and its eight neighbours: a diagonal step gives 2 + 1 = 3, while two
    // cells straight away give 4.
    return 2 * std::max(dx, dy) + std::min(dx, dy) <= 3;
}

void drop_occupant(Scene& scene, ObjectId holder, ObjectId ship) {
    auto& list = scene.economy.occupants;
    std::erase_if(list, [&](const auto& e) { return e.first == holder && e.second == ship; });
}

std::int32_t fine_heading(const Ship& s) {
    // Fine headings run from 0 to 23, three to each of the eight headings. `rotation` is set only
    // while the ship stands between or within a turn; otherwise the heading decides.
    return s.rotation ? *s.rotation : static_cast<std::int32_t>((s.heading % 8) * 3);
}

std::int32_t circle_gap(std::int32_t a, std::int32_t b) {
    std::int32_t d = std::abs(a - b) % 24;
    // The shorter way round: 1 and 23 lie 22 apart by number, but 2 apart on the circle.
    return std::min(d, 24 - d);
}

// One step of the turn toward `face`; true once the ship faces it.
bool turn_step_toward(Ship& s, std::uint8_t face) {
    const std::int32_t goal = std::int32_t{face} * 3;
    std::int32_t fine = fine_heading(s);
    if (fine != goal) {
        const std::int32_t diff = goal - fine;
        std::int32_t step = diff > 0 ? 1 : -1;
        // A gap of more than half the circle is shorter the other way. From 21 to 3 the difference
        // is -18, so the step becomes +1 and the turn passes 22, 23 and 0, taking 6 steps instead
        // of 18.
        if (std::abs(diff) > 12) step = -step;
        fine = ((fine + step) % 24 + 24) % 24;
    }
    if (fine == goal) {
        s.heading = face;
        s.rotation.reset();
        return true;
    }
    s.heading = static_cast<std::uint8_t>(fine / 3);
    s.rotation = static_cast<std::uint8_t>(fine);
    return false;
}

// Fixes the whole geometry of the run once, at the moment the ship starts to be pulled: where it
// returns to, where it lies alongside and which way it faces there. Its route is dropped and the
// hook marked busy; back_stage frees the hook at the end.
void moor(Scene& scene, std::size_t index, LoadRun& run, const Object& target) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    const Cell c = position_cell(ship);
    const Cell t = target_cell(target);
    std::uint8_t code = 0;
    if (t != c) {
        const std::int32_t sx = (t.x > c.x) - (t.x < c.x);
        const std::int32_t sy = (t.y > c.y) - (t.y < c.y);
        code = neighbour_direction(sx, sy).value_or(0);
    }
    // Home is the centre of the ship's cell, not its present spot, so the run also leaves the ship
    // centred.
    run.home = {cell_centre(c.x), cell_centre(c.y)};
    const Cell step = direction_step(code);
    const float ox = (code % 2 == 1) ? 19.0F : (code == 0 || code == 4) ? 10.0F : 0.0F;
    const float oy = (code % 2 == 1) ? 19.0F : (code == 2 || code == 6) ? 13.0F : 0.0F;
    run.at = {run.home.x + ox * static_cast<float>(step.x),
              run.home.y + oy * static_cast<float>(step.y)};
    // For each direction to the target, the two headings at right angles to it, which put the ship
    // broadside on. The one nearer the present heading wins, the first on a tie: for code 0 and
    // fine heading 8, heading 6 is 10 away and heading 2 is 2 away, so the ship takes 2.
    static constexpr std::array<std::array<std::uint8_t, 2>, 8> across{
        {{6, 2}, {7, 3}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {4, 0}, {5, 1}}};
    const auto [first, second] = across[code];
    const std::int32_t fine = fine_heading(s);
    run.face = circle_gap(fine, first * 3) <= circle_gap(fine, second * 3) ? first : second;
    run.facing = code;
    run.from = {ship.x, ship.y};
    s.path.clear();
    s.way = 0;
    s.face.reset();
    s.move_state = MoveState::Still;
    s.hook_busy = true;
    run.contact = HookFlight::Taken;
    run.stage = LoadRunStage::Pull;
    run.ticks = 0;
    run.released = false;
}

void start_back(Scene& scene, Object& ship, LoadRun& run) {
    // Must come before `contact` is set Free below, or the building would keep the ship among its
    // occupants.
    if (run.building && run.contact == HookFlight::Taken) drop_occupant(scene, run.target, ship.id);
    run.from = {ship.x, ship.y};
    const Point here{ship.x, ship.y};
    // The count is odd so that back_stage, going by twos, ends exactly at home: distance 10 gives
    // 11 and a last point of 10, distance 9 also gives 11 and the last point is clamped to 9.
    run.count = here == run.home ? 0 : ((axis_distance(here, run.home) + 1) | 1U);
    run.point = 0;
    run.stage = LoadRunStage::Back;
    run.released = true;
    run.ticks = 0;
    run.contact = HookFlight::Free;
    run.rope = false;
}

void drop_links_of(Scene& scene, ObjectId ship) {
    std::erase_if(scene.orders.loads, [&](const LoadLink& l) { return l.ship == ship; });
}

// A ship counts if its owner is human or holds one of the seats; one without an owner does not.
bool of_a_player(const Scene& scene, const Object& ship) {
    if (!ship.owner) return false;
    if (scene.is_human(ship.owner)) return true;
    return std::any_of(scene.sides.seats.begin(), scene.sides.seats.end(), [&](const Seat& seat) {
        return Side{seat.descriptor.nation, seat.descriptor.player} == *ship.owner;
    });
}

enum class RunEnd { Goes, Ends };

// Waits until the hook has taken hold and then moors. A ship target moors at once if its grapple
// names this ship; a building also needs the hook's flight time to pass. A ship that loses its
// place by the building gives up its occupant entry here, and the released branch ends the run on
// the next tick.
RunEnd hook_stage(Scene& scene, std::size_t index, LoadRun& run) {
    Object& ship = scene.objects[index];
    const Object* target = object_by_id(scene.objects, run.target);
    if (run.released) {
        if (run.building && run.contact == HookFlight::Taken)
            drop_occupant(scene, run.target, ship.id);
        ship.ship->load_run.reset();
        if (holds_cell(scene.objects, index))
            ship.ship->task.reset();
        else if (ship.ship->closing)
            ship.ship->closing->called_off = true;
        return RunEnd::Ends;
    }
    if (run.contact == HookFlight::Free) {
        ship.ship->load_run.reset();
        return RunEnd::Ends;
    }
    if (run.contact == HookFlight::Flying || target == nullptr) return RunEnd::Goes;
    // The wrapping difference stays right when the tick counter passes its maximum between throw
    // and check.
    const auto due = [&] { return wrapping_sub(scene.tick.ticks, run.thrown) >= run.flight; };
    const auto lose_hook = [&] {
        drop_occupant(scene, run.target, ship.id);
        run.contact = HookFlight::Free;
        run.released = true;
    };
    if (!run.building) {
        if (!target->ship || !target->ship->grapple || target->ship->grapple->with != ship.id) {
            ship.ship->load_run.reset();
            return RunEnd::Ends;
        }
        moor(scene, index, run, *target);
        return RunEnd::Goes;
    }
    const auto type = building_type(*target);
    const Cell own = position_cell(ship);
    if (type && is_waterside(*type)) {
        const auto t = find_object(scene.objects, run.target);
        if (water_cell_by_building(scene, *t) != own) {
            lose_hook();
        } else if (due()) {
            moor(scene, index, run, scene.objects[*t]);
        }
        return RunEnd::Goes;
    }
    if (type && is_fortress(*type)) {
        if (!adjacent(target_cell(*target), own)) {
            lose_hook();
            return RunEnd::Goes;
        }
        if (!due()) return RunEnd::Goes;
        // The occupant list serves as a queue at a fortress: only the ship with the first entry
        // for it moors, and the others keep waiting here.
        const auto first =
            std::find_if(scene.economy.occupants.begin(), scene.economy.occupants.end(),
                         [&](const auto& e) { return e.first == run.target; });
        if (first != scene.economy.occupants.end() && first->second == ship.id)
            moor(scene, index, run, *target);
        return RunEnd::Goes;
    }
    ship.ship->load_run.reset();
    return RunEnd::Ends;
}

void pull_stage(Scene& scene, std::size_t index, LoadRun& run) {
    Object& ship = scene.objects[index];
    if (run.contact == HookFlight::Free || run.released) {
        start_back(scene, ship, run);
        return;
    }
    const std::uint32_t d = axis_distance(run.from, run.at);
    const Point p = along(run.from, run.at, 2ULL * run.ticks, d);
    ship.x = p.x;
    ship.y = p.y;
    // The turn advances one step a tick alongside the slide, so it must run before the arrival
    // test. The stage ends only when both are done.
    if (!turn_step_toward(*ship.ship, run.face)) return;
    if (!arrived(run.ticks, d)) return;
    // A ship target is pulled too, so this ship waits until the other's grapple is past its own
    // pull.
    if (!run.building) {
        const Object* target = object_by_id(scene.objects, run.target);
        if (target == nullptr || !target->ship || !target->ship->grapple ||
            target->ship->grapple->stage <= GrappleStage::Pull)
            return;
    }
    run.stage = LoadRunStage::Furl;
    run.ticks = 0;
    run.released = false;
}

void furl_stage(LoadRun& run) {
    if (run.ticks % 5 != 0) return;
    // One sail step every fifth tick. From 0 it reaches 3 at tick 15, and the step at tick 20 is
    // clamped back to 3 and ends the stage.
    run.sail = std::max(run.sail, 0) + 1;
    if (run.sail < 4) return;
    run.sail = 3;
    run.ticks = 0;
    run.rope = false;
    if (run.contact != HookFlight::Free) {
        run.stage = LoadRunStage::Plank;
        run.plank = 0;
    } else {
        run.stage = LoadRunStage::PlankUp;
    }
}

void plank_stage(Scene& scene, std::size_t index, LoadRun& run, const GameData& data,
                 SpriteTables& sprites) {
    (void)data;
    (void)sprites;
    Object& ship = scene.objects[index];
    if (run.released) {
        if (run.plank > 0) {
            run.plank -= 1;
        } else {
            start_back(scene, ship, run);
            run.plank = -1;
        }
        return;
    }
    const SharedAnimation& bridge = scene.sprites.bridge_pieces[0];
    // The plank has one position per bridge frame, 0 to size - 1; without frames it takes 17 as
    // the last.
    const std::int32_t last =
        bridge && !bridge->empty()
            ? static_cast<std::int32_t>(std::min<std::size_t>(bridge->size(), 65536)) - 1
            : 17;
    run.plank += 1;
    if (run.plank <= last) return;
    run.plank = last;
    if (run.contact == HookFlight::Free) {
        run.stage = LoadRunStage::PlankUp;
        run.released = true;
        run.ticks = 0;
        return;
    }
    const ObjectId self = ship.id;
    // Old links of either party go first, so that neither is left in two links at once.
    std::erase_if(scene.orders.loads, [&](const LoadLink& l) {
        return l.ship == self || l.other == self || l.ship == run.target || l.other == run.target;
    });
    scene.orders.loads.push_back(LoadLink{self, run.target});
    run.stage = LoadRunStage::Linked;
    run.ticks = 0;
    run.released = false;
    if (run.building) deliver_at_building(scene, index, run.target);
}

// Only a player's ship stays linked, and only while the hook holds and nobody has released it. Any
// other ship starts taking up its plank on the first tick after linking.
void linked_stage(Scene& scene, const Object& ship, LoadRun& run) {
    if (of_a_player(scene, ship) && run.contact == HookFlight::Taken && !run.released) return;
    run.released = true;
    run.stage = LoadRunStage::PlankUp;
    run.ticks = 0;
    drop_links_of(scene, ship.id);
}

void plank_up_stage(Scene& scene, Object& ship, LoadRun& run) {
    // The plank comes in one position a tick, and the ship does not move before it is in.
    if (run.plank > 0) {
        run.plank -= 1;
        return;
    }
    start_back(scene, ship, run);
    if (run.plank == 0) run.plank = -1;
}

RunEnd back_stage(Scene& scene, Object& ship, LoadRun& run) {
    if (run.point + 1 < run.count) {
        run.point += 2;
        if (run.point < run.count) {
            const Point p = along(run.from, run.home, run.point, axis_distance(run.from, run.home));
            ship.x = p.x;
            ship.y = p.y;
        }
    }
    // The sail opens by two steps a tick while the ship slides, 3 to 1 to 0. Sail and slide must
    // both be finished before the run is cleared.
    if (run.sail > 1) {
        run.sail -= 2;
        return RunEnd::Goes;
    }
    run.sail = 0;
    if (std::uint64_t{run.point} + 1 < run.count) return RunEnd::Goes;
    if (run.building && run.contact == HookFlight::Taken) drop_occupant(scene, run.target, ship.id);
    drop_links_of(scene, ship.id);
    Ship& s = *ship.ship;
    s.furl = 0.0F;
    s.rotation.reset();
    s.load_run.reset();
    s.hook_busy = false;
    s.task.reset();
    s.closing.reset();
    s.path.clear();
    notify_ship_group(scene, ship.id, notice::porters_done, run.target);
    return RunEnd::Ends;
}

} // namespace

void step_load_runs(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (ObjectId id : ships_on_load_run(scene.objects)) {
        // Ids are looked up anew each time, since stepping an earlier ship may have changed the
        // list or ended this run.
        const auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship || !scene.objects[*index].ship->load_run)
            continue;
        Object& ship = scene.objects[*index];
        LoadRun run = *ship.ship->load_run;
        if (run.stage == LoadRunStage::Hook && !loads_at(*ship.ship)) {
            ship.ship->load_run.reset();
            continue;
        }
        // A target that has left the scene counts as a lost hook, which each stage then handles in
        // its own way.
        if (run.contact == HookFlight::Taken && !object_by_id(scene.objects, run.target))
            run.contact = HookFlight::Free;
        run.ticks += 1;
        RunEnd end = RunEnd::Goes;
        switch (run.stage) {
        case LoadRunStage::Hook:
            end = hook_stage(scene, *index, run);
            break;
        case LoadRunStage::Pull:
            pull_stage(scene, *index, run);
            break;
        case LoadRunStage::Furl:
            furl_stage(run);
            break;
        case LoadRunStage::Plank:
            plank_stage(scene, *index, run, data, sprites);
            break;
        case LoadRunStage::Linked:
            linked_stage(scene, ship, run);
            break;
        case LoadRunStage::PlankUp:
            plank_up_stage(scene, ship, run);
            break;
        case LoadRunStage::Back:
            end = back_stage(scene, ship, run);
            break;
        }
        // The stage has already cleared the run on the ship; storing the copy would bring it back.
        if (end == RunEnd::Ends) continue;
        Object* again = object_by_id(scene.objects, id);
        if (again == nullptr || !again->ship) continue;
        again->ship->load_run = run;
        again->ship->furl = run.sail >= 0 ? static_cast<float>(run.sail) + 0.5F : 0.0F;
    }
}

} // namespace saltmarch
