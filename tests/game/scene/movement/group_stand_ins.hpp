#pragma once
// Answers of the test's own for the services the group commands wait for
// (target measures, the guard task). Included by exactly one
// file of a test program, it takes the place of the library's neutral
// answers: every attackable object with a hull counts, a ship's threat is
// its weapon count plus one, and the guard task notes its start.

#include "game/scene/movement/pending.hpp"
#include "game/scene/movement/target_measures_pending.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <string>
#include <vector>

namespace saltmarch {

struct GroupStandIns {
    std::vector<std::string> guard_calls;
    std::vector<std::array<std::int32_t, 4>> guard_zones;
};

inline GroupStandIns& group_stand_ins() {
    static GroupStandIns state;
    return state;
}

namespace group_stand_in_detail {
inline bool attackable(const Object& o) {
    return o.combat && o.combat->hull > 0.0F;
}
inline Cell cell(const Object& o) {
    return is_building_like(o) ? o.cell : position_cell(o);
}
} // namespace group_stand_in_detail

std::int32_t threat_value(const Scene& scene, std::size_t index) {
    const Object& o = scene.objects[index];
    if (!o.combat) return 0;
    return static_cast<std::int32_t>(o.combat->weapons.size()) + 1;
}
std::int32_t ship_firepower(const Scene& scene, std::size_t index) {
    return threat_value(scene, index) * 10;
}
std::int32_t fort_firepower(const Scene& scene, std::size_t index) {
    return threat_value(scene, index) * 20;
}
std::optional<std::size_t> strongest_target(const Scene& scene, std::uint32_t nation,
                                            std::uint32_t player, std::uint32_t players,
                                            std::uint32_t,
                                            const std::array<std::int32_t, 4>& rect) {
    std::optional<std::size_t> best;
    std::int32_t best_value = -1;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!o.owner || !group_stand_in_detail::attackable(o)) continue;
        const std::uint32_t code = (o.owner->nation * 4 + o.owner->player) & 0xFFU;
        if (*o.owner == Side{nation, player} || ((players >> (code % 32)) & 1U) == 0) continue;
        const Cell c = group_stand_in_detail::cell(o);
        if (c.x < rect[0] || c.y < rect[1] || c.x >= rect[0] + rect[2] ||
            c.y >= rect[1] + rect[3])
            continue;
        if (threat_value(scene, i) > best_value) {
            best_value = threat_value(scene, i);
            best = i;
        }
    }
    return best;
}
void start_guard(Scene&, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>&, std::uint32_t, std::uint8_t) {
    group_stand_ins().guard_calls.push_back("start_guard " + std::to_string(guard.serial));
    group_stand_ins().guard_zones.push_back(zone);
}
void fleet_guard_step(Scene&, HumanGuard& guard) {
    group_stand_ins().guard_calls.push_back("guard_step " + std::to_string(guard.serial));
}
void fleet_found_step(Scene&, HumanFound&) {}

} // namespace saltmarch
