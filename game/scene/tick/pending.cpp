#include "game/scene/tick/pending.hpp"

#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"

#include <string>

namespace saltmarch {

bool strait_open(const Scene& scene) {
    return strait_open(sea_view(scene));
}

// pending: burning
std::vector<Frame> smoke_frames(const GameData& data, SpriteTables& sprites, std::uint32_t size) {
    auto frames = load_sprite(data, sprites, "SMOKE" + std::to_string(size), true, 38, 0);
    return frames ? std::move(*frames) : std::vector<Frame>{};
}

// pending: computer players
Computer new_computer(const Scene&, SidePair side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

void closing_step(Scene&, const GameData&, SpriteTables&) {}

} // namespace saltmarch
