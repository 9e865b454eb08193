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

// pending: hazards
void wake_hazard(Scene&, ObjectId, const GameData&, SpriteTables&) {}

// pending: sheep pieces
std::vector<std::uint32_t> sheep_step(std::int32_t col, std::int32_t row,
                                      const std::array<std::uint8_t, 16>& pen) {
    constexpr std::array<CellXY, 8> steps{
        {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    std::vector<std::uint32_t> headings;
    for (std::uint32_t d = 0; d < 8; ++d) {
        const std::int64_t c = std::int64_t{col} + steps[d].first;
        const std::int64_t r = std::int64_t{row} + steps[d].second;
        if (c >= 0 && c < 4 && r >= 0 && r < 4 && pen[static_cast<std::size_t>(c + r * 4)] != 1)
            headings.push_back(d);
    }
    return headings;
}

// pending: leviathans
bool leviathan_cell_free(const Scene& scene, bool, ObjectId, std::int32_t x, std::int32_t y, bool,
                         bool) {
    if (!in_map(scene, x, y)) return false;
    const std::size_t index =
        static_cast<std::size_t>(x) + std::size_t{scene.width()} * static_cast<std::size_t>(y);
    return index < scene.map.masks.sea.size() && scene.map.masks.sea[index] == 1;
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

// pending: terrain refresh
void refresh_cell_terrain(Scene&, const std::vector<DugCell>&, const GameData&, SpriteTables&) {}

void closing_step(Scene&, const GameData&, SpriteTables&) {}

} // namespace saltmarch
