/*
 * Turns attack, behaviour and fort orders into changes on the scene, or into a refusal that
 * carries a text. Each handler finds its object by id, runs its tests in a fixed order and writes
 * only once the last has passed, so a refused order leaves the scene as it was. A ship's attack
 * becomes a task plus aims for its arms groups, while a fort's becomes masks and target slots in
 * its fire control. An ownerless building site has no side of its own to test, so the side putting
 * it up stands in for the owner.
 */
#include "game/scene/combat/attack_orders.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/stop_ship.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// A true answer also promises a combat part and no ship part, so callers go on to use
// object.combat without testing it again.
bool fort_type_building(const Object& object) {
    auto type = building_type(object);
    return !object.ship && object.combat && type && is_fort_type(*type);
}

// Narrower than fort_type_building. That test must stay first, because it fails on an empty type
// and so guards the dereference after it.
bool fort_proper(const Object& object) {
    auto type = building_type(object);
    return fort_type_building(object) && is_fortress(*type);
}

bool working(const Scene& scene, ObjectId id) {
    return std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                       [id](const Construction& c) { return c.site == id; });
}

// The pointer leads into scene.combat.jams and holds only while that list is unchanged. Null means
// the id names no jam.
const Jam* find_jam(const Scene& scene, ObjectId id) {
    for (const Jam& jam : scene.combat.jams)
        if (jam.id == id) return &jam;
    return nullptr;
}

// The index must name a ship, since the ship part is used untested; both calls in order_attack
// come after that check. `jam` is set when the target was picked as a member of a jam, so the task
// keeps both ids.
void attack_with_ship(Scene& scene, std::size_t index, ObjectId target, std::uint8_t player,
                      std::optional<ObjectId> jam) {
    stop_ship(scene.objects, index);
    Object& ship = scene.objects[index];
    ship.ship->task = Task{Task::Attack{target, jam}};
    set_aims(ship, target, player, arms_groups(ship));
}

// Empties targets and picks together, so that nothing chosen under the earlier masks or mode
// outlives a change of behaviour.
void clear_fire_memory(FortFire& fire) {
    fire.targets.fill(no_object);
    fire.picks.fill(no_object);
}

} // namespace

std::optional<Side> builder_of(const Scene& scene, ObjectId id) {
    for (const Construction& c : scene.economy.constructions)
        if (c.site == id) return c.owner;
    return std::nullopt;
}

// Sides are compared by side_index and not as whole values, so two different sides that share an
// index are not hostile. An object without an owner is hostile to nobody, which is why
// order_attack asks held_by_other_side as well.
bool are_hostile(const Object& a, const Object& b) {
    if (is_immune(a) || is_immune(b)) return false;
    if (!a.owner || !b.owner) return false;
    return side_index(*a.owner) != side_index(*b.owner);
}

std::uint8_t player_index_of(const std::vector<Object>& objects, ObjectId id) {
    const Object* object = object_by_id(objects, id);
    if (object == nullptr || !object->owner || *object->owner == neutral_side) return 255;
    return side_index(*object->owner);
}

bool held_by_other_side(const Scene& scene, const Object& attacker, const Object& target) {
    if (target.owner || !attacker.owner) return false;
    std::optional<Side> builder = builder_of(scene, target.id);
    if (!builder) return false;
    return *builder != *attacker.owner && side_index(*builder) != side_index(*attacker.owner);
}

// The sound is asked for before the object is looked up, so it does not depend on the tests below.
void fort_take_target(Scene& scene, ObjectId fort, ObjectId target) {
    fort_ack_sound(scene, fort);
    Object* object = object_by_id(scene.objects, fort);
    if (object == nullptr || !fort_type_building(*object)) return;
    FortMasks& masks = object->combat->fire.masks;
    if (fort_proper(*object) && object->owner) {
        // Opens the mask to every player but the owner: side index 2 gives ~(1 << 2), or
        // 0xFFFFFFFB. The remainder by 32 keeps the shift within the width of the mask.
        masks.players = ~(1U << (side_index(*object->owner) % 32));
        masks.classes = 0xFFFFFFFFU;
        masks.kinds = 0xFF;
    } else {
        masks.players = 0xFFFFFFFFU;
        masks.classes = 0xFFFFFFFFU;
        masks.kinds = 255;
    }
    // Every slot gets the same target. An id that names no object leaves the earlier targets
    // standing, though the masks have been replaced by then.
    if (object_by_id(scene.objects, target) != nullptr) object->combat->fire.targets.fill(target);
}

// A ship attacks a jam through its first member and remembers the jam; a fort swaps the jam for
// that member and goes on as if the member had been named. Everything else is tested as a plain
// object, first for forts and then for ships.
Refusal order_attack(Scene& scene, ObjectId ship, ObjectId target) {
    std::optional<std::size_t> index = find_object(scene.objects, ship);
    if (!index) return refuse(texts::no_such_ship);
    const Jam* jam = find_jam(scene, target);
    const Object& attacker = scene.objects[*index];
    if (jam != nullptr && !attacker.ship && fort_type_building(attacker)) {
        if (jam->members.empty()) return refuse(texts::no_such_target);
        // The member is attacked as an object: a member id that names a jam
        // too is not followed, so jams that name each other cannot loop.
        target = jam->members.front();
        jam = nullptr;
    }
    if (jam != nullptr && attacker.ship) {
        if (!has_shooting_arms(attacker)) return refuse(texts::no_weapons);
        if (limed(attacker)) return refuse("");
        if (jam->members.empty()) return refuse(texts::no_such_target);
        // The member and the jam's id are copied out before attack_with_ship changes the scene,
        // because `jam` points into one of its lists.
        ObjectId member = jam->members.front();
        const ObjectId jam_id = jam->id;
        attack_with_ship(scene, *index, member, player_index_of(scene.objects, member), jam_id);
        return std::nullopt;
    }
    std::optional<std::size_t> target_index = find_object(scene.objects, target);
    if (!target_index) return refuse(texts::no_such_target);
    const Object& t = scene.objects[*target_index];
    // A site held by another side may be attacked without an owner or a combat part, both of which
    // the ordinary test demands.
    bool held = held_by_other_side(scene, attacker, t);
    if (!attacker.ship) {
        if (!fort_type_building(attacker)) return refuse(texts::no_weapons);
        if (working(scene, ship) || limed(attacker)) return refuse("");
        if (!held && (!t.combat || !are_hostile(attacker, t))) return refuse(texts::choose_enemy);
        // Only a fort is held to its range here. A ship's order is taken at any distance.
        if (!in_weapon_range(scene, *index, *target_index)) return refuse(texts::out_of_fort_reach);
        fort_take_target(scene, ship, target);
        return std::nullopt;
    }
    if (!has_shooting_arms(attacker)) return refuse(texts::no_weapons);
    if (limed(attacker)) return refuse("");
    if (!held && (!t.combat || !are_hostile(attacker, t))) return refuse(texts::choose_enemy);
    std::uint8_t player = 255;
    if (t.owner)
        player = side_index(*t.owner);
    else if (held)
        player = side_index(*builder_of(scene, target));
    else
        player = player_index_of(scene.objects, target);
    attack_with_ship(scene, *index, target, player, std::nullopt);
    return std::nullopt;
}

// The commands work as switches: the code passed on depends on the flag the ship has now. Command
// 111 sends 2 when guard is set and 1 when it is not, and command 120 likewise sends 14 or 5 by
// the board flag.
Refusal order_behaviour(Scene& scene, ObjectId id, std::uint8_t command) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return refuse(texts::no_such_ship);
    if (!scene.has_human() || !scene.is_human(object->owner)) return refuse(texts::not_your_ship);
    if (!object->ship) return refuse(texts::not_a_ship);
    Ship& ship = *object->ship;
    Behaviour& b = ship.behaviour;
    auto set = [&](std::uint32_t code, std::uint32_t flags) {
        set_behaviour(b, code, 0xFFFFFFFFU, 0xFFFFFFFFU, flags, ship.firing);
    };
    switch (command) {
    case 111:
        set(b.guard ? 2 : 1, 0xFFFF);
        return std::nullopt;
    case 114:
        // The aggressor switch exists only on top of guard, so a ship not on guard is refused and
        // keeps its behaviour.
        if (!b.guard) return refuse(texts::must_be_on_guard);
        set(b.aggressor ? 4 : 3, 0xFFFF);
        return std::nullopt;
    case 120:
        set(b.board ? 14 : 5, 0xFFFFFFFFU);
        return std::nullopt;
    case 121:
        set(b.ram ? 15 : 6, 0xFFFFFFFFU);
        return std::nullopt;
    default:
        return refuse(texts::not_a_behaviour);
    }
}

// Only an object that is no fort type is refused. An unknown `sub`, or 2, 3 or 4 on a fort type
// that is not a fortress, is accepted and changes nothing.
Refusal order_fort_behaviour(Scene& scene, ObjectId site, std::uint8_t sub, std::uint32_t players,
                             std::uint32_t classes, std::uint32_t third) {
    Object* object = object_by_id(scene.objects, site);
    if (object == nullptr || !fort_type_building(*object)) return refuse(texts::not_a_fort);
    FortFire& fire = object->combat->fire;
    bool proper = fort_proper(*object);
    // The owner's own bit, or 0 without an owner, so that masking with ~own then takes nothing
    // away.
    std::uint32_t own = object->owner ? 1U << (side_index(*object->owner) % 32) : 0;
    switch (sub) {
    case 1:
        // A fortress never gets its owner among its targets: with side index 3 `own` is 8, and
        // players 0xFF becomes 0xF7.
        if (object->owner && proper) players &= ~own;
        fire.masks = FortMasks{players, classes, third};
        fire.at_will = true;
        fire.aggressor = false;
        clear_fire_memory(fire);
        break;
    case 3:
        if (!proper) break;
        // Without an owner the old masks stay, yet the mode below still changes and the fire
        // memory is still cleared.
        if (object->owner) fire.masks = FortMasks{players & ~own, classes, third};
        fire.at_will = false;
        fire.aggressor = true;
        clear_fire_memory(fire);
        break;
    case 2:
    case 4:
        if (!proper) break;
        fire.at_will = false;
        fire.aggressor = false;
        clear_fire_memory(fire);
        break;
    default:
        break;
    }
    return std::nullopt;
}

Refusal order_fort_repair(Scene& scene, ObjectId site) {
    std::optional<std::size_t> index = find_object(scene.objects, site);
    if (!index) return refuse(texts::no_such_building);
    const Object& fort = scene.objects[*index];
    auto type = building_type(fort);
    if (!std::holds_alternative<ObjectKind::Building>(fort.kind.value) || !type ||
        !is_fortress(*type))
        return refuse(texts::not_a_fort);
    const auto& mending = scene.orders.mending;
    bool repairing = std::find(mending.begin(), mending.end(), site) != mending.end();
    // The site enters the mending list once at most. A repeated order, or one for a site still
    // under construction, adds nothing and skips fort_damage, but is still answered with the sound
    // and not refused.
    if (!working(scene, site) && !repairing) {
        scene.orders.mending.push_back(site);
        fort_damage(scene, *index);
    }
    fort_ack_sound(scene, site);
    return std::nullopt;
}

} // namespace saltmarch
