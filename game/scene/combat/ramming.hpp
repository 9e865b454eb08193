#pragma once
// The ramming run: a ship in line with its target charges, strikes, and
// backs off to the spot it charged from; the rammed ship rocks under the
// blow. Both are stepped after the grapples, the rocking first.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace saltmarch {

struct GameData;
struct RamRecord;
struct SpriteTables;

// A ship's figures for a ram, sailing at `speed`.
RamRecord ram_record(const Scene& scene, const Object& ship, float speed);

// The rocked picture's offset (0 to 2) for a blow from a rammer heading
// `rammer` on a ship heading `target`: 0 on the bow or stern, 1 on the left
// side, 2 on the right.
std::uint8_t rock_direction(std::uint64_t rammer, std::uint64_t target);

// The bow's offset within the ship's picture box, by class and heading in
// 24 steps.
std::pair<std::int32_t, std::int32_t> bow_offset(std::uint32_t ship_class, std::uint32_t turn);

// The rammed ships' rocking and the ram runs, for the ships `rammed` or
// `ramming` lists, which must be the lists boarding_ships would make now.
void step_ram_hits(Scene& scene, float dt, std::span<const ObjectId> rammed);
void step_ram_runs(Scene& scene, float dt, const GameData& data, SpriteTables& sprites,
                   std::span<const ObjectId> ramming);

} // namespace saltmarch
