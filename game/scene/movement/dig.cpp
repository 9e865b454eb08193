/*
 * Digging clears the struck cell on layer 0 and on layers 2 to 7, then chooses new tiles for the
 * cells around it. dig_cell drives this layer by layer: it notes corners at the map border, clears
 * the cell and the neighbours sharing a corner with it, and has reshape_around rebuild them. For
 * that, edge_mask gathers what the surrounding tiles give, and mask_class and class_tiles turn the
 * result into a tile. Grid writes go through put_dug, which takes effect at once and logs the
 * change, so later steps read what earlier ones wrote. The order of neighbours therefore affects
 * both the masks and the random draws.
 */
#include "game/scene/movement/dig.hpp"

#include "game/scene/rng.hpp"

#include <algorithm>
#include <cstddef>

namespace saltmarch {

namespace {

// ---- Tile classes by shaped kind ----

inline constexpr std::uint8_t no_class = 0xFF;

// Both ends are inclusive: {2, 6, 1} puts tiles 2 to 6 in class 1.
struct ClassRange {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t shape_class;
};

// Expands ranges into a table indexed by tile. Limit is one more than the highest tile, and
// because the tables are constexpr, a range running past it fails to compile. Index 0 stays
// no_class since the ranges start at 1.
template <std::size_t Limit, std::size_t N>
constexpr std::array<std::uint8_t, Limit> class_table(const ClassRange (&ranges)[N]) {
    std::array<std::uint8_t, Limit> table{};
    table.fill(no_class);
    for (const ClassRange& r : ranges)
        for (std::size_t t = r.first; t <= r.last; ++t)
            table[t] = r.shape_class;
    return table;
}

// The last tile of each kind is a second class 0 tile, here 44. It is recognised when read from
// the grid, but the choice tables list only the first one, so re-tiling does not draw it.
constexpr ClassRange kind4_ranges[] = {{1, 1, 0},    {2, 6, 1},    {7, 11, 4},   {12, 16, 2},
                                       {17, 21, 3},  {22, 23, 9},  {24, 25, 12}, {26, 27, 10},
                                       {28, 29, 11}, {30, 31, 5},  {32, 33, 7},  {34, 36, 8},
                                       {37, 41, 6},  {42, 42, 13}, {43, 43, 14}, {44, 44, 0}};
constexpr ClassRange kind5_ranges[] = {{1, 1, 0},    {2, 4, 1},    {5, 7, 4},    {8, 10, 2},
                                       {11, 13, 3},  {14, 15, 9},  {16, 17, 12}, {18, 19, 10},
                                       {20, 21, 11}, {22, 23, 5},  {24, 25, 7},  {26, 28, 8},
                                       {29, 31, 6},  {32, 32, 13}, {33, 33, 14}, {34, 34, 0}};
constexpr ClassRange kind6_ranges[] = {{1, 1, 0},    {2, 4, 1},    {5, 7, 4},    {8, 10, 2},
                                       {11, 13, 3},  {14, 14, 9},  {15, 15, 12}, {16, 16, 10},
                                       {17, 17, 11}, {18, 19, 5},  {20, 21, 7},  {22, 24, 8},
                                       {25, 27, 6},  {28, 28, 13}, {29, 29, 14}, {30, 30, 0}};
constexpr ClassRange kind7_ranges[] = {
    {1, 1, 1},   {2, 2, 4},   {3, 4, 8},   {5, 5, 2},    {6, 6, 3},    {7, 7, 10},  {8, 8, 11},
    {9, 9, 1},   {10, 10, 4}, {11, 11, 9}, {12, 12, 12}, {13, 13, 2},  {14, 14, 3}, {15, 16, 6},
    {17, 17, 0}, {18, 18, 5}, {19, 19, 7}, {20, 20, 13}, {21, 21, 14}, {22, 22, 0}};
constexpr ClassRange kind8_ranges[] = {
    {1, 1, 0},    {2, 2, 6},   {3, 3, 8},   {4, 4, 5},    {5, 5, 7},    {6, 6, 2},
    {7, 7, 3},    {8, 8, 1},   {9, 9, 4},   {10, 10, 12}, {11, 11, 9},  {12, 12, 11},
    {13, 13, 10}, {14, 14, 2}, {15, 15, 3}, {16, 16, 1},  {17, 17, 4},  {18, 18, 5},
    {19, 19, 7},  {20, 20, 6}, {21, 21, 8}, {22, 22, 13}, {23, 23, 14}, {24, 24, 0}};

constexpr auto kind4_classes = class_table<45>(kind4_ranges);
constexpr auto kind5_classes = class_table<35>(kind5_ranges);
constexpr auto kind6_classes = class_table<31>(kind6_ranges);
constexpr auto kind7_classes = class_table<23>(kind7_ranges);
constexpr auto kind8_classes = class_table<25>(kind8_ranges);

// ---- The tiles to choose from, by kind and class ----

// A list of up to five tiles.
struct Choice {
    std::array<std::uint8_t, 5> tiles{};
    std::uint8_t count = 0;
};

// Lists the tiles from first to last inclusive. A run longer than the five slots would be rejected
// when the constexpr tables are built.
constexpr Choice run(std::uint8_t first, std::uint8_t last) {
    Choice c;
    for (std::uint8_t t = first; t <= last; ++t)
        c.tiles[c.count++] = t;
    return c;
}
constexpr Choice one(std::uint8_t a) {
    return run(a, a);
}
constexpr Choice two(std::uint8_t a, std::uint8_t b) {
    return {{a, b}, 2};
}

using ChoiceTable = std::array<Choice, shape_class_count>;

// Indexed by shape class, not by tile, so the entries must stay in class order: class 2 is the
// third entry, tiles 12 to 16, matching {12, 16, 2} in kind4_ranges. If the two tables disagree, a
// freshly placed tile reads back as another class.
constexpr ChoiceTable kind4_choices{run(1, 1),   run(2, 6),   run(12, 16), run(17, 21), run(7, 11),
                                    two(30, 31), run(37, 41), two(32, 33), run(34, 36), two(22, 23),
                                    two(26, 27), two(28, 29), two(24, 25), one(42),     one(43)};
constexpr ChoiceTable kind5_choices{run(1, 1),   run(2, 4),   run(8, 10),  run(11, 13), run(5, 7),
                                    two(22, 23), run(29, 31), two(24, 25), run(26, 28), two(14, 15),
                                    two(18, 19), two(20, 21), two(16, 17), one(32),     one(33)};
constexpr ChoiceTable kind6_choices{run(1, 1),   run(2, 4),   run(8, 10),  run(11, 13), run(5, 7),
                                    two(18, 19), run(25, 27), two(20, 21), run(22, 24), one(14),
                                    one(16),     one(17),     one(15),     one(28),     one(29)};
constexpr ChoiceTable kind7_choices{one(17), two(1, 9),   two(5, 13), two(6, 14), two(2, 10),
                                    one(18), two(15, 16), one(19),    two(3, 4),  one(11),
                                    one(7),  one(8),      one(12),    one(20),    one(21)};
constexpr ChoiceTable kind8_choices{one(1),     two(8, 16), two(6, 14), two(7, 15), two(9, 17),
                                    two(4, 18), two(2, 20), two(5, 19), two(3, 21), one(11),
                                    one(13),    one(12),    one(10),    one(22),    one(23)};

// The spans point at tables with static storage, so they stay valid after the return. An empty
// span means the kind has no table, and that includes kind 0, which callers must handle
// themselves.
std::span<const std::uint8_t> classes_of(std::int8_t kind) {
    switch (kind) {
    case 4:
        return kind4_classes;
    case 5:
        return kind5_classes;
    case 6:
        return kind6_classes;
    case 7:
        return kind7_classes;
    case 8:
        return kind8_classes;
    default:
        return {};
    }
}

const ChoiceTable* choices_of(std::int8_t kind) {
    switch (kind) {
    case 4:
        return &kind4_choices;
    case 5:
        return &kind5_choices;
    case 6:
        return &kind6_choices;
    case 7:
        return &kind7_choices;
    case 8:
        return &kind8_choices;
    default:
        return nullptr;
    }
}

bool shaped(std::int8_t kind) {
    return kind >= 4 && kind <= 8;
}

// ---- The grid ----

// Neighbours in the order every loop of digging uses.
constexpr std::array<Cell, 8> dig_neighbours{{
    {-1, -1},
    {-1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
    {1, 0},
    {1, -1},
    {0, -1},
}};

// Directions run from the top-left through left and bottom, with y growing downwards. Even
// directions are diagonals and odd ones are sides, which edge_mask relies on; the same and other
// arrays of ShapeClass use this numbering too.
Cell dig_neighbour(Cell c, std::size_t dir) {
    return {c.x + dig_neighbours[dir].x, c.y + dig_neighbours[dir].y};
}

// The clamp keeps the cast from turning a huge unsigned width negative, which would put every cell
// outside the grid.
std::int32_t width_of(const CellGrid& g) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(g.width, 0x7FFFFFFF));
}
std::int32_t height_of(const CellGrid& g) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(g.height, 0x7FFFFFFF));
}

bool in_dig_grid(const CellGrid& g, Cell c) {
    return c.x >= 0 && c.y >= 0 && c.x < width_of(g) && c.y < height_of(g);
}

// The cell's place in the grid, or none when the grid holds too few cells.
std::optional<std::size_t> layer_index(const CellGrid& g, std::int32_t layer, Cell c) {
    if (!in_dig_grid(g, c) || layer < 0) return std::nullopt;
    // Layers are stored one after another, row by row. In a grid 10 wide and 8 high, cell (3, 1)
    // of layer 2 is at 3 + (1 + 2 * 8) * 10 = 173.
    const std::size_t i =
        static_cast<std::size_t>(c.x) +
        (static_cast<std::size_t>(c.y) + static_cast<std::size_t>(layer) * g.height) * g.width;
    if (i >= g.cells.size()) return std::nullopt;
    return i;
}

// Cells the grid does not hold read as empty.
std::uint16_t read(const CellGrid& g, std::int32_t layer, Cell c) {
    const auto i = layer_index(g, layer, c);
    return i ? g.cells[*i] : std::uint16_t{0};
}

std::uint8_t tile_of(std::uint16_t v) {
    return static_cast<std::uint8_t>(v & 0xFFU);
}
std::uint8_t set_of(std::uint16_t v) {
    return static_cast<std::uint8_t>(v >> 8);
}

// Writes and logs together, so the change list can be replayed in order to reach the same grid. A
// cell the grid does not hold is neither written nor logged.
void put_dug(DigContext& ctx, std::int32_t layer, Cell c, std::uint16_t value) {
    const auto i = layer_index(ctx.grid, layer, c);
    if (!i) return;
    ctx.grid.cells[*i] = value;
    ctx.changes.push_back({layer, c.x, c.y, value});
}

// True for a cell on the line one step in from an edge, whose neighbours include the outermost row
// or column. With a width of 10 those are x = 1 and x = 8.
bool near_border(const CellGrid& g, Cell c) {
    return c.x == 1 || c.y == 1 || c.x == width_of(g) - 2 || c.y == height_of(g) - 2;
}

// Compares the whole mask, edge bits included, unlike mask_class: 0x142 is class 1 here, while a
// bare 0x100 gives none.
std::optional<std::uint8_t> exact_class(std::uint16_t mask) {
    for (std::uint8_t k = 0; k < shape_class_count; ++k)
        if (shape_classes[k].mask == mask) return k;
    return std::nullopt;
}

// Layers 0 and 2 upward digging touches: layer 1 never.
std::int32_t layer_count(const CellGrid& g) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(g.layers, 8));
}

} // namespace

std::optional<std::uint8_t> mask_class(std::uint16_t mask) {
    static constexpr std::array<std::uint8_t, 16> by_corners{no_class, 1, 2,  5, 3, 14, 6,  10,
                                                             4,        8, 13, 9, 7, 12, 11, 0};
    // The four corner bits form the index: 0x300, both right corners, gives 3 and so class 5,
    // whose own mask is 0x348. Only index 0 has no class.
    const std::uint8_t k = by_corners[(mask >> 8) & 0xFU];
    if (k == no_class) return std::nullopt;
    return k;
}

std::optional<std::uint8_t> tile_class(std::int8_t kind, std::uint8_t tile) {
    // Kind 0 is answered before the tables are consulted, so whatever its tile index, it counts as
    // class 0 with all four corners set.
    if (kind == 0) return 0;
    const auto table = classes_of(kind);
    // The size test also rejects kinds without a table, because their span is empty.
    if (tile >= table.size() || table[tile] == no_class) return std::nullopt;
    return table[tile];
}

std::span<const std::uint8_t> class_tiles(std::int8_t kind, std::uint8_t shape_class) {
    const ChoiceTable* table = choices_of(kind);
    if (table == nullptr || shape_class >= shape_class_count) return {};
    const Choice& c = (*table)[shape_class];
    return {c.tiles.data(), c.count};
}

std::optional<TileSetInfo> tile_set_info(const DigContext& context, std::uint8_t id) {
    const TileSet* set = tile_set_by_id(context.library, id);
    if (set == nullptr) return std::nullopt;
    const auto byte = [&](std::size_t i) -> std::uint32_t {
        return i < set->record.size() ? set->record[i] : 0U;
    };
    // The kind is byte 1 read as signed, so 0xFF becomes -1. The terrain is bytes 4 to 7, lowest
    // byte first: 8, 0, 0, 0 gives 8.
    return TileSetInfo{set->id, static_cast<std::int8_t>(static_cast<std::uint8_t>(byte(1))),
                       byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24};
}

void clear_cell(DigContext& context, std::int32_t layer, Cell cell) {
    // On the ground layer the value 1 means set 0, tile 1. That tile index is not zero, so
    // edge_mask still looks up set 0 beside a cleared cell, and the library must hold a set of
    // that id or re-tiling fails.
    put_dug(context, layer, cell, layer == 0 ? 1 : 0);
}

std::optional<std::uint16_t> edge_mask(DigContext& context, std::int32_t layer, Cell cell,
                                       const TileSetInfo& shaping, bool centre_near_border) {
    std::uint16_t mask = 0;
    std::array<bool, 8> side{};
    bool any_side = false;
    for (std::size_t i = 0; i < 8; ++i) {
        const Cell n = dig_neighbour(cell, i);
        if (!in_dig_grid(context.grid, n)) {
            // Only odd directions mark a side as off the map. A diagonal beyond the edge adds
            // nothing by itself.
            if (i % 2 == 1) side[i] = any_side = true;
            continue;
        }
        const std::uint16_t v = read(context.grid, layer, n);
        if (tile_of(v) == 0) continue;
        const auto set = tile_set_info(context, set_of(v));
        if (!set) return std::nullopt;
        if (set->id == shaping.id) {
            const auto k = tile_class(shaping.kind, tile_of(v));
            if (!k) return std::nullopt;
            // Contributions are combined with OR, since several neighbours can touch the same
            // corner. A full tile to the left gives 0xC00 and one above gives 0x600, together
            // 0xE00.
            mask |= shape_classes[*k].same[i];
        } else if (layer == 0 && shaping.terrain == 1 && set->terrain == 8) {
            const auto k = tile_class(set->kind, tile_of(v));
            if (!k) return std::nullopt;
            mask |= shape_classes[*k].other[i];
        }
    }
    if (!any_side) return mask;
    // Beside a cell dug near the border, the corners noted before clearing stand in for the
    // neighbours beyond the map. Set 1 is left out because dig_cell notes those corners for the
    // set being dug, not for the sea it re-tiles afterwards. Unused entries have mask 0 and change
    // nothing.
    if (centre_near_border && shaping.id != 1) {
        for (const BorderMask& b : context.border)
            if (b.cell == cell) mask |= b.mask;
        return mask;
    }
    // Per side (dig directions 1 left, 3 bottom, 5 right, 7 top): its two
    // corners and the edge bit each gives alone.
    struct SideBits {
        std::size_t dir;
        std::uint16_t first_corner, second_corner, first_edge, second_edge;
    };
    static constexpr SideBits sides[] = {{1, 0x400, 0x800, 0x20, 0x10},
                                         {3, 0x800, 0x100, 0x80, 0x40},
                                         {5, 0x100, 0x200, 0x02, 0x01},
                                         {7, 0x200, 0x400, 0x08, 0x04}};
    // With nothing noted, an off-map side is completed from the corners already found. If just one
    // of its two corners is set, the shoreline crosses that side and the matching edge bit is
    // added: top-left alone on the left side turns 0x400 into 0x420. With both or neither set, no
    // edge bit is needed.
    const std::uint16_t corners = mask;
    for (const SideBits& s : sides) {
        if (!side[s.dir]) continue;
        const bool first = (corners & s.first_corner) != 0;
        const bool second = (corners & s.second_corner) != 0;
        if (first && !second) mask |= s.first_edge;
        if (second && !first) mask |= s.second_edge;
    }
    return mask;
}

bool reshape_around(DigContext& context, std::int32_t layer, Cell centre,
                    const TileSetInfo& shaping) {
    // Tested on the centre, not on the neighbour being re-tiled, because the border masks were
    // collected around the centre.
    const bool border = near_border(context.grid, centre);
    for (std::size_t i = 0; i < 8; ++i) {
        const Cell n = dig_neighbour(centre, i);
        if (!in_dig_grid(context.grid, n)) continue;
        if (layer == 0 && shaping.terrain == 1) {
            const auto ground = tile_set_info(context, set_of(read(context.grid, 0, n)));
            if (!ground) return false;
            // When sea is shaped, ground of terrain 8 keeps its tile and only influences the cells
            // beside it through the other masks.
            if (ground->terrain == 8) continue;
        }
        const auto mask = edge_mask(context, layer, n, shaping, border);
        if (!mask) return false;
        // No surrounding tile calls for this set here, so the cell stays as it is, which may be
        // empty or plain sea after clearing.
        if (*mask == 0) continue;
        const std::uint16_t v = read(context.grid, layer, n);
        // An empty cell, or a ground cell of set 0, has no shaped tile worth keeping and goes
        // straight to the choice below.
        if (tile_of(v) != 0 && !(layer == 0 && set_of(v) == 0)) {
            if (shaping.kind != 0 && !shaped(shaping.kind)) return false;
            const auto table = classes_of(shaping.kind);
            const bool past_limit = shaping.kind != 0 && tile_of(v) >= table.size();
            if (!past_limit) {
                const auto exact = exact_class(*mask);
                // A tile that already fits the full mask is kept. This avoids a needless change
                // and a random draw, which matters when dig_cell passes over the same cell from
                // several centres.
                if (exact && tile_class(shaping.kind, tile_of(v)) == exact) continue;
            }
        }
        // Kind 0 gets this far when its cell is blank or the mask is not exactly 0xF00. It has no
        // tiles to choose from, so re-tiling fails.
        if (!shaped(shaping.kind)) return false;
        const auto k = mask_class(*mask);
        if (!k) return false;
        const auto tiles = class_tiles(shaping.kind, *k);
        if (tiles.empty()) return false;
        // One draw is requested for each cell that is re-tiled, even when the class has a single
        // tile. Visiting the neighbours in another order would give different coasts from the same
        // generator state.
        const std::uint8_t tile =
            tiles[draw_below(context.rng, static_cast<std::uint32_t>(tiles.size()))];
        // The set id goes in the high byte and the tile in the low one: set 3, tile 12 is stored
        // as 0x030C.
        put_dug(context, layer, n, static_cast<std::uint16_t>(shaping.id << 8 | tile));
    }
    return true;
}

// Works out which outer corners each border tile holds, from what that tile would give to a cell
// beyond the edge. It must run before the neighbours are cleared, as it reads their old tiles.
bool record_border_masks(DigContext& context, Cell dug, std::int32_t layer, std::uint8_t set_id,
                         MapSide side) {
    struct SideRule {
        std::array<std::size_t, 3> dirs;
        std::size_t look;
        // The entry bit tested first and its result, the second, and the rest.
        std::uint16_t bit_a, result_a, bit_b, result_b, otherwise;
    };
    // The rows follow the order of MapSide, which indexes them. The directions in a row lead from
    // the dug cell to the border cells on that side, and look points from outside the map back at
    // them.
    static constexpr SideRule rules[] = {
        {{6, 7, 0}, 3, 0x40, 0x208, 0x80, 0x404, 0x600},
        {{0, 1, 2}, 5, 0x01, 0x420, 0x02, 0x810, 0xC00},
        {{4, 5, 6}, 1, 0x10, 0x102, 0x20, 0x201, 0x300},
        {{2, 3, 4}, 7, 0x04, 0x880, 0x08, 0x140, 0x900},
    };
    const SideRule& rule = rules[static_cast<std::size_t>(side)];
    for (const std::size_t k : rule.dirs) {
        const Cell b = dig_neighbour(dug, k);
        if (!in_dig_grid(context.grid, b)) continue;
        const std::uint16_t v = read(context.grid, layer, b);
        if (tile_of(v) == 0) continue;
        const auto set = tile_set_info(context, set_of(v));
        if (!set) return false;
        if (set->id != set_id) continue;
        const auto cls = tile_class(set->kind, tile_of(v));
        if (!cls) return false;
        // For the top side, a full tile gives 0x900 downwards, matches neither tested bit and
        // yields 0x600, both top corners. A tile giving 0x140 matches 0x40 and yields 0x208, the
        // top-right corner with its edge bit.
        const std::uint16_t entry = shape_classes[*cls].same[rule.look];
        if (entry == 0) continue;
        const std::uint16_t result = (entry & rule.bit_a) != 0   ? rule.result_a
                                     : (entry & rule.bit_b) != 0 ? rule.result_b
                                                                 : rule.otherwise;
        // Near a corner of the map, one diagonal neighbour belongs to two sides, so the masks are
        // merged. A full tile at (0, 0) beside a dug (1, 1) gets 0x600 from the top and 0xC00 from
        // the left, 0xE00 in all.
        context.border[k].mask |= result;
        context.border[k].cell = b;
    }
    return true;
}

void dig_cell(DigContext& context, std::int32_t x, std::int32_t y) {
    CellGrid& grid = context.grid;
    const Cell cell{x, y};
    if (!in_dig_grid(grid, cell)) return;
    const std::int32_t layers = layer_count(grid);
    // The step goes from 0 to 2 and then up by one, which leaves layer 1 out.
    for (std::int32_t layer = 0; layer < layers; layer = layer == 0 ? 2 : layer + 1) {
        const std::uint16_t v = read(grid, layer, cell);
        // Ground of set 0 or 1 is passed over, so striking it goes on to the layers above without
        // re-tiling the coast.
        if (tile_of(v) == 0 || (layer == 0 && set_of(v) <= 1)) continue;
        const auto set = tile_set_info(context, set_of(v));
        if (!set) return;
        // A set of kind 0 or below has no shape to repair, so only the struck cell is cleared.
        if (set->kind <= 0) {
            clear_cell(context, layer, cell);
            continue;
        }
        if (near_border(grid, cell)) {
            // Masks from an earlier layer must not leak into this one. Away from the border they
            // are not reset, but edge_mask does not read them there.
            context.border = {};
            const std::pair<bool, MapSide> sides[] = {{y == 1, MapSide::Top},
                                                      {x == 1, MapSide::Left},
                                                      {x == width_of(grid) - 2, MapSide::Right},
                                                      {y == height_of(grid) - 2, MapSide::Bottom}};
            for (const auto& [applies, side] : sides)
                if (applies && !record_border_masks(context, cell, layer, set->id, side)) return;
        }
        // Read before the cell is cleared, since its corners decide below which neighbours must
        // go.
        const auto struck = tile_class(set->kind, tile_of(v));
        if (!struck) return;
        clear_cell(context, layer, cell);
        for (std::size_t i = 0; i < 8; ++i) {
            const Cell n = dig_neighbour(cell, i);
            if (!in_dig_grid(grid, n)) continue;
            const std::uint16_t nv = read(grid, layer, n);
            if (tile_of(nv) == 0) continue;
            const auto nset = tile_set_info(context, set_of(nv));
            if (!nset) return;
            if (nset->id != set->id) continue;
            const auto k = tile_class(nset->kind, tile_of(nv));
            if (!k) return;
            // A neighbour is cleared if it shares a set corner with the struck tile, because that
            // corner is now gone. Edge bits are masked off so that they cannot count as a match.
            // For a full tile beside a full one on its left, 0xC00 & 0xF00 is not zero, so the
            // neighbour goes.
            if ((shape_classes[*k].same[i] & shape_classes[*struck].mask & corner_bits) != 0)
                clear_cell(context, layer, n);
        }
        if (!reshape_around(context, layer, cell, *set)) return;
        // Losing ground of terrain 8 also changes the coast tiles of set 1. Those within two cells
        // are first reset to plain sea, so that old tiles do not feed the new masks, and then
        // rebuilt around each of the eight neighbours. Resetting and rebuilding in one loop would
        // wipe tiles just placed.
        if (layer == 0 && set->terrain == 8) {
            for (std::size_t i = 0; i < 8; ++i) {
                const Cell n = dig_neighbour(cell, i);
                if (!in_dig_grid(grid, n)) continue;
                for (std::size_t j = 0; j < 8; ++j) {
                    const Cell m = dig_neighbour(n, j);
                    if (!in_dig_grid(grid, m)) continue;
                    const auto ground = tile_set_info(context, set_of(read(grid, 0, m)));
                    if (ground && ground->id == 1) put_dug(context, 0, m, 1);
                }
            }
            const auto sea = tile_set_info(context, 1);
            if (!sea) return;
            for (std::size_t i = 0; i < 8; ++i) {
                const Cell n = dig_neighbour(cell, i);
                if (!in_dig_grid(grid, n)) continue;
                if (!reshape_around(context, 0, n, *sea)) return;
            }
        }
    }
    // A last sweep clears tiles of kind 0 sets from layer 5 upwards in the 5 by 5 block around the
    // strike. A failure while digging the layers above returns before reaching it.
    if (grid.layers <= 5) return;
    for (std::int32_t layer = 5; layer < layers; ++layer)
        for (std::int32_t cx = x - 2; cx <= x + 2; ++cx)
            for (std::int32_t cy = y - 2; cy <= y + 2; ++cy) {
                const Cell c{cx, cy};
                if (!in_dig_grid(grid, c)) continue;
                const std::uint16_t v = read(grid, layer, c);
                if (tile_of(v) == 0) continue;
                const auto set = tile_set_info(context, set_of(v));
                // Here a missing set only skips the cell instead of ending the strike.
                if (!set || set->kind != 0) continue;
                const std::uint16_t ground = read(grid, 0, c);
                const auto ground_set = tile_set_info(context, set_of(ground));
                // What stands on tile 1 of a kind 4 set, a class 0 tile with all four corners, is
                // kept.
                if (tile_of(ground) == 1 && ground_set && ground_set->kind == 4) continue;
                put_dug(context, layer, c, 0);
            }
}

} // namespace saltmarch
