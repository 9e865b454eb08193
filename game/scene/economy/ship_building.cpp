/*
 * Carries ships on the slip through to launch. Each tick grow_ships goes through the ships with a
 * build, settles the hits gathered in it, and at every eighth tick lets build_step raise the hull,
 * or run the pictures backwards once the build is cancelled. The step answers whether the ship
 * stays, is launched or is taken apart. Progress lives in the hull, from which the picture is
 * worked out, so damage also sets the building back. Objects may leave the list on the way, so
 * ships are followed by id and not by place.
 */
#include "game/scene/economy/ship_building.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::uint32_t argo_permit = 80;

// Counted in the points of points_of, 15 to a unit of hull: a table hull of 2 gives 1300. The
// remainder keeps the index below 12.
std::int64_t full_points(std::uint32_t ship_class) {
    return std::int64_t{ship_class_table[ship_class % 12].hull} * 650;
}

std::int64_t hit_factor(std::uint8_t kind) {
    if ((kind >= 3 && kind <= 8) || kind == 10 || kind == 12 || (kind >= 14 && kind <= 18))
        return 100;
    return 0;
}

std::int64_t points_of(const Combatant& combat) {
    return round_half_away<std::int64_t>(combat.hull * 15.0F);
}

// Hits taken on the slip; true when they broke the ship up.
bool take_hits(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites) {
    Object& object = *object_by_id(scene.objects, id);
    Build& build = *object.ship->build;
    if (build.hit_count == 0) return false;
    std::size_t count = std::min<std::size_t>(build.hit_count, build.hits.size());
    // Cleared before anything else can return, so the same hits are not taken again next tick.
    build.hit_count = 0;
    if (!object.combat) return false;
    std::int64_t p = points_of(*object.combat);
    for (std::size_t k = 0; k < count; ++k) {
        auto [kind, amount] = build.hits[k];
        if (kind == 9 || amount == 0) continue;
        p -= std::int64_t{amount} * hit_factor(kind) / 100;
        if (p < 0) {
            p = 0;
            break;
        }
    }
    object.combat->hull = static_cast<float>(p) / 15.0F;
    if (p != 0) return false;
    object.combat->hull = 0.0F;
    // The build goes first, so hit_object meets a ship no longer on the slip. `build` refers to
    // nothing from here on.
    object.ship->build.reset();
    hit_object(scene, id, 0.0F, std::nullopt, true, data, sprites);
    return true;
}

void take_apart(Scene& scene, ObjectId id) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    const Object& object = scene.objects[*index];
    if (object.owner) {
        auto [amber, fish] = object.ship->build->price;
        credit_purse(scene, object.owner, amber, fish);
        // The test against 128 keeps the shift within the width of the permit bits.
        if (scene.is_human(object.owner) && object.ship->argo && argo_permit < 128)
            scene.mission.permits |= uint128{1} << argo_permit;
    }
    record_destruction(scene, *index, std::nullopt);
    // record_destruction may have changed the list, so the place is looked up again and the erase
    // left out if the object is gone.
    index = find_object(scene.objects, id);
    if (index) scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
}

void launch(Scene& scene, ObjectId id) {
    Object& object = *object_by_id(scene.objects, id);
    Ship& ship = *object.ship;
    // Copied because the reset below destroys the original, while the yard and the waiting move
    // are still needed at the end.
    Build build = *ship.build;
    object.fixed_frame.reset();
    ship.build.reset();
    // Kinds 0 and 1 get every command but attack, kinds 2 to 11 every bit but 0x100, and higher
    // kinds all of them.
    ship.caps = ship.kind <= 1    ? ~std::uint32_t{command_attack}
                : ship.kind <= 11 ? 0xFFFFFEFFU
                                  : 0xFFFFFFFFU;
    if (scene.is_human(object.owner) && object.owner->nation >= 1 && object.owner->nation <= 3)
        scene.tick.sound_events.push_back(
            SoundEvent{object.owner->nation == 2 ? "121~2" : "jb_d1", object.x, object.y});
    if (object.owner && side_has_seat(scene, *object.owner)) {
        Behaviour& b = ship.behaviour;
        b.guard = true;
        b.players = 0xFFFFFFFFU;
        b.classes = 0xFFFFFFFFU;
        b.positions = 255;
        if (!(ship.firing && b.fire_state != FireState::None))
            b.fire_state = FireState::AimedOnSwitch;
        if (ship.kind == 4 || ship.kind == 11) b.board = true;
        if (ship.kind == 5 || ship.kind == 10) b.ram = true;
    }
    if (ship.argo) {
        object.label = "Argo";
        scene.tick.messages.emplace_back("The Argo is afloat");
    }
    std::uint8_t ship_class = ship.kind;
    const MissionHooks& hooks = mission_hooks(scene);
    if (hooks.fleet_ship_launched) hooks.fleet_ship_launched(scene, id, build.yard, ship_class);
    if (hooks.flotilla_ship_launched)
        hooks.flotilla_ship_launched(scene, id, build.yard, ship_class);
    // The hooks may have changed the object list, so the ship is found again by id; `object` and
    // `ship` must not be used past them.
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return;
    // A ship that steps aside does not sail its waiting move, which is lost with the copied build.
    if (!step_aside(scene, *index, 101) && build.pending_move) {
        auto [cell, priority] = *build.pending_move;
        sail_to_cell(scene, *index, cell.x, cell.y, priority);
    }
}

enum class Next : std::uint8_t { Store, TakeApart, Launch };

// One building step of a build that still stands on the slip.
Next build_step(const Scene& scene, Object& object, std::size_t index) {
    Ship& ship = *object.ship;
    Build& build = *ship.build;
    if (build.cancelled) {
        // Goes back one picture per building step. Heading 0 uses pictures from 0 and heading 6
        // those from 40, so a build at picture 12, or 52 under heading 6, is taken apart at the
        // twelfth step.
        build.frame -= 1;
        if ((ship.heading == 0 && build.frame <= 0) || (ship.heading == 6 && build.frame < 40))
            return Next::TakeApart;
        ship.caps = 0;
        build.since = 0;
        return Next::Store;
    }
    if (!ship_at_its_yard(scene, index, build.yard)) {
        build.cancelled = true;
        build.since = 0;
        return Next::Store;
    }
    std::int64_t m = full_points(ship.kind);
    std::int64_t p = object.combat ? points_of(*object.combat) : 0;
    p = std::min(p + m / 40, m);
    if (object.combat) object.combat->hull = static_cast<float>(p) / 15.0F;
    // With a table hull of 2, m is 1300 and a step adds 32 points. The first step from zero shows
    // (40 * 32 + 40) / 1300 = 1; the fortieth reaches 1280 points and picture 39, which completes
    // the ship after 320 ticks if nothing hits it.
    build.frame = static_cast<std::int32_t>((40 * p + 40) / m) + (ship.heading == 6 ? 40 : 0);
    build.since = 0;
    bool complete =
        (ship.heading == 0 && build.frame >= 39) || (ship.heading == 6 && build.frame >= 79);
    if (!complete) return Next::Store;
    if (object.combat) object.combat->hull = object.combat->max_hull;
    if (!ship_at_its_yard(scene, index, build.yard)) {
        build.cancelled = true;
        return Next::Store;
    }
    return Next::Launch;
}

} // namespace

bool ship_at_its_yard(const Scene& scene, std::size_t index, ObjectId yard) {
    const Object& object = scene.objects[index];
    if (!object.ship) return false;
    // Only the number matching the ship's own kind passes without a yard, such as 204 for kind 4.
    if (yard == ObjectId{200U + object.ship->kind}) return true;
    const Object* place = object_by_id(scene.objects, yard);
    if (place == nullptr || !place->combat || place->ship || !place->built) return false;
    const std::int64_t size = is_settlement_object(*place) ? 2 : 1;
    for (Cell c : map_neighbour_cells(position_cell(object), scene.width(), scene.height()))
        if (c.x >= place->cell.x && c.x < place->cell.x + size && c.y >= place->cell.y &&
            c.y < place->cell.y + size)
            return true;
    return false;
}

void grow_ships(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Collected before any work, since breaking up, launching and taking apart can change the
    // object list during a walk.
    std::vector<ObjectId> ids;
    walk_ships(
        scene.objects, [](const Object& ahead) { fetch_line(&ahead.ship->build); },
        [&](const Object& o, std::size_t) {
            if (o.ship->build) ids.push_back(o.id);
        });
    for (ObjectId id : ids) {
        if (object_by_id(scene.objects, id) == nullptr) continue;
        if (take_hits(scene, id, data, sprites)) continue;
        Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship || !object->ship->build) continue;
        Ship& ship = *object->ship;
        // A ship on the slip follows no orders; a move to make after launch waits in the build's
        // pending_move.
        ship.task.reset();
        ship.path.clear();
        if (!ship.build->pictures_ready) {
            std::uint32_t nation = object->record.fields.size() < 6 ? 1 : object->word(5);
            auto frames = load_ship_animation(tick_animations(scene), ship.kind, nation, ship.argo);
            if (frames && !frames->empty()) object->frames = std::move(*frames);
        }
        Build& build = *ship.build;
        // Stops at the largest value instead of wrapping to 0, which would start the wait again.
        if (build.since < std::numeric_limits<std::uint32_t>::max()) ++build.since;
        Next next = Next::Store;
        if (build.since > 7) next = build_step(scene, *object, *find_object(scene.objects, id));
        if (next == Next::TakeApart) {
            take_apart(scene, id);
            continue;
        }
        if (next == Next::Launch) {
            launch(scene, id);
            continue;
        }
        // The half aims at the middle of a picture: picture 20 of 80 gives 20.5 / 80 = 0.25625. A
        // ship without frames divides by 1.
        object->fixed_frame = (static_cast<float>(std::max(build.frame, 0)) + 0.5F) /
                              static_cast<float>(std::max<std::size_t>(object->frames.size(), 1));
        build.pictures_ready = true;
    }
}

} // namespace saltmarch
