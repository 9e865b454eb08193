// What is left when a holder of treasures or a settlement dies: the
// treasures on the ground, the members of the settlement on their own.

#include "game/scene/building_type.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/economy/halt.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <string>

namespace saltmarch {

// Copies each entry into one of two lists and keeps the order: first what the holder has, second
// the rest. A holder with no entries gets an empty first list.
std::pair<HeldList, HeldList> split_held(const HeldList& held, ObjectId holder) {
    std::pair<HeldList, HeldList> parts;
    for (const auto& entry : held)
        (entry.first == holder ? parts.first : parts.second).push_back(entry);
    return parts;
}

// Must run while the holder is still in the scene, because the treasures fall at its position;
// without the object nothing is dropped and the held list stays as it is. step_sea_monster_records
// therefore calls it before erasing the monster.
void release_held_treasures(Scene& scene, ObjectId id, const GameData& data,
                            SpriteTables& sprites) {
    const Object* holder = object_by_id(scene.objects, id);
    if (holder == nullptr) return;
    const float x = holder->x;
    const float y = holder->y;
    // The story's sword rule reads the holder as it was: any building on
    // the map (a castle too) with an owner.
    const bool owned_building = is_building_like(*holder) && holder->owner &&
                                (holder->owner->nation != 99 || holder->owner->player != 0);
    auto [own, others] = split_held(scene.script.held, id);
    // The holder's entries leave the held list before the first drop, so drop_treasure_near works
    // on a scene where they are no longer held.
    scene.script.held = std::move(others);
    for (const auto& [_, treasure] : own) {
        drop_treasure_near(scene, treasure, x, y, data, sprites);
        if (scene.mission.mission == "miss007" && scene.script.brain && owned_building &&
            treasure.kind == 22)
            scene.script.brain->fields[0] = 0;
        scene.tick.messages.push_back(std::string(treasure_name(treasure.kind)) +
                                      " lies in the wreckage");
    }
}

namespace {

bool upgrading_at(const std::vector<Upgrading>& list, ObjectId id) {
    return std::any_of(list.begin(), list.end(),
                       [id](const Upgrading& u) { return std::get<0>(u) == id; });
}

// No recorded place matches every place: a study without one keeps each temple of its type at
// work, while one recorded at object 5 matches only 5.
bool at_or_anywhere(const std::optional<ObjectId>& at, ObjectId id) {
    return !at || *at == id;
}

// The human side's study or brewing runs at this temple.
bool temple_at_work(const Scene& scene, const Object& member) {
    const auto* building = std::get_if<ObjectKind::Building>(&member.kind.value);
    if (building == nullptr) return false;
    const Magic& magic = scene.combat.magic;
    if (is_type(building->type, BuildingType::TempleOfTheSea))
        return magic.learning[0] && at_or_anywhere(magic.at[0], member.id);
    if (is_type(building->type, BuildingType::TempleOfWar))
        return (magic.learning[1] && at_or_anywhere(magic.at[1], member.id)) ||
               (magic.flame_brew && at_or_anywhere(magic.flame_at, member.id));
    return false;
}

// The lists hold ids and are asked first. Only the temple test needs the object, so an id that has
// left the scene can still count as at work through a list.
bool at_work(const Scene& scene, ObjectId member) {
    if (holds(scene.orders.mending, member) || upgrading_at(scene.economy.research, member) ||
        upgrading_at(scene.economy.refits, member))
        return true;
    const auto& trainings = scene.economy.trainings;
    if (std::any_of(trainings.begin(), trainings.end(),
                    [member](const Training& t) { return t.site == member; }))
        return true;
    const Object* object = object_by_id(scene.objects, member);
    return object != nullptr && temple_at_work(scene, *object);
}

} // namespace

// Unlinks the members in two passes. Their entries in towns.of all go first, so when order_halt
// runs for one member, none of the others is still tied to the settlement there. An unknown id, or
// a second call for the same one, returns at once.
void dissolve_settlement(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites) {
    auto entry = scene.economy.towns.lists.find(id);
    if (entry == scene.economy.towns.lists.end()) return;
    // Moved out before the erase, which would destroy the vector both loops need.
    const std::vector<ObjectId> members = std::move(entry->second);
    scene.economy.towns.lists.erase(entry);
    for (ObjectId member : members)
        scene.economy.towns.of.erase(member);
    for (ObjectId member : members) {
        // A ship keeps its landing and loses only the dock that names this member.
        for (Object& object : scene.objects)
            if (object.ship && object.ship->landing && object.ship->landing->dock == member)
                object.ship->landing->dock.reset();
        if (at_work(scene, member)) order_halt(scene, member, data, sprites);
        // Done after the halt, and for each member whether it was at work or not. A link goes when
        // the member is at either end.
        std::erase_if(scene.orders.loads, [member](const LoadLink& link) {
            return link.ship == member || link.other == member;
        });
    }
}

} // namespace saltmarch
