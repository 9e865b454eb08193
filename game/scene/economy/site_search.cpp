/*
 * Scores every cell of the map as a building site for one player, by summing what the things found
 * inside a window add to the cells around them. search_sites first sorts the scene's objects into
 * per-cell tables for the window, then scans the window row by row and lets each source write its
 * term into the shared score grid of Search. The profile supplies the numbers of every term, so
 * the same scan serves different kinds of site. Water and land labels are worked out on first need
 * and take their size from the score grid, which must therefore be sized before any term runs.
 */
#include "game/scene/economy/site_search.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace saltmarch {

namespace {

// One source's pull: base at the source, less falloff for each unit of distance, out to radius.
// Nothing stops the value at zero, so a base of 10 with falloff 4 gives -2 at distance 3.
struct Term {
    std::int32_t base = 0;
    std::int32_t radius = 0;
    std::int32_t falloff = 0;
};

// A term is three neighbouring profile entries, so first = 15 reads 15, 16 and 17; first + 2 must
// lie inside the profile.
Term term_at(const SiteProfile& p, std::size_t first) {
    return {p[first], p[first + 1], p[first + 2]};
}

// The square walks visit cells of the map only, so a visited cell fits a
// cell pair.
std::int64_t distance_from(Cell c, std::int64_t x, std::int64_t y) {
    return octagonal_distance({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, c);
}

// The scores wrap as the 32-bit words they are.
std::int32_t wrapped_plus(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(
        wrapping_add(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)));
}

// The state all terms of one search share. score, water and land hold w * h cells in row order and
// are indexed through at(), which does no bounds check, so callers test on() or clip first. water
// and land stay empty until their flag is set.
struct Search {
    const Scene& scene;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<std::int32_t> score;
    std::vector<std::int32_t> water;
    std::vector<std::int32_t> land;
    // The labels are read only by the lair and deposit terms, which most
    // profiles and windows never reach: each is made when first read.
    bool water_labelled = false;
    bool land_labelled = false;

    bool on(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::size_t at(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t(w);
    }
    // Gives the mask's own value rather than a yes or no, because label_water treats 1 differently
    // from other non-zero values. Cells off the map or past the mask read as 0.
    std::uint8_t open(std::int64_t x, std::int64_t y) const {
        if (x < 0 || y < 0 || x >= std::int64_t{scene.width()} || y >= std::int64_t{scene.height()})
            return 0;
        const std::size_t i =
            static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t{scene.width()};
        return i < scene.map.masks.sea.size() ? scene.map.masks.sea[i] : 0;
    }
    void add(std::int64_t x, std::int64_t y, std::int64_t value) {
        std::int32_t& s = score[at(x, y)];
        s = wrapped_plus(s, value);
    }
    // The square of half-size r around (cx, cy), clipped to the map.
    template <typename Visit>
    void square(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, Visit visit) {
        // Both ends are included: a half-size of 2 around row 5 visits rows 3 to 7. The centre may
        // lie off the map, and a negative half-size visits nothing.
        const std::int64_t y0 = std::max<std::int64_t>(0, cy - ry);
        const std::int64_t y1 = std::min<std::int64_t>(h - 1, cy + ry);
        const std::int64_t x0 = std::max<std::int64_t>(0, cx - rx);
        const std::int64_t x1 = std::min<std::int64_t>(w - 1, cx + rx);
        for (std::int64_t y = y0; y <= y1; ++y)
            for (std::int64_t x = x0; x <= x1; ++x)
                visit(x, y);
    }
    // base - falloff × distance over the disc of the term's radius.
    void disc(Cell c, Term t) {
        // A base of 0 switches the whole term off, whatever its falloff.
        if (t.base == 0) return;
        const std::int64_t r = t.radius;
        square(c.x, c.y, std::abs(r), std::abs(r), [&](std::int64_t x, std::int64_t y) {
            const std::int64_t dx = x - c.x;
            const std::int64_t dy = y - c.y;
            // The edge is a true circle, while the falloff uses the octagonal distance. With r = 2
            // the offset (2, 0) is in, as 4 <= 4, and (2, 1) is out, as 5 > 4.
            if (dx * dx + dy * dy > r * r) return;
            add(x, y, std::int64_t{t.base} - std::int64_t{t.falloff} * distance_from(c, x, y));
        });
    }
};

// Connected open water: any non-zero cell starts a body, which spreads only
// over cells of value exactly 1.
void label_water(Search& s) {
    // Label 0 means no body, so numbering starts at 1.
    s.water.assign(s.score.size(), 0);
    std::int32_t counter = 0;
    std::vector<Cell> stack;
    for (std::int32_t y = 0; y < s.h; ++y)
        for (std::int32_t x = 0; x < s.w; ++x) {
            if (s.open(x, y) == 0 || s.water[s.at(x, y)] != 0) continue;
            s.water[s.at(x, y)] = ++counter;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const Cell c = stack.back();
                stack.pop_back();
                for (Cell d : heading_steps) {
                    const std::int64_t nx = std::int64_t{c.x} + d.x;
                    const std::int64_t ny = std::int64_t{c.y} + d.y;
                    if (!s.on(nx, ny) || s.water[s.at(nx, ny)] != 0 || s.open(nx, ny) != 1)
                        continue;
                    // Labelling a cell as it is pushed, not as it is popped, keeps it from
                    // entering the stack twice.
                    s.water[s.at(nx, ny)] = counter;
                    stack.push_back({static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny)});
                }
            }
        }
}

// Water cells get 255, every direction shut, so regions form over land alone. A land cell gets the
// directions its coast tile shuts, and one without a tile counts as tile 0, which shuts none.
void label_land(Search& s) {
    std::vector<std::uint8_t> bytes(s.score.size(), 255);
    for (std::int32_t y = 0; y < s.h; ++y)
        for (std::int32_t x = 0; x < s.w; ++x)
            if (s.open(x, y) == 0)
                bytes[s.at(x, y)] = passage_byte(ground_tile(s.scene, x, y).value_or(0));
    s.land = label_regions(bytes, static_cast<std::uint32_t>(s.w), static_cast<std::uint32_t>(s.h));
}

std::uint32_t terrain_code(const Scene& scene, std::int32_t x, std::int32_t y,
                           std::uint32_t layer) {
    const TerrainGrid& t = scene.map.terrain;
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= t.width ||
        static_cast<std::uint32_t>(y) >= t.height)
        return 0;
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * t.width;
    // Each layer takes four bits of the cell's word, so layer 6 is read by shifting 24. Cells
    // outside the terrain grid give code 0.
    return i < t.words.size() ? (t.words[i] >> (4 * layer)) & 15U : 0;
}

// The four half cells of a cell, upper left, upper right, lower left, lower
// right: which of them are walls.
std::array<bool, 4> half_walls(const Scene& scene, std::int32_t x, std::int32_t y) {
    // A cell off the terrain grid has code 0 on layer 0, not 8, so it is all wall.
    const bool plain = terrain_code(scene, x, y, 0) == 8 && terrain_code(scene, x, y, 6) == 0 &&
                       terrain_code(scene, x, y, 7) == 0 && terrain_code(scene, x, y, 5) != 1;
    if (!plain) return {true, true, true, true};
    const std::uint8_t sides = water_sides(ground_tile(scene, x, y).value_or(0));
    const bool north = (sides & 1) != 0;
    const bool east = (sides & 2) != 0;
    const bool south = (sides & 4) != 0;
    const bool west = (sides & 8) != 0;
    // A half cell is a wall when it touches a water side. With water to the north and west only
    // the lower right one stays open.
    return {north || west, north || east, west || south, east || south};
}

// The land a creature lair's walkers roam, each cell of it spread by the
// wide search pattern of the walkers (its centre included), weighted into
// the scores.
void lair_term(Search& s, Cell c, std::int32_t weight) {
    if (weight == 0 || !s.on(c.x, c.y)) return;
    if (!s.land_labelled) {
        label_land(s);
        s.land_labelled = true;
    }
    const std::int32_t label = s.land[s.at(c.x, c.y)];
    // Label 0 marks a cell in no region, so a lair there adds nothing.
    if (label == 0) return;
    // The box starts inside out, so the first matching cell sets all four edges. The lair's own
    // cell matches, so the box is never empty.
    std::int32_t bx0 = s.w, by0 = s.h, bx1 = -1, by1 = -1;
    for (std::int32_t y = 0; y < s.h; ++y)
        for (std::int32_t x = 0; x < s.w; ++x)
            if (s.land[s.at(x, y)] == label) {
                bx0 = std::min(bx0, x);
                by0 = std::min(by0, y);
                bx1 = std::max(bx1, x);
                by1 = std::max(by1, y);
            }
    // Two half cells per cell each way: a region 3 cells wide gives hw = 6.
    const std::int64_t hw = 2 * (std::int64_t{bx1} - bx0 + 1);
    const std::int64_t hh = 2 * (std::int64_t{by1} - by0 + 1);
    auto half = [&](std::int64_t hx, std::int64_t hy) {
        return static_cast<std::size_t>(hx) + static_cast<std::size_t>(hy) * std::size_t(hw);
    };
    const std::size_t n = static_cast<std::size_t>(hw) * static_cast<std::size_t>(hh);
    std::vector<std::uint8_t> wall(n, 0);
    std::vector<std::uint8_t> reached(n, 0);
    // Walls are set for the whole box, whatever a cell's label. The flood below is therefore held
    // in by walls and the box edge, not by the region label.
    for (std::int32_t y = by0; y <= by1; ++y)
        for (std::int32_t x = bx0; x <= bx1; ++x) {
            const auto walls = half_walls(s.scene, x, y);
            const std::int64_t hx = 2 * (std::int64_t{x} - bx0);
            const std::int64_t hy = 2 * (std::int64_t{y} - by0);
            // k runs in the order half_walls returns: k % 2 is the column and k / 2 the row, so k
            // = 2 is the lower left.
            for (std::size_t k = 0; k < 4; ++k)
                wall[half(hx + static_cast<std::int64_t>(k % 2),
                          hy + static_cast<std::int64_t>(k / 2))] = walls[k] ? 1 : 0;
        }
    const std::int64_t cx = 2 * (std::int64_t{c.x} - bx0);
    const std::int64_t cy = 2 * (std::int64_t{c.y} - by0);
    // The lair's own four halves are opened whatever its terrain, or the flood could be walled in
    // at its start.
    for (std::int64_t k = 0; k < 4; ++k)
        wall[half(cx + k % 2, cy + k / 2)] = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> stack{{cx, cy}};
    reached[half(cx, cy)] = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (Cell d : heading_steps) {
            const std::int64_t nx = x + d.x;
            const std::int64_t ny = y + d.y;
            if (nx < 0 || ny < 0 || nx >= hw || ny >= hh) continue;
            const std::size_t i = half(nx, ny);
            if (wall[i] != 0 || reached[i] != 0) continue;
            reached[i] = 1;
            stack.emplace_back(nx, ny);
        }
    }
    // The lair's own cell is taken out again, so it is not counted as roamed; it can still gain
    // from the pattern of cells nearby.
    for (std::int64_t k = 0; k < 4; ++k)
        reached[half(cx + k % 2, cy + k / 2)] = 0;
    std::vector<std::int32_t> count(s.score.size(), 0);
    std::vector<Cell> listed;
    for (std::int32_t y = by0; y <= by1; ++y)
        for (std::int32_t x = bx0; x <= bx1; ++x) {
            const std::int64_t hx = 2 * (std::int64_t{x} - bx0);
            const std::int64_t hy = 2 * (std::int64_t{y} - by0);
            // One reached half is enough for the whole cell to count.
            if (reached[half(hx, hy)] == 0 && reached[half(hx + 1, hy)] == 0 &&
                reached[half(hx, hy + 1)] == 0 && reached[half(hx + 1, hy + 1)] == 0)
                continue;
            // The cell counts once here, apart from what the pattern adds to it below.
            ++count[s.at(x, y)];
            listed.push_back({x, y});
        }
    for (Cell l : listed)
        for (std::int64_t row = 0; row < 13; ++row)
            for (std::int64_t col = 0; col < 13; ++col) {
                // The pattern is 13 by 13 with its centre at index 6, so columns 0 to 12 reach
                // from 6 cells left to 6 cells right. It may leave the region's box, so only the
                // map's edge is tested.
                const std::int64_t x = std::int64_t{l.x} + col - 6;
                const std::int64_t y = std::int64_t{l.y} + row - 6;
                if (walker_pattern(true, static_cast<std::int32_t>(row),
                                   static_cast<std::int32_t>(col)) != 0 &&
                    s.on(x, y))
                    ++count[s.at(x, y)];
            }
    // The product wraps at 32 bits, which keeps negative weights right: weight -5 and count 3
    // bring a score of 100 to 85.
    for (std::size_t i = 0; i < count.size(); ++i)
        if (count[i] != 0)
            s.score[i] = wrapped_plus(s.score[i], static_cast<std::int64_t>(wrapping_mul(
                                                      static_cast<std::uint32_t>(weight),
                                                      static_cast<std::uint32_t>(count[i]))));
}

// A deposit's term reaches only the waters that touch its cell.
void resource_term(Search& s, Cell c, Term t) {
    if (t.base == 0) return;
    if (!s.water_labelled) {
        label_water(s);
        s.water_labelled = true;
    }
    // A source on water reaches its own body alone; one on land reaches each body next to it. A
    // body may be listed twice, which does no harm, as the list is only searched.
    std::vector<std::int32_t> bodies;
    if (s.open(c.x, c.y) != 0) {
        bodies.push_back(s.water[s.at(c.x, c.y)]);
    } else {
        for (Cell d : heading_steps) {
            const std::int64_t nx = std::int64_t{c.x} + d.x;
            const std::int64_t ny = std::int64_t{c.y} + d.y;
            if (s.on(nx, ny) && s.water[s.at(nx, ny)] != 0) bodies.push_back(s.water[s.at(nx, ny)]);
        }
    }
    const std::int64_t r = t.radius;
    s.square(c.x, c.y, std::abs(r), std::abs(r), [&](std::int64_t x, std::int64_t y) {
        const std::int64_t d = distance_from(c, x, y);
        // Unlike disc, the reach here is cut by the octagonal distance, the same one the falloff
        // uses.
        if (d > r) return;
        const bool own_cell = x == c.x && y == c.y;
        const bool reached = s.open(x, y) != 0 && std::find(bodies.begin(), bodies.end(),
                                                            s.water[s.at(x, y)]) != bodies.end();
        // The source's own cell scores even when it is land; other cells need water of a listed
        // body.
        if (own_cell || reached) s.add(x, y, std::int64_t{t.base} - std::int64_t{t.falloff} * d);
    });
}

} // namespace

// Returns one score per map cell, at x + y * map width. The window limits which sources count, not
// which cells they score, so a source near its edge also writes outside it. Profile entries by
// first index: 0 own buildings, 3 others' settlements, 6 their forts and barbarians, 9 their other
// buildings, 12 foreign ships, 15 amber, 18 fish, 21 whales, 24 the lair weight, 25 and 27 harpy
// nests, 28 castles, 31 monsters, 34 lava.
std::vector<std::int32_t> search_sites(const Scene& scene, std::uint8_t nation, std::uint8_t player,
                                       const SiteProfile& profile, SiteWindow window,
                                       std::int32_t column_bound, const SiteExcluded& excluded) {
    Search s{scene, 0, 0, {}, {}, {}};
    s.w = static_cast<std::int32_t>(std::min<std::uint32_t>(scene.map.map_grid.width, 0x7FFFFFFF));
    s.h = static_cast<std::int32_t>(std::min<std::uint32_t>(scene.map.map_grid.height, 0x7FFFFFFF));
    const std::size_t n = std::size_t(s.w) * std::size_t(s.h);
    s.score.assign(n, 0);
    // An empty map gives an empty result, before any index is worked out.
    if (n == 0) return s.score;

    const std::int64_t x0 = std::max<std::int64_t>(0, window.x);
    const std::int64_t y0 = std::max<std::int64_t>(0, window.y);
    // The far edges are exclusive, and the sums are taken in 64 bits so a large window cannot
    // overflow.
    const std::int64_t x1 = std::min<std::int64_t>(s.w, std::int64_t{window.x} + window.width);
    const std::int64_t y1 = std::min<std::int64_t>(s.h, std::int64_t{window.y} + window.height);
    // Only the window's cells are scanned, so what lies on a cell is kept
    // for the window's cells alone: a window is a small part of the map.
    const std::int64_t ww = std::max<std::int64_t>(x1 - x0, 0);
    // A window wholly off the map would give a negative size; as 0 it leaves the tables empty and
    // the scan without cells.
    const std::int64_t wh = std::max<std::int64_t>(y1 - y0, 0);
    const std::size_t wn = static_cast<std::size_t>(ww) * static_cast<std::size_t>(wh);
    const auto in_window = [&](std::int64_t x, std::int64_t y) {
        return x >= x0 && y >= y0 && x < x1 && y < y1;
    };
    // Holds only for cells that passed in_window.
    const auto local = [&](std::int64_t x, std::int64_t y) {
        return static_cast<std::size_t>(x - x0) +
               static_cast<std::size_t>(y - y0) * std::size_t(ww);
    };
    constexpr std::size_t none = static_cast<std::size_t>(-1);

    const std::vector<Object>& objects = scene.objects;
    // Each of these tables has room for one entry per cell, so where two objects share a cell the
    // later one in the list stands.
    std::vector<std::size_t> footprint(wn, none);
    std::vector<std::size_t> lava(wn, none);
    std::vector<std::optional<Term>> resource(wn);
    // (window cell, object): the ships and monsters, in list order.
    std::vector<std::pair<std::size_t, std::size_t>> listed;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        if (is_building_like(o)) {
            const auto type = building_type(o);
            // Only a settlement building covers two by two cells. The kind is tested first, so the
            // type is read for buildings alone.
            const bool big =
                std::holds_alternative<ObjectKind::Building>(o.kind.value) && is_settlement(*type);
            const std::int64_t size = big ? 2 : 1;
            for (std::int64_t dy = 0; dy < size; ++dy)
                for (std::int64_t dx = 0; dx < size; ++dx)
                    if (in_window(o.cell.x + dx, o.cell.y + dy))
                        footprint[local(o.cell.x + dx, o.cell.y + dy)] = i;
            continue;
        }
        const std::size_t k = kind_index(o);
        if (std::holds_alternative<ObjectKind::Lava>(o.kind.value)) {
            const std::int32_t x = signed_word(o, 6);
            const std::int32_t y = signed_word(o, 7);
            if (in_window(x, y)) lava[local(x, y)] = i;
        } else if (std::holds_alternative<ObjectKind::Amber>(o.kind.value)) {
            const std::int32_t x = signed_word(o, 6);
            const std::int32_t y = signed_word(o, 7);
            if (o.record.fields.size() > 7 && in_window(x, y))
                resource[local(x, y)] = term_at(profile, 15);
        } else if (std::holds_alternative<ObjectKind::FishZone>(o.kind.value)) {
            if (o.record.fields.size() <= 7) continue;
            const std::int64_t x = signed_word(o, 6);
            const std::int64_t y = signed_word(o, 7);
            // Width and height count as 1 when the record lacks them or holds less.
            const std::int64_t zw =
                std::max<std::int64_t>(1, o.record.fields.size() > 8 ? signed_word(o, 8) : 1);
            const std::int64_t zh =
                std::max<std::int64_t>(1, o.record.fields.size() > 9 ? signed_word(o, 9) : 1);
            const std::int64_t fy0 = std::max<std::int64_t>(y0, y);
            const std::int64_t fy1 = std::min<std::int64_t>(y1, y + zh);
            const std::int64_t fx0 = std::max<std::int64_t>(x0, x);
            const std::int64_t fx1 = std::min<std::int64_t>(x1, x + zw);
            // Each cell of the zone inside the window becomes a source of its own: a zone of 3 by
            // 2 cells wholly inside adds six terms.
            for (std::int64_t cy = fy0; cy < fy1; ++cy)
                for (std::int64_t cx = fx0; cx < fx1; ++cx)
                    resource[local(cx, cy)] = term_at(profile, 18);
        } else if (std::holds_alternative<ObjectKind::WhaleZone>(o.kind.value)) {
            auto whale = scene.combat.leviathans.find(o.id);
            // A whale's cell comes from the combat state, not from its record; one with no entry
            // there, or not shown, adds nothing.
            if (whale == scene.combat.leviathans.end() || whale->second.shown == 0) continue;
            const Cell c = whale->second.cell;
            if (in_window(c.x, c.y)) resource[local(c.x, c.y)] = term_at(profile, 21);
        } else if (k == 0 || std::holds_alternative<ObjectKind::Monster>(o.kind.value)) {
            const Cell c = position_cell(o);
            if (in_window(c.x, c.y)) listed.emplace_back(local(c.x, c.y), i);
        }
    }
    // In the scan's order, each cell's objects in list order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto next_listed = listed.begin();

    // A source of several cells counts once, at the first the scan meets.
    std::vector<std::uint8_t> counted(objects.size(), 0);
    // Nation and player must both match, so another player of the same nation counts as foreign.
    const auto is_searcher = [&](const Object& o) {
        return o.owner && o.owner->nation == nation && o.owner->player == player;
    };
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x) {
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            const std::size_t i = local(x, y);
            const auto first_listed = next_listed;
            // The cursor has to pass this cell's entries before the exclusion test. Left behind,
            // they would never match a later cell, and every ship and monster after them would be
            // missed.
            while (next_listed != listed.end() && next_listed->first == i)
                ++next_listed;
            // An excluded cell is skipped as a place of sources only; its score still changes
            // through sources elsewhere.
            if (excluded && excluded(cx, cy)) continue;
            if (const std::size_t b = footprint[i]; b != none && counted[b] == 0) {
                // Marked only at a cell that is not excluded, so a settlement at (10, 10) with
                // that cell excluded is counted at (11, 10) instead, still with its term centred
                // on (10, 10).
                counted[b] = 1;
                const Object& o = objects[b];
                const Cell c = o.cell;
                if (const auto* building = std::get_if<ObjectKind::Building>(&o.kind.value)) {
                    // A building without an owner adds nothing.
                    if (o.owner) {
                        const std::uint32_t type = building->type;
                        // Ownership is tested before type, so the searcher's own settlements and
                        // forts all use term 0.
                        if (is_searcher(o))
                            s.disc(c, term_at(profile, 0));
                        else if (is_settlement(type))
                            s.disc(c, term_at(profile, 3));
                        else if (is_fortress(type))
                            s.disc(c, term_at(profile, 6));
                        else
                            s.disc(c, term_at(profile, 9));
                    }
                } else if (std::holds_alternative<ObjectKind::Barbarian>(o.kind.value)) {
                    s.disc(c, term_at(profile, 6));
                } else if (std::holds_alternative<ObjectKind::Castle>(o.kind.value)) {
                    s.disc(c, term_at(profile, 28));
                } else if (std::holds_alternative<ObjectKind::HarpyNest>(o.kind.value)) {
                    const std::int32_t base = profile[25];
                    const std::int32_t falloff = profile[27];
                    if (base != 0) {
                        // The reach comes from the nest's record, not from the profile: a word of
                        // 3 gives a half-size of 4, nine columns, and a missing word gives 2. The
                        // area is a full rectangle, not a disc.
                        const std::int64_t hx =
                            o.record.fields.size() > 7 ? std::int64_t{signed_word(o, 7)} + 1 : 2;
                        const std::int64_t hy =
                            o.record.fields.size() > 8 ? std::int64_t{signed_word(o, 8)} + 1 : 2;
                        s.square(c.x, c.y, hx, hy, [&](std::int64_t px, std::int64_t py) {
                            // Columns up to and including column_bound get nothing from a nest; no
                            // other term looks at the bound.
                            if (px <= column_bound) return;
                            s.add(px, py,
                                  std::int64_t{base} -
                                      std::int64_t{falloff} * distance_from(c, px, py));
                        });
                    }
                } else if (std::holds_alternative<ObjectKind::CreatureSpawn>(o.kind.value)) {
                    lair_term(s, c, profile[24]);
                }
            }
            if (resource[i]) resource_term(s, {cx, cy}, *resource[i]);
            for (auto it = first_listed; it != next_listed; ++it) {
                const Object& o = objects[it->second];
                if (const auto type = monster_type(o)) {
                    if (*type == 506 || *type == 509) {
                        s.disc({cx, cy}, term_at(profile, 31));
                    } else if (*type == 507 && profile[31] != 0) {
                        std::int64_t rx = s.w;
                        std::int64_t ry = s.h;
                        // With both half-sizes at least 1 the monster adds a flat amount over that
                        // rectangle; otherwise it adds the same amount to the whole map.
                        if (o.record.fields.size() > 12 && signed_word(o, 11) >= 1 &&
                            signed_word(o, 12) >= 1) {
                            rx = signed_word(o, 11);
                            ry = signed_word(o, 12);
                            s.square(x, y, rx, ry, [&](std::int64_t px, std::int64_t py) {
                                s.add(px, py, profile[31]);
                            });
                        } else {
                            for (std::int32_t& v : s.score)
                                v = wrapped_plus(v, profile[31]);
                        }
                    }
                } else if (o.owner && !is_searcher(o)) {
                    s.disc({cx, cy}, term_at(profile, 12));
                }
            }
            if (const std::size_t l = lava[i]; l != none) {
                const Object& o = objects[l];
                if (o.record.fields.size() >= 9) {
                    const std::int32_t strength = signed_word(o, 8);
                    const std::int64_t half = signed_word(o, 9);
                    if (strength != 0 && profile[34] != 0) {
                        // The amount is the same over the whole square, with no falloff, and the
                        // product wraps like the scores do.
                        const auto value = static_cast<std::int32_t>(
                            wrapping_mul(static_cast<std::uint32_t>(strength),
                                         static_cast<std::uint32_t>(profile[34])));
                        s.square(signed_word(o, 6), signed_word(o, 7), half, half,
                                 [&](std::int64_t px, std::int64_t py) { s.add(px, py, value); });
                    }
                }
            }
        }
    return s.score;
}

} // namespace saltmarch
