/*
 * Moves gathering ships through one tick of their hunt. hunt_step walks the ships, drops hunt
 * records that no longer apply and queues the ships bound for or working a deposit, then hands
 * each to the fishing steps or to leviathan_steps. A leviathan trip sails to the deposit, shoots
 * or closes in, then turns, casts, cuts and hauls, repeating the cut until the ship is full, and
 * reels in. The Hunt record on the ship carries the step, the animation counters and the last plan
 * from tick to tick. Routes go through hunt_route_request, which holds back plans that follow too
 * closely.
 */
#include "game/scene/movement/hunting.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/closing_in.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/shore_work.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/fishing.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/leviathan_shots.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace saltmarch {
namespace {

// The state in which a leviathan counts as a carcass: meat is cut and taken only in this state.
constexpr LeviathanState leviathan_killed = LeviathanState::Under;

// In these states leviathan_to_deposit stops steering for the leviathan and reports the gathering
// as ended.
bool gone_for_good(LeviathanState state) {
    return state == LeviathanState::WaitingToMove || state == LeviathanState::Moving ||
           state == LeviathanState::Gone;
}

bool same_owner(const Object& a, const Object& b) {
    return a.owner == b.owner;
}

// True only for a ship that has a gather task and whose gathered goods are leviathan; a fishing
// ship fails the second test.
bool gathers_leviathan(const Ship& s) {
    return gather_task(s) != nullptr && s.gathered && s.gathered->class_ == Resource::Leviathan;
}

void drop_route(Ship& s) {
    s.path.clear();
}

// The ship sails home to its own port, or the nearest one; with none it
// stops gathering.
void go_home(Scene& scene, std::size_t index) {
    Object& ship = scene.objects[index];
    if (ship.ship->home_port != no_object) {
        // The recorded home port counts only while it still exists, is not a ship and has the
        // ship's own owner. Otherwise the search for the nearest own port below decides.
        if (const auto port = find_object(scene.objects, ship.ship->home_port);
            port && !scene.objects[*port].ship && scene.objects[*port].owner == ship.owner) {
            route_to_port(scene, index, *port, 90);
            return;
        }
    }
    if (const auto nearest = nearest_own_port(scene, index)) {
        if (const auto port = find_object(scene.objects, *nearest)) {
            route_to_port(scene, index, *port, 90);
            return;
        }
    }
    Ship& s = *scene.objects[index].ship;
    s.task.reset();
    drop_route(s);
}

// Runs once the line is in. It puts the hunt back to its first step, then picks another leviathan
// in the gathering rectangle while a hold is still free, and otherwise sends the ship home.
void next_leviathan_or_home(Scene& scene, std::size_t index) {
    Ship& s = *scene.objects[index].ship;
    Hunt& hunt = ensure_hunt(s);
    hunt.held = false;
    hunt.step = HuntStep::Approach;
    drop_route(s);
    // A hunt that was called off ends here: the task goes, and the ship is neither given a new
    // leviathan nor sent home.
    if (hunt.called_off) {
        s.task.reset();
        drop_route(s);
        return;
    }
    const bool hunter = s.kind <= 1;
    // Holds are counted as begun, not as full, so a ship of kind 0 with 301 units uses all 4 and
    // goes home although 99 units would still fit.
    if (hunter && holds_in_use(s) < hold_count(s.kind) && s.gathered) {
        const CellRect& r = s.gathered->rect;
        const std::int32_t x0 = std::max(r.x, 0);
        const std::int32_t y0 = std::max(r.y, 0);
        const auto x1 =
            static_cast<std::int32_t>(std::min<std::int64_t>(r.last_x(), scene.width()));
        const auto y1 =
            static_cast<std::int32_t>(std::min<std::int64_t>(r.last_y(), scene.height()));
        std::vector<std::pair<ObjectId, Cell>> found;
        // Both loops stop at 24 finds, which bounds the choice below in a crowded rectangle.
        for (std::int32_t y = y0; y < y1 && found.size() < 24; ++y)
            for (std::int32_t x = x0; x < x1 && found.size() < 24; ++x)
                if (const auto id = leviathan_at_cell(scene, {x, y}))
                    found.emplace_back(*id, Cell{x, y});
        const ObjectId ship_id = scene.objects[index].id;
        // With a single leviathan there is nothing to compare, so the water search is spared.
        if (found.size() == 1) {
            order_gather(scene, ship_id, found[0].first, s.home_port);
            return;
        }
        if (found.size() > 1) {
            const Cell own = position_cell(scene.objects[index]);
            const SeaView sea = sea_view(scene);
            const auto reach = water_reach(scene, own.x, own.y, needs_clear_water(s.kind),
                                           static_cast<std::int32_t>(scene.width()));
            // Without a reach field no leviathan can be ranked, and the ship falls through to
            // go_home.
            if (reach) {
                std::size_t best = 0;
                std::int32_t best_value = INT32_MIN;
                for (std::size_t k = 0; k < found.size(); ++k) {
                    const Cell c = found[k].second;
                    // A leviathan outside the sea view gets the lowest value, which cannot beat
                    // the start value. On a tie the one found first, row by row, stays chosen, and
                    // if none scores the first find is taken.
                    const std::int32_t v =
                        sea.inside(c) ? (*reach)[sea.index(c.x, c.y)] : INT32_MIN;
                    if (v > best_value) {
                        best_value = v;
                        best = k;
                    }
                }
                order_gather(scene, ship_id, found[best].first, s.home_port);
                return;
            }
        }
    }
    go_home(scene, index);
}

// Steers a ship that is still on its way. Reaching the leviathan's neighbourhood switches the task
// to Collecting, and from the next tick leviathan_hunt takes over.
void leviathan_to_deposit(Scene& scene, std::size_t index, ObjectId deposit) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    // Past the approach the ship is busy beside a carcass and must not be given a new route;
    // return_to_approach therefore resets the step together with the phase.
    if (ensure_hunt(s).step != HuntStep::Approach) return;
    const auto it = scene.combat.leviathans.find(deposit);
    if (it == scene.combat.leviathans.end() || gone_for_good(it->second.state)) {
        notify_ship_group(scene, ship.id, notice::gathering_ended, 0);
        return;
    }
    const Cell cell = it->second.cell;
    // A measure below 6 means at most two cells off on either axis: an offset of 2 and 1 gives 2 ×
    // 2 + 1 = 5 and switches, while 2 and 2 gives 6 and does not. This matches the two-cell reach
    // of hunting_window.
    if (gather_chamfer(cell, position_cell(ship)) < 6)
        gather_task(s)->phase.value = GatherPhase::Collecting{};
    // No window is passed, so the plan is made by plan_route and not in the small field around the
    // ship. It is requested even on the tick that switches to Collecting.
    hunt_route_request(scene, index, cell, nullptr);
}

// Searches the window around the ship for its own deposit. A living leviathan is shot at from
// where the ship is; a dead one is approached, and a hunter that lies still on it starts the turn
// that opens the cutting.
void leviathan_hunt(Scene& scene, std::size_t index, ObjectId deposit, const GameData& data,
                    SpriteTables& images) {
    const HuntWindow window = hunting_window(scene, scene.objects[index]);
    // The distance d below is half the chamfer measure, rounded down. Ships above kind 1 may stop
    // at 2, such as two cells straight off (4 / 2). Hunters need 0, and as even a neighbouring
    // cell gives 2 / 2 = 1, they must lie on the carcass cell itself.
    const std::int64_t far = scene.objects[index].ship->kind > 1 ? 2 : 0;
    bool found = false;
    std::int64_t d = 0;
    Cell target = window.centre;
    const ObjectId self = scene.objects[index].id;
    const CellRect& cells = window.cells;
    for (std::int32_t y = cells.y; y <= cells.last_y(); ++y) {
        for (std::int32_t x = cells.x; x <= cells.last_x(); ++x) {
            const auto id = leviathan_at_cell(scene, {x, y});
            // Other leviathans in the window are passed over; the ship works only on the one its
            // task names.
            if (!id || *id != deposit) continue;
            const Leviathan& lev = scene.combat.leviathans.at(*id);
            // Without a picture the leviathan counts as not found, which sends the ship back to
            // the ToDeposit phase.
            if (!lev.picture) continue;
            found = true;
            if (lev.state != leviathan_alive) {
                if (const auto other = first_ship_afloat_on(scene, {x, y});
                    other && *other != index) {
                    const Object& o = scene.objects[*other];
                    // The carcass cell must be free for the hunter, so a ship of the same owner
                    // lying there is sent aside, unless it gathers leviathan itself and so has its
                    // own business on the cell.
                    if (same_owner(o, scene.objects[index]) && !gathers_leviathan(*o.ship)) {
                        if (const auto aside = pick_aside_cell(scene, *other, 90))
                            sail_to_cell(scene, *other, aside->x, aside->y, 90);
                    }
                }
                d = gather_chamfer(window.centre, {x, y}) / 2;
                target = {x, y};
            } else {
                // Zero distance keeps the routing below from starting, so the hunter plans no new
                // route while its prey lives.
                d = 0;
                target = window.centre;
                Ship& s = *scene.objects[index].ship;
                s.behaviour.aims[0].target = deposit;
                s.behaviour.aims[1].target = deposit;
                s.behaviour.fire_state = FireState::Aimed;
                shoot_leviathan(scene, index, deposit, data, images);
            }
        }
    }
    // The ship is found again by its id after the shots, so nothing below leans on an index taken
    // before them. A ship that is gone ends its turn here.
    const auto at = find_object(scene.objects, self);
    if (!at) return;
    index = *at;
    Ship& s = *scene.objects[index].ship;
    if (!found) {
        return_to_approach(s, deposit);
        return;
    }
    if (d > far) {
        hunt_route_in_window(scene, index, target, window);
        return;
    }
    // A ship still passing between two cells waits: the tests below need the cell it really lies
    // on.
    if (!window.still) return;
    const Cell own = position_cell(scene.objects[index]);
    // These ships have no holds, so the kill ends their task. One that lies on a leviathan's cell
    // moves off it, which leaves the carcass to the hunters.
    if (s.kind > 1) {
        const auto it = scene.combat.leviathans.find(deposit);
        if (it != scene.combat.leviathans.end() && it->second.state == leviathan_killed) {
            s.task.reset();
            if (leviathan_at_cell(scene, own))
                move_off_leviathan(scene, index);
            else
                drop_route(s);
        }
        return;
    }
    // The turn overwrites heading and rotation, so it starts only when the ship is not grappled,
    // moving or on a ram run.
    if (!s.grapple && s.move_state == MoveState::Still && !s.ram_run &&
        dead_leviathan_at_cell(scene, own)) {
        start_whale_turn(s);
        Hunt& hunt = ensure_hunt(s);
        hunt.held = true;
        hunt.step = HuntStep::TurningBeside;
    }
}

// Turns the ship by one picture a tick; once the turn is done, the next call places the gear and
// starts the cast.
void whale_turn(Object& ship) {
    Ship& s = *ship.ship;
    Hunt& hunt = ensure_hunt(s);
    if (hunt.turn != 0) {
        hunt.frame += hunt.turn;
        // Frames 32 to 55 hold the full circle, three to a heading, and wrap round. From heading 7
        // towards 0 the frame runs 53, 54, 55, 32, so the turn takes three ticks.
        if (hunt.frame > 55) hunt.frame = 32;
        if (hunt.frame < 32) hunt.frame = 55;
        const std::int32_t u = hunt.frame - 32;
        s.heading = static_cast<std::uint8_t>(u / 3);
        // The turn ends only on the first frame of the wanted heading. Until then rotation holds
        // the picture between headings; at the end it is cleared and heading alone counts.
        if (u % 3 != 0 || u / 3 != hunt.turn_to) {
            s.rotation = static_cast<std::uint8_t>(u);
        } else {
            s.rotation.reset();
            hunt.turn = 0;
        }
        return;
    }
    const Cell centre = ship.frames.empty() ? Cell{saturating_cast<std::int32_t>(ship.x),
                                                   saturating_cast<std::int32_t>(ship.y)}
                                            : picture_centre(ship);
    hunt.gear = {centre.x, centre.y + 5};
    hunt.line = 0;
    hunt.step = HuntStep::CastingLine;
}

// Pays the line out by one picture a tick, or takes it back at the same pace once the hunt is
// called off.
void cast_line(Scene& scene, Ship& s) {
    Hunt& hunt = ensure_hunt(s);
    if (hunt.called_off) {
        if (hunt.line && *hunt.line > 0) {
            *hunt.line -= 1;
        } else {
            // The cast was broken off before any cutting, so the hunt goes straight to LineIn and
            // skips the reeling.
            hunt.line.reset();
            hunt.step = HuntStep::LineIn;
        }
        return;
    }
    const std::int32_t n = hunt.line ? *hunt.line + 1 : 1;
    const auto frames = static_cast<std::int32_t>(frame_count(scene.sprites.pair_a[0]));
    // With 5 pictures the line shows 1 to 4 on four ticks; on the fifth, n reaches 5, the line
    // stays at 4 and the cutting begins.
    if (n < frames) {
        hunt.line = n;
        return;
    }
    hunt.line = frames - 1;
    hunt.haul = 0;
    hunt.step = HuntStep::CuttingMeat;
}

// Takes one portion from the carcass. If the ship no longer lies on its own dead deposit, it takes
// nothing and the line is reeled in.
void cut_meat(Scene& scene, std::size_t index, ObjectId deposit) {
    const Cell own = position_cell(scene.objects[index]);
    const auto lev = leviathan_at_cell(scene, own);
    Hunt& hunt = ensure_hunt(*scene.objects[index].ship);
    if (lev && *lev == deposit && scene.combat.leviathans.at(*lev).state == leviathan_killed) {
        std::int32_t amount = 0;
        if (const Object* zone = object_by_id(scene.objects, deposit);
            zone && zone->deposit && zone->deposit->remaining)
            amount = std::min(saturating_cast<std::int32_t>(*zone->deposit->remaining), 50);
        // The meat leaves the deposit now and waits in catch_ until the haul has played; only then
        // does haul_meat put it into the holds.
        take_leviathan_meat(scene, deposit, amount);
        hunt.catch_ = amount;
        hunt.step = HuntStep::Hauling;
        return;
    }
    hunt.haul.reset();
    hunt.step = HuntStep::ReelingIn;
}

// Plays the haul by one picture a tick, then stows the portion. It goes back to cutting while
// there is room and on to reeling in once the ship is full.
void haul_meat(Scene& scene, Ship& s) {
    Hunt& hunt = ensure_hunt(s);
    if (hunt.called_off) {
        hunt.haul.reset();
        hunt.step = HuntStep::ReelingIn;
        return;
    }
    const std::int32_t n = hunt.haul ? *hunt.haul + 1 : 1;
    const auto frames = static_cast<std::int32_t>(frame_count(scene.sprites.pair_a[1]));
    if (n < frames) {
        hunt.haul = n;
        return;
    }
    // Zero restarts the animation for the next portion; the full case below clears the counter
    // instead.
    hunt.haul = 0;
    const std::int32_t catch_ = hunt.catch_;
    if (!stow_leviathan_meat(s, catch_).full) {
        ensure_hunt(s).step = HuntStep::CuttingMeat;
        return;
    }
    Hunt& after = ensure_hunt(s);
    after.catch_ = 0;
    after.haul.reset();
    after.step = HuntStep::ReelingIn;
}

// Takes the line in by one picture a tick. From 4 it shows 3, 2 and 1, and the fourth call removes
// it.
void reel_in(Ship& s) {
    Hunt& hunt = ensure_hunt(s);
    if (hunt.line && *hunt.line > 1) {
        *hunt.line -= 1;
        return;
    }
    hunt.line.reset();
    hunt.step = HuntStep::LineIn;
}

// Chooses the work for this tick, first by the task's phase, then by the hunt's step. The step
// counts only while Collecting; in a phase other than ToDeposit and Collecting nothing is done.
void leviathan_steps(Scene& scene, std::size_t index, ObjectId deposit, const GameData& data,
                     SpriteTables& images) {
    Ship& s = *scene.objects[index].ship;
    if (std::holds_alternative<GatherPhase::ToDeposit>(gather_task(s)->phase.value)) {
        leviathan_to_deposit(scene, index, deposit);
        return;
    }
    if (!std::holds_alternative<GatherPhase::Collecting>(gather_task(s)->phase.value)) return;
    switch (ensure_hunt(s).step) {
    case HuntStep::Approach:
        leviathan_hunt(scene, index, deposit, data, images);
        break;
    case HuntStep::TurningBeside:
        whale_turn(scene.objects[index]);
        break;
    case HuntStep::CastingLine:
        cast_line(scene, s);
        break;
    case HuntStep::CuttingMeat:
        cut_meat(scene, index, deposit);
        break;
    case HuntStep::Hauling:
        haul_meat(scene, s);
        break;
    case HuntStep::ReelingIn:
        reel_in(s);
        break;
    case HuntStep::LineIn:
        // LineIn lasts a single tick with no line out before the next target is chosen.
        ensure_hunt(s).step = HuntStep::MovingOn;
        break;
    case HuntStep::MovingOn:
        next_leviathan_or_home(scene, index);
        break;
    default:
        break;
    }
}

} // namespace

std::int32_t hold_count(std::uint8_t ship_class) {
    return ship_class == 0 ? 4 : ship_class == 1 ? 10 : 0;
}

// A hold that is only begun counts as used: 100 units use 1 hold, 101 use 2, and an empty ship
// uses none.
std::int32_t holds_in_use(const Ship& ship) {
    return saturating_cast<std::int32_t>(std::ceil(ship.cargo / 100.0F));
}

// This is hold_count times 100; the two tables must be changed together, or a ship would count as
// full at the wrong cargo.
std::int32_t meat_capacity(std::uint8_t ship_class) {
    return ship_class == 0 ? 400 : ship_class == 1 ? 1000 : 0;
}

namespace {

// A straight step counts 2 and a diagonal one 3, so an offset of 3 and 1 gives 7. The differences
// are taken in 64 bits, so that coordinates far apart do not overflow.
std::int64_t chamfer(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
    const std::int64_t dx = std::abs(std::int64_t{ax} - bx);
    const std::int64_t dy = std::abs(std::int64_t{ay} - by);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

} // namespace

std::int64_t gather_chamfer(Cell a, Cell b) {
    return chamfer(a.x, a.y, b.x, b.y);
}

std::int64_t gather_chamfer(Pixel a, Pixel b) {
    return chamfer(a.x, a.y, b.x, b.y);
}

Cell picture_corner(const Object& object) {
    if (object.frames.empty() || object.frames.front().empty() ||
        !object.frames.front().front().image)
        return {saturating_cast<std::int32_t>(object.x), saturating_cast<std::int32_t>(object.y)};
    const FramePart& part = object.frames.front().front();
    const auto axis = [](float offset, float position, float size) {
        // The picture is centred on position plus offset; adding one half before the floor rounds
        // to the nearest pixel. At x 100 with offset 0 and width 25 this gives floor(100 - 12.5 +
        // 0.5) = 88.
        return saturating_floor<std::int32_t>(offset + position - size / 2.0F + 0.5F);
    };
    return {axis(static_cast<float>(part.dx), object.x, static_cast<float>(part.image->width)),
            axis(static_cast<float>(part.dy), object.y, static_cast<float>(part.image->height))};
}

Cell picture_centre(const Object& object) {
    const Cell corner = picture_corner(object);
    if (object.frames.empty() || object.frames.front().empty() ||
        !object.frames.front().front().image)
        return corner;
    const Image& image = *object.frames.front().front().image;
    // Halves are cut to whole pixels: corner 88 with width 25 gives 88 + 12 = 100.
    return {corner.x + static_cast<std::int32_t>(image.width / 2),
            corner.y + static_cast<std::int32_t>(image.height / 2)};
}

// Describes up to five by five cells around the ship. The area is cut at the map's edge, so its
// centre need not be the middle of cells.
HuntWindow hunting_window(const Scene& scene, const Object& ship) {
    HuntWindow w;
    const Ship& s = *ship.ship;
    // A ship between two cells that is already stopping is judged by the cell it is entering,
    // where it will come to lie.
    const bool passing = s.between && s.move_state >= MoveState::Stopping;
    w.centre = passing ? s.entering : position_cell(ship);
    w.still = !passing;
    const auto width = static_cast<std::int64_t>(scene.width());
    const auto height = static_cast<std::int64_t>(scene.height());
    // The corners are worked out in 64 bits and clamped, and both belong to the window: centre x 1
    // gives columns 0 to 3 on a map wide enough.
    const auto x0 =
        static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{w.centre.x} - 2, 0));
    const auto x1 =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{w.centre.x} + 2, width - 1));
    const auto y0 =
        static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{w.centre.y} - 2, 0));
    const auto y1 =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{w.centre.y} + 2, height - 1));
    w.cells = CellRect::from_corners(x0, y0, x1, y1);
    return w;
}

Hunt fresh_hunt() {
    Hunt h{};
    h.step = HuntStep::Approach;
    h.planned = 0;
    // No map cell has these coordinates, so a new record matches no earlier plan, and first_plan
    // lets the first request through without a wait.
    h.plan_from = {-1, -1};
    h.plan_goal = {-1, -1};
    h.first_plan = true;
    return h;
}

// Creates the record on first use; an existing one keeps its step and its counters.
Hunt& ensure_hunt(Ship& ship) {
    if (!ship.hunt) ship.hunt = fresh_hunt();
    return *ship.hunt;
}

// Loads what fits and reports whether the ship is full afterwards. A portion of zero or less
// changes nothing and reports not full, whatever the cargo.
Stowed stow_leviathan_meat(Ship& ship, std::int32_t n) {
    if (n <= 0) return {};
    const float left = std::max(static_cast<float>(meat_capacity(ship.kind)) - ship.cargo, 0.0F);
    const std::int32_t room = saturating_cast<std::int32_t>(left);
    const std::int32_t taken = std::min(n, room);
    ship.cargo += static_cast<float>(taken);
    ship.cargo_kind = Resource::Leviathan;
    // An exact fit counts as full as well. At 380 of 400 units a portion of 50 stows 20 and
    // reports full; at 300 it stows all 50 and does not.
    return {taken, n >= room};
}

// Sends the ship back to steering for the same deposit. Phase and step change together, as
// leviathan_to_deposit ignores a ship whose step is not Approach.
void return_to_approach(Ship& ship, ObjectId deposit) {
    ship.task = Task{Task::Gather{deposit, GatherPhase{GatherPhase::ToDeposit{}}}};
    if (ship.hunt) ship.hunt->step = HuntStep::Approach;
}

// Picks heading 0 or 4, whichever is nearer, and the direction of the shorter turn. A ship already
// on one of them gets turn 0, and whale_turn goes straight on to the cast.
void start_whale_turn(Ship& ship) {
    const auto h = static_cast<std::int32_t>(ship.heading % 8);
    std::uint8_t to = 0;
    std::int8_t turn = 0;
    if (h == 0 || h == 4) {
        to = static_cast<std::uint8_t>(h);
    } else {
        // From heading 5 up, heading 0 is reached by going forward and counts as 8: heading 7 is 1
        // away from 8 and 3 from 4, so it turns up to 0. Headings 2 and 6 are equally far from
        // both and go to 4.
        const std::int32_t zero = h >= 5 ? 8 : 0;
        to = std::abs(zero - h) < std::abs(4 - h) ? 0 : 4;
        const std::int32_t goal = to == 0 ? zero : 4;
        turn = static_cast<std::int8_t>(goal > h ? 1 : -1);
    }
    Hunt& hunt = ensure_hunt(ship);
    hunt.turn_to = to;
    hunt.turn = turn;
    hunt.frame = 3 * h + 32;
}

namespace {

// A hunter plans again only once its last plan is old enough, and not while
// it turns or still sails the plan it made from here to the same goal.
bool replan_held_back(const Ship& s, Cell from, Cell goal, std::uint32_t now) {
    if (!s.hunt || s.hunt->first_plan) return false;
    // For the same start and goal, any movement means the plan is being carried out. For another
    // pair only a turn under way holds the request back.
    if (from == s.hunt->plan_from && goal == s.hunt->plan_goal) {
        if (s.move_state != MoveState::Still) return true;
    } else if (s.move_state == MoveState::Turning) {
        return true;
    }
    // The difference wraps with the tick counter: a plan made 10 ticks before the overflow has an
    // age of 15 at tick 5 and is still held back.
    return wrapping_sub(now, s.hunt->planned) < 25;
}

} // namespace

// Returns true only when a new route was set. With a window the search stays inside that field,
// without one plan_route does the work.
bool hunt_route_request(Scene& scene, std::size_t index, Cell goal, const RouteWindow* window) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    const std::uint32_t now = scene.tick.ticks;
    const Cell from = position_cell(ship);
    if (replan_held_back(s, from, goal, now)) return false;
    // The ship is already there, so what is left of an old route is dropped lest it carry the ship
    // away.
    if (goal == from) {
        drop_route(s);
        return false;
    }
    std::optional<PlannedRoute> route;
    bool here = false;
    if (window != nullptr) {
        const WindowRoute answer = path_in_field(scene, index, goal, *window, false);
        if (const auto* steps = std::get_if<WindowRoute::Steps>(&answer.value))
            route = steps->route;
        here = std::holds_alternative<WindowRoute::Here>(answer.value);
    } else {
        route = plan_route(scene, index, ship.x, ship.y, cell_centre(goal.x), cell_centre(goal.y),
                           {}, RouteMode::ToCell, 0);
    }
    Hunt& hunt = ensure_hunt(*scene.objects[index].ship);
    hunt.plan_from = from;
    // This answer needs no route and so does not restart the wait between plans.
    if (here) return false;
    // The wait starts even when no route was found, so an unreachable goal is not searched again
    // on every tick.
    hunt.first_plan = false;
    hunt.planned = now;
    if (!route) return false;
    hunt.plan_goal = goal;
    set_route(scene, index, std::move(*route));
    return true;
}

// Builds the field of free and blocked cells around the hunter and passes it to
// hunt_route_request.
bool hunt_route_in_window(Scene& scene, std::size_t index, Cell goal, const HuntWindow& hunt) {
    // The request would turn the window down unread: most steps of most
    // hunters fall between two plans.
    if (replan_held_back(*scene.objects[index].ship, position_cell(scene.objects[index]), goal,
                         scene.tick.ticks))
        return false;
    const CellRect& rect = hunt.cells;
    RouteWindow window;
    window.origin = {rect.x, rect.y};
    window.width = std::max(rect.w, 0);
    window.height = std::max(rect.h, 0);
    window.values.assign(
        static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height), 0);
    const Object& self = scene.objects[index];
    std::optional<Cell> next;
    if (!self.ship->path.empty())
        next = Cell{cell_of(self.ship->path.front().x), cell_of(self.ship->path.front().y)};
    // Only for x, y inside the window.
    auto window_index = [&](std::int64_t x, std::int64_t y) {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(window.width);
    };
    // The other ships' cells in the window, marked in one pass over the
    // ships rather than one per cell: the window is asked for every hunter
    // on every step. Whether a ship lies on a repair landing, lines further
    // into it, is asked only of the few inside the window.
    std::vector<std::uint8_t> held(window.values.size(), 0);
    for (const std::size_t k : scene.objects.ship_places()) {
        if (k == index) continue;
        const Object& o = scene.objects[k];
        const Cell c = position_cell(o);
        const std::int64_t x = std::int64_t{c.x} - rect.x;
        const std::int64_t y = std::int64_t{c.y} - rect.y;
        // Compared in 64 bits and before window_index, which needs coordinates inside the window.
        if (x < 0 || y < 0 || x >= window.width || y >= window.height) continue;
        if (on_repair_landing(*o.ship)) continue;
        held[window_index(x, y)] = 1;
    }
    for (std::int32_t y = 0; y < window.height; ++y) {
        for (std::int32_t x = 0; x < window.width; ++x) {
            const Cell c{rect.x + x, rect.y + y};
            bool blocked = !in_map(scene, c.x, c.y);
            if (!blocked) {
                const std::size_t i = static_cast<std::size_t>(c.x) +
                                      static_cast<std::size_t>(c.y) * scene.map.terrain.width;
                const std::uint32_t word =
                    i < scene.map.terrain.words.size() ? scene.map.terrain.words[i] : 0;
                const std::uint32_t layer1 = (word >> 4) & 0xFU;
                // A cell is closed to the ship if bit 3 of its terrain word is set or if bits 4 to
                // 7 hold 4, 5 or 6.
                blocked = (word & 0x8U) != 0 || layer1 == 4 || layer1 == 5 || layer1 == 6;
            }
            // A ship on the cell the hunter sails into next does not block it.
            if (!blocked && held[window_index(x, y)] != 0) blocked = !(next && *next == c);
            window.values[window_index(x, y)] = blocked ? -1 : 0;
        }
    }
    // The search counts cells from the window's corner: with the corner at (10, 20) the goal (12,
    // 21) becomes (2, 1).
    window.goal = {goal.x - rect.x, goal.y - rect.y};
    return hunt_route_request(scene, index, goal, &window);
}

// Sends the ship to a random neighbouring cell that is free for it and holds no leviathan. If
// there is none, it gets no new order.
void move_off_leviathan(Scene& scene, std::size_t index) {
    const Cell own = position_cell(scene.objects[index]);
    std::vector<Cell> candidates;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Cell c{own.x + dx, own.y + dy};
            if (!in_map(scene, c.x, c.y)) continue;
            // Direction numbers by offset, rows from dy -1 to 1 and columns from dx -1 to 1: dx 1,
            // dy 0 is 0 and dx 0, dy -1 is 2. The 255 in the middle is not read, as the ship's own
            // cell is skipped above.
            static constexpr std::array<std::array<std::uint8_t, 3>, 3> dirs{
                {{3, 2, 1}, {4, 255, 0}, {5, 6, 7}}};
            const std::uint8_t dir =
                dirs[static_cast<std::size_t>(dy + 1)][static_cast<std::size_t>(dx + 1)];
            if (!cell_free_for_ship(scene, index, c.x, c.y, dir)) continue;
            if (leviathan_at_cell(scene, c)) continue;
            candidates.push_back(c);
        }
    }
    if (candidates.empty()) return;
    const std::uint32_t r = next_ship_random(scene, index);
    const Cell pick = candidates[r % candidates.size()];
    sail_to_cell(scene, index, pick.x, pick.y, 50);
}

// Looks through the leviathans one by one and returns the first on the cell; one that is not
// in_slot is passed over, even if its cell matches.
std::optional<ObjectId> leviathan_at_cell(const Scene& scene, Cell cell) {
    for (const auto& [id, lev] : scene.combat.leviathans)
        if (lev.in_slot && lev.cell == cell) return id;
    return std::nullopt;
}

bool dead_leviathan_at_cell(const Scene& scene, Cell cell) {
    const auto id = leviathan_at_cell(scene, cell);
    return id && scene.combat.leviathans.at(*id).state == leviathan_killed;
}

// Does nothing unless the zone is a deposit with a killed leviathan. The amount is not limited
// here: the caller keeps it within what remains, as cut_meat does.
void take_leviathan_meat(Scene& scene, ObjectId zone, std::int32_t n) {
    Object* object = object_by_id(scene.objects, zone);
    const auto it = scene.combat.leviathans.find(zone);
    if (object == nullptr || it == scene.combat.leviathans.end() ||
        it->second.state != leviathan_killed || !object->deposit)
        return;
    object->deposit->remaining = object->deposit->remaining.value_or(0.0F) - static_cast<float>(n);
}

void hunt_step(Scene& scene, const GameData& data, SpriteTables& images, ClosingShips* closers,
               TaskedShips* tasked) {
    // Kept from one step to the next, cleared, not freed.
    thread_local std::vector<std::pair<ObjectId, ObjectId>> queue;
    queue.clear();
    if (closers != nullptr) closers->ids.clear();
    if (tasked != nullptr) tasked->places.clear();
    // Only ships hunt or keep a hunt: the walk reads the ships alone, each
    // ship's task and hunt asked for some ships ahead. The closing record
    // and the runs lie in the hunt's line.
    auto& objects = scene.objects;
    walk_ships(
        objects,
        [](const Object& ahead) {
            fetch_line(&ahead.ship->task);
            fetch_line(&ahead.ship->hunt);
        },
        [&](Object& o, std::size_t at) {
            Ship& s = *o.ship;
            // Both lists are filled before the early returns below, because ships that do not hunt
            // belong on them too.
            if (closers != nullptr && closes_this_tick(s)) closers->ids.push_back(o.id);
            if (tasked != nullptr && may_work_ashore(s)) tasked->places.push_back(at);
            const Task::Gather* g = gather_task(s);
            const bool hunting_phase =
                g != nullptr && (std::holds_alternative<GatherPhase::ToDeposit>(g->phase.value) ||
                                 std::holds_alternative<GatherPhase::Collecting>(g->phase.value));
            // A ship on no hunt that is neither bound for a deposit nor at one
            // is left as it is whatever it gathers: what it gathers, on a
            // line of its own near the ship's start, is asked only of the
            // others.
            if (!hunting_phase && !s.hunt) return;
            if (g == nullptr || !s.gathered || s.gathered->class_ == Resource::Amber) {
                if (s.hunt) {
                    // A turn broken off halfway would leave its in-between picture on the ship, so
                    // rotation is cleared before the record goes.
                    if (s.hunt->step == HuntStep::TurningBeside) s.rotation.reset();
                    s.hunt.reset();
                }
                return;
            }
            if (hunting_phase) {
                ensure_hunt(s);
                // Ships are only queued here and take their turns after the walk, since a turn can
                // change the tasks and routes of ships, its own and others.
                queue.emplace_back(o.id, g->deposit);
            }
        });
    if (closers != nullptr) closers->stamp.stamp(objects);
    if (tasked != nullptr) {
        tasked->stamp.stamp(objects);
        tasked->tick = scene.tick.ticks;
    }
    for (const auto& [ship_id, deposit] : queue) {
        // Each ship is looked up by id and its task tested again, because the turns before it may
        // have changed what the walk saw.
        const auto index = find_object(scene.objects, ship_id);
        if (!index || !scene.objects[*index].ship) continue;
        Ship& s = *scene.objects[*index].ship;
        if (gather_task(s) == nullptr || !s.gathered) continue;
        if (s.gathered->class_ == Resource::Fish)
            fishing_steps(scene, *index, deposit);
        else if (s.gathered->class_ == Resource::Leviathan)
            leviathan_steps(scene, *index, deposit, data, images);
    }
}

} // namespace saltmarch
