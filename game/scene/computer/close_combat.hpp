#pragma once
// The close-combat victim of a ship: the enemy beside it that it can board
// or ram with the best odds. Odds are percents, 100 an even fight, 200 the
// cap.

#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;
struct RectTarget;
class TargetPlaces;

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
// The targets of the rect that holds the 5 × 5 cells on the map of every
// listed ship there is: one walk for a pass over a fleet's ships, none
// when the objects' places are read from `places`.
std::vector<RectTarget> targets_about(const Scene& scene, std::span<const ObjectId> ships,
                                      TargetPlaces* places = nullptr);
// The same victim, read from the targets about a group that holds the ship.
// A pass that asks for one ship after another, and between them only draws
// and queues orders, asks the objects once for all of them.
CloseTarget close_target_near(const Scene& scene, std::size_t ship, bool square,
                              std::uint32_t single_only, std::span<const RectTarget> about);
std::uint8_t boarding_odds(const Scene& scene, std::size_t attacker, std::size_t target);
// Both must have ship parts.
std::uint8_t ramming_odds(const Scene& scene, std::size_t attacker, std::size_t target);

} // namespace saltmarch
