/*
 * Decides who may load or reload where, and keeps the links between the two parties in
 * scene.orders.loads. For a ship, order_load_object checks the target and only sets a task; for a
 * settlement it goes through reload_fort, which links town and fort at once. order_end_load undoes
 * either, by way of the ship's LoadRun once that is linked, otherwise by removing the links
 * directly. Building types are told apart by number ranges that recur across these functions: 50
 * to 51 for settlements, 52 to 54 for forts, 57 to 59 for ports, shipyards and docks.
 */
#include "game/scene/economy/loading.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Both ends count, and an object without a building kind is in no range.
bool type_between(const Object& object, std::uint32_t low, std::uint32_t high) {
    std::optional<std::uint32_t> type = building_kind_of(object);
    return type && *type >= low && *type <= high;
}

// A Port, Shipyard or Dock stands for its settlement when it and that
// settlement have owners.
std::optional<ObjectId> port_settlement(const Scene& scene, const Object& port) {
    if (!port.owner) return std::nullopt;
    auto of = scene.economy.towns.of.find(port.id);
    if (of == scene.economy.towns.of.end()) return std::nullopt;
    const Object* town = object_by_id(scene.objects, of->second);
    if (town == nullptr || !town->owner) return std::nullopt;
    return town->id;
}

// The lambda is generic because trainings and stock repairs are different record types that both
// name their place in site; mending holds bare ids and is searched directly.
bool settlement_busy(const Scene& scene, ObjectId id) {
    auto site_is = [id](const auto& record) { return record.site == id; };
    return under_construction(scene, id) ||
           std::any_of(scene.economy.trainings.begin(), scene.economy.trainings.end(), site_is) ||
           std::any_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                       site_is) ||
           std::find(scene.orders.mending.begin(), scene.orders.mending.end(), id) !=
               scene.orders.mending.end();
}

// An object without a combat part counts as intact, so a ruin passes here; load_link_alive turns
// it away by also asking for an owner.
bool intact(const Object& object) {
    return !object.combat || object.combat->hull > 0.0F;
}

// The refusals run from the general to the particular, so the player hears of a busy settlement
// before hearing that the fort belongs to another one.
Refusal reload_fort(Scene& scene, const Object& town, ObjectId target) {
    const Object* fort = object_by_id(scene.objects, target);
    if (fort == nullptr) return refuse(texts::choose_its_forts);
    if (!scene.is_human(town.owner)) return refuse(texts::not_your_settlement);
    if (settlement_busy(scene, town.id)) return refuse(texts::settlement_busy);
    std::optional<std::size_t> fort_index = find_object(scene.objects, target);
    // The index can be used unchecked because the same id was found in scene.objects a few lines
    // above.
    std::optional<ObjectId> of = settlement_of(scene, *fort_index);
    const Object* owner_town = of ? object_by_id(scene.objects, *of) : nullptr;
    if (!is_fortress(scene, target) || fort->owner != town.owner || !of || *of != town.id ||
        owner_town == nullptr || !owner_town->owner)
        return refuse(texts::choose_settlement_forts);
    if (under_construction(scene, target)) return refuse(texts::still_being_built);
    // The settlement takes the ship place of the link, which is why code reading link.ship cannot
    // assume a ship.
    link_load(scene, town.id, target);
    return std::nullopt;
}

} // namespace

Refusal check_own_object(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return refuse(texts::no_such_object);
    if (!scene.is_human(object->owner)) return refuse(texts::not_yours);
    return std::nullopt;
}

// Removes every link that names either party on either side before adding the new one, so neither
// ends up in two. With links (5, 9) and (7, 8), linking 5 to 8 drops both and leaves (5, 8).
void link_load(Scene& scene, ObjectId first, ObjectId second) {
    std::erase_if(scene.orders.loads, [&](const LoadLink& link) {
        return link.ship == first || link.ship == second || link.other == first ||
               link.other == second;
    });
    scene.orders.loads.push_back(LoadLink{first, second});
}

bool load_link_alive(const Scene& scene, const LoadLink& link) {
    const Object* party = object_by_id(scene.objects, link.ship);
    const Object* other = object_by_id(scene.objects, link.other);
    if (party == nullptr || other == nullptr) return false;
    // A link led by a ship lives as long as both objects exist. One led by a building also needs
    // an owner and some hull on both sides.
    if (party->ship) return true;
    return party->owner && intact(*party) && other->owner && intact(*other);
}

// Looks at both ends of each link, since the holder may stand in either place.
std::vector<ObjectId> loaded_members(const Scene& scene, ObjectId holder) {
    std::vector<ObjectId> members;
    for (const LoadLink& link : scene.orders.loads) {
        if (link.ship == holder)
            members.push_back(link.other);
        else if (link.other == holder)
            members.push_back(link.ship);
    }
    return members;
}

bool is_fortress(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    return object != nullptr && type_between(*object, 52, 54);
}

// What marks a ruin is a building that has lost both its combat part and its owner.
bool is_ruin(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    return object != nullptr && std::holds_alternative<ObjectKind::Building>(object->kind.value) &&
           !object->combat && !object->owner;
}

// Ships, settlements and forts pass without a lookup; only types 57 to 59 need an owned settlement
// behind them. link_party uses the same ranges and must be changed together with this.
bool port_has_settlement(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return false;
    if (object->ship || type_between(*object, 50, 54)) return true;
    if (type_between(*object, 57, 59)) return port_settlement(scene, *object).has_value();
    return false;
}

// A port, shipyard or dock is replaced by its settlement, while the others stand for themselves.
std::optional<ObjectId> link_party(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return std::nullopt;
    if (object->ship || type_between(*object, 50, 54)) return id;
    if (type_between(*object, 57, 59)) return port_settlement(scene, *object);
    return std::nullopt;
}

Refusal order_load_object(Scene& scene, ObjectId ship_id, ObjectId target_id) {
    const Object* object = object_by_id(scene.objects, ship_id);
    if (object == nullptr) return refuse(texts::no_such_ship);
    if (type_between(*object, 50, 51)) return reload_fort(scene, *object, target_id);

    const Object* target = object_by_id(scene.objects, target_id);
    if (target == nullptr) return refuse(texts::choose_port_dock_ship);
    if (!object->ship) return refuse(texts::not_a_ship);
    if (!scene.is_human(object->owner)) return refuse(texts::not_your_ship);
    std::uint8_t cls = object->ship->kind;
    if (cls == 10 || cls == 11) return refuse(texts::cannot_reload);

    bool holder_type = type_between(*target, 52, 54) || type_between(*target, 57, 59);
    std::optional<Task> task;
    // Only the side recorded as the ruin's owner gets this task. For anyone else task stays empty
    // and the checks below refuse, since a ruin has no owner on the object itself.
    if (holder_type && is_ruin(scene, target_id)) {
        auto ruin = scene.economy.ruins.find(target_id);
        if (ruin != scene.economy.ruins.end() && ruin->second.owner &&
            ruin->second.owner == object->owner)
            task = Task{Task::LoadRuins{target_id}};
    }
    if (!task) {
        if (!(target->ship || holder_type) || target_id == ship_id || !target->owner ||
            target->owner != object->owner)
            return refuse(texts::choose_load_target);
        if (!port_has_settlement(scene, target_id)) return refuse(texts::port_without_settlement);
        if (under_construction(scene, target_id)) return refuse(texts::still_being_built);
        task = Task{Task::LoadAt{target_id}};
    }
    // Reached only after every refusal, so a rejected order leaves the old task and links as they
    // were. Links in which this ship is the other party stay.
    std::erase_if(scene.orders.loads,
                  [ship_id](const LoadLink& link) { return link.ship == ship_id; });
    Ship& ship = *object_by_id(scene.objects, ship_id)->ship;
    ship.task = std::move(task);
    // Left over from the previous task, these would otherwise carry on into the new one.
    ship.closing.reset();
    ship.hook_busy = false;
    return std::nullopt;
}

Refusal order_end_load(Scene& scene, ObjectId id) {
    if (Refusal refused = check_own_object(scene, id)) return refused;
    Object& object = *object_by_id(scene.objects, id);
    if (is_building_like(object)) {
        // A building has no run of its own, so the ship linked to it is searched for and its run
        // is set free. The first match ends the order.
        for (Object& other : scene.objects) {
            if (!other.ship || !other.ship->load_run) continue;
            LoadRun& run = *other.ship->load_run;
            if (run.building && run.target == id && run.stage == LoadRunStage::Linked) {
                std::erase_if(scene.economy.occupants,
                              [id](const auto& pair) { return pair.first == id; });
                std::erase_if(scene.orders.loads,
                              [id](const LoadLink& link) { return link.other == id; });
                run.contact = HookFlight::Free;
                return std::nullopt;
            }
        }
    } else if (object.ship && object.ship->load_run &&
               object.ship->load_run->stage == LoadRunStage::Linked) {
        // Only a flag is set here; the link itself stays in place when this returns.
        object.ship->load_run->released = true;
        return std::nullopt;
    }
    // Reached by town and fort links, and by ships whose run is not at the linked stage. An
    // unchanged count means there was nothing to end.
    auto before = scene.orders.loads.size();
    std::erase_if(scene.orders.loads,
                  [id](const LoadLink& link) { return link.ship == id || link.other == id; });
    if (scene.orders.loads.size() == before) return refuse(texts::not_reloading);
    return std::nullopt;
}

} // namespace saltmarch
