#pragma once
// What the scene's set-up, capture, strikes and yards call of the mission
// scripts, which are not built yet. Each gives the neutral answer (nothing
// placed, nothing known) until the scripts replace it.

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {

struct Carry;
struct GameData;
struct Scene;
struct SpriteTables;

struct ScriptStep {
    std::uint32_t group = 0;
    std::uint8_t order = 0;
    // The map areas whose ships form the step's fleet.
    std::vector<CellRect> areas;
};

struct StepAreaKinds {
    bool buildings = false;
    // Bit k for building type 50 + k.
    std::uint32_t mask = 0;
};

// pending: mission scripts
bool place_carried_ships(Scene& scene, const Carry& carry, const GameData& data,
                         SpriteTables& sprites);
// pending: mission scripts
std::vector<std::uint8_t> start_heroes_of(const GameData& data, std::string_view mission);
// pending: mission scripts
std::optional<ObjectId> ensure_argo(Scene& scene, bool carried, const GameData& data,
                                    SpriteTables& sprites);
// pending: mission scripts
void place_story_events(Scene& scene, bool carried, std::optional<std::size_t> object,
                        const GameData& data, SpriteTables& sprites);
// pending: mission scripts
std::vector<std::uint8_t> mission_heroes(std::string_view mission);
// pending: mission scripts
std::optional<std::vector<ScriptStep>> mission_script(std::string_view mission);
// pending: mission scripts
std::optional<Side> mission_group_side(std::string_view mission, std::uint32_t group);
// pending: mission scripts
StepAreaKinds step_area_kinds(std::string_view mission, std::uint32_t group, std::uint8_t order);
// Fleet `from`'s ships go to fleet `into`, which keeps its own first.
// pending: mission scripts
void merge_brain_fleets(Scene& scene, std::size_t into, std::size_t from);
// A brain fleet takes a ship already in its list.
// pending: mission scripts
void brain_fleet_take_ship(Scene& scene, std::size_t fleet, ObjectId ship);
// A story item aboard a captured ship resets its story state.
// pending: mission scripts
void reset_story_item(Scene& scene, std::uint8_t item);
// The script's set-up hook, run with the script difficulty made current.
// pending: mission scripts
void run_script_setup(Scene& scene, const GameData& data, SpriteTables& sprites,
                      std::uint32_t difficulty);

} // namespace saltmarch
