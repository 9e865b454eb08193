#include "game/scene/movement/sail.hpp"

#include "game/scene/geometry.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/manoeuvre_walk.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sail_tables.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

// Order tag and priority by task variant, in the variant's order.
constexpr std::array<std::uint8_t, 15> task_tag{1, 2, 3, 4, 5, 6, 14, 7, 8, 9, 10, 11, 12, 13, 13};
constexpr std::array<std::uint8_t, 15> task_priority{90, 0, 100, 0, 0,  80, 0, 0,
                                                     0,  0, 0,   0, 90, 0,  0};
constexpr std::size_t take_index = 12;

constexpr float turn_period = 0.12F;

// The slopes tan(pi/8 -+ d) and tan(3 pi/8 -+ d), d a thousandth of an
// eighth, rounded toward the turn they bound: between them the eighth of a
// direction is left to the arc tangent.
constexpr double slope_below_first_turn = 0.4134;
constexpr double slope_above_first_turn = 0.4151;
constexpr double slope_below_second_turn = 2.409;
constexpr double slope_above_second_turn = 2.419;

// fmod(v, 64) without the library's bit-by-bit loop, to the same bits but
// the sign of a zero: below 64 the whole part is 0, and from 64 on v / 64 is
// exact, so v - 64 * trunc(v / 64) is the exact remainder. Sailing asks it
// of every ship under way at each step.
[[gnu::always_inline]] inline float remainder_of_cell(float v) {
    if (!(std::fabs(v) < 2147483648.0F)) return std::fmod(v, 64.0F);
    const auto whole = saturating_cast<std::int32_t>(v / 64.0F);
    return v - static_cast<float>(whole) * 64.0F;
}

// The direction where the slopes leave it open: near a turn, at the
// origin, or where a difference is not a number. Out of line, so that the
// slopes' test inlines into sailing's loops.
[[gnu::noinline]] std::uint8_t direction_by_arc_tangent(float dx, float dy) {
    const float eighths = std::atan2(-dy, dx) / (std::numbers::pi_v<float> / 4.0F);
    const std::int32_t d = round_half_away<std::int32_t>(eighths);
    return static_cast<std::uint8_t>(((d % 8) + 8) % 8);
}

} // namespace

// Defined before sailing's loops, which ask it of every ship under way at
// each step, so that it inlines there.
std::uint8_t direction_toward(Point from, Point to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // The eighth from the slope wherever it lies clear of the half-eighths
    // where the rounding turns, a thousandth of an eighth either side:
    // there the library's arc tangent, good to an ulp or two, rounds the
    // same way, and it is the one call every ship under way makes twice a
    // step. Near a turn, at the origin and where either difference is not a
    // number the arc tangent decides: there every comparison of the slopes
    // is false. An infinite difference beside a finite one lies on the axis
    // the arc tangent gives it, and two infinite ones fail the comparisons
    // too.
    const double ax = std::fabs(static_cast<double>(dx));
    const double ay = std::fabs(static_cast<double>(dy));
    int eighth = -1;
    if (ay < ax * slope_below_first_turn)
        eighth = 0;
    else if (ay > ax * slope_above_first_turn && ay < ax * slope_below_second_turn)
        eighth = 1;
    else if (ay > ax * slope_above_second_turn)
        eighth = 2;
    if (eighth >= 0) {
        // The eighth within the quarter, turned into the quarter of
        // (dx, -dy); a zero of either sign lands alike, as in the arc
        // tangent.
        if (dx < 0.0F) eighth = 4 - eighth;
        if (dy > 0.0F) eighth = (8 - eighth) % 8;
        return static_cast<std::uint8_t>(eighth);
    }
    return direction_by_arc_tangent(dx, dy);
}

namespace {

// Whether a coordinate lies within half a pixel of its cell's centre. A
// zero of either sign stays a zero here and lands off the centre alike.
[[gnu::always_inline]] inline bool centred_axis(float v) {
    float m = remainder_of_cell(v);
    if (m < 0.0F) m += 64.0F;
    return std::fabs(m - 32.0F) < 0.5F;
}

} // namespace

// Defined before sailing's loops, which ask it of every ship under way at
// each step, so that it inlines there.
bool is_cell_centre(Point p) {
    return centred_axis(p.x) && centred_axis(p.y);
}

namespace {

bool next_to(Cell a, Cell b) {
    const std::int64_t dx = std::llabs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::int64_t{a.y} - b.y;
    return a != b && dx <= 1 && std::llabs(dy) <= 1;
}

bool carries_hero(const Ship& ship, std::uint8_t hero) {
    return std::ranges::find(ship.heroes, hero) != ship.heroes.end();
}

// Turns from the current sub-heading toward the target, one sub-heading per
// 0.12 s of `turn_clock`; true when the target was reached.
bool turn_toward(Ship& ship, std::uint32_t target, float dt) {
    std::uint32_t current = ship.rotation ? *ship.rotation % 24U : heading_of(ship) * 3U;
    ship.turn_clock += dt;
    while (ship.turn_clock >= turn_period && current != target) {
        ship.turn_clock -= turn_period;
        const std::uint32_t ahead = (target + 24U - current) % 24U;
        current = ahead < 13U ? (current + 1U) % 24U : (current + 23U) % 24U;
        if (current % 3U == 0) ship.heading = static_cast<std::uint8_t>(current / 3U);
    }
    if (current == target) return true;
    ship.rotation = static_cast<std::uint8_t>(current);
    return false;
}

// The brake that bleeds the way off over the distance to the cell's centre,
// one cell further when it is the cell being entered; a ship on the centre
// keeps its brake.
void brake_against(Ship& ship, std::int32_t x, std::int32_t y, Cell cell) {
    std::int64_t dx = std::llabs(std::int64_t{x} - (std::int64_t{cell.x} * 64 + 32));
    std::int64_t dy = std::llabs(std::int64_t{y} - (std::int64_t{cell.y} * 64 + 32));
    if (cell == ship.entering) {
        dx += 64;
        dy += 64;
    }
    const std::int64_t d = std::max(dx, dy);
    if (d == 0) return;
    const std::int64_t way = ship.way;
    ship.brake = clamp_i32((way * way) / (-6000 * d));
}

// The sides' speed research levels, each looked up once in a call:
// research does not change while the ships sail. Beyond a few sides a side
// is looked up every time, so that a list of many owners costs no more.
class SpeedLevels {
public:
    SpeedLevels(const Scene& scene, std::vector<std::pair<Side, std::uint8_t>>& kept)
        : scene_(scene), known_(kept) {
        known_.clear();
    }

    std::uint8_t of(std::optional<Side> side) {
        if (!side) return 0;
        for (const auto& [known, level] : known_)
            if (known == *side) return level;
        const std::uint8_t level = speed_research_level(scene_, side);
        if (known_.size() < most_kept) known_.emplace_back(*side, level);
        return level;
    }

private:
    static constexpr std::size_t most_kept = 8;
    const Scene& scene_;
    std::vector<std::pair<Side, std::uint8_t>>& known_;
};

struct Context {
    Scene& scene;
    ManoeuvreSnapshot& snap;
    SailLists& out;
    SpeedLevels& levels;
    float dt;
    std::uint32_t steps;
};

void right_of_way(const std::vector<Side>& played, const Object& o, Ship& ship) {
    if (ship.task) {
        const std::size_t k = ship.task->value.index();
        std::uint8_t priority = task_priority[k];
        if (k == take_index && o.owner && std::ranges::find(played, *o.owner) != played.end())
            priority = 0;
        if (task_tag[k] != ship.order_tag) {
            ship.order_tag = task_tag[k];
            ship.patience = 5;
            ship.priority = priority;
        }
    } else if (ship.path.empty()) {
        ship.order_tag = 0;
    }
}

// True when the ship stops here for this tick (a turn toward a far point).
// The direction toward a far point is left in `first_direction`: the ship's first
// step asks the same of the same points.
bool turn(const Context& c, Object& o, Ship& ship, std::optional<std::uint8_t>& first_direction) {
    const Point here{o.x, o.y};
    bool far = false;
    if (!ship.path.empty()) {
        const float dx = ship.path.front().x - o.x;
        const float dy = ship.path.front().y - o.y;
        far = root_at_least_24(dx * dx + dy * dy);
    }
    if (far) {
        ship.face.reset();
        const std::uint8_t d = direction_toward(here, ship.path.front());
        first_direction = d;
        const std::uint32_t current = ship.rotation ? *ship.rotation % 24U : heading_of(ship) * 3U;
        if (current == d * 3U) {
            ship.rotation.reset();
            ship.heading = d;
            return false;
        }
        if (turn_toward(ship, d * 3U, c.dt)) {
            ship.rotation.reset();
            ship.turn_clock = 0.0F;
            return false;
        }
        ship.move_state = MoveState::Turning;
        return true;
    }
    if (ship.face) {
        const std::uint32_t target = static_cast<std::uint32_t>(*ship.face % 8) * 3U;
        const std::uint32_t current = ship.rotation ? *ship.rotation % 24U : heading_of(ship) * 3U;
        if (current == target) {
            ship.rotation.reset();
            ship.heading = *ship.face % 8;
        } else if (turn_toward(ship, target, c.dt)) {
            ship.rotation.reset();
            ship.turn_clock = 0.0F;
        }
        return false;
    }
    ship.rotation.reset();
    return false;
}

void pop_point(Ship& ship) {
    ship.path.pop_front();
    ship.move_state = ship.path.empty() ? MoveState::Still : MoveState::UnderWay;
}

// Short moves inside the ship's own cell onto its route points.
void slide(const Context& c, Object& o, Ship& ship) {
    ship.way = 0;
    for (std::uint32_t k = 0; k < c.steps && !ship.path.empty(); ++k) {
        const Point p = ship.path.front();
        if (point_cell(p) != position_cell(o)) break;
        const float dx = p.x - o.x;
        const float dy = p.y - o.y;
        const std::int32_t m =
            round_half_away<std::int32_t>(std::max(std::fabs(dx), std::fabs(dy)));
        c.out.ships_moved = true;
        if (is_cell_centre(p)) {
            const std::int32_t r = ship.slide_end ? 1 : 2;
            if (m <= r) {
                o.x = p.x;
                o.y = p.y;
                pop_point(ship);
                ship.between = true;
            } else {
                o.x += dx / static_cast<float>(m) * static_cast<float>(r);
                o.y += dy / static_cast<float>(m) * static_cast<float>(r);
            }
            ship.slide_end = false;
        } else if (m < 2) {
            pop_point(ship);
            ship.slide_end = true;
        } else {
            o.x += dx / static_cast<float>(m) * 2.0F;
            o.y += dy / static_cast<float>(m) * 2.0F;
            ship.slide_end = false;
        }
    }
}

void note_goal(const Context& c, ObjectId id, const Ship& ship, Cell here) {
    if (ship.goal && next_to(*ship.goal, here)) c.out.goal_notices.push_back({id, *ship.goal});
}

// The new way from acceleration or brake, top speed, wind and lime.
void gather_way(const Context& c, Object& o, Ship& ship) {
    const std::int64_t a =
        ship.accel ? *ship.accel
                   : std::int64_t{ship_class_table[ship.kind < 12 ? ship.kind : 0].accel} * 8;
    const std::int64_t s = ship_speed_at_level(c.scene, o, c.levels.of(o.owner));
    const bool stopping = ship.move_state == MoveState::Stopping;
    std::int64_t top = s;
    std::int64_t rate = stopping ? ship.brake : a;
    if (!carries_hero(ship, 3)) {
        const Wind& wind = c.scene.combat.wind;
        const std::int64_t f = wind_factor(wind.strength, wind.direction, ship.heading);
        top = f * s / 100;
        rate = f * rate / 100;
    }
    std::int64_t v = std::int64_t{ship.way} + rate;
    if (stopping && v <= 0) {
        v = 0;
        ship.brake = 0;
    }
    v = std::min(v, top);
    if (o.combat && o.combat->lime > 0.0F) {
        v /= 2;
        rate /= 2;
    }
    if (!(rate < 0 && v <= s / 10)) ship.way = clamp_i32(v);
}

std::int32_t toward(std::int32_t from, std::int64_t step, std::int32_t limit) {
    std::int64_t to = std::int64_t{from} + step;
    if (step > 0) to = std::min<std::int64_t>(to, limit);
    if (step < 0) to = std::max<std::int64_t>(to, limit);
    return clamp_i32(to);
}

// What a coordinate just set from a whole pixel rounds back to: the pixel
// itself wherever the float holds it exactly.
std::int32_t rounded_back(std::int32_t pixel, float stored) {
    constexpr std::int32_t exact = 1 << 24;
    if (pixel >= -exact && pixel <= exact) return pixel;
    return round_half_away<std::int32_t>(stored);
}

// The ship's cell once a step has set its position to whole pixels: the
// whole pixels' own cells wherever the floats hold them exactly, the
// floats' cell elsewhere.
Cell cell_of_pixels(const Object& o, std::int32_t x, std::int32_t y) {
    constexpr std::int32_t exact = 1 << 24;
    if (x >= -exact && x <= exact && y >= -exact && y <= exact) return {cell_of(x), cell_of(y)};
    return position_cell(o);
}

// One ship's fixed steps along its route. `first_direction`, when known, is the
// direction from the ship to its route's first point; `here` and `first_cell`
// are the ship's cell and its route's first point's, as sailing found them.
void sail(const Context& c, std::size_t index, std::optional<std::uint8_t> first_direction,
          Cell here, Cell first_cell) {
    Object& o = c.scene.objects[index];
    Ship& ship = *o.ship;
    // The ship's position rounded to whole pixels, kept as the steps move it.
    std::int32_t rx = round_half_away<std::int32_t>(o.x);
    std::int32_t ry = round_half_away<std::int32_t>(o.y);
    for (std::uint32_t k = 0; k < c.steps && !ship.path.empty(); ++k) {
        const Point p = ship.path.front();
        const std::int32_t px = round_half_away<std::int32_t>(p.x);
        const std::int32_t py = round_half_away<std::int32_t>(p.y);
        if (ship.move_state == MoveState::Halting && !ship.between) {
            ship.ahead.reset();
            ship.move_state = MoveState::Stopping;
            ship.goal = here;
            brake_against(ship, rx, ry, here);
        }
        // The first step's point is the one sailing found the cell of; a
        // later step's may be the next of the route.
        const Cell q = k == 0 ? first_cell : point_cell(p);
        const MoveState ms = ship.move_state;
        if (q != here && (ms == MoveState::Still || ms == MoveState::Turning ||
                          ms == MoveState::UnderWay || ms > MoveState::Entering)) {
            const std::optional<ObjectId> holder = c.snap.reserved.holder_other_than(q, o.id);
            if (!step_blocked(c.snap, o.id, ship, q, point_cell(ship.path.back()))) {
                ship.stalled = 0.0F;
                ship.blocked = 0.0F;
                ship.move_state = MoveState::Entering;
                ship.between = true;
            } else {
                ship.blocked += c.dt;
                ship.stalled += c.dt;
                ship.move_state = ship.stalled < 2.0F ? MoveState::UnderWay : MoveState::Still;
                // A holder the ship may run into (its ram target) never
                // blocks, so a blocked ship with a holder was blocked by it.
                if (holder)
                    c.out.blocked.push_back(
                        {o.id, q, c.snap.marks.has(*holder, ShipMarks::standing),
                         c.snap.marks.has(*holder, ShipMarks::no_route), *holder});
                else
                    c.out.blocked.push_back({o.id, q, false, false, no_object});
                if (!ship.between) note_goal(c, o.id, ship, here);
                return;
            }
        }
        const bool on_point = rx == px && ry == py;
        std::uint32_t h = 0;
        if (on_point)
            h = heading_of(ship);
        else if (k == 0 && first_direction)
            h = *first_direction;
        else
            h = direction_toward({o.x, o.y}, p);
        gather_way(c, o, ship);

        const std::int64_t t = std::int64_t{ship.way_rest} + ship.way;
        std::int64_t pixels = 0;
        if (std::llabs(t) < 3000) {
            ship.way_rest = clamp_i32(t);
        } else if (h % 2 == 0) {
            // Each unit a constant of its own, so that the division is a
            // multiplication.
            pixels = t / 6000;
            ship.way_rest = clamp_i32(t % 6000);
        } else {
            pixels = t / 9000;
            ship.way_rest = clamp_i32(t % 9000);
        }
        // The cell the step started in: arrival and stopping ask of it.
        const Cell started = here;
        if (pixels != 0) {
            const auto [sx, sy] = heading_steps[h];
            std::int32_t nx = toward(rx, sx * pixels, px);
            std::int32_t ny = toward(ry, sy * pixels, py);
            if (h == 0 || h == 4) ny = py;
            o.x = static_cast<float>(nx);
            o.y = static_cast<float>(ny);
            rx = rounded_back(nx, o.x);
            ry = rounded_back(ny, o.y);
            here = cell_of_pixels(o, nx, ny);
            assert(!self_check_due() || here == position_cell(o));
            c.out.ships_moved = true;
        }

        bool arrived = false;
        if (ship.between && started == ship.entering) {
            ship.between = false;
            c.out.arrivals.push_back({o.id, started});
            ship.ahead.reset();
            if (ship.goal == started) c.out.goal_notices.push_back({o.id, started});
            arrived = true;
        }
        if (!ship.between && !ship.ahead) {
            const Cell last = point_cell(ship.path.back());
            bool stop =
                last == started || ship.path.size() == 1 || (arrived && ship.goal == started);
            if (!stop) {
                const Cell second = point_cell(ship.path[1]);
                if (second != started && step_blocked(c.snap, o.id, ship, second, last))
                    stop = true;
            }
            if (stop) {
                if (ship.move_state != MoveState::Stopping) {
                    ship.move_state = MoveState::Stopping;
                    brake_against(ship, rx, ry, started);
                }
                if (!arrived && !ship.between) note_goal(c, o.id, ship, started);
            }
        }
        if (rx == px && ry == py) {
            ship.path.pop_front();
            ship.between = true;
            if (ship.path.empty()) {
                ship.move_state = MoveState::Still;
                ship.way = 0;
                ship.ahead.reset();
                return;
            }
            ship.move_state = MoveState::UnderWay;
            const Point next = ship.path.front();
            const float dx = next.x - o.x;
            const float dy = next.y - o.y;
            if (root_above_half(dx * dx + dy * dy)) {
                const std::uint8_t d = direction_toward({o.x, o.y}, next);
                const std::uint8_t heading = heading_of(ship);
                if (d != heading) {
                    const bool beside = d == (heading + 1) % 8 || d == (heading + 7) % 8;
                    if (!(beside && ship.way != 0)) return;
                    ship.heading = d;
                }
            }
        }
    }
}

// Whether the ship lies still without a route or a facing to turn to: with
// no way to lose, or none that a bond would stop, it keeps all it has
// whether stoned or not.
bool lying_still(const Ship& ship) {
    return ship.path.empty() && ship.move_state == MoveState::Still && !ship.face && !ship.rotation;
}

// The ships' right of way, given on the snapshot's walk, and the ships that
// may sail, in list order. A ship's right of way is its own, read by no
// other ship's sailing, so giving every ship its own before any sails
// leaves the same.
class RightOfWay {
public:
    RightOfWay(Scene& scene, const std::vector<Side>& played, std::vector<std::size_t>& kept)
        : may_sail(kept), scene_(scene), played_(played) {
        may_sail.clear();
        may_sail.reserve(scene.objects.size());
    }

    void visit(std::size_t index) {
        Object& o = scene_.objects[index];
        Ship& ship = *o.ship;
        right_of_way(played_, o, ship);
        // A ship lying still without way keeps all it has, whatever the
        // snapshot says of it: it is not read again.
        if (lying_still(ship) && ship.way == 0) return;
        may_sail.push_back(index);
        // The route's first point lies outside the object, the first read of
        // the ship's sailing: asked for now, the whole walk ahead of it.
        if (!ship.path.empty()) __builtin_prefetch(&ship.path.front());
        // Whether the ship is stoned lies a line past its hull, which no
        // other read of sailing's first questions shares.
        if (o.combat) __builtin_prefetch(&o.combat->stone_len);
    }

    std::vector<std::size_t>& may_sail;

private:
    Scene& scene_;
    const std::vector<Side>& played_;
};

// What sailing builds at every step, kept from one call to the next so that
// its lists and tables keep their storage; each call starts it afresh.
struct SailRoom {
    ManoeuvreSnapshot snap;
    std::vector<Side> played;
    std::vector<std::size_t> may_sail;
    std::vector<std::pair<Side, std::uint8_t>> speed_levels;
};

void sail_ship(const Context& c, std::size_t index) {
    Object& o = c.scene.objects[index];
    Ship& ship = *o.ship;
    // A ship lying still with way to lose keeps it unless it is bound, and
    // its combat part, two lines off, is not read. The snapshot marks the
    // bonds of the ships with a route only.
    const bool busy =
        c.snap.marks.has(o.id, ShipMarks::busy) || (ship.path.empty() && bound_in_place(ship));
    if (!busy && lying_still(ship)) return;
    if (o.combat && o.combat->stone_len != 0) return;
    if (busy) {
        ship.way = 0;
        return;
    }
    std::optional<std::uint8_t> first_direction;
    if (turn(c, o, ship, first_direction)) return;
    if (ship.move_state == MoveState::Turning) {
        ship.move_state = ship.path.empty() ? MoveState::Still : MoveState::UnderWay;
        ship.between = true;
    }
    if (ship.path.empty()) {
        const bool unloading = ship.task && ship.move_state == MoveState::Held &&
                               std::holds_alternative<Task::Gather>(ship.task->value) &&
                               std::holds_alternative<GatherPhase::Unloading>(
                                   std::get<Task::Gather>(ship.task->value).phase.value);
        if (!unloading) ship.move_state = MoveState::Still;
        return;
    }
    const Point p = ship.path.front();
    if (c.steps == 0) {
        // Without a fixed step no ship moves: a ship that would slide only
        // loses its way, and one whose way is lost already keeps it. A ship
        // slides without way only onto its cell's centre, so only a last
        // point off the centre in its own cell stops it here.
        if (ship.way != 0 && ship.path.size() == 1 && point_cell(p) == position_cell(o) &&
            !is_cell_centre(p))
            ship.way = 0;
        return;
    }
    const Cell here = position_cell(o);
    const Cell first_cell = point_cell(p);
    if (first_cell == here) {
        const bool centre = is_cell_centre(p);
        if ((!centre && ship.path.size() == 1) ||
            (centre && ship.way == 0 && !is_cell_centre({o.x, o.y}))) {
            slide(c, o, ship);
            return;
        }
    }
    sail(c, index, first_direction, here, first_cell);
}

} // namespace

std::int32_t wind_factor(std::uint32_t strength, std::uint32_t direction, std::uint8_t heading) {
    std::int64_t a =
        std::llabs(std::int64_t{direction % 8} - static_cast<std::int64_t>(heading % 8));
    if (a >= 5) a = 8 - a;
    return wind_percent[std::min<std::uint32_t>(strength, 10)][static_cast<std::size_t>(a)];
}

void sail_ships(Scene& scene, float dt, std::uint32_t steps) {
    clear_sail_lists(scene.tick.sailed);
    thread_local SailRoom room;
    // The played sides, whose ships on a take task rank lowest when their
    // task changes: the human side and every seat, also beside a human side,
    // so that a peer's ships rank alike on every machine.
    std::vector<Side>& played = room.played;
    played.clear();
    if (scene.has_human()) played.emplace_back(scene.sides.human.nation, scene.sides.human.player);
    for (const Seat& seat : scene.sides.seats)
        played.emplace_back(seat.descriptor.nation, seat.descriptor.player);
    // Without a fixed step no ship steps into a cell: only the ships held
    // fast are asked of the snapshot.
    RightOfWay ways(scene, played, room.may_sail);
    ManoeuvreSnapshot& snap = room.snap;
    manoeuvre_snapshot_visiting(scene, snap, steps > 0, [&ways](std::size_t i) { ways.visit(i); });
    SpeedLevels levels(scene, room.speed_levels);
    const Context c{scene, snap, scene.tick.sailed, levels, dt, steps};
    // Sailing adds and removes no objects, so the ship indices stay good.
    // The snapshot's walk has just read each ship's head lines and asked for
    // its route's first point; asking for them again a few ships ahead cost
    // more instructions than it saved.
    for (const std::size_t index : ways.may_sail)
        sail_ship(c, index);
    // Swapped, not moved: the snapshot takes the emptied lists' storage.
    scene.tick.sailed.hazard_cells.swap(snap.noted);
    scene.tick.sailed.blockages.swap(snap.blockages);
}

} // namespace saltmarch
