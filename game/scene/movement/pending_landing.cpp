// The neutral answer of the treasure landing until the landing code takes it
// over; kept apart from pending.cpp so that the tests' stand-ins of that file
// still replace it whole.

#include "game/scene/movement/pending.hpp"

namespace saltmarch {

// pending: treasure landings
void take_treasure_ashore(Scene&, std::size_t, std::size_t) {}

} // namespace saltmarch
