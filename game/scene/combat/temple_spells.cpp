/*
 * Turns a town's spell order into a payment and an effect on the scene. order_town_spell finds a
 * finished temple of the right type near the ordering site, then calms the wind, starts a brew,
 * raises a reef, protects ships or passes the spell to cast_at_cell. town_spell supplies the
 * temple type, spell number and price row which that path reads. Prices are tested by
 * can_pay_spell and taken by pay_spell, in that order, since the second does not look at the
 * purse. Objects are held by id across steps that reorder the object list.
 */
#include "game/scene/combat/temple_spells.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/calm.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/spell_study.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t sea_temple = 61;
constexpr std::uint32_t war_temple = 62;

// Percentage of the price still due: a discount of 30 leaves 70. The clamp makes 130 leave 0,
// where the unsigned subtraction would otherwise wrap to a huge share.
std::uint64_t share_of(std::uint32_t discount) {
    return 100 - std::min<std::uint64_t>(discount, 100);
}

// Queues a voice at the temple for human sides only. Nations above 3 count as 3, so they are
// voiced like nation 3, while 0 and 2 stay silent.
void acknowledge(Scene& scene, Side side, std::size_t temple) {
    if (!scene.is_human(side)) return;
    std::uint32_t nation = std::min<std::uint32_t>(side.nation, 3);
    if (nation != 1 && nation != 3) return;
    const Object& t = scene.objects[temple];
    queue_one_of(scene, temple_voices, Point{t.x, t.y});
}

// Pays unless the spell is free; false when the purse cannot pay.
bool take_price(Scene& scene, Side side, std::uint32_t row, std::uint32_t discount) {
    // A free spell returns before its row is looked up or the purse is read.
    if (discount >= 100) return true;
    if (!can_pay_spell(scene, side.nation, side.player, row, 1, discount)) return false;
    pay_spell(scene, side.nation, side.player, row, discount);
    return true;
}

// Builds the reef from a raw record and returns true only once it is in the object list.
bool raise_big_reef(Scene& scene, Cell cell, std::optional<std::uint32_t> value, const GameData&,
                    SpriteTables&) {
    ObjectId id = next_object_id(scene.objects);
    ObjectRecord record{std::vector<std::uint32_t>(17, 0), id.value, 601};
    auto& w = record.fields;
    w[0] = 601;
    w[1] = 1;
    w[4] = 1;
    w[5] = static_cast<std::uint32_t>(cell.x);
    w[6] = static_cast<std::uint32_t>(cell.y);
    // The draw becomes 1, 2 or 3: 7 gives 7 % 3 + 1 = 2. Without a draw the field is 1.
    w[7] = value ? *value % 3 + 1 : 1;
    // The result has two layers: the outer one carries an error, the inner one may be empty
    // without any. Both must hold before the object is moved out.
    auto made = new_object(tick_animations(scene), record);
    if (!made) {
        std::cerr << "a temple's big reef failed: "
                  << fill_name(texts::spell_failed_because, made.error().display()) << "\n";
        return false;
    }
    if (!*made) {
        std::cerr << texts::spell_failed << "\n";
        return false;
    }
    scene.objects.push_back(std::move(**made));
    // Sorting can shift indices, so the hazard is started by id, and callers must look up again
    // any index they took earlier.
    sort_objects(scene.objects);
    start_hazard(scene, id);
    return true;
}

// Each own ship near the temple pays its own full price.
bool protect_area(Scene& scene, Side side, std::size_t temple, std::uint32_t spell,
                  const CellRect& rect) {
    const Cell centre = object_cell(scene.objects, temple);
    auto ships = ships_in_rect(scene.objects, side, rect);
    // Tuples compare by row, then column, then id, which fixes who is served first when the purse
    // cannot cover every ship.
    std::stable_sort(ships.begin(), ships.end());
    bool cast = false;
    for (const auto& [y, x, id] : ships) {
        const double dx = static_cast<double>(std::int64_t{x} - centre.x);
        const double dy = static_cast<double>(std::int64_t{y} - centre.y);
        // The distance is rounded to the nearest whole cell and must stay below 16. Offsets 15 and
        // 3 give about 15.3, so 15, and pass; 15 and 4 give about 15.5, which rounds to 16 and is
        // skipped.
        if (!(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5) < 16.0)) continue;
        // The purse is read afresh for each ship, so earlier payments count against later ones.
        if (!can_pay_spell(scene, side.nation, side.player, spell, 1, 0)) continue;
        pay_spell(scene, side.nation, side.player, spell, 0);
        auto index = find_object(scene.objects, id);
        if (index && scene.objects[*index].combat) {
            protect_object(scene, spell, *index);
            cast = true;
        }
    }
    return cast;
}

} // namespace

// Maps an order kind to temple type, spell number and price row; an unknown kind gives nothing.
// Kind 8 has no spell number, so its branch in order_town_spell must never dereference one.
std::optional<TownSpell> town_spell(std::uint32_t kind) {
    switch (kind) {
    case 5:
        return TownSpell{sea_temple, 2, 2};
    case 6:
        return TownSpell{sea_temple, 3, 3};
    case 7:
        return TownSpell{sea_temple, 1, 1};
    case 8:
        return TownSpell{sea_temple, std::nullopt, big_reef_row};
    case 9:
        return TownSpell{war_temple, 8, 8};
    case 10:
        return TownSpell{war_temple, 6, 6};
    case 11:
        return TownSpell{war_temple, 7, 7};
    case 12:
        return TownSpell{war_temple, 9, 9};
    case 13:
        return TownSpell{sea_temple, 0, 0};
    case 14:
        return TownSpell{sea_temple, 4, 4};
    case 15:
        return TownSpell{war_temple, 10, 10};
    case 16:
        return TownSpell{war_temple, 11, 11};
    default:
        return std::nullopt;
    }
}

// Tests the price of count casts against both goods. Amber is divided by 100 and rounded down: 25
// at a discount of 30 needs 25 × 70 / 100 = 17. The fish figure is multiplied by the share
// undivided, so a figure of 3 means 300 at full price and 210 at that discount. A row outside the
// table cannot be paid.
bool can_pay_spell(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                   std::uint32_t row, std::uint32_t count, std::uint32_t discount) {
    if (row >= spell_prices.size()) return false;
    const std::uint64_t share = share_of(discount);
    const std::uint64_t amber = std::uint64_t{count} * spell_prices[row].amber * share / 100;
    const std::uint64_t fish = std::uint64_t{count} * spell_fish_figures[row] * share;
    const Purse purse = purse_of(scene, Side{nation, player});
    return purse.amber >= amber && purse.fish >= fish;
}

// Uses the same arithmetic as can_pay_spell with a count of 1, so the amount tested is the amount
// taken; keep the two formulas in step.
void pay_spell(Scene& scene, std::uint32_t nation, std::uint32_t player, std::uint32_t row,
               std::uint32_t discount) {
    if (discount >= 100 || row >= spell_prices.size()) return;
    const std::uint64_t share = share_of(discount);
    pay_directly(scene, Side{nation, player},
                 static_cast<std::uint32_t>(spell_prices[row].amber * share / 100),
                 static_cast<std::uint32_t>(spell_fish_figures[row] * share));
}

// Gathers the side's finished buildings of one type in a square around the centre, edges included:
// range 4 spans 9 by 9 cells. Differences are taken in 64 bits so that far-apart coordinates
// cannot overflow.
std::vector<ObjectId> collect_spell_targets(const std::vector<Object>& objects, Side side,
                                            std::uint32_t temple_type, const Scene& scene,
                                            Cell centre, std::int32_t range) {
    std::vector<ObjectId> ids;
    for (const Object& object : objects) {
        if (!std::holds_alternative<ObjectKind::Building>(object.kind.value)) continue;
        if (object.owner != side || building_type(object) != temple_type) continue;
        if (under_construction(scene, object.id)) continue;
        if (std::llabs(std::int64_t{object.cell.x} - centre.x) > range ||
            std::llabs(std::int64_t{object.cell.y} - centre.y) > range)
            continue;
        ids.push_back(object.id);
    }
    return ids;
}

// The rectangle excludes its far edges: x 10 with width 3 takes columns 10 to 12, and a width of 0
// takes none. Each tuple puts the row before the column, which protect_area's sort relies on.
std::vector<std::tuple<std::int32_t, std::int32_t, ObjectId>>
ships_in_rect(const std::vector<Object>& objects, Side side, const CellRect& rect) {
    std::vector<std::tuple<std::int32_t, std::int32_t, ObjectId>> ships;
    const auto [x, y, w, h] = rect;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& object = objects[i];
        if (!object.ship || object.owner != side) continue;
        const Cell c = object_cell(objects, i);
        if (c.x >= x && std::int64_t{c.x} < std::int64_t{x} + w && c.y >= y &&
            std::int64_t{c.y} < std::int64_t{y} + h)
            ships.emplace_back(c.y, c.x, object.id);
    }
    return ships;
}

// Spells 1 to 4 need open water and otherwise end silently; 6 and 7 go to the cell unchecked here,
// and other numbers do nothing. No outcome is returned to the caller.
void cast_at_cell(Scene& scene, std::uint32_t spell, Cell cell, std::optional<Side> caster,
                  std::optional<std::uint32_t> value, const GameData& data, SpriteTables& sprites) {
    switch (spell) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (!open_water(scene, std::int64_t{cell.x}, std::int64_t{cell.y})) return;
        if (Refusal failed = summon_hazard(scene, spell, cell, caster, value, data, sprites))
            std::cerr << "a brain's spell failed: " << *failed << "\n";
        return;
    case 6:
        lightning_strike(scene, cell, caster);
        return;
    case 7:
        cast_fireball(scene, cell, caster, data, sprites);
        return;
    default:
        return;
    }
}

// Site, owner, kind and a free temple are all settled before any price is taken, so an order
// failing there costs nothing.
void order_town_spell(Scene& scene, ObjectId site, std::uint32_t kind, Cell cell,
                      std::optional<CellRect> rect, std::optional<ObjectId> ship,
                      std::uint32_t discount, const GameData& data, SpriteTables& sprites) {
    auto at = find_object(scene.objects, site);
    if (!at || !scene.objects[*at].owner) return;
    const Side side = *scene.objects[*at].owner;
    const std::optional<TownSpell> spell = town_spell(kind);
    if (!spell) return;
    const Cell centre = object_cell(scene.objects, *at);
    const std::vector<ObjectId> temples =
        collect_spell_targets(scene.objects, side, spell->temple, scene, centre, 4);
    const std::optional<ObjectId> temple_id = free_temple(scene, temples, side);
    if (!temple_id) return;
    // The dereference relies on free_temple answering with an id that is still in the object list.
    std::size_t temple = *find_object(scene.objects, *temple_id);

    if (kind == 13) {
        if (!take_price(scene, side, spell->row, discount)) return;
        calm_wind(scene.combat.wind);
        acknowledge(scene, side, temple);
        return;
    }
    if (kind == 9) {
        if (!take_price(scene, side, spell->row, discount)) return;
        // A computer player keeps its brew in its own magic state, counted from 0 and left alone
        // if one is already running; for other sides an entry holding brew_seconds joins the
        // script's list.
        if (Computer* player = computer_of(scene, side)) {
            if (!player->magic.flame_brew) {
                player->magic.flame_brew = 0.0F;
                player->magic.flame_at = *temple_id;
            }
        } else {
            scene.script.brain_brews.emplace_back(*temple_id, side, brew_seconds);
        }
        acknowledge(scene, side, temple);
        return;
    }
    std::optional<std::uint32_t> value;
    // Only sea temple spells draw a number, and they draw before the map and price checks, so a
    // refused order has used its draw too.
    if (spell->temple == sea_temple) value = next_object_random(scene, temple);

    bool cast = false;
    if (kind == 8) {
        // A reef off the map would stand where no grid reaches.
        if (!in_map(scene, cell.x, cell.y)) return;
        if (take_price(scene, side, spell->row, discount))
            cast = raise_big_reef(scene, cell, value, data, sprites);
    } else if (kind == 12 || kind == 15 || kind == 16) {
        // A cell with no negative coordinate selects the single-ship form; a negative one turns to
        // the rectangle, where each ship is charged separately.
        if (cell.x >= 0 && cell.y >= 0) {
            if (take_price(scene, side, spell->row, discount) && ship) {
                auto target = find_object(scene.objects, *ship);
                if (target && scene.objects[*target].combat) {
                    protect_object(scene, *spell->spell, *target);
                    cast = true;
                }
            }
        } else if (rect) {
            cast = protect_area(scene, side, temple, *spell->spell, *rect);
        }
    } else {
        // Kinds 5, 6, 7, 10, 11 and 14 arrive here, and town_spell gives each of them a spell
        // number.
        if (take_price(scene, side, spell->row, discount)) {
            cast_at_cell(scene, *spell->spell, cell, side, value, data, sprites);
            cast = true;
        }
    }
    if (!cast) return;
    // The temple is found again by id because raising a reef sorts the object list, which may
    // leave the earlier index pointing at another object.
    if (auto again = find_object(scene.objects, *temple_id)) acknowledge(scene, side, *again);
}

} // namespace saltmarch
