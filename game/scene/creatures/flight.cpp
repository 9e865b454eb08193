/*
 * Plans the flights of the scene's flyers and carries out their attacks. plan_flight weighs the
 * cells of a window around the flyer by the prey beside them, draws one, and has flight_path lay a
 * route that turns gradually from the present heading where it can. flyer_attack_check looks for a
 * reason to attack and sets the attacking state, flyer_pick_attack notes a target or direction in
 * the flyer's `sub` and `e4`, and flyer_attack fires the shot. Goals and attack choices are drawn
 * from the flyer's own generator, so adding, dropping or reordering a draw changes what it does
 * afterwards.
 */
#include "game/scene/creatures/flight.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/occupancy.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/heroes.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

// The eight neighbours row by row, without the centre. The order matters: in flyer_pick_attack a
// later match replaces an earlier one.
constexpr std::array<Cell, 8> row_order{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// The reverse of direction_step. A step that is none of the eight, such as {0, 0}, gives 0, which
// is also a real direction.
std::uint8_t direction_of(Cell d) {
    for (std::uint8_t k = 0; k < 8; ++k)
        if (direction_step(k) == d) return k;
    return 0;
}

// The remainder of a negative number is negative or zero in C++, hence the second round: -1 gives
// 7, and 8 gives 0.
std::uint8_t wrap8(std::int32_t d) {
    return static_cast<std::uint8_t>(((d % 8) + 8) % 8);
}

// An owner that is neither the Barbarians nor the neutral side.
bool foreign_owner(const Object& o) {
    return o.owner && o.owner->nation != 4 && *o.owner != Side{99, 0};
}

// True for a ship that is still between cells on its way into this one. Planning gives such a ship
// no weight, and flyer_pick_attack passes over it unless it is the forced target.
bool entering(const Object& o, Cell cell) {
    return o.ship &&
           (o.ship->move_state == MoveState::Stopping ||
            o.ship->move_state == MoveState::Entering) &&
           o.ship->between && o.ship->entering == cell;
}

// The object on the surface of the cell: a ship or building, or a jam's
// first walker.
std::optional<std::size_t> surface_object(const OccupancyMap& map, Cell cell) {
    // A blocked surface counts as empty here, since there is no object behind it to look up.
    // Callers still check the index against the object list.
    const CellSlots* slots = map.find(cell);
    if (slots == nullptr) return std::nullopt;
    const auto& surface = (*slots)[static_cast<std::size_t>(Layer::Surface)];
    if (!surface || surface->kind == OccupantKind::Blocked) return std::nullopt;
    return surface->index;
}

// The marine squads (bowmen, javelin men, swordsmen) of a ship's or a fort's
// arms: each kind's pieces, at most 256 a kind.
std::uint32_t arms_squads(const ArmsConditions& arms) {
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < 3; ++k)
        sum += static_cast<std::uint32_t>(std::min<std::size_t>(arms[k].size(), 256));
    return sum;
}

// A settlement's squads in store, and one for each of the three kinds: a
// flyer values a settlement above its squads alone.
std::uint32_t stored_squads(const Scene& scene, ObjectId settlement) {
    const Stock stock = settlement_stock(scene, settlement);
    std::uint32_t sum = 0;
    // The extra one is added for each kind even when its store is empty, so an empty settlement
    // counts 3, and one with two bowmen alone counts 5.
    for (std::size_t k = 0; k < 3; ++k)
        sum += static_cast<std::uint32_t>(stock[k].size()) + 1;
    return sum;
}

struct Attempt {
    std::vector<PathStep> route;
    std::int32_t penalty = 0;
    std::int32_t sense = 0;
    bool done = false;
};

// Directions run from 0 to 7 in eighths of a turn: 0 is toward larger x, 2 toward smaller y, and
// odd numbers are diagonals. An axis wins when its distance is at least twice the other's: (5, -2)
// gives 0, while (3, -2) gives the diagonal 1.
std::uint8_t main_direction(std::int32_t dx, std::int32_t dy) {
    std::int32_t w = std::abs(dx);
    std::int32_t h = std::abs(dy);
    if (w >= 2 * h) return dx >= 0 ? 0 : 4;
    if (h >= 2 * w) return dy < 0 ? 2 : 6;
    if (dx > 0) return dy < 0 ? 1 : 7;
    return dy < 0 ? 3 : 5;
}

// The second direction needed to reach the offset together with the main one. For (5, -2) the main
// direction 0 is paired with the diagonal 1; for (3, -2) the diagonal 1 is paired with 0. An
// offset lying exactly on one direction gives that direction again.
std::uint8_t other_direction(std::uint8_t d, std::int32_t dx, std::int32_t dy) {
    std::int32_t w = std::abs(dx);
    std::int32_t h = std::abs(dy);
    switch (d) {
    case 0:
        return dy < 0 ? 1 : dy > 0 ? 7 : 0;
    case 4:
        return dy < 0 ? 3 : dy > 0 ? 5 : 4;
    case 2:
        return dx > 0 ? 1 : dx < 0 ? 3 : 2;
    case 6:
        return dx > 0 ? 7 : dx < 0 ? 5 : 6;
    default:
        if (w == h) return d;
        if (w > h) return dx > 0 ? 0 : 4;
        return dy < 0 ? 2 : 6;
    }
}

bool diagonal(std::uint8_t d) {
    return (d & 1U) != 0;
}

// One attempt of the route builder; none when it is dropped. Every leg
// is bounded, so a goal the legs cannot reach ends the attempt instead of
// looping.
std::optional<std::vector<PathStep>> attempt(std::int32_t width, std::int32_t height,
                                             std::int32_t x, std::int32_t y, std::uint8_t t,
                                             std::int32_t gx, std::int32_t gy, std::int32_t number,
                                             std::int32_t& r, std::int32_t& penalty) {
    // The route opens with the present cell and heading, so the first real move is at index 1 and
    // a route of one entry goes nowhere.
    std::vector<PathStep> route{{x, y, t}};
    penalty = 0;
    // For a goal 3 cells across and 2 up this allows 4 * 5 + 64 = 84 rounds.
    const std::int32_t limit = 4 * (std::abs(gx - x) + std::abs(gy - y)) + 64;
    // How far a cell lies beyond the map, summed over both axes and 0 inside it: x = -2 counts 2,
    // and x = width counts 1.
    auto outside = [&](std::int32_t cx, std::int32_t cy) {
        std::int32_t p = 0;
        if (cx < 0) p += -cx;
        if (cx >= width) p += cx - width + 1;
        if (cy < 0) p += -cy;
        if (cy >= height) p += cy - height + 1;
        return p;
    };
    auto step = [&](std::uint8_t d) {
        Cell s = direction_step(d);
        x += s.x;
        y += s.y;
        t = d;
        route.push_back({x, y, d});
    };
    // Each round either turns while moving on by one cell or, once the heading is within an eighth
    // of a useful direction, lays the rest of the route in two legs and returns.
    for (std::int32_t n = 0; n < limit; ++n) {
        const std::int32_t dx = gx - x;
        const std::int32_t dy = gy - y;
        const std::int32_t w = std::abs(dx);
        const std::int32_t h = std::abs(dy);
        if (w == 0 && h == 0) {
            if (number < 2 && penalty != 0) return std::nullopt;
            if (route.back().x != gx || route.back().y != gy) route.push_back({gx, gy, t});
            return route;
        }
        const std::uint8_t d_main = main_direction(dx, dy);
        const std::uint8_t e = other_direction(d_main, dx, dy);
        const std::uint8_t f = (w == 0 || h == 0) ? d_main : e;
        const std::int32_t td = circular_distance(t, d_main);
        const std::int32_t tf = circular_distance(t, f);
        std::optional<std::pair<std::uint8_t, std::uint8_t>> legs;
        // The leg nearer to the present heading is flown first, and it must be at most one eighth
        // away. On a tie the main direction leads.
        if (td <= 1 && td <= tf)
            legs = std::pair{d_main, f};
        else if (tf <= 1 && tf < td)
            legs = std::pair{f, d_main};
        if (legs) {
            // In the first two attempts the turn must have stayed on the map. The check waits
            // until the turn is complete, so `penalty` holds the whole excursion for flight_path
            // to compare.
            if (number < 2 && penalty != 0) return std::nullopt;
            auto [first, second] = *legs;
            std::int32_t guard = w + h + 2;
            do {
                step(first);
                std::int32_t rw = std::abs(gx - x);
                std::int32_t rh = std::abs(gy - y);
                // The first leg ends where the second can finish alone: after a diagonal leg when
                // one axis is used up, after a straight one when both distances are equal. For (5,
                // -2) with heading 0 that is three steps across, then two diagonal ones.
                if (diagonal(first) ? (rw == 0 || rh == 0) : rw == rh) break;
            } while (--guard > 0);
            guard = w + h + 2;
            while ((x != gx || y != gy) && guard-- > 0)
                step(second);
            if (x != gx || y != gy) return std::nullopt;
            return route;
        }
        const std::uint8_t initial = t;
        // The nearer of the two directions is the one to turn toward, and the remaining one
        // matters just for the knight's-move case below.
        const std::uint8_t g = circular_distance(t, f) < td ? f : d_main;
        const std::uint8_t other = g == d_main ? f : d_main;
        // A sense of 0 means none is chosen yet. The shorter way round is taken: from 1 to 7 the
        // difference is 6, so the sense is -1 and the turn passes 0. An exact about-turn goes the
        // +1 way.
        if (r == 0) {
            std::int32_t diff = static_cast<std::int32_t>(g) - static_cast<std::int32_t>(t);
            r = (diff == -1 || diff == -2 || diff == -3 || diff == 5 || diff == 6 || diff == 7) ? -1
                                                                                                : 1;
            bool close = (h == 0 && w <= 2) || (w == 0 && h <= 2) || (w == 1 && h == 1);
            // A goal this close leaves no room for a gradual turn. The heading is set opposite to
            // the goal, so the flyer first draws away and then comes round.
            if (circular_distance(t, g) <= 3 && close) t = wrap8(g + 4);
            bool knight = (w == 2 && h == 1) || (w == 1 && h == 2);
            // With the goal a knight's move off and the two directions 2 and 3 eighths away, the
            // sense is cleared again. In the first two attempts the flyer then goes one cell
            // straight on and chooses anew from there.
            if (knight && circular_distance(initial, other) == 3 &&
                circular_distance(initial, g) == 2)
                r = 0;
        }
        if (number < 2) {
            // One eighth of a turn for each cell flown, on or off the map. The cells outside are
            // added up rather than ending the attempt at once.
            step(wrap8(t + r));
            penalty += outside(x, y);
            continue;
        }
        bool knight = (w == 2 && h == 1) || (w == 1 && h == 2);
        // Close to the goal the last attempt gives up gradual turning and steps straight toward
        // it, whatever the heading.
        if ((w < 2 && h < 2) || knight) {
            step(g);
            continue;
        }
        std::optional<std::uint8_t> pick;
        // Tries the sharper turns in the chosen sense one after another and takes the first that
        // stays on the map. The closing -1 equals a turn of 7 eighths, so all directions but
        // straight ahead are covered.
        for (std::int32_t k : {1, 2, 3, 4, 5, 6, -1}) {
            std::uint8_t d = wrap8(t + k * r);
            Cell s = direction_step(d);
            if (x + s.x >= 0 && x + s.x < width && y + s.y >= 0 && y + s.y < height) {
                pick = d;
                break;
            }
        }
        step(pick.value_or(t));
    }
    return std::nullopt;
}

} // namespace

// The window is a 13 by 13 square with its corners cut: 2 marks the flyer's own cell, 1 a cell in
// reach and 0 the rest. Rows up to 3 from the middle are full, and the outermost rows keep columns
// 3 to 9.
std::uint8_t flyer_pattern(std::int32_t row, std::int32_t column) {
    if (row < 0 || row > 12 || column < 0 || column > 12) return 0;
    if (row == 6 && column == 6) return 2;
    std::int32_t d = row < 6 ? 6 - row : row - 6;
    std::int32_t reach = d <= 3 ? 6 : d == 4 ? 5 : d == 5 ? 4 : 3;
    std::int32_t dx = column < 6 ? 6 - column : column - 6;
    return dx <= reach ? 1 : 0;
}

// Cells whose low four terrain bits are not 8 are usable as they are. Those with 8, which the
// attack code treats as land, must also be walkable and have neither bit of 9 in their shape mask.
bool dragon_usable(const Scene& scene, std::int32_t x, std::int32_t y) {
    if (!in_map(scene, x, y)) return false;
    const TerrainGrid& t = scene.map.terrain;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    if (i >= t.words.size()) return false;
    std::uint32_t word = t.words[i];
    if ((word & 0xFU) != 8) return true;
    return walkable_word(word) && (shape_mask(scene, x, y) & 9U) == 0;
}

// Up to three attempts: the shorter turn, the opposite turn, and a last one that keeps its turning
// steps on the map at the price of sharper turns. The sense and the penalty come back by
// reference, so each attempt builds on what the earlier ones found.
std::optional<std::vector<PathStep>> flight_path(std::int32_t width, std::int32_t height,
                                                 std::int32_t x, std::int32_t y,
                                                 std::uint8_t heading, std::int32_t goal_x,
                                                 std::int32_t goal_y) {
    std::int32_t sense0 = 0;
    std::int32_t penalty0 = 0;
    if (auto route = attempt(width, height, x, y, heading, goal_x, goal_y, 0, sense0, penalty0))
        return route;
    std::int32_t sense1 = -sense0;
    std::int32_t penalty1 = 0;
    if (auto route = attempt(width, height, x, y, heading, goal_x, goal_y, 1, sense1, penalty1))
        return route;
    // The last attempt turns the way that strayed less: penalties of 3 and then 1 choose the
    // second sense, and equal ones keep the first.
    std::int32_t sense2 = penalty1 < penalty0 ? sense1 : sense0;
    std::int32_t penalty2 = 0;
    return attempt(width, height, x, y, heading, goal_x, goal_y, 2, sense2, penalty2);
}

// A cell is refused when another flyer still in the scene, a fireball or a caster's effect is on
// it. The flyer's own cell does not count against it, since `index` is left out.
bool flyer_cell_test(const Scene& scene, std::size_t index, std::int32_t x, std::int32_t y) {
    const auto& flyers = scene.combat.flyers;
    for (std::size_t k = 0; k < flyers.size(); ++k)
        if (k != index && !flyers[k].gone && flyers[k].cell == Cell{x, y}) return false;
    for (const Fireball& f : scene.combat.fireballs)
        if (f.cell == Cell{x, y}) return false;
    for (const Cell& c : caster_effect_cells(scene))
        if (c == Cell{x, y}) return false;
    return true;
}

// Stricter than flyer_cell_test, for the very next step: it also refuses a cell that another
// flying flyer is about to enter, so that two do not head into the same one.
bool flyer_cell_free(const Scene& scene, std::size_t index, std::int32_t x, std::int32_t y) {
    if (!flyer_cell_test(scene, index, x, y)) return false;
    const auto& flyers = scene.combat.flyers;
    for (std::size_t k = 0; k < flyers.size(); ++k) {
        const Flyer& o = flyers[k];
        if (k == index || o.gone || o.state != FlyerState::Flying || o.index >= o.route.size())
            continue;
        // A step covers one cell, so a flyer farther off than that cannot have this cell as its
        // next.
        if (std::abs(o.cell.x - x) > 1 || std::abs(o.cell.y - y) > 1) continue;
        const PathStep& p = o.route[static_cast<std::size_t>(o.index)];
        if (p.x == x && p.y == y) return false;
    }
    return true;
}

// Chooses a goal by weighted draw, stores the route and its first leg, and leaves the flyer
// turning, moving (`sub` 1) or hovering (`sub` 3). The flyer is looked up by index again after
// calls that take the whole scene.
void plan_flight(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites) {
    const std::uint32_t now = scene.tick.ticks;
    Flyer& f = scene.combat.flyers[index];
    f.state = FlyerState::Flying;
    struct Quarry {
        Cell cell;
        std::uint32_t weight;
    };
    std::vector<Quarry> candidates;
    // A homing flyer has its nest as the sole candidate, so the weight of 100 merely has to be
    // above zero. Once it is at the nest, it weighs the window like the others.
    if (f.has_nest && f.homing && f.cell != f.home) {
        candidates.push_back({f.home, 100});
    } else {
        const OccupancyMap map = occupied_cells(scene);
        for (std::int32_t j = 0; j < 13; ++j)
            for (std::int32_t i = 0; i < 13; ++i) {
                const Flyer& g = scene.combat.flyers[index];
                Cell c{g.cell.x - 6 + i, g.cell.y - 6 + j};
                if (!in_map(scene, c.x, c.y)) continue;
                // Goals keep within `range` of the home cell on each axis, however far the window
                // reaches.
                if (std::abs(c.x - g.home.x) > g.range.x || std::abs(c.y - g.home.y) > g.range.y)
                    continue;
                // Asking for exactly 1 also leaves out the flyer's own cell, which the pattern
                // marks 2.
                if (flyer_pattern(j, i) != 1 || !flyer_cell_test(scene, index, c.x, c.y)) continue;
                // A cell without prey beside it keeps weight 1 and can still be drawn. A ship with
                // five squads adds 50 to each open cell around it, making 51.
                std::uint32_t weight = 1;
                for (const Cell& d : row_order) {
                    Cell n{c.x + d.x, c.y + d.y};
                    if (!in_map(scene, n.x, n.y)) continue;
                    auto o = surface_object(map, n);
                    if (!o || *o >= scene.objects.size()) continue;
                    const Object& prey = scene.objects[*o];
                    if (!prey.owner || *prey.owner == Side{99, 0}) continue;
                    const Flyer& h = scene.combat.flyers[index];
                    if (h.forced && *h.forced == prey.id) {
                        // Set, not added: what earlier neighbours gave is dropped, while later
                        // ones in row order still add to it.
                        weight = 255;
                    } else if (!entering(prey, n)) {
                        weight += 10 * flyer_prey_value(scene, *o);
                    }
                }
                candidates.push_back({c, weight});
            }
    }
    std::uint32_t total = 0;
    for (const Quarry& c : candidates)
        total += c.weight;
    Flyer& p = scene.combat.flyers[index];
    std::uint32_t r = draw_below(p.rng, total);
    std::optional<Cell> chosen;
    std::uint32_t sum = 0;
    for (const Quarry& c : candidates) {
        sum += c.weight;
        // Each candidate owns a stretch as long as its weight. With weights 1, 51 and 1, a draw of
        // 0 takes the first, 1 to 51 the second and 52 the third. Without candidates nothing is
        // chosen.
        if (sum > r) {
            chosen = c.cell;
            break;
        }
    }
    std::optional<std::vector<PathStep>> route;
    if (chosen)
        route = flight_path(static_cast<std::int32_t>(scene.width()),
                            static_cast<std::int32_t>(scene.height()), p.cell.x, p.cell.y,
                            p.heading, chosen->x, chosen->y);
    if (!route || route->size() < 2) {
        // No window cell to choose, or no way out: it hovers until the next
        // plan.
        p.sub = 3;
        flyer_refresh_sprite(scene, index, data, sprites);
    } else {
        p.route = std::move(*route);
        p.index = 1;
        // Cells are 64 pixels wide, and the flight runs from centre to centre: cell 3 has its
        // centre at 224.
        p.from = {p.cell.x * 64 + 32, p.cell.y * 64 + 32};
        p.to = {p.route[1].x * 64 + 32, p.route[1].y * 64 + 32};
        // A change of direction is flown as a turn first. Only with the heading already right is
        // the next cell tested, and if it is taken the flyer hovers with its route kept.
        if (p.route[1].dir != p.heading) {
            flyer_set_state(scene, index, FlyerState::Turning, data, sprites);
        } else {
            p.sub = flyer_cell_free(scene, index, p.route[1].x, p.route[1].y) ? 1 : 3;
            flyer_refresh_sprite(scene, index, data, sprites);
        }
    }
    Flyer& q = scene.combat.flyers[index];
    q.stepped = false;
    std::uint32_t v = draw(q.rng);
    // The next flap comes 225 to 375 ticks from now: a remainder of 0 gives 22500 / 100, and one
    // of 40 gives 37500 / 100.
    q.flap = now + (22500 + 375 * (v % 41)) / 100;
}

// Scans the flyer's cell and its neighbours row by row until one of them decides. The forced
// target decides at once for either sort of flyer. True means that the flyer has been put into the
// attacking state.
bool flyer_attack_check(Scene& scene, std::size_t index, std::uint32_t type, const GameData& data,
                        SpriteTables& sprites) {
    const OccupancyMap map = occupied_cells(scene);
    const bool dragon = type == dragon_type;
    bool seen = false;
    bool attack = false;
    bool decided = false;
    const Cell at = scene.combat.flyers[index].cell;
    for (std::int32_t dy = -1; dy <= 1 && !decided; ++dy)
        for (std::int32_t dx = -1; dx <= 1 && !decided; ++dx) {
            Cell c{at.x + dx, at.y + dy};
            auto o = surface_object(map, c);
            if (o && *o < scene.objects.size()) {
                const Object& prey = scene.objects[*o];
                const Flyer& f = scene.combat.flyers[index];
                if (f.forced && *f.forced == prey.id) {
                    attack = decided = true;
                    break;
                }
                seen = true;
                // For a dragon, other objects are merely noted as seen; the decision waits for a
                // usable cell without an object.
                if (dragon) continue;
                // Ships must have a foreign owner and not carry hero 2. Settlements and fortresses
                // below are attacked whoever owns them, except phantom fortresses.
                if (foreign_owner(prey) && prey.ship && !carries_hero(prey, 2)) {
                    attack = decided = true;
                    break;
                }
                std::uint32_t t = prey.kind.class_id;
                bool building = std::holds_alternative<ObjectKind::Building>(prey.kind.value);
                if (building && (is_settlement(t) || (is_fortress(t) && !phantom(prey)))) {
                    // The returned value is not used. The call can still change the scene: it
                    // refills the hull of a settlement with an upgrade under way.
                    flyer_prey_value(scene, *o);
                    attack = decided = true;
                    break;
                }
                continue;
            }
            if (!dragon) continue;
            if (!dragon_usable(scene, c.x, c.y)) continue;
            // One chance in three, drawn just when an object came earlier in the scan. If the
            // first usable cell comes before any object, the dragon does not attack and no number
            // is drawn.
            if (seen) attack = draw(scene.combat.flyers[index].rng) % 3 == 0;
            decided = true;
        }
    // A homing flyer does not attack, but the scan and its draw have already taken place by then.
    if (!attack || scene.combat.flyers[index].homing) return false;
    flyer_set_state(scene, index, FlyerState::Attacking, data, sprites);
    return true;
}

// Notes what the coming attack is aimed at and returns false when there is nothing. A dragon gets
// a direction in `e4`; other flyers also get the prey's id in `sub`.
bool flyer_pick_attack(Scene& scene, std::size_t index, std::uint32_t type) {
    const OccupancyMap map = occupied_cells(scene);
    const Cell at = scene.combat.flyers[index].cell;
    bool building = false;
    if (type != dragon_type) {
        bool taken = false;
        bool forced = false;
        std::vector<std::size_t> noted;
        for (const Cell& d : row_order) {
            Cell c{at.x + d.x, at.y + d.y};
            auto o = surface_object(map, c);
            if (!o || *o >= scene.objects.size()) continue;
            const Object& prey = scene.objects[*o];
            std::uint32_t t = prey.kind.class_id;
            // Comes before the test for the forced target, so a phantom ship or settlement
            // building is passed over even when forced.
            if (phantom(prey) && (prey.ship || is_settlement_building(t))) continue;
            Flyer& f = scene.combat.flyers[index];
            bool kind_building = std::holds_alternative<ObjectKind::Building>(prey.kind.value) &&
                                 (is_settlement(t) || is_fortress(t));
            if (f.forced && *f.forced == prey.id) {
                // The forced target settles the choice. Without one, each later match overwrites
                // the one before, so the last in row order stays.
                f.sub = prey.id.value;
                f.e4 = direction_of(d);
                taken = forced = true;
            } else if (!forced) {
                bool ship = prey.ship && foreign_owner(prey) && !carries_hero(prey, 2) &&
                            !entering(prey, c);
                if (ship || kind_building) {
                    f.sub = prey.id.value;
                    f.e4 = direction_of(d);
                    taken = true;
                }
            }
            if (kind_building) noted.push_back(*o);
        }
        // Called for its effect on settlements under upgrade, once the target has been chosen.
        for (std::size_t o : noted)
            flyer_prey_value(scene, o);
        return taken;
    }
    struct Quarry {
        std::uint8_t dir;
        std::uint32_t weight;
    };
    std::vector<Quarry> candidates;
    for (const Cell& d : row_order) {
        Cell c{at.x + d.x, at.y + d.y};
        if (auto o = surface_object(map, c)) {
            if (*o < scene.objects.size()) {
                std::uint32_t t = scene.objects[*o].kind.class_id;
                // Takes effect from here on in the scan: land cells that came earlier in row order
                // keep weight 0.
                if (is_settlement_building(t)) building = true;
            }
            continue;
        }
        if (!dragon_usable(scene, c.x, c.y)) continue;
        const TerrainGrid& terrain = scene.map.terrain;
        std::size_t i =
            static_cast<std::size_t>(c.y) * terrain.width + static_cast<std::size_t>(c.x);
        bool land = i < terrain.words.size() && (terrain.words[i] & 0xFU) == 8;
        candidates.push_back({direction_of(d), land && building ? 50U : 0U});
    }
    if (candidates.empty()) return false;
    Flyer& f = scene.combat.flyers[index];
    std::uint32_t v = draw(f.rng);
    std::uint32_t total = 0;
    for (const Quarry& c : candidates)
        total += c.weight;
    std::size_t pick = 0;
    if (total > 0) {
        std::uint32_t r = v % total;
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            sum += candidates[k].weight;
            if (sum >= r) {
                pick = k;
                break;
            }
        }
    } else {
        // No cell has a weight, so all candidates are equally likely.
        pick = v % candidates.size();
    }
    f.e4 = candidates[pick].dir;
    return true;
}

// A dragon fires at the cell (x, y) and leaves a creature or hazard there; other flyers shoot at
// the object `target` and ignore x and y.
void flyer_attack(Scene& scene, std::size_t index, std::uint32_t type, ObjectId target,
                  std::int32_t x, std::int32_t y, const GameData& data, SpriteTables& sprites) {
    // A copy, so it keeps the values from before the calls below, which may change the scene's
    // flyers.
    const Flyer f = scene.combat.flyers[index];
    const Point centre{static_cast<float>(f.cell.x * 64 + 32),
                       static_cast<float>(f.cell.y * 64 + 32)};
    if (type == dragon_type) {
        // The choice of sound comes from the scene's gull generator, which leaves the flyer's own
        // sequence untouched.
        const bool high = (draw(scene.tick.gull_rng) & 1U) != 0;
        scene.tick.sound_events.push_back({high ? "dr3" : "dr1", centre.x, centre.y});
        ShotSpec fired{};
        fired.from = {static_cast<float>(f.pos.x - 28), static_cast<float>(f.pos.y - 107)};
        fired.kind = 15;
        fired.item = 4;
        launch_shot(scene, fired,
                    {static_cast<float>(x * 64 + 32), static_cast<float>(y * 64 + 32)});
        // The shot has been launched by now, so a cell off the map still gets the fire but nothing
        // is created there.
        if (!in_map(scene, x, y)) return;
        const TerrainGrid& terrain = scene.map.terrain;
        std::size_t i = static_cast<std::size_t>(y) * terrain.width + static_cast<std::size_t>(x);
        bool land = i < terrain.words.size() && (terrain.words[i] & 0xFU) == 8;
        if (land) {
            if (!dragon_usable(scene, x, y)) return;
            std::uint32_t v = draw(scene.combat.flyers[index].rng);
            // One of the walker types 500, 501 and 502, without an owner side passed in.
            spawn_walker(scene, std::nullopt, 500 + v % 3, x, y, std::nullopt, data, sprites);
        } else {
            std::uint32_t v = draw(scene.combat.flyers[index].rng);
            summon_hazard(scene, static_cast<std::uint32_t>(SpellKind::Monster), {x, y}, Side{4, 0},
                          v, data, sprites);
        }
        return;
    }
    scene.tick.sound_events.push_back({"atgarp1", centre.x, centre.y});
    // The target may have left the scene since it was picked. The sound has been played by then,
    // but no shot follows.
    auto at = find_object(scene.objects, target);
    if (!at) return;
    const Object& prey = scene.objects[*at];
    ShotSpec fired{};
    std::uint32_t t = prey.kind.class_id;
    if (std::holds_alternative<ObjectKind::Building>(prey.kind.value) &&
        (is_settlement(t) || is_fortress(t))) {
        // Protection cuts the strike to 288, a fifth of 1440. It is asked about for settlements
        // and not for fortresses.
        bool shielded = is_settlement(t) && prey.combat && prey.combat->protect_weapons > 0.0F;
        fired.damage = shielded ? 288.0F : 1440.0F;
        Pixel aim = impact_point(scene, *at, true);
        fired.aim = Point{static_cast<float>(aim.x), static_cast<float>(aim.y)};
    } else if (prey.ship && prey.combat) {
        const Ship& ship = *prey.ship;
        // With hero 7 aboard, the damage, wounds and wear below all come to zero, though the shot
        // is still fired.
        float e = carries_hero(prey, 7) ? 0.0F : 1440.0F;
        // Armour and research level are both held to 0 to 2, the bounds of the reduction table. A
        // ship without an owner, or a side without research, counts as level 0.
        std::uint32_t armour = std::min<std::uint32_t>(ship.armour, 2);
        std::uint32_t level = 0;
        if (prey.owner) {
            auto levels = scene.sides.research_levels.find(*prey.owner);
            if (levels != scene.sides.research_levels.end())
                level = std::min<std::uint32_t>(levels->second.armour_kinds[armour], 2);
        }
        // The table holds percentages: a reduction of 25 would leave 1080 of the 1440.
        e *= 1.0F - static_cast<float>(armour_reduction[armour][level]) / 100.0F;
        std::uint32_t c = ship.kind % 12U;
        std::uint64_t crew =
            std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
        auto g = static_cast<float>(ship_load(prey));
        auto weight = static_cast<float>(weapons_weight(prey));
        // The strike is shared out over the ship's load, by the weight of hull, crew and weapons.
        // With e at 1440, a load of 200 and a crew of 10, the wounds are 1440 * 10 / 200 * 15 =
        // 1080. Classes 0 and 1 take no wounds.
        fired.damage = static_cast<float>(ship_class_table[c].strike_weight) * e / g;
        fired.wounds = e * (c >= 2 ? static_cast<float>(crew) : 0.0F) / g * 15.0F;
        fired.wear = e * weight / g * 15.0F;
        Pixel aim = launch_point(scene, *at, true);
        fired.aim = Point{static_cast<float>(aim.x), static_cast<float>(aim.y)};
    } else {
        return;
    }
    const Flyer& now = scene.combat.flyers[index];
    fired.from = {static_cast<float>(now.pos.x - 1), static_cast<float>(now.pos.y - 81)};
    fired.target = target;
    fired.kind = 11;
    fired.strikes = true;
    fired.flaming = false;
    fired.item = 4;
    shoot_at_object(scene, fired);
}

// Counts the prey's squads, which plan_flight turns into weight; 0 means not worth hunting. It is
// not a pure query, because valuing a settlement can change its hull.
std::uint32_t flyer_prey_value(Scene& scene, std::size_t object) {
    if (object >= scene.objects.size()) return 0;
    Object& o = scene.objects[object];
    if (o.ship) return arms_squads(ship_arms_conditions(o));
    if (!std::holds_alternative<ObjectKind::Building>(o.kind.value)) return 0;
    std::uint32_t t = o.kind.class_id;
    if (is_settlement(t)) {
        if (!o.combat && !o.owner) return 0;
        // A settlement being sold or already sold is worth nothing, and the return comes before
        // the hull is touched.
        const auto& sold = scene.economy.sold;
        if (scene.economy.selling.contains(o.id) ||
            std::find(sold.begin(), sold.end(), o.id) != sold.end())
            return 0;
        // An upgrade under way at this site sets the hull back to its maximum each time the
        // settlement is valued, so the number and order of calls matter to its damage.
        for (const Construction& c : scene.economy.constructions)
            if (c.site == o.id && c.upgrade && o.combat) o.combat->hull = o.combat->max_hull;
        return stored_squads(scene, o.id);
    }
    if (is_fortress(t)) {
        // A fortress that is not idle counts nothing, whatever its arms.
        if (!object_idle(scene, o.id)) return 0;
        if (!o.combat && !o.owner) return 0;
        return arms_squads(fort_arms_conditions(o));
    }
    return 0;
}

} // namespace saltmarch
