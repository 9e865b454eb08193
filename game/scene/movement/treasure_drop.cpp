/*
 * Turns a point at 64 units a cell into the nearest cell open in the scene's clear mask, and
 * places a 700 record object there with the treasure's kind, parameter and amount.
 */
#include "game/scene/movement/treasure_drop.hpp"

#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/placing.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

void drop_treasure_near(Scene& scene, Treasure treasure, float x, float y, const GameData& data,
                        SpriteTables& sprites) {
    std::int32_t cx = saturating_cast<std::int32_t>(x / 64.0F);
    std::int32_t cy = saturating_cast<std::int32_t>(y / 64.0F);
    auto cell = nearest_open_cell(scene.map.masks.clear, scene.width(), scene.height(), cx, cy);
    // With no open cell the treasure is gone: nothing is placed and the caller is not told.
    if (!cell) return;
    std::vector<std::uint32_t> words(12, 0);
    words[0] = 700;
    words[4] = treasure.kind;
    words[5] = 0xFFFFFFFFU;
    words[7] = treasure.param;
    words[8] = treasure.amount;
    words[9] = static_cast<std::uint32_t>(cell->x);
    words[10] = static_cast<std::uint32_t>(cell->y);
    (void)place_record_object(scene, 700, std::move(words), data, sprites);
}

} // namespace saltmarch
