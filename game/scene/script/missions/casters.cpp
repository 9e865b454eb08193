/*
 * Drives two kinds of spell-using fleets whose progress is kept in their `vars`. run_spell_caster
 * waits out a clock, then has cast_once find the side's temple and the first human armed site near
 * it; choose_cast picks a spell by chance and the result joins the tick's queued casts. The spell
 * raider instead draws its spell and patrol time at the start, and later hands its ships to
 * queue_ship_spells. Random choices come from `brain.rng`, so adding, removing or reordering a
 * draw changes the later ones too.
 */
#include "game/scene/script/missions/casters.hpp"

#include "game/scene/combat/spells.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"

#include <algorithm>
#include <array>

namespace saltmarch::missions {

namespace {

constexpr std::uint8_t waterspout = 3;
constexpr std::uint8_t monster = 4;
constexpr std::uint8_t lightning = 6;
constexpr std::uint8_t fireball = 7;

struct Window {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    // The far edges are excluded: x = 5 with w = 7 holds columns 5 to 11.
    bool holds(Cell c) const { return c.x >= x && c.x < x + w && c.y >= y && c.y < y + h; }
};

// From max(centre - reach, 0) per axis, `size` cells or up to the map's edge.
Window window_at(const Scene& scene, Cell centre, std::int64_t reach, std::int64_t size) {
    const std::int64_t width = scene.map.map_grid.width;
    const std::int64_t height = scene.map.map_grid.height;
    Window w;
    // Clamping the start does not shorten the window. With reach 3 and size 7, a centre at 1
    // covers 0 to 6, while on a map 40 wide a centre at 38 starts at 35 and is cut to 5 cells. The
    // 64-bit sums cannot overflow.
    w.x = std::max<std::int64_t>(std::int64_t{centre.x} - reach, 0);
    w.y = std::max<std::int64_t>(std::int64_t{centre.y} - reach, 0);
    w.w = std::clamp<std::int64_t>(width - w.x, 0, size);
    w.h = std::clamp<std::int64_t>(height - w.y, 0, size);
    return w;
}

Cell object_cell(const Object& o) {
    return is_building_like(o) ? o.cell : position_cell(o);
}

// If the side has several buildings of type 62, the first in list order counts.
std::optional<Cell> temple_of(const Scene& scene, Side side) {
    for (const Object& o : scene.objects)
        if (o.owner == side && kind_index(o) == 1 && building_type(o) == 62U) return object_cell(o);
    return std::nullopt;
}

struct Cast {
    Cell cell{};
    std::uint8_t spell = 0;
};

// The kind of site decides both the spell and whether a number is drawn. No result means the
// caster lets this chance pass.
std::optional<Cast> choose_cast(Scene& scene, const ArmedSite& site) {
    Brain& brain = *scene.script.brain;
    const bool building = site.kind == 1;
    const std::uint32_t type = site.type;
    if (building && (type == 52 || type == 53 || type == 54 || type == 61)) {
        // Four equal outcomes: one fireball, one waterspout and two without a cast.
        const std::uint32_t r = draw(brain.rng) & 3U;
        if (r == 2) return Cast{site.cell, fireball};
        if (r == 0) return Cast{site.cell, waterspout};
        return std::nullopt;
    }
    if (building && (type == 51 || type == 62)) return Cast{site.cell, lightning};
    if (building && type == 50) {
        if ((draw(brain.rng) & 1U) != 0) return std::nullopt;
        return Cast{site.cell, fireball};
    }
    constexpr std::array<std::uint32_t, 3> spread{20, 15, 10};
    // The remainder runs from 0 to 20, 15 or 10 by difficulty, so each of the three spells below
    // has a chance of about 1 in 21, 16 or 11. The values 0, 4 and 8 fit even the smallest range.
    // The number is drawn before the cells are counted, so it is spent even if too few are found.
    const std::uint32_t v = draw(brain.rng) % (spread[brain_difficulty(scene)] + 1);
    const Window around = window_at(scene, site.cell, 3, 7);
    const std::vector<Cell> cells = human_armed_cells(scene);
    const CellRect rect = CellRect::from_size(
        static_cast<std::int32_t>(around.x), static_cast<std::int32_t>(around.y),
        static_cast<std::int32_t>(around.w), static_cast<std::int32_t>(around.h));
    if (count_cells_in(cells, rect, 0) < 4) return std::nullopt;
    // This is the middle of the cut window and not always the site's own cell: the 5 cells from 35
    // give 35 + 5 / 2 = 37 for a site at 38.
    const Cell centre{static_cast<std::int32_t>(around.x + around.w / 2),
                      static_cast<std::int32_t>(around.y + around.h / 2)};
    if (v == 0) return Cast{centre, waterspout};
    if (v == 4) return Cast{centre, fireball};
    if (v == 8) return Cast{centre, monster};
    return std::nullopt;
}

void cast_once(Scene& scene, std::size_t caster, std::size_t side_fleet) {
    const auto side = recorded_side(scene, side_fleet);
    if (!side) return;
    const auto temple = temple_of(scene, *side);
    if (!temple) return;
    const Window window = window_at(scene, *temple, 15, 31);
    // The first site inside the window settles the turn. The return stands outside the cast test,
    // so when choose_cast declines, later sites are not tried.
    for (const ArmedSite& site : human_armed_sites(scene)) {
        if (!window.holds(site.cell)) continue;
        const auto cast = choose_cast(scene, site);
        if (cast && cast->cell.x >= 0 && cast->cell.y >= 0) {
            scene.tick.queued_casts.push_back({static_cast<std::uint32_t>(cast->cell.x),
                                               static_cast<std::uint32_t>(cast->cell.y),
                                               cast->spell, queued_caster_key(*side)});
            // Counts casts really queued; run_spell_caster holds this against its limit.
            ++scene.script.brain->fleets[caster].vars[1];
        }
        return;
    }
}

} // namespace

std::optional<Side> recorded_side(const Scene& scene, std::size_t side_fleet) {
    if (!scene.script.brain || side_fleet >= scene.script.brain->fleets.size()) return std::nullopt;
    const auto& vars = scene.script.brain->fleets[side_fleet].vars;
    if (vars[1] == 0) return std::nullopt;
    // The player is stored plus one so that zeroed vars read as no side: vars 3 and 3 give side
    // (3, 2).
    return Side{vars[0], vars[1] - 1};
}

// `caster` and `side_fleet` must be different fleets: the caster keeps its deadline in vars[0] and
// its cast count in vars[1], the very slots recorded_side reads as a side.
void run_spell_caster(Scene& scene, std::size_t caster, std::size_t side_fleet) {
    Fleet* fleet = brain_fleet(scene, caster);
    if (fleet == nullptr) return;
    const std::uint32_t d = brain_difficulty(scene);
    const std::uint32_t tick = scene.script.brain->tick;
    switch (fleet->state) {
    case 0:
        set_brain_fleet_state(scene, caster, 10);
        return;
    case 10:
        // Zero stands for a clock not yet set, so the first turn in this state sets the deadline
        // and later turns compare with it. At difficulty 1 and tick 900 it becomes 900 + 1500 * 2
        // = 3900. It is cleared on expiry so that the next round sets a new one.
        if (fleet->vars[0] == 0) {
            fleet->vars[0] = wrapping_add(tick, 1500 * (3 - d));
        } else if (tick >= fleet->vars[0]) {
            fleet->vars[0] = 0;
            set_brain_fleet_state(scene, caster, 15);
        }
        return;
    case 15:
        // Once the limit is reached the fleet stays in state 15 and casts no more. A turn that
        // queued nothing is not counted and just starts another wait.
        if (fleet->vars[1] >= d + 1) return;
        cast_once(scene, caster, side_fleet);
        set_brain_fleet_state(scene, caster, 0);
        return;
    default:
        return;
    }
}

std::optional<SpellKind> script_spell(std::uint32_t code) {
    switch (code) {
    case 9:
        return SpellKind::Flame;
    case 12:
        return SpellKind::Phantom;
    case 15:
        return SpellKind::ProtectWeapons;
    case 16:
        return SpellKind::ProtectMagic;
    default:
        return std::nullopt;
    }
}

std::uint32_t spell_raider_start(Scene& scene, std::size_t fleet) {
    Brain& brain = *scene.script.brain;
    // One draw sets both values, which ties the spell to the time: codes 9 come with the two
    // shortest patrols, 15 with the longest. At difficulty 0, r = 3 gives code 15 and (3 + 20) *
    // 1500 = 34500.
    const std::uint32_t r = draw(brain.rng) & 3U;
    constexpr std::array<std::uint32_t, 4> kinds{9, 9, 12, 15};
    constexpr std::array<std::uint32_t, 3> base{20, 15, 10};
    brain.fleets[fleet].vars[1] = kinds[r];
    brain.fleets[fleet].vars[0] = (r + base[brain_difficulty(scene)]) * 1500;
    return 5;
}

std::uint32_t spell_raider_cast(Scene& scene, std::size_t fleet) {
    const std::optional<SpellKind> spell = script_spell(scene.script.brain->fleets[fleet].vars[1]);
    if (spell) {
        // Without the home step `queue` is false and no cast is filed, yet Flame's price is still
        // credited as long as a ship is left. State 25 follows in either case.
        const auto home = brain_step_index(scene, 2, 0);
        queue_ship_spells(scene, {3, 2}, home.has_value(), home.value_or(0),
                          fleet_ships(scene, fleet), *spell, *spell == SpellKind::Flame);
    }
    return 25;
}

} // namespace saltmarch::missions
