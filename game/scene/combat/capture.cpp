/*
 * Settles what happens when ships meet at close quarters. A ramming impact is shared out over
 * hull, marines and arms, each part weighed against the ship's load. A captured ship gets its new
 * side, its boarders as crew and a fresh picture, and a computer player then sends it on its way.
 * Calls that take the whole scene may change the object list, so the ship is looked up again by id
 * or index after several of them.
 */
#include "game/scene/combat/capture.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <iostream>

namespace saltmarch {

namespace {

// One row says which group and order the mission's hook receives when `side` takes a ship in
// `mission`.
struct Prize {
    std::string_view mission;
    Side side;
    std::uint32_t group;
    std::uint8_t order;
};

constexpr Prize prizes[] = {
    {"miss002", {3, 3}, 1, 8}, {"miss003", {3, 3}, 0, 4}, {"miss004", {3, 3}, 0, 6},
    {"miss004", {3, 2}, 2, 4}, {"miss005", {3, 3}, 1, 5}, {"miss006", {3, 3}, 1, 5},
    {"miss006", {3, 2}, 2, 5},
};

// In these missions a computer side without a row in the table gets no order at all, not even for
// repair.
bool early_campaign(std::string_view mission) {
    return mission == "miss002" || mission == "miss003" || mission == "miss004" ||
           mission == "miss005" || mission == "miss006";
}

void send_for_repair(Scene& scene, ObjectId id, Side side) {
    std::vector<ObjectId> docks;
    for (const Object& object : scene.objects)
        if (building_type(object) == type_number(BuildingType::Dock) &&
            std::holds_alternative<ObjectKind::Building>(object.kind.value) && object.owner == side)
            docks.push_back(object.id);
    if (docks.empty()) return;
    // The draw comes from the scene's shared generator and is taken only when the side owns a
    // dock; moving it above the test would shift all later draws. With 5 docks a value of 17 picks
    // number 2.
    std::uint32_t value = draw(scene.tick.rng);
    auto count = static_cast<std::uint32_t>(docks.size());
    if (value >= count) value %= count;
    order_repair(scene, id, docks[value], false);
}

} // namespace

// Load, weapon weight and crew are all read before the first blow, so the hull damage cannot alter
// the other two parts.
void ram_blow(Scene& scene, ObjectId id, float strength, std::optional<Side> attacker,
              const GameData& data, SpriteTables& sprites) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->ship || !object->combat) return;
    const Ship& ship = *object->ship;
    std::uint32_t c = ship.kind % 12U;
    auto load = static_cast<float>(ship_load(*object));
    auto weight = static_cast<float>(weapons_weight(*object));
    std::uint64_t squads =
        std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
    // Classes 0 and 1 lose no marines to the blow.
    float crew = c >= 2 ? static_cast<float>(squads) : 0.0F;
    auto w = static_cast<float>(ship_class_table[c].strike_weight);
    // A strike weight of 100 at strength 2 against a load of 300 costs 100 × 2 / 300 × 1.5 = 1
    // hull point.
    damage_object(scene, id, w * strength / load * 1.5F, attacker, data, sprites);
    kill_marines(scene, id, 15.0F * strength * crew / load * 0.4F);
    // The hull blow may have destroyed the ship, so the old pointer must not be used any more.
    object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->ship || !object->combat) return;
    ArmsConditions lists = *sync_arms_conditions(*object);
    bool died =
        spread_blow(lists, 3, 9, saturating_cast<std::uint32_t>(15.0F * strength * weight / load),
                    c <= 1, scene.tick.rng);
    // The blow was spread over a copy; it has to be stored before the destroyed arms are removed,
    // as that call sees only the object.
    object->ship->conditions = lists;
    if (died) remove_destroyed_arms(*object);
    refresh_acceleration(*object);
}

void capture_ship(Scene& scene, ObjectId id, std::optional<Side> new_owner, std::uint8_t crew_class,
                  Boarders boarders, const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index || !new_owner) return;
    Object& object = scene.objects[*index];
    // Counted before the barbarian case below, so a ship that is destroyed instead of taken counts
    // as boarded too.
    if (scene.is_human(new_owner) && object.ship)
        scene.sides.stats.ships_boarded[std::min<std::size_t>(object.ship->kind, 11)] += 1;
    // Ships never pass to or from the barbarians; they take one point more than their hull
    // instead. A hull of 40 takes 41, one already below zero takes 1.
    if (*new_owner == barbarian_side || object.owner == barbarian_side) {
        float damage = object.combat ? std::max(object.combat->hull, 0.0F) + 1.0F : 1.0F;
        hit_object(scene, id, damage, new_owner, true, data, sprites);
        return;
    }
    // Must run while the ship still has its old owner.
    record_destruction(scene, *index, new_owner);

    Object& taken = scene.objects[*index];
    auto& fields = taken.record.fields;
    // Fields 5 and 6 carry the side, and a short record is filled up with zeros to reach them. The
    // picture below is made from this record, so it has to be changed first.
    if (fields.size() < 7) fields.resize(7, 0);
    fields[5] = new_owner->nation;
    fields[6] = new_owner->player;
    taken.owner = new_owner;
    scene.objects.owner_changed();
    if (taken.combat) {
        taken.combat->phantom = 0.0F;
        taken.combat->phantom_span.reset();
    }
    if (taken.ship) {
        Ship& ship = *taken.ship;
        for (std::size_t k = 0; k < 3; ++k) {
            // The size is read before the list is moved away, which keeps the squad count equal to
            // the number of conditions.
            ship.crew.squads[k] = static_cast<std::uint32_t>(boarders[k].size());
            ship.conditions[k] = std::move(boarders[k]);
        }
        ship.crew.class_ = crew_class;
        ship.task.reset();
        ship.path.clear();
        ship.behaviour.aims = {};
        ship.behaviour.ram = false;
        ship.behaviour.board = false;
        ship.caps |= command_stop;
    }
    // Only the frames and the label are taken from the new object; hull, arms and crew stay as
    // they are. On failure the ship keeps its old picture.
    auto fresh = new_object(tick_animations(scene), taken.record);
    if (!fresh) {
        std::cerr << "could not redraw captured ship: " << fresh.error().display() << '\n';
    } else if (*fresh) {
        taken.frames = std::move((*fresh)->frames);
        taken.label = std::move((*fresh)->label);
    }

    if (scene.script.brain && !scene.is_human(new_owner)) {
        std::string_view mission = scene.mission.mission;
        const Prize* prize = nullptr;
        for (const Prize& row : prizes)
            if (row.mission == mission && row.side == *new_owner) prize = &row;
        // A side with a row never falls through to the repair order, even when the mission has no
        // such hook. In miss004 side {3, 2} passes group 2 and order 4.
        if (prize != nullptr) {
            if (auto prize_taken = mission_hooks(scene).prize_taken)
                prize_taken(scene, id, prize->group, prize->order);
        } else if (!early_campaign(mission))
            send_for_repair(scene, id, *new_owner);
    }
    if (scene.script.brain && scene.mission.mission == "miss007") {
        const auto reset = mission_hooks(scene).story_item_reset;
        const Object* ship = object_by_id(scene.objects, id);
        if (reset != nullptr && ship != nullptr && ship->ship)
            for (const Treasure& treasure : ship->ship->treasures)
                if (treasure.kind == 22) reset(scene, 22);
    }
}

} // namespace saltmarch
