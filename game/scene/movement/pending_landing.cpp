// The neutral answer of the treasure landing until the landing code takes it
// over; kept apart from pending.cpp so that the tests' stand-ins of that file
// still replace it whole.

#include "game/scene/movement/pending.hpp"

namespace saltmarch {

// pending: treasure landings
void take_treasure_ashore(Scene&, std::size_t, std::size_t) {}

// With nothing to turn or slide, each move is over at once.
// pending: landing moves
bool landing_turn_step(Scene&, std::size_t, Landing&, std::uint8_t) {
    return true;
}

// pending: landing moves
bool landing_slide_step(Scene&, std::size_t, Landing&, bool) {
    return true;
}

// pending: landing moves
void start_landing_slide(Scene&, std::size_t, Landing&, CellXY, std::uint8_t, std::int32_t) {}

// pending: landing moves
std::optional<Landing> landing_step_cell(Scene&, std::size_t, CellXY, bool) {
    return std::nullopt;
}

// pending: landing parties
void walk_landing_party(Scene&, SidePair, std::uint32_t, std::int32_t, std::int32_t, PixelXY,
                        std::uint32_t, const GameData&, SpriteTables&) {}

// pending: loading runs
void load_run_step(Scene&, std::size_t, ObjectId) {}

} // namespace saltmarch
