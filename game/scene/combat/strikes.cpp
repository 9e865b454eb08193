/*
 * Turns one strike into launched shots and lets the struck side react. engage_target first sends a
 * scout home, informs computer players and fleets, and may make the target fight back; then it
 * works out the damage for each weapon kind in the strike and launches a shot for it. The
 * reactions, the mission hook and each launch may change the object list, so objects are found
 * again by id after them. Damage to a ship is divided between hull, crew and weapons by their
 * share of its total size.
 */
#include "game/scene/combat/strikes.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/stop_ship.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// 255 stands for no player and is also given for the neutral side.
std::uint8_t player_of(const std::optional<Side>& side) {
    if (!side || *side == neutral_side) return 255;
    return side_index(*side);
}

void scout_turns_home(Scene& scene, std::size_t index) {
    Object& target = scene.objects[index];
    if (!target.ship || !target.ship->task) return;
    const auto* scout = std::get_if<Task::Scout>(&target.ship->task->value);
    if (scout == nullptr) return;
    Point home = scout->home;
    // The route is planned before the task is dropped: if there is no way home, the scout keeps
    // its task and sails on. The home point is copied first because it lives inside the task that
    // gets reset.
    auto route =
        plan_route(scene, index, target.x, target.y, home.x, home.y, {}, RouteMode::NearestOpen, 0);
    if (!route) return;
    scene.objects[index].ship->task.reset();
    set_route(scene, index, std::move(*route));
}

void tell_computer(Scene& scene, const Object& target, ObjectId attacker) {
    if (!target.owner || !scene.computer.computers) return;
    for (Computer& computer : scene.computer.computers->players) {
        if (computer.owner != *target.owner) continue;
        // At most 64 attacks are noted at a time; further ones are dropped. The search ends at the
        // first computer player of that side, whether or not there was room.
        if (computer.attacks.size() < 64) computer.attacks.emplace_back(target.id, attacker);
        return;
    }
}

void tell_brain_fleets(Scene& scene, ObjectId target, ObjectId attacker) {
    if (!scene.script.brain) return;
    for (Fleet& fleet : scene.script.brain->fleets) {
        // A fleet keeps the first attacker it was told of, so later strikes do not replace it
        // while it is set.
        if (fleet.attacked_by) continue;
        if (std::find(fleet.ships.begin(), fleet.ships.end(), target) != fleet.ships.end())
            fleet.attacked_by = attacker;
    }
}

void fight_back(Scene& scene, std::size_t index, ObjectId attacker) {
    Object& target = scene.objects[index];
    // Only a ship without a task reacts, and only if its behaviour has both guard and aggressor
    // set, so a player's running order is not overridden.
    if (!target.ship || target.ship->task) return;
    const Behaviour& behaviour = target.ship->behaviour;
    if (!behaviour.guard || !behaviour.aggressor) return;
    const Object* by = object_by_id(scene.objects, attacker);
    std::uint8_t player = by != nullptr ? player_of(by->owner) : 255;
    stop_ship(scene.objects, index);
    Object& ship = scene.objects[index];
    ship.ship->task = Task{Task::Attack{attacker, std::nullopt}};
    set_aims(ship, attacker, player, arms_groups(ship));
}

// What the target and the attacker's side contribute to each shot: e scales damage down for the
// target's protection, f scales it up for flame. The rest describes how a ship's damage is divided
// and keeps its defaults for other targets.
struct Factors {
    float e = 1.0F;
    float f = 1.0F;
    bool flaming = false;
    std::uint32_t size = 1;
    std::uint32_t crew = 0;
    std::uint32_t weight = 0;
    bool ship = false;
    std::uint32_t ship_class = 0;
};

Factors factors_of(const Scene& scene, const Strike& strike, const Object& target) {
    Factors out;
    auto type = building_type(target);
    bool stronghold = !target.ship && type && is_fort_type(*type);
    bool nest = std::holds_alternative<ObjectKind::HarpyNest>(target.kind.value);
    // Leaves a fifth of the damage, so 100 becomes 20. Forts and harpy nests get no gain from the
    // protection here.
    if (target.combat && target.combat->protect_weapons > 0.0F && !stronghold && !nest)
        out.e = 0.2F;
    // A strike with its own aim brings its damage and flaming mark with it, so the side's flame is
    // not applied on top.
    if (!strike.aim && strike.owner && side_flame(scene, *strike.owner) > 0.0F) {
        out.f *= 1.5F;
        out.flaming = true;
    }
    if (!target.ship || !target.combat) return out;
    const Ship& ship = *target.ship;
    out.ship = true;
    out.ship_class = ship.kind % 12U;
    for (const Treasure& treasure : ship.treasures) {
        if (treasure.kind != 11) continue;
        // An amount of 0 counts as 40 percent and more than 100 is cut to 100. Only the first
        // treasure of kind 11 works. The reductions multiply: protection and an amount of 0
        // together leave 0.2 * 0.6 = 0.12 of the damage, before armour.
        std::uint32_t p = treasure.amount == 0 ? 40 : std::min<std::uint32_t>(treasure.amount, 100);
        out.e *= 1.0F - static_cast<float>(p) / 100.0F;
        break;
    }
    std::uint32_t armour = std::min<std::uint32_t>(ship.armour, 2);
    std::uint32_t level = 0;
    if (target.owner) {
        auto levels = scene.sides.research_levels.find(*target.owner);
        if (levels != scene.sides.research_levels.end())
            level = std::min<std::uint32_t>(levels->second.armour_kinds[armour], 2);
    }
    out.e *= 1.0F - static_cast<float>(armour_reduction[armour][level]) / 100.0F;
    std::uint64_t squads =
        std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
    // In ship classes 0 and 1 the squads add to the size but the crew share is 0, so shots at them
    // cause no wounds. Cargo adds one for each hundred begun: 250 counts as 3.
    bool small = out.ship_class <= 1;
    out.weight = weapons_weight(target);
    std::uint64_t size =
        ship.heroes.size() + ship.armour + ship.treasures.size() +
        ship_class_table[out.ship_class].strike_weight + (small ? squads : 0) + ship.ram +
        out.weight + saturating_cast<std::uint32_t>(std::ceil(std::max(ship.cargo, 0.0F) / 100.0F));
    // At least 1, because the shares in engage_target divide by it.
    out.size =
        size == 0 ? 1 : static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
    out.crew = small ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(squads, UINT32_MAX));
    return out;
}

float hull_fraction(const Object& attacker) {
    if (!attacker.combat) return 1.0F;
    return std::clamp(attacker.combat->hull / std::max(attacker.combat->max_hull, 1.0F), 0.0F,
                      1.0F);
}

// Kinds 0 to 2, 3 to 5 and 6 upward use the first, second and third research entry. Sides without
// research have level 0, and the level is held to 2 to fit the damage columns.
std::uint32_t arms_level(const Scene& scene, const std::optional<Side>& owner, std::uint32_t kind) {
    if (!owner) return 0;
    auto levels = scene.sides.research_levels.find(*owner);
    if (levels == scene.sides.research_levels.end()) return 0;
    return std::min<std::uint32_t>(levels->second.arms[std::min(kind / 3, 2U)], 2);
}

// Weighs wounds against the kind's basic damage: column 3 over column 0 of its row, or 0 when
// column 0 is 0, which would otherwise be a division by zero.
float crew_ratio(std::uint32_t kind) {
    if (kind == 9) return 6.0F / 13.0F;
    if (kind == 10 || kind == 13 || kind > 18) return 1.0F;
    const auto& row = weapon_damage[kind];
    return row[0] == 0 ? 0.0F : static_cast<float>(row[3]) / static_cast<float>(row[0]);
}

} // namespace

// Percent of the damage that reaches a ship's hull. Kinds 0, 1, 2 and 10 give 0 and so harm just
// crew and weapons; targets that are not ships do not use it.
std::uint32_t hull_share(std::uint32_t kind) {
    if (kind > 10) return 100;
    return kind <= 2 || kind == 10 ? 0 : 100;
}

// The first record that matches the side decides, even if its flame is 0: the human side, then
// computer players, the brain's flames and the seats.
float side_flame(const Scene& scene, Side side) {
    if (scene.has_human() && scene.human_side() == side) return scene.sides.flame;
    if (scene.computer.computers)
        for (const Computer& computer : scene.computer.computers->players)
            if (computer.owner == side) return computer.flame;
    if (scene.script.brain) {
        auto flame = scene.script.brain_flames.find(side);
        if (flame != scene.script.brain_flames.end()) return flame->second.first;
    }
    for (const Seat& seat : scene.sides.seats)
        if (Side{seat.descriptor.nation, seat.descriptor.player} == side) return seat.flame;
    return 0.0F;
}

void engage_target(Scene& scene, Strike strike, const GameData&, SpriteTables&) {
    std::optional<std::size_t> target_index = find_object(scene.objects, strike.target);
    if (!target_index) return;
    scout_turns_home(scene, *target_index);
    tell_computer(scene, scene.objects[*target_index], strike.attacker);
    if (auto struck = mission_hooks(scene).ship_struck)
        struck(scene, strike.target, scene.objects[*target_index].owner);
    tell_brain_fleets(scene, strike.target, strike.attacker);
    if (auto index = find_object(scene.objects, strike.target))
        fight_back(scene, *index, strike.attacker);

    // Looked up afresh, since the reactions above may have removed either object or moved it in
    // the list.
    target_index = find_object(scene.objects, strike.target);
    std::optional<std::size_t> attacker_index = find_object(scene.objects, strike.attacker);
    if (!target_index || !attacker_index) return;
    const Object& target = scene.objects[*target_index];
    const Object& attacker = scene.objects[*attacker_index];
    Factors k = factors_of(scene, strike, target);
    float fraction = hull_fraction(attacker);
    bool volley = strike.origin_mode == 2;
    Point origin = volley ? Point{attacker.x, attacker.y}
                          : Point{static_cast<float>(strike.launch_point.x),
                                  static_cast<float>(strike.launch_point.y)};
    std::optional<Pixel> aim;
    if (strike.aim && (strike.origin_mode == 2 || strike.origin_mode == 0)) aim = strike.aim;
    if (strike.origin_mode == 1) aim = strike.blow_point;
    auto monster = monster_type(attacker);
    bool walker = monster && *monster >= 500 && *monster <= 502 && !volley;
    std::uint8_t variant = monster == 500U ? 6 : monster == 501U ? 14 : 0;
    std::vector<std::uint8_t> arms = shooting_arms(attacker);
    float tx = target.x;
    float ty = target.y;
    ObjectId target_id = target.id;
    ObjectId attacker_id = attacker.id;

    for (std::uint8_t kind : strike.kinds) {
        float d = 0.0F;
        bool hit = false;
        bool flaming = k.flaming;
        const auto* row = kind < weapon_damage.size() ? &weapon_damage[kind] : nullptr;
        if (walker) {
            // A weaker walker falls in a higher band: health 100 gives band 0, health 37 gives 6,
            // and 0 or less gives 10.
            std::int32_t band = std::clamp((100 - strike.health) / 10, 0, 10);
            float level1 = row != nullptr ? static_cast<float>((*row)[1]) : 0.0F;
            // Worked in whole fifteenths. A table value of 7 becomes 105; with a strength entry of
            // 800 that is 105 * 800 / 1000 = 84, or 5.6 damage before protection.
            std::int64_t base = round_half_away<std::int64_t>(level1 * 15.0F);
            std::int64_t scaled = base * walker_strength[static_cast<std::size_t>(band)] / 1000;
            d = static_cast<float>(scaled) / 15.0F * k.e;
            hit = strike.blow_hit;
        } else if (!aim) {
            std::int32_t chance = 100;
            if (kind != 9) {
                float dx = tx - origin.x;
                float dy = ty - origin.y;
                float distance = std::sqrt(dx * dx + dy * dy);
                std::uint32_t spread = spread_size[std::min<std::size_t>(kind, 10)];
                // The chance drops by 33 points when the distance equals the kind's spread in
                // cells. With a spread of 10 and a distance of 640, a building's chance is 68 - 33
                // = 35. A phantom ship stays at 20 at any distance, and a larger evasion number
                // raises the chance.
                std::int32_t r = saturating_cast<std::int32_t>(distance * 33.0F /
                                                               static_cast<float>(spread * 64));
                const Object& t = scene.objects[*find_object(scene.objects, target_id)];
                if (!t.ship)
                    chance = 68 - r;
                else if (t.combat && t.combat->phantom > 0.0F)
                    chance = 20;
                else if (contains_byte(t.ship->heroes, 3))
                    chance = 44 - r;
                else
                    chance =
                        static_cast<std::int32_t>(ship_class_table[t.ship->kind % 12U].evasion) +
                        43 - r;
                chance = std::clamp(chance, 0, 100);
            }
            std::uint32_t roll = draw(scene.tick.rng) % 100;
            std::uint32_t h = 0;
            auto same = static_cast<std::size_t>(std::count(arms.begin(), arms.end(), kind));
            // A miss can still do part of the damage. With chance 35 and roll 60, two or more
            // weapons of the kind, or a target that is not a ship, give 35 percent; a single
            // weapon against a ship gives nothing.
            if (static_cast<std::uint32_t>(chance) > roll)
                h = 100;
            else if (same >= 2 || !k.ship)
                h = static_cast<std::uint32_t>(chance);
            std::uint32_t level = arms_level(scene, strike.owner, kind);
            float part = static_cast<float>(h) / 100.0F;
            if (kind == 10) {
                d = part * static_cast<float>(quick_lime_damage[level]) * fraction * k.e * k.f;
            } else {
                float full = row != nullptr ? static_cast<float>((*row)[level]) : 0.0F;
                const Object& a = scene.objects[*find_object(scene.objects, attacker_id)];
                auto condition = static_cast<float>(mean_arms_condition(a, kind));
                // For full damage 20, a hit, protection 0.8, flame 1.5 and a condition of 50, this
                // gives 20 * 0.8 * 1.5 * 50 / 100 = 12.
                d = part * full * k.e * k.f * condition / 100.0F;
            }
            hit = h != 0;
        } else {
            d = strike.damage * k.e;
            hit = strike.hit;
            flaming = strike.flaming;
        }

        LaunchedShot shot{.kind = kind,
                          .target = target_id,
                          .shooter = attacker_id,
                          .origin = origin,
                          .aim = aim,
                          .hull = d,
                          .wounds = 0.0F,
                          .wear = 0.0F,
                          .hit = hit,
                          .flaming = flaming,
                          .variant = variant,
                          .by = walker ? std::nullopt : strike.owner,
                          .sure = false};
        // Take damage 30, size 20, strike weight 10, crew 6 and weapons weight 4. The hull gets 30
        // * 10 / 20 = 15 at a full hull share, wounds are 30 * 6 / 20 * 15 = 135 times the crew
        // ratio, and wear is 30 * 4 / 20 * 15 = 90.
        if (k.ship) {
            auto size = static_cast<float>(k.size);
            shot.hull = d * static_cast<float>(hull_share(kind)) / 100.0F *
                        (static_cast<float>(ship_class_table[k.ship_class].strike_weight) / size);
            shot.wounds = d * static_cast<float>(k.crew) / size * 15.0F * crew_ratio(kind);
            shot.wear = d * static_cast<float>(k.weight) / size * 15.0F;
        }
        launch_at_target(scene, shot);
        // A launch may remove either object. Stopping here is what lets the next round dereference
        // its lookups without a test.
        if (!find_object(scene.objects, target_id) || !find_object(scene.objects, attacker_id))
            return;
    }
}

} // namespace saltmarch
