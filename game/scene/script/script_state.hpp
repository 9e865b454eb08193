#pragma once
// The scene's table of the mission script and the story: the script's own
// state, which the scene holds whole.

#include "game/scene/combat/building_effects.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/treasure.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// The mission script's and the story's state.
struct ScriptState {
    std::vector<ObjectId> start_sites;
    std::vector<std::uint8_t> delivered;
    std::vector<std::uint8_t> joined;
    std::vector<std::pair<ObjectId, Treasure>> held;
    std::vector<std::pair<ObjectId, std::uint32_t>> taken_houses;
    std::map<ObjectId, HouseFade> house_fades;
    std::map<ObjectId, std::vector<std::uint8_t>> site_heroes;
    std::map<Side, std::pair<float, float>> brain_flames;
    std::vector<std::tuple<ObjectId, Side, float>> brain_brews;
    std::optional<Brain> brain;
    // Live only: the calls of the mission's table, chosen from the mission
    // each time a scene is built from one; a copy calls the same.
    const MissionHooks* hooks = nullptr;
    // Live only: text ids of story messages, shown and emptied by the shell
    // every frame.
    std::vector<std::uint32_t> story_texts;
};

} // namespace saltmarch
