/*
 * Keeps the human side's fog of war as a grid of cells, 0 for never seen, 1 for seen earlier and 2
 * for in sight now, and answers from it what may be shown. A refresh first lowers the cells in
 * sight to 1, then gathers discs from the human side's ships and buildings and from the timed
 * sight points, and stamps them as 2. The cells it stamps are remembered in the map's sight marks,
 * so that the next refresh can undo them without walking the grid. Adding a sight point refreshes
 * at once, while the timer step refreshes only when a point runs out.
 */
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

struct Source {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t radius = 0;
};

// Discs may overlap, so a cell can enter `marked` more than once; that is harmless, since turning
// back changes only cells that still hold 2.
void mark_disc(std::vector<std::uint8_t>& sight, std::vector<std::uint32_t>& marked,
               std::uint32_t width, std::uint32_t height, const Source& source) {
    // The weapon table reaches 6 but the largest disc is 5, so a radius of 6 is drawn as 5.
    std::uint32_t r = std::min<std::uint32_t>(source.radius, 5);
    const auto& rows = disc_rows[r];
    for (std::uint32_t j = 0; j < 2 * r + 1; ++j) {
        for (std::uint32_t i = 0; i < 2 * r + 1; ++i) {
            if (rows[j][i] != '#') continue;
            // Signed 64-bit sums let a disc hang over the map's edge: x 1 with radius 3 starts at
            // -2, which the bounds test below drops instead of wrapping round.
            std::int64_t x = std::int64_t{source.x} - r + i;
            std::int64_t y = std::int64_t{source.y} - r + j;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const auto cell = static_cast<std::uint32_t>(x + y * width);
            sight[cell] = 2;
            marked.push_back(cell);
        }
    }
}

void building_sources(const Object& object, std::vector<Source>& sources) {
    auto type = building_type(object).value_or(0);
    auto [x, y] = object.cell;
    switch (type) {
    case 50:
    // Four discs, one from each cell of a 2 x 2 block whose lowest corner is the object's cell;
    // with radius 2 they span six cells each way.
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

// The class gives a base radius, and the farthest-seeing weapon aboard can only raise it. A ship
// of kind 0 with category 3 at reach level 1 goes from 1 to 4. Kinds 8 and 9 see 3 whatever they
// carry.
std::uint32_t ship_sight_radius(const Object& ship, const Levels& levels) {
    if (!ship.ship) return 0;
    std::uint32_t c = ship.ship->kind;
    if (c == 8 || c == 9) return 3;
    std::uint32_t base = (c == 0 || c == 1 || c == 10) ? 1 : (c == 2 || c == 3) ? 3 : 2;
    // Only which categories are aboard counts, not how many: every ship's
    // radius is asked at every refresh, so the arms are not listed.
    const std::uint32_t kinds = shooting_kinds(ship);
    for (std::size_t category = 0; category <= 10; ++category) {
        if ((kinds >> category & 1U) == 0) continue;
        // Categories 0-2 and 3-5 have a reach level each; 6 to 10 share the third, as 9 / 3 would
        // otherwise index past it.
        std::size_t group = std::min<std::size_t>(category / 3, 2);
        std::size_t level = std::min<std::size_t>(levels.reach[group], 2);
        base = std::max<std::uint32_t>(base, sight_by_weapon[level][category]);
    }
    return base;
}

void update_sight(Scene& scene) {
    auto& map = scene.map;
    if (!map.fog || !scene.has_human() || map.sight.empty()) return;
    std::uint32_t width = scene.width();
    std::uint32_t height = scene.height();
    // The marking below trusts width and height for its indices, so a grid of another size is left
    // alone.
    if (map.sight.size() != std::size_t{width} * height) return;
    // Only this refresh's own marks are seen now in a grid it marked last,
    // so turning those back is turning back every cell seen now. A cell
    // cleared since stays as it is, as it would in the walk.
    SightMarks& marks = map.sight_marks;
    if (marks.grid == map.sight.data() && marks.size == map.sight.size()) {
        for (std::uint32_t cell : marks.cells)
            if (map.sight[cell] == 2) map.sight[cell] = 1;
    } else {
        // The marks belong to another grid, so every cell has to be looked at.
        for (auto& cell : map.sight)
            if (cell == 2) cell = 1;
    }
    // Clear the list only after the turning back has used it; the discs below fill it anew.
    marks.cells.clear();
    marks.grid = map.sight.data();
    marks.size = map.sight.size();

    // Stands in when the human side has no research entry; it is declared here so that it outlives
    // the reference.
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
        mark_disc(map.sight, marks.cells, width, height, source);
}

// The point has radius 2 and 120 units of the time that step_sight_points counts down.
void add_sight_point(Scene& scene, std::int32_t x, std::int32_t y) {
    scene.combat.sight_points.push_back({x, y, 2, 120.0F});
    update_sight(scene);
}

std::uint8_t sight_at(const Scene& scene, std::int32_t x, std::int32_t y) {
    // Without fog or a human side everything counts as in sight, even a cell off the map.
    if (!scene.map.fog || !scene.has_human()) return 2;
    if (!in_map(scene, x, y)) return 0;
    std::size_t i =
        static_cast<std::size_t>(x) + std::size_t{static_cast<std::uint32_t>(y)} * scene.width();
    return i < scene.map.sight.size() ? scene.map.sight[i] : 0;
}

bool is_object_visible(const Scene& scene, const Object& object) {
    const auto& combat = scene.combat;
    // These checks come before the fog test, so they hide an object even with fog off or when it
    // is the human side's own.
    if (scene.tick.shoals_gone.contains(object.id)) return false;
    if (is_hidden_creature(scene, object.id)) return false;
    if (auto h = combat.hazards.find(object.id);
        h != combat.hazards.end() && h->second.state > HazardState::Vanishing)
        return false;
    // A whale zone is decided here alone, by its leviathan's picture; fog plays no part.
    if (std::holds_alternative<ObjectKind::WhaleZone>(object.kind.value)) {
        auto l = combat.leviathans.find(object.id);
        return l != combat.leviathans.end() && l->second.picture;
    }
    if (!scene.map.fog || !scene.has_human()) return true;
    if (scene.is_human(object.owner)) return true;
    auto [x, y] = position_cell(object);
    std::uint8_t seen = sight_at(scene, x, y);
    // Monsters and ships show only while their cell is in sight; anything else stays shown once
    // its cell has been seen.
    bool now_only = monster_type(object).has_value() || object.ship.has_value();
    return now_only ? seen == 2 : seen >= 1;
}

void step_sight_points(Scene& scene, float dt) {
    auto& points = scene.combat.sight_points;
    for (SightPoint& p : points)
        p.time -= dt;
    // A refresh walks all objects, so it runs only if a point was dropped; cells that no other
    // source covers then fall to 1.
    const std::size_t before = points.size();
    std::erase_if(points, [](const SightPoint& p) { return p.time <= 0.0F; });
    if (points.size() != before) update_sight(scene);
}

} // namespace saltmarch
