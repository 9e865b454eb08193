#include "game/scene/sight.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace saltmarch {

namespace {

// The disc of each sight radius 0 to 5, row by row: # in sight.
constexpr std::array<std::array<std::string_view, 11>, 6> disc_rows{{
    {"#"},
    {"###", "###", "###"},
    {".###.", "#####", "#####", "#####", ".###."},
    {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."},
    {"...###...", ".#######.", ".#######.", "#########", "#########", "#########", ".#######.",
     ".#######.", "...###..."},
    {"...#####...", "..#######..", ".#########.", "###########", "###########", "###########",
     "###########", "###########", ".#########.", "..#######..", "...#####..."},
}};

// Sight radius by reach level (0 to 2) and weapon category (0 to 11).
constexpr std::array<std::array<std::uint8_t, 12>, 3> sight_by_weapon{{
    {3, 2, 2, 3, 3, 3, 5, 3, 4, 2, 3, 0},
    {3, 2, 2, 4, 3, 3, 5, 4, 4, 2, 3, 0},
    {4, 3, 3, 4, 4, 4, 6, 5, 5, 3, 4, 0},
}};

// The edge bits a neighbour with tile number t gives, by its position.
constexpr std::array<std::array<std::uint16_t, 8>, 15> edge_bits{{
    {1024, 3072, 2048, 2304, 256, 768, 512, 1536},
    {1024, 2064, 0, 0, 0, 0, 0, 520},
    {0, 1056, 2048, 320, 0, 0, 0, 0},
    {0, 0, 0, 2176, 256, 513, 0, 0},
    {0, 0, 0, 0, 0, 258, 512, 1028},
    {1024, 3072, 2048, 320, 0, 0, 0, 520},
    {0, 1056, 2048, 2304, 256, 513, 0, 0},
    {0, 0, 0, 2176, 256, 768, 512, 1028},
    {1024, 2064, 0, 0, 0, 258, 512, 1536},
    {1024, 3072, 2048, 320, 0, 258, 512, 1536},
    {1024, 3072, 2048, 2304, 256, 513, 0, 520},
    {0, 1056, 2048, 2304, 256, 768, 512, 1028},
    {1024, 2064, 0, 2176, 256, 768, 512, 1536},
    {0, 1056, 2048, 320, 0, 258, 512, 1028},
    {1024, 2064, 0, 2176, 256, 513, 0, 520},
}};

// Positions 0 to 7 of the edge code: up-left, left, down-left, down,
// down-right, right, up-right, up.
constexpr std::array<std::pair<int, int>, 8> edge_positions{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};

// The order in which the neighbours of a qualifying cell are recomputed.
constexpr std::array<std::pair<int, int>, 8> neighbour_order{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};

constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 16> tile_of_code{{
    {0, 15},
    {322, 1},
    {521, 2},
    {840, 5},
    {1060, 3},
    {1382, 14},
    {1569, 6},
    {1888, 10},
    {2192, 4},
    {2322, 8},
    {2713, 13},
    {2840, 9},
    {3204, 7},
    {3334, 12},
    {3713, 11},
    {3840, 0},
}};

constexpr std::array<std::uint8_t, 15> fallback_tiles{1, 2,  5, 3, 0,  6,  10, 4,
                                                      8, 13, 9, 7, 12, 11, 0};

constexpr std::uint8_t edge_tile(std::uint32_t code) {
    for (auto [c, t] : tile_of_code)
        if (c == code) return t;
    std::uint32_t high = code & 0xF00U;
    std::int32_t m = static_cast<std::int32_t>((code >> 8) & 15U) - 1;
    if (high != 0 && m != 4 && m >= 0 && m < 15) return fallback_tiles[static_cast<std::size_t>(m)];
    if (high == 0x500) return 14;
    return 255;
}

// Every edge code fits in twelve bits (the bits of edge_bits), so the tile of
// each is looked up, not searched: the grid asks for it eight times a cell.
constexpr std::array<std::uint8_t, 4096> tile_by_code = [] {
    std::array<std::uint8_t, 4096> table{};
    for (std::uint32_t code = 0; code < table.size(); ++code)
        table[code] = edge_tile(code);
    return table;
}();

constexpr bool edge_bits_fit_the_table() {
    for (const auto& row : edge_bits)
        for (std::uint16_t bits : row)
            if (bits >= tile_by_code.size()) return false;
    return true;
}
static_assert(edge_bits_fit_the_table());

std::uint32_t edge_code(const std::vector<std::uint8_t>& tiles, std::uint32_t width,
                        std::uint32_t height, std::int64_t x, std::int64_t y) {
    std::uint32_t code = 0;
    for (std::size_t p = 0; p < edge_positions.size(); ++p) {
        std::int64_t nx = x + edge_positions[p].first;
        std::int64_t ny = y + edge_positions[p].second;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        std::uint8_t t = tiles[static_cast<std::size_t>(nx + ny * width)];
        if (t < 15) code |= edge_bits[t][p];
    }
    auto test = [&](bool touches, std::uint32_t a, std::uint32_t b) {
        if (touches && (((code & a) != 0) != ((code & b) != 0))) code &= ~0xFFU;
    };
    test(x == 0, 0x400, 0x800);
    test(y == static_cast<std::int64_t>(height) - 1, 0x800, 0x100);
    test(x == static_cast<std::int64_t>(width) - 1, 0x100, 0x200);
    test(y == 0, 0x200, 0x400);
    return code;
}

struct Source {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t radius = 0;
};

void mark_disc(std::vector<std::uint8_t>& sight, std::uint32_t width, std::uint32_t height,
               const Source& source) {
    std::uint32_t r = std::min<std::uint32_t>(source.radius, 5);
    const auto& rows = disc_rows[r];
    for (std::uint32_t j = 0; j < 2 * r + 1; ++j) {
        for (std::uint32_t i = 0; i < 2 * r + 1; ++i) {
            if (rows[j][i] != '#') continue;
            std::int64_t x = std::int64_t{source.x} - r + i;
            std::int64_t y = std::int64_t{source.y} - r + j;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            sight[static_cast<std::size_t>(x + y * width)] = 2;
        }
    }
}

void building_sources(const Object& object, std::vector<Source>& sources) {
    auto type = building_type(object).value_or(0);
    auto [x, y] = object.cell;
    switch (type) {
    case 50:
    case 51: {
        std::uint32_t r = is_type(type, BuildingType::Settlement) ? 2 : 3;
        sources.push_back({x, y, r});
        sources.push_back({x + 1, y, r});
        sources.push_back({x, y + 1, r});
        sources.push_back({x + 1, y + 1, r});
        break;
    }
    case 52:
    case 53:
    case 54:
        sources.push_back({x, y, 4});
        break;
    case 60:
    case 61:
    case 62:
        sources.push_back({x, y, 3});
        break;
    default:
        sources.push_back({x, y, 2});
        break;
    }
}

} // namespace

std::uint32_t ship_sight_radius(const Object& ship, const Levels& levels) {
    if (!ship.ship) return 0;
    std::uint32_t c = ship.ship->kind;
    if (c == 8 || c == 9) return 3;
    std::uint32_t base = (c == 0 || c == 1 || c == 10) ? 1 : (c == 2 || c == 3) ? 3 : 2;
    for (std::uint8_t category : shooting_arms(ship)) {
        std::size_t group = std::min<std::size_t>(category / 3, 2);
        std::size_t level = std::min<std::size_t>(levels.reach[group], 2);
        std::size_t column = std::min<std::size_t>(category, 11);
        base = std::max<std::uint32_t>(base, sight_by_weapon[level][column]);
    }
    return base;
}

namespace {

// The code of an inside cell, all of whose neighbours are on the map.
std::uint32_t inner_edge_code(const std::uint8_t* at, std::ptrdiff_t row) {
    std::uint32_t code = 0;
    for (std::size_t p = 0; p < edge_positions.size(); ++p) {
        std::uint8_t t = at[edge_positions[p].first + edge_positions[p].second * row];
        if (t < 15) code |= edge_bits[t][p];
    }
    return code;
}

} // namespace

void fog_edge_grid(std::span<const std::uint8_t> sight, std::uint32_t width, std::uint32_t height,
                   bool seen_now, bool skipping, std::vector<std::uint8_t>& tiles) {
    // Refilled in place: the grids are redrawn several times a second and
    // their size never changes during a mission.
    tiles.assign(std::size_t{width} * height, 0);
    if (sight.size() != tiles.size()) return;
    const auto row = static_cast<std::ptrdiff_t>(width);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::size_t i = x + std::size_t{y} * width;
            bool qualifies = seen_now ? sight[i] == 2 : sight[i] != 0;
            if (!qualifies || (skipping && tiles[i] == 15)) continue;
            if (x >= 2 && y >= 2 && x + 2 < width && y + 2 < height) {
                // Two cells from every side: no neighbour of a neighbour is
                // off the map, and no side rule applies.
                std::uint8_t* at = tiles.data() + i;
                for (std::ptrdiff_t dy = -1; dy <= 1; ++dy)
                    for (std::ptrdiff_t dx = -1; dx <= 1; ++dx)
                        at[dx + dy * row] = 15;
                for (auto [dx, dy] : neighbour_order) {
                    std::uint8_t* n = at + dx + dy * row;
                    *n = tile_by_code[inner_edge_code(n, row)];
                }
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    std::int64_t nx = std::int64_t{x} + dx;
                    std::int64_t ny = std::int64_t{y} + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    tiles[static_cast<std::size_t>(nx + ny * width)] = 15;
                }
            }
            for (auto [dx, dy] : neighbour_order) {
                std::int64_t nx = std::int64_t{x} + dx;
                std::int64_t ny = std::int64_t{y} + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                tiles[static_cast<std::size_t>(nx + ny * width)] =
                    tile_by_code[edge_code(tiles, width, height, nx, ny)];
            }
        }
    }
}

void update_sight(Scene& scene) {
    auto& map = scene.map;
    if (!map.fog || !scene.has_human() || map.sight.empty()) return;
    std::uint32_t width = scene.width();
    std::uint32_t height = scene.height();
    if (map.sight.size() != std::size_t{width} * height) return;
    for (auto& cell : map.sight)
        if (cell == 2) cell = 1;

    Levels none{};
    auto found = scene.sides.research_levels.find(scene.human_side());
    const Levels& levels = found != scene.sides.research_levels.end() ? found->second : none;

    std::vector<Source> sources;
    for (const Object& object : scene.objects) {
        if (!scene.is_human(object.owner) || !object.combat || object.asleep) continue;
        if (object.ship) {
            auto [x, y] = position_cell(object);
            sources.push_back({x, y, ship_sight_radius(object, levels)});
        } else if (kind_index(object) == 1 && object.built) {
            building_sources(object, sources);
        }
    }
    for (const SightPoint& point : scene.combat.sight_points)
        sources.push_back({point.x, point.y, point.radius});
    for (const Source& source : sources)
        mark_disc(map.sight, width, height, source);

    fog_edge_grid(map.sight, width, height, false, true, map.fog_edges_seen);
    fog_edge_grid(map.sight, width, height, true, false, map.fog_edges_now);
}

void add_sight_point(Scene& scene, std::int32_t x, std::int32_t y) {
    scene.combat.sight_points.push_back({x, y, 2, 120.0F});
    update_sight(scene);
}

std::uint8_t sight_at(const Scene& scene, std::int32_t x, std::int32_t y) {
    if (!scene.map.fog || !scene.has_human()) return 2;
    if (!in_map(scene, x, y)) return 0;
    std::size_t i =
        static_cast<std::size_t>(x) + std::size_t{static_cast<std::uint32_t>(y)} * scene.width();
    return i < scene.map.sight.size() ? scene.map.sight[i] : 0;
}

bool is_object_visible(const Scene& scene, const Object& object) {
    const auto& combat = scene.combat;
    if (scene.tick.shoals_gone.contains(object.id)) return false;
    if (is_hidden_creature(scene, object.id)) return false;
    if (auto h = combat.hazards.find(object.id);
        h != combat.hazards.end() && h->second.state > HazardState::Vanishing)
        return false;
    if (std::holds_alternative<ObjectKind::WhaleZone>(object.kind.value)) {
        auto l = combat.leviathans.find(object.id);
        return l != combat.leviathans.end() && l->second.picture;
    }
    if (!scene.map.fog || !scene.has_human()) return true;
    if (scene.is_human(object.owner)) return true;
    auto [x, y] = position_cell(object);
    std::uint8_t seen = sight_at(scene, x, y);
    bool now_only = monster_type(object).has_value() || object.ship.has_value();
    return now_only ? seen == 2 : seen >= 1;
}

} // namespace saltmarch
