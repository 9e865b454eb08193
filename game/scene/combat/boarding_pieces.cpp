/*
 * Decides when ships may be linked for boarding, ramming or loading, and writes the records that
 * link them. The closing walks pick the ships still approaching a target; when a hook comes down,
 * catch_boarding_hook or land_hook tests the target and calls lay_alongside to stop a ship and
 * give it a grapple. Boarding writes a grapple on both ships, but loading writes one on the target
 * alone, and grapple_view hides that difference from readers. Links are held as object ids, while
 * the functions mostly work on indexes into the scene's object list.
 */
#include "game/scene/combat/boarding_pieces.hpp"

#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/grapple_step.hpp"
#include "game/scene/combat/landing_water.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <variant>

namespace saltmarch {

namespace {

// From the centre of the ship's own cell, by direction.
constexpr std::array<Point, 8> alongside_offset{{{10.0F, 0.0F},
                                                 {19.0F, -19.0F},
                                                 {0.0F, -13.0F},
                                                 {-19.0F, -19.0F},
                                                 {-10.0F, 0.0F},
                                                 {-19.0F, 19.0F},
                                                 {0.0F, 13.0F},
                                                 {19.0F, 19.0F}}};

// The headings across the line between the ships, by direction mod 4.
constexpr std::array<std::uint8_t, 4> broadside_first{6, 7, 4, 5};
// Each entry is the heading opposite to the one at the same place in broadside_first.
constexpr std::array<std::uint8_t, 4> broadside_second{2, 3, 0, 1};

// Looks one way only, from a to b, and needs a to be a ship. A ram run stands on the rammer alone,
// so callers must ask both ways round.
bool names(const Object& a, const Object& b) {
    const Ship& s = *a.ship;
    return (s.grapple && s.grapple->with == b.id) || (s.ram_run && s.ram_run->target == b.id);
}

// Headings count eighths of a turn and `from` counts twenty-fourths, hence the factor 3. Heading 7
// is 21; from 2 the difference is 19, and the shorter way round is 5.
std::int32_t turn_distance(std::uint8_t heading, std::int32_t from) {
    const std::int32_t d = ((heading * 3 - from) % 24 + 24) % 24;
    return std::min(d, 24 - d);
}

// The larger of the two axis distances, so a diagonal neighbour is at 1 and the same cell at 0.
// Widening to 64 bits comes before the subtraction so that it cannot overflow.
std::int64_t cell_gap(Cell a, Cell b) {
    return std::max(std::llabs(std::int64_t{a.x} - b.x), std::llabs(std::int64_t{a.y} - b.y));
}

} // namespace

bool is_engaged(const std::vector<Object>& objects, std::size_t index) {
    // A bad index counts as engaged, so a caller looking for a free ship turns it down without a
    // check of its own.
    if (index >= objects.size() || !objects[index].ship) return true;
    const Object& o = objects[index];
    const Ship& s = *o.ship;
    if (s.grapple || s.ram_run || s.load_run) return true;
    if (s.task)
        if (const auto* board = std::get_if<Task::Board>(&s.task->value); board && board->hooking)
            return true;
    // The rammed ship carries no mark of a run aimed at it, so the whole list has to be searched.
    // The ship's own state is tested first to spare that walk.
    return std::any_of(objects.begin(), objects.end(), [&](const Object& other) {
        return other.ship && other.ship->ram_run && other.ship->ram_run->target == o.id;
    });
}

bool is_engaged(const Scene& scene, std::size_t index) {
    return is_engaged(scene.objects, index);
}

bool corner_passage_open(const Scene& scene, Cell a, Cell b) {
    if (std::llabs(std::int64_t{a.x} - b.x) != 1 || std::llabs(std::int64_t{a.y} - b.y) != 1)
        return true;
    // The first ship in each of the two cells, found in one walk.
    const Cell one{b.x, a.y};
    // For a step from (4, 4) to (5, 5) the corners are (5, 4) and (4, 5).
    const Cell other{a.x, b.y};
    std::optional<std::size_t> first;
    std::optional<std::size_t> second;
    for (std::size_t i = 0; i < scene.objects.size() && !(first && second); ++i) {
        if (!scene.objects[i].ship) continue;
        const Cell c = position_cell(scene.objects[i]);
        // Later ships in the same cell are passed over, so a link held by the second ship in a
        // corner does not close the passage.
        if (!first && c == one) first = i;
        if (!second && c == other) second = i;
    }
    return corner_passage_open(scene, first, second);
}

bool corner_passage_open(const Scene& scene, std::optional<std::size_t> one,
                         std::optional<std::size_t> other) {
    if (!one || !other) return true;
    const Object& p = scene.objects[*one];
    const Object& q = scene.objects[*other];
    // Ships that lie in both corners but are not linked to each other leave the diagonal open.
    return !names(p, q) && !names(q, p);
}

// Plain indexes name the two ends of the step, whereas the optional ones name the ships in its
// corners. The argument type alone picks the overload, so wrapping an index in an optional asks a
// different question.
bool corner_passage_open(const Scene& scene, std::size_t a, std::size_t b) {
    return corner_passage_open(scene, position_cell(scene.objects[a]),
                               position_cell(scene.objects[b]));
}

// Sets up one end only; a full grapple takes a second call with the ships swapped and the other
// `boarder` value. Both indexes must be valid and `ship` must be a ship. The position stays as it
// is, so the second call still sees the same cells.
std::uint8_t lay_alongside(std::vector<Object>& objects, std::size_t ship, std::size_t other,
                           bool boarder) {
    Object& p = objects[ship];
    const Cell here = position_cell(p);
    const Cell there = position_cell(objects[other]);
    // When there is no direction between the cells, direction 0 is used.
    const auto dir = static_cast<std::uint8_t>(cell_direction(here, there).value_or(0));
    Ship& s = *p.ship;
    s.path.clear();
    s.way = 0;
    s.face.reset();
    s.move_state = boarder ? MoveState::Still : MoveState::Held;
    if (boarder) s.hook_busy = true;
    // The finer rotation is preferred when the ship has one; otherwise the heading is scaled to
    // the same 24 steps.
    const std::int32_t from =
        s.rotation ? *s.rotation : static_cast<std::int32_t>((s.heading % 8) * 3);
    const std::uint8_t first = broadside_first[dir % 4];
    const std::uint8_t second = broadside_second[dir % 4];
    // Takes the broadside that needs the smaller turn, and the first on a tie. For direction 0 the
    // choices are 6 and 2: from heading 1 (step 3) they are 9 and 3 steps away, so 2 is taken.
    const std::uint8_t face =
        turn_distance(second, from) < turn_distance(first, from) ? second : first;
    const Point centre{cell_centre(here.x), cell_centre(here.y)};
    Grapple g{};
    g.with = objects[other].id;
    g.boarder = boarder;
    g.stage = GrappleStage::Pull;
    g.at = {centre.x + alongside_offset[dir].x, centre.y + alongside_offset[dir].y};
    g.home = centre;
    // The ship may be off its cell's centre, so the start of the pull is its true position, while
    // `home` is the centre.
    g.from = {p.x, p.y};
    g.face = face;
    g.facing = dir;
    // Just one end carries the rope, the one that is not the boarder.
    g.rope = !boarder;
    s.grapple = g;
    return dir;
}

std::optional<GrappleView> grapple_view(const std::vector<Object>& objects, std::size_t ship) {
    if (ship >= objects.size() || !objects[ship].ship || !objects[ship].ship->grapple)
        return std::nullopt;
    const Object& p = objects[ship];
    const std::optional<std::size_t> q = find_object(objects, p.ship->grapple->with);
    if (!q || !objects[*q].ship) return std::nullopt;
    const Ship& other = *objects[*q].ship;
    // A loading partner is tested before its own grapple, because its end of the link is the
    // loading run.
    if (other.load_run && !other.load_run->building && other.load_run->target == p.id) {
        const LoadRun& run = *other.load_run;
        // Until the hook holds there is no link to show. A run already on its way back is shown
        // whatever became of its hook.
        if (run.stage != LoadRunStage::Back && run.contact != HookFlight::Taken)
            return std::nullopt;
        // Starts from this ship's own grapple and changes the fields that differ at the partner's
        // end, so that `with` names this ship as a real partner grapple would.
        Grapple g = *p.ship->grapple;
        g.with = p.id;
        g.boarder = true;
        g.stage = as_grapple_stage(run.stage);
        return GrappleView{*q, g};
    }
    if (other.grapple && other.grapple->with == p.id) return GrappleView{*q, *other.grapple};
    return std::nullopt;
}

std::pair<std::uint32_t, std::uint32_t> closing_estimate(Cell first, Cell second,
                                                         const ClosingContext& c) {
    // Takes the point this ship would reach through the cell, moves the other ship on along its
    // heading for the time needed, and measures the gap between the two.
    auto rate = [&c](Cell cell) -> std::uint32_t {
        const std::uint32_t dir = cell_direction(c.reference, cell).value_or(0);
        const bool diagonal = (dir & 1U) != 0;
        const auto [dx, dy] = heading_steps[dir];
        const auto& [u, v, reach] = diagonal ? c.diagonal : c.straight;
        // Half the class figure comes off the reach. If nothing is left, the time is 0 and
        // time_to_centre is left out as well.
        const std::int64_t h = std::int64_t{reach} - c.class_figure / 2;
        const std::int64_t way = std::max(c.way, 1);
        const std::int64_t t0 = h < 1 ? 0 : h * (diagonal ? 9000 : 6000) / way + c.time_to_centre;
        // Turns time into the other ship's steps along each axis; odd headings are diagonal and
        // cover fewer. A time of 12000 with other_way 10 gives 40, then 20 on a straight heading
        // or 13 on a diagonal one.
        const std::int64_t t = t0 * c.other_way / 3000 / ((c.other_heading & 1U) != 0 ? 3 : 2);
        const auto [hx, hy] = heading_steps[c.other_heading % 8];
        const std::int64_t bx = saturating_cast<std::int32_t>(c.other_at.x);
        const std::int64_t by = saturating_cast<std::int32_t>(c.other_at.y);
        const std::int64_t fx =
            std::int64_t{c.reference.x} * 64 + 32 + dx * std::int64_t{u} - t * hx - bx;
        const std::int64_t fy =
            std::int64_t{c.reference.y} * 64 + 32 + dy * std::int64_t{v} - t * hy - by;
        const std::int64_t ax = std::llabs(fx);
        const std::int64_t ay = std::llabs(fy);
        // The longer axis plus half the shorter stands in for the true distance without a square
        // root: gaps of 60 and 40 give 80. The cap keeps the cast from wrapping.
        return static_cast<std::uint32_t>(
            std::min<std::int64_t>((2 * std::max(ax, ay) + std::min(ax, ay)) / 2, 0xFFFFFFFF));
    };
    return {rate(first), rate(second)};
}

namespace {

bool has_closing_task(const Ship& s) {
    const auto* task = s.task ? &s.task->value : nullptr;
    return task != nullptr && (std::holds_alternative<Task::Ram>(*task) ||
                               std::holds_alternative<Task::Board>(*task) ||
                               std::holds_alternative<Task::LoadAt>(*task) ||
                               std::holds_alternative<Task::LoadRuins>(*task));
}

// Narrower than is_engaged: a boarding hook in the air or another ship's ram run does not count,
// so such a ship still closes on its target.
bool running_alongside(const Ship& s) {
    return s.grapple || s.ram_run || s.load_run;
}

} // namespace

// Changes the ship as well as answering. A ship that has the task but is already running alongside
// gets false and keeps its closing record.
bool closes_this_tick(Ship& ship) {
    if (!has_closing_task(ship)) {
        ship.closing.reset();
        return false;
    }
    return !running_alongside(ship);
}

std::vector<ObjectId> closing_candidates(ObjectList& objects) {
    std::vector<ObjectId> ids;
    // Only ships hold tasks: the walk reads the ships alone. Each ship's
    // task and the runs and record kept aside lie far into it, and are
    // asked for some ships ahead.
    walk_ships(
        objects,
        [](const Object& ahead) {
            fetch_line(&ahead.ship->task);
            fetch_line(&ahead.ship->closing);
        },
        [&](Object& o, std::size_t) {
            if (closes_this_tick(*o.ship)) ids.push_back(o.id);
        });
    return ids;
}

// Compares without changing anything, walking the ships and the ids in step; the first mismatch
// ends it.
bool closing_list_holds(const ObjectList& objects, std::span<const ObjectId> ids) {
    std::size_t next = 0;
    for (const std::size_t k : objects.ship_places()) {
        const Ship& s = *objects[k].ship;
        if (!has_closing_task(s)) {
            // A record left here is one closing_candidates would drop, so the list does not count
            // as current even if the ids agree.
            if (s.closing) return false;
            continue;
        }
        if (running_alongside(s)) continue;
        if (next >= ids.size() || ids[next] != objects[k].id) return false;
        ++next;
    }
    // Ids left over belong to ships that no longer close.
    return next == ids.size();
}

// Only the kept ship places are read, and the parts' flags, which lie in one
// line at the ship's end, are asked for some ships ahead.
void list_boarding_ships(const ObjectList& objects, BoardingShips& into) {
    into.grappling.clear();
    into.ramming.clear();
    into.rammed.clear();
    walk_ships(
        objects, [](const Object& ahead) { fetch_line(&ahead.ship->grapple); },
        [&](const Object& o, std::size_t) {
            const Ship& s = *o.ship;
            // The three tests are independent, so one ship can stand in several lists.
            if (s.grapple) into.grappling.push_back(o.id);
            if (s.ram_run) into.ramming.push_back(o.id);
            if (s.ram_hit) into.rammed.push_back(o.id);
        });
}

BoardingShips boarding_ships(const ObjectList& objects) {
    BoardingShips ships;
    list_boarding_ships(objects, ships);
    return ships;
}

// True means that the thrower's boarding hook was in the air and is now dealt with, not that it
// caught; a miss or a refused target also gives true.
bool catch_boarding_hook(Scene& scene, ObjectId thrower, std::size_t struck) {
    const std::optional<std::size_t> at = find_object(scene.objects, thrower);
    if (!at || !scene.objects[*at].ship || !scene.objects[*at].ship->task) return false;
    auto* board = std::get_if<Task::Board>(&scene.objects[*at].ship->task->value);
    if (board == nullptr || !board->hooking) return false;
    // Must be cleared before the tests below, since is_engaged counts a ship with its hook in the
    // air as engaged and would refuse every catch.
    board->hooking = false;
    if (struck >= scene.objects.size()) return true;
    const Object& self = scene.objects[*at];
    const Object& target = scene.objects[struck];
    if (target.id != board->target || !target.ship) return true;
    if (cell_gap(position_cell(self), position_cell(target)) != 1) return true;
    // Written as a negated comparison so that a hull that is not a number is refused too. A ship
    // without a combat part passes.
    if (target.combat && !(target.combat->hull > 0.0F)) return true;
    if (!are_hostile(self, target) || is_engaged(scene.objects, *at) ||
        is_engaged(scene.objects, struck))
        return true;
    if (!corner_passage_open(scene, *at, struck)) return true;
    lay_alongside(scene.objects, *at, struck, true);
    lay_alongside(scene.objects, struck, *at, false);
    return true;
}

void land_hook(Scene& scene, ObjectId thrower, ObjectId target_id, bool struck) {
    const std::optional<std::size_t> at = find_object(scene.objects, thrower);
    if (!at || !scene.objects[*at].ship) return;
    LoadRun* run =
        scene.objects[*at].ship->load_run ? &*scene.objects[*at].ship->load_run : nullptr;
    // Only a hook still in flight toward this very target is settled, so a second landing changes
    // nothing.
    if (run == nullptr || run->target != target_id || run->contact != HookFlight::Flying) return;
    const std::optional<std::size_t> hit =
        struck ? find_object(scene.objects, target_id) : std::nullopt;
    if (!hit) {
        run->contact = HookFlight::Free;
        return;
    }
    const Object& target = scene.objects[*hit];
    bool holds = false;
    if (!target.ship) {
        auto& berths = scene.economy.occupants;
        // Only an unarmed building with an owner is limited to one berth; for others an earlier
        // entry does not matter.
        const bool taken = !target.combat && target.owner &&
                           std::any_of(berths.begin(), berths.end(),
                                       [&](const auto& berth) { return berth.first == target.id; });
        if (water_cell_by_building(scene, *hit) != Cell{-1, -1} && !taken) {
            berths.emplace_back(target.id, thrower);
            holds = true;
        }
    } else {
        const bool fetching =
            target.ship->task && std::holds_alternative<Task::Fetch>(target.ship->task->value);
        if (!is_engaged(scene.objects, *hit) && !fetching &&
            (own_command_bits(scene, *hit) & command_stop) != 0) {
            // Only the target gets a grapple. The thrower's end stays its loading run, which
            // grapple_view reads as one once the contact below is Taken.
            lay_alongside(scene.objects, *hit, *at, false);
            holds = true;
        }
    }
    run->contact = holds ? HookFlight::Taken : HookFlight::Free;
}

} // namespace saltmarch
