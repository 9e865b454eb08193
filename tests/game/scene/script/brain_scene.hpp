#pragma once
// A small scene with a brain of a campaign-named mission whose script is the
// test's own: one fleet per step, the Greek side playing.

#include "game/scene/script/brain.hpp"
#include "game/scene/script/hook_tables.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

inline constexpr Side barbarian{4, 0};
inline constexpr const char* script_mission = "miss005";

// A step that waits and never moves on: a fleet at rest, for a short or a
// long while.
inline StepAction idle(std::uint32_t) {
    return {StepAction::Wait{0, 1000}};
}
inline StepAction long_idle(std::uint32_t) {
    return {StepAction::Wait{0, 100000}};
}

// A step of that group and order that only waits.
inline ScriptStep idle_step(std::uint8_t group, std::uint8_t order) {
    return ScriptStep{{}, idle, {}, group, order};
}

struct BrainScene : Small {
    MissionScript script;
    std::optional<ScriptOverride> active;

    explicit BrainScene(std::vector<ScriptStep> steps, std::uint32_t size = 16) {
        scene.mission.mission = script_mission;
        choose_mission_hooks(scene);
        scene.map.masks.width = size;
        scene.map.masks.height = size;
        scene.map.masks.sea.assign(std::size_t{size} * size, 1);
        scene.map.masks.shallow.assign(std::size_t{size} * size, 0);
        scene.map.masks.clear.assign(std::size_t{size} * size, 1);
        scene.map.sight.assign(std::size_t{size} * size, 0);
        script.steps = std::move(steps);
        active.emplace(script_mission, script);
        Brain brain{};
        brain.mission = script_mission;
        brain.fleets.resize(script.steps.size());
        for (std::size_t i = 0; i < script.steps.size(); ++i)
            brain.fleets[i].player = mission_group_side(script_mission, script.steps[i].group);
        scene.script.brain = std::move(brain);
    }
    BrainScene(const BrainScene&) = delete;
    BrainScene& operator=(const BrainScene&) = delete;

    Brain& brain() { return *scene.script.brain; }
    Fleet& fleet(std::size_t i = 0) { return scene.script.brain->fleets[i]; }
    // A barbarian ship in fleet i.
    ObjectId fleet_ship(std::size_t i, Cell cell, std::uint8_t ship_class = 4) {
        const ObjectId id = ship(barbarian, cell, ship_class).id;
        fleet(i).ships.push_back(id);
        return id;
    }
    // The brain at that tick.
    void run_at(std::uint32_t tick) {
        brain().tick = tick;
        run_brain(scene);
    }
};

} // namespace saltmarch
