#include "game/scene/selections.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/object.hpp"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::size_t whale_zone_kind = 9;
constexpr std::size_t whirlpool_kind = 11;
constexpr std::size_t reef_kind = 12;
constexpr std::size_t lava_kind = 14;
constexpr std::size_t sheep_kind = 16;
constexpr std::uint32_t summoned_monster = 507;
constexpr std::uint32_t waterspout = 602;

template <typename Test>
Selection select(const std::vector<Object>& objects, Test test) {
    Selection ids;
    for (const Object& object : objects)
        if (test(object)) ids.push_back(object.id);
    return ids;
}

template <typename Variant>
bool task_is(const Object& object) {
    return object.ship && object.ship->task &&
           std::holds_alternative<Variant>(object.ship->task->value);
}

std::int32_t field(const Object& object, std::size_t i) {
    return static_cast<std::int32_t>(object.word(i));
}

bool is_hazard(const Object& object) {
    std::size_t kind = kind_index(object);
    return kind == whirlpool_kind || kind == reef_kind;
}

bool hazard_active(const Object& object, const std::map<ObjectId, Hazard>& hazards) {
    if (!is_hazard(object)) return false;
    auto found = hazards.find(object.id);
    return found == hazards.end() || found->second.state != HazardState::Gone;
}

Cell hazard_cell(const Object& object) {
    return {field(object, 5), field(object, 6)};
}

bool route_empty(const Object& object) {
    return object.ship->path.empty();
}

} // namespace

Selection ship_ids(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return o.ship.has_value(); });
}

Selection tasked_ship_ids(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return o.ship && o.ship->task; });
}

Selection selling_ship_ids(const std::vector<Object>& objects) {
    return select(objects, task_is<Task::Sell>);
}

Selection repairing_ship_ids(const std::vector<Object>& objects) {
    return select(objects, task_is<Task::Repair>);
}

Selection founding_ship_ids(const std::vector<Object>& objects) {
    return select(objects, task_is<Task::Found>);
}

Selection returning_gatherer_ids(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) {
        if (!task_is<Task::Gather>(o)) return false;
        return std::get<Task::Gather>(o.ship->task->value).phase.value.index() > 1;
    });
}

Selection ships_being_built(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return o.ship && o.ship->build; });
}

Selection ships_on_load_run(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return o.ship && o.ship->load_run; });
}

Selection hazard_object_ids(const std::vector<Object>& objects) {
    return select(objects, is_hazard);
}

Selection whale_zone_ids(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return kind_index(o) == whale_zone_kind; });
}

Selection summoned_monster_ids(const std::vector<Object>& objects) {
    return select(objects, [](const Object& o) { return monster_type(o) == summoned_monster; });
}

Selection limed_building_ids(const std::vector<Object>& objects) {
    return select(objects,
                  [](const Object& o) { return !o.ship && o.combat && o.combat->lime > 0.0F; });
}

Selection charmed_object_ids(const std::vector<Object>& objects,
                             const std::map<ObjectId, Charm>& charmed) {
    return select(objects, [&](const Object& o) { return charmed.contains(o.id); });
}

Selection siren_gorgon_ids(const std::vector<Object>& objects,
                           const std::map<ObjectId, Siren>& sirens,
                           const std::map<ObjectId, Gorgon>& gorgons) {
    return select(objects,
                  [&](const Object& o) { return sirens.contains(o.id) || gorgons.contains(o.id); });
}

Selection shooting_non_walker_ids(const std::vector<Object>& objects,
                                  const std::vector<Walker>& walkers) {
    return select(objects, [&](const Object& o) {
        if (o.ship || !has_shooting_arms(o)) return false;
        return std::none_of(walkers.begin(), walkers.end(),
                            [&](const Walker& walker) { return walker.id == o.id; });
    });
}

std::vector<SheepFlock> sheep_flocks(const std::vector<Object>& objects) {
    std::vector<SheepFlock> flocks;
    for (const Object& object : objects) {
        if (kind_index(object) != sheep_kind || object.record.fields.size() < 8) continue;
        std::uint32_t size = object.word(7);
        size = size == 0 ? 1 : std::min<std::uint32_t>(size, 16);
        flocks.push_back({{field(object, 4), field(object, 5)}, object.id, size});
    }
    return flocks;
}

std::vector<std::pair<ObjectId, std::int32_t>> lava_objects(const std::vector<Object>& objects) {
    std::vector<std::pair<ObjectId, std::int32_t>> lava;
    for (const Object& object : objects)
        if (kind_index(object) == lava_kind) lava.emplace_back(object.id, field(object, 8));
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

std::vector<HazardCell> hazard_cells_with_flag(const std::vector<Object>& objects,
                                               const std::map<ObjectId, Hazard>& hazards) {
    std::vector<HazardCell> cells;
    for (const Object& object : objects)
        if (hazard_active(object, hazards))
            cells.push_back({hazard_cell(object), kind_index(object) == reef_kind});
    return cells;
}

std::vector<Cell> active_hazard_cells(const std::vector<Object>& objects,
                                      const std::map<ObjectId, Hazard>& hazards) {
    std::vector<Cell> cells;
    for (const Object& object : objects)
        if (hazard_active(object, hazards)) cells.push_back(hazard_cell(object));
    return cells;
}

std::vector<Cell> whirl_cells(const std::vector<Object>& objects) {
    std::vector<Cell> cells;
    for (const Object& object : objects) {
        bool whirl = kind_index(object) == whirlpool_kind ||
                     (kind_index(object) == reef_kind &&
                      std::get<ObjectKind::Reef>(object.kind.value).type == waterspout);
        if (whirl) cells.push_back(hazard_cell(object));
    }
    return cells;
}

std::vector<Cell> hero_ships_on_whirls(const std::vector<Object>& objects,
                                       std::span<const Cell> whirls) {
    std::vector<Cell> cells;
    for (const Object& object : objects) {
        if (!object.ship || object.ship->move_state != MoveState::Still) continue;
        const auto& heroes = object.ship->heroes;
        if (std::find(heroes.begin(), heroes.end(), std::uint8_t{0}) == heroes.end()) continue;
        Cell cell = position_cell(object);
        if (std::find(whirls.begin(), whirls.end(), cell) != whirls.end()) cells.push_back(cell);
    }
    return cells;
}

std::vector<Cell> human_building_cells(const Scene& scene) {
    std::vector<Cell> cells;
    if (!scene.has_human()) return cells;
    for (const Object& object : scene.objects)
        if (scene.is_human(object.owner) && !object.ship && object.combat)
            cells.push_back(position_cell(object));
    return cells;
}

std::optional<HeldFort> last_held_of_kinds(const std::vector<std::pair<ObjectId, Treasure>>& held,
                                           const Object& fortress) {
    HeldFort fort{.fort = fortress.id};
    bool found = false;
    for (const auto& [holder, treasure] : held) {
        if (holder != fortress.id) continue;
        if (treasure.kind == 15) fort.holds_15 = true;
        if (treasure.kind == 15 || treasure.kind == 16) {
            fort.amount = static_cast<float>(treasure.amount);
            found = true;
        }
    }
    if (!found) return std::nullopt;
    return fort;
}

std::vector<HeldFort>
forts_with_held_items(const std::vector<Object>& objects,
                      const std::vector<std::pair<ObjectId, Treasure>>& held) {
    std::vector<HeldFort> forts;
    for (const Object& object : objects) {
        auto type = kind_index(object) == 1 ? building_type(object) : std::nullopt;
        if (!type || !is_fortress(*type) || object.ship || !object.combat) continue;
        if (std::optional<HeldFort> fort = last_held_of_kinds(held, object)) forts.push_back(*fort);
    }
    return forts;
}

std::vector<IndexedTask> scout_patrol_tasks(const std::vector<Object>& objects) {
    std::vector<IndexedTask> tasks;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& object = objects[i];
        if ((task_is<Task::Scout>(object) || task_is<Task::Patrol>(object)) && route_empty(object))
            tasks.push_back({i, *object.ship->task});
    }
    return tasks;
}

std::vector<ZoneTask> zone_tasks(const std::vector<Object>& objects) {
    std::vector<ZoneTask> tasks;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!task_is<Task::Zone>(objects[i])) continue;
        const auto& zone = std::get<Task::Zone>(objects[i].ship->task->value);
        if (zone.attack) tasks.push_back({zone.rect, i, zone.attack});
    }
    return tasks;
}

std::vector<ConvoyTask> convoy_tasks(const std::vector<Object>& objects) {
    std::vector<ConvoyTask> tasks;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!task_is<Task::Convoy>(objects[i])) continue;
        const auto& convoy = std::get<Task::Convoy>(objects[i].ship->task->value);
        tasks.push_back({i, convoy.ward, convoy.range});
    }
    return tasks;
}

std::vector<std::pair<Task::Board, ObjectId>> board_tasks(const std::vector<Object>& objects) {
    std::vector<std::pair<Task::Board, ObjectId>> tasks;
    for (const Object& object : objects)
        if (task_is<Task::Board>(object))
            tasks.emplace_back(std::get<Task::Board>(object.ship->task->value), object.id);
    return tasks;
}

std::vector<FetchTask> fetch_tasks(const std::vector<Object>& objects) {
    std::vector<FetchTask> tasks;
    for (const Object& object : objects) {
        if (!task_is<Task::Fetch>(object) || !route_empty(object)) continue;
        const auto& fetch = std::get<Task::Fetch>(object.ship->task->value);
        tasks.push_back({object.id, fetch.site, fetch.item});
    }
    return tasks;
}

std::vector<std::uint8_t> fort_arms_units(const ArmsConditions& conditions) {
    std::vector<std::uint8_t> units;
    for (std::size_t category = 0; category < conditions.size(); ++category)
        units.insert(units.end(), conditions[category].size(), static_cast<std::uint8_t>(category));
    return units;
}

std::uint32_t weighted_unit_count(std::span<const std::uint8_t> units) {
    std::uint32_t count = 0;
    for (std::uint8_t category : units)
        count += category / 3 <= 1 ? 1U : 2U;
    return count;
}

std::vector<std::uint32_t> top_scored_weights(std::span<const ScoredCandidate> candidates) {
    std::vector<std::uint32_t> weights;
    if (candidates.empty()) return weights;
    std::uint32_t best = 0;
    for (const ScoredCandidate& candidate : candidates)
        best = std::max(best, candidate.score);
    for (const ScoredCandidate& candidate : candidates)
        if (candidate.score == best) weights.push_back(candidate.weight);
    return weights;
}

std::map<Cell, bool> standing_ships(const std::vector<Object>& objects) {
    std::map<Cell, bool> standing;
    for (const Object& object : objects) {
        if (!object.ship) continue;
        const Ship& ship = *object.ship;
        standing[position_cell(object)] = ship.path.empty() || ship.stalled > 0.0F || ship.grapple;
    }
    return standing;
}

std::vector<Cell> keep_standing_cells(std::span<const Cell> remembered,
                                      const std::map<Cell, bool>& standing) {
    std::vector<Cell> kept;
    for (const Cell& cell : remembered) {
        auto found = standing.find(cell);
        if (found != standing.end() && found->second) kept.push_back(cell);
    }
    return kept;
}

std::vector<Cell> ring_cells(Cell centre, std::int32_t d,
                             const std::function<bool(Cell)>& free_cell) {
    std::vector<Cell> cells;
    if (d < 0) return cells;
    const std::int64_t cx = centre.x;
    const std::int64_t cy = centre.y;
    for (std::int64_t x = cx - d; x <= cx + d; ++x) {
        for (std::int64_t y = cy - d; y <= cy + d; ++y) {
            if (std::max(std::llabs(x - cx), std::llabs(y - cy)) != d) continue;
            if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
            Cell cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (free_cell(cell)) cells.push_back(cell);
        }
    }
    return cells;
}

} // namespace saltmarch
