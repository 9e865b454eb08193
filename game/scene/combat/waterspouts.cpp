/*
 * Moves waterspouts through their stages and applies what they and the sea hazards do.
 * step_waterspouts advances the spouts kept among scene.combat.one_shots and returns the cells
 * they struck, without hurting anything itself. That list is then meant for strike_leviathans and
 * hazards_against_ships, which find the victims by cell. Ships are judged in one pass and harmed
 * in a second, so the object list is not altered while it is being walked.
 */
#include "game/scene/combat/waterspouts.hpp"

#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/hazards.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/heroes.hpp"
#include "game/scene/movement/cell_tests.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

// Time between two steps of a spout, in the unit of dt; frame and position both advance by this
// step.
constexpr float spout_step = 0.08F;
// The count is tested after it is raised, so a leg takes 17 moves, from 0/16 to 16/16 of the way.
// The divisor in the move must match this figure.
constexpr std::uint32_t leg_steps = 16;
// Compared only when a leg ends, so a spout finishes the leg it is on. Leg n ends at age 0.08 ×
// (17n − 1): 9.44 after seven legs, 10.8 after eight, so the eighth is the last.
constexpr float wander_time = 10.0F;
// A ship wrecked on a reef tells its group.

Cell cell_of_point(Point p) {
    return {cell_of(p.x), cell_of(p.y)};
}

// The next leg's end: a sea neighbour weighted toward the wind, or the cell
// itself (without a draw) when none is open.
Point next_target(Scene& scene, const SeaView& sea, Point at) {
    const Cell cell = cell_of_point(at);
    const auto cells = collect_marked_neighbours(
        cell, heading_steps, 0, static_cast<std::int32_t>(scene.combat.wind.direction), sea);
    if (cells.empty()) return at;
    std::uint32_t total = 0;
    for (const MarkedCell& c : cells)
        total += static_cast<std::uint32_t>(c.weight);
    // Each cell owns a stretch of the range as long as its weight. With weights 3, 1 and 2 the
    // total is 6, and r = 3 passes the first sum of 3 and takes the second cell at 4. The modulo
    // needs at least one positive weight.
    const std::uint32_t r = draw(scene.tick.rng) % total;
    std::uint32_t sum = 0;
    for (const MarkedCell& c : cells) {
        sum += static_cast<std::uint32_t>(c.weight);
        if (sum > r) return centre_of({c.x, c.y});
    }
    return at;
}

} // namespace

// Both ends of the first leg are the cast cell, so the strike at the end of the rise falls there.
// The clock starts half a step in, which brings the first frame change after 0.04.
void add_waterspout(Scene& scene, std::vector<Frame> frames, Cell cell, std::optional<Side> side) {
    const Point centre = centre_of(cell);
    OneShot spout{.frames = std::move(frames), .at = centre};
    spout.spout = true;
    spout.caster = side;
    spout.frame = 0;
    spout.from = centre;
    spout.to = centre;
    spout.clock = 0.04F;
    spout.age = 0.0F;
    spout.steps = 0;
    spout.stage = SpoutStage::Appearing;
    spout.period = 70.0F;
    scene.combat.one_shots.push_back(std::move(spout));
    scene.tick.sound_events.push_back({"wind8", centre.x, centre.y});
}

std::vector<SpoutStrike> step_waterspouts(Scene& scene, float dt) {
    std::vector<SpoutStrike> strikes;
    const SeaView sea = sea_view(scene);
    for (std::size_t i = 0; i < scene.combat.one_shots.size(); ++i) {
        OneShot& s = scene.combat.one_shots[i];
        if (!s.spout) continue;
        const std::uint64_t n = s.frames.empty() ? 0 : s.frames.size() - 1;
        // Places the spout on its leg and, at the leg's end, strikes the cell reached and picks
        // the next. Once the wander time is over it starts vanishing instead, and that last cell
        // is not struck.
        auto move = [&]() {
            const float t = static_cast<float>(s.steps);
            s.at = {s.from.x + (s.to.x - s.from.x) * t / 16.0F,
                    s.from.y + (s.to.y - s.from.y) * t / 16.0F};
            s.steps += 1;
            if (s.steps <= leg_steps) return;
            if (s.age > wander_time) {
                s.stage = SpoutStage::Vanishing;
                s.frame = std::min(n, spout_vanish_first);
                return;
            }
            strikes.push_back({cell_of_point(s.to), s.caster});
            const Point target = next_target(scene, sea, s.to);
            s.from = s.to;
            s.to = target;
            s.steps = 0;
        };
        s.clock += dt;
        // A long dt is worked off in whole steps and the rest stays on the clock: 0.04 plus 0.25
        // makes three steps and leaves 0.05. One call can therefore return several strikes of the
        // same spout.
        while (s.clock >= spout_step && s.stage != SpoutStage::Finished) {
            s.clock -= spout_step;
            switch (s.stage) {
            case SpoutStage::Appearing:
                if (s.frame + 1 <= std::min(n, spout_rise_end)) {
                    s.frame += 1;
                    break;
                }
                // The rise is over: the cast cell is struck before the first leg is chosen, and
                // the first move follows within the same step.
                strikes.push_back({cell_of_point(s.to), s.caster});
                {
                    const Point target = next_target(scene, sea, s.to);
                    s.from = s.to;
                    s.to = target;
                }
                s.age = 0.0F;
                s.steps = 0;
                s.frame = spout_wander_first;
                s.stage = SpoutStage::Wandering;
                move();
                break;
            case SpoutStage::Wandering:
                s.age += spout_step;
                // The wandering frames loop until the move above changes the stage.
                s.frame =
                    s.frame >= std::min(n, spout_wander_end) ? spout_wander_first : s.frame + 1;
                move();
                break;
            case SpoutStage::Vanishing:
                if (s.frame + 1 <= std::min(n, spout_vanish_end)) {
                    s.frame += 1;
                } else {
                    // Ends the loop for this spout; the entry itself stays in the list here.
                    s.stage = SpoutStage::Finished;
                }
                break;
            default:
                s.stage = SpoutStage::Finished;
                break;
            }
        }
    }
    return strikes;
}

// Each strike reaches at most one leviathan, the first one in its slot on that cell, and only if
// it has a picture. The blow that uses up the life leaves the deposit alone; a later one empties
// it. From 40000 life, two blows lead to -20000 and the third sets the remainder to 0.
void strike_leviathans(Scene& scene, const std::vector<SpoutStrike>& strikes) {
    for (const SpoutStrike& strike : strikes) {
        auto it = std::find_if(scene.combat.leviathans.begin(), scene.combat.leviathans.end(),
                               [&](const auto& entry) {
                                   return entry.second.in_slot && entry.second.cell == strike.cell;
                               });
        if (it == scene.combat.leviathans.end()) continue;
        Object* zone = object_by_id(scene.objects, it->first);
        if (zone == nullptr) continue;
        Leviathan& whale = it->second;
        if (!whale.picture) continue;
        whale.hurried = true;
        if (whale.life > 0) {
            whale.life -= spout_leviathan_blow;
        } else if (zone->deposit) {
            zone->deposit->remaining = 0.0F;
        }
    }
}

void expire_summons(Scene& scene, float dt) {
    remove_objects(scene.objects, expired_summons(scene.combat.summons, dt));
}

// Hero 0 protects a ship from the hazards and hero 3 from the spouts' blows; neither covers the
// other danger.
void hazards_against_ships(Scene& scene, const std::vector<SpoutStrike>& strikes,
                           const GameData& data, SpriteTables& sprites) {
    const auto cells = hazard_cells_with_flag(scene.objects, scene.combat.hazards);
    if (cells.empty() && strikes.empty()) return;
    struct Wreck {
        ObjectId ship;
        bool reef;
    };
    struct Blow {
        ObjectId ship;
        float strength;
        std::optional<Side> side;
    };
    std::vector<Wreck> wrecks;
    std::vector<Blow> blows;
    for (Object& o : scene.objects) {
        if (!o.ship) continue;
        const Cell at = position_cell(o);
        const auto hazard = std::find_if(cells.begin(), cells.end(),
                                         [&](const HazardCell& c) { return c.cell == at; });
        if (hazard != cells.end() && !carries_hero(o, 0)) {
            // A ship whose next path point is still within the hazard's cell is spared for now. It
            // is wrecked once it has no path left or its next point lies in another cell.
            const bool leaving = !o.ship->path.empty() && cell_of_point(o.ship->path.front()) != at;
            if (o.ship->path.empty() || leaving) {
                if (o.combat) o.combat->hull = 0.0F;
                wrecks.push_back({o.id, hazard->reef});
                // A wrecked ship takes no blows on top.
                continue;
            }
        }
        if (carries_hero(o, 3) || !o.combat) continue;
        const float strength =
            o.combat->protect_magic > 0.0F ? spout_shielded_blow : spout_ship_blow;
        // Every strike on the cell counts, so two spouts there deal two blows.
        for (const SpoutStrike& strike : strikes)
            if (strike.cell == at) blows.push_back({o.id, strength, strike.side});
    }
    for (const Wreck& wreck : wrecks) {
        // The group is told before the damage call, while the ship can still be looked up. The
        // cell number runs row by row: on a map 100 wide, cell (7, 3) is 307.
        if (wreck.reef) {
            if (const Object* ship = object_by_id(scene.objects, wreck.ship)) {
                const Cell at = position_cell(*ship);
                const auto cell = static_cast<std::uint32_t>(std::int64_t{at.y} * scene.width() +
                                                             std::int64_t{at.x});
                notify_ship_group(scene, wreck.ship, notice::struck, cell);
            }
        }
        // The hull was already set to 0 above, so no further damage is passed.
        damage_object(scene, wreck.ship, 0.0F, std::nullopt, data, sprites);
    }
    for (const Blow& blow : blows)
        strike_object(scene, blow.ship, blow.strength, blow.side, data, sprites);
}

} // namespace saltmarch
