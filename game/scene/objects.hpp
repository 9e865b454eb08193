#pragma once
// Making live objects from map records.

#include "formats/bytes.hpp"
#include "formats/mission.hpp"
#include "game/scene/object.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

class Archive;
struct GameData;
struct SpriteTables;
struct LoadedAnimations;

// The object a map record makes, none when its kind makes none or its
// animation holds no picture, or the data-format error of a load.
Expected<std::optional<Object>> new_object(const GameData& data, SpriteTables& sprites,
                                           const ObjectRecord& record);
// The same from the scene's table: what the tick makes.
Expected<std::optional<Object>> new_object(const LoadedAnimations& animations,
                                           const ObjectRecord& record);

struct MapObjects {
    std::vector<Object> objects;
    // Class id to the number of its records that made no object.
    std::map<std::uint32_t, std::uint32_t> undrawn;
};

// Every object of the mission's map, sorted by y.
Expected<MapObjects> new_map_objects(const GameData& data, SpriteTables& sprites,
                                     const Archive& mission);

std::string_view building_type_name(std::uint32_t type);
std::string_view hero_name(std::uint32_t hero);
// "{nation}, player {player + 1}".
std::string side_text(std::uint32_t nation, std::uint32_t player);

// The damage stage 1 to 3 of a building's picture from its condition word.
std::uint32_t building_stage(const ObjectRecord& record);

} // namespace saltmarch
