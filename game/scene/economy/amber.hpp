#pragma once
// Amber deposits on the sea: the picture that shrinks as the amber is taken,
// and the free water cell where a ship lies while it gathers there.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// 3 for a deposit that is not used up; else 1 to 3 by the share left.
std::uint32_t amber_picture_size(const Deposit& deposit);
// The picture family of the deposit's cell, from its tile number there.
std::uint32_t amber_picture_family(const Scene& scene, const Object& object);

void refresh_amber_picture(Scene& scene, std::size_t index, const GameData& data,
                           SpriteTables& sprites);

// The water cell beside the deposit's cell where the ship should lie.
std::optional<Cell> deposit_mooring_cell(const Scene& scene, std::size_t ship, std::int32_t a,
                                         std::int32_t b);

} // namespace saltmarch
