#pragma once
// A sprite laid into its frame through a table of pixel values by index: the
// one placing of box pixels that the picture loader and the menu loader share.

#include "formats/image.hpp"
#include "game/assets/image.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace saltmarch {

// Transparent but for the box pixels the sprite's mask marks, each the value
// `values` gives its index; none for a frame too large to hold.
std::optional<Image> sprite_frame(const SpriteImage& sprite,
                                  const std::array<std::uint32_t, 256>& values);

} // namespace saltmarch
