/*
 * Turns a blow into lost hull, dead marines and broken arms. Plain damage enters at damage_object,
 * shots at hit_by_shot and blows weighed against a ship's load at strike_object; whatever falls on
 * the hull ends in hit_object, which lowers it, hands the blow to a creature's own code or lets
 * the object die. Hull damage is counted in hull points and unit losses in kill points, 15 to the
 * hull point. Objects are passed by id and looked up again after a call that may have ended in
 * their death.
 */
#include "game/scene/combat/damage.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/death.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"
#include "game/scene/creatures/sirens.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace saltmarch {

namespace {

bool is_fort_proper(const Object& object) {
    auto type = building_type(object);
    return type && is_fortress(*type);
}

// Kill points per hull point of the object's arms: its share of every blow.
std::uint32_t share_divisor(const Object& object) {
    // The larger the divisor, the less the arms take. With an arms weight of 25, a small fortress
    // passes 25 / 50 of the blow to its arms, and an object of no fortress type 25 / 105.
    auto type = building_type(object);
    if (type && is_type(*type, BuildingType::SmallFortress)) return 25;
    if (type && is_type(*type, BuildingType::MediumFortress)) return 30;
    if (type && is_type(*type, BuildingType::BigFortress)) return 35;
    return 80;
}

// The first match in list order wins, and null means the object holds none. The pointer leads into
// scene.script.held, so it must not be kept across a change to that list.
const Treasure* first_held(const Scene& scene, ObjectId id, std::uint8_t kind) {
    for (const auto& [holder, treasure] : scene.script.held)
        if (holder == id && treasure.kind == kind) return &treasure;
    return nullptr;
}

// The two protections multiply: a magic hit of 500 falls to 100 under the first and to 20 under
// both. Fire loses a third, 150 to 100, but only when the shot is not of the magic kind. The
// product is taken in 64 bits so that a large value cannot overflow.
std::uint32_t reduce_for_protections(std::uint64_t value, const Combatant& combat,
                                     std::uint8_t shot_kind, bool fiery) {
    if (combat.protect_magic > 0.0F) {
        if (shot_kind == magic_hit_kind)
            value = value * 20 / 100;
        else if (fiery)
            value = value * 100 / 150;
    }
    if (combat.protect_weapons > 0.0F) value = value * 20 / 100;
    return static_cast<std::uint32_t>(value);
}

// The fire-control slots a shot kind marks: for 2^k the slots whose bit is
// set in k, for every other kind the first nine.
void remember_shooter(FortFire& fire, std::uint8_t shot_kind, ObjectId shooter) {
    // Kind 8 is 2^3 and 3 has bits 0 and 1, so slots 0 and 1 are marked; kind 1 is 2^0 and marks
    // none. Kind 0 is no power of two and marks all nine.
    if (shot_kind != 0 && std::has_single_bit(shot_kind)) {
        unsigned k = static_cast<unsigned>(std::countr_zero(shot_kind));
        for (unsigned j = 0; j < 3; ++j)
            if ((k >> j) & 1U) fire.targets[j] = shooter;
        return;
    }
    for (std::size_t j = 0; j < 9; ++j)
        fire.targets[j] = shooter;
}

} // namespace

// Scales kill points meant for weapons to those the marines take, as the ratio of two columns of
// the kind's damage row. The size test comes before the lookup, so a kind beyond the table gets 1
// and is never used as an index.
float marine_factor(std::uint32_t shot_kind) {
    if (shot_kind == 9) return 6.0F / 13.0F;
    if (shot_kind == 10 || shot_kind == 13 || shot_kind >= weapon_damage.size()) return 1.0F;
    const auto& row = weapon_damage[shot_kind];
    return static_cast<float>(row[3]) / static_cast<float>(row[0]);
}

// Kinds 3 to 5 weigh 1 and kinds 6 to 8 weigh 2, so arms of kinds 3, 5 and 7 weigh 4. Kinds 0 to 2
// and those from 9 up add nothing.
std::uint32_t weapons_weight(const Object& object) {
    std::uint32_t weight = 0;
    if (!object.combat) return 0;
    for (std::uint8_t w : object.combat->weapons) {
        if (w >= 3 && w <= 5) weight += 1;
        if (w >= 6 && w <= 8) weight += 2;
    }
    return weight;
}

// The object must have a ship. The result is at least 1, which strike_object relies on when it
// divides by it. Cargo counts by each hundred begun, so 250 adds 3.
std::uint32_t ship_load(const Object& object) {
    const Ship& ship = *object.ship;
    std::uint32_t c = ship_class_of(ship);
    std::uint64_t squads =
        std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
    std::uint64_t load = ship_class_table[c].strike_weight;
    if (c <= 1) load += squads;
    load += ship.armour;
    load += ship.ram;
    load += weapons_weight(object);
    load += saturating_cast<std::uint32_t>(std::ceil(std::max(ship.cargo, 0.0F) / 100.0F));
    load += ship.treasures.size();
    load += ship.heroes.size();
    load = std::min<std::uint64_t>(load, std::numeric_limits<std::uint32_t>::max());
    return load == 0 ? 1 : static_cast<std::uint32_t>(load);
}

// Must run after the hull has changed, since the value follows the share of hull left: half the
// hull gives half the value. The floor of 1 under max_hull avoids a division by zero.
void refresh_acceleration(Object& object) {
    if (!object.ship || !object.combat) return;
    std::uint32_t c = ship_class_of(*object.ship);
    float full = std::max(object.combat->max_hull, 1.0F);
    float value =
        object.combat->hull / full * static_cast<float>(ship_class_table[c].hull) * 650.0F;
    object.ship->accel = class_speed(c, round_half_away<std::int32_t>(value), object.ship->armour);
}

void damage_object(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker,
                   const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (index) {
        const Object& object = scene.objects[*index];
        // Sleeping objects are spared here and not in hit_by_shot or hit_object, so a caller going
        // straight to those passes this test by.
        if (object.asleep) return;
        auto type = building_type(object);
        bool going_up =
            std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                        [id](const Construction& c) { return c.site == id; });
        if (type && is_type(*type, BuildingType::Town) && going_up) return;
        if (!object.ship && object.combat && type && is_fort_type(*type)) {
            // Forts take the shot's path so that their arms bear a share of the blow. hit_by_shot
            // goes on to hit_object and not back here, so the two cannot call each other
            // endlessly.
            hit_by_shot(scene, id, damage, 0.0F, plain_hit_kind, false, attacker, std::nullopt,
                        data, sprites);
            return;
        }
    }
    hit_object(scene, id, damage, attacker, true, data, sprites);
}

void hit_by_shot(Scene& scene, ObjectId id, float hull_damage, float kill_points,
                 std::uint8_t shot_kind, bool fiery, std::optional<Side> attacker,
                 std::optional<ObjectId> shooter, const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].combat) return;
    // Kill points count only when there is no hull damage: a hull damage of 10 gives 150 points
    // whatever kill_points says.
    float points = hull_damage > 0.0F ? 15.0F * hull_damage : std::max(kill_points, 0.0F);
    std::uint32_t k = saturating_cast<std::uint32_t>(points);

    bool fort = is_fort_proper(scene.objects[*index]);
    if (fort) {
        if (fiery && first_held(scene, id, 10) != nullptr) {
            std::uint32_t old_k = k;
            // The hull damage shrinks by the same ratio as the points, so 150 points and 10 hull
            // become 100 and about 6.7. Clearing fiery keeps reduce_for_protections from lessening
            // the fire a second time.
            k = static_cast<std::uint32_t>(std::uint64_t{k} * 100 / 150);
            if (hull_damage > 0.0F && old_k != 0)
                hull_damage *= static_cast<float>(k) / static_cast<float>(old_k);
            fiery = false;
        }
        if (const Treasure* ward = first_held(scene, id, 11);
            ward != nullptr && ward->amount != 0) {
            // The blow is dropped only when the ward's percentage of it equals the whole, as at an
            // amount of 100. At 50, a blow of 150 gives 75 and goes on undiminished.
            if (std::uint64_t{ward->amount} * k / 100 == k) return;
        }
    }

    Object& object = scene.objects[*index];
    Combatant& combat = *object.combat;
    std::uint8_t arms = 0;
    for (std::uint8_t w : combat.weapons)
        arms = static_cast<std::uint8_t>(arms + (w <= 5 ? 1 : 2));
    // The arms' share of the points, always less than k because the divisor is above 0, so k - m
    // below cannot wrap. For a small fortress with an arms weight of 5, 150 points give 5 × 150 /
    // 30 = 25 to the arms and leave 125 for the hull, so 10 hull damage becomes about 8.3.
    std::uint32_t m = 0;
    if (arms != 0)
        m = static_cast<std::uint32_t>(std::uint64_t{arms} * k / (arms + share_divisor(object)));

    if (k != 0 && hull_damage > 0.0F) {
        std::uint32_t h = reduce_for_protections(k - m, combat, shot_kind, fiery);
        hull_damage = hull_damage * static_cast<float>(h) / static_cast<float>(k);
    }
    if (fort) m = reduce_for_protections(m, combat, shot_kind, fiery);

    if (m != 0) {
        // The losses are worked out on a copy, which reaches the fort only through set_fort_arms;
        // the unit mends are pruned after that, against the arms that remain.
        ArmsConditions lists = fort_arms_conditions(object);
        kill_units(lists, 3, 9, m, scene.tick.rng);
        float marines = static_cast<float>(m) * marine_factor(shot_kind);
        kill_units(lists, 0, 3, saturating_cast<std::uint32_t>(marines), scene.tick.rng);
        set_fort_arms(object, lists);
        prune_unit_mends(scene, id);
    }

    if (shooter && find_object(scene.objects, *shooter)) {
        Object& target = scene.objects[*find_object(scene.objects, id)];
        if (is_fort_proper(target) && target.combat && target.combat->fire.aggressor)
            remember_shooter(target.combat->fire, shot_kind, *shooter);
    }
    // A nest's flyer goes after whoever shot at the nest.
    nest_alarm(scene, id, hull_damage, shooter);
    hit_object(scene, id, hull_damage, attacker, true, data, sprites);
}

// Takes kill points, not hull points; a negative value counts as 0. Ships of class 0, 1 and 11
// lose no marines here.
void kill_marines(Scene& scene, ObjectId id, float points) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->combat || !object->ship) return;
    std::uint32_t c = ship_class_of(*object->ship);
    if (c == 0 || c == 1 || c == 11) return;
    ArmsConditions lists = *sync_arms_conditions(*object);
    bool died = spread_blow(lists, 0, 3, saturating_cast<std::uint32_t>(std::max(points, 0.0F)),
                            false, scene.tick.rng);
    // The new conditions are stored before the destroyed arms are removed, because
    // remove_destroyed_arms is given only the object and not this list.
    object->ship->conditions = lists;
    if (died) remove_destroyed_arms(*object);
}

void strike_object(Scene& scene, ObjectId id, float strength, std::optional<Side> attacker,
                   const GameData& data, SpriteTables& sprites) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->ship || !object->combat) {
        damage_object(scene, id, strength, attacker, data, sprites);
        return;
    }
    Ship& ship = *object->ship;
    std::uint32_t c = ship_class_of(ship);
    std::uint32_t weight = weapons_weight(*object);
    std::uint64_t squads =
        std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
    // Weights and load are taken before any damage, so the hull, marine and arms shares below all
    // rest on the ship as it was when struck.
    auto load = static_cast<float>(ship_load(*object));

    if (ship.build) {
        // While build is set the hull takes the whole blow, with no share for crew or arms. It is
        // reckoned in whole fifteenths: hull 10 struck with 4 is 150 - 60 = 90, which leaves 6.
        std::int64_t left = round_half_away<std::int64_t>(object->combat->hull * 15.0F);
        std::int64_t blow = round_half_away<std::int64_t>(strength * 15.0F);
        std::int64_t rest = 0;
        // A subtraction overflows only when the two signs differ, so the sign of left tells which
        // end of the range to clamp to.
        if (__builtin_sub_overflow(left, blow, &rest))
            rest = left < 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
        if (rest > 0) {
            object->combat->hull = static_cast<float>(rest) / 15.0F;
            return;
        }
        object->combat->hull = 0.0F;
        ship.build.reset();
        // With the hull already at 0, a blow of 0 is enough to take hit_object past its test for a
        // surviving hull.
        hit_object(scene, id, 0.0F, attacker, true, data, sprites);
        return;
    }

    auto weight_c = static_cast<float>(ship_class_table[c].strike_weight);
    // With a class weight of 10, a load of 20 and a strength of 6, the hull takes 3. An arms
    // weight of 4 then takes 15 × 6 × 4 / 20 = 18 kill points.
    damage_object(scene, id, weight_c * strength / load, attacker, data, sprites);
    float crew = c >= 2 ? static_cast<float>(squads) : 0.0F;
    kill_marines(scene, id, 15.0F * strength * crew / load);
    // damage_object may have ended in the object's death, so the earlier pointer and the ship
    // reference must not be used past this point.
    object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->ship || !object->combat) return;
    ArmsConditions lists = *sync_arms_conditions(*object);
    float points = 15.0F * strength * static_cast<float>(weight) / load;
    bool died =
        spread_blow(lists, 3, 9, saturating_cast<std::uint32_t>(points), c <= 1, scene.tick.rng);
    object->ship->conditions = lists;
    if (died) remove_destroyed_arms(*object);
    refresh_acceleration(*object);
}

void hit_object(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker, bool record,
                const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return;
    Object& object = scene.objects[*index];
    Point at{object.x, object.y};
    // Noted before the creature branches return, so a blow on a human side's creature counts too;
    // a blow of 0 does not.
    if (damage > 0.0F && scene.is_human(object.owner)) scene.computer.last_attack = at;
    if (scene.combat.gorgons.contains(id)) {
        hit_gorgon(scene, id, damage, attacker);
        return;
    }
    if (scene.combat.sirens.contains(id)) {
        hit_siren(scene, id, damage, attacker);
        return;
    }
    for (Walker& walker : scene.combat.walkers) {
        if (walker.id != id) continue;
        // The walker's hull is not touched here: the blow waits in its queue, in fifteenths of a
        // hull point, so 2.0 is queued as 30.
        walker.queue.push_back(
            Struck{Struck::Blow{round_half_away<std::int32_t>(damage * 15.0F), attacker}});
        return;
    }
    for (std::size_t f = 0; f < scene.combat.flyers.size(); ++f) {
        if (scene.combat.flyers[f].id != id) continue;
        // A flyer dies by its own dying animation, once its hull is 0.
        flyer_damaged(scene, f, damage);
        return;
    }
    if (!object.combat) return;
    nest_alarm(scene, id, damage, std::nullopt);
    object.combat->hull -= damage;

    // A sea monster with a state of its own never reaches object_dies from here. Its hull is held
    // at 0 and its loss recorded on the spot.
    bool sea_monster = monster_type(object) == 507U && scene.combat.sea_monster_states.contains(id);
    if (sea_monster) {
        if (object.combat->hull <= 0.0F) {
            object.combat->hull = 0.0F;
            if (record) record_destruction(scene, *index, attacker);
        }
    }
    if (sea_monster || object.combat->hull > 0.0F) {
        bool going_up =
            std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                        [id](const Construction& c) { return c.site == id; });
        if (!object.ship && !going_up)
            reload_building_frames(scene.objects, id, tick_animations(scene));
        return;
    }
    object_dies(scene, id, at, attacker, record, data, sprites);
}

} // namespace saltmarch
