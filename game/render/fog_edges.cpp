#include "game/render/fog_edges.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace saltmarch {

namespace {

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

void refresh_fog_edges(FogEdges& edges, const Scene& scene) {
    const MapState& map = scene.map;
    // As the sight itself: no fog, no human side or no grid keeps no edges.
    if (!map.fog || !scene.has_human() || map.sight.empty()) return;
    const std::uint32_t width = scene.width();
    const std::uint32_t height = scene.height();
    if (map.sight.size() != std::size_t{width} * height) return;
    const std::size_t cells = map.sight.size();
    if (edges.sight.size() == cells && edges.seen.size() == cells && edges.now.size() == cells &&
        std::ranges::equal(edges.sight, map.sight))
        return;
    fog_edge_grid(map.sight, width, height, false, true, edges.seen);
    fog_edge_grid(map.sight, width, height, true, false, edges.now);
    edges.sight.assign(map.sight.begin(), map.sight.end());
}

} // namespace saltmarch
