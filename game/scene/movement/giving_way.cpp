#include "game/scene/movement/giving_way.hpp"

#include "game/scene/economy/economy.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t move_bit = 0x400;
constexpr std::uint8_t yard_priority = 100;

std::uint32_t terrain_at(const Scene& scene, std::int64_t x, std::int64_t y) {
    const TerrainGrid& t = scene.map.terrain;
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    return i < t.words.size() ? t.words[i] : 0;
}

std::optional<std::size_t> first_ship_on(const Scene& scene, CellXY cell) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (occupied_cell(scene.objects[i]) == cell) return i;
    return std::nullopt;
}

bool navigable(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (!in_map(scene, x, y)) return false;
    std::uint32_t word = terrain_at(scene, x, y);
    std::uint32_t kind = (word >> 4) & 0xF;
    return (word & 8) == 0 && !(kind >= 4 && kind <= 6);
}

// The corners passed on a diagonal move, as offsets from the target.
std::pair<CellXY, CellXY> corners(std::uint8_t direction) {
    switch (direction) {
    case 3:
        return {{0, 1}, {1, 0}};
    case 5:
        return {{1, 0}, {0, -1}};
    case 7:
        return {{0, -1}, {-1, 0}};
    default:
        return {{-1, 0}, {0, 1}};
    }
}

std::uint32_t draw_for(Scene& scene, std::size_t ship) {
    Object& o = scene.objects[ship];
    return ship_random(o.ship->lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
}

template <typename T>
const T& drawn_from(Scene& scene, std::size_t ship, const std::vector<T>& pool) {
    std::uint32_t value = draw_for(scene, ship);
    auto n = static_cast<std::uint32_t>(pool.size());
    return pool[value < n ? value : value % n];
}

// Sends the ship to the cell's centre, going on along its old route when it
// had one and a task; without both its task is dropped when `drop_idle`.
void send_to_cell(Scene& scene, std::size_t ship, CellXY cell, std::uint8_t priority,
                  bool drop_idle) {
    PointXY goal{static_cast<float>(std::int64_t{cell.first} * 64 + 32),
                 static_cast<float>(std::int64_t{cell.second} * 64 + 32)};
    std::optional<PlannedRoute> onward;
    const Ship& before = *scene.objects[ship].ship;
    bool carries_on = !before.path.empty() && before.task.has_value();
    if (carries_on) {
        PointXY last = before.path.back();
        onward = plan_route(scene, ship, goal.first, goal.second, last.first, last.second,
                            CellSet{}, RouteMode::ToCellOrApproach, 0);
    }
    Ship& s = *scene.objects[ship].ship;
    if (!carries_on && drop_idle) s.task.reset();
    s.path.clear();
    s.path.push_back(goal);
    if (onward) s.path.insert(s.path.end(), onward->begin(), onward->end());
    s.face = 0;
    s.blocked = 0.0F;
    s.stalled = 0.0F;
    s.priority = priority;
    s.patience = 5;
}

bool idle_for_giving_way(const Ship& s) {
    if (s.grapple || s.ram_run || s.build) return false;
    if (!s.task) return true;
    if (const auto* gather = std::get_if<Task::Gather>(&s.task->value)) {
        return !std::holds_alternative<GatherPhase::Collecting>(gather->phase.value) &&
               !std::holds_alternative<GatherPhase::Unloading>(gather->phase.value);
    }
    return !std::holds_alternative<Task::Sell>(s.task->value);
}

} // namespace

std::vector<NeighbourCell> neighbour_cells(const Scene& scene, std::size_t ship) {
    std::vector<NeighbourCell> out;
    if (ship >= scene.objects.size()) return out;
    CellXY c = position_cell(scene.objects[ship]);
    std::int64_t x0 = std::max<std::int64_t>(std::int64_t{c.first} - 1, 0);
    std::int64_t y0 = std::max<std::int64_t>(std::int64_t{c.second} - 1, 0);
    for (std::int64_t y = y0; y < y0 + 3; ++y) {
        for (std::int64_t x = x0; x < x0 + 3; ++x) {
            if (!in_map(scene, x, y) || (x == c.first && y == c.second)) continue;
            std::int64_t dx = x - c.first;
            std::int64_t dy = y - c.second;
            std::uint8_t direction = 255;
            static constexpr std::uint8_t codes[3][3] = {{3, 2, 1}, {4, 255, 0}, {5, 6, 7}};
            if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) direction = codes[dy + 1][dx + 1];
            out.push_back(
                {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, direction});
        }
    }
    return out;
}

bool cell_free_for_ship(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                        std::uint8_t direction) {
    if (!navigable(scene, x, y)) return false;
    const Object& s = scene.objects[ship];
    std::uint32_t kind = (terrain_at(scene, x, y) >> 4) & 0xF;
    if (kind == 3 && s.ship && (s.ship->kind == 2 || s.ship->kind == 3 || s.ship->kind == 5))
        return false;
    CellXY target{x, y};
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (occupied_cell(scene.objects[i]) != target) continue;
        if (i == ship) break;
        return false;
    }
    if (direction == 0 || direction == 2 || direction == 4 || direction == 6) return true;
    auto [first, second] = corners(direction);
    CellXY a{x + first.first, y + first.second};
    CellXY b{x + second.first, y + second.second};
    if (!in_map(scene, a.first, a.second) || !in_map(scene, b.first, b.second)) return true;
    auto k = first_ship_on(scene, a);
    if (!k) return true;
    const Ship& ks = *scene.objects[*k].ship;
    std::optional<ObjectId> partner;
    if (ks.grapple)
        partner = ks.grapple->with;
    else if (ks.ram_run)
        partner = ks.ram_run->target;
    if (ks.move_state != MoveState::Held || !partner) return true;
    const Object* p = object_by_id(scene.objects, *partner);
    return !(p != nullptr && p->ship && occupied_cell(*p) == b);
}

std::optional<CellXY> pick_aside_cell(Scene& scene, std::size_t ship, std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return std::nullopt;
    std::vector<CellXY> free;
    std::vector<CellXY> taken;
    for (const NeighbourCell& n : neighbour_cells(scene, ship)) {
        if (cell_free_for_ship(scene, ship, n.cell.first, n.cell.second, n.direction)) {
            free.push_back(n.cell);
            continue;
        }
        if (!navigable(scene, n.cell.first, n.cell.second)) continue;
        auto other = first_ship_on(scene, n.cell);
        if (!other) continue;
        const Object& o = scene.objects[*other];
        if (o.owner == scene.objects[ship].owner && o.ship->priority < priority)
            taken.push_back(n.cell);
    }
    const std::vector<CellXY>& pool = free.empty() ? taken : free;
    if (pool.empty()) return std::nullopt;
    return drawn_from(scene, ship, pool);
}

std::uint8_t grown_patience(std::uint8_t patience) {
    if (patience >= 200) return patience;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{patience} * 3, 255));
}

std::uint8_t sail_to_cell(Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                          std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return 0;
    if ((command_bits(scene, ship) & move_bit) == 0) return 0;
    send_to_cell(scene, ship, {x, y}, priority, false);
    return priority;
}

bool step_aside(Scene& scene, std::size_t ship, std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return false;
    std::vector<NeighbourCell> around = neighbour_cells(scene, ship);
    std::vector<CellXY> pool;
    for (const NeighbourCell& n : around)
        if (cell_free_for_ship(scene, ship, n.cell.first, n.cell.second, n.direction))
            pool.push_back(n.cell);
    if (pool.empty()) {
        const Object& s = scene.objects[ship];
        std::uint8_t own = s.ship ? s.ship->priority : 0;
        std::size_t k = 0;
        while (k < around.size()) {
            std::int32_t row = around[k].cell.second;
            for (; k < around.size() && around[k].cell.second == row; ++k) {
                auto other = first_ship_on(scene, around[k].cell);
                if (!other) continue;
                const Object& o = scene.objects[*other];
                if (o.owner == s.owner && o.ship->priority <= own) pool.push_back(around[k].cell);
            }
            // A priority byte at 255 stays there.
            if (!pool.empty() && priority < 255) ++priority;
        }
    }
    if (pool.empty()) return false;
    CellXY cell = drawn_from(scene, ship, pool);
    sail_to_cell(scene, ship, cell.first, cell.second, priority);
    return true;
}

bool give_way(Scene& scene, ObjectId blocking, ObjectId waiting) {
    std::optional<std::size_t> b = find_object(scene.objects, blocking);
    std::optional<std::size_t> w = find_object(scene.objects, waiting);
    if (!b || !w || !scene.objects[*b].ship || !scene.objects[*w].ship) return false;
    if (!idle_for_giving_way(*scene.objects[*b].ship)) return false;
    if (scene.objects[*b].owner != scene.objects[*w].owner) return false;
    const Ship& ws = *scene.objects[*w].ship;
    const Ship& bs = *scene.objects[*b].ship;
    if (ws.priority <= bs.priority) return false;
    if (!(ws.waited > static_cast<float>(ws.patience) * 0.04F)) return false;
    std::uint8_t priority = ws.priority;
    std::optional<CellXY> cell = pick_aside_cell(scene, *b, priority);
    if (!cell) return false;
    send_to_cell(scene, *b, *cell, priority, true);
    Ship& again = *scene.objects[*w].ship;
    again.patience = grown_patience(again.patience);
    again.waited = 0.0F;
    return true;
}

void clear_yard_fronts(Scene& scene, std::optional<SidePair> side,
                       const std::vector<ObjectId>& yards) {
    for (ObjectId id : yards) {
        std::optional<std::size_t> yard = find_object(scene.objects, id);
        if (!yard) continue;
        const Object& y = scene.objects[*yard];
        if (!y.owner || !is_yard_building(y)) continue;
        if (yard_launch_state(scene, *yard, false, 0) != -1) continue;
        std::optional<CellXY> front = building_front_cell(scene.objects, *yard);
        if (!front) continue;
        std::optional<std::size_t> ship = first_ship_on(scene, *front);
        if (!ship) continue;
        const Object& s = scene.objects[*ship];
        const auto* repair =
            s.ship->task ? std::get_if<Task::Repair>(&s.ship->task->value) : nullptr;
        if (s.owner == side && repair != nullptr && repair->dock == id) continue;
        std::optional<CellXY> aside = pick_aside_cell(scene, *ship, yard_priority);
        if (!aside) continue;
        Ship& moving = *scene.objects[*ship].ship;
        if (moving.build)
            moving.build->pending_move = PendingMove{*aside, yard_priority};
        else
            sail_to_cell(scene, *ship, aside->first, aside->second, yard_priority);
    }
}

} // namespace saltmarch
