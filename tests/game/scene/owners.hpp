#pragma once
// The sides the scene tests place things for: the Greek side (the human,
// player 0) and the Persian (player 0), as owners in the synthetic worlds and
// as the computer player's side in scenes made by hand.

#include "game/scene/geometry.hpp"
#include "tests/support/synthetic_world.hpp"

namespace saltmarch::test {

// The side of the computer player in the scenes made by hand.
inline constexpr Side computer{3, 0};

inline constexpr Owner greek_owner{1, 0};
inline constexpr Owner persian_owner{3, 0};

} // namespace saltmarch::test
