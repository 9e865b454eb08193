/*
 * Works out whether a yard can launch a ship onto the cell in front of it, and turns build, Argo,
 * cancel and stronghold requests into queue changes or launches. Both forms of the launch check
 * share launch_state_with and differ in how they learn that a ship is in the way: one walks the
 * object list, the other reads a view that view_yard_site has filled beforehand. Cells claimed by
 * waiting launches count as taken too. Build orders pass a class or price check and go to
 * start_ship, while a stronghold's ship is put straight on the launch list.
 */
#include "game/scene/economy/yard.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/economy/launch.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint8_t royal_ship = 2;

} // namespace

std::optional<Cell> occupied_cell(const Object& object) {
    if (!object.ship) return std::nullopt;
    // All three must hold before the ship gives up its cell: one with a repair task but no landing
    // still stands in the way of a launch.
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
    // The facing indexes facing_steps below, so anything above 8 has to be turned away first.
    if (!cell || o.frames.size() <= 10 || facing > 8) return std::nullopt;
    return Cell{cell->x + facing_steps[facing].x, cell->y + facing_steps[facing].y};
}

namespace {

// The cell a site's near yards are counted around; none without the site.
std::optional<Cell> site_centre(const Scene& scene, ObjectId site) {
    const Object* s = object_by_id(scene.objects, site);
    if (s == nullptr) return std::nullopt;
    // A site without a building cell is measured from where it stands.
    return building_cell_of(*s).value_or(position_cell(*s));
}

// A finished yard of the side within 4 of the centre: a building whose own
// cell lies off the window is passed over before its type is read.
bool near_yard(const Scene& scene, const Object& o, Cell centre, std::optional<Side> side) {
    // The callers pass a real side, so an object without an owner never matches.
    if (o.owner != side || !within_reach(o.cell, centre, 4) || !is_yard_building(o)) return false;
    if (under_construction(scene, o.id)) return false;
    const std::optional<Cell> cell = building_cell_of(o);
    return cell && within_reach(*cell, centre, 4);
}

// `occupied(cell)` tells whether a ship stands on the cell.
template <typename Occupied>
std::int32_t launch_state_with(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class, Occupied occupied) {
    if (yard >= scene.objects.size()) return -1;
    // Tested ahead of the front cell, so a yard still going up answers -5 even when its front is
    // blocked.
    if (under_construction(scene, scene.objects[yard].id)) return -5;
    auto front = building_front_cell(scene.objects, yard);
    if (!front) return -1;
    bool on_map = in_map(scene, front->x, front->y);
    std::uint32_t word = terrain_word(scene, *front);
    // The kind is bits 4 to 7 of the word, and bit 3 blocks the cell by itself: 0x30 is kind 3 and
    // open, 0x38 is kind 3 and blocked, 0x50 is kind 5 and refused either way.
    std::uint32_t kind = (word >> 4) & 0xF;
    // Has to come before the -1 tests. The yard queue waits on a -1 but refunds the order when its
    // yards answer nothing but -5, so a deep ship does not wait for a cell that is too shallow for
    // it.
    if (depth_check && on_map && deep_draught(ship_class) && kind == 3) return -5;
    if (!on_map || (word & 8) != 0 || (kind >= 4 && kind <= 6)) return -1;
    if (occupied(*front)) return -1;
    // A launch still on the list claims its cell as a ship would, which keeps a second one from
    // being started onto the same cell.
    for (const Launch& l : scene.economy.launches)
        if (l.cell == *front) return -1;
    return 0;
}

// Objects that are not ships give no cell, and an empty optional never equals one, so they drop
// out of the comparison.
bool any_ship_on(const Scene& scene, Cell cell) {
    for (const Object& o : scene.objects)
        if (occupied_cell(o) == cell) return true;
    return false;
}

// The pixels, on one axis, of a ship that may stand within `reach` cells of
// the centre: a cell wider on each side than the window, so that only a
// ship near it has its cell worked out. A centre too far out for the bounds
// to be exact lets every pixel in, and a NaN pixel is always in.
struct PixelSpan {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();

    PixelSpan(std::int32_t centre, std::int64_t reach) {
        if (std::llabs(std::int64_t{centre}) > (std::int64_t{1} << 16)) return;
        const auto cell = [&](std::int64_t d) { return static_cast<std::int32_t>(centre + d); };
        // With centre 10 and reach 5 the span runs from the middle of cell 4 less 32 pixels to the
        // middle of cell 16 plus 32.
        low = cell_centre(cell(-reach - 1)) - 32.0F;
        high = cell_centre(cell(reach + 1)) + 32.0F;
    }
    // Written as a negation because both comparisons are false for NaN, which makes the result
    // true; asking for low <= pixel <= high would shut it out.
    bool holds(float pixel) const { return !(pixel < low || pixel > high); }
};

} // namespace

std::int32_t yard_launch_state(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class) {
    return launch_state_with(scene, yard, depth_check, ship_class,
                             [&scene](Cell cell) { return any_ship_on(scene, cell); });
}

std::int32_t yard_launch_state(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class, const YardSiteView& view) {
    return launch_state_with(scene, yard, depth_check, ship_class, [&](Cell cell) {
        // A front beyond the view's cells (a yard not of its listing) is
        // asked of the list.
        if (!view.centre || !within_reach(cell, *view.centre, occupied_reach))
            return any_ship_on(scene, cell);
        // The view holds the cells of the ships this near the centre, so while it is current a
        // cell not found here has no ship on it.
        return std::find(view.occupied.begin(), view.occupied.end(), cell) != view.occupied.end();
    });
}

void view_yard_site(const Scene& scene, ObjectId site, Side side, YardSiteView& view) {
    view.yards.clear();
    view.occupied.clear();
    view.centre = site_centre(scene, site);
    // Without a centre both lists stay empty, and a launch check given this view falls back to the
    // object list.
    if (!view.centre) return;
    const Cell centre = *view.centre;
    const PixelSpan span_x(centre.x, occupied_reach);
    const PixelSpan span_y(centre.y, occupied_reach);
    // The ships and the yards, each in list order, from the list's kept
    // places of them: the other objects' lines stay unread.
    for (const std::size_t at : scene.objects.ship_places()) {
        const Object& o = scene.objects[at];
        // occupied_cell is the position's cell, or none.
        if (span_x.holds(o.x) && span_y.holds(o.y) &&
            within_reach(position_cell(o), centre, occupied_reach))
            if (auto cell = occupied_cell(o)) view.occupied.push_back(*cell);
    }
    // The same walk and test as in yards_near, so both list the yards in the same order; a change
    // to one belongs in the other.
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::Building>())
        if (near_yard(scene, scene.objects[at], centre, side))
            view.yards.push_back(scene.objects[at].id);
}

std::int32_t yard_launch_state_by_id(const Scene& scene, ObjectId id) {
    auto index = find_object(scene.objects, id);
    // A missing object, one that is no yard and a yard without an owner get the same answer as a
    // yard still going up.
    if (!index) return -5;
    const Object& o = scene.objects[*index];
    if (!is_yard_building(o) || !o.owner) return -5;
    // The class 0 is not looked at, because the depth check is off.
    return yard_launch_state(scene, *index, false, 0);
}

std::vector<ObjectId> yards_near(const Scene& scene, ObjectId site, Side side) {
    const std::optional<Cell> centre = site_centre(scene, site);
    if (!centre) return {};
    std::vector<ObjectId> out;
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::Building>())
        if (near_yard(scene, scene.objects[at], *centre, side)) out.push_back(scene.objects[at].id);
    return out;
}

Refusal order_cancel_ship(Scene& scene, ObjectId site, std::uint8_t kind) {
    const Object* yard = object_by_id(scene.objects, site);
    if (yard == nullptr || !yard->owner) return refuse("No such shipyard");
    auto& orders = scene.economy.ship_orders;
    // Runs from the back, so among equal orders the last in the queue goes and those ahead keep
    // their place. Argo orders are passed over even when the class matches.
    for (std::size_t k = orders.size(); k-- > 0;) {
        const ShipOrder& order = orders[k];
        if (order.site != site || order.ship != kind || order.argo) continue;
        // Copied before the erase, since order refers to an element of the list and is not valid
        // afterwards.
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
    // The Argo is checked and priced as royal_ship; the argo flag given to start_ship is what sets
    // it apart.
    if (Refusal check = check_ship_affordable(scene, yard->owner, royal_ship)) return check;
    return start_ship(scene, site, royal_ship, true, true, nullptr, scene.sides.default_arming);
}

void order_structure_ship(Scene& scene, ObjectId site, std::uint8_t kind) {
    std::optional<std::size_t> index = find_object(scene.objects, site);
    // The kind indexes ship_classes further down, so one past its end is dropped here.
    if (!index || kind >= ship_classes.size()) return;
    const Object& stronghold = scene.objects[*index];
    if (!std::holds_alternative<ObjectKind::Barbarian>(stronghold.kind.value) || !stronghold.owner)
        return;
    std::optional<Cell> front = building_front_cell(scene.objects, *index);
    if (!front) return;
    const ShipClassRow& row = ship_classes[kind];
    std::uint32_t facing = stronghold.word(10);
    Arming arming;
    // These five classes go out without items; the others get the ones their row requires.
    if (kind != 0 && kind != 1 && kind != 8 && kind != 10 && kind != 11)
        arming.items.assign(row.required.begin(), row.required.end());
    arming.armour = row.armour[0];
    arming.ram = row.ram[0];
    // The heading is 6 for a stronghold facing 2 or 6, and 0 for every other facing.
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
