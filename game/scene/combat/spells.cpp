/*
 * Checks, pays for and carries out spell casts. A fort's order counts the charges among its
 * treasures, runs check_cast_reach, then cast_spell, and uses up the matching treasure once the
 * cast has gone through. check_temple_reach and temple_pay_spell do the testing and paying for the
 * human side's temples instead. A held charge makes a cast free; without one, the permit and the
 * purse must both allow the price. The checks change nothing in the scene and have to come first,
 * because cast_spell tests neither distance nor target cell.
 */
#include "game/scene/combat/spells.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/combat/waterspouts.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string>
#include <variant>

namespace saltmarch {

namespace {

// Two missing owners do not count as the same side, so an ownerless object is never taken for the
// caster's own.
bool same_side(const std::optional<Side>& a, const std::optional<Side>& b) {
    return a && b && *a == *b;
}

// The building's own cell is the corner with the lowest coordinates. A settlement at (10, 4)
// covers x 10 to 11 and y 4 to 5; any other type covers its one cell.
bool building_covers(const Object& building, Cell c) {
    auto type = building_type(building);
    std::int32_t size = type && is_settlement(*type) ? 2 : 1;
    return c.x >= building.cell.x && c.x < building.cell.x + size && c.y >= building.cell.y &&
           c.y < building.cell.y + size;
}

bool standing_monster_at(const Scene& scene, Cell c, std::uint32_t type_a, std::uint32_t type_b) {
    for (const Object& object : scene.objects) {
        auto type = monster_type(object);
        if (type && (*type == type_a || *type == type_b) && position_cell(object) == c) return true;
    }
    return false;
}

// A whirlpool, reef, lava, treasure, sheep, gorgon, siren or sea monster on
// the cell.
bool sea_cell_taken(const Scene& scene, Cell c) {
    for (const Object& object : scene.objects) {
        if (lying_cell(object) == c) return true;
        if (std::holds_alternative<ObjectKind::Treasure>(object.kind.value) &&
            position_cell(object) == c)
            return true;
    }
    return standing_monster_at(scene, c, 506, 509) ||
           sea_creature_at(scene, c.x, c.y, no_object).has_value();
}

// The first ship in the cell or sailing into it, else the first building
// over it.
const Object* occupant(const Scene& scene, Cell c) {
    // A ship counts for the cell it stands in and for the next point of its path, so a hazard
    // cannot be set right in front of a ship of one's own. Later path points are not looked at.
    for (const Object& object : scene.objects) {
        if (!object.ship) continue;
        if (position_cell(object) == c) return &object;
        if (!object.ship->path.empty()) {
            const Point& next = object.ship->path.front();
            if (Cell{cell_of(next.x), cell_of(next.y)} == c) return &object;
        }
    }
    for (const Object& object : scene.objects)
        if (std::holds_alternative<ObjectKind::Building>(object.kind.value) &&
            building_covers(object, c))
            return &object;
    return nullptr;
}

std::uint32_t temple_type(std::uint32_t kind) {
    return kind <= 5 ? 61 : 62;
}

// The human side's first temple of the type with no building work running.
std::optional<std::size_t> human_temple(const Scene& scene, std::uint32_t type) {
    if (!scene.has_human()) return std::nullopt;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& object = scene.objects[i];
        if (!std::holds_alternative<ObjectKind::Building>(object.kind.value)) continue;
        if (building_type(object) != type || !scene.is_human(object.owner)) continue;
        if (under_construction(scene, object.id)) continue;
        return i;
    }
    return std::nullopt;
}

// known[t] is a count, not a set: a temple knows that many spells from the front of its order.
// With 3 known, the sea temple has 0, 5 and 3, while kind 2 sits at position 3 and is still
// unknown.
bool temple_knows(const Scene& scene, std::uint32_t kind) {
    if (kind > 11) return false;
    std::size_t t = kind <= 5 ? 0 : 1;
    const auto& order = t == 0 ? sea_temple_spells : war_temple_spells;
    std::size_t at = static_cast<std::size_t>(
        std::find(order.begin(), order.end(), static_cast<std::uint8_t>(kind)) - order.begin());
    return at < scene.combat.magic.known[t];
}

// What a purse held before a payment, so that a cast that fails after paying
// can give the price back whole.
struct PurseBefore {
    std::optional<Side> side;
    bool human = false;
    std::optional<Purse> entry;
};

// The human side's amber and fish lie directly in scene.sides, the other sides' in the purses map.
// A side with no map entry is remembered as an empty entry, so that give_back can tell "had
// nothing recorded" from "had zero".
PurseBefore keep_purse(const Scene& scene, std::optional<Side> side) {
    PurseBefore before{side, scene.is_human(side), std::nullopt};
    if (before.human) {
        before.entry = Purse{scene.sides.amber, scene.sides.fish};
    } else if (side) {
        auto found = scene.sides.purses.find(*side);
        if (found != scene.sides.purses.end()) before.entry = found->second;
    }
    return before;
}

// Sets the old amounts back instead of adding the price, so it must run before anything but the
// payment has changed the purse. An entry that did not exist before the payment is erased again.
void give_back(Scene& scene, const PurseBefore& before) {
    if (before.human) {
        // keep_purse fills the entry whenever it marks the side as human, which is why it is read
        // here without a test.
        scene.sides.amber = before.entry->amber;
        scene.sides.fish = before.entry->fish;
    } else if (before.side) {
        if (before.entry)
            scene.sides.purses[*before.side] = *before.entry;
        else
            scene.sides.purses.erase(*before.side);
    }
}

bool has_charge(const SpellCharges& charges, std::uint32_t kind) {
    return kind < charge_kinds && charges[kind] > 0;
}

// Without a charge: the owner, the permit and the purse must allow the price.
bool payable(const Scene& scene, std::optional<Side> owner, std::uint32_t kind) {
    // Kind 13 can be held as a charge but has no row in the price table, so it stops here before
    // the table is indexed.
    if (!owner || kind >= priced_spell_kinds) return false;
    const SpellPrice& price = spell_prices[kind];
    return permitted(scene, price.permit) && purse_holds(scene, owner, price.amber, price.fish);
}

} // namespace

std::string fill_name(std::string_view text, std::string_view name) {
    std::string out(text);
    auto at = out.find("{}");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

// A cell passes when the low four bits of its terrain word are 0 or 1 and the next four are 0:
// word 0x01 passes, 0x02 and 0x10 do not. The terrain grid is measured against its own width,
// height and word count as well as the map's, and a cell outside it is not open water.
bool open_water(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (!in_map(scene, x, y)) return false;
    const TerrainGrid& terrain = scene.map.terrain;
    if (x >= terrain.width || y >= terrain.height) return false;
    std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * terrain.width;
    if (i >= terrain.words.size()) return false;
    std::uint32_t word = terrain.words[i];
    return (word & 15U) <= 1 && ((word >> 4) & 15U) == 0;
}

// Rounding lets a target lie slightly past a limit: 12 cells across and 3 down is 12.37, which
// gives 12 and still meets a reach of 12, while 12 across and 4 down is 12.65, which gives 13 and
// fails.
std::uint64_t cell_distance(Cell a, Cell b) {
    std::int64_t dx = std::int64_t{a.x} - b.x;
    std::int64_t dy = std::int64_t{a.y} - b.y;
    return rounded_sqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

// A charge settles the matter alone: neither the permit nor the purse is looked at, and even a
// missing owner is accepted.
bool spell_affordable(const Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                      std::uint32_t kind) {
    if (has_charge(charges, kind)) return true;
    return payable(scene, owner, kind);
}

// The charges are read here but not used up; the caller has to remove the spent one. An unpayable
// spell does nothing and also returns no refusal, so a caller that wants to tell the player must
// test the price beforehand, as check_cast_reach does.
Refusal cast_spell(Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                   std::uint32_t kind, Cell cell, std::optional<ObjectId> target,
                   std::uint32_t random, const GameData& data, SpriteTables& sprites) {
    // Taken before the payment below, since afterwards the old amounts are gone. When a charge
    // covers the cast nothing is paid, and giving back merely rewrites the same amounts.
    PurseBefore before = keep_purse(scene, owner);
    if (!has_charge(charges, kind)) {
        if (!payable(scene, owner, kind)) return std::nullopt;
        pay_directly(scene, owner, spell_prices[kind].amber, spell_prices[kind].fish);
    }
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4: {
        Refusal failed = summon_hazard(scene, kind, cell, owner, random, data, sprites);
        // A summons that could not be made costs nothing.
        if (failed) give_back(scene, before);
        return failed;
    }
    case 5:
        add_sight_point(scene, cell.x, cell.y);
        break;
    case 6:
        add_sight_point(scene, cell.x, cell.y);
        lightning_strike(scene, cell, owner);
        break;
    case 7:
        add_sight_point(scene, cell.x, cell.y);
        cast_fireball(scene, cell, owner, data, sprites);
        break;
    // The remaining kinds work on an object, not a cell. The target is looked up by id at this
    // point, and if it is absent or no longer in the scene nothing is protected.
    default:
        if (target) {
            if (auto index = find_object(scene.objects, *target))
                protect_object(scene, kind, *index);
        }
        break;
    }
    return std::nullopt;
}

// Tests in order: the means to cast, then the distance in whole cells, then the target. A player
// who is both too far away and aiming at a bad cell is therefore told about the distance.
Refusal check_cast_reach(const Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                         Cell from, std::uint32_t kind, Cell cell, std::optional<ObjectId> target) {
    if (!has_charge(charges, kind) && !payable(scene, owner, kind)) return refuse("");
    std::uint64_t d = cell_distance(from, cell);
    switch (kind) {
    // Kind 2 also needs kinds 12 and 1 to be affordable, but each is tested against the whole
    // purse and not against the sum. With no charges, 5000 amber and 1200 fish are enough for all
    // three tests if permits 54, 55 and 56 are given, and the cast itself takes the price of kind
    // 2 alone.
    case 2:
        if (!has_charge(charges, 12) && !spell_affordable(scene, charges, owner, 12))
            return refuse("");
        if (!has_charge(charges, 1) && !spell_affordable(scene, charges, owner, 1))
            return refuse("");
        [[fallthrough]];
    case 1:
    case 4:
    case 7:
        if (d > 12) return refuse(texts::too_far_12);
        return check_sea_target(scene, kind, cell, owner);
    case 3:
        if (d > 15) return refuse(texts::too_far_15);
        return check_sea_target(scene, 3, cell, owner);
    // No distance limit and no target test: this spell just uncovers the cell it is given.
    case 5:
        return std::nullopt;
    case 6:
        if (d > 12) return refuse(texts::too_far_12);
        return std::nullopt;
    case 9:
    case 10:
    case 11: {
        // The target must exist and share the caster's side. A missing target, a vanished one and
        // an ownerless one all get the same refusal.
        const Object* object = target ? object_by_id(scene.objects, *target) : nullptr;
        if (object == nullptr || !same_side(object->owner, owner))
            return refuse(texts::choose_own_object);
        if (d > 15) return refuse(texts::too_far_15);
        return std::nullopt;
    }
    default:
        return refuse("");
    }
}

Refusal check_sea_target(const Scene& scene, std::uint32_t kind, Cell cell,
                         std::optional<Side> owner) {
    if (!in_map(scene, cell.x, cell.y)) return refuse(texts::choose_open_water);
    switch (kind) {
    case 1:
    case 2: {
        if (!open_water(scene, std::int64_t{cell.x}, std::int64_t{cell.y}))
            return refuse(texts::choose_open_water);
        // Only the caster's own ship or building stands in the way here. Another side's ship is
        // let through, because sea_cell_taken looks at hazards, treasures and monsters but not at
        // ships, so a hazard may be called up right under it.
        const Object* there = occupant(scene, cell);
        if (there != nullptr && same_side(there->owner, owner))
            return refuse(texts::yours_is_there);
        if (sea_cell_taken(scene, cell)) return refuse(texts::something_there);
        return std::nullopt;
    }
    case 3:
    case 7: {
        // Kinds 3 and 7 do not ask for open water, so land cells are allowed. They are kept off
        // cells that already hold a monster of type 504 or 505, a fireball or a lightning bolt;
        // bolts store a map position, which is turned back into a cell to compare.
        if (standing_monster_at(scene, cell, 504, 505)) return refuse(texts::something_there);
        for (const Fireball& ball : scene.combat.fireballs)
            if (ball.cell == cell) return refuse(texts::something_there);
        for (const Bolt& bolt : scene.combat.lightning)
            if (Cell{cell_of(std::get<0>(bolt)), cell_of(std::get<1>(bolt))} == cell)
                return refuse(texts::something_there);
        return std::nullopt;
    }
    // Looser than kinds 1 and 2: ships, buildings and treasures on the cell do not prevent this
    // summons.
    case 4:
        if (!open_water(scene, std::int64_t{cell.x}, std::int64_t{cell.y}))
            return refuse(texts::choose_open_water);
        if (standing_monster_at(scene, cell, 506, 509) ||
            sea_creature_at(scene, cell.x, cell.y, no_object))
            return refuse(texts::something_there);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Measures from map positions, 64 units to a cell, so unlike cell_distance nothing is rounded. A
// reach of 12 is 768 units: an offset of 700 and 300 gives 580000, under 589824, and passes. One
// finished human temple of the right type in range is enough, and kinds outside the switch have no
// limit.
Refusal check_temple_reach(const Scene& scene, std::uint32_t kind, Point at) {
    std::uint32_t reach = 0;
    switch (kind) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
        reach = 12;
        break;
    case 3:
    case 9:
    case 10:
    case 11:
        reach = 15;
        break;
    default:
        return std::nullopt;
    }
    float limit = static_cast<float>(reach * 64);
    std::uint32_t type = temple_type(kind);
    for (const Object& object : scene.objects) {
        if (!std::holds_alternative<ObjectKind::Building>(object.kind.value)) continue;
        if (building_type(object) != type || !scene.is_human(object.owner)) continue;
        if (under_construction(scene, object.id)) continue;
        float dx = object.x - at.x;
        float dy = object.y - at.y;
        if (dx * dx + dy * dy <= limit * limit) return std::nullopt;
    }
    return fill_name(texts::too_far_from_temple, std::to_string(reach));
}

Refusal temple_pay_spell(Scene& scene, std::uint32_t kind) {
    // The bound on the kind comes first because it also guards the index into the price table
    // below. A temple found here also means there is a human side, which the payment relies on.
    if (kind > 11 || !human_temple(scene, temple_type(kind)) || !temple_knows(scene, kind))
        return refuse(texts::temple_does_not_know);
    const SpellPrice& price = spell_prices[kind];
    if (scene.sides.amber < price.amber || scene.sides.fish < price.fish)
        return refuse(texts::not_enough_amber_or_fish);
    pay_directly(scene, scene.human_side(), price.amber, price.fish);
    return std::nullopt;
}

// Each treasure of kind 9 is one charge for the spell in its param. A fort holding three with
// params 7, 7 and 3 gets two charges of kind 7 and one of kind 3. Param 8 and numbers past the
// table are passed over.
SpellCharges fort_charges(const std::vector<std::pair<ObjectId, Treasure>>& held, ObjectId fort) {
    SpellCharges charges{};
    for (const auto& [holder, treasure] : held) {
        if (holder != fort || treasure.kind != 9) continue;
        if (treasure.param < charge_kinds && treasure.param != 8) ++charges[treasure.param];
    }
    return charges;
}

Refusal order_fort_cast(Scene& scene, ObjectId site, SpellKind spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, site);
    if (!index || !is_building_like(scene.objects[*index])) return refuse(texts::no_such_fort);
    const Object& fort = scene.objects[*index];
    auto type = building_type(fort);
    if (!std::holds_alternative<ObjectKind::Building>(fort.kind.value) || !type ||
        !is_fortress(*type))
        return refuse(texts::not_a_fort);
    // The spell byte comes from the order's sender: one past the price table
    // is no spell at all.
    auto kind = static_cast<std::uint32_t>(spell);
    if (kind >= priced_spell_kinds) return refuse("");
    SpellCharges charges = fort_charges(scene.script.held, site);
    // Copied out of the fort before the cast. A summons inserts an object into the scene, which
    // can move the list, so the fort reference should not be used after cast_spell.
    std::optional<Side> owner = fort.owner;
    Cell cell{cx, cy};
    if (Refusal far = check_cast_reach(scene, charges, owner, fort.cell, kind, cell, target))
        return fill_name(*far, "the fort");

    const auto& mending = scene.orders.mending;
    // A fort under repair, or one without a single treasure of kind 9, casts nothing: the result
    // stays empty and the acknowledging sound still plays. The treasure need not match the spell;
    // holding any of that kind lets the fort pay for another spell from the purse.
    bool repairing = std::find(mending.begin(), mending.end(), site) != mending.end();
    bool holds_magic =
        std::any_of(scene.script.held.begin(), scene.script.held.end(), [site](const auto& entry) {
            return entry.first == site && entry.second.kind == 9;
        });
    Refusal result;
    if (!repairing && holds_magic) {
        std::uint32_t random = next_object_random(scene, *index);
        result = cast_spell(scene, charges, owner, kind, cell, target, random, data, sprites);
        // The charge goes only after a cast without refusal, so a failed summons keeps it. One
        // matching treasure is removed even if several are held, and none is found when the purse
        // paid.
        if (!result) {
            auto& held = scene.script.held;
            auto used = std::find_if(held.begin(), held.end(), [&](const auto& entry) {
                return entry.first == site && entry.second.kind == 9 && entry.second.param == kind;
            });
            if (used != held.end()) {
                // Read before the erase, which makes the iterator invalid.
                std::uint32_t code = used->second.kind;
                held.erase(used);
                if (auto story_switch = mission_hooks(scene).story_switch)
                    story_switch(scene, site, code);
            }
        }
    }
    fort_ack_sound(scene, site);
    return result;
}

Refusal summon_hazard(Scene& scene, std::uint32_t kind, Cell cell, std::optional<Side> owner,
                      std::optional<std::uint32_t> random, const GameData&, SpriteTables&) {
    if (kind == 3) {
        auto frames = load_animation(tick_animations(scene), "TRNDSPR");
        if (!frames) return fill_name(texts::spell_failed_because, frames.error().display());
        add_waterspout(scene, std::move(*frames), cell, owner);
        return std::nullopt;
    }
    std::uint32_t type = kind == 1 ? 602 : kind == 2 ? 600 : kind == 4 ? 507 : 0;
    if (type == 0) return refuse(texts::not_sea_spell);

    const ObjectId id = next_object_id(scene.objects);
    // Called only in the branches that need a number. When the caller hands one in, the tick's
    // shared generator is not advanced, which keeps later draws the same.
    auto value = [&]() { return random ? *random : draw(scene.tick.rng); };
    ObjectRecord record{std::vector<std::uint32_t>(17, 0), id.value, type};
    auto& w = record.fields;
    w[0] = type;
    w[1] = 1;
    w[4] = 1;
    auto x = static_cast<std::uint32_t>(cell.x);
    auto y = static_cast<std::uint32_t>(cell.y);
    // The record's layout depends on the type: 507 has its cell in words 7 and 8, the other two in
    // words 5 and 6. Word 10 takes the owner's nation, at most 3; for nation 4 or no owner it is a
    // random 0 to 3, so a value of 10 gives 2.
    if (type == 507) {
        w[5] = w[6] = 100;
        w[7] = x;
        w[8] = y;
        w[11] = w[12] = 4;
        w[13] = w[14] = w[15] = 2;
        w[10] =
            owner && owner->nation != 4 ? std::min<std::uint32_t>(owner->nation, 3) : value() % 4;
    } else {
        w[5] = x;
        w[6] = y;
        if (type == 602) {
            w[7] = value() % 3 + 1;
        } else {
            // Nation and player packed into one byte: nation 2, player 1 gives 9. 255 stands for
            // no owner.
            w[7] = owner
                       ? std::uint32_t{static_cast<std::uint8_t>(owner->nation * 4 + owner->player)}
                       : 255;
        }
    }
    // Making the object can fail with an error or yield no object at all. Both return before
    // anything is put in the scene, which is what lets cast_spell simply hand the price back.
    auto made = new_object(tick_animations(scene), record);
    if (!made) return fill_name(texts::spell_failed_because, made.error().display());
    if (!*made) return refuse(texts::spell_failed);
    if (type == 507) scene.combat.summons.emplace_back(id, std::numeric_limits<float>::infinity());
    insert_object(scene, std::move(**made));
    // Must follow the insertion, since start_hazard is given just the id and the object has to be
    // in the scene by then.
    if (type != 507) start_hazard(scene, id);
    return std::nullopt;
}

void lightning_strike(Scene& scene, Cell cell, std::optional<Side> owner) {
    Point centre = centre_of(cell);
    queue_sound(scene, "flash", centre);
    if (const SharedAnimation& strike = scene.sprites.bolts[0]; !strike) {
        std::cerr << "could not load effect LTSPR_0\n";
    } else {
        // A copy, because the loaded animation is shared and the offsets are rewritten below. A
        // part 34 wide and 1026 high ends with offsets of 0; a part without an image counts as
        // size 0 and gets -17 and -513.
        Animation frames = *strike;
        for (Frame& frame : frames) {
            for (FramePart& part : frame) {
                std::int32_t w = part.image ? static_cast<std::int32_t>(part.image->width) : 0;
                std::int32_t h = part.image ? static_cast<std::int32_t>(part.image->height) : 0;
                part.dx = w / 2 - 17;
                part.dy = h / 2 - 513;
            }
        }
        add_effect_animation(scene, std::move(frames), centre, std::nullopt, 80.0F,
                             EffectMode::Once, {0, 1005});
    }
    // The stronger value holds for land and for cells outside the map or the sea mask; a cell
    // marked 1 in the mask lowers it to 0.52.
    float strength = 1.68F;
    if (in_map(scene, cell.x, cell.y)) {
        std::size_t i =
            static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * scene.width();
        if (i < scene.map.masks.sea.size() && scene.map.masks.sea[i] == 1) strength = 0.52F;
    }
    // The two lists run in parallel: entry i of lightning_by is the owner of bolt i, so they must
    // grow and shrink together.
    scene.combat.lightning.emplace_back(centre.x, centre.y, strength);
    scene.combat.lightning_by.push_back(owner);
}

void protect_object(Scene& scene, std::uint32_t kind, std::size_t index) {
    if (!scene.objects[index].combat) return;
    // Returns a reference to the span itself, so the assignment further down changes the
    // combatant. Kinds other than 10 and 11 get the phantom span.
    auto span_of = [kind](Combatant& c) -> std::optional<TickSpan>& {
        return kind == 10 ? c.weapon_span : kind == 11 ? c.magic_span : c.phantom_span;
    };
    Object& object = scene.objects[index];
    // Has to be read before the span is set below, as it decides whether a new shield is needed. A
    // ship whose protection is already running gets neither a second shield nor the sound, while a
    // building sounds at each cast.
    bool active = span_of(*object.combat).has_value();
    if (kind != 9) {
        bool ship = object.ship.has_value();
        Point at{object.x, object.y};
        ObjectId id = object.id;
        if (!active) {
            if (ship) {
                add_shield(scene, index, kind == 10);
            } else {
                // The building's shield loads at its next tick, once the span runs.
                ShieldEntry& entry = shield_entry(scene, id);
                (kind == 10 ? entry.weapons : entry.magic).last_step = scene.tick.ticks;
            }
        }
        if (!(ship && active)) queue_sound(scene, "prote3", at);
    }
    Combatant& combat = *scene.objects[index].combat;
    std::optional<TickSpan>& span = span_of(combat);
    // A repeated cast lengthens the running span and keeps its start. Cast at tick 1000 it is
    // {1000, 3000}; cast again before anything else alters it, it becomes {1000, 6000}.
    if (span)
        span->second = wrapping_add(span->second, 3000);
    else
        span = TickSpan{scene.tick.ticks, 3000};
    float& value = kind == 10   ? combat.protect_weapons
                   : kind == 11 ? combat.protect_magic
                                : combat.phantom;
    // The same length in seconds is kept beside the span. Damage code such as factors_of reads
    // this value, so the two must be updated together.
    value = seconds_of_ticks(span->second);
}

} // namespace saltmarch
