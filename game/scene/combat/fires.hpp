#pragma once
// Fires on ships: whether a hit sets a ship alight, the scene's list of ship
// fires, and where a fire's picture sits on its burning ship.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A shot of this kind always sets a ship on fire.
inline constexpr std::uint8_t greek_fire_kind = 9;

// The frames of "FIRE{}" for the size, as the set-up loaded them; empty when
// missing.
const Animation& fire_frames(const Scene& scene, std::uint32_t size);
// The smoke over a burning building of that fire size; empty when missing.
const Animation& smoke_frames(const Scene& scene, std::uint32_t size);

// `index` must name an object of the list.
void ignite_object(Scene& scene, std::size_t index, std::uint8_t shot_kind, bool flaming,
                   float bonus);
// Size 0 to 2; 3 asks for a fire of size 2 that starts half-way through.
void add_fire(Scene& scene, ObjectId ship, std::uint8_t size);

struct FireSprite {
    std::shared_ptr<const Image> image;
    float x = 0.0F;
    float y = 0.0F;
};
// The fire's current picture over the ship at `time` (milliseconds of the
// ship's animation), with its top-left corner in map pixels.
std::optional<FireSprite> fire_sprites(const Scene& scene, const Object& object,
                                       std::uint64_t time);

// The fire's anchor on the ship's picture, by class and heading.
Point fire_anchor(std::uint32_t ship_class, std::uint8_t heading);

} // namespace saltmarch
