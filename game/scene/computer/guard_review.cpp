// The guard task's periodic review: struck ships, strays, the engaged ships'
// fight, targets in the zone, and whom to send against whom.

#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/guard_internal.hpp"
#include "game/scene/computer/strength_sums.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace saltmarch {

namespace {

using guard::set_post;

// Decides who fights whom in a guarded zone. review_guard scans a copy of the block for struck
// ships, lets review_engaged judge the ships already out, gathers targets in the zone, and then
// changes the live lists. Ships move from posts or patrol to the engaged list through
// engage_guard_ship, and disengage brings them back. Own threat is weighed against three times an
// estimate of the enemy to choose between sending many ships and sending few. The order matters,
// since each step sees the lists as the step before left them.
struct Strike {
    ObjectId ship = no_object;
    ObjectId attacker = no_object;
};

// Narrows 64-bit sums by stopping at the 32-bit limits, so a huge strength stays huge and does not
// wrap to a negative one.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// x < cx ≤ x + w and y < cy ≤ y + h: the zone's left and top edge cells are
// outside, the cells just past its right and bottom edge inside.
bool inside_zone(const CellRect& rect, Cell c) {
    const auto [x, y, w, h] = rect;
    // With x 10 and w 5, columns 11 to 15 are inside. The sums are 64-bit so that a zone near the
    // 32-bit limit cannot overflow.
    return x < c.x && std::int64_t{c.x} <= std::int64_t{x} + w && y < c.y &&
           std::int64_t{c.y} <= std::int64_t{y} + h;
}

std::int64_t chebyshev(Cell a, Cell b) {
    return std::max(std::abs(std::int64_t{a.x} - b.x), std::abs(std::int64_t{a.y} - b.y));
}

std::int64_t threat_of(const Scene& scene, ObjectId id) {
    const auto i = find_object(scene.objects, id);
    // An object that no longer exists counts as 0, so sums over old ids remain usable.
    return i ? threat_value(scene, *i) : 0;
}

std::int32_t group_strength(const Scene& scene, Side owner, ObjectId id) {
    const std::optional<StrengthGroup> group = first_strength_group(scene, owner, id);
    if (!group) return 0;
    // Firepower counts in full and strength by a tenth. An id without a strength group gives 0.
    return clamp32(std::int64_t{group->firepower} + group->strength / 10);
}

std::int64_t patrol_threat(const Scene& scene, const GuardBlock& block) {
    std::int64_t own = 0;
    if (block.patrol)
        for (const GuardBlock::Post& p : *block.patrol)
            own += threat_of(scene, p.ship);
    return own;
}

// Walks one list of the strike scan.
void scan_strikes(Scene& scene, const GuardBlock& g, const std::vector<GuardBlock::Post>& list,
                  bool patrol_pass, std::optional<ObjectId>& last, std::vector<Strike>& strikes) {
    for (const GuardBlock::Post& p : list) {
        const Object* o = guard::ship_object(scene, p.ship);
        if (o == nullptr) continue;
        const Cell c = position_cell(*o);
        const Ship& ship = *o->ship;
        // A blow counts only within two cells of the post or inside the zone; one taken elsewhere
        // is neither answered nor cleared here.
        if (ship.blow && (chebyshev(c, guard::post_cell(p)) < 3 || inside_zone(g.rect, c))) {
            const ObjectId blow{*ship.blow};
            std::optional<ObjectId> attacker;
            if (object_by_id(scene.objects, blow) != nullptr) {
                attacker = blow;
                last = blow;
            } else if (patrol_pass && last) {
                // When the attacker is gone, a patrolling ship is set against the last living
                // attacker noted earlier in the patrol scan. A posted ship in that case adds no
                // strike.
                attacker = last;
            }
            if (attacker) strikes.push_back({p.ship, *attacker});
            // Sent even when no attacker was found, so that the same blow is not counted again at
            // the next review.
            send_order(scene, Order{Order::ClearBlow{p.ship}});
        }
        const std::int64_t dx = std::abs(std::int64_t{p.x} - c.x);
        const std::int64_t dy = std::abs(std::int64_t{p.y} - c.y);
        // Amounts to two or more cells off on either axis: offsets 1 and 1 give 3 and are
        // tolerated, 2 and 0 give 4 and send the ship back. A ship whose move state is not the
        // default one is left to go on.
        if (ship.move_state == MoveState{} && 2 * std::max(dx, dy) + std::min(dx, dy) >= 4)
            send_move(scene, p.ship, guard::post_cell(p));
    }
}

bool within_period(std::uint32_t now, std::uint32_t since, std::uint32_t period) {
    // True for less than three periods: with period 100, an age of 299 passes and 300 does not.
    // The wrapping subtraction keeps the age right when the clock passes its 32-bit limit.
    return wrapping_sub(now, since) < wrapping_mul(3, period);
}

// Reviews the engaged ships: whether they stay out.
bool review_engaged(Scene& scene, GuardingFleet& fleet, std::uint32_t now) {
    GuardBlock& block = *fleet.guard_block_mut();
    // Cleared first, so the flag only ever reflects the present review; pull_back_posts reads it
    // later in the same pass.
    block.pull_back = false;
    if (!block.engaged) return within_period(now, block.engaged_at, fleet.period());
    const std::vector<GuardBlock::Engaged> engaged = *block.engaged;
    const auto [x, y, w, h] = block.rect;
    std::size_t far = 0;
    std::size_t idle = 0;
    std::int64_t sum = 0;
    std::int64_t best = 0;
    std::optional<ObjectId> strongest;
    for (auto it = engaged.rbegin(); it != engaged.rend(); ++it) {
        const Object* o = object_by_id(scene.objects, it->ship);
        if (o == nullptr) continue;
        const Cell c = position_cell(*o);
        const std::int64_t off_x = std::min(std::abs(std::int64_t{c.x} - x),
                                            std::abs(std::int64_t{c.x} - (std::int64_t{x} + w)));
        const std::int64_t off_y = std::min(std::abs(std::int64_t{c.y} - y),
                                            std::abs(std::int64_t{c.y} - (std::int64_t{y} + h)));
        // A ship is far only if it is outside the zone, at least three cells from the nearer edge
        // line on one axis, and at least seven cells from its return cell.
        if (!inside_zone(block.rect, c) && (off_x > 2 || off_y >= 3) &&
            chebyshev(c, {it->x, it->y}) >= 7)
            ++far;
        sum += threat_of(scene, it->ship);
        if (o->ship && o->ship->blow) {
            const ObjectId attacker{*o->ship->blow};
            if (object_by_id(scene.objects, attacker) != nullptr) {
                // A blow from an attacker that still exists restarts the period, so ships under
                // fire are not called home for lack of time.
                block.engaged_at = now;
                if (const std::int64_t t = threat_of(scene, attacker); t > best) {
                    best = t;
                    strongest = attacker;
                }
            }
            send_order(scene, Order{Order::ClearBlow{it->ship}});
        }
        if (it->target == no_object) ++idle;
    }
    const std::int64_t enemy =
        strongest ? std::int64_t{group_strength(scene, fleet.owner(), *strongest)} * 2 : 0;
    // Ends the outing when every entry has lost its target. An empty list also leaves here, which
    // keeps the percentage below from dividing by zero.
    if (idle == engaged.size()) return false;
    const std::size_t n = engaged.size();
    const std::size_t pct = far * 100 / n;
    // Up to seven ships, all must be far: 6 of 7 is 85 percent and they stay out. From eight on,
    // more than 70 percent is enough: 6 of 8 is 75 and ends it, 5 of 8 is 62 and does not.
    if ((n <= 7 && pct > 90) || (n >= 8 && pct > 70)) return false;
    // With no ship far off, the time since the last engagement or blow decides. Once some are far,
    // they stay out whatever the time.
    if (far == 0) return within_period(now, block.engaged_at, fleet.period());
    // Own threat is compared with twice the group strength of the strongest living attacker;
    // without one the enemy counts 0.
    if (sum < enemy) block.pull_back = true;
    return true;
}

void disengage(Scene& scene, GuardingFleet& fleet, const std::vector<GuardBlock::Engaged>& engaged,
               std::uint32_t now) {
    // Walks the caller's copy, because dropping a role erases from the live list.
    for (auto it = engaged.rbegin(); it != engaged.rend(); ++it) {
        GuardBlock& block = *fleet.guard_block_mut();
        drop_guard_role(block, it->ship);
        switch (static_cast<std::uint16_t>(block.mode)) {
        case 1:
        case 2:
            // The old role is already dropped, so the ship takes a free spot of the zone; its
            // remembered cell is not used.
            take_guard_post(scene, fleet, it->ship, true);
            break;
        case 3:
            // Here the ship returns to the cell stored when it was engaged.
            set_post(block, it->ship, {it->x, it->y}, now);
            send_move(scene, it->ship, {it->x, it->y});
            break;
        default:
            break;
        }
    }
}

// Sends the posted ships after the engaged ships' target, one by one.
void pull_back_posts(Scene& scene, GuardingFleet& fleet) {
    GuardBlock& block = *fleet.guard_block_mut();
    if (!block.engaged || block.engaged->empty() || !block.posts || block.posts->empty() ||
        !block.pull_back)
        return;
    // One draw picks the target for all posted ships, and it is made before the loop because the
    // engaged list grows inside it.
    const std::size_t i = navy_draw(scene) % block.engaged->size();
    const ObjectId target = (*block.engaged)[i].target;
    if (target == no_object || object_by_id(scene.objects, target) == nullptr) return;
    while (fleet.guard_block()->posts && !fleet.guard_block()->posts->empty()) {
        auto& posts = *fleet.guard_block_mut()->posts;
        const GuardBlock::Post post = posts.back();
        // Taken off the posts before engaging, since engage_guard_ship does not remove the ship
        // from its former list; this also ends the loop.
        posts.pop_back();
        engage_guard_ship(scene, fleet, post.ship, target, guard::post_cell(post));
    }
}

bool has_entries(const std::optional<std::vector<GuardBlock::Post>>& list) {
    return list && !list->empty();
}

// Against the attackers of struck ships: all ships when those struck are too
// weak, else each struck ship against its own attacker.
void answer_strikes(Scene& scene, GuardingFleet& fleet, const std::vector<Strike>& strikes,
                    std::int64_t own, bool newest_first) {
    std::vector<ObjectId> attackers;
    for (const Strike& s : strikes)
        attackers.push_back(s.attacker);
    // Struck ships with threat 100 fight alone if the estimate is at most 33; at 34 the limit is
    // 102 and everyone is sent.
    if (own <
        std::int64_t{3} * estimate_enemy_strength(scene, fleet.owner(), attackers, clamp32(own))) {
        commit_guard_ships(scene, fleet, GuardList::Posts, attackers, false);
        commit_guard_ships(scene, fleet, GuardList::Patrol, attackers, false);
        return;
    }
    const auto engage = [&](const Strike& s) {
        const Object* o = object_by_id(scene.objects, s.ship);
        // The role goes first, so engage_guard_ship finds no old entry and gives an attack order.
        // A ship that has vanished is removed from the lists as well, but not engaged.
        if (!drop_guard_role(*fleet.guard_block_mut(), s.ship) || o == nullptr) return;
        engage_guard_ship(scene, fleet, s.ship, s.attacker, position_cell(*o));
    };
    if (newest_first)
        std::for_each(strikes.rbegin(), strikes.rend(), engage);
    else
        std::for_each(strikes.begin(), strikes.end(), engage);
}

} // namespace

std::int32_t estimate_enemy_strength(Scene& scene, Side owner, const std::vector<ObjectId>& enemies,
                                     std::int32_t own) {
    if (enemies.empty()) return 0;
    std::int64_t sum = 0;
    for (ObjectId id : enemies)
        sum += threat_of(scene, id);
    // While the enemies' summed threat is at most twice our own, the sum itself is the estimate.
    // Above that, one enemy is drawn and its group's strength stands for all: own 10 and sum 20
    // return 20, sum 21 leads to the draw.
    if (sum <= std::int64_t{2} * own) return clamp32(sum);
    const ObjectId id = enemies[navy_draw(scene) % enemies.size()];
    if (id == no_object) return 0;
    return group_strength(scene, owner, id);
}

void engage_guard_ship(Scene& scene, GuardingFleet& fleet, ObjectId ship, ObjectId target,
                       Cell back) {
    auto& block = fleet.guard_block_mut();
    if (!block) return;
    // Renewed for a ship already engaged too, which prolongs the period that review_engaged
    // checks.
    block->engaged_at = guard_clock(scene);
    if (!block->engaged) block->engaged.emplace();
    auto& engaged = *block->engaged;
    const auto it = std::find_if(engaged.begin(), engaged.end(),
                                 [&](const GuardBlock::Engaged& e) { return e.ship == ship; });
    if (it != engaged.end()) {
        *it = {ship, target, back.x, back.y};
        return;
    }
    engaged.push_back({ship, target, back.x, back.y});
    // Reached only for a ship newly added to the list; the return cell is stored beside its
    // target.
    send_order(scene, Order{Order::Attack{ship, target}});
}

void commit_guard_ships(Scene& scene, GuardingFleet& fleet, GuardList which,
                        const std::vector<ObjectId>& targets, bool at_random) {
    // Without targets nothing is drawn or taken mod 0.
    if (targets.empty()) return;
    std::size_t turn = 0;
    for (;;) {
        auto& block = fleet.guard_block_mut();
        if (!block) return;
        auto& list = which == GuardList::Posts ? block->posts : block->patrol;
        if (!list || list->empty()) return;
        // Ships leave from the back of the list, each removed before it is engaged, so the loop
        // ends when the list is empty.
        const GuardBlock::Post entry = list->back();
        list->pop_back();
        ObjectId target = no_object;
        if (at_random) {
            target = targets[navy_draw(scene) % targets.size()];
        } else {
            target = targets[turn];
            // Deals targets out in turn: three ships and two targets give the first, the second
            // and the first again.
            turn = (turn + 1) % targets.size();
        }
        engage_guard_ship(scene, fleet, entry.ship, target, guard::post_cell(entry));
    }
}

std::uint32_t review_guard(Scene& scene, GuardingFleet& fleet, TargetPlaces* places) {
    if (!fleet.guard_block()) return 0;
    // A copy, so the scans and disengage can walk the lists while orders and role changes alter
    // the live block.
    const GuardBlock g = *fleet.guard_block();
    const std::uint32_t now = guard_clock(scene);
    std::optional<ObjectId> last;
    std::vector<Strike> patrol_strikes;
    std::vector<Strike> post_strikes;
    if (g.patrol) scan_strikes(scene, g, *g.patrol, true, last, patrol_strikes);
    if (g.posts) scan_strikes(scene, g, *g.posts, false, last, post_strikes);
    // Must come before disengage and pull_back_posts, which depend on its answer and on the flag
    // it sets.
    const bool keep = review_engaged(scene, fleet, now);
    std::vector<ObjectId> targets;
    for (const HumanAttack::Target& t :
         collect_zone_targets(scene, g.rect, fleet.owner(), fleet.behaviour()[0], places))
        targets.push_back(t.id);
    if (!keep && targets.empty() && g.engaged) disengage(scene, fleet, *g.engaged, now);
    const std::uint32_t n =
        static_cast<std::uint32_t>(patrol_strikes.size() + targets.size() + post_strikes.size());
    // Posted ships are sent to support the engaged ones only when there is neither a strike nor a
    // target.
    if (n == 0) {
        pull_back_posts(scene, fleet);
        return 0;
    }
    if (!targets.empty()) {
        const std::int64_t own = patrol_threat(scene, *fleet.guard_block());
        // The patrol goes in any case; the posted ships join only when the patrol's threat is
        // under three times the estimate.
        if (own <
            std::int64_t{3} * estimate_enemy_strength(scene, fleet.owner(), targets, clamp32(own)))
            commit_guard_ships(scene, fleet, GuardList::Posts, targets, true);
        commit_guard_ships(scene, fleet, GuardList::Patrol, targets, true);
    }
    // A reference to the live block, unlike the copy above: the ships just committed have left its
    // lists, and the tests below must see that.
    const auto& live = fleet.guard_block();
    if (!post_strikes.empty() && live->posts &&
        (has_entries(live->patrol) || has_entries(live->posts))) {
        // For posts only the struck ships' threat is summed, while the patrol answers with the
        // threat of all its remaining ships.
        std::int64_t own = 0;
        for (const Strike& s : post_strikes)
            own += threat_of(scene, s.ship);
        answer_strikes(scene, fleet, post_strikes, own, false);
    }
    if (!patrol_strikes.empty() && live->patrol &&
        (has_entries(live->patrol) || has_entries(live->posts)))
        answer_strikes(scene, fleet, patrol_strikes, patrol_threat(scene, *live), true);
    return n;
}

} // namespace saltmarch
