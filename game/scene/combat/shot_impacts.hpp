#pragma once
// Shot landings: what an arrived shot hit, the picture and sound of the
// impact, and what the hit does to the kind of object it found.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// 1 a ship, 2 open sea, 3 another object, 4 land or off the map, 5 a whale or
// a sea creature, 6 a walker or flyer.
std::uint32_t impact_number(const Scene& scene, const Shot& shot, bool hit);

// The sound of a landing of the kind at the impact number, drawn from
// `gull_rng` when the entry has names; none for an entry without.
std::optional<std::string_view> impact_sound(Scene& scene, std::uint8_t kind, std::uint32_t n,
                                             bool open_sea);

// Resolves one shot taken out of the list.
void land_shot(Scene& scene, Shot shot, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
