/*
 * Gives a walker its private map and picks its way through it. The grid holds half cells, two by
 * two to a map cell, with 0 for open and a negative value for closed. spawn_walker fills it from
 * terrain and coast shape; walker_refresh_grid later redoes the part near the walker, adding ships
 * and buildings. walker_walk searches copies of the grid and leaves its result in the walker's
 * state, path and destination. Jams list the walkers on one map cell, so a change of cell goes
 * through leave_jam, jam_at and add_jam_member in that order.
 */
#include "game/scene/creatures/walker_grid.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <algorithm>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// The rows stand in the order walker_kind indexes them. The values follow WalkerKind's field order
// without names, so moving a field in the struct shifts what they mean.
constexpr std::array<WalkerKind, 3> kinds{{
    {"CLPSPR",
     70,
     30000,
     true,
     6,
     12,
     38,
     22,
     54,
     22,
     6,
     11,
     {{{30, 14}, {44, 11}, {51, 6}, {44, 0}, {31, 0}, {18, 0}, {11, 4}, {16, 11}}}},
    {"MNTSPR",
     71,
     16000,
     false,
     5,
     12,
     -1,
     20,
     -1,
     20,
     8,
     10,
     {{{44, 15}, {48, 8}, {40, 3}, {27, 0}, {27, 0}, {14, 13}, {20, 18}, {31, 16}}}},
    {"AMZSPR",
     72,
     12000,
     false,
     3,
     9,
     -1,
     19,
     -1,
     19,
     9,
     18,
     {{{45, 19}, {41, 14}, {31, 10}, {20, 11}, {16, 17}, {19, 23}, {29, 24}, {39, 24}}}},
}};

bool inside_grid(const CellRect& area, Cell half) {
    return half.x >= 0 && half.y >= 0 && half.x < 2 * area.w && half.y < 2 * area.h;
}

// Two halves to a map cell make rows of 2 * area.w: with a width of 10, half (3, 2) is at 3 + 2 *
// 20 = 43. A negative half would wrap to a huge index, so inside_grid has to pass first.
std::size_t half_index(const CellRect& area, Cell half) {
    return static_cast<std::size_t>(half.x) +
           static_cast<std::size_t>(half.y) * 2U * static_cast<std::size_t>(area.w);
}

void set_half(Walker& walker, const CellRect& area, Cell half, std::int16_t value) {
    if (!inside_grid(area, half)) return;
    std::size_t i = half_index(area, half);
    if (i < walker.halves.size()) walker.halves[i] = value;
}

// The walker's grid as a search grid over a copy of its halves.
struct GridCopy {
    std::vector<std::int16_t> cells;
    WalkGrid grid;
    // walk_search leaves its numbers in the grid it is given, so searching the walker's own halves
    // would overwrite the open and closed marks. Each search in walker_walk makes a fresh copy.
    GridCopy(const Walker& walker, const CellRect& area) : cells(walker.halves) {
        grid.width = 2 * area.w;
        grid.height = 2 * area.h;
        grid.cells = cells;
    }
};

} // namespace

bool covers(const Object& o, std::int32_t x, std::int32_t y) {
    std::uint32_t type = o.kind.class_id;
    std::int32_t size = is_settlement(type) ? 2 : 1;
    return x >= o.cell.x && x < o.cell.x + size && y >= o.cell.y && y < o.cell.y + size;
}

const WalkerKind& walker_kind(std::uint32_t type) {
    return kinds[type == 500 ? 0 : type == 501 ? 1 : 2];
}

// The mask is symmetric about (6, 6). reach is how many columns it extends to either side at row
// distance d, and -1 leaves the row empty. For a wide walker row 1 has d = 5 and reach 3, so
// columns 3 to 9 are inside.
std::uint8_t walker_pattern(bool wide, std::int32_t row, std::int32_t column) {
    if (row < 0 || row > 12 || column < 0 || column > 12) return 0;
    if (row == 6 && column == 6) return 2;
    std::int32_t d = row < 6 ? 6 - row : row - 6;
    std::int32_t reach = 0;
    if (wide) {
        reach = d <= 3 ? 5 : d == 4 ? 4 : d == 5 ? 3 : -1;
    } else {
        reach = d <= 2 ? 4 : d == 3 ? 3 : d == 4 ? 2 : -1;
    }
    std::int32_t dx = column < 6 ? 6 - column : column - 6;
    return dx <= reach ? 1 : 0;
}

// The low four bits must be 8, bits 20 to 23 must not be 1, and nothing may be set above bit 23:
// 0x000008 passes, 0x100008 and 0x1000008 do not.
bool walkable_word(std::uint32_t word) {
    return (word & 0xFU) == 8 && ((word >> 20) & 0xFU) != 1 && word <= 0xFFFFFFU;
}

bool walkable_land(const Scene& scene, std::int32_t x, std::int32_t y) {
    if (!in_map(scene, x, y)) return false;
    const TerrainGrid& t = scene.map.terrain;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    // The column is held to the terrain's own width too, because one past the end of a row would
    // otherwise read a word of the next row.
    if (x >= static_cast<std::int64_t>(t.width) || i >= t.words.size()) return false;
    return walkable_word(t.words[i]);
}

std::uint8_t tile_shape(std::uint32_t tile) {
    if (tile <= 1) return 0;
    if (tile <= 6) return 9;
    if (tile <= 11) return 3;
    if (tile <= 16) return 12;
    if (tile <= 21) return 6;
    if (tile <= 29) return 0;
    if (tile <= 31) return 8;
    if (tile <= 33) return 2;
    if (tile <= 36) return 1;
    if (tile <= 41) return 4;
    return 0;
}

std::uint8_t shape_mask(const Scene& scene, std::int32_t x, std::int32_t y) {
    const CellGrid& g = scene.map.map_grid;
    // A cell without usable data gives 0, which shape_halves reads as fully open. The callers here
    // therefore ask walkable_land first.
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= g.width ||
        static_cast<std::uint32_t>(y) >= g.height || g.layers == 0 ||
        std::size_t{g.width} * g.height > g.cells.size())
        return 0;
    return tile_shape(
        grid_pair(g, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).first);
}

// Bits 1 and 8 block the whole cell, bit 2 the two right halves, bit 4 the two lower ones. Mask 6
// leaves only the upper-left half open, and that half is open whenever any is.
std::array<bool, 4> shape_halves(std::uint8_t mask) {
    if ((mask & 9U) != 0) return {true, true, true, true};
    return {false, (mask & 3U) != 0, (mask & 12U) != 0, (mask & 6U) != 0};
}

// Labels the map's land and boxes the cells that share this cell's label. If the cell is off the
// map or the labels cannot be used, the box is the single cell, so it is never empty.
CellRect land_region_bounds(const Scene& scene, std::int32_t x, std::int32_t y) {
    CellRect box = CellRect::from_size(x, y, 1, 1);
    if (!in_map(scene, x, y)) return box;
    const std::size_t w = scene.width();
    const std::size_t h = scene.height();
    // The land grid is laid out by the tile map; the labels are read by the
    // map's own cells, so the two must agree.
    if (scene.map.map_grid.width != w || scene.map.map_grid.height != h) return box;
    std::vector<std::int32_t> labels = label_regions(
        collect_land_cells(scene), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    if (labels.size() < w * h) return box;
    std::int32_t own = labels[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
    std::int32_t x0 = x;
    std::int32_t y0 = y;
    std::int32_t x1 = x;
    std::int32_t y1 = y;
    for (std::size_t row = 0; row < h; ++row)
        for (std::size_t col = 0; col < w; ++col) {
            if (labels[row * w + col] != own) continue;
            x0 = std::min(x0, static_cast<std::int32_t>(col));
            x1 = std::max(x1, static_cast<std::int32_t>(col));
            y0 = std::min(y0, static_cast<std::int32_t>(row));
            y1 = std::max(y1, static_cast<std::int32_t>(row));
        }
    return CellRect::from_size(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Jams take ids from the same run as objects. The id is not reserved: two calls with nothing
// inserted between them return the same one.
ObjectId next_creature_id(const Scene& scene) {
    ObjectId largest = no_object;
    for (const Object& o : scene.objects)
        largest = std::max(largest, o.id);
    for (const Jam& j : scene.combat.jams)
        largest = std::max(largest, j.id);
    return id_after(largest);
}

CellRect walker_area(const Walker& walker) {
    return walker.grid.value_or(CellRect::from_size(0, 0, 0, 0));
}

Cell half_map_cell(const Walker& walker, Cell half) {
    CellRect a = walker_area(walker);
    return {a.x + half.x / 2, a.y + half.y / 2};
}

// A map cell is 64 pixels and a half 32, with 16 to its middle: origin column 3 and half 5 give
// 192 + 160 + 16 = 368.
Pixel half_centre(const Walker& walker, Cell half) {
    CellRect a = walker_area(walker);
    return {a.x * 64 + half.x * 32 + 16, a.y * 64 + half.y * 32 + 16};
}

std::int16_t half_value(const Walker& walker, Cell half) {
    CellRect a = walker_area(walker);
    if (!inside_grid(a, half)) return -1;
    std::size_t i = half_index(a, half);
    return i < walker.halves.size() ? walker.halves[i] : std::int16_t{-1};
}

// With the origin at column 14, map column 20 becomes half 12. Nothing is clamped, so cells before
// the origin give negative halves, which half_value reports as -1.
Cell map_cell_half(const Walker& walker, Cell cell) {
    CellRect a = walker_area(walker);
    return {(cell.x - a.x) * 2, (cell.y - a.y) * 2};
}

// Opens an empty jam when the cell has none. leave_jam drops a jam only when someone leaves it, so
// the caller has to add a member next. The push_back can move the list; hold on to ids, not
// references.
ObjectId jam_at(Scene& scene, std::int32_t x, std::int32_t y) {
    for (const Jam& j : scene.combat.jams)
        if (j.cell == Cell{x, y}) return j.id;
    Jam jam{};
    jam.id = next_creature_id(scene);
    jam.cell = {x, y};
    scene.combat.jams.push_back(jam);
    return jam.id;
}

void add_jam_member(std::vector<Jam>& jams, ObjectId jam, ObjectId walker) {
    for (Jam& j : jams) {
        if (j.id != jam) continue;
        if (j.members.size() < 100 &&
            std::find(j.members.begin(), j.members.end(), walker) == j.members.end())
            j.members.push_back(walker);
        return;
    }
}

void leave_jam(std::vector<Jam>& jams, ObjectId jam, ObjectId walker) {
    auto it = std::find_if(jams.begin(), jams.end(), [jam](const Jam& j) { return j.id == jam; });
    if (it == jams.end()) return;
    std::erase(it->members, walker);
    std::erase_if(jams, [jam](const Jam& j) { return j.id == jam && j.members.empty(); });
}

std::optional<std::size_t> walker_index(const Scene& scene, ObjectId id) {
    const auto& w = scene.combat.walkers;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i].id == id) return i;
    return std::nullopt;
}

// Nothing is added to the scene before new_object succeeds, so a failure leaves no walker, jam or
// object behind. `start` counts half cells from the origin worked out here.
std::pair<bool, std::size_t> spawn_walker(Scene& scene, std::optional<ObjectId> lair,
                                          std::uint32_t type, std::int32_t x, std::int32_t y,
                                          std::optional<Cell> start, const GameData&,
                                          SpriteTables&) {
    CellRect region = land_region_bounds(scene, x, y);
    ObjectId id = next_creature_id(scene);
    std::int32_t ox = std::max(region.x - 6, 0);
    std::int32_t oy = std::max(region.y - 6, 0);
    Cell half = start.value_or(Cell{(x - ox) * 2, (y - oy) * 2});
    std::int32_t cx = ox + half.x / 2;
    std::int32_t cy = oy + half.y / 2;
    ObjectRecord record{
        {type, 0, 0, 0, static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), 0, 0},
        id.value,
        type};
    auto made = new_object(tick_animations(scene), record);
    if (!made || !*made) return {false, 0};
    Object object = std::move(**made);

    // The extra 13 cells are six before the region and seven after it, room for the search mask at
    // the region's edges unless the map ends first. A region at column 20, 10 wide, gives ox = 14
    // and w = 23.
    std::int32_t w =
        std::max(std::min(static_cast<std::int32_t>(scene.width()) - ox, region.w + 13), 0);
    std::int32_t h =
        std::max(std::min(static_cast<std::int32_t>(scene.height()) - oy, region.h + 13), 0);
    Walker walker{};
    walker.id = id;
    walker.lair = lair.value_or(no_lair);
    walker.grid = CellRect::from_size(ox, oy, w, h);
    walker.halves.assign(static_cast<std::size_t>(2 * w) * static_cast<std::size_t>(2 * h), 0);
    for (std::int32_t gy = 0; gy < h; ++gy)
        for (std::int32_t gx = 0; gx < w; ++gx) {
            std::array<bool, 4> blocked{true, true, true, true};
            if (walkable_land(scene, ox + gx, oy + gy))
                blocked = shape_halves(shape_mask(scene, ox + gx, oy + gy));
            for (std::int32_t k = 0; k < 4; ++k)
                set_half(walker, *walker.grid, {2 * gx + k % 2, 2 * gy + k / 2},
                         blocked[static_cast<std::size_t>(k)] ? std::int16_t{-1} : std::int16_t{0});
        }
    walker.half = half;
    walker.pos = half_centre(walker, half);
    walker.life = walker_kind(type).life;
    walker.pct = 100;
    walker.state = WalkerState::Appearing;
    object.x = static_cast<float>(walker.pos.x);
    object.y = static_cast<float>(walker.pos.y);
    // The object has to be in the scene before jam_at runs: a new jam takes the next free id,
    // which would otherwise be the walker's own.
    insert_object(scene, std::move(object));

    walker.jam = jam_at(scene, cx, cy);
    add_jam_member(scene.combat.jams, walker.jam, id);
    walker.rng = object_seed(id, scene.tick.rnd_init, scene.tick.rng);
    scene.combat.walkers.push_back(std::move(walker));
    std::size_t index = scene.combat.walkers.size() - 1;

    walker_sound(scene, index, type, WalkerSounds::Appear);
    // The value is thrown away, but the draw moves the walker's random sequence on; without it the
    // later draws would come out differently.
    draw(scene.combat.walkers[index].rng);
    walker_sprite(scene, index);
    walker_animate(scene, index);
    return {true, index};
}

// The shortest signed turn; an exact half turn comes out as 4. From 7 to 0, d is -4, m is 4 and
// the turn 1. The + 8 is needed because % keeps the sign of d.
std::int32_t walker_turn(std::int32_t from, std::int32_t to) {
    std::int32_t d = to - from + 3;
    std::int32_t m = ((d % 8) + 8) % 8;
    return m - 3;
}

// The land creatures' walk from their heading: the path from the heading
// toward the goal (or the nearest end cell of a pursuit), else the flood
// down the walker's area.
void walker_walk(Scene& scene, std::size_t index, bool turn_first) {
    if (index >= scene.combat.walkers.size()) return;
    Walker& w = scene.combat.walkers[index];
    CellRect area = walker_area(w);
    w.path.clear();
    std::optional<WalkPath> path;
    // A pursuit is tried once, since pursue is cleared whether or not a path is found. With no end
    // cell, or only the walker's own half, path stays empty and the random choice below takes
    // over.
    if (w.pursue) {
        w.dest = w.pursue_to;
        GridCopy approach(w, area);
        auto near = near_end_cell(approach.grid, w.half, w.dest, w.heading, 5);
        if (near) {
            w.dest = *near;
            if (w.dest != w.half) {
                GridCopy search(w, area);
                path = find_walk_path(search.grid, w.half, w.dest, w.heading);
            }
        }
        w.pursue = false;
    }
    if (!path) {
        // A flood with no goal, as (-1, -1) lies outside the grid. Halves it reached hold a value
        // above 0 afterwards, which the candidates must have.
        GridCopy flood(w, area);
        walk_search(flood.grid,
                    CellRect::from_corners(0, 0, flood.grid.width - 1, flood.grid.height - 1),
                    w.half, {-1, -1}, 14, no_direction, 0);
        struct Candidate {
            Cell half;
            std::uint32_t weight;
        };
        std::vector<Candidate> candidates;
        bool wide = true;
        if (const Object* o = object_by_id(scene.objects, w.id))
            wide = walker_kind(o->kind.class_id).wide;
        // The window runs from 13 halves before the walker's to 12 after it, two halves to a mask
        // row or column. Asking for 1 leaves out the mask's centre and with it the walker's own
        // half.
        for (std::int32_t wy = 0; wy < 26; ++wy)
            for (std::int32_t wx = 0; wx < 26; ++wx) {
                Cell h{w.half.x - 13 + wx, w.half.y - 13 + wy};
                if (!flood.grid.inside(h.x, h.y)) continue;
                if (walker_pattern(wide, wy / 2, wx / 2) != 1) continue;
                if (flood.grid.at(h.x, h.y) <= 0) continue;
                Cell cell = half_map_cell(w, h);
                std::uint32_t weight = 0;
                if (in_map(scene, cell.x, cell.y)) {
                    const TerrainGrid& t = scene.map.terrain;
                    std::size_t i = static_cast<std::size_t>(cell.y) * t.width +
                                    static_cast<std::size_t>(cell.x);
                    if (i < t.words.size() && (t.words[i] & 0xFU) == 8) weight = 10;
                }
                candidates.push_back({h, weight});
            }
        std::uint32_t total = 0;
        for (const Candidate& c : candidates)
            total += c.weight;
        // Draws by weight until a candidate can be reached. With weights 10, 10, 10 a draw of 14
        // stops at the second, where the sum is 20. A failed pick loses its place and its weight,
        // so total stays the sum of the rest, and the test for 0 keeps % from dividing by zero.
        while (!candidates.empty() && total > 0) {
            std::uint32_t r = draw(w.rng) % total;
            std::uint32_t sum = 0;
            std::size_t pick = candidates.size() - 1;
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                sum += candidates[k].weight;
                if (sum >= r) {
                    pick = k;
                    break;
                }
            }
            w.dest = candidates[pick].half;
            GridCopy search(w, area);
            path = find_walk_path(search.grid, w.half, w.dest, w.heading);
            if (path) break;
            total -= candidates[pick].weight;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    if (!path) {
        w.state = WalkerState::Idle;
    } else {
        // The direction of the first move is in the second entry; walking_step uses up the first
        // without a move.
        std::int32_t f = path->size() >= 2 ? (*path)[1].dir : 0;
        std::int32_t t = walker_turn(w.heading, f);
        if (turn_first && t != 0) {
            std::int32_t to = w.heading + t;
            w.turn_to = static_cast<std::uint8_t>(to < 0 ? 7 : to >= 8 ? 0 : to);
            w.state = WalkerState::Turning;
            w.crowded = false;
            // The path is dropped but its end is kept as a pursuit, so the next call heads for the
            // same half instead of drawing another.
            w.pursue = true;
            w.pursue_to = w.dest;
        } else {
            w.state = WalkerState::Walking;
            w.path = std::move(*path);
        }
    }
    w.step = 0;
    w.moving = false;
    walker_sprite(scene, index);
}

// Redoes the halves under the mask, centre included, from what stands there now. Halves further
// off keep what they last held.
void walker_refresh_grid(Scene& scene, std::size_t index) {
    if (index >= scene.combat.walkers.size()) return;
    Walker& w = scene.combat.walkers[index];
    if (!w.grid) return;
    const CellRect area = *w.grid;
    bool wide = true;
    if (const Object* o = object_by_id(scene.objects, w.id))
        wide = walker_kind(o->kind.class_id).wide;
    std::int32_t cc = w.half.x / 2;
    std::int32_t cr = w.half.y / 2;
    for (std::int32_t j = 0; j < 13; ++j)
        for (std::int32_t i = 0; i < 13; ++i) {
            if (walker_pattern(wide, j, i) == 0) continue;
            std::int32_t gx = cc - 6 + i;
            std::int32_t gy = cr - 6 + j;
            if (gx < 0 || gy < 0 || gx >= area.w || gy >= area.h) continue;
            std::int32_t mx = area.x + gx;
            std::int32_t my = area.y + gy;
            bool ship = false;
            for (const Object& o : scene.objects) {
                if (!o.ship || position_cell(o) != Cell{mx, my} || repairing_ashore(o)) continue;
                ship = true;
                break;
            }
            const Object* building = nullptr;
            for (const Object& o : scene.objects) {
                if (!is_building_like(o) || !covers(o, mx, my)) continue;
                building = &o;
                break;
            }
            std::array<bool, 4> blocked{true, true, true, true};
            if (!ship && building == nullptr && walkable_land(scene, mx, my))
                blocked = shape_halves(shape_mask(scene, mx, my));
            if (!ship && building != nullptr && gy < area.h - 1) {
                std::uint32_t t = building->kind.class_id;
                // These types also close the halves beside and below them. For gx = 4 and gy = 3
                // those are (10, 7), (7, 7), (8, 8) and (9, 8).
                if (t == 66 || t == 67 || (t >= 70 && t <= 72)) {
                    if (gx + 1 < area.w) set_half(w, area, {2 * (gx + 1), 2 * gy + 1}, -2);
                    if (gx - 1 >= 0) set_half(w, area, {2 * (gx - 1) + 1, 2 * gy + 1}, -2);
                    set_half(w, area, {2 * gx, 2 * gy + 2}, -2);
                    set_half(w, area, {2 * gx + 1, 2 * gy + 2}, -2);
                }
            }
            for (std::int32_t k = 0; k < 4; ++k) {
                Cell h{2 * gx + k % 2, 2 * gy + k / 2};
                // The loop runs row by row from the left, so a -2 set to the right or below is
                // still ahead and becomes -1 here if the mask holds it, even on open land. The one
                // on the left is already passed and stays -2 until a later refresh. walking_step
                // accepts only 0, so both count as closed.
                bool marked = half_value(w, h) == -2;
                set_half(w, area, h,
                         blocked[static_cast<std::size_t>(k)] || marked ? std::int16_t{-1}
                                                                        : std::int16_t{0});
            }
        }
    if (w.state != WalkerState::Walking || w.path.empty()) return;
    if (w.step >= 1 && w.step - 1 >= w.path.size()) return;
    // Only entries still ahead matter. One closed half sets blocked, and walking_step then ends
    // the walk at the next half centre.
    for (std::size_t k = static_cast<std::size_t>(w.step); k < w.path.size(); ++k) {
        Cell h{w.path[k].x, w.path[k].y};
        if (!inside_grid(area, h) || half_value(w, h) == -1) w.blocked = true;
    }
}

} // namespace saltmarch
