// The gathering task of the amber and fish flotillas and the hunting phase
// of the hunters: areas around the base's site grown until they hold enough
// deposits, the next resource chosen by the side's purse, and phases of
// treasure, home, whales and gathering.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// These numbers are what a flotilla keeps in its parameter words: p[0] holds the kind being
// gathered, and in the gathering task p[1] holds the preferred one.
constexpr std::int32_t amber = 400;
constexpr std::int32_t fish = 401;
constexpr std::int32_t whales = 402;

// Any number other than amber or whales counts as fish.
Resource resource_of(std::int32_t kind) {
    if (kind == amber) return Resource::Amber;
    if (kind == whales) return Resource::Leviathan;
    return Resource::Fish;
}

// Null when the flotilla's base is not in the list or has no site. Callers then fall back to the
// whole map.
const Object* site_of(const Scene& scene, const Computer& computer, const Flotilla& f) {
    if (f.base >= computer.bases.size() || !computer.bases[f.base].site) return nullptr;
    return object_by_id(scene.objects, *computer.bases[f.base].site);
}

// A window of half size a around the cell, cut to the map.
CellRect window_of(const Scene& scene, Cell c, std::int64_t a) {
    // The low edge moves to 0 without narrowing the window, while the high edge cuts it. With a =
    // 4 on a map 100 wide, column 2 gives columns 0 to 8, still nine wide, and column 97 gives
    // only 93 to 99. The cell must lie on the map, or the width could drop to 0 or below.
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{c.x} - a, 0);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{c.y} - a, 0);
    return CellRect::from_size(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                               static_cast<std::int32_t>(std::min(w - x0, 2 * a + 1)),
                               static_cast<std::int32_t>(std::min(h - y0, 2 * a + 1)));
}

// A stored cell far off the map would keep the window growing for as long
// as it takes to reach the map: it starts from the nearest cell of the map.
Cell clamped(const Scene& scene, Cell c) {
    // The inner max keeps the upper bound at 0 or more on a map without cells, because std::clamp
    // needs its bounds in order.
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    return {static_cast<std::int32_t>(
                std::clamp<std::int64_t>(c.x, 0, std::max<std::int64_t>(w - 1, 0))),
            static_cast<std::int32_t>(
                std::clamp<std::int64_t>(c.y, 0, std::max<std::int64_t>(h - 1, 0)))};
}

// Comparing sizes is enough for windows from window_of: one is as wide as the map only if it
// starts at column 0, and likewise for rows. The growing loops rely on this to stop.
bool whole_map(const Scene& scene, const CellRect& r) {
    return std::int64_t{r.w} >= std::int64_t{scene.width()} &&
           std::int64_t{r.h} >= std::int64_t{scene.height()};
}

CellRect map_rect(const Scene& scene) {
    return CellRect::from_size(0, 0, static_cast<std::int32_t>(scene.width()),
                               static_cast<std::int32_t>(scene.height()));
}

// The human side's stock lies directly in scene.sides, the others' in the purses map. A side
// without an entry counts as having an empty purse.
Purse side_purse(const Scene& scene, const Computer& computer) {
    if (scene.has_human() && scene.human_side() == computer.owner)
        return {scene.sides.amber, scene.sides.fish};
    const auto it = scene.sides.purses.find(computer.owner);
    return it == scene.sides.purses.end() ? Purse{} : it->second;
}

ZoneGroup zone_group(const Computer& computer, std::size_t i) {
    return ZoneGroup{ZoneGroup::Computer{side_code(computer.owner), i}};
}

// Sends the ships to the area already stored in the flotilla, so set_gather_area has to run first.
void gather(Scene& scene, Computer& computer, std::size_t i, std::int32_t kind) {
    Flotilla& f = computer.flotillas[i];
    f.order = FleetOrder{FleetOrder::Gather{{f.area}, resource_of(kind)}};
    apply_fleet_order(scene, computer, i);
}

} // namespace

// Grows a square around the base's site until it holds enough deposits, and returns the half size
// it stopped at. Without a site, or when even the whole map holds too few, the area becomes the
// whole map.
std::int64_t set_gather_area(const Scene& scene, Computer& computer, std::size_t i,
                             std::int64_t half, std::int32_t kind) {
    Flotilla& f = computer.flotillas.at(i);
    const Object* site = site_of(scene, computer, f);
    if (site == nullptr) {
        f.area = map_rect(scene);
        return half;
    }
    const Cell centre = clamped(scene, floored_cell(*site));
    const Resource resource = resource_of(kind);
    // One deposit is enough for whales, the other kinds need four.
    const std::size_t needed = kind == whales ? 1 : 4;
    // The window grows over the same deposits: their cells are read once.
    std::vector<Cell> deposits;
    for (const Object& o : scene.objects)
        if (o.deposit && o.deposit->resource == resource) deposits.push_back(position_cell(o));
    for (;;) {
        const CellRect window = window_of(scene, centre, half);
        const auto count = static_cast<std::size_t>(std::count_if(
            deposits.begin(), deposits.end(), [&](Cell c) { return window.contains(c); }));
        if (count >= needed) {
            f.area = window;
            return half;
        }
        if (whole_map(scene, window)) break;
        // Adds two cells on each side: a half size of 4 covers 9 by 9 cells, the next one 13 by
        // 13.
        half += 2;
    }
    f.area = map_rect(scene);
    return half;
}

// Chooses what to gather next from the current kind, the preferred kind and the purse, and stores
// the kind in p[0] and its time in p[2]. The branches are tried in order, and the random draw is
// made only when none before it applies.
void next_gather_kind(const Scene& scene, Computer& computer, std::size_t i) {
    const Purse purse = side_purse(scene, computer);
    Flotilla& f = computer.flotillas.at(i);
    const std::int32_t e = f.p[0];
    const std::int32_t preferred = f.p[1];
    std::int32_t kind = e;
    std::int32_t time = 0;
    if (e == amber) {
        // A flotilla that prefers amber leaves it only when fish is short and amber plentiful, and
        // the branch for a preferred amber further down brings it back at the next choice.
        if (preferred == amber && purse.fish < 3000 && purse.amber > 4500) {
            kind = fish;
            time = 9000;
        } else if (preferred == amber) {
            time = 7500;
        } else if (preferred == fish) {
            kind = fish;
            time = 22500;
        } else {
            kind = fish;
            time = 9000;
        }
    } else if (preferred == amber) {
        kind = amber;
        time = 7500;
    } else if (purse.fish > 3000 && purse.amber < 2000) {
        kind = amber;
        time = 3000;
    } else if (draw(computer.rng) % 11 == 0) {
        kind = amber;
        time = 3000;
    } else {
        // Stays with the current kind: 7500 for the preferred kind or 3000 otherwise, and three
        // times as long for fish. Preferred fish thus gets 22500, as in the switch from amber
        // above, and other fish 9000.
        time = (e == preferred ? 7500 : 3000) * (e == fish ? 3 : 1);
    }
    f.p[0] = kind;
    f.p[2] = time;
}

bool treasure_in_window(const Object& object, const CellRect& rect) {
    return std::holds_alternative<ObjectKind::Treasure>(object.kind.value) &&
           rect.contains(position_cell(object));
}

// Runs in a cycle: 2 picks the area, 5 gathers there, 7 goes home and chooses the next kind, then
// 2 again. In 5 and 7 the first pass finds step false and gives the orders; later passes only
// watch for the end.
void gathering_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    switch (f.state) {
    case 0:
        f.p[4] = tick_word(tick);
        push_flotilla_state(computer.flotillas, i, 2);
        break;
    case 2:
        // A flotilla without ships swaps between states 0 and 2 until it gets some, and no order
        // is given meanwhile.
        if (f.ships.empty()) {
            push_flotilla_state(computer.flotillas, i, 0);
            break;
        }
        set_gather_area(scene, computer, i, 4, f.p[0]);
        copy_role_zone(computer, i);
        push_flotilla_state(computer.flotillas, i, 5);
        break;
    case 5: {
        if (!f.step) {
            start_phase(f, tick, static_cast<std::uint32_t>(f.p[2]));
            gather(scene, computer, i, f.p[0]);
            set_flotilla_behaviour(scene, computer, i, all_bits);
            break;
        }
        const auto status = gather_zone_status(scene, zone_group(computer, i));
        if (status && status->first == status_finished &&
            (status->second == 10 || status->second == 1 || status->second == 11)) {
            // The three ways gathering can finish each have their own follow-up word: p[6] for 10,
            // p[7] for 1 and p[8] for 11. The word holds a state to go to, 0 to choose a new kind,
            // or keep_task to return to the state before.
            const std::int32_t c =
                status->second == 10 ? f.p[6] : (status->second == 1 ? f.p[7] : f.p[8]);
            if (c == keep_task) {
                Flotilla& g = computer.flotillas[i];
                // The stack is a ring of ten, so adding 9 steps back by one, from 0 round to 9.
                // Clearing step makes the restored state give its orders anew.
                g.sp = (g.sp + 9) % 10;
                g.state = g.stack[g.sp];
                g.step = false;
            } else if (c != 0) {
                push_flotilla_state(computer.flotillas, i, static_cast<std::uint32_t>(c));
            } else {
                next_gather_kind(scene, computer, i);
                push_flotilla_state(computer.flotillas, i, 2);
            }
            break;
        }
        if (phase_over(f, tick)) push_flotilla_state(computer.flotillas, i, 7);
        break;
    }
    case 7:
        if (!f.step) {
            // Allows 750 to 1500 ticks for the way home, after which the next round starts even if
            // ships are still under way.
            start_phase(f, tick, 750 + draw(computer.rng) % 751);
            send_flotilla_home(scene, computer, i);
        } else if (fleet_order_done(scene, computer, i) || phase_over(f, tick)) {
            next_gather_kind(scene, computer, i);
            push_flotilla_state(computer.flotillas, i, 2);
        }
        break;
    default:
        break;
    }
}

// Cycles through treasure (2), home (5), whales (7) and fish or amber (10) until the task's time
// is up. The parameter words differ from the gathering task's: here p[1] is the length of the
// whole task, p[2] its start, and p[3] to p[6] the lengths of the four phases.
void hunting_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    switch (f.state) {
    case 0: {
        // Drawn one by one in separate statements, which fixes the phase each number goes to.
        const std::uint32_t r1 = draw(computer.rng);
        const std::uint32_t r2 = draw(computer.rng);
        const std::uint32_t r3 = draw(computer.rng);
        const std::uint32_t r4 = draw(computer.rng);
        f.p[3] = static_cast<std::int32_t>(3000 + r1 % 1501);
        f.p[4] = static_cast<std::int32_t>(250 + r2 % 251);
        f.p[5] = static_cast<std::int32_t>(6000 + r3 % 4501);
        f.p[6] = static_cast<std::int32_t>(500 + r4 % 1001);
        std::int32_t total = f.p[3] + f.p[4] + f.p[5] + f.p[6];
        // Only the total shrinks with difficulty, not the phases. The shortest total, 3000 + 250 +
        // 6000 + 500 = 9750, becomes 6500 at difficulty 1 and 4875 from 2 up, so the time can run
        // out before the later phases have had their turn.
        if (computer.difficulty == 1) total = total * 2 / 3;
        if (computer.difficulty >= 2) total /= 2;
        f.p[1] = total;
        f.p[2] = tick_word(tick);
        set_flotilla_behaviour(scene, computer, i, all_bits);
        push_flotilla_state(computer.flotillas, i, 2);
        break;
    }
    case 2:
        if (!f.step) {
            if (f.ships.empty()) {
                push_flotilla_state(computer.flotillas, i, 0);
                break;
            }
            // The whole map stands unless a smaller window around the site holds a treasure. The
            // window grows by four cells a side, and the first one with a treasure in it is used.
            CellRect window = map_rect(scene);
            if (const Object* site = site_of(scene, computer, f)) {
                const Cell centre = clamped(scene, floored_cell(*site));
                for (std::int64_t s = 4;; s += 4) {
                    const CellRect w = window_of(scene, centre, s);
                    if (std::any_of(scene.objects.begin(), scene.objects.end(),
                                    [&](const Object& o) { return treasure_in_window(o, w); })) {
                        window = w;
                        break;
                    }
                    if (whole_map(scene, w)) break;
                }
            }
            start_phase(f, tick, static_cast<std::uint32_t>(f.p[3]));
            f.order = FleetOrder{FleetOrder::Treasure{{window}}};
            apply_fleet_order(scene, computer, i);
        } else if (fleet_order_done(scene, computer, i) || phase_over(f, tick)) {
            push_flotilla_state(computer.flotillas, i, 5);
        }
        break;
    case 5:
        if (!f.step) {
            start_phase(f, tick, static_cast<std::uint32_t>(f.p[4]));
            copy_role_zone(computer, i);
            send_flotilla_home(scene, computer, i);
        } else if (fleet_order_done(scene, computer, i) || phase_over(f, tick)) {
            push_flotilla_state(computer.flotillas, i, 7);
        }
        break;
    case 7:
    case 10:
        if (!f.step) {
            std::int32_t kind = whales;
            // Whales are sought from a wide start of 21 by 21 cells. State 10 starts from 9 by 9
            // and takes fish while the side has under 1000, otherwise amber.
            std::uint32_t len = static_cast<std::uint32_t>(f.p[5]);
            std::int64_t half = 10;
            if (f.state == 10) {
                kind = side_purse(scene, computer).fish < 1000 ? fish : amber;
                len = static_cast<std::uint32_t>(f.p[6]);
                half = 4;
            }
            start_phase(f, tick, len);
            f.p[0] = kind;
            set_gather_area(scene, computer, i, half, kind);
            gather(scene, computer, i, kind);
        } else {
            // Worked out before the pushes, because a push changes f.state and both tests below
            // must lead to the same state.
            const std::uint32_t next = f.state == 7 ? 10 : 2;
            const auto status = gather_zone_status(scene, zone_group(computer, i));
            if (status && status->first == status_finished)
                push_flotilla_state(computer.flotillas, i, next);
            if (phase_over(computer.flotillas[i], tick))
                push_flotilla_state(computer.flotillas, i, next);
        }
        break;
    default:
        break;
    }
    const Flotilla& now = computer.flotillas[i];
    // Reached from every state, as each break above leaves only the switch. The overall limit
    // therefore ends the task even in the middle of a phase, with p[7] passed on as the way to
    // end.
    if (time_up(now.p[1], now.p[2], tick)) end_flotilla_task(computer, i, now.p[7]);
}

} // namespace saltmarch
