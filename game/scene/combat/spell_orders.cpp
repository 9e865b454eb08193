// The human player's spell orders: learning at a temple, brewing the flame,
// forcing the wind, and casting on ships, areas and the sea.

#include "game/scene/buildings.hpp"
#include "game/scene/combat/calm.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/temple_spells.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// Walks the list in order and returns the index, not the id, of the first finished building of
// this type the human owns. The building test comes before building_type, so that is asked of
// buildings alone. No human side, or only temples still under construction, gives nullopt.
std::optional<std::size_t> first_human_temple(const Scene& scene, std::uint32_t type) {
    if (!scene.has_human()) return std::nullopt;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& object = scene.objects[i];
        if (!std::holds_alternative<ObjectKind::Building>(object.kind.value)) continue;
        if (building_type(object) != type || !scene.is_human(object.owner)) continue;
        if (!under_construction(scene, object.id)) return i;
    }
    return std::nullopt;
}

void temple_ack(Scene& scene, std::optional<std::size_t> index) {
    if (!index || *index >= scene.objects.size()) return;
    const Object& temple = scene.objects[*index];
    // A temple without an owner counts as nation 0 and stays silent, while a nation above 3 is
    // taken as 3 and so answers: nation 5 becomes 3 and passes the test below.
    std::uint32_t nation = std::min<std::uint32_t>(temple.owner ? temple.owner->nation : 0, 3);
    if (nation != 1 && nation != 3) return;
    queue_answer(scene, temple_voices, Point{temple.x, temple.y}, temple.owner);
}

Cell make_cell(std::int32_t cx, std::int32_t cy) {
    return {cx, cy};
}

} // namespace

// Every refusal comes before the amber is taken, so a refused order costs nothing. Exactly 1000
// amber is enough. Setting the timer to 0.0 starts the study, since a timer that holds a value
// means one is running.
Refusal order_learn_spell(Scene& scene, TempleKind temple, std::optional<ObjectId> site) {
    // The temple byte indexes the study tables: only Sea (0) and War (1) name one.
    auto t = static_cast<std::uint32_t>(temple);
    if (t > 1) return refuse(texts::need_temple);
    std::uint32_t type = t == 0 ? 61 : 62;
    std::optional<std::size_t> first = first_human_temple(scene, type);
    if (!first) return refuse(texts::need_temple);
    Magic& magic = scene.combat.magic;
    if (magic.learning[t]) return refuse(texts::temple_studying);
    if (magic.known[t] >= 6) return refuse(texts::all_spells_known);
    if (scene.sides.amber < 1000) return refuse(texts::not_enough_amber);
    scene.sides.amber -= 1000;
    magic.learning[t] = 0.0F;
    std::optional<std::size_t> at = first;
    if (site) at = find_object(scene.objects, *site);
    // Only a given site can leave this empty, as the first temple was checked above. The id is
    // recorded even though no object has it, and the study starts without a voice.
    if (!at) {
        magic.at[t] = site;
        return std::nullopt;
    }
    magic.at[t] = scene.objects[*at].id;
    temple_ack(scene, at);
    return std::nullopt;
}

Refusal order_cast_flame(Scene& scene, std::optional<ObjectId> site) {
    // A second flame could only be paid for and then dropped: it is turned
    // away before the price is taken.
    if (scene.combat.magic.flame_brew) return refuse("");
    // Payment is the last step that can refuse; from here on the brew is sure to start.
    if (Refusal refused = temple_pay_spell(scene, 8)) return refused;
    std::optional<std::size_t> at;
    if (site)
        at = find_object(scene.objects, *site);
    else
        at = first_human_temple(scene, 62);
    Magic& magic = scene.combat.magic;
    magic.flame_brew = 0.0F;
    // A given site is kept as it came, found or not; otherwise the first finished war temple is
    // taken. With neither, the brew runs at no place.
    magic.flame_at = site ? site
                     : at ? std::optional<ObjectId>{scene.objects[*at].id}
                          : std::nullopt;
    temple_ack(scene, at);
    return std::nullopt;
}

Refusal order_cast_wind(Scene& scene, std::uint32_t direction) {
    if (Refusal refused = temple_pay_spell(scene, 0)) return refused;
    // The direction wraps into 0 to 7, so 9 becomes 1.
    force_wind(scene.combat.wind, 7, direction % 8);
    temple_ack(scene, first_human_temple(scene, 61));
    return std::nullopt;
}

// Takes only kinds from 9 up, and only the human's own objects that have a combat part. Reach is
// checked before payment, so a target too far away costs nothing.
Refusal order_cast_on(Scene& scene, SpellKind spell, ObjectId target) {
    std::optional<std::size_t> index = find_object(scene.objects, target);
    if (!index) return refuse(texts::nothing_there);
    auto kind = static_cast<std::uint32_t>(spell);
    if (kind < 9) return refuse(texts::not_cast_on_ship);
    const Object& object = scene.objects[*index];
    if (!scene.is_human(object.owner) || !object.combat) return refuse(texts::choose_own_object);
    if (Refusal far = check_temple_reach(scene, kind, {object.x, object.y})) return far;
    if (Refusal refused = temple_pay_spell(scene, kind)) return refused;
    protect_object(scene, kind, *index);
    return std::nullopt;
}

// Reach is measured to the centre of the cell and checked before the kind, so a spell that is no
// area spell can be refused for distance first.
Refusal order_cast_area(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                        const GameData& data, SpriteTables& sprites) {
    auto kind = static_cast<std::uint32_t>(spell);
    if (Refusal far = check_temple_reach(scene, kind, centre_of(Cell{cx, cy}))) return far;
    switch (kind) {
    case 5:
    case 6:
        if (Refusal refused = temple_pay_spell(scene, kind)) return refused;
        add_sight_point(scene, cx, cy);
        // Kinds 5 and 6 share the payment and the sight point; only 6 also strikes the cell.
        if (kind == 6) lightning_strike(scene, make_cell(cx, cy), scene.human_side());
        return std::nullopt;
    case 7:
        // The cell is checked before payment, so an unsuitable one costs nothing.
        if (Refusal taken = check_sea_target(scene, 7, make_cell(cx, cy), scene.human_side()))
            return taken;
        if (Refusal refused = temple_pay_spell(scene, kind)) return refused;
        add_sight_point(scene, cx, cy);
        cast_fireball(scene, make_cell(cx, cy), scene.human_side(), data, sprites);
        return std::nullopt;
    default:
        return refuse(texts::not_cast_on_area);
    }
}

Refusal order_cast_hazard(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                          const GameData& data, SpriteTables& sprites) {
    auto kind = static_cast<std::uint32_t>(spell);
    if (kind < 1 || kind > 4) return refuse(texts::not_sea_spell);
    Cell cell = make_cell(cx, cy);
    if (Refusal taken = check_sea_target(scene, kind, cell, scene.human_side())) return taken;
    if (Refusal far = check_temple_reach(scene, kind, centre_of(Cell{cx, cy}))) return far;
    // The place in the study order is compared with the number of spells known: a spell at place 2
    // needs at least three known. A kind not in the order gets place 6, which a count of up to 6
    // refuses.
    std::size_t at = static_cast<std::size_t>(
        std::find(sea_temple_spells.begin(), sea_temple_spells.end(), kind) -
        sea_temple_spells.begin());
    if (at >= scene.combat.magic.known[0]) return refuse(texts::temple_does_not_know);
    // Both stocks are noted before payment because summoning can still fail afterwards; the exact
    // amounts are then put back.
    std::uint32_t amber = scene.sides.amber;
    std::uint32_t fish = scene.sides.fish;
    if (Refusal refused = temple_pay_spell(scene, kind)) return refused;
    Refusal failed =
        summon_hazard(scene, kind, cell, scene.human_side(), std::nullopt, data, sprites);
    if (failed) {
        // Nothing was summoned, so nothing is paid for.
        scene.sides.amber = amber;
        scene.sides.fish = fish;
    }
    return failed;
}

} // namespace saltmarch
