#include "game/scene/combat/phases.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/charms.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/grapple_step.hpp"
#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/combat/ramming.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/spell_study.hpp"
#include "game/scene/combat/temple_spells.hpp"
#include "game/scene/combat/waterspouts.hpp"
#include "game/scene/combat/wrecks.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/spawn.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

void wake_queued_hazards(Scene& scene) {
    // Taken whole: ids queued while these wake wait for the next call.
    std::vector<ObjectId> queue = std::move(scene.tick.hazard_wakes);
    scene.tick.hazard_wakes.clear();
    for (ObjectId id : queue)
        if (object_by_id(scene.objects, id) != nullptr) wake_hazard(scene, id);
}

namespace {

// Every ship's lists, in one walk of the kept ship places: fitting a ship's
// lists gives or takes no ship part nor moves an object, so those places are
// the ships a whole walk would find, and the other objects are left unread.
// A ship's counts and lists lie in lines of their own and its arms behind a
// pointer: their lines are asked for some ships ahead, and the arms, whose
// address is then at hand, a few ships ahead, so neither waits on the other.
void fit_every_ship(ObjectList& objects) {
    [[maybe_unused]] const std::uint64_t generation = objects.generation();
    const std::span<const std::size_t> ships = objects.ship_places();
    constexpr std::size_t soon = 3;
    static_assert(fetch_distance > soon);
    for (std::size_t k = 0; k < ships.size(); ++k) {
        if (k + fetch_distance < ships.size()) {
            const Object& next = objects[ships[k + fetch_distance]];
            fetch_line(&next.ship->crew);
            for (const auto& list : next.ship->conditions)
                fetch_line(&list);
            fetch_flag(next.combat);
            // The weapons' list lies in the line after the flag's.
            if (next.combat) fetch_line(&next.combat->weapons);
        }
        if (k + soon < ships.size()) {
            const Object& next = objects[ships[k + soon]];
            if (next.combat) fetch_line(next.combat->weapons.data());
        }
        fit_arms_conditions(objects[ships[k]]);
    }
    assert(objects.generation() == generation);
}

[[maybe_unused]] bool every_ship_fits(const ObjectList& objects) {
    for (const Object& o : objects)
        if (o.ship)
            for (std::size_t k = 0; k < o.ship->conditions.size(); ++k)
                if (o.ship->conditions[k].size() != arms_count(o, k)) return false;
    return true;
}

} // namespace

void fit_arms_condition_lists(Scene& scene, float, const GameData&, SpriteTables&) {
    // Between two fittings nearly every ship keeps its arms: over the same
    // roster and length only the ships named since are fitted, the others
    // fitting still.
    ObjectList& objects = scene.objects;
    ArmsFits& fits = scene.memos.arms_fits;
    const ObjectList::Mark now = objects.mark();
    if (fits.fitted == now) {
        for (ObjectId id : fits.changed)
            if (Object* ship = object_by_id(objects, id)) fit_arms_conditions(*ship);
        assert(!self_check_due() || every_ship_fits(objects));
    } else {
        fit_every_ship(objects);
    }
    fits.changed.clear();
    fits.fitted = now;
}

void step_castles(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_castle_records(scene, data, sprites);
}

void step_stone_charms_and_spells(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Without a charmed ship the charms have nothing to do, and the stone
    // ends in the spells' walks, the ships' and the other objects'; a charm
    // reads the stone, and may sink a ship, so with one the stone ends
    // before it and the spells wait for it.
    const bool charms = !scene.combat.charmed.empty();
    if (charms) {
        end_stone(scene);
        step_charms(scene, data, sprites);
    }
    for (const LimeWornOff& thawed : step_building_spells(scene, !charms))
        lime_worn_off(scene, thawed.building, thawed.seconds);

    // A ship's stone, spans and shields read its own combat part and its own
    // picture and place, and write only the part and the shields' list, which
    // neither the spans nor the fires read, nor what the buildings' spells
    // and the thaws did; the fires read only the objects' ids and ship parts,
    // which none of them changes. So each ship's stone, then its spans, then
    // its shields are stepped at its turn of one walk, and the fires after
    // it. Each ship's head, with its combat flag, is asked for some ships
    // ahead, its spans' lines, once the flag says they are there, a few
    // ahead.
    const std::uint32_t now = scene.tick.ticks;
    const std::span<const std::size_t> ships = scene.objects.ship_places();
    constexpr std::size_t soon = 3;
    static_assert(fetch_distance > soon);
    for (std::size_t k = 0; k < ships.size(); ++k) {
        if (k + fetch_distance < ships.size())
            fetch_flag(scene.objects[ships[k + fetch_distance]].combat);
        if (k + soon < ships.size()) {
            const Object& ahead = scene.objects[ships[k + soon]];
            if (ahead.combat) {
                fetch_line(&ahead.combat->stone_since);
                fetch_line(&ahead.combat->magic_span);
            }
        }
        const std::size_t i = ships[k];
        if (!scene.objects[i].combat) continue;
        if (!charms) end_stone_of(*scene.objects[i].combat, now);
        // Nearly every ship holds no spell: its spans are left unread, and
        // without a shield in the list its shield step has nothing to do.
        if (holds_no_spell(*scene.objects[i].combat)) {
            if (!scene.combat.shields.empty()) step_ship_shield(scene, i);
            continue;
        }
        ship_spell_spans(scene.objects[i], now);
        // Without a protection or a shield in the list a ship's shield
        // step finds nothing to do.
        const Combatant& c = *scene.objects[i].combat;
        if (c.weapon_span || c.magic_span || !scene.combat.shields.empty())
            step_ship_shield(scene, i);
    }
    step_ship_fires(scene);
}

void step_building_fires(Scene& scene, const GameData&, SpriteTables&) {
    step_burning_buildings(scene);
}

void step_sea_hazards(Scene& scene) {
    step_hazard_records(scene);
}

void step_spell_study(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_spell_work(scene, call.dt);
}

void step_fireballs(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites) {
    step_fireball_list(scene, call.dt, data, sprites);
}

void step_lightning(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites) {
    step_lightning_bolts(scene, call.dt, data, sprites);
}

void step_spouts_summons_and_hazards(Scene& scene, const TickCall& call, const GameData& data,
                                     SpriteTables& sprites) {
    const std::vector<SpoutStrike> strikes = step_waterspouts(scene, call.dt);
    strike_leviathans(scene, strikes);
    expire_summons(scene, call.dt);
    hazards_against_ships(scene, strikes, data, sprites);
}

void grapple_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites) {
    // One walk over the ships lists all three parts' ships: at most steps
    // none grapples, rams or is rammed, and the steps are passed over. A
    // grapple's sub-steps may sink, hand over or grapple ships, so the other
    // two lists are taken anew after any grapple ran. The rocking of a
    // rammed ship gives or takes no ram run and adds or removes no object,
    // so the runs' list still holds after it.
    thread_local BoardingShips ships;
    list_boarding_ships(scene.objects, ships);
    if (ships.empty()) return;
    if (!ships.grappling.empty()) {
        step_grapples(scene, call.dt, data, sprites, ships.grappling);
        list_boarding_ships(scene.objects, ships);
    }
    assert(!self_check_due() || boarding_ships(scene.objects).rammed == ships.rammed);
    step_ram_hits(scene, call.dt, ships.rammed);
    assert(!self_check_due() || boarding_ships(scene.objects).ramming == ships.ramming);
    step_ram_runs(scene, call.dt, data, sprites, ships.ramming);
}

void step_sinkings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_wrecks(scene, data, sprites);
}

void step_queued_reefs_and_casts(Scene& scene, float dt, const GameData& data,
                                 SpriteTables& sprites) {
    // Taken whole: what these raise or cast queues more for the next step.
    std::vector<QueuedReef> reefs = std::move(scene.tick.queued_reefs);
    scene.tick.queued_reefs.clear();
    for (const QueuedReef& reef : reefs)
        raise_reef(scene, reef.x, reef.y, reef.variant, data, sprites);
    std::vector<QueuedCast> casts = std::move(scene.tick.queued_casts);
    scene.tick.queued_casts.clear();
    for (const QueuedCast& cast : casts)
        cast_at_cell(scene, cast.spell,
                     {static_cast<std::int32_t>(cast.x), static_cast<std::int32_t>(cast.y)},
                     cast.target ? std::optional<Side>(queued_caster(*cast.target)) : std::nullopt,
                     0U, data, sprites);
    for (auto& [side, flame] : scene.script.brain_flames) {
        auto& [delay, left] = flame;
        if (delay > 0.0F) {
            delay -= dt;
            if (delay <= 0.0F) {
                delay = 0.0F;
                left += brew_flame_seconds;
            }
        } else {
            left = std::max(left - dt, 0.0F);
        }
    }
    // Without a brew the limed buildings are asked of none: the walk for
    // them is spared.
    if (!scene.script.brain_brews.empty())
        brew_tick(scene.script.brain_brews, scene.script.brain_flames,
                  limed_building_ids(scene.objects), dt);
}

} // namespace saltmarch
