/*
 * Answers whether a building of a given kind may go on a cell, with either a facing or a refusal
 * text. check_found_site first settles how near the founder must be, then hands over to
 * site_rules, which adds the shore demands of the kind to the plain land test of site_on_land. The
 * cell tests underneath read two sources, each with bounds of its own: the layered terrain map for
 * coast tiles and overlays, and the sea mask for open water. Nothing is kept between calls, and
 * the first test that fails decides the text.
 */
#include "game/scene/economy/site_rules.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

namespace {

constexpr std::string_view inland = "This must be built inland, away from the shore";

// x and y must already be on the grid, which the callers check with on_terrain. Layers lie one
// after another: on a grid 10 wide and 8 high, cell (3, 2) of layer 5 is 3 + (2 + 40) * 10 = 423.
// An index past the end of the cells reads as 0.
std::uint16_t layer_cell(const CellGrid& grid, std::int32_t x, std::int32_t y,
                         std::uint32_t layer) {
    std::size_t i = static_cast<std::size_t>(x) +
                    (static_cast<std::size_t>(y) + std::size_t{layer} * grid.height) * grid.width;
    return i < grid.cells.size() ? grid.cells[i] : 0;
}

bool on_terrain(const CellGrid& grid, std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < grid.width &&
           static_cast<std::uint32_t>(y) < grid.height;
}

bool covered_by_building(const Scene& scene, std::int32_t x, std::int32_t y) {
    for (const Object& o : scene.objects)
        if (footprint_covers(o, x, y)) return true;
    return false;
}

// Bit of a water side toward a neighbour, and the neighbour's step.
struct Edge {
    std::uint8_t bit;
    // Directions run from 0 east over 2 north and 4 west to 6 south, the numbering passage_byte
    // uses too.
    std::uint32_t facing;
    Cell step;
};

} // namespace

// Tiles of one run share their sides: tile 18 falls in 17 to 21 and gives 6, east (2) plus south
// (4). A tile outside the runs, such as 25, gives 0 and counts as no coast.
std::uint8_t water_sides(std::uint32_t tile) {
    if (tile >= 2 && tile <= 6) return 9;
    if (tile >= 7 && tile <= 11) return 3;
    if (tile >= 12 && tile <= 16) return 12;
    if (tile >= 17 && tile <= 21) return 6;
    if (tile == 30 || tile == 31) return 8;
    if (tile == 32 || tile == 33) return 2;
    if (tile >= 34 && tile <= 36) return 1;
    if (tile >= 37 && tile <= 41) return 4;
    return 0;
}

// A single water side shuts one direction; a corner shuts both sides and the diagonal between
// them. Sides 9, north and west, give 28 = 4 + 8 + 16, so directions 2, 3 and 4.
std::uint8_t passage_byte(std::uint32_t tile) {
    switch (water_sides(tile)) {
    case 9:
        return 28;
    case 3:
        return 7;
    case 12:
        return 112;
    case 6:
        return 193;
    case 8:
        return 16;
    case 2:
        return 1;
    case 1:
        return 4;
    case 4:
        return 64;
    default:
        return 0;
    }
}

std::optional<std::uint32_t> ground_tile(const Scene& scene, std::int32_t x, std::int32_t y) {
    const CellGrid& grid = scene.map.map_grid;
    if (!on_terrain(grid, x, y) || grid.layers == 0) return std::nullopt;
    // The low byte is the tile index; the high byte is the tile set, which blocking_overlay reads.
    return layer_cell(grid, x, y, 0) & 0xFFU;
}

bool open_water(const Scene& scene, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= scene.width() ||
        static_cast<std::uint32_t>(y) >= scene.height())
        return false;
    std::size_t i =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t{scene.width()};
    // A cell past the end of the mask counts as not open water.
    return i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

bool shore_cell(const Scene& scene, std::int32_t x, std::int32_t y) {
    auto tile = ground_tile(scene, x, y);
    return tile && !open_water(scene, x, y) && water_sides(*tile) != 0;
}

bool blocking_overlay(const Scene& scene, std::int32_t x, std::int32_t y) {
    const CellGrid& grid = scene.map.map_grid;
    if (grid.layers <= 5 || !on_terrain(grid, x, y)) return false;
    // A grid of six layers has only layer 5 looked at, hence the second bound.
    for (std::uint32_t layer = 5; layer <= 7 && layer < grid.layers; ++layer) {
        std::uint32_t set = layer_cell(grid, x, y, layer) >> 8;
        if (set == 26 || set == 48) return true;
    }
    return false;
}

// The kinds keep their cell in different record words, so each needs its own case.
OccupiedCells occupied_site_cells(const Scene& scene) {
    OccupiedCells cells;
    for (const Object& o : scene.objects) {
        switch (kind_index(o)) {
        case 11: // whirlpool
        case 12: // reef
            cells.objects.insert({signed_word(o, 5), signed_word(o, 6)});
            break;
        case 14: { // lava
            Cell c{signed_word(o, 6), signed_word(o, 7)};
            cells.objects.insert(c);
            // Lava holds two by two cells with its own as the upper left: (4, 7) also takes (5,
            // 7), (4, 8) and (5, 8).
            for (std::int32_t dy = 0; dy < 2; ++dy)
                for (std::int32_t dx = 0; dx < 2; ++dx)
                    cells.lava.insert({c.x + dx, c.y + dy});
            break;
        }
        case 15:
            cells.objects.insert(position_cell(o));
            break;
        case 16:
            cells.objects.insert({signed_word(o, 4), signed_word(o, 5)});
            break;
        default:
            break;
        }
    }
    return cells;
}

// Without count_buildings the footprints of buildings are ignored, but overlays and the objects of
// occupied_site_cells still refuse the cell. Acceptance carries 0 as the facing.
SiteVerdict site_on_land(const Scene& scene, std::int32_t x, std::int32_t y, bool count_buildings) {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= scene.width() ||
        static_cast<std::uint32_t>(y) >= scene.height())
        return std::unexpected(std::string("Off the map"));
    if (open_water(scene, x, y)) return std::unexpected(std::string("Buildings go on land"));
    bool taken =
        blocking_overlay(scene, x, y) || (count_buildings && covered_by_building(scene, x, y));
    // Building the sets walks every object, so it is left until the other tests have found
    // nothing.
    if (!taken) {
        OccupiedCells occupied = occupied_site_cells(scene);
        taken = occupied.objects.contains({x, y}) || occupied.lava.contains({x, y});
    }
    if (taken) return std::unexpected(std::string("There is no room there"));
    return 0U;
}

SiteVerdict site_rules(const Scene& scene, std::uint32_t kind, std::int32_t x, std::int32_t y,
                       bool count_buildings) {
    if (is_type(kind, BuildingType::Settlement)) {
        // (x, y) is the upper left of the settlement's four cells, and all four must pass.
        const Cell cells[] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
        for (Cell c : cells) {
            SiteVerdict land = site_on_land(scene, c.x, c.y, count_buildings);
            if (!land) return land;
            auto tile = ground_tile(scene, c.x, c.y);
            if (tile && water_sides(*tile) != 0) return std::unexpected(std::string(inland));
        }
        // One shore cell among the twelve around the settlement is enough, corners included. For a
        // site at (10, 10) the walk covers 9 to 12 both ways and skips the four inner cells.
        for (std::int32_t cy = y - 1; cy <= y + 2; ++cy)
            for (std::int32_t cx = x - 1; cx <= x + 2; ++cx) {
                bool inside = cx >= x && cx <= x + 1 && cy >= y && cy <= y + 1;
                if (!inside && shore_cell(scene, cx, cy)) return 0U;
            }
        return std::unexpected(std::string("A settlement goes near the shore"));
    }
    SiteVerdict land = site_on_land(scene, x, y, count_buildings);
    if (!land) return land;
    auto tile = ground_tile(scene, x, y);
    // A cell with no tile counts as having no water side.
    std::uint8_t sides = tile ? water_sides(*tile) : 0;
    if (is_fortress(kind)) {
        if (sides == 0) return std::unexpected(std::string("Forts are founded on the shore"));
        return 0U;
    }
    if (is_waterside(kind)) {
        if (sides == 0)
            return std::unexpected(
                std::string("Moorages and shipyards must be built on the shore"));
        // South, north and west are tried in that order, each needing both the tile's side and
        // open water beyond it. Tile 18 has east and south: with water below it faces 6, otherwise
        // the east test that follows may give 0.
        const Edge order[] = {{4, 6, {0, 1}}, {1, 2, {0, -1}}, {8, 4, {-1, 0}}};
        for (const Edge& s : order)
            if ((sides & s.bit) != 0 && open_water(scene, x + s.step.x, y + s.step.y))
                return s.facing;
        if (open_water(scene, x + 1, y)) return 0U;
        return std::unexpected(std::string("Moorages and shipyards must face the water"));
    }
    if (kind == 51 || kind >= 55) {
        if (sides != 0) return std::unexpected(std::string(inland));
    }
    return 0U;
}

SiteVerdict check_found_site(const Scene& scene, ObjectId founder, std::uint32_t kind,
                             std::int32_t x, std::int32_t y) {
    auto index = find_object(scene.objects, founder);
    if (!index) return std::unexpected(std::string("No settlement"));
    const Object& f = scene.objects[*index];
    if (f.ship) {
        Cell c = position_cell(f);
        std::int64_t dx = std::abs(std::int64_t{c.x} - x);
        std::int64_t dy = std::abs(std::int64_t{c.y} - y);
        // The larger offset counts, so a ship at (10, 10) reaches (12, 12) but not (13, 10).
        if (std::max(dx, dy) > 2)
            return std::unexpected(std::string("The ship must lie next to the site"));
        return site_rules(scene, kind, x, y, true);
    }
    if (!next_to_settlement(scene, f.owner, f.id, {x, y}))
        return std::unexpected(std::string("Too far from the settlement"));
    // Founded from a settlement, a fort needs only free land; the shore demand in site_rules
    // applies to forts founded from a ship.
    if (is_fortress(kind)) return site_on_land(scene, x, y, true);
    return site_rules(scene, kind, x, y, true);
}

} // namespace saltmarch
