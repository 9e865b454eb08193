#include "game/scene/combat/armed_buildings.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/fort_targets.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace saltmarch {

namespace {

bool fire_controlled(const Object& o) {
    const std::uint32_t c = o.record.class_id;
    return is_fort_type(c);
}

std::uint32_t rate_level(const Levels& levels, std::uint32_t kind) {
    if (kind >= 9) return 2;
    return std::min<std::uint32_t>(levels.rate[std::min(kind / 3, 2U)], 2);
}

// A row of reload rates for every weapon kind: a kind indexes the table
// with no guard.
static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(reload_rate)>> == weapon_kind_count);

// A weapon kind's reload period and the bound of a fort's jitter on it, by
// kind and rate level, worked out once: a fort asks them of each of its
// kinds every step, a shooter of direct fire of each arm it fires, and each
// is a division. With them the soonest and the latest a turn may come after
// the last, over every draw: the jitter, a draw's remainder by the bound, is
// less than the bound either way. A latest at or past the wrap of the step
// count, or a jitter larger than the period, bounds nothing.
struct Period {
    std::uint32_t steps = 0;
    std::int32_t jitter_bound = 0;
    std::uint32_t soonest = 0;
    std::uint64_t latest = 0;
};

constexpr std::uint64_t unbounded = std::uint64_t{1} << 32;

using Periods = std::array<std::array<Period, 3>, weapon_kind_count>;

const Periods& periods() {
    static const Periods all = [] {
        Periods made{};
        for (std::uint32_t k = 0; k < weapon_kind_count; ++k) {
            for (std::uint32_t level = 0; level < 3; ++level) {
                const std::uint32_t period = 6000U / std::max(reload_rate[k][level], 1U);
                const auto bound =
                    static_cast<std::int32_t>((((period * 13108U) >> 16) + 1U) & 0xFFFFU);
                const auto spread = static_cast<std::uint32_t>(std::max(bound - 1, 0));
                const bool bounded = period >= spread;
                made[k][level] = {.steps = period,
                                  .jitter_bound = bound,
                                  .soonest = bounded ? period - spread : 0U,
                                  .latest = bounded ? std::uint64_t{period} + spread : unbounded};
            }
        }
        return made;
    }();
    return all;
}

const Period& period_of(const Levels& levels, std::uint32_t kind) {
    return periods()[kind][rate_level(levels, kind)];
}

// Whether a turn last taken at `last` cannot come due at `now`, whatever the
// draw: `now` lies at or before the soonest and the latest lies short of the
// wrap.
bool surely_not_due(std::uint32_t last, std::uint32_t soonest, std::uint64_t latest,
                    std::uint32_t now) {
    return std::uint64_t{last} + latest <= std::numeric_limits<std::uint32_t>::max() &&
           std::uint64_t{now} <= std::uint64_t{last} + soonest;
}

// The soonest and the latest over every rate level.
struct DueWindow {
    std::uint32_t soonest = 0;
    std::uint64_t latest = 0;
};

const std::array<DueWindow, weapon_kind_count>& due_windows() {
    static const auto all = [] {
        std::array<DueWindow, weapon_kind_count> made{};
        for (std::uint32_t k = 0; k < weapon_kind_count; ++k) {
            DueWindow w{.soonest = std::numeric_limits<std::uint32_t>::max(), .latest = 0};
            for (const Period& p : periods()[k]) {
                w.soonest = std::min(w.soonest, p.soonest);
                w.latest = std::max(w.latest, p.latest);
            }
            made[k] = w;
        }
        return made;
    }();
    return all;
}

// Which of the kinds (a bit each) may come due at `now`, whatever the
// owner's levels, the fort's orders and its draws: a fort reads its orders,
// draws and levels only when one may, and most steps none of its kinds
// may. A kind surely not due at every level is surely not due at the
// owner's, so only these are asked again at it. A turn whose window reaches
// past the wrap of the step count may come due at any step.
std::uint32_t may_come_due(const FortFire& fire, std::uint32_t kinds, std::uint32_t now) {
    const std::array<DueWindow, weapon_kind_count>& windows = due_windows();
    std::uint32_t may = 0;
    // Only the kinds' bits are visited, lowest first.
    for (std::uint32_t rest = kinds & ((1U << weapon_kind_count) - 1); rest != 0;
         rest &= rest - 1) {
        const auto k = static_cast<std::uint32_t>(std::countr_zero(rest));
        if (!surely_not_due(fire.last[k], windows[k].soonest, windows[k].latest, now))
            may |= 1U << k;
    }
    return may;
}

float reach_top(const Scene& scene, const Object& o, std::uint32_t kind) {
    const std::uint32_t level = reach_level(scene, o, std::min(kind, 11U));
    return (static_cast<float>(max_reach[level][std::min(kind, 11U)]) + 0.5F) * 64.0F;
}

float reach_bottom(std::uint32_t kind) {
    return static_cast<float>(min_reach[std::min(kind, 11U)]) * 64.0F;
}

Strike volley_at(const Object& shooter, ObjectId target, std::vector<std::uint8_t> kinds) {
    Strike s{};
    s.kinds = std::move(kinds);
    s.owner = shooter.owner;
    s.origin_mode = 2;
    s.target = target;
    s.attacker = shooter.id;
    return s;
}

// The cell of the kind's reach that holds the target: its own, or its jam's.
std::optional<Cell> target_cell(const Scene& scene, std::size_t index, std::uint8_t kind,
                                std::size_t target, ReachOccupants& occupants) {
    const ObjectId id = scene.objects[target].id;
    std::optional<Cell> jam_cell;
    for (const Jam& jam : scene.combat.jams)
        if (std::find(jam.members.begin(), jam.members.end(), id) != jam.members.end()) {
            jam_cell = jam.cell;
            break;
        }
    return target_reach_cell(scene, index, kind, jam_cell, target, occupants);
}

// Whether the fort's kind `k` takes its turn at `now`: it holds a target or
// chooses its own, and its reload, with the draw's jitter, fell due before
// now. The one test of a turn: due_kinds asks it, and the turn takes the
// kinds it found.
bool turn_due(const FortFire& fire, std::uint8_t k, const Levels& levels, std::uint32_t now) {
    if (!fire.at_will && fire.targets[k] == no_object) return false;
    const Period& p = period_of(levels, k);
    // Most kinds are short of their window most steps: the draw's
    // remainder, a division, is worked out only within it.
    if (surely_not_due(fire.last[k], p.soonest, p.latest, now)) return false;
    const std::int32_t m = p.jitter_bound;
    const auto d = static_cast<std::int32_t>(fire.draws[k]);
    std::int32_t jitter = m == 0 ? 0 : d % m;
    if (d % 2 == 0) jitter = -jitter;
    const std::uint32_t due =
        wrapping_add(wrapping_add(fire.last[k], p.steps), static_cast<std::uint32_t>(jitter));
    return due < now;
}

// Which of the kinds (a bit each) take their turn at `now`: a fort none of
// whose kinds does lists no arms and asks nothing of what stands near. A
// kind's turn writes only that kind's last turn and pick, which no other
// kind's test reads, and no other shooter's turn writes this fort's fire,
// so the kinds found here are those its turn finds due.
std::uint32_t due_kinds(const FortFire& fire, std::uint32_t kinds, const Levels& levels,
                        std::uint32_t now) {
    std::uint32_t due = 0;
    for (std::uint32_t rest = kinds & ((1U << weapon_kind_count) - 1); rest != 0;
         rest &= rest - 1) {
        const auto k = static_cast<std::uint8_t>(std::countr_zero(rest));
        if (turn_due(fire, k, levels, now)) due |= 1U << k;
    }
    return due;
}

// The turns of the fort's kinds in `due`, each found due by due_kinds.
std::vector<Strike> fire_control(Scene& scene, std::size_t index,
                                 const std::vector<std::uint8_t>& arms, std::uint32_t due,
                                 VolleyPass& pass) {
    std::optional<ReachOccupants>& occupants = pass.occupants;
    const std::uint32_t now = scene.tick.ticks;
    // Read at the first asking, unless the pass read it for its due forts
    // already: no shooter's turn changes what stands where.
    auto standing = [&]() -> ReachOccupants& {
        if (occupants) return *occupants;
        if (pass.others)
            reach_occupants_by_row(scene, *pass.others, occupants.emplace(std::move(pass.spare)));
        else
            occupants = reach_occupants_by_row(scene);
        return *occupants;
    };
    std::array<ObjectId, weapon_kind_count> chosen{};
    for (std::uint8_t k = 0; k < weapon_kind_count; ++k) {
        FortFire& fire = scene.objects[index].combat->fire;
        if ((due >> k & 1U) == 0) continue;
        assert(turn_due(fire, k, owner_levels(scene, scene.objects[index]), now));
        fire.last[k] = now;

        bool own_choice = fire.at_will;
        std::optional<Pick> previous;
        if (fire.targets[k] != no_object) {
            if (auto target = find_object(scene.objects, fire.targets[k])) {
                if (auto cell = target_cell(scene, index, k, *target, standing());
                    cell && fire_target_score(scene, index, k, *cell, *target) != 0) {
                    chosen[k] = fire.targets[k];
                    continue;
                }
            }
        } else if (fire.picks[k] != no_object) {
            previous = Pick{fire.picks[k], fire.pick_cells[k]};
        }
        if (!own_choice) continue;
        const std::optional<Pick> pick =
            choose_fire_target(scene, index, k, fire.draws[k], previous, standing());
        FortFire& after = scene.objects[index].combat->fire;
        after.picks[k] = pick ? pick->target : no_object;
        if (pick) after.pick_cells[k] = pick->cell;
        if (pick && find_object(scene.objects, pick->target)) chosen[k] = pick->target;
    }

    std::vector<Strike> volleys;
    const Object& o = scene.objects[index];
    for (std::uint8_t kind : arms) {
        const ObjectId target = kind < chosen.size() ? chosen[kind] : no_object;
        if (target == no_object) continue;
        auto it = std::find_if(volleys.begin(), volleys.end(),
                               [&](const Strike& s) { return s.target == target; });
        if (it == volleys.end())
            volleys.push_back(volley_at(o, target, {kind}));
        else
            it->kinds.push_back(kind);
    }
    return volleys;
}

// The ships direct fire may aim at, in list order.
std::vector<FireMark> fire_marks(const Scene& scene) {
    std::vector<FireMark> marks;
    walk_ships(
        scene.objects, [](const Object& ahead) { fetch_line(&ahead); },
        [&](const Object& t, std::size_t i) {
            if (t.asleep || !t.owner) return;
            marks.push_back({.index = i, .x = t.x, .y = t.y, .side = side_index(*t.owner)});
        });
    return marks;
}

std::vector<Strike> direct_fire(Scene& scene, std::size_t index,
                                const std::vector<std::uint8_t>& arms, const Levels& levels,
                                float reach, std::optional<std::vector<FireMark>>& ships) {
    const Object& o = scene.objects[index];
    if (o.asleep || !o.owner) return {};
    if (!ships) ships = fire_marks(scene);
    const std::uint8_t own = side_index(*o.owner);
    const bool neutral = *o.owner == neutral_side;
    std::optional<std::size_t> best;
    float best_distance = 0.0F;
    for (const FireMark& t : *ships) {
        if (t.side == own) continue;
        const float dx = t.x - o.x;
        const float dy = t.y - o.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > reach) continue;
        const Object& ship = scene.objects[t.index];
        if (ship.combat && ship.combat->phantom > 0.0F) continue;
        if (neutral && ship.combat && contains_byte(ship.combat->weapons, 2)) continue;
        if (!best || d < best_distance) {
            best = t.index;
            best_distance = d;
        }
    }
    if (!best) return {};
    const ObjectId target = scene.objects[*best].id;
    std::vector<std::uint8_t> fired;
    Combatant& combat = *scene.objects[index].combat;
    for (std::size_t i = 0; i < arms.size() && i < combat.reloads.size(); ++i) {
        const std::uint8_t k = arms[i];
        if (combat.reloads[i] > 0.0F) continue;
        if (best_distance < reach_bottom(k) || best_distance > reach_top(scene, o, k)) continue;
        const std::uint32_t r = draw(scene.tick.rng) % 30U;
        combat.reloads[i] = tick_seconds * static_cast<float>(r) +
                            tick_seconds * static_cast<float>(period_of(levels, k).steps);
        fired.push_back(k);
    }
    if (fired.empty()) return {};
    return {volley_at(scene.objects[index], target, std::move(fired))};
}

} // namespace

std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt) {
    VolleyPass pass;
    return building_volleys(scene, index, dt, pass);
}

std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt, VolleyPass& pass) {
    std::vector<std::uint8_t>& arms = pass.arms;
    Object& o = scene.objects[index];
    if (!o.combat) return {};
    Combatant& combat = *o.combat;
    if (combat.stone_len != 0 || combat.lime > 0.0F) return {};
    if (fire_controlled(o)) {
        // The arms are listed only when one of their kinds may come due.
        const ShootingArmsCount counted = count_shooting_arms(o);
        combat.reloads.resize(counted.count, 0.0F);
        for (float& r : combat.reloads)
            r = std::max(r - dt, 0.0F);
        const FortFire& fire = combat.fire;
        const std::uint32_t may = may_come_due(fire, counted.kinds, scene.tick.ticks);
        if (may == 0) return {};
        const bool any = std::any_of(fire.targets.begin(), fire.targets.end(),
                                     [](ObjectId t) { return t != no_object; });
        if (!fire.at_will && !any) return {};
        // About half the forts are within some kind's window each step, and
        // fewer than one in ten of those takes a turn: the rest are told apart at
        // their owner's levels before their arms are listed.
        const Levels levels = owner_levels(scene, o);
        const std::uint32_t due = due_kinds(fire, may, levels, scene.tick.ticks);
        if (due == 0) return {};
        if (pass.defer_turns) {
            pass.due.push_back({.index = index, .kinds = due, .arms = counted.count});
            return {};
        }
        shooting_arms_into(o, arms);
        assert(arms.size() == counted.count && shooting_kinds(o) == counted.kinds);
        return fire_control(scene, index, arms, due, pass);
    }
    shooting_arms_into(o, arms);
    combat.reloads.resize(arms.size(), 0.0F);
    for (float& r : combat.reloads)
        r = std::max(r - dt, 0.0F);
    const Levels levels = owner_levels(scene, o);
    // Only direct fire asks how far the arms reach: a fort, most of the
    // shooters, would look its owner's levels up once per arm for nothing.
    float reach = 0.0F;
    for (std::uint8_t k : arms)
        reach = std::max(reach, reach_top(scene, o, k));
    return direct_fire(scene, index, arms, levels, reach, pass.ships);
}

void age_effects(Scene& scene, float dt) {
    std::vector<OneShot>& effects = scene.combat.one_shots;
    for (OneShot& e : effects)
        e.elapsed += dt * 1000.0F;
    std::erase_if(effects, [](const OneShot& e) {
        if (e.spout) return e.frames.empty() || e.stage == SpoutStage::Finished;
        if (e.mode == EffectMode::Timed) return !(e.elapsed < e.duration) || e.frames.empty();
        if (!(e.period > 0.0F)) return true;
        return !(std::floor(e.elapsed / e.period) < static_cast<float>(e.frames.size()));
    });
}

namespace {

// The due forts' turns, in the shooters' order, each fort's volleys put
// where its place among the shooters puts them. No shooter's turn changes
// what a fort's turn reads (what stands where, and who, and the fort's own
// fire), so the turns taken after the walk are those it would have taken.
// What stands where is read only in the blocks of columns the due forts
// may reach: a few forts a step, each reaching at most two blocks of its
// rows.
void take_due_turns(Scene& scene, VolleyPass& pass, std::vector<Strike>& volleys) {
    if (pass.due.empty()) return;
    const std::int64_t columns = scene.width();
    const std::int64_t rows = scene.height();
    const std::int32_t spread = widest_reach();
    std::vector<ReachOccupant>& others = pass.others ? *pass.others : pass.others.emplace();
    others.clear();
    // A word a row, no more than the map's cell masks hold: on a map whose
    // size its masks do not bear out, the first due fort reads what stands
    // where over the whole map, from every other object's cells.
    if (static_cast<std::size_t>(rows) > scene.map.masks.sea.size()) {
        walk_others(
            scene.objects, [](const Object& ahead) { fetch_flag(ahead.combat); },
            [&](const Object&, std::size_t i) { note_occupant_cells(scene, i, others); });
    } else {
        pass.rows.assign(static_cast<std::size_t>(rows), 0);
        for (const DueFort& fort : pass.due) {
            const Cell centre = shooter_cell(scene.objects[fort.index]);
            const std::int64_t first_x = std::max<std::int64_t>(centre.x - spread, 0);
            const std::int64_t last_x = std::min<std::int64_t>(centre.x + spread, columns - 1);
            const std::int64_t first_y = std::max<std::int64_t>(centre.y - spread, 0);
            const std::int64_t last_y = std::min<std::int64_t>(centre.y + spread, rows - 1);
            if (first_x > last_x) continue;
            std::uint64_t bits = 0;
            for (std::uint32_t b = block_bit(static_cast<std::uint32_t>(first_x));
                 b <= block_bit(static_cast<std::uint32_t>(last_x)); ++b)
                bits |= std::uint64_t{1} << b;
            for (std::int64_t y = first_y; y <= last_y; ++y)
                pass.rows[static_cast<std::size_t>(y)] |= bits;
        }
        // The cells of the objects other than ships are noted only here,
        // and only those in the marked blocks: about half the steps no fort
        // comes due, and a due fort's blocks hold few of them. An object's
        // cells lie in the row of its own cell or its position, or, for a
        // settlement, the row below: with neither row marked it notes none,
        // and its kind is left unread.
        const std::uint32_t width = scene.width();
        const std::span<const std::uint64_t> marked = pass.rows;
        auto row_marked = [marked](std::int64_t y) {
            return y >= 0 && static_cast<std::uint64_t>(y) < marked.size() &&
                   marked[static_cast<std::size_t>(y)] != 0;
        };
        walk_others(
            scene.objects, [](const Object& ahead) { fetch_flag(ahead.combat); },
            [&](const Object& t, std::size_t i) {
                if (!t.combat) return;
                const std::int64_t y = is_building_like(t) ? t.cell.y : cell_of(t.y);
                if (!row_marked(y) && !row_marked(y + 1)) return;
                note_occupant_cells(scene, i, others,
                                    [&](Cell at) { return in_marked_block(at, width, marked); });
            });
        reach_occupants_in_blocks(scene, others, pass.rows,
                                  pass.occupants.emplace(std::move(pass.spare)));
    }
    std::vector<Strike> before;
    before.swap(volleys);
    std::size_t taken = 0;
    for (const DueFort& fort : pass.due) {
        for (; taken < fort.volleys_before; ++taken)
            volleys.push_back(std::move(before[taken]));
        shooting_arms_into(scene.objects[fort.index], pass.arms);
        assert(pass.arms.size() == fort.arms);
        std::vector<Strike> made = fire_control(scene, fort.index, pass.arms, fort.kinds, pass);
        for (Strike& s : made)
            volleys.push_back(std::move(s));
    }
    for (; taken < before.size(); ++taken)
        volleys.push_back(std::move(before[taken]));
}

} // namespace

void step_armed_buildings(Scene& scene, const TickCall& call, const GameData& data,
                          SpriteTables& sprites) {
    std::vector<Strike> volleys;
    // Kept from one step to the next for its storage alone: every list in it
    // is read afresh each step.
    thread_local VolleyPass pass;
    if (pass.occupants) {
        pass.spare = std::move(*pass.occupants);
        pass.occupants.reset();
    }
    pass.ships.reset();
    pass.defer_turns = true;
    pass.due.clear();
    // Each shooter's turn is taken by the first object with its id: where no
    // id repeats that is the shooter itself, at the place the listing found
    // it, and no id is looked up. No shooter's turn adds, removes or moves an
    // object, so each keeps the place it was listed at. Its reloads and arms
    // lie behind pointers: they are asked for a shooter ahead.
    thread_local Selection shooters;
    thread_local std::vector<std::size_t> places;
    shooting_non_walker_ids(scene.objects, scene.combat.walkers, shooters, places);
    if (scene.objects.ids_repeat()) {
        places.clear();
        for (ObjectId id : shooters)
            if (auto index = find_object(scene.objects, id)) places.push_back(*index);
    }
    // Of a fort's own fields the walk read only its head and its parts'
    // pointers: its class, blinding, orders and last turns lie in six lines
    // further in, asked for some shooters ahead, as the turns before it take
    // about as long as those lines take to come.
    constexpr std::size_t soon = 3;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (k + soon < places.size()) {
            const Object& ahead = scene.objects[places[k + soon]];
            const FortFire& fire = ahead.combat->fire;
            fetch_line(&ahead.record.class_id);
            fetch_line(&ahead.combat->lime);
            fetch_line(&fire.at_will);
            fetch_line(&fire.targets.back());
            fetch_line(&fire.last.front());
            fetch_line(&fire.last.back());
        }
        if (k + 1 < places.size()) {
            const Combatant& next = *scene.objects[places[k + 1]].combat;
            fetch_line(next.reloads.data());
            fetch_line(next.weapons.data());
        }
        const std::size_t due_before = pass.due.size();
        std::vector<Strike> made = building_volleys(scene, places[k], call.dt, pass);
        if (pass.due.size() != due_before) pass.due.back().volleys_before = volleys.size();
        for (Strike& s : made)
            volleys.push_back(std::move(s));
    }
    pass.defer_turns = false;
    take_due_turns(scene, pass, volleys);
    for (Strike& volley : volleys)
        engage_target(scene, std::move(volley), data, sprites);
    // The volleys queued earlier in the tick (the walkers' throws) follow.
    hand_over_walker_throws(scene, data, sprites);
    age_effects(scene, call.dt);
}

} // namespace saltmarch
