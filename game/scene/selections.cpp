#include "game/scene/selections.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/object.hpp"

#include <algorithm>
#include <cassert>
#include <span>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::size_t whale_zone_kind = kind_number<ObjectKind::WhaleZone>();
constexpr std::size_t monster_kind = kind_number<ObjectKind::Monster>();
constexpr std::size_t whirlpool_kind = kind_number<ObjectKind::Whirlpool>();
constexpr std::size_t reef_kind = kind_number<ObjectKind::Reef>();
constexpr std::size_t lava_kind = kind_number<ObjectKind::Lava>();
constexpr std::size_t sheep_kind = kind_number<ObjectKind::Sheep>();
constexpr std::uint32_t summoned_monster = 507;
constexpr std::uint32_t waterspout = 602;

template <typename Test>
Selection select(const std::vector<Object>& objects, Test test) {
    Selection ids;
    for (const Object& object : objects)
        if (test(object)) ids.push_back(object.id);
    return ids;
}

// Visits the objects of one kind, in list order, from the list's kept
// places of each kind.
template <typename Visit>
void for_kind(const ObjectList& objects, std::size_t kind, Visit visit) {
    for (const std::size_t at : objects.kind_places(kind))
        visit(objects[at]);
}

std::int32_t field(const Object& object, std::size_t i) {
    return static_cast<std::int32_t>(object.word(i));
}

// Of a whirlpool or a reef, whose places the walks below are given.
bool hazard_active(const Object& object, const std::map<ObjectId, Hazard>& hazards) {
    auto found = hazards.find(object.id);
    return found == hazards.end() || found->second.state != HazardState::Gone;
}

Cell hazard_cell(const Object& object) {
    return {field(object, 5), field(object, 6)};
}

} // namespace

Selection ships_on_load_run(const ObjectList& objects) {
    // Only ships have the part: the kept ship places are read, and the
    // part's flag, at the ship's end, is asked for some ships ahead.
    Selection ids;
    walk_ships(
        objects, [](const Object& ahead) { fetch_line(&ahead.ship->load_run); },
        [&](const Object& o, std::size_t) {
            if (o.ship->load_run) ids.push_back(o.id);
        });
    return ids;
}

Selection hazard_object_ids(const ObjectList& objects) {
    Selection ids;
    visit_kinds(objects, whirlpool_kind, reef_kind, [&](const Object& o) { ids.push_back(o.id); });
    return ids;
}

Selection whale_zone_ids(const ObjectList& objects) {
    Selection ids;
    for_kind(objects, whale_zone_kind, [&](const Object& o) { ids.push_back(o.id); });
    return ids;
}

Selection summoned_monster_ids(const ObjectList& objects) {
    Selection ids;
    for_kind(objects, monster_kind, [&](const Object& o) {
        if (std::get<ObjectKind::Monster>(o.kind.value).type == summoned_monster)
            ids.push_back(o.id);
    });
    return ids;
}

Selection limed_building_ids(const std::vector<Object>& objects) {
    return select(objects,
                  [](const Object& o) { return !o.ship && o.combat && o.combat->lime > 0.0F; });
}

Selection charmed_object_ids(const std::vector<Object>& objects,
                             const std::map<ObjectId, Charm>& charmed) {
    if (charmed.empty()) return {};
    return select(objects, [&](const Object& o) { return charmed.contains(o.id); });
}

Selection siren_gorgon_ids(const std::vector<Object>& objects,
                           const std::map<ObjectId, Siren>& sirens,
                           const std::map<ObjectId, Gorgon>& gorgons) {
    // Most scenes have neither: no object can be named then.
    if (sirens.empty() && gorgons.empty()) return {};
    return select(objects,
                  [&](const Object& o) { return sirens.contains(o.id) || gorgons.contains(o.id); });
}

void shooting_non_walker_ids(const ObjectList& objects, const std::vector<Walker>& walkers,
                             Selection& ids, std::vector<std::size_t>& places) {
    ids.clear();
    places.clear();
    // The ships, nearly half the list, are left unread: the list keeps
    // their places.
    const std::span<const std::size_t> others = objects.other_places();
    // Whether a building shoots is read from its arms, behind a pointer in
    // its combat part: the part's head is asked for some objects ahead, and
    // the arms, whose address is then at hand, a few objects ahead.
    const std::size_t n = others.size();
    constexpr std::size_t soon = 4;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + far_fetch_distance < n) {
            const Object& ahead = objects[others[k + far_fetch_distance]];
            fetch_flag(ahead.combat);
            if (ahead.combat) fetch_line(&ahead.combat->weapons);
        }
        if (k + soon < n) {
            const Object& next = objects[others[k + soon]];
            if (next.combat) fetch_line(next.combat->weapons.data());
        }
        const Object& o = objects[others[k]];
        // No object here has a ship part: one without a combat part or with
        // no weapons, most of them, has no shooting arms, and is told so in
        // place.
        assert(!o.ship);
        if (!o.combat || o.combat->weapons.empty() || !has_shooting_arms(o)) continue;
        if (std::none_of(walkers.begin(), walkers.end(),
                         [&](const Walker& walker) { return walker.id == o.id; })) {
            ids.push_back(o.id);
            places.push_back(others[k]);
        }
    }
}

std::vector<SheepFlock> sheep_flocks(const ObjectList& objects) {
    std::vector<SheepFlock> flocks;
    for_kind(objects, sheep_kind, [&](const Object& object) {
        if (object.record.fields.size() < 8) return;
        std::uint32_t size = object.word(7);
        size = size == 0 ? 1 : std::min<std::uint32_t>(size, 16);
        flocks.push_back({{field(object, 4), field(object, 5)}, object.id, size});
    });
    return flocks;
}

std::vector<std::pair<ObjectId, std::int32_t>> lava_objects(const ObjectList& objects) {
    std::vector<std::pair<ObjectId, std::int32_t>> lava;
    for_kind(objects, lava_kind,
             [&](const Object& object) { lava.emplace_back(object.id, field(object, 8)); });
    return lava;
}

std::vector<Cell> volcano_ring_cells(const Object& volcano, std::uint32_t map_width,
                                     std::uint32_t map_height) {
    const std::int64_t cx = field(volcano, 6);
    const std::int64_t cy = field(volcano, 7);
    const std::int64_t reach =
        std::min<std::int64_t>(field(volcano, 9), std::max(map_width, map_height));
    std::vector<Cell> cells;
    for (std::int64_t y = cy - reach; y <= cy + reach + 1; ++y) {
        for (std::int64_t x = cx - reach; x <= cx + reach + 1; ++x) {
            bool footprint = (x == cx || x == cx + 1) && (y == cy || y == cy + 1);
            // Cells beyond the 32-bit range lie off every map.
            if (footprint || x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
                continue;
            cells.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        }
    }
    return cells;
}

std::vector<HazardCell> hazard_cells_with_flag(const ObjectList& objects,
                                               const std::map<ObjectId, Hazard>& hazards) {
    std::vector<HazardCell> cells;
    visit_kinds(objects, whirlpool_kind, reef_kind, [&](const Object& object) {
        if (hazard_active(object, hazards))
            cells.push_back({hazard_cell(object), kind_index(object) == reef_kind});
    });
    return cells;
}

std::vector<Cell> active_hazard_cells(const ObjectList& objects,
                                      const std::map<ObjectId, Hazard>& hazards) {
    std::vector<Cell> cells;
    visit_kinds(objects, whirlpool_kind, reef_kind, [&](const Object& object) {
        if (hazard_active(object, hazards)) cells.push_back(hazard_cell(object));
    });
    return cells;
}

std::vector<Cell> whirl_cells(const ObjectList& objects) {
    std::vector<Cell> cells;
    visit_kinds(objects, whirlpool_kind, reef_kind, [&](const Object& object) {
        const bool whirl = kind_index(object) == whirlpool_kind ||
                           std::get<ObjectKind::Reef>(object.kind.value).type == waterspout;
        if (whirl) cells.push_back(hazard_cell(object));
    });
    return cells;
}

std::vector<Cell> hero_ships_on_whirls(const ObjectList& objects, std::span<const Cell> whirls) {
    std::vector<Cell> cells;
    for (const std::size_t at : objects.ship_places()) {
        const Object& object = objects[at];
        if (object.ship->move_state != MoveState::Still) continue;
        const auto& heroes = object.ship->heroes;
        if (std::find(heroes.begin(), heroes.end(), std::uint8_t{0}) == heroes.end()) continue;
        Cell cell = position_cell(object);
        if (std::find(whirls.begin(), whirls.end(), cell) != whirls.end()) cells.push_back(cell);
    }
    return cells;
}

} // namespace saltmarch
