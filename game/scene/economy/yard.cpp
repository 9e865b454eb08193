#include "game/scene/economy/yard.hpp"

#include "game/scene/economy/launch.hpp"
#include "game/scene/economy/purse.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/queries.hpp"

#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t argus_permit = 80;
constexpr std::uint8_t royal_ship = 2;

constexpr std::array<Cell, 9> facing_steps{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}}};

std::uint32_t terrain_word(const Scene& scene, Cell cell) {
    const TerrainGrid& t = scene.map.terrain;
    if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= t.width ||
        static_cast<std::uint32_t>(cell.y) >= t.height)
        return 0;
    std::size_t i = static_cast<std::size_t>(cell.y) * t.width + static_cast<std::size_t>(cell.x);
    return i < t.words.size() ? t.words[i] : 0;
}

bool deep_draught(std::uint32_t ship_class) {
    return ship_class == 2 || ship_class == 3 || ship_class == 5;
}

} // namespace

std::optional<Cell> occupied_cell(const Object& object) {
    if (!object.ship) return std::nullopt;
    if (object.ship->landing && object.ship->task &&
        std::holds_alternative<Task::Repair>(object.ship->task->value))
        return std::nullopt;
    return position_cell(object);
}

std::optional<Cell> building_front_cell(const std::vector<Object>& objects, std::size_t index) {
    if (index >= objects.size()) return std::nullopt;
    const Object& o = objects[index];
    auto cell = building_cell_of(o);
    std::uint32_t facing = o.word(10);
    if (!cell || o.frames.size() <= 10 || facing > 8) return std::nullopt;
    return Cell{cell->x + facing_steps[facing].x, cell->y + facing_steps[facing].y};
}

std::int32_t yard_launch_state(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class) {
    if (yard >= scene.objects.size()) return -1;
    if (under_construction(scene, scene.objects[yard].id)) return -5;
    auto front = building_front_cell(scene.objects, yard);
    if (!front) return -1;
    bool on_map = in_map(scene, front->x, front->y);
    std::uint32_t word = terrain_word(scene, *front);
    std::uint32_t kind = (word >> 4) & 0xF;
    if (depth_check && on_map && deep_draught(ship_class) && kind == 3) return -5;
    if (!on_map || (word & 8) != 0 || (kind >= 4 && kind <= 6)) return -1;
    for (const Object& o : scene.objects)
        if (occupied_cell(o) == front) return -1;
    for (const Launch& l : scene.economy.launches)
        if (l.cell == *front) return -1;
    return 0;
}

std::int32_t yard_launch_state_by_id(const Scene& scene, ObjectId id) {
    auto index = find_object(scene.objects, id);
    if (!index) return -5;
    const Object& o = scene.objects[*index];
    if (!is_yard_building(o) || !o.owner) return -5;
    return yard_launch_state(scene, *index, false, 0);
}

std::vector<ObjectId> yards_near(const Scene& scene, ObjectId site, Side side) {
    const Object* s = object_by_id(scene.objects, site);
    if (s == nullptr) return {};
    Cell centre = building_cell_of(*s).value_or(position_cell(*s));
    const auto near = [centre](Cell cell) {
        return std::llabs(std::int64_t{cell.x} - centre.x) <= 4 &&
               std::llabs(std::int64_t{cell.y} - centre.y) <= 4;
    };
    std::vector<ObjectId> out;
    for (const Object& o : scene.objects) {
        // A building's cell is the object's own, so an object whose cell
        // lies off the window is passed over before its kind is read.
        if (o.owner != side || !near(o.cell) || !is_yard_building(o)) continue;
        if (under_construction(scene, o.id)) continue;
        auto cell = building_cell_of(o);
        if (!cell) continue;
        if (near(*cell)) out.push_back(o.id);
    }
    return out;
}

Refusal order_cancel_ship(Scene& scene, ObjectId site, std::uint8_t kind) {
    const Object* yard = object_by_id(scene.objects, site);
    if (yard == nullptr || !yard->owner) return refuse("No such shipyard");
    auto& orders = scene.economy.ship_orders;
    for (std::size_t k = orders.size(); k-- > 0;) {
        const ShipOrder& order = orders[k];
        if (order.site != site || order.ship != kind || order.argo) continue;
        auto paid = order.paid;
        orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(k));
        credit_purse(scene, yard->owner, paid.first, paid.second);
        return std::nullopt;
    }
    return refuse("None of those are waiting");
}

Refusal order_build_ship(Scene& scene, ObjectId site, std::uint8_t kind, bool pay, bool arm) {
    const Object* yard = object_by_id(scene.objects, site);
    if (yard == nullptr || !yard->owner) return refuse("No such shipyard");
    Refusal check = pay ? check_ship_affordable(scene, yard->owner, kind)
                        : check_ship_class(scene, yard->owner, kind);
    if (check) return check;
    return start_ship(scene, site, kind, false, pay, nullptr, arm);
}

Refusal order_build_argo(Scene& scene, ObjectId site) {
    if (!permitted(scene, argus_permit)) return refuse("Argus must come to your town first");
    const Object* yard = object_by_id(scene.objects, site);
    if (yard == nullptr || !yard->owner) return refuse("No such shipyard");
    if (Refusal check = check_ship_affordable(scene, yard->owner, royal_ship)) return check;
    return start_ship(scene, site, royal_ship, true, true, nullptr, scene.sides.default_arming);
}

void order_structure_ship(Scene& scene, ObjectId site, std::uint8_t kind) {
    std::optional<std::size_t> index = find_object(scene.objects, site);
    if (!index || kind >= ship_classes.size()) return;
    const Object& stronghold = scene.objects[*index];
    if (!std::holds_alternative<ObjectKind::Barbarian>(stronghold.kind.value) || !stronghold.owner)
        return;
    std::optional<Cell> front = building_front_cell(scene.objects, *index);
    if (!front) return;
    const ShipClassRow& row = ship_classes[kind];
    std::uint32_t facing = stronghold.word(10);
    Arming arming;
    if (kind != 0 && kind != 1 && kind != 8 && kind != 10 && kind != 11)
        arming.items.assign(row.required.begin(), row.required.end());
    arming.armour = row.armour[0];
    arming.ram = row.ram[0];
    scene.economy.launches.push_back(
        Launch{.arming = arming,
               .owner = stronghold.owner,
               .cell = *front,
               .heading = facing == 2 || facing == 6 ? std::uint8_t{6} : std::uint8_t{0},
               .price = {0, 0},
               .yard = site,
               .argo = false,
               .ship_class = kind});
}

} // namespace saltmarch
