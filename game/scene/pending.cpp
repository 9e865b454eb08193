
#include "game/scene/computer/pending.hpp"

#include "game/scene/pending.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/pending.hpp"

namespace saltmarch {

// pending: mission scripts
bool place_carried_ships(Scene&, const Carry&, const GameData&, SpriteTables&) {
    return false;
}

// pending: mission scripts
std::vector<std::uint8_t> start_heroes_of(const GameData&, std::string_view) {
    return {};
}

// pending: mission scripts
std::optional<ObjectId> ensure_argo(Scene&, bool, const GameData&, SpriteTables&) {
    return std::nullopt;
}

// pending: mission scripts
void place_story_events(Scene&, bool, std::optional<std::size_t>, const GameData&, SpriteTables&) {}

// pending: mission scripts
std::vector<std::uint8_t> mission_heroes(std::string_view) {
    return {};
}

// pending: mission scripts
std::optional<std::vector<ScriptStep>> mission_script(std::string_view) {
    return std::nullopt;
}

void merge_brain_fleets(Scene&, std::size_t, std::size_t) {}

void brain_fleet_take_ship(Scene&, std::size_t, ObjectId) {}

void reset_story_item(Scene&, std::uint8_t) {}

// pending: mission scripts
std::optional<Side> mission_group_side(std::string_view, std::uint32_t) {
    return std::nullopt;
}

// pending: mission scripts
StepAreaKinds step_area_kinds(std::string_view, std::uint32_t, std::uint8_t) {
    return {};
}

// pending: mission scripts
void run_script_setup(Scene&, const GameData&, SpriteTables&, std::uint32_t) {}

// pending: frame sets
std::shared_ptr<const std::vector<MaskImage>> load_frame_set(const GameData&, SpriteTables&,
                                                             const std::string&) {
    return nullptr;
}

} // namespace saltmarch
