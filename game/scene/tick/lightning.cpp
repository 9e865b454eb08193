/*
 * Counts down lightning bolts, shows each shortly before it lands, and then applies the strike to
 * everything in the three by three cells around it. A landing first finds the ships caught, then
 * digs the pit, then settles damage against the changed ground, and only afterwards deals with
 * walkers, sheep, hazards, amber, fish and sea creatures. Targets are gathered as ids before
 * anything is changed, since many of the steps remove objects. Random waits draw on generators
 * kept in the scene, so the order of the steps also decides the numbers drawn.
 */
#include "game/scene/tick/lightning.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/group_notices.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/movement/dig.hpp"
#include "game/scene/movement/dig_step.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/orders/sounds.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"
#include "game/scene/tick/burning.hpp"
#include "game/scene/tick/expiry.hpp"
#include "game/scene/tick/pending.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <variant>

namespace saltmarch {

namespace {

// These are compared with kind_index, so they must follow any change in its numbering.
constexpr std::size_t amber_kind = 7;
constexpr std::size_t fish_zone_kind = 8;
constexpr std::size_t whirlpool_kind = 11;
constexpr std::size_t reef_kind = 12;
constexpr std::size_t sheep_kind = 16;

// Reads a cell from two neighbouring record words. The result is signed and unchecked, so callers
// test it against the grid before indexing with it.
CellXY fields_cell(const Object& object, std::size_t first) {
    return {static_cast<std::int32_t>(object.word(first)),
            static_cast<std::int32_t>(object.word(first + 1))};
}

// Gives ids, not positions in the list, so callers can erase objects while they work through the
// result.
template <typename Test>
std::vector<ObjectId> near(const std::vector<Object>& objects, CellXY strike, Test test) {
    std::vector<ObjectId> ids;
    for (const Object& object : objects)
        if (test(object, strike)) ids.push_back(object.id);
    return ids;
}

} // namespace

// step_lightning_bolts takes dt off the delays itself; calling both in one tick would run the
// bolts down twice as fast.
void count_down_lightning(CombatState& combat, float dt) {
    for (SavedBolt& bolt : combat.lightning)
        std::get<2>(bolt) -= dt;
}

std::vector<DueBolt> due_lightning(CombatState& combat) {
    std::vector<DueBolt> due;
    std::vector<SavedBolt> kept;
    std::vector<std::optional<SidePair>> kept_by;
    // A saved game may bring fewer casters than bolts: those bolts have none.
    for (std::size_t i = 0; i < combat.lightning.size(); ++i) {
        const auto& [x, y, delay] = combat.lightning[i];
        std::optional<SidePair> by =
            i < combat.lightning_by.size() ? combat.lightning_by[i] : std::nullopt;
        // A delay of exactly 0 is due. One that is not a number passes neither test, so that bolt
        // is dropped instead of staying for ever.
        if (delay <= 0.0F) {
            due.push_back({{x, y}, by});
        } else if (delay > 0.0F) {
            kept.push_back(combat.lightning[i]);
            kept_by.push_back(by);
        }
    }
    // Both lists are replaced together and come out equally long, which keeps each bolt matched to
    // its caster by position.
    combat.lightning = std::move(kept);
    combat.lightning_by = std::move(kept_by);
    return due;
}

CellXY strike_cell(PointXY point) {
    return {cell_of(point.first), cell_of(point.second)};
}

bool near_strike(CellXY cell, CellXY strike) {
    // Widened to 64 bits so that cells at opposite ends of the 32-bit range do not overflow. The
    // test takes in the struck cell and its eight neighbours.
    return std::llabs(std::int64_t{cell.first} - strike.first) <= 1 &&
           std::llabs(std::int64_t{cell.second} - strike.second) <= 1;
}

// Takes every member of a jam by the jam's own cell, wherever the single walkers stand.
std::vector<ObjectId> jammed_walkers_near(const std::vector<Jam>& jams, CellXY strike) {
    std::vector<ObjectId> ids;
    for (const Jam& jam : jams)
        if (near_strike(jam.cell, strike))
            ids.insert(ids.end(), jam.members.begin(), jam.members.end());
    return ids;
}

std::vector<ObjectId> sheep_near(const std::vector<Object>& objects, CellXY strike) {
    return near(objects, strike, [](const Object& o, CellXY c) {
        return kind_index(o) == sheep_kind && near_strike(fields_cell(o, 4), c);
    });
}

std::vector<ObjectId> hazards_near(const std::vector<Object>& objects,
                                   const std::map<ObjectId, Hazard>& hazards, CellXY strike) {
    return near(objects, strike, [&](const Object& o, CellXY c) {
        if (kind_index(o) != whirlpool_kind && kind_index(o) != reef_kind) return false;
        auto found = hazards.find(o.id);
        // State 3 is left out; a hazard without a record still counts.
        if (found != hazards.end() && found->second.state == 3) return false;
        return near_strike(fields_cell(o, 5), c);
    });
}

std::vector<ObjectId> amber_near(const std::vector<Object>& objects, CellXY strike) {
    return near(objects, strike, [](const Object& o, CellXY c) {
        // Amber that was struck and lies dormant has no deposit, so a second bolt does not take it
        // again.
        return kind_index(o) == amber_kind && o.deposit && near_strike(fields_cell(o, 6), c);
    });
}

std::vector<ObjectId> fish_zones_near(const std::vector<Object>& objects,
                                      const std::map<ObjectId, float>& shoals_gone, CellXY strike) {
    return near(objects, strike, [&](const Object& o, CellXY c) {
        // Zones already gone are left out, so another bolt does not draw their time of absence
        // again.
        return kind_index(o) == fish_zone_kind && !shoals_gone.contains(o.id) &&
               near_strike(position_cell(o), c);
    });
}

std::vector<std::pair<ObjectId, bool>> summoned_monsters_near(const std::vector<Object>& objects,
                                                              CellXY strike) {
    std::vector<std::pair<ObjectId, bool>> monsters;
    for (const Object& object : objects) {
        if (monster_type(object) != 507u) continue;
        CellXY cell = position_cell(object);
        // The flag tells a direct hit from a near one, which land_bolt treats differently.
        if (near_strike(cell, strike)) monsters.emplace_back(object.id, cell == strike);
    }
    return monsters;
}

} // namespace saltmarch

// ---- The tick's bolts ----

namespace saltmarch {

namespace {

constexpr std::uint32_t bolt_notice = 307;

bool kind_is(const Object& o, std::size_t k) {
    return kind_index(o) == k;
}

// The cell the bolt judges an object by.
CellXY bolt_object_cell(const Object& o) {
    // These kinds are judged by the cell in their record words, the rest by where they stand now.
    const auto& kind = o.kind.value;
    if (std::holds_alternative<ObjectKind::Building>(kind) ||
        std::holds_alternative<ObjectKind::Barbarian>(kind) ||
        std::holds_alternative<ObjectKind::Castle>(kind))
        return fields_cell(o, 5);
    if (std::holds_alternative<ObjectKind::HarpyNest>(kind) ||
        std::holds_alternative<ObjectKind::CreatureSpawn>(kind))
        return fields_cell(o, 4);
    return position_cell(o);
}

bool covers_cell(const Object& o, CellXY footprint, CellXY c) {
    auto type = building_type(o);
    // Types 50 and 51 cover two by two cells from their footprint: one at (10, 4) also covers (11,
    // 5). The size is 64-bit so the sums cannot overflow at the edge of the cell range.
    const std::int64_t size = type && (*type == 50 || *type == 51) ? 2 : 1;
    return c.first >= footprint.first && c.first < footprint.first + size &&
           c.second >= footprint.second && c.second < footprint.second + size;
}

// The (tile, set) of a layer's cell; none outside the grid or past its cells.
std::optional<std::pair<std::uint8_t, std::uint8_t>> tile_at(const CellGrid& g, std::uint32_t layer,
                                                             CellXY c) {
    if (c.first < 0 || c.second < 0 || static_cast<std::uint32_t>(c.first) >= g.width ||
        static_cast<std::uint32_t>(c.second) >= g.height || layer >= g.layers)
        return std::nullopt;
    const std::size_t i =
        (std::size_t{layer} * g.height + static_cast<std::size_t>(c.second)) * g.width +
        static_cast<std::size_t>(c.first);
    // The cell list may be shorter than the grid's size says, and grid_pair would read past its
    // end.
    if (i >= g.cells.size()) return std::nullopt;
    return grid_pair(g, layer, static_cast<std::uint32_t>(c.first),
                     static_cast<std::uint32_t>(c.second));
}

bool magic_protected(const Object& o) {
    return o.combat && o.combat->protect_magic > 0.0F;
}

std::optional<std::uint8_t> ground_value(const Scene& scene, CellXY c) {
    const CellMasks& m = scene.map.masks;
    if (c.first < 0 || c.second < 0 || static_cast<std::uint32_t>(c.first) >= m.width ||
        static_cast<std::uint32_t>(c.second) >= m.height)
        return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(c.first) +
                          static_cast<std::size_t>(c.second) * std::size_t{m.width};
    // Land gives no value, the same as a cell outside the map. Masks made by cell_masks hold 1 for
    // sea.
    if (i >= m.sea.size() || m.sea[i] == 0) return std::nullopt;
    return m.sea[i];
}

void show_bolt(Scene& scene, PointXY point, std::uint8_t ground, const GameData& data,
               SpriteTables& sprites) {
    // Sound and shake come before the picture is loaded, so a failed load costs only the flash.
    queue_sound(scene, "molniya2", point);
    scene.tick.screen_shake = 0.0F;
    // Sea, with its low bit set, gets the first animation. The caller passes 0 where ground_value
    // had none, which picks the second.
    const std::string name = (ground & 1U) != 0 ? "LTSPR_1" : "LTSPR_2";
    auto frames = load_animation(data, sprites, name);
    if (!frames) {
        std::cerr << "could not load effect " << name << ": " << frames.error().display() << "\n";
        return;
    }
    if (frames->empty()) return;
    EffectAnimation flash{};
    flash.frame_images = std::move(*frames);
    // 40 ms a frame plays 25 frames a second.
    flash.frame_ms = 40.0F;
    flash.position = point;
    scene.tick.effect_animations.push_back(std::move(flash));
}

// The ships the bolt catches, and whether a protected building in reach keeps it from digging.
struct Scan {
    std::vector<ObjectId> caught;
    bool blocked = false;
};

Scan catch_scan(const Scene& scene, CellXY bolt) {
    Scan scan;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const CellXY c{bolt.first + dx, bolt.second + dy};
            for (const Object& o : scene.objects) {
                if (!o.combat) continue;
                if (!o.ship) {
                    if (magic_protected(o) && is_building_like(o) &&
                        covers_cell(o, bolt_object_cell(o), c)) {
                        scan.blocked = true;
                        // The search stops here with the ships found so far; cells later in the
                        // row by row order are not looked at.
                        return scan;
                    }
                    continue;
                }
                // A ship can match two of the cells, the one it is in and the one it is entering,
                // but may be listed only once.
                if (std::find(scan.caught.begin(), scan.caught.end(), o.id) != scan.caught.end())
                    continue;
                const CellXY at = position_cell(o);
                bool caught = at == c;
                if (!caught && !o.ship->path.empty()) {
                    const float ox = o.x - cell_centre(at.first);
                    const float oy = o.y - cell_centre(at.second);
                    const PointXY& next = o.ship->path.front();
                    // More than half a unit off its cell's centre the ship counts as under way,
                    // and is caught through the next cell of its path as well.
                    if (std::sqrt(ox * ox + oy * oy) > 0.5F &&
                        CellXY{cell_of(next.first), cell_of(next.second)} == c)
                        caught = true;
                }
                if (caught) scan.caught.push_back(o.id);
            }
        }
    }
    return scan;
}

void dig_pit(Scene& scene, CellXY bolt, const GameData& data, SpriteTables& sprites) {
    const CellGrid& grid = scene.map.map_grid;
    // A bolt can strike outside the map; it then digs nothing.
    if (bolt.first < 0 || bolt.second < 0 || static_cast<std::uint32_t>(bolt.first) >= grid.width ||
        static_cast<std::uint32_t>(bolt.second) >= grid.height)
        return;
    const std::uint32_t start = scene.tick.navy_lcg.value_or(0);
    DigContext context{.changes = {},
                       .grid = scene.map.map_grid,
                       .library = data.tile_sets,
                       .rng = start,
                       .border = {}};
    dig_cell(context, bolt.first, bolt.second);
    // Stored only if a state was there before or the dig moved it, so a dig that draws no numbers
    // does not create one.
    if (scene.tick.navy_lcg || context.rng != start) scene.tick.navy_lcg = context.rng;
    std::vector<DugCell> dug;
    // Splits each changed value back into tile and set, low byte and high byte as in grid_pair.
    for (const CellChange& change : context.changes)
        dug.push_back({static_cast<std::uint32_t>(change.layer),
                       static_cast<std::uint32_t>(change.x), static_cast<std::uint32_t>(change.y),
                       static_cast<std::uint8_t>(change.value & 0xFFU),
                       static_cast<std::uint8_t>(change.value >> 8)});
    // The changes are added to the map's list of dug cells as well as passed on to refresh the
    // terrain, so the list covers every pit so far.
    scene.map.dug.insert(scene.map.dug.end(), dug.begin(), dug.end());
    refresh_cell_terrain(scene, dug, data, sprites);
}

// Tells whether the ground still carries the object. land_bolt asks this after the pit is dug, so
// the answer reflects the new terrain.
bool site_lost(const Scene& scene, std::size_t index) {
    const Object& o = scene.objects[index];
    const CellXY c = bolt_object_cell(o);
    if (kind_is(o, 5)) {
        if (!site_on_land(scene, c.first, c.second, false)) return true;
        const TerrainGrid& t = scene.map.terrain;
        if (c.first < 0 || c.second < 0 || static_cast<std::uint32_t>(c.first) >= t.width ||
            static_cast<std::uint32_t>(c.second) >= t.height)
            return true;
        const std::size_t i = static_cast<std::size_t>(c.first) +
                              static_cast<std::size_t>(c.second) * std::size_t{t.width};
        // The lowest four bits are layer 0's value, which must be exactly 8; other values with the
        // land bit set, such as 9, lose the site too.
        if (i >= t.words.size() || (t.words[i] & 15U) != 8) return true;
        auto tile = tile_at(scene.map.map_grid, 0, c);
        if (!tile) return true;
        return (tile->first >= 2 && tile->first <= 25) || (tile->first >= 34 && tile->first <= 41);
    }
    auto type = building_type(o);
    if (!type || !std::holds_alternative<ObjectKind::Building>(o.kind.value)) return false;
    // Type 51 is judged by the rules for type 50.
    if (*type == 50 || *type == 51) return !site_rules(scene, 50, c.first, c.second, false);
    // Types outside 50 to 62 do not depend on their site here.
    if (*type < 52 || *type > 62) return false;
    if (!o.owner) return true;
    std::optional<ObjectId> settlement = serving_settlement(scene, o.id);
    if (!settlement) return true;
    // Passing the object's own index keeps it from counting as its own neighbour.
    if (!adjacent_settlement_building(scene, c, o.owner, *settlement, index)) return true;
    // Types 52 to 54 need only land under them; 55 to 62 must meet their full site rules.
    if (*type <= 54) return !site_on_land(scene, c.first, c.second, false);
    return !site_rules(scene, *type, c.first, c.second, false);
}

// The blow of the bolt on an object; none when it is spared.
std::optional<float> bolt_damage(const Scene& scene, std::size_t index, bool caught, bool on_bolt,
                                 bool lost) {
    const Object& o = scene.objects[index];
    // The object must have a combat part; land_bolt skips those without one before calling.
    const Combatant& c = *o.combat;
    if (o.ship) {
        // A ship in reach stays uncaught only when a protected building cut the scan short, so its
        // own protection matters only then.
        if (caught || !magic_protected(o)) return c.hull;
        return std::nullopt;
    }
    auto type = building_type(o);
    const bool building = std::holds_alternative<ObjectKind::Building>(o.kind.value) && type &&
                          ((*type >= 50 && *type <= 62));
    // Tested before protection: a building that has lost its ground falls even when magic shields
    // it.
    if (building && lost) return c.hull;
    if (building || kind_is(o, 2) || kind_is(o, 3) || kind_is(o, 4)) {
        // With a full hull of 200 a protected building loses 10, an unprotected neighbour of the
        // strike 50, and one on the struck cell everything it has.
        if (magic_protected(o)) return 0.05F * c.max_hull;
        return on_bolt ? c.hull : 0.25F * c.max_hull;
    }
    if (kind_is(o, 5)) {
        if (lost || on_bolt) return c.hull;
        // Hull is reckoned in whole fifteenths here, so the percentage comes from integers.
        const std::int64_t h = saturating_cast<std::int64_t>(std::round(c.hull * 15.0F));
        const std::int64_t m = saturating_cast<std::int64_t>(std::round(c.max_hull * 15.0F));
        const std::int64_t p = h * 100 / std::max<std::int64_t>(m, 1);
        if (p < 26) return c.hull;
        // Takes the hull down by 25 points of percentage. Hull 10 of 20 is 150 of 300, or 50 %; 25
        // % of 300 is 75, which is 5.0 left, so the damage is 5. Below 26 % the whole hull goes.
        return c.hull - static_cast<float>((p - 25) * m / 100) / 15.0F;
    }
    auto monster = monster_type(o);
    if (monster == 504U || monster == 505U) {
        if (on_bolt) return c.hull;
        // A quarter of the present hull, not of the full one: hull 10 is 150 fifteenths, 25 % of
        // that is 37, so the damage is about 2.47.
        return static_cast<float>(25 * saturating_cast<std::int64_t>(std::round(c.hull * 15.0F)) /
                                  100) /
               15.0F;
    }
    // This type loses its whole hull anywhere in reach, not just on the struck cell.
    if (monster == 508U) return c.hull;
    return std::nullopt;
}

// Marks the creature as killed by setting its hp and hull to 0 and noting the killer; the object
// itself is not removed here.
void kill_creature(Scene& scene, ObjectId id, std::optional<SidePair> owner, bool gorgon) {
    auto index = find_object(scene.objects, id);
    if (gorgon) {
        if (index)
            queue_sound(scene, "hitmed", PointXY{scene.objects[*index].x, scene.objects[*index].y});
        auto record = scene.combat.gorgons.find(id);
        // One already dying keeps its first killer.
        if (record == scene.combat.gorgons.end() || record->second.state >= GorgonState::Dying)
            return;
        record->second.killer = owner;
        record->second.hp = 0;
    } else {
        auto record = scene.combat.sirens.find(id);
        if (record == scene.combat.sirens.end() || record->second.state >= SirenState::Dying)
            return;
        record->second.killer = owner;
        record->second.hp = 0;
    }
    if (index && scene.objects[*index].combat) scene.objects[*index].combat->hull = 0.0F;
}

// The bolt bursts like a dig at its cell's centre: what that does to the
// walkers jammed around it is the walkers' own rule.
void strike_walkers(Scene& scene, CellXY bolt, std::optional<SidePair> owner, const GameData& data,
                    SpriteTables& sprites) {
    // Cells are 64 units wide, so cell 3 has its centre at 224.
    const PointXY centre{static_cast<float>(bolt.first) * 64.0F + 32.0F,
                         static_cast<float>(bolt.second) * 64.0F + 32.0F};
    dig_step(scene, centre, owner, data, sprites);
}

void clear_hazards(Scene& scene, CellXY bolt) {
    for (ObjectId id : hazards_near(scene.objects, scene.combat.hazards, bolt)) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        auto found = scene.combat.hazards.find(id);
        // hazards_near leaves out only state 3; this spares higher states as well.
        if (found != scene.combat.hazards.end() && found->second.state >= 3) continue;
        const CellXY c = fields_cell(scene.objects[*index], 5);
        TerrainGrid& t = scene.map.terrain;
        if (c.first >= 0 && c.second >= 0 && static_cast<std::uint32_t>(c.first) < t.width &&
            static_cast<std::uint32_t>(c.second) < t.height) {
            const std::size_t i = static_cast<std::size_t>(c.first) +
                                  static_cast<std::size_t>(c.second) * std::size_t{t.width};
            auto tile = tile_at(scene.map.map_grid, 1, c);
            const std::uint8_t set = tile ? tile->second : 0;
            if (i < t.words.size()) {
                // Clears layer 1's four bits and sets them to 3 when that layer's set is 2 to 6,
                // the value cell_masks reads as shallow: 0x50 becomes 0x30. With other sets they
                // stay 0.
                t.words[i] &= ~0xF0U;
                if (set >= 2 && set <= 6) t.words[i] |= 0x30U;
            }
        }
        scene.combat.hazards.erase(id);
        // The index was found in this same pass and nothing has been erased from the objects
        // since, so it still points at this hazard.
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
        std::erase_if(scene.combat.summons, [id](const auto& s) { return s.first == id; });
    }
}

void land_bolt(Scene& scene, const DueBolt& bolt, const GameData& data, SpriteTables& sprites) {
    const CellXY cell = strike_cell(bolt.point);
    const Scan scan = catch_scan(scene, cell);
    // Told before any damage is dealt, while the caught ships still exist. The place is sent as
    // one number: cell (3, 2) on a map 100 wide is 203.
    for (ObjectId ship : scan.caught)
        notify_ship_group(scene, ship, bolt_notice,
                          static_cast<std::uint32_t>(static_cast<std::int64_t>(cell.first) +
                                                     std::int64_t{cell.second} * scene.width()));
    // A protected building in reach spares the ground, but the blows below still fall.
    if (!scan.blocked) dig_pit(scene, cell, data, sprites);

    struct Hit {
        ObjectId id;
        float damage;
        bool ship;
    };
    // All damage is worked out before any is dealt, so one object's loss does not change what
    // another suffers, and hit_object cannot disturb the loop over the objects.
    std::vector<Hit> blows;
    std::vector<ObjectId> gorgons;
    std::vector<ObjectId> sirens;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!o.combat) continue;
        const bool caught =
            o.ship && std::find(scan.caught.begin(), scan.caught.end(), o.id) != scan.caught.end();
        const CellXY at = bolt_object_cell(o);
        // A caught ship counts even when its own cell is out of reach, as it may be entering a
        // cell within it.
        if (!caught && !near_strike(at, cell)) continue;
        auto monster = monster_type(o);
        // These two types die through their own records instead of taking a blow, and hidden ones
        // are spared.
        if (monster == 506U || monster == 509U) {
            if (!is_hidden_creature(scene, o.id))
                (monster == 506U ? gorgons : sirens).push_back(o.id);
            continue;
        }
        const bool lost = !o.ship && (kind_is(o, 5) || kind_is(o, 1)) && site_lost(scene, i);
        auto d = bolt_damage(scene, i, caught, at == cell, lost);
        if (d && *d > 0.0F) blows.push_back({o.id, *d, o.ship.has_value()});
    }
    for (ObjectId id : gorgons)
        kill_creature(scene, id, bolt.by, true);
    for (ObjectId id : sirens)
        kill_creature(scene, id, bolt.by, false);
    // Blows on ships carry no caster, unlike those on everything else.
    for (const Hit& blow : blows)
        hit_object(scene, blow.id, blow.damage, blow.ship ? std::nullopt : bolt.by, true, data,
                   sprites);

    strike_walkers(scene, cell, bolt.by, data, sprites);

    for (ObjectId id : sheep_near(scene.objects, cell)) {
        remove_objects(scene.objects, {id});
        // The flock's entry goes with its sheep, or it would be left behind without an object.
        scene.tick.flocks.erase(id);
    }
    clear_hazards(scene, cell);
    for (ObjectId id : amber_near(scene.objects, cell)) {
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].deposit) continue;
        Object& amber = scene.objects[*index];
        // Amber that regrows keeps its object and moves its deposit into dormant with a count of
        // 0; other amber is erased for good.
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
        // Gone for 1.0 to 3.0: the draw gives 25 to 75, times 0.04. While the entry stands,
        // fish_zones_near passes the zone over.
        scene.tick.shoals_gone[id] = static_cast<float>(25 + draw(scene.tick.rng) % 51) * 0.04F;
    }
    std::vector<ObjectId> leviathans;
    for (const auto& [id, l] : scene.combat.leviathans)
        if (l.in_slot && near_strike(l.cell, cell)) leviathans.push_back(id);
    for (ObjectId id : leviathans) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        // Works on a copy that is written back at the end, so the early exit for states 5 and 6
        // changes nothing.
        Leviathan l = scene.combat.leviathans.at(id);
        if (l.state == 5 || l.state == 6) continue;
        // The bolt takes the life first; the deposit is emptied only when no life was left.
        if (l.life > 0) {
            l.life = 0;
        } else if (scene.objects[*index].deposit) {
            scene.objects[*index].deposit->remaining = 0.0F;
        }
        // A direct hit sends it back to state 0 with no picture and a wait of 25 to 75 from the
        // current tick. A near hit only hurries one whose picture is showing.
        if (l.cell == cell) {
            l.state = 0;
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
        const std::int64_t h =
            saturating_cast<std::int64_t>(std::round(std::max(c.hull, 0.0F) * 15.0F));
        const std::int64_t full = std::max<std::int64_t>(
            saturating_cast<std::int64_t>(std::round(c.max_hull * 15.0F)), 1);
        // Takes off half the full hull, never going below 0: hull 20 of 20 is 300 fifteenths, less
        // 150 leaves 10.0.
        const float reduced =
            static_cast<float>(std::max<std::int64_t>(h - full * 50 / 100, 0)) / 15.0F;
        if (on_cell) {
            // On the struck cell a monster in any state but 0 dies outright, and one in state 0
            // loses half its full hull. The test must come before the state is reset on the next
            // line.
            c.hull = m.state != 0 ? 0.0F : reduced;
            m.state = 0;
            m.hurried = false;
            m.last = 0U;
            m.start = m.now;
            m.frame = m.first = m.loops = 0;
            // Waits 50 to 125 before its next turn.
            m.wait = 50 + draw(m.rng) % 76;
            const bool dead = !(c.hull > 0.0F);
            // The state is stored before the destruction is recorded, so nothing written here can
            // overwrite what record_destruction does.
            scene.combat.sea_monster_states[id] = m;
            if (dead) record_destruction(scene, *index, bolt.by);
            continue;
        }
        // A near hit leaves a monster in state 0 untouched.
        if (m.state != 0) {
            c.hull = reduced;
            m.hurried = true;
        }
        scene.combat.sea_monster_states[id] = m;
    }
    // Only a human side's bolt within cells 55 to 62 across and 3 to 8 down sets this, and nothing
    // here clears it.
    if (scene.is_human(bolt.by) && cell.first >= 55 && cell.first <= 62 && cell.second >= 3 &&
        cell.second <= 8)
        scene.tick.strait_struck = true;
}

} // namespace

// Looks at the eight cells around for a building of the same owner that is the settlement itself,
// or one of types 52 to 62 served by it. A two by two settlement counts when any of its cells lies
// in that ring.
bool adjacent_settlement_building(const Scene& scene, CellXY cell, std::optional<SidePair> owner,
                                  ObjectId settlement, std::size_t own_index) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const CellXY c{cell.first + dx, cell.second + dy};
            for (std::size_t i = 0; i < scene.objects.size(); ++i) {
                if (i == own_index) continue;
                const Object& o = scene.objects[i];
                if (!std::holds_alternative<ObjectKind::Building>(o.kind.value)) continue;
                if (o.owner != owner || !covers_cell(o, bolt_object_cell(o), c)) continue;
                auto type = building_type(o);
                if (!type) continue;
                if ((*type == 50 || *type == 51) && o.id == settlement) return true;
                if (*type >= 52 && *type <= 62 && serving_settlement(scene, o.id) == settlement)
                    return true;
            }
        }
    }
    return false;
}

void step_lightning_bolts(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    std::vector<std::pair<PointXY, std::uint8_t>> shown;
    for (SavedBolt& bolt : scene.combat.lightning) {
        auto& [x, y, time] = bolt;
        const std::optional<std::uint8_t> ground = ground_value(scene, strike_cell({x, y}));
        // The lead is how long before landing the flash starts, and differs between sea and land.
        const float lead = ground ? sea_bolt_lead : land_bolt_lead;
        // True only in the tick that crosses the lead, so a bolt is shown once: with a lead of 1.0
        // and dt of 0.04, a time of 1.02 falls to 0.98 and triggers it.
        if (time > lead && lead >= time - dt) shown.emplace_back(PointXY{x, y}, ground.value_or(0));
        time -= dt;
    }
    for (const auto& [point, ground] : shown)
        show_bolt(scene, point, ground, data, sprites);
    // The due bolts leave the scene's list before the first one lands, so none can strike twice.
    for (const DueBolt& bolt : due_lightning(scene.combat))
        land_bolt(scene, bolt, data, sprites);
}

} // namespace saltmarch
