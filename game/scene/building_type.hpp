#pragma once
// The type numbers of the buildings a settlement is made of, 50 to 62, and
// of the barbarian strongholds, 63 to 65, with the groups the rules speak
// of. Objects keep the plain number they are saved with (word 0 of their map
// record); the predicates take that number.

#include <array>
#include <cstdint>
#include <string_view>

namespace saltmarch {

enum class BuildingType : std::uint8_t {
    Settlement = 50,
    Town = 51,
    SmallFortress = 52,
    MediumFortress = 53,
    BigFortress = 54,
    Workshop = 55,
    Smithy = 56,
    Port = 57,
    Shipyard = 58,
    Dock = 59,
    SageSchool = 60,
    TempleOfTheSea = 61,
    TempleOfWar = 62,
};

inline constexpr std::size_t building_type_count = 13;

// The names by type number − 50.
inline constexpr std::array<std::string_view, building_type_count> building_names{
    "Settlement",   "Town",     "Small Fortress", "Medium Fortress",
    "Big Fortress", "Workshop", "Smithy",         "Port",
    "Shipyard",     "Dock",     "Sage School",    "Temple of the Sea",
    "Temple of War"};

constexpr std::uint32_t type_number(BuildingType type) {
    return static_cast<std::uint32_t>(type);
}

constexpr bool is_type(std::uint32_t type, BuildingType wanted) {
    return type == type_number(wanted);
}

// Any building of a settlement, 50 to 62.
constexpr bool is_settlement_building(std::uint32_t type) {
    return type >= 50 && type <= 62;
}

// The settlement itself, plain or grown into a town: the one building that
// covers two cells by two.
constexpr bool is_settlement(std::uint32_t type) {
    return type == 50 || type == 51;
}

// The buildings a settlement serves, 52 to 62: all of a settlement's but the
// settlement itself.
constexpr bool is_outbuilding(std::uint32_t type) {
    return type >= 52 && type <= 62;
}

// The small, medium and big fortresses.
constexpr bool is_fortress(std::uint32_t type) {
    return type >= 52 && type <= 54;
}

// The three barbarian strongholds.
constexpr bool is_stronghold(std::uint32_t type) {
    return type >= 63 && type <= 65;
}

// What fires and holds arms like a fort: the fortresses and the strongholds.
constexpr bool is_fort_type(std::uint32_t type) {
    return is_fortress(type) || is_stronghold(type);
}

// Port, shipyard and dock, the buildings at the water's edge.
constexpr bool is_waterside(std::uint32_t type) {
    return type >= 57 && type <= 59;
}

// Where ships are built and mended: a shipyard or a dock.
constexpr bool is_yard(std::uint32_t type) {
    return type == 58 || type == 59;
}

constexpr bool is_temple(std::uint32_t type) {
    return type == 61 || type == 62;
}

} // namespace saltmarch
