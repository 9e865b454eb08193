/*
 * Keeps a fleet on guard over a rectangle. start_guard clears the block's lists and takes up the
 * first formation; after that fleet_guard_step answers notices and, when none was handled and the
 * period is over, reviews the guard, moves the patrol on in mode 1 and looks for close combat. The
 * block is the shared state: its posts, patrol and engaged lists record the ships' roles, and a
 * ship picked for the patrol is taken out of posts. The patrol sails from corner to corner, with
 * the current corner saved in the block.
 */
#include "game/scene/computer/fleet_guard.hpp"

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/close_combat.hpp"
#include "game/scene/computer/guard_internal.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

namespace saltmarch {

namespace {

using guard::near_cell;

constexpr std::uint32_t patrol_arrival_age = 201;
constexpr std::uint32_t patrol_stale_age = 10000;

// The mode as a plain number for comparing with literals. A value outside 1 to 3 matches no branch
// in guard_joined or in the step.
std::uint16_t mode_of(const GuardBlock& block) {
    return static_cast<std::uint16_t>(block.mode);
}

// A saved corner above 3 goes to 0 like 3 does.
std::uint8_t next_corner(std::uint8_t corner) {
    return corner >= 3 ? 0 : static_cast<std::uint8_t>(corner + 1);
}

// Every patrol entry stands by its cell, and one of them was sent long
// enough ago.
bool patrol_arrived(const Scene& scene, const std::vector<GuardBlock::Post>& patrol,
                    std::uint32_t now) {
    std::size_t at_cell = 0;
    bool old = false;
    for (const GuardBlock::Post& p : patrol) {
        const Object* o = object_by_id(scene.objects, p.ship);
        // A patrol entry whose ship no longer exists is not counted, so the patrol cannot arrive
        // while it holds one and moves on by the stale age in advance_patrol instead.
        if (o == nullptr || !near_cell(position_cell(*o), guard::post_cell(p), 1)) continue;
        ++at_cell;
        // Wrapping subtraction keeps the age right across a clock overflow: now 5 and tick
        // 4294967290 give 11.
        old = old || wrapping_sub(now, p.tick) >= patrol_arrival_age;
    }
    return at_cell == patrol.size() && old;
}

void patrol_on(Scene& scene, GuardingFleet& fleet) {
    GuardBlock& block = *fleet.guard_block_mut();
    block.corner = next_corner(block.corner);
    move_patrol(scene, fleet, guard::corner_cell(block.rect, block.corner));
}

bool ramming_or_boarding(const Object& o) {
    return o.ship && o.ship->task &&
           (std::holds_alternative<Task::Ram>(o.ship->task->value) ||
            std::holds_alternative<Task::Board>(o.ship->task->value));
}

std::size_t open_cells_in(const Scene& scene, const CellRect& rect) {
    const auto [x, y, w, h] = rect;
    // Clipped to the map: x -2 with w 5 leaves columns 0 to 2, and a rectangle wholly outside
    // gives a count of 0. The 64-bit sums keep x + w from overflowing.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, scene.width());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, scene.height());
    std::size_t count = 0;
    for (std::int64_t row = y0; row < y1; ++row)
        for (std::int64_t column = x0; column < x1; ++column)
            if (guard::open_water(scene, column, row)) ++count;
    return count;
}

void guard_joined(Scene& scene, GuardingFleet& fleet, ObjectId ship, const BehaviourValue& b) {
    const GuardBlock& block = *fleet.guard_block();
    const std::uint16_t mode = mode_of(block);
    // Mode 3 without a second rectangle has no formation to join, so the ship takes a post as in
    // modes 1 and 2. The behaviour command below goes out in any mode.
    if (mode == 3 && block.rect2.w != 0 && block.rect2.h != 0)
        guard_formation_move(scene, fleet, block.rect2, true, ship);
    else if (mode >= 1 && mode <= 3)
        take_guard_post(scene, fleet, ship, false);
    send_order(scene, Order{Order::BehaviourCommand{ship, 1, b[0], b[1], b[2]}});
}

void guard_reached(Scene& scene, GuardingFleet& fleet, ObjectId ship) {
    const GuardBlock& block = *fleet.guard_block();
    const auto role = guard_role_of(block, ship);
    if (!role || role->list != GuardList::Patrol || !block.patrol || block.patrol->empty()) return;
    // One ship's arrival is not enough: the whole patrol must stand by its cells and one entry be
    // at least 201 old. If the entries are too fresh, advance_patrol tests again on a later pass.
    if (patrol_arrived(scene, *block.patrol, guard_clock(scene))) patrol_on(scene, fleet);
}

void guard_taken_away(Scene& scene, GuardingFleet& fleet, ObjectId ship) {
    const auto role = drop_guard_role(*fleet.guard_block_mut(), ship);
    // Losing a patrol ship draws on posts for replacements; in the other lists the role is just
    // dropped.
    if (role && role->list == GuardList::Patrol)
        form_patrol(scene, fleet, patrol_size(fleet.ships().size()));
}

void on_target_done(GuardingFleet& fleet, ObjectId ship) {
    GuardBlock& block = *fleet.guard_block_mut();
    const auto role = guard_role_of(block, ship);
    // The entry stays in engaged without a target, so the ship keeps its role.
    if (role && role->list == GuardList::Engaged && block.engaged &&
        role->index < block.engaged->size())
        (*block.engaged)[role->index].target = no_object;
}

} // namespace

std::vector<std::size_t> rotating_indices(std::size_t e, std::size_t g, std::size_t k) {
    std::vector<std::size_t> indices;
    if (e == 0) return indices;
    // The cap at e keeps the indices distinct. With e 5, g 3 and k 3 they are 3, 4 and 0.
    const std::size_t m = std::min(k, e);
    for (std::size_t i = 0; i < m; ++i)
        indices.push_back((g % e + i) % e);
    // Highest first, 4, 3, 0 in that example, because form_patrol erases posts by these indices
    // and an erase shifts the entries behind it.
    std::sort(indices.begin(), indices.end(), std::greater<>{});
    return indices;
}

// Fleets of up to 2 ships send all of them, 3 to 11 send 2, and 12 or more send 3.
std::size_t patrol_size(std::size_t n) {
    if (n < 3) return n;
    return n < 12 ? 2 : 3;
}

void advance_patrol(Scene& scene, GuardingFleet& fleet) {
    const auto& block = fleet.guard_block();
    if (!block || (block->engaged && !block->engaged->empty())) return;
    const std::uint32_t now = guard_clock(scene);
    if (block->patrol && !block->patrol->empty()) {
        const auto& patrol = *block->patrol;
        // A patrol that has been under way too long goes on without arriving.
        if (wrapping_sub(now, patrol.front().tick) <= patrol_stale_age &&
            !patrol_arrived(scene, patrol, now))
            return;
        patrol_on(scene, fleet);
        return;
    }
    if (!block->posts) return;
    const std::size_t n = fleet.ships().size();
    // A small stretch of open water gets no patrol: 4 ships need at least 13 open cells.
    if (open_cells_in(scene, block->rect) > 3 * n) form_patrol(scene, fleet, patrol_size(n));
}

void form_patrol(Scene& scene, GuardingFleet& fleet, std::size_t k) {
    const auto& block = fleet.guard_block();
    // The test for empty posts also keeps the modulo below from dividing by zero.
    if (!block || !block->posts || block->posts->empty()) return;
    const std::size_t e = block->posts->size();
    const std::uint32_t now = guard_clock(scene);
    // The first draw picks where in posts the selection starts, the second the corner; swapping
    // them would change both results.
    const std::size_t g = navy_draw(scene) % e;
    const auto c = static_cast<std::uint8_t>(navy_draw(scene) % 4);
    GuardBlock& live = *fleet.guard_block_mut();
    live.corner = c;
    if (!live.patrol) live.patrol.emplace();
    for (std::size_t index : rotating_indices(e, g, k)) {
        auto& posts = *live.posts;
        guard::put_entry(*live.patrol, {posts[index].ship, -1, -1, now});
        posts.erase(posts.begin() + static_cast<std::ptrdiff_t>(index));
    }
    move_patrol(scene, fleet, guard::corner_cell(live.rect, c));
}

void guard_close_combat(Scene& scene, GuardingFleet& fleet, TargetPlaces* places) {
    const auto& block = fleet.guard_block();
    if (!block || !block->engaged) return;
    const std::vector<GuardBlock::Engaged> engaged = *block->engaged;
    const std::uint32_t lo = block->flags & 0xFFFFU;
    const std::uint32_t hi = block->flags >> 16;
    // Set once a ship gets an order by the threshold of 100. From then on, ships of kind 10 or 11
    // later in the list no longer get the fallback order below.
    bool sent = false;
    // The pass only draws and queues orders: the targets about the engaged
    // ships stay what they were, and one walk serves every ship's victim.
    std::optional<std::vector<RectTarget>> about;
    const auto victim = [&](std::size_t index) {
        if (!about) {
            std::vector<ObjectId> ships;
            for (const GuardBlock::Engaged& e : engaged)
                ships.push_back(e.ship);
            about = targets_about(scene, ships, places);
        }
        return close_target_near(scene, index, true, lo, *about);
    };
    for (const GuardBlock::Engaged& e : engaged) {
        const auto index = find_object(scene.objects, e.ship);
        if (!index) continue;
        const Object& o = scene.objects[*index];
        if (o.combat && o.combat->phantom > 0.0F) continue;
        // Every ship past the phantom test draws, whatever the chance rule.
        const std::uint32_t v = navy_draw(scene) % 100U;
        if ((hi == 1 && v >= 61) || (hi == 2 && v >= 31)) continue;
        if ((command_bits(scene, *index) & 0x1000U) != 0 && !ramming_or_boarding(o)) {
            const CloseTarget a = victim(*index);
            if (a.target != no_object && (a.ram > 100 || a.board > 100)) {
                send_order(scene, Order{Order::Close{e.ship, a.target, a.board > 100}});
                sent = true;
                continue;
            }
        }
        const std::uint8_t kind = o.ship ? o.ship->kind : 0;
        // There is no threshold here: for these kinds a found target is enough, and kind 11 sets
        // the last argument.
        if ((kind == 10 || kind == 11) && !sent) {
            const CloseTarget a = victim(*index);
            if (a.target != no_object)
                send_order(scene, Order{Order::Close{e.ship, a.target, kind == 11}});
        }
    }
}

void start_guard(Scene& scene, GuardingFleet& fleet, const CellRect& rect, const CellRect& rect2,
                 std::uint32_t flags, std::uint16_t mode) {
    const std::uint32_t now = guard_clock(scene);
    auto& block = fleet.guard_block_mut();
    if (!block) block = GuardBlock{};
    block->spots.reset();
    block->posts.reset();
    block->engaged.reset();
    block->patrol.reset();
    block->mask.reset();
    block->made = now;
    block->rect = rect;
    block->flags = flags;
    block->mode = GuardMode{mode};
    block->rect2 = rect2;
    // With no second rectangle to form up in, each ship's present cell becomes its post and no
    // ship is moved.
    if (mode == 3 && (rect2.w == 0 || rect2.h == 0)) {
        for (ObjectId id : fleet.ships())
            if (const Object* o = guard::ship_object(scene, id))
                guard::set_post(*block, id, position_cell(*o), now);
        return;
    }
    guard_formation_move(scene, fleet, mode == 3 ? rect2 : rect, false, no_object);
}

bool guard_step_only_counts(GuardingFleet& fleet) {
    return !fleet.has_notices() &&
           !(fleet.elapsed_mut() > fleet.period() && fleet.guard_block() && !fleet.ships().empty());
}

void fleet_guard_step(Scene& scene, GuardingFleet& fleet, TargetPlaces* places) {
    if (guard_step_only_counts(fleet)) {
        std::uint32_t& counter = fleet.elapsed_mut();
        counter = wrapping_add(counter, 1);
        return;
    }
    const BehaviourValue b = fleet.behaviour();
    const std::vector<GuardNotice> notices = fleet.take_notices();
    std::uint32_t handled = 0;
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        const auto [ship, code] = *it;
        const bool ours =
            holds(fleet.ships(), ship) && object_by_id(scene.objects, ship) != nullptr;
        // A ship taken away may already be missing from the fleet's list, so this code passes the
        // test; otherwise its role would stay in the block.
        if (!ours && code != notice::taken_away) continue;
        // Counted even without a block or for a code with no case below, and the periodic pass
        // then waits for a step with no handled notice.
        handled = wrapping_add(handled, 1);
        if (!fleet.guard_block()) continue;
        switch (code) {
        case notice::joined:
            guard_joined(scene, fleet, ship, b);
            break;
        case notice::reached_cell:
            guard_reached(scene, fleet, ship);
            break;
        case notice::taken_away:
            guard_taken_away(scene, fleet, ship);
            break;
        case notice::target_taken:
        case notice::target_closed:
        case notice::target_rammed:
            on_target_done(fleet, ship);
            break;
        default:
            break;
        }
    }
    if (handled == 0 && fleet.elapsed_mut() > fleet.period() && fleet.guard_block() &&
        !fleet.ships().empty()) {
        const std::uint16_t mode = mode_of(*fleet.guard_block());
        if (mode == 2 || mode == 3) {
            review_guard(scene, fleet, places);
        } else if (mode == 1) {
            // Mode 1 alone patrols, and the patrol moves on only when the review returned 0.
            if (review_guard(scene, fleet, places) == 0) advance_patrol(scene, fleet);
        }
        if (fleet.guard_block()->engaged) guard_close_combat(scene, fleet, places);
        // Reset whatever the mode, then raised below, so the counter reads 1 after a pass.
        fleet.elapsed_mut() = 0;
    }
    std::uint32_t& counter = fleet.elapsed_mut();
    counter = wrapping_add(counter, 1);
}

} // namespace saltmarch
