// The tasks that do one job and end: founding a settlement, and docking or
// selling a flotilla's ships at home.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/flotilla_block.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t founding_block = 140;

// The flotilla wanting a ship of the class most, by its role's wishes.
std::optional<std::size_t> wanting_flotilla(const Scene& scene, const Computer& computer,
                                            std::uint8_t ship_class) {
    std::optional<std::size_t> best;
    std::int32_t best_key = 0;
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i) {
        const Flotilla& f = computer.flotillas[i];
        // n, the number of wishes for this class over all slots, is how many such ships the
        // flotilla may hold; the highest wish_key stands for how much it wants them.
        std::size_t n = 0;
        std::optional<std::int32_t> key;
        for (const WishSlot& slot : ships_wanted(computer, f.role))
            for (const ShipWish& wish : slot)
                if (wish.ship_class == ship_class) {
                    ++n;
                    key = std::max(key.value_or(wish_key(wish)), wish_key(wish));
                }
        if (n == 0 || !key || *key < 1) continue;
        const auto have = static_cast<std::size_t>(
            std::count_if(f.ships.begin(), f.ships.end(), [&](ObjectId id) {
                const Object* o = object_by_id(scene.objects, id);
                return o != nullptr && o->ship && o->ship->kind == ship_class;
            }));
        // With three wishes and two living ships of the class, the flotilla still wants one; with
        // three ships it is passed over.
        if (have >= n) continue;
        // On equal keys the flotilla that comes first keeps its claim.
        if (!best || *key > best_key) {
            best = i;
            best_key = *key;
        }
    }
    return best;
}

// Gives a role for a ship that no flotilla wishes for. Classes with two possible roles cost one
// draw, the others none, and a class above 11 gets no role.
std::optional<std::uint8_t> fallback_role(Computer& computer, std::uint8_t c) {
    auto coin = [&computer] { return (draw(computer.rng) & 1) != 0; };
    switch (c) {
    case 0:
    case 1:
        return coin() ? 3 : 2;
    case 2:
    case 4:
        return 8;
    case 3:
    case 5:
        return 6;
    case 9:
    case 11:
        return coin() ? 6 : 8;
    case 6:
    case 7:
    case 8:
    case 10:
        return coin() ? 8 : 7;
    default:
        return std::nullopt;
    }
}

// Empties flotilla i, giving each ship to the flotilla that wants it most, else to the one listed
// for its fallback role. Each ship is placed before the next is judged, so filled wishes no longer
// count. Flotilla i takes part too and can get a ship back by its own wishes.
void hand_over(Scene& scene, Computer& computer, std::size_t i) {
    // The walk goes over a copy because the ships are taken out of the flotilla's list on the way.
    for (const ObjectId id : std::vector<ObjectId>(computer.flotillas[i].ships)) {
        remove_flotilla_ship(computer, i, id);
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr || !o->ship) continue;
        const std::uint8_t c = o->ship->kind;
        if (const std::optional<std::size_t> wanting = wanting_flotilla(scene, computer, c)) {
            add_flotilla_ship(computer, *wanting, id);
            continue;
        }
        const std::optional<std::uint8_t> role = fallback_role(computer, c);
        if (!role) continue;
        // When this index is out of range, the ship is left in no flotilla.
        const std::uint64_t target = computer.by_role[*role];
        if (target < computer.flotillas.size())
            add_flotilla_ship(computer, static_cast<std::size_t>(target), id);
    }
}

} // namespace

// The first call sets the order and starts the founding; later calls only ask how it stands. True
// means the task has been ended, and the caller must then skip its own time check.
bool found_phase(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    if (!f.step) {
        start_phase(f, tick, static_cast<std::uint32_t>(f.p[1]));
        const ObjectId first = f.ships.empty() ? no_object : f.ships.front();
        f.order = FleetOrder{FleetOrder::Found{
            first.value, {f.home.x, f.home.y}, static_cast<std::uint32_t>(f.p[0])}};
        set_flotilla_block(scene, computer.flotillas, i, founding_block);
        FlotillaFounding view{FlotillaRef{computer, i}};
        start_founding(scene, view, static_cast<std::uint32_t>(computer.flotillas[i].p[0]),
                       computer.flotillas[i].home);
        return false;
    }
    const FoundingStatus status = founding_status(scene, f.ships, f.founding);
    // Detail 1 ends the task with p[5], detail 10 with p[7]. Any other outcome leaves it running
    // until the time limit in founding_task.
    if (status.code != status_finished || (status.detail != 1 && status.detail != 10)) return false;
    end_flotilla_task(computer, i, status.detail == 1 ? f.p[5] : f.p[7]);
    return true;
}

void founding_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    if (f.state == 0) {
        f.p[2] = static_cast<std::int32_t>(tick);
        Cell site{f.p[8], f.p[9]};
        // A negative coordinate means that no site was given: the cell of the flotilla's base is
        // used, or a default cell when the base index is out of range.
        if (f.p[8] < 0 || f.p[9] < 0)
            site = f.base < computer.bases.size() ? computer.bases[f.base].cell : Cell{};
        f.home = CellRect::from_size(site.x, site.y, 1, 1);
        f.p[0] = 50;
        push_flotilla_state(computer.flotillas, i, 5);
        return;
    }
    if (f.state == 5 && found_phase(scene, computer, i, tick)) return;
    const Flotilla& now = computer.flotillas[i];
    if (time_up(now.p[1], now.p[2], tick)) end_flotilla_task(computer, i, now.p[3]);
}

// State 0 notes the start, 5 gathers the flotilla at home, and 10 gives the Dock or Sell order and
// then watches the dock block. An attempt that outlasts its phase goes back to 5. The task ends
// with p[4] when the docking is over, and with p[3] when the whole time has run out.
void docking_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    const bool selling = f.task == 13;
    switch (f.state) {
    case 0:
        f.p[2] = static_cast<std::int32_t>(tick);
        push_flotilla_state(computer.flotillas, i, 5);
        break;
    case 5:
        if (!f.step) {
            start_phase(f, tick, 500 + draw(computer.rng) % 501);
            set_flotilla_behaviour(scene, computer, i, low_25_bits);
            copy_role_zone(computer, i);
            send_flotilla_home(scene, computer, i);
        } else if (fleet_order_done(scene, computer, i) || phase_over(f, tick)) {
            // Arrival is not required: once the phase of 500 to 1000 ticks is over, the docking
            // order follows anyway.
            push_flotilla_state(computer.flotillas, i, 10);
        }
        break;
    case 10: {
        if (!f.step) {
            start_phase(f, tick, 6000 + draw(computer.rng) % 6001);
            f.order = selling ? FleetOrder{FleetOrder::Sell{}} : FleetOrder{FleetOrder::Dock{}};
            apply_fleet_order(scene, computer, i);
            break;
        }
        const bool has_ships = !f.ships.empty();
        // While a dock is chosen, ships of the flotilla that have no record yet get one in the
        // Waiting state. If none of its ships exists any more, the task ends.
        if (has_ships && f.dock_block && f.dock_block->dock != no_object) {
            bool any = false;
            for (const ObjectId id : f.ships) {
                if (object_by_id(scene.objects, id) == nullptr) continue;
                any = true;
                auto& recs = f.dock_block->ships;
                if (std::none_of(recs.begin(), recs.end(),
                                 [id](const DockRec& r) { return r.ship == id; }))
                    recs.push_back(DockRec{id});
            }
            if (!any) {
                end_flotilla_task(computer, i, f.p[4]);
                return;
            }
            if (phase_over(f, tick)) push_flotilla_state(computer.flotillas, i, 5);
        } else if (has_ships && f.dock_block) {
            // A block with no dock chosen ends the task. After docking, the ships are first shared
            // out among the flotillas; after selling, they stay where they are.
            if (!selling) hand_over(scene, computer, i);
            end_flotilla_task(computer, i, computer.flotillas[i].p[4]);
            return;
        } else if (f.dock_block) {
            end_flotilla_task(computer, i, f.p[4]);
            return;
        } else if (phase_over(f, tick)) {
            push_flotilla_state(computer.flotillas, i, 5);
        }
        break;
    }
    default:
        break;
    }
    // The branches that ended the task have returned, so it is not ended a second time here.
    const Flotilla& now = computer.flotillas[i];
    if (time_up(now.p[1], now.p[2], tick)) end_flotilla_task(computer, i, now.p[3]);
}

} // namespace saltmarch
