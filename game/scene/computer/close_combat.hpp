#pragma once
// The close-combat victim of a ship: the enemy beside it that it can board
// or ram with the best odds. Odds are percents, 100 an even fight, 200 the
// cap.

#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Scene;

struct CloseTarget {
    // 0 for none.
    ObjectId target = no_object;
    // At most one of the two is not 0: that of the chosen way of fighting.
    std::uint8_t board = 0;
    std::uint8_t ram = 0;
    bool operator==(const CloseTarget&) const = default;
};

// `square` searches the 5 × 5 cells whatever the class; `single_only` not 0
// chooses only when exactly one candidate is found.
CloseTarget close_target_near(const Scene& scene, std::size_t ship, bool square,
                              std::uint32_t single_only);
std::uint8_t boarding_odds(const Scene& scene, std::size_t attacker, std::size_t target);
// Both must have ship parts.
std::uint8_t ramming_odds(const Scene& scene, std::size_t attacker, std::size_t target);

} // namespace saltmarch
