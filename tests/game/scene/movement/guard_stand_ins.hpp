#pragma once
// Answers of the test's own for the guard task, which the group commands
// wait for. Included by exactly one file of a test program, it takes the
// place of the library's neutral answers: the guard task notes its start and
// its steps.

#include "game/scene/movement/pending.hpp"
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

void start_guard(Scene&, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>&, std::uint32_t, std::uint8_t) {
    group_stand_ins().guard_calls.push_back("start_guard " + std::to_string(guard.serial));
    group_stand_ins().guard_zones.push_back(zone);
}
void fleet_guard_step(Scene&, HumanGuard& guard) {
    group_stand_ins().guard_calls.push_back("guard_step " + std::to_string(guard.serial));
}

} // namespace saltmarch
