#pragma once
// The death of an object whose hull fell to 0: what it held, the settlement
// and building bookkeeping, the death sound, and then a ship's sinking (and
// the chest it leaves) or a building's ruins.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// `at` is where the object stood when the fatal hit began.
void object_dies(Scene& scene, ObjectId id, Point at, std::optional<Side> attacker, bool record,
                 const GameData& data, SpriteTables& sprites);

void remove_from_settlement(Scene& scene, ObjectId id, bool also_pending);
void uncount_fort(Scene& scene, ObjectId id);
void record_sinking(Scene& scene, std::size_t index, std::size_t frame_count,
                    std::vector<Treasure> treasures);
// The name of the sinking animation of a ship class for the nation number n.
std::string sinking_animation_name(std::uint32_t ship_class, std::uint32_t n);

} // namespace saltmarch
