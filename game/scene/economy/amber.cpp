/*
 * Chooses the picture of an amber deposit and the water cell where a ship lies beside one. The
 * picture depends on two numbers, a size from the amount left and a family from the map tile under
 * the deposit, and refresh_amber_picture combines them to replace the object's frames. The mooring
 * search is separate: it gathers the usable neighbours of a cell and returns the one nearest to
 * the ship.
 */
#include "game/scene/economy/amber.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/quay.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace saltmarch {

namespace {

constexpr std::uint32_t family_of_tile(std::uint32_t v) {
    if (v == 6) return 1;
    if (v >= 7 && v <= 10) return 2;
    if (v == 11) return 3;
    if (v >= 12 && v <= 15) return 4;
    if (v == 16) return 5;
    if (v >= 17 && v <= 20) return 6;
    if (v == 21) return 7;
    // Tiles 30 to 41 map one to one onto families 8 to 19.
    if (v >= 30 && v <= 41) return v - 22;
    return 0;
}

// Reading past the end gives 0, so a mask shorter than the map counts as no water and as not
// shallow.
std::uint8_t grid_at(const std::vector<std::uint8_t>& grid, std::size_t i) {
    return i < grid.size() ? grid[i] : 0;
}

} // namespace

std::uint32_t amber_picture_size(const Deposit& deposit) {
    if (!deposit.remaining) return 3;
    std::int64_t whole = saturating_cast<std::int64_t>(*deposit.remaining);
    // The share is taken of 1000 in whole percent: 359 left gives 35 and size 1, 360 gives 36 and
    // size 2, 710 gives 71 and size 3.
    std::int64_t p = whole * 100 / 1000;
    if (p < 36) return 1;
    if (p < 71) return 2;
    return 3;
}

std::uint32_t amber_picture_family(const Scene& scene, const Object& object) {
    std::uint32_t x = object.word(6);
    std::uint32_t y = object.word(7);
    const CellGrid& grid = scene.map.map_grid;
    if (x >= grid.width || y >= grid.height) return 0;
    std::size_t i = x + std::size_t{y} * grid.width;
    if (i >= grid.cells.size()) return 0;
    // Only the low byte of the map cell is the tile number; the higher bits are masked off.
    return family_of_tile(grid.cells[i] & 0xFFU);
}

void refresh_amber_picture(Scene& scene, std::size_t index, const GameData&, SpriteTables&) {
    if (index >= scene.objects.size()) return;
    Object& object = scene.objects[index];
    if (!std::holds_alternative<ObjectKind::Amber>(object.kind.value)) return;
    if (!object.deposit) {
        object.frames.clear();
        return;
    }
    std::uint32_t size = amber_picture_size(*object.deposit);
    std::uint32_t family = amber_picture_family(scene, object);
    auto picture = amber_frames(tick_animations(scene), family, size);
    // With no picture for this family and size the old frames stay, whereas an object without a
    // deposit loses its frames above.
    if (!picture || picture->empty()) return;
    scene.objects[index].frames = std::move(*picture);
}

std::optional<Cell> deposit_mooring_cell(const Scene& scene, std::size_t ship, std::int32_t a,
                                         std::int32_t b) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return std::nullopt;
    const Object& object = scene.objects[ship];
    const CellMasks& masks = scene.map.masks;
    bool deep = deep_draught(object.ship->kind);
    static constexpr std::array<Cell, 4> beside{Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}};
    // At most one per side: kept on the stack, the gatherers ask every step.
    std::array<Cell, 4> candidates{};
    std::size_t count = 0;
    for (Cell d : beside) {
        std::int64_t x = std::int64_t{a} + d.x;
        std::int64_t y = std::int64_t{b} + d.y;
        if (x < 0 || y < 0 || x >= masks.width || y >= masks.height) continue;
        std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * masks.width;
        std::uint8_t water = grid_at(masks.sea, i);
        if (water == 0) continue;
        // A deep ship is refused a cell only when bit 0 of its sea value is set and the shallow
        // mask marks it too.
        if (deep && (water & 1U) != 0 && grid_at(masks.shallow, i) != 0) continue;
        candidates[count++] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
    if (count == 0) return std::nullopt;
    if (count == 1) return candidates.front();
    Cell from = object.cell;
    if (!is_building_like(object)) from = position_cell(object);
    std::optional<Cell> best;
    std::int64_t best_distance = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Cell c = candidates[k];
        // The candidates are distinct, so of two or more at least one is left after this skip and
        // best gets a value.
        if (c == Cell{0, 0}) continue;
        std::int64_t dx = std::llabs(std::int64_t{c.x} - from.x);
        std::int64_t dy = std::llabs(std::int64_t{c.y} - from.y);
        // The longer side plus half the shorter, rounded down, stands in for the true distance: 5
        // and 3 give (10 + 3) / 2 = 6.
        std::int64_t distance = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
        // The strict comparison lets the earlier entry of beside win a tie, so the order of that
        // array decides between equal cells.
        if (!best || distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace saltmarch
