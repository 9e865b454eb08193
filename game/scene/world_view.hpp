#pragma once
// What the world view draws over the terrain, asked of the scene as ready
// lists; nothing here changes the scene.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct DrawEntry {
    Frame frame;
    float x = 0.0F;
    float y = 0.0F;
    // The depth key of effect sprites.
    float depth = 0.0F;
    ObjectId id = no_object;
    // The layer flag of attached sprites: 0 plank, 1 porters.
    std::uint8_t layer = 0;
};

struct LineSegment {
    Point from{};
    Point to{};
};

std::vector<DrawEntry> object_overlays(const Scene& scene, const Object& object);
std::vector<LineSegment> link_lines(const Scene& scene);
std::vector<DrawEntry> effect_sprites(const Scene& scene);
std::vector<DrawEntry> attached_sprites(const Scene& scene);
// The planks between grappled ships and from loading ships, in list order,
// each at its picture's centre and with its ship's id.
std::vector<DrawEntry> grapple_sprites(const Scene& scene);

} // namespace saltmarch
