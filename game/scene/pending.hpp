#pragma once
// Services of subsystems that are not built yet, as the scene's set-up and
// queries call them. Each gives the neutral answer (nothing placed, nothing
// known) until its subsystem replaces it.

#include "formats/mission.hpp"
#include "game/scene/computer/cell_rect.hpp"
// The nearest open cell, once a stand-in here, is navigation's.
#include "game/scene/goals.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct Carry;
struct GameData;
struct SpriteTables;

// ---- Mission scripts ----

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
std::optional<SidePair> mission_group_side(std::string_view mission, std::uint32_t group);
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

// ---- Economy ----

// ---- Computer players ----

// A computer player's flotilla takes a ship just launched for it.
// pending: computer flotillas
void add_to_flotilla(Scene& scene, std::size_t player, std::size_t flotilla, ObjectId ship);

// ---- Combat and creatures ----

// The hit masks of a named frame set; none when it does not load.
// pending: frame sets
std::shared_ptr<const std::vector<MaskImage>>
load_frame_set(const GameData& data, SpriteTables& sprites, const std::string& name);
// How soon a ramming ship would meet the target at its cell (first) and at
// the cell it is entering (second); it charges at the cell when the first
// is the smaller.
// pending: charge meeting point
std::pair<std::int32_t, std::int32_t> charge_meeting_point(const Scene& scene, std::size_t rammer,
                                                           std::size_t target);
// Whether the pixel lies on the object's current picture.
// pending: world view hit test
bool hits_object(const std::vector<Object>& objects, std::size_t index, std::int32_t x,
                 std::int32_t y);
// Notes a candidate for ramming or boarding at will.
// pending: guard tasks
void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, CellXY cell,
                        std::optional<CellXY> goal, std::vector<std::size_t>& at_will);

} // namespace saltmarch
