/*
 * Carries lightning bolts from countdown to strike. In each step step_lightning_bolts picks the
 * bolts whose flash is due, lowers the delays, shows the flashes, then takes the bolts that have
 * run out and lands them. Landing collects the ships caught, digs the pit, hands the ships to
 * dig_step and goes on to the sheep, hazards, amber, fish, leviathans and summoned monsters around
 * the cell. The search functions return ids, because landing erases objects and so shifts their
 * places in the list.
 */
#include "game/scene/combat/lightning.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/movement/dig.hpp"
#include "game/scene/movement/dig_step.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <variant>

namespace saltmarch {

namespace {

// Compared with the result of kind_index, so these numbers have to stay in step with it.
constexpr std::size_t amber_kind = 7;
constexpr std::size_t fish_zone_kind = 8;
constexpr std::size_t whirlpool_kind = 11;
constexpr std::size_t reef_kind = 12;
constexpr std::size_t sheep_kind = 16;

// Reads a cell from two neighbouring record words. The first word depends on the kind: 4 for
// sheep, 5 for hazards, 6 for amber.
Cell fields_cell(const Object& object, std::size_t first) {
    return {static_cast<std::int32_t>(object.word(first)),
            static_cast<std::int32_t>(object.word(first + 1))};
}

template <typename Test>
std::vector<ObjectId> near(const std::vector<Object>& objects, Cell strike, Test test) {
    std::vector<ObjectId> ids;
    for (const Object& object : objects)
        if (test(object, strike)) ids.push_back(object.id);
    return ids;
}

} // namespace

void count_down_lightning(CombatState& combat, float dt) {
    for (Bolt& bolt : combat.lightning)
        std::get<2>(bolt) -= dt;
}

// Splits the bolts into due and waiting ones, and rebuilds the bolt and caster lists together so
// that they match index for index afterwards.
std::vector<DueBolt> due_lightning(CombatState& combat) {
    std::vector<DueBolt> due;
    std::vector<Bolt> kept;
    std::vector<std::optional<Side>> kept_by;
    // A saved game may bring fewer casters than bolts: those bolts have none.
    for (std::size_t i = 0; i < combat.lightning.size(); ++i) {
        const auto& [x, y, delay] = combat.lightning[i];
        std::optional<Side> by =
            i < combat.lightning_by.size() ? combat.lightning_by[i] : std::nullopt;
        // A delay of exactly 0 is due. One that is not a number passes neither test, and its bolt
        // is dropped.
        if (delay <= 0.0F) {
            due.push_back({{x, y}, by});
        } else if (delay > 0.0F) {
            kept.push_back(combat.lightning[i]);
            kept_by.push_back(by);
        }
    }
    combat.lightning = std::move(kept);
    combat.lightning_by = std::move(kept_by);
    return due;
}

Cell strike_cell(Point point) {
    return {cell_of(point.x), cell_of(point.y)};
}

// True for the 3 by 3 block around the strike. The differences are taken in 64 bits so that
// far-apart cells cannot overflow.
bool near_strike(Cell cell, Cell strike) {
    return std::llabs(std::int64_t{cell.x} - strike.x) <= 1 &&
           std::llabs(std::int64_t{cell.y} - strike.y) <= 1;
}

// Members are added jam by jam without a check for duplicates, so a walker listed in two nearby
// jams comes back twice.
std::vector<ObjectId> jammed_walkers_near(const std::vector<Jam>& jams, Cell strike) {
    std::vector<ObjectId> ids;
    for (const Jam& jam : jams)
        if (near_strike(jam.cell, strike))
            ids.insert(ids.end(), jam.members.begin(), jam.members.end());
    return ids;
}

std::vector<ObjectId> sheep_near(const std::vector<Object>& objects, Cell strike) {
    return near(objects, strike, [](const Object& o, Cell c) {
        return kind_index(o) == sheep_kind && near_strike(fields_cell(o, 4), c);
    });
}

std::vector<ObjectId> hazards_near(const std::vector<Object>& objects,
                                   const std::map<ObjectId, Hazard>& hazards, Cell strike) {
    return near(objects, strike, [&](const Object& o, Cell c) {
        if (kind_index(o) != whirlpool_kind && kind_index(o) != reef_kind) return false;
        auto found = hazards.find(o.id);
        // A hazard without a record still counts as present; only a recorded Gone leaves it out.
        if (found != hazards.end() && found->second.state == HazardState::Gone) return false;
        return near_strike(fields_cell(o, 5), c);
    });
}

std::vector<ObjectId> amber_near(const std::vector<Object>& objects, Cell strike) {
    return near(objects, strike, [](const Object& o, Cell c) {
        // Dormant amber has no deposit and is passed over.
        return kind_index(o) == amber_kind && o.deposit && near_strike(fields_cell(o, 6), c);
    });
}

std::vector<ObjectId> fish_zones_near(const std::vector<Object>& objects,
                                      const std::map<ObjectId, float>& shoals_gone, Cell strike) {
    return near(objects, strike, [&](const Object& o, Cell c) {
        return kind_index(o) == fish_zone_kind && !shoals_gone.contains(o.id) &&
               near_strike(position_cell(o), c);
    });
}

// The flag beside each id tells a hit on the monster's own cell from one on a neighbouring cell,
// which land_bolt treats differently.
std::vector<std::pair<ObjectId, bool>> summoned_monsters_near(const std::vector<Object>& objects,
                                                              Cell strike) {
    std::vector<std::pair<ObjectId, bool>> monsters;
    for (const Object& object : objects) {
        if (monster_type(object) != 507u) continue;
        Cell cell = position_cell(object);
        if (near_strike(cell, strike)) monsters.emplace_back(object.id, cell == strike);
    }
    return monsters;
}

} // namespace saltmarch

// ---- The tick's bolts ----

namespace saltmarch {

namespace {

// Gives the sea mask's value for a sea cell, and nothing for land or a cell outside the mask.
std::optional<std::uint8_t> ground_value(const Scene& scene, Cell c) {
    const CellMasks& m = scene.map.masks;
    if (c.x < 0 || c.y < 0 || static_cast<std::uint32_t>(c.x) >= m.width ||
        static_cast<std::uint32_t>(c.y) >= m.height)
        return std::nullopt;
    const std::size_t i =
        static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * std::size_t{m.width};
    if (i >= m.sea.size() || m.sea[i] == 0) return std::nullopt;
    return m.sea[i];
}

void show_bolt(Scene& scene, Point point, std::uint8_t ground) {
    queue_sound(scene, "molniya2", point);
    scene.tick.view_events.push_back({ViewEvent::ScreenShake{}});
    // The low bit of the ground value picks the picture. Land is passed in as 0 and so takes the
    // second one.
    const std::size_t bolt = (ground & 1U) != 0 ? 1 : 2;
    const std::string_view name = bolt == 1 ? "LTSPR_1" : "LTSPR_2";
    const SharedAnimation& frames = scene.sprites.bolts[bolt];
    // Sound and shake are already queued by now, so a missing picture costs only the animation.
    if (!frames) {
        std::cerr << "could not load effect " << name << "\n";
        return;
    }
    if (frames->empty()) return;
    add_effect_animation(scene, *frames, point, std::nullopt, effect_period(name),
                         EffectMode::Untimed, {1, 1015});
}

struct Scan {
    std::vector<ObjectId> caught;
    bool blocked = false;
};

// Gathers the ships in the 3 by 3 block, cell by cell. A protected building on one of these cells
// ends the scan at once, and the list then holds only the ships found up to that point.
Scan catch_scan(const Scene& scene, Cell bolt) {
    Scan scan;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const Cell c{bolt.x + dx, bolt.y + dy};
            for (const Object& o : scene.objects) {
                if (!o.combat) continue;
                if (!o.ship) {
                    if (magic_protected(o) && is_building_like(o) &&
                        footprint_covers(o, burst_object_cell(o), c)) {
                        scan.blocked = true;
                        return scan;
                    }
                    continue;
                }
                // A ship can match both its own cell and the next one on its path, but must be
                // listed once.
                if (std::find(scan.caught.begin(), scan.caught.end(), o.id) != scan.caught.end())
                    continue;
                const Cell at = position_cell(o);
                bool caught = at == c;
                if (!caught && !o.ship->path.empty()) {
                    const float ox = o.x - cell_centre(at.x);
                    const float oy = o.y - cell_centre(at.y);
                    const Point& next = o.ship->path.front();
                    // A ship more than half a cell from the centre of its cell also counts as
                    // being on the next cell of its path: at 0.6 it can be caught through either.
                    if (std::sqrt(ox * ox + oy * oy) > 0.5F &&
                        Cell{cell_of(next.x), cell_of(next.y)} == c)
                        caught = true;
                }
                if (caught) scan.caught.push_back(o.id);
            }
        }
    }
    return scan;
}

void dig_pit(Scene& scene, Cell bolt, const GameData& data, SpriteTables&) {
    const CellGrid& grid = scene.map.map_grid;
    if (bolt.x < 0 || bolt.y < 0 || static_cast<std::uint32_t>(bolt.x) >= grid.width ||
        static_cast<std::uint32_t>(bolt.y) >= grid.height)
        return;
    // Digging draws from the generator kept in navy_lcg, or from a default one if none is set yet.
    const RngState start = scene.tick.navy_lcg.value_or(RngState{});
    DigContext context{.changes = {},
                       .grid = scene.map.map_grid,
                       .library = data.tile_sets,
                       .rng = start,
                       .border = {}};
    dig_cell(context, bolt.x, bolt.y);
    // A dig that drew nothing does not create the generator, so an unset one stays unset.
    if (scene.tick.navy_lcg || context.rng != start) scene.tick.navy_lcg = context.rng;
    std::vector<DugCell> dug;
    // The value packs two bytes, low byte first: 0x0312 is stored as 0x12 and 0x03.
    for (const CellChange& change : context.changes)
        dug.push_back({static_cast<std::uint32_t>(change.layer),
                       static_cast<std::uint32_t>(change.x), static_cast<std::uint32_t>(change.y),
                       static_cast<std::uint8_t>(change.value & 0xFFU),
                       static_cast<std::uint8_t>(change.value >> 8)});
    scene.map.dug.insert(scene.map.dug.end(), dug.begin(), dug.end());
    // Only this bolt's cells are refreshed, while map.dug goes on collecting cells from earlier
    // digs.
    refresh_cell_terrain(scene, dug, data);
}

void clear_hazards(Scene& scene, Cell bolt) {
    for (ObjectId id : hazards_near(scene.objects, scene.combat.hazards, bolt)) {
        // Narrower than hazards_near: a hazard still Unstarted is spared here too, since its
        // number lies above Gone.
        auto found = scene.combat.hazards.find(id);
        if (found != scene.combat.hazards.end() && found->second.state >= HazardState::Gone)
            continue;
        remove_hazard(scene, id);
    }
}

void land_bolt(Scene& scene, const DueBolt& bolt, const GameData& data, SpriteTables& sprites) {
    const Cell cell = strike_cell(bolt.point);
    // The scan runs before anything is dug or damaged. A protected building prevents only the pit;
    // the other effects of the strike still follow.
    const Scan scan = catch_scan(scene, cell);
    // The notice carries the cell as one number, x + y × width: cell (3, 2) on a map 100 wide
    // gives 203.
    for (ObjectId ship : scan.caught)
        notify_ship_group(scene, ship, notice::struck,
                          static_cast<std::uint32_t>(static_cast<std::int64_t>(cell.x) +
                                                     std::int64_t{cell.y} * scene.width()));
    if (!scan.blocked) dig_pit(scene, cell, data, sprites);

    dig_step(scene, bolt.point, bolt.by, scan.caught, data, sprites);

    for (ObjectId id : sheep_near(scene.objects, cell)) {
        remove_objects(scene.objects, {id});
        scene.tick.flocks.erase(id);
    }
    clear_hazards(scene, cell);
    for (ObjectId id : amber_near(scene.objects, cell)) {
        // Looked up anew for each id, as an earlier erase may have moved the remaining objects.
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].deposit) continue;
        Object& amber = scene.objects[*index];
        // Amber that regrows keeps its deposit in dormant with the clock at 0, copied before the
        // reset. Other amber leaves the scene for good.
        if (amber.deposit->regrows != 0) {
            amber.dormant = std::pair{*amber.deposit, 0.0F};
            amber.deposit.reset();
            refresh_amber_picture(scene, *index, data, sprites);
        } else {
            scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
    for (ObjectId id : fish_zones_near(scene.objects, scene.tick.shoals_gone, cell)) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        Object& zone = scene.objects[*index];
        if (zone.deposit) zone.deposit->remaining = 0.0F;
        scene.tick.shoals_shown.erase(id);
        scene.tick.shoals_up.erase(id);
        // The time away lies between 1.0 and 3.0, from 25 to 75 steps of 0.04. The entry also
        // hides the zone from fish_zones_near until it is removed.
        scene.tick.shoals_gone[id] = static_cast<float>(25 + draw(scene.tick.rng) % 51) * 0.04F;
    }
    std::vector<ObjectId> leviathans;
    for (const auto& [id, l] : scene.combat.leviathans)
        if (l.in_slot && near_strike(l.cell, cell)) leviathans.push_back(id);
    for (ObjectId id : leviathans) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        // Works on a copy that is written back at the end, so a leviathan skipped by the next
        // check stays unchanged.
        Leviathan l = scene.combat.leviathans.at(id);
        if (l.state == LeviathanState::WaitingToMove || l.state == LeviathanState::Moving) continue;
        // The first strike takes the life to 0; a strike on one already at 0 empties the deposit
        // instead.
        if (l.life > 0) {
            l.life = 0;
        } else if (scene.objects[*index].deposit) {
            scene.objects[*index].deposit->remaining = 0.0F;
        }
        // A direct hit sends the leviathan below for 25 to 75 ticks. A near one only hurries it,
        // and only while its picture is up.
        if (l.cell == cell) {
            l.state = LeviathanState::WaitingBelow;
            l.since = scene.tick.ticks;
            l.wait = 25 + draw(l.lcg) % 51;
            l.loops = 0;
            l.picture = false;
            l.hurried = false;
        } else if (l.picture) {
            l.hurried = true;
        }
        scene.combat.leviathans[id] = l;
    }
    for (const auto& [id, on_cell] : summoned_monsters_near(scene.objects, cell)) {
        auto found = scene.combat.sea_monster_states.find(id);
        auto index = find_object(scene.objects, id);
        if (found == scene.combat.sea_monster_states.end() || !index ||
            !scene.objects[*index].combat)
            continue;
        SeaMonster m = found->second;
        Combatant& c = *scene.objects[*index].combat;
        // Hull is reckoned in whole fifteenths and loses half of the maximum, never going below 0.
        // With a maximum of 10 and a hull of 8, 120 - 75 leaves 45, which is 3.0.
        const std::int64_t h =
            saturating_cast<std::int64_t>(std::round(std::max(c.hull, 0.0F) * 15.0F));
        const std::int64_t full = std::max<std::int64_t>(
            saturating_cast<std::int64_t>(std::round(c.max_hull * 15.0F)), 1);
        const float reduced =
            static_cast<float>(std::max<std::int64_t>(h - full * 50 / 100, 0)) / 15.0F;
        if (on_cell) {
            // A direct hit kills a monster that is not resting; a resting one loses the half
            // worked out above.
            c.hull = m.state != SeaMonsterState::Resting ? 0.0F : reduced;
            m.state = SeaMonsterState::Resting;
            m.hurried = false;
            m.last = 0U;
            m.start = m.now;
            m.frame = m.first = m.loops = 0;
            m.wait = 50 + draw(m.rng) % 76;
            const bool dead = !(c.hull > 0.0F);
            scene.combat.sea_monster_states[id] = m;
            // The state is stored before the destruction is recorded, and the monster is not
            // touched here afterwards.
            if (dead) record_destruction(scene, *index, bolt.by);
            continue;
        }
        // A near hit does nothing to a resting monster.
        if (m.state != SeaMonsterState::Resting) {
            c.hull = reduced;
            m.hurried = true;
        }
        scene.combat.sea_monster_states[id] = m;
    }
    // Only a human side's bolt on columns 55 to 62 and rows 3 to 8 sets this, whatever it struck
    // there.
    if (scene.is_human(bolt.by) && cell.x >= 55 && cell.x <= 62 && cell.y >= 3 && cell.y <= 8)
        scene.tick.strait_struck = true;
}

} // namespace

void step_lightning_bolts(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    std::vector<std::pair<Point, std::uint8_t>> shown;
    for (const auto& [x, y, time] : scene.combat.lightning) {
        const std::optional<std::uint8_t> ground = ground_value(scene, strike_cell({x, y}));
        const float lead = ground ? sea_bolt_lead : land_bolt_lead;
        // True in the one step in which the delay passes the lead. With a lead of 0.5 and dt 0.04,
        // a delay of 0.52 shows the flash; at 0.48 in the next step it no longer does. The test
        // uses the old delays, so it has to run before the countdown.
        if (time > lead && lead >= time - dt) shown.emplace_back(Point{x, y}, ground.value_or(0));
    }
    count_down_lightning(scene.combat, dt);
    for (const auto& [point, ground] : shown)
        show_bolt(scene, point, ground);
    // The due bolts have already left the scene's list, so landing one does not disturb this loop.
    for (const DueBolt& bolt : due_lightning(scene.combat))
        land_bolt(scene, bolt, data, sprites);
}

} // namespace saltmarch
