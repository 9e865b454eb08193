/*
 * Works out the damage of one bolt burst and applies it in two passes. dig_step first scans the
 * object list without changing it, places objects by burst_object_cell, asks site_lost whether the
 * ground still carries them and lets bolt_damage choose the blow. Only then are the kills and
 * blows carried out, so no damage figure depends on a blow struck earlier in the same burst. The
 * terrain is read here and not altered, so the pit has to be in the map before dig_step is called.
 */
#include "game/scene/movement/dig_step.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

bool kind_is(const Object& o, std::size_t k) {
    return kind_index(o) == k;
}

// The (tile, set) of a layer's cell; none outside the grid or past its cells.
std::optional<std::pair<std::uint8_t, std::uint8_t>> tile_at(const CellGrid& g, std::uint32_t layer,
                                                             Cell c) {
    if (c.x < 0 || c.y < 0 || static_cast<std::uint32_t>(c.x) >= g.width ||
        static_cast<std::uint32_t>(c.y) >= g.height || layer >= g.layers)
        return std::nullopt;
    // Layers lie one after another, each row by row: in a 10 × 5 grid, cell (2, 3) of layer 1 is
    // (1 × 5 + 3) × 10 + 2 = 82.
    const std::size_t i =
        (std::size_t{layer} * g.height + static_cast<std::size_t>(c.y)) * g.width +
        static_cast<std::size_t>(c.x);
    // The cell list may be shorter than width, height and layers promise, so the index is checked
    // as well.
    if (i >= g.cells.size()) return std::nullopt;
    return grid_pair(g, layer, static_cast<std::uint32_t>(c.x), static_cast<std::uint32_t>(c.y));
}

// Whether the ground under an object no longer allows it, tested against the current map. An
// object of kind 5 is judged by terrain and tile, a building by the siting rules for its type;
// anything else keeps its site.
bool site_lost(const Scene& scene, std::size_t index) {
    const Object& o = scene.objects[index];
    const Cell c = burst_object_cell(o);
    if (kind_is(o, 5)) {
        if (!site_on_land(scene, c.x, c.y, false)) return true;
        const TerrainGrid& t = scene.map.terrain;
        if (c.x < 0 || c.y < 0 || static_cast<std::uint32_t>(c.x) >= t.width ||
            static_cast<std::uint32_t>(c.y) >= t.height)
            return true;
        const std::size_t i =
            static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * std::size_t{t.width};
        // The low four bits of the terrain word must equal 8; the higher bits play no part.
        if (i >= t.words.size() || (t.words[i] & 15U) != 8) return true;
        auto tile = tile_at(scene.map.map_grid, 0, c);
        if (!tile) return true;
        // Only the tile number counts, not its set: 2 to 25 and 34 to 41 lose the site, while 26
        // to 33 between them keep it.
        return (tile->first >= 2 && tile->first <= 25) || (tile->first >= 34 && tile->first <= 41);
    }
    auto type = building_type(o);
    if (!type || !std::holds_alternative<ObjectKind::Building>(o.kind.value)) return false;
    // Settlements of whatever type are tested by the rules of type 50.
    if (is_settlement(*type)) return !site_rules(scene, 50, c.x, c.y, false);
    if (!is_outbuilding(*type)) return false;
    // An outbuilding depends on its settlement: without an owner, a serving settlement or a
    // neighbour belonging to that settlement it is lost, even on good ground.
    if (!o.owner) return true;
    std::optional<ObjectId> settlement = serving_settlement(scene, o.id);
    if (!settlement) return true;
    // The building's own index is passed so that it cannot count as its own neighbour.
    if (!adjacent_settlement_building(scene, c, o.owner, *settlement, index)) return true;
    if (is_fortress(*type)) return !site_on_land(scene, c.x, c.y, false);
    return !site_rules(scene, *type, c.x, c.y, false);
}

// The blow of the bolt on an object; none when it is spared.
std::optional<float> bolt_damage(const Scene& scene, std::size_t index, bool caught, bool on_bolt,
                                 bool lost) {
    // The object must have combat values, which are dereferenced unchecked; dig_step skips objects
    // without them.
    const Object& o = scene.objects[index];
    const Combatant& c = *o.combat;
    if (o.ship) {
        // Being caught outweighs magic protection; a ship that merely lies near is spared when
        // protected.
        if (caught || !magic_protected(o)) return c.hull;
        return std::nullopt;
    }
    auto type = building_type(o);
    const bool building = std::holds_alternative<ObjectKind::Building>(o.kind.value) && type &&
                          (is_settlement_building(*type));
    // Tested before magic protection, so protection does not save a settlement building whose site
    // is gone.
    if (building && lost) return c.hull;
    if (building || kind_is(o, 2) || kind_is(o, 3) || kind_is(o, 4)) {
        // With a full hull of 40, a protected object loses 2, and an unprotected one loses 10
        // beside the bolt or its whole hull under it.
        if (magic_protected(o)) return 0.05F * c.max_hull;
        return on_bolt ? c.hull : 0.25F * c.max_hull;
    }
    if (kind_is(o, 5)) {
        if (lost || on_bolt) return c.hull;
        // Hulls are compared in whole fifteenths, so the percentages below are integer arithmetic.
        const std::int64_t h = saturating_cast<std::int64_t>(std::round(c.hull * 15.0F));
        const std::int64_t m = saturating_cast<std::int64_t>(std::round(c.max_hull * 15.0F));
        // The floor of 1 avoids a division by zero when the full hull rounds to nothing.
        const std::int64_t p = h * 100 / std::max<std::int64_t>(m, 1);
        if (p < 26) return c.hull;
        // The blow leaves (p - 25) percent of the full hull. With hull 12 of 20, h is 180, m is
        // 300 and p is 60; 35 percent of 300 is 105 fifteenths, or 7, so the damage is 5.
        return c.hull - static_cast<float>((p - 25) * m / 100) / 15.0F;
    }
    auto monster = monster_type(o);
    if (monster == 504U || monster == 505U) {
        if (on_bolt) return c.hull;
        // A quarter of the present hull, cut to whole fifteenths: hull 10 gives 150, then 37, and
        // so about 2.47 damage.
        return static_cast<float>(25 * saturating_cast<std::int64_t>(std::round(c.hull * 15.0F)) /
                                  100) /
               15.0F;
    }
    if (monster == 508U) return c.hull;
    return std::nullopt;
}

// Kills through the creature's own combat record, noting the side as its killer. The object may be
// absent, in which case the record alone is changed.
void kill_creature(Scene& scene, ObjectId id, std::optional<Side> owner, bool gorgon) {
    auto index = find_object(scene.objects, id);
    if (gorgon) {
        if (index)
            queue_sound(scene, "hitmed", Point{scene.objects[*index].x, scene.objects[*index].y});
        auto record = scene.combat.gorgons.find(id);
        // A creature already dying keeps its first killer. The sound above is queued before this
        // test, so it is heard even then.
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
    // The object's hull is cleared along with the record's hp, so that the two agree.
    if (index && scene.objects[*index].combat) scene.objects[*index].combat->hull = 0.0F;
}

bool within_one(Cell a, Cell b) {
    // The differences are taken in 64 bits, so cells far apart cannot overflow.
    return std::llabs(std::int64_t{a.x} - b.x) <= 1 && std::llabs(std::int64_t{a.y} - b.y) <= 1;
}

} // namespace

Cell burst_object_cell(const Object& o) {
    const auto words_cell = [&](std::size_t first) {
        return Cell{static_cast<std::int32_t>(o.word(first)),
                    static_cast<std::int32_t>(o.word(first + 1))};
    };
    const auto& kind = o.kind.value;
    if (std::holds_alternative<ObjectKind::Building>(kind) ||
        std::holds_alternative<ObjectKind::Barbarian>(kind) ||
        std::holds_alternative<ObjectKind::Castle>(kind))
        return words_cell(5);
    if (std::holds_alternative<ObjectKind::HarpyNest>(kind) ||
        std::holds_alternative<ObjectKind::CreatureSpawn>(kind))
        return words_cell(4);
    return position_cell(o);
}

// The given cell is the lowest corner: a settlement at (10, 10) covers 10 to 11 on both axes. The
// 64-bit size keeps the sums from overflowing.
bool footprint_covers(const Object& o, Cell footprint, Cell c) {
    auto type = building_type(o);
    const std::int64_t size = type && is_settlement(*type) ? 2 : 1;
    return c.x >= footprint.x && c.x < footprint.x + size && c.y >= footprint.y &&
           c.y < footprint.y + size;
}

bool magic_protected(const Object& o) {
    return o.combat && o.combat->protect_magic > 0.0F;
}

bool adjacent_settlement_building(const Scene& scene, Cell cell, std::optional<Side> owner,
                                  ObjectId settlement, std::size_t own_index) {
    // All eight neighbours count, diagonals included. With a settlement at (10, 10), a building at
    // (12, 12) is adjacent through cell (11, 11).
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Cell c{cell.x + dx, cell.y + dy};
            for (std::size_t i = 0; i < scene.objects.size(); ++i) {
                if (i == own_index) continue;
                const Object& o = scene.objects[i];
                if (!std::holds_alternative<ObjectKind::Building>(o.kind.value)) continue;
                if (o.owner != owner || !footprint_covers(o, burst_object_cell(o), c)) continue;
                auto type = building_type(o);
                if (!type) continue;
                if (is_settlement(*type) && o.id == settlement) return true;
                // An outbuilding counts only when it is served by the same settlement, so a chain
                // of neighbours from another settlement does not help.
                if (is_outbuilding(*type) && serving_settlement(scene, o.id) == settlement)
                    return true;
            }
        }
    }
    return false;
}

void dig_step(Scene& scene, Point point, std::optional<Side> side,
              const std::vector<ObjectId>& caught, const GameData& data, SpriteTables& sprites) {
    const Cell cell{cell_of(point.x), cell_of(point.y)};
    struct Hit {
        ObjectId id;
        float damage;
        bool ship;
    };
    std::vector<Hit> blows;
    std::vector<ObjectId> gorgons;
    std::vector<ObjectId> sirens;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!o.combat) continue;
        // The caught list matters only for ships; a caught one is struck at whatever distance it
        // lies.
        const bool is_caught =
            o.ship && std::find(caught.begin(), caught.end(), o.id) != caught.end();
        const Cell at = burst_object_cell(o);
        if (!is_caught && !within_one(at, cell)) continue;
        auto monster = monster_type(o);
        if (monster == 506U || monster == 509U) {
            // A hidden gorgon or siren is left alone. Either way the loop goes on, so neither kind
            // reaches bolt_damage.
            if (!is_hidden_creature(scene, o.id))
                (monster == 506U ? gorgons : sirens).push_back(o.id);
            continue;
        }
        const bool lost = !o.ship && (kind_is(o, 5) || kind_is(o, 1)) && site_lost(scene, i);
        // A hit on the bolt means the object's judged cell itself: a settlement struck on another
        // cell of its footprint counts as beside the bolt.
        auto d = bolt_damage(scene, i, is_caught, at == cell, lost);
        // Empty blows are dropped, so an object with no hull left is not hit again.
        if (d && *d > 0.0F) blows.push_back({o.id, *d, o.ship.has_value()});
    }
    for (ObjectId id : gorgons)
        kill_creature(scene, id, side, true);
    for (ObjectId id : sirens)
        kill_creature(scene, id, side, false);
    // Blows name their objects by id rather than by index. For ships no side is handed on.
    for (const Hit& blow : blows)
        hit_object(scene, blow.id, blow.damage, blow.ship ? std::nullopt : side, true, data,
                   sprites);

    walker_hit_by_dig(scene, point, side);
}

} // namespace saltmarch
