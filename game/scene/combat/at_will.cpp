/*
 * Weighs a ship's candidate targets for boarding and for ramming, and queues an order to close
 * with the better one if it promises a clear enough advantage. Both scores run from 0 to 200, so
 * they can be compared directly. The choice leaves through the scene's order outbox, and the ship
 * itself changes just in the wait stamp of the chosen manoeuvre. A separate read-only query gives
 * the cell a ship is bound for, which callers get for ships of seated or human sides.
 */
#include "game/scene/combat/at_will.hpp"

#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/ramming.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

constexpr std::uint8_t rammer_class = 5;

// The longer axis counts in full and the shorter by half, rounded down: 4 cells by 3 gives (8 + 3)
// / 2 = 5.
std::uint32_t half_cell_distance(const Object& a, const Object& b) {
    Cell ca = position_cell(a);
    Cell cb = position_cell(b);
    std::int64_t dx = std::llabs(std::int64_t{ca.x} - cb.x);
    std::int64_t dy = std::llabs(std::int64_t{ca.y} - cb.y);
    std::int64_t d = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(d, 0xFFFFFFFF));
}

} // namespace

void choose_at_will_target(Scene& scene, std::size_t index,
                           const std::vector<std::size_t>& candidates, bool may_ram,
                           bool may_board) {
    if (candidates.empty() || index >= scene.objects.size() || !scene.objects[index].ship) return;
    const Object& self = scene.objects[index];
    std::uint64_t s = crew_strength(scene, index);
    std::uint32_t best_board = 0;
    std::uint32_t best_board_distance = 10000;
    std::optional<std::size_t> board_pick;
    std::uint32_t best_ram = 0;
    std::optional<std::size_t> ram_pick;
    for (std::size_t c : candidates) {
        if (c >= scene.objects.size() || !scene.objects[c].ship) continue;
        const Object& other = scene.objects[c];
        std::uint64_t t = crew_strength(scene, c);
        // Own strength as a percentage of the other's, capped at 200: 150 against 100 scores 150.
        // A crewless target scores 200, unless this ship has no strength either.
        std::uint32_t v =
            t > 0   ? static_cast<std::uint32_t>(std::min<std::uint64_t>(s * 100 / t, 200))
            : s > 0 ? 200
                    : 0;
        bool phantom = other.combat && other.combat->phantom > 0.0F;
        // Zeroes the boarding score alone; the ramming score below is still worked out for such a
        // target.
        if (phantom || (self.ship->kind == rammer_class && other.ship->kind == fire_rammer)) v = 0;
        std::uint32_t d = half_cell_distance(self, other);
        // Equal scores go to the nearer ship. A target scoring 0 can be held here, but the
        // threshold below drops it.
        if (v > best_board || (v >= best_board && d < best_board_distance)) {
            best_board = v;
            best_board_distance = d;
            board_pick = c;
        }
        auto m = static_cast<std::uint32_t>(std::clamp<std::int32_t>(
            ram_advantage(ram_record(scene, self, self.ship->speed),
                          ram_record(scene, other, other.ship->speed), self.ship->way),
            0, 200));
        // Ties keep the earlier candidate, whatever the distance.
        if (!ram_pick || m > best_ram) {
            best_ram = m;
            ram_pick = c;
        }
    }
    std::uint32_t b = may_board ? best_board : 0;
    std::uint32_t r = may_ram ? best_ram : 0;
    std::optional<std::size_t> pick;
    bool board = false;
    // A tie goes to boarding. Either way the score must reach 102; when ramming leads but falls
    // short, boarding, being lower, would too.
    if (b < r) {
        if (r > 101) pick = ram_pick;
    } else if (board_pick && b > 101) {
        pick = board_pick;
        board = true;
    }
    if (!pick) return;
    Ship& ship = *scene.objects[index].ship;
    (board ? ship.board_wait : ship.ram_wait) = scene.tick.ticks;
    // Ids go into the order, not list indices.
    scene.orders.outbox.push_back(
        Order{Order::Close{scene.objects[index].id, scene.objects[*pick].id, board}});
}

std::optional<Cell> at_will_goal_cell(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size()) return std::nullopt;
    const Object& object = scene.objects[index];
    if (!object.ship || !object.owner) return std::nullopt;
    bool seated =
        scene.is_human(object.owner) ||
        std::any_of(scene.sides.seats.begin(), scene.sides.seats.end(), [&](const Seat& seat) {
            return Side{seat.descriptor.nation, seat.descriptor.player} == *object.owner;
        });
    if (!seated) return std::nullopt;
    Cell goal = position_cell(object);
    // A ship under way is taken to be where its path ends, not where it is now.
    if (!object.ship->path.empty())
        goal = {cell_of(object.ship->path.back().x), cell_of(object.ship->path.back().y)};
    std::int64_t i = std::int64_t{goal.x} + std::int64_t{goal.y} * scene.width();
    if (i < 0 || i >= std::int64_t{scene.width()} * scene.height()) return std::nullopt;
    return goal;
}

} // namespace saltmarch
