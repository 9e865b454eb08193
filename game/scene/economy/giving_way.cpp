/*
 * Finds a cell for a ship to step onto when it must make room. pick_aside_cell walks the cells
 * that neighbour_cells lists, tests each with cell_free_for_ship, and draws one from the free ones
 * or, failing those, from cells held by lower-priority ships of the same owner. Occupancy comes
 * from scanning the scene's object list, so answers hold only until an object moves. The draw
 * works on generator state in the ship and in the scene's tick, which is why picking a cell takes
 * a mutable scene.
 */
#include "game/scene/economy/giving_way.hpp"

#include "game/scene/economy/yard.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Gives 0 outside the grid and where the word table is too short. navigable takes a 0 word as
// passable, so its in_map test has to come first.
std::uint32_t terrain_at(const Scene& scene, std::int64_t x, std::int64_t y) {
    const TerrainGrid& t = scene.map.terrain;
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    return i < t.words.size() ? t.words[i] : 0;
}

std::optional<std::size_t> first_ship_on(const Scene& scene, CellXY cell) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (occupied_cell(scene.objects[i]) == cell) return i;
    return std::nullopt;
}

bool navigable(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (!in_map(scene, x, y)) return false;
    std::uint32_t word = terrain_at(scene, x, y);
    // Bits 4 to 7 hold the kind: a word of 0x50 gives kind 5, which is closed like 4 and 6. Bit 3
    // closes a cell whatever its kind.
    std::uint32_t kind = (word >> 4) & 0xF;
    return (word & 8) == 0 && !(kind >= 4 && kind <= 6);
}

// The corners passed on a diagonal move, as offsets from the target.
std::pair<CellXY, CellXY> corners(std::uint8_t direction) {
    switch (direction) {
    case 3:
        return {{0, 1}, {1, 0}};
    case 5:
        return {{1, 0}, {0, -1}};
    case 7:
        return {{0, -1}, {-1, 0}};
    default:
        return {{-1, 0}, {0, 1}};
    }
}

std::uint32_t draw_for(Scene& scene, std::size_t ship) {
    Object& o = scene.objects[ship];
    return ship_random(o.ship->lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
}

} // namespace

std::vector<NeighbourCell> neighbour_cells(const Scene& scene, std::size_t ship) {
    std::vector<NeighbourCell> out;
    if (ship >= scene.objects.size()) return out;
    CellXY c = position_cell(scene.objects[ship]);
    // Clamping moves the window but keeps it three cells wide. A ship at x = 0 gets x from 0 to 2,
    // and at x = 2 the offset is 2, outside the code table, so the direction stays 255.
    std::int64_t x0 = std::max<std::int64_t>(std::int64_t{c.first} - 1, 0);
    std::int64_t y0 = std::max<std::int64_t>(std::int64_t{c.second} - 1, 0);
    for (std::int64_t y = y0; y < y0 + 3; ++y) {
        for (std::int64_t x = x0; x < x0 + 3; ++x) {
            if (!in_map(scene, x, y) || (x == c.first && y == c.second)) continue;
            std::int64_t dx = x - c.first;
            std::int64_t dy = y - c.second;
            std::uint8_t direction = 255;
            static constexpr std::uint8_t codes[3][3] = {{3, 2, 1}, {4, 255, 0}, {5, 6, 7}};
            if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) direction = codes[dy + 1][dx + 1];
            out.push_back(
                {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, direction});
        }
    }
    return out;
}

bool cell_free_for_ship(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                        std::uint8_t direction) {
    if (!navigable(scene, x, y)) return false;
    const Object& s = scene.objects[ship];
    std::uint32_t kind = (terrain_at(scene, x, y) >> 4) & 0xF;
    if (kind == 3 && s.ship && (s.ship->kind == 2 || s.ship->kind == 3 || s.ship->kind == 5))
        return false;
    CellXY target{x, y};
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (occupied_cell(scene.objects[i]) != target) continue;
        if (i == ship) break;
        return false;
    }
    if (direction == 0 || direction == 2 || direction == 4 || direction == 6) return true;
    auto [first, second] = corners(direction);
    CellXY a{x + first.first, y + first.second};
    CellXY b{x + second.first, y + second.second};
    if (!in_map(scene, a.first, a.second) || !in_map(scene, b.first, b.second)) return true;
    // A diagonal step is refused when the ship on this corner is in move state 6 and its grapple
    // or ram partner stands on the other corner, as the path would cut between the two. From (4,
    // 4) to (5, 3), direction 1, the corners are (4, 3) and (5, 4).
    auto k = first_ship_on(scene, a);
    if (!k) return true;
    const Ship& ks = *scene.objects[*k].ship;
    std::optional<ObjectId> partner;
    if (ks.grapple)
        partner = ks.grapple->with;
    else if (ks.ram_run)
        partner = ks.ram_run->target;
    if (ks.move_state != 6 || !partner) return true;
    const Object* p = object_by_id(scene.objects, *partner);
    return !(p != nullptr && p->ship && occupied_cell(*p) == b);
}

std::optional<CellXY> pick_aside_cell(Scene& scene, std::size_t ship, std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return std::nullopt;
    std::vector<CellXY> free;
    std::vector<CellXY> taken;
    for (const NeighbourCell& n : neighbour_cells(scene, ship)) {
        if (cell_free_for_ship(scene, ship, n.cell.first, n.cell.second, n.direction)) {
            free.push_back(n.cell);
            continue;
        }
        if (!navigable(scene, n.cell.first, n.cell.second)) continue;
        auto other = first_ship_on(scene, n.cell);
        if (!other) continue;
        const Object& o = scene.objects[*other];
        if (o.owner == scene.objects[ship].owner && o.ship->priority < priority)
            taken.push_back(n.cell);
    }
    // Cells held by other ships count only when no cell is free. With both lists empty the
    // function returns before drawing; with three cells a draw of 7 picks index 1.
    const std::vector<CellXY>& pool = free.empty() ? taken : free;
    if (pool.empty()) return std::nullopt;
    std::uint32_t value = draw_for(scene, ship);
    auto n = static_cast<std::uint32_t>(pool.size());
    return pool[value < n ? value : value % n];
}

std::uint8_t grown_patience(std::uint8_t patience) {
    if (patience >= 200) return patience;
    // The cap is applied before narrowing, so the byte cannot wrap: 60 grows to 180, then 540 is
    // cut to 255, which the test above leaves alone from then on.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{patience} * 3, 255));
}

} // namespace saltmarch
