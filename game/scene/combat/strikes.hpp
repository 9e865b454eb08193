#pragma once
// The resolution of one attack into shots in flight: the attacked side's
// answers, then the damage every shot carries and its split over hull, crew
// and weapons.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Hull damage at levels 0 to 2, crew damage at levels 0 to 2, and three
// further columns, by shot kind 0 to 18.
inline constexpr std::array<std::array<std::uint32_t, 9>, 19> weapon_damage{{
    {5, 7, 10, 45, 56, 68, 35, 44, 52},
    {7, 9, 12, 25, 31, 38, 68, 85, 102},
    {3, 5, 7, 5, 8, 11, 100, 125, 150},
    {40, 48, 56, 80, 96, 112, 0, 0, 0},
    {60, 72, 84, 60, 72, 84, 0, 0, 0},
    {80, 96, 112, 40, 48, 56, 0, 0, 0},
    {200, 240, 280, 80, 96, 112, 0, 0, 0},
    {250, 300, 350, 100, 120, 140, 0, 0, 0},
    {220, 264, 330, 80, 96, 112, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {200, 240, 280, 80, 96, 112, 0, 0, 0},
    {200, 240, 280, 80, 96, 112, 0, 0, 0},
    {650, 720, 790, 300, 320, 340, 0, 0, 0},
    {0, 0, 0, 200, 240, 280, 0, 0, 0},
    {80, 96, 112, 40, 48, 56, 0, 0, 0},
    {40, 48, 56, 80, 96, 112, 0, 0, 0},
    {1220, 1264, 1330, 600, 720, 840, 0, 0, 0},
    {1420, 1464, 1530, 1120, 1144, 1168, 0, 0, 0},
    {1550, 1600, 1650, 1180, 1216, 1252, 0, 0, 0},
}};

inline constexpr std::array<std::uint32_t, 11> walker_strength{1000, 947, 894, 837, 775, 740,
                                                               532,  548, 447, 376, 30};
inline constexpr std::array<std::uint32_t, 11> spread_size{9, 7, 7, 9, 9, 9, 13, 11, 11, 7, 9};
// By armour kind (regular, silver, golden) and the owner's level of it.
inline constexpr std::array<std::array<std::uint32_t, 3>, 3> armour_reduction{
    {{0, 7, 14}, {20, 27, 33}, {37, 44, 50}}};
inline constexpr std::array<std::uint32_t, 3> quick_lime_damage{200, 240, 280};

// Percent of a shot's damage that falls on the hull, by kind.
std::uint32_t hull_share(std::uint32_t kind);

// One attack: a volley of a ship or fort (origin mode 2) or a walker's blow.
struct Strike {
    std::vector<std::uint8_t> kinds;
    std::optional<Side> owner;
    std::int32_t origin_mode = 2;
    Pixel blow_point{};
    Pixel launch_point{};
    std::int32_t health = 100;
    bool blow_hit = false;
    ObjectId target = no_object;
    ObjectId attacker = no_object;
    std::optional<Pixel> aim;
    float damage = 0.0F;
    bool flaming = false;
    bool hit = false;
};

void engage_target(Scene& scene, Strike strike, const GameData& data, SpriteTables& sprites);

// The side's flame time: the human side's own, else its computer player's,
// else the mission script's, else its seat's.
float side_flame(const Scene& scene, Side side);

} // namespace saltmarch
