/*
 * Carries out an order for a ship to cast one of the spells it holds. The order is checked first,
 * and every refusal returns before the random draw and before a charge is spent. One spell strikes
 * the target object directly, while the others go through the common casting code on a copy of the
 * ship's magic. Afterwards the first treasure in the hold that stands for the spell is reported to
 * the mission hook and removed.
 */
#include "game/scene/movement/ship_cast.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {
namespace {

constexpr std::string_view no_such_spell = "The ship holds no such spell";

// The gorgon spell is matched by kind 17 whatever its param, or by kind 9 carrying the spell's
// number; other spells match kind 9 alone.
bool matches(const Treasure& t, std::uint32_t spell) {
    if (spell == gorgon_spell) return t.kind == 17 || (t.kind == 9 && t.param == gorgon_spell);
    return t.kind == 9 && t.param == spell;
}

} // namespace

Refusal order_ship_cast(Scene& scene, ObjectId ship_id, std::uint32_t spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& images) {
    const auto index = find_object(scene.objects, ship_id);
    if (!index) return refuse(texts::no_such_ship);
    Object& ship = scene.objects[*index];
    if (!ship.ship) return refuse(texts::not_a_ship);
    const Ship& s = *ship.ship;
    // The bound is tested before the count is read, so a spell number past the end is refused.
    if (!s.magic || spell >= s.magic->counts.size() || s.magic->counts[spell] == 0)
        return refuse(no_such_spell);
    if (spell == gorgon_spell) {
        const Object* t = target ? object_by_id(scene.objects, *target) : nullptr;
        if (t == nullptr || (t->owner && *t->owner == neutral_side))
            return refuse("Choose a ship or building");
        // A target without an owner passes both owner checks.
        if (ship.owner && t->owner && *t->owner == *ship.owner)
            return refuse("Choose another player's ship or building");
    } else if (spell == 12) {
        return refuse(no_such_spell);
    } else {
        if (Refusal r = check_cast_reach(scene, s.magic->counts, s.magic->owner,
                                         position_cell(ship), spell, {cx, cy}, target))
            return fill_name(*r, "the ship");
    }
    const std::uint32_t r = next_ship_random(scene, *index);
    if (spell == gorgon_spell) {
        // Cannot drop below zero, as an empty count was refused above.
        scene.objects[*index].ship->magic->counts[spell] -= 1;
        gorgon_strike(scene, *target, gorgon_strength, data, images);
    } else {
        ShipMagic magic = *scene.objects[*index].ship->magic;
        const bool held = spell_affordable(scene, magic.counts, magic.owner, spell);
        const std::uint32_t n = magic.counts[spell];
        // The cast is given the drawn value shifted once more: of a 16-bit
        // draw nothing is left, so a ship's summons never varies with it.
        cast_spell(scene, magic.counts, magic.owner, spell, {cx, cy}, target, r >> 16, data,
                   images);
        // Set from the count before the cast, so 3 becomes 2 whatever the cast did to this copy.
        if (held && n != 0) magic.counts[spell] = n - 1;
        if (Object* again = object_by_id(scene.objects, ship_id); again && again->ship)
            again->ship->magic = magic;
    }
    Object* again = object_by_id(scene.objects, ship_id);
    if (again == nullptr || !again->ship) return std::nullopt;
    if (again->owner && *again->owner == Side{4, 0}) return std::nullopt;
    auto& items = again->ship->treasures;
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const Treasure& t) { return matches(t, spell); });
    if (item == items.end()) return std::nullopt;
    // Kept as a number, since the hook receives the scene and the ship is looked up afresh after
    // it.
    const std::size_t k = static_cast<std::size_t>(item - items.begin());
    if (auto item_taken = mission_hooks(scene).story_item_taken)
        item_taken(scene, again->owner, false, std::nullopt, item->param, item->kind, false);
    if (Object* still = object_by_id(scene.objects, ship_id); still && still->ship)
        remove_cargo(*still->ship, k);
    return std::nullopt;
}

} // namespace saltmarch
