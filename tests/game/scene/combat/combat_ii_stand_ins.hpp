#pragma once
// Recording stand-ins for the other half of the battle code. Included by
// exactly one file of a test program, they take the place of the library's
// neutral answers. The per-object generator follows its rule (a state per
// object, seeded from the id) so that scenarios see its draws.

#include "game/scene/combat/combat_ii.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"
#include "game/scene/rng.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {

struct CombatStandIns {
    std::vector<std::string> calls;
    std::vector<LaunchedShot> shots;
    // What the loss routines answer, and the conditions they write: the
    // first unit of the first category in range takes `wear` points off.
    bool unit_lost = false;
    std::uint8_t wear = 0;
    // Shots land at once, as if their flight took no time.
    bool land = false;
};

inline CombatStandIns& combat_stand_ins() {
    static CombatStandIns state;
    return state;
}

template <typename... Args>
void note_combat(const char* name, const Args&... args) {
    std::ostringstream out;
    out << name << "(";
    bool first = true;
    ((out << (first ? "" : ", ") << args, first = false), ...);
    out << ")";
    combat_stand_ins().calls.push_back(out.str());
}

inline bool wear_first(ArmsConditions& lists, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t k = first; k < end && k < lists.size(); ++k) {
        if (lists[k].empty()) continue;
        std::uint8_t& c = lists[k].front();
        c = c > combat_stand_ins().wear ? static_cast<std::uint8_t>(c - combat_stand_ins().wear)
                                        : 0;
        return c == 0;
    }
    return false;
}

void launch_at_target(Scene& scene, const LaunchedShot& shot, const GameData& data,
                      SpriteTables& sprites) {
    combat_stand_ins().shots.push_back(shot);
    if (combat_stand_ins().land && shot.hit)
        hit_by_shot(scene, shot.target, shot.hull, shot.wounds, shot.kind, shot.flaming, shot.by,
                    shot.shooter, data, sprites);
}

bool spread_losses(ArmsConditions& lists, std::uint32_t first, std::uint32_t end,
                   std::uint32_t points, std::uint32_t&) {
    note_combat("spread_losses", first, end, points);
    return wear_first(lists, first, end) || combat_stand_ins().unit_lost;
}

bool shuffled_losses(ArmsConditions& lists, std::uint32_t first, std::uint32_t end,
                     std::uint32_t points, bool keep, std::uint32_t&) {
    note_combat("shuffled_losses", first, end, points, keep);
    return wear_first(lists, first, end) || combat_stand_ins().unit_lost;
}

std::int32_t ship_acceleration(std::uint32_t ship_class, std::int32_t value, std::uint8_t armour) {
    note_combat("ship_acceleration", ship_class, value, unsigned{armour});
    return value;
}

std::uint32_t next_object_random(Scene& scene, std::size_t index) {
    ObjectId id = scene.objects[index].id;
    auto& states = scene.combat.building_lcgs;
    auto found = states.find(id);
    std::uint32_t state = found != states.end()
                              ? found->second
                              : object_seed(id, scene.tick.rnd_init, scene.tick.rng);
    std::uint32_t value = draw(state);
    states[id] = state;
    return value;
}

void release_held_treasures(Scene&, ObjectId id, const GameData&, SpriteTables&) {
    note_combat("release_held_treasures", id);
}

void dissolve_settlement(Scene&, ObjectId id, const GameData&, SpriteTables&) {
    note_combat("dissolve_settlement", id);
}

void burn_down_site(Scene& scene, std::size_t index, const GameData&, SpriteTables&) {
    note_combat("burn_down_site", scene.objects[index].id);
}

void prune_firing_slots(Scene&, ObjectId id) {
    note_combat("prune_firing_slots", id);
}

void hit_gorgon(Scene&, ObjectId id, float damage, std::optional<SidePair>) {
    note_combat("hit_gorgon", id, damage);
}

void hit_siren(Scene&, ObjectId id, float damage, std::optional<SidePair>) {
    note_combat("hit_siren", id, damage);
}

void cast_fireball(Scene&, CellXY cell, std::optional<SidePair>) {
    note_combat("cast_fireball", cell.first, cell.second);
}

void start_hazard(Scene&, ObjectId id) {
    note_combat("start_hazard", id);
}

void add_shield(Scene& scene, std::size_t index, bool magic) {
    note_combat("add_shield", scene.objects[index].id, magic);
}

} // namespace saltmarch
