/*
 * Answers questions about the human side's objects and about fleets, mostly by one pass over the
 * scene's objects. The human queries share for_human, which yields nothing when there is no human
 * side, so they then return empty lists or only what the caller passed in. Their results follow
 * the order of the object list. The town pick builds on town_candidates but sorts what it gets,
 * draws one town and grows a rectangle around its settlement; it is the one query here that
 * changes the scene, by advancing a random generator.
 */
#include "game/scene/script/object_queries.hpp"

#include "game/scene/economy/settlements.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// A building's cell, else its position / 64 truncated toward zero.
Cell script_cell(const Object& object) {
    if (is_building_like(object)) return object.cell;
    // Truncation goes toward zero, so a position of -10 gives cell 0, not -1.
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

template <typename F>
void for_human(const Scene& scene, F&& f) {
    if (!scene.has_human()) return;
    const Side human = scene.human_side();
    for (const Object& object : scene.objects)
        if (object.owner == human) f(object);
}

} // namespace

std::vector<ArmedSite> human_armed_sites(const Scene& scene) {
    std::vector<ArmedSite> sites;
    for_human(scene, [&](const Object& o) {
        if (!o.combat) return;
        // An object without a building type is recorded with type 0.
        sites.push_back({static_cast<std::uint32_t>(kind_index(o)), building_type(o).value_or(0),
                         script_cell(o)});
    });
    return sites;
}

std::vector<Cell> human_armed_cells(const Scene& scene) {
    std::vector<Cell> cells;
    for_human(scene, [&](const Object& o) {
        if (o.combat) cells.push_back(script_cell(o));
    });
    return cells;
}

std::vector<Cell> hero_ship_cells(const Scene& scene, float scale) {
    std::vector<Cell> cells;
    for_human(scene, [&](const Object& o) {
        if (!o.ship || o.ship->heroes.empty()) return;
        // The caller's scale replaces the usual 64 and must not be zero. The position is used
        // directly, with no building case, since only ships get this far.
        cells.push_back({saturating_cast<std::int32_t>(o.x / scale),
                         saturating_cast<std::int32_t>(o.y / scale)});
    });
    return cells;
}

std::vector<std::uint8_t> human_heroes(const Scene& scene, const std::vector<std::uint8_t>& leading,
                                       const std::vector<std::uint8_t>& trailing) {
    // The order is leading, then heroes aboard in object order, then trailing. Duplicates are
    // kept, so a hero in both a list and a ship appears twice.
    std::vector<std::uint8_t> heroes = leading;
    for_human(scene, [&](const Object& o) {
        if (o.ship) heroes.insert(heroes.end(), o.ship->heroes.begin(), o.ship->heroes.end());
    });
    heroes.insert(heroes.end(), trailing.begin(), trailing.end());
    return heroes;
}

std::uint64_t count_cells_in(const std::vector<Cell>& cells, const CellRect& rect,
                             std::uint64_t start) {
    return start + static_cast<std::uint64_t>(std::count_if(
                       cells.begin(), cells.end(), [&](Cell c) { return rect.contains(c); }));
}

std::optional<Side> first_fleet_owner(const Scene& scene, std::size_t first, std::size_t end) {
    if (!scene.script.brain) return std::nullopt;
    const auto& fleets = scene.script.brain->fleets;
    // Capping the end at the fleet count lets callers pass a range that runs past the last fleet.
    // Ships are tried fleet by fleet, and those that are gone or have no owner are passed over.
    for (std::size_t i = first; i < std::min(end, fleets.size()); ++i)
        for (ObjectId id : fleets[i].ships)
            if (const Object* o = object_by_id(scene.objects, id); o != nullptr && o->owner)
                return o->owner;
    return std::nullopt;
}

std::vector<TownCandidate> town_candidates(const Scene& scene, std::uint32_t type,
                                           const std::optional<CellRect>& within) {
    std::vector<TownCandidate> towns;
    for_human(scene, [&](const Object& o) {
        // Comparing the optional type with a number also rejects objects that have no building
        // type, as an empty optional is unequal to any value.
        if (!o.combat || kind_index(o) != 1 || building_type(o) != type) return;
        if (within && !within->contains(o.cell)) return;
        towns.push_back({o.id, o.cell});
    });
    return towns;
}

std::optional<CellRect> pick_human_town_area(Scene& scene, const std::optional<CellRect>& within) {
    std::vector<TownCandidate> towns;
    for (std::uint32_t type : {50U, 51U}) {
        std::vector<TownCandidate> of_type = town_candidates(scene, type, within);
        // Sorting by row and then column ties the draw to where towns stand rather than to their
        // place in the object list. Type 50 towns still come before type 51, as each type is
        // sorted and appended separately.
        std::stable_sort(of_type.begin(), of_type.end(),
                         [](const TownCandidate& a, const TownCandidate& b) {
                             return std::pair{a.cell.y, a.cell.x} < std::pair{b.cell.y, b.cell.x};
                         });
        towns.insert(towns.end(), of_type.begin(), of_type.end());
    }
    // Leaving before the draw keeps the generator unchanged when there is no town to choose.
    if (towns.empty()) return std::nullopt;
    // The reference matters: the draw must advance the generator stored in the scene, not a copy.
    RngState& rng = scene.script.brain ? scene.script.brain->rng : scene.tick.rng;
    const TownCandidate town = towns[draw_below(rng, static_cast<std::uint32_t>(towns.size()))];
    std::int64_t x0 = town.cell.x;
    std::int64_t y0 = town.cell.y;
    // The far edges are exclusive, so the box starts as the 2 × 2 cells at the town's corner. Each
    // building member stretches it by at least its own cell, which is why 1 is added below.
    std::int64_t x1 = x0 + 2;
    std::int64_t y1 = y0 + 2;
    for (ObjectId member : settlement_members(scene, town.id)) {
        const Object* o = object_by_id(scene.objects, member);
        if (o == nullptr || !is_building_like(*o)) continue;
        x0 = std::min<std::int64_t>(x0, o->cell.x);
        y0 = std::min<std::int64_t>(y0, o->cell.y);
        x1 = std::max<std::int64_t>(x1, std::int64_t{o->cell.x} + 1);
        y1 = std::max<std::int64_t>(y1, std::int64_t{o->cell.y} + 1);
    }
    // Adds two cells on each side and cuts at the map. A lone town at (10, 10) spans 10 to 12,
    // then 8 to 14, a 6 × 6 area; at (1, 1) the near edge stops at 0 and the area is 5 × 5.
    x0 = std::max<std::int64_t>(x0 - 2, 0);
    y0 = std::max<std::int64_t>(y0 - 2, 0);
    x1 = std::min<std::int64_t>(x1 + 2, scene.width());
    y1 = std::min<std::int64_t>(y1 + 2, scene.height());
    return CellRect::from_size(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                               static_cast<std::int32_t>(std::max<std::int64_t>(x1 - x0, 0)),
                               static_cast<std::int32_t>(std::max<std::int64_t>(y1 - y0, 0)));
}

} // namespace saltmarch
