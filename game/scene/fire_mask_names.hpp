#pragma once
// The names of the one-bit fire masks in the objects archive, by damage
// stage 1 to 3.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

std::string castle_fire_mask_name(std::uint32_t class_id, std::uint32_t stage);
std::string lair_fire_mask_name(std::uint32_t class_id, std::uint32_t stage);
// By the building's type and words 2 and 10 of its map record; none for a
// type that has no building sprite.
std::optional<std::string> building_fire_mask_name(std::uint32_t type, std::uint32_t word2,
                                                   std::uint32_t word10, std::uint32_t stage);
// The prefixes every name above starts with.
std::vector<std::string> fire_mask_families();

} // namespace saltmarch
