/*
 * Checks and carries out the moving of one cargo item between two holders, and the throwing away
 * of one. An order tests ownership and the load link, then asks check_transfer about the giver and
 * check_load about the receiver, and only then calls take_cargo and store_cargo. The checks leave
 * the scene as it is, while a take changes it at once, so room has to be tested beforehand.
 * holder_kind decides which storage rules apply, and the cargo variant picks the branch within
 * them. The CargoItem carries condition, treasure record or amount across, because the giver no
 * longer has them by then.
 */
#include "game/scene/economy/cargo_transfer.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/order_tables.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/spawn.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// Each kind has its own storage: a Fort keeps its arms on the object, a Ship keeps its load in its
// Ship part, and a TreasureHouse or Store uses scene tables looked up by object id. Taking and
// storing treat those last two alike; only check_load tells them apart.
enum class HolderKind : std::uint8_t { Fort, TreasureHouse, Store, Ship };

// The first match wins, so having a Ship part settles the answer whatever the object's kind says.
// Everything that passes the three tests unmatched becomes a Store, so that result does not prove
// the object is a settlement.
HolderKind holder_kind(const Object& object) {
    if (object.ship) return HolderKind::Ship;
    if (const auto* b = std::get_if<ObjectKind::Building>(&object.kind.value);
        b != nullptr && is_fortress(b->type))
        return HolderKind::Fort;
    if (const auto* b = std::get_if<ObjectKind::Barbarian>(&object.kind.value);
        b != nullptr && b->type == 64)
        return HolderKind::TreasureHouse;
    return HolderKind::Store;
}

// Kinds twelve apart share a class: 1 and 13 both give 1. The result lies in 0 to 11 and serves as
// an index into the per-class tables.
std::size_t ship_class(const Ship& ship) {
    return ship.kind % 12;
}

// The position in `held` of the holder's n-th treasure.
std::optional<std::size_t> held_at(const Scene& scene, ObjectId holder, std::size_t n) {
    // The list mixes the entries of all holders, so n counts down only on this holder's own. With
    // holders 7, 9, 7 in the list, asking for holder 7 and n = 1 passes positions 0 and 1 and
    // returns 2. A holder with too few entries gives an empty result.
    for (std::size_t i = 0; i < scene.script.held.size(); ++i) {
        if (scene.script.held[i].first != holder) continue;
        if (n == 0) return i;
        --n;
    }
    return std::nullopt;
}

bool contains(const std::vector<std::uint8_t>& list, std::uint8_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Adds up combat->weapons, repeated kinds included. A ship's squads are counted elsewhere, so
// check_ship_load adds squads_of to this. An object without a combat part weighs 0.
std::uint32_t weapon_weights(const Object& object) {
    std::uint32_t used = 0;
    if (object.combat)
        for (std::uint8_t kind : object.combat->weapons)
            used += order_tables::arms_weight(kind);
    return used;
}

// Hundreds of goods aboard, a started hundred counting whole.
std::uint64_t goods_hundreds(const Ship& ship) {
    // 250 gives 3, and so does 300. Zero or less is answered before the cast, so a negative amount
    // cannot reach the unsigned type.
    float h = std::ceil(ship.cargo / 100.0F);
    return h <= 0.0F ? 0 : saturating_cast<std::uint64_t>(h);
}

// Widening the first term makes the whole sum 64 bits wide, so three large counts cannot wrap
// around.
std::uint64_t squads_of(const Ship& ship) {
    return std::uint64_t{ship.crew.squads[0]} + ship.crew.squads[1] + ship.crew.squads[2];
}

// The index alone is not enough: the list closes up when a treasure leaves, so an index chosen
// earlier may now point at another one. The kind must match as well.
Refusal check_treasure_index(const Scene& scene, ObjectId holder, const Cargo::Treasure& t) {
    std::optional<std::size_t> at = held_at(scene, holder, t.index);
    if (!at || scene.script.held[*at].second.kind != t.kind) return refuse(texts::not_there);
    return std::nullopt;
}

// This tests an exchange, not just an addition, because store_into_ship hands the receiver's
// present fitting back to the giver. When the source is null or not a ship, the test of the way
// back is skipped.
Refusal check_fitting(const Ship& ship, bool ram, std::uint8_t level, const Object* source) {
    std::size_t cls = ship_class(ship);
    std::uint8_t highest = ram ? order_tables::highest_ram[cls] : order_tables::highest_armour[cls];
    std::uint8_t current = ram ? ship.ram : ship.armour;
    if (level > highest) return refuse(ram ? texts::cannot_take_ram : texts::cannot_take_armour);
    // An equal level would only trade like for like. A lower level than the present one is
    // allowed.
    if (level == current) return refuse(texts::has_it);
    if (source != nullptr && source->ship) {
        std::size_t other = ship_class(*source->ship);
        std::uint8_t other_highest =
            ram ? order_tables::highest_ram[other] : order_tables::highest_armour[other];
        // If the receiver carries level 3 and the giving ship's class goes no higher than 2, the
        // old fitting could not go back, so the whole exchange is refused. A receiver with nothing
        // fitted has level 0 here and passes.
        if (other_highest < current) return refuse(texts::other_cannot_take);
    }
    return std::nullopt;
}

// Needs receiver.ship to be set, which check_load ensures by calling it only for HolderKind::Ship.
// The source may be missing: the goods branch refuses then, the fitting branches pass the null on
// to check_fitting, and the others do not look at it.
Refusal check_ship_load(const Scene& scene, const Object& receiver, ObjectId source_id,
                        const Cargo& cargo) {
    const Ship& ship = *receiver.ship;
    std::size_t cls = ship_class(ship);
    if (cls == 10 || cls == 11) return refuse(texts::takes_nothing);
    std::uint64_t squads = squads_of(ship);
    std::uint64_t goods = goods_hundreds(ship);
    const Object* source = object_by_id(scene.objects, source_id);
    return std::visit(
        [&](const auto& c) -> Refusal {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Cargo::Unit>) {
                // Classes 0 and 1 share one hold between goods and squads. With 250 goods and 2
                // squads aboard, 3 + 2 = 5 places are taken, so hold_places must be at least 6 for
                // one more squad.
                if (cls <= 1) {
                    if (c.item >= 3) return refuse(texts::carries_no_weapons);
                    if (goods + squads >= order_tables::hold_places[cls])
                        return refuse(texts::no_room_aboard);
                    return std::nullopt;
                }
                std::uint64_t used = squads + weapon_weights(receiver);
                std::uint64_t places = ship_class_table[cls].marines;
                // The comparison keeps the unsigned subtraction from wrapping to a huge number
                // when a ship is already over its limit. With 10 places and 9 used, 1 is free, so
                // an item of weight 2 is refused.
                std::uint64_t free = places > used ? places - used : 0;
                if (free < order_tables::arms_weight(c.item)) return refuse(texts::no_room_aboard);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Cargo::Treasure>) {
                if (ship.treasures.size() >= ship_class_table[cls].treasure_rooms)
                    return refuse(texts::no_treasure_room);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Cargo::Hero>) {
                // A hero already aboard is refused with the same text as a full ship, which keeps
                // a number from appearing twice in the list.
                if (ship.heroes.size() >= ship_class_table[cls].hero_rooms ||
                    contains(ship.heroes, c.hero))
                    return refuse(texts::no_hero_room);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Cargo::Goods>) {
                if (source == nullptr) return refuse(texts::no_such_object);
                if (!source->ship) return refuse(texts::no_goods);
                if (cls > 1) return refuse(texts::merchants_only);
                // There is one cargo_kind for the whole hold, so different goods cannot be mixed.
                // An empty hold accepts any kind, and store_into_ship then sets it.
                if (ship.cargo > 0.0F && ship.cargo_kind != source->ship->cargo_kind)
                    return refuse(texts::other_goods);
                // One free place is enough, because take_from_ship hands over at most a hundred at
                // a time. A ship with 50 aboard that gets 100 more holds 150 and goes from one
                // place to two.
                if (goods + squads >= order_tables::hold_places[cls])
                    return refuse(texts::no_room_aboard);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Cargo::Armour>) {
                return check_fitting(ship, false, c.kind, source);
            } else {
                return check_fitting(ship, true, c.kind, source);
            }
        },
        cargo.value);
}

// The link has no direction here: either party may be the giver. link_party may give an empty
// optional, which compares unequal to a real id, so a link with a missing party does not match.
bool linked_together(const Scene& scene, ObjectId from, ObjectId to) {
    return std::any_of(scene.orders.loads.begin(), scene.orders.loads.end(),
                       [&](const LoadLink& link) {
                           std::optional<ObjectId> a = link_party(scene, link.ship);
                           std::optional<ObjectId> b = link_party(scene, link.other);
                           return (a == from && b == to) || (a == to && b == from);
                       });
}

// A discard has no receiver, so it is enough that the holder is one of the two parties of some
// link.
bool linked(const Scene& scene, ObjectId holder) {
    return std::any_of(scene.orders.loads.begin(), scene.orders.loads.end(),
                       [&](const LoadLink& link) {
                           return link_party(scene, link.ship) == holder ||
                                  link_party(scene, link.other) == holder;
                       });
}

std::expected<CargoItem, std::string> not_there() {
    return std::unexpected(std::string(texts::not_there));
}

// Forts, treasure houses and stores all come here, since their treasures sit in the same held
// list. The record is copied before the erase destroys it, and the story_switch hook runs
// afterwards, so it sees a scene in which the holder no longer has the treasure.
std::expected<CargoItem, std::string> take_held(Scene& scene, ObjectId holder, std::size_t n) {
    std::optional<std::size_t> at = held_at(scene, holder, n);
    if (!at) return not_there();
    Treasure record = scene.script.held[*at].second;
    scene.script.held.erase(scene.script.held.begin() + static_cast<std::ptrdiff_t>(*at));
    if (auto story_switch = mission_hooks(scene).story_switch)
        story_switch(scene, holder, record.kind);
    return CargoItem{CargoItem::Treasure{record}};
}

std::expected<CargoItem, std::string> take_from_fort(Scene& scene, Object& fort,
                                                     const Cargo& cargo) {
    if (const auto* unit = std::get_if<Cargo::Unit>(&cargo.value)) {
        // These lists are a working copy. The removal takes effect only when set_fort_arms writes
        // them back to the fort.
        ArmsConditions lists = fort_arms_conditions(fort);
        // The item number is tested first because it guards the index into lists in the second
        // test.
        if (unit->item >= 9 || unit->piece >= lists[unit->item].size()) return not_there();
        auto& list = lists[unit->item];
        std::uint8_t condition = list[unit->piece];
        list.erase(list.begin() + unit->piece);
        set_fort_arms(fort, lists);
        return CargoItem{CargoItem::Unit{unit->item, condition}};
    }
    if (const auto* treasure = std::get_if<Cargo::Treasure>(&cargo.value))
        return take_held(scene, fort.id, treasure->index);
    return not_there();
}

// Removes a single fitting of exactly this level; others of the same level stay in the list.
std::expected<CargoItem, std::string> take_fitting(Scene& scene, ObjectId store, bool ram,
                                                   std::uint8_t level) {
    auto entry = scene.economy.fittings.find(store);
    if (entry == scene.economy.fittings.end()) return not_there();
    auto& list = ram ? entry->second.second : entry->second.first;
    auto found = std::find(list.begin(), list.end(), level);
    if (found == list.end()) return not_there();
    list.erase(found);
    // The entry goes only when both lists are empty. Taking the last armour while a ram is still
    // stored must keep it, or the ram would be lost with it.
    if (entry->second.first.empty() && entry->second.second.empty())
        scene.economy.fittings.erase(entry);
    if (ram) return CargoItem{CargoItem::Ram{level}};
    return CargoItem{CargoItem::Armour{level}};
}

// Treasure houses are served here too. The owner is copied at the start, so the hero hook below
// gets the side that held the place before the take.
std::expected<CargoItem, std::string> take_from_store(Scene& scene, Object& store,
                                                      const Cargo& cargo, bool worst) {
    ObjectId id = store.id;
    std::optional<Side> owner = store.owner;
    return std::visit(
        [&](const auto& c) -> std::expected<CargoItem, std::string> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Cargo::Unit>) {
                if (c.item >= 9) return not_there();
                Stock stock = settlement_stock(scene, id);
                auto& list = stock[c.item];
                if (list.empty()) return not_there();
                // The piece is chosen by its end of the list and c.piece is not consulted, unlike
                // in forts and ships. With conditions listed as 90, 60, 30 a transfer (worst
                // false) takes 90 and a discard (worst true) takes 30.
                std::uint8_t condition = worst ? list.back() : list.front();
                if (worst)
                    list.pop_back();
                else
                    list.erase(list.begin());
                // The stock above is a copy, so without this call the piece would be in the item
                // and still in the store.
                store_settlement_stock(scene, id, std::move(stock));
                return CargoItem{CargoItem::Unit{c.item, condition}};
            } else if constexpr (std::is_same_v<T, Cargo::Treasure>) {
                return take_held(scene, id, c.index);
            } else if constexpr (std::is_same_v<T, Cargo::Hero>) {
                auto entry = scene.script.site_heroes.find(id);
                if (entry == scene.script.site_heroes.end()) return not_there();
                auto found = std::find(entry->second.begin(), entry->second.end(), c.hero);
                if (found == entry->second.end()) return not_there();
                entry->second.erase(found);
                // Dropping the emptied entry happens before the hook runs, so the hook finds the
                // hero already gone from the site.
                if (entry->second.empty()) scene.script.site_heroes.erase(entry);
                if (auto hero_joined = mission_hooks(scene).hero_joined)
                    hero_joined(scene, owner, false, c.hero);
                return CargoItem{CargoItem::Hero{c.hero}};
            } else if constexpr (std::is_same_v<T, Cargo::Armour>) {
                return take_fitting(scene, id, false, c.kind);
            } else if constexpr (std::is_same_v<T, Cargo::Ram>) {
                return take_fitting(scene, id, true, c.kind);
            } else {
                // Goods are the one cargo left for this branch, and a store gives none.
                return std::unexpected(std::string(texts::no_goods));
            }
        },
        cargo.value);
}

std::expected<CargoItem, std::string> take_from_ship(Scene& scene, ObjectId id, const Cargo& cargo,
                                                     std::optional<Point> drop_at,
                                                     const GameData& data, SpriteTables& images) {
    // Neither dereference is tested here: take_cargo has already found the object and seen its
    // Ship part.
    Object& object = *object_by_id(scene.objects, id);
    Ship& ship = *object.ship;
    return std::visit(
        [&](const auto& c) -> std::expected<CargoItem, std::string> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Cargo::Armour>) {
                // The returned level comes from the request and not from the ship, so
                // check_transfer must have confirmed that the two are equal. The 0 left behind
                // also matters later: it is what ends an exchange in store_into_ship.
                ship.armour = 0;
                return CargoItem{CargoItem::Armour{c.kind}};
            } else if constexpr (std::is_same_v<T, Cargo::Ram>) {
                ship.ram = 0;
                return CargoItem{CargoItem::Ram{c.kind}};
            } else if constexpr (std::is_same_v<T, Cargo::Treasure>) {
                if (c.index >= ship.treasures.size()) return not_there();
                Treasure record = remove_cargo(ship, c.index);
                // A discard passes drop_at, and the treasure is then placed near that point. A
                // transfer leaves it empty, because the returned record goes to the other holder
                // instead.
                if (drop_at)
                    drop_treasure_near(scene, record, drop_at->x, drop_at->y, data, images);
                return CargoItem{CargoItem::Treasure{record}};
            } else if constexpr (std::is_same_v<T, Cargo::Hero>) {
                auto found = std::find(ship.heroes.begin(), ship.heroes.end(), c.hero);
                if (found == ship.heroes.end()) return not_there();
                ship.heroes.erase(found);
                return CargoItem{CargoItem::Hero{c.hero}};
            } else if constexpr (std::is_same_v<T, Cargo::Goods>) {
                if (!ship.cargo_kind) return std::unexpected(std::string(texts::no_goods));
                float a = ship.cargo;
                // The started hundred goes first, so that whole hundreds remain. From 250, h is 3,
                // kept is 200 and part is 50. The next take hands over 100 and keeps 100, and the
                // one after that has kept = 0 and empties the hold.
                float h = std::ceil(a / 100.0F);
                float kept = (h - 1.0F) * 100.0F;
                float part = a - kept;
                Resource kind = *ship.cargo_kind;
                if (kept <= 0.0F) {
                    // Amount and kind are cleared together, so an emptied hold no longer offers
                    // goods and is free to load another kind.
                    ship.cargo = 0.0F;
                    ship.cargo_kind.reset();
                } else {
                    ship.cargo = kept;
                }
                return CargoItem{CargoItem::Goods{kind, part}};
            } else {
                // This must run before the piece number is tested, because the number is a
                // position in ship.conditions as this call leaves it.
                fit_arms_conditions(object);
                if (c.item >= 9 || c.piece >= ship.conditions[c.item].size()) return not_there();
                auto& list = ship.conditions[c.item];
                std::uint8_t condition = list[c.piece];
                list.erase(list.begin() + c.piece);
                // A piece is recorded twice: by its condition in the list just shortened, and as a
                // squad count for items 0 to 2 or a weapon entry for 3 to 8. Both have to drop
                // together, or the ship would show a piece without a condition. The test for zero
                // keeps the unsigned count from wrapping.
                if (c.item < 3) {
                    auto& squads = ship.crew.squads[c.item];
                    if (squads > 0) --squads;
                } else if (object.combat) {
                    auto& weapons = object.combat->weapons;
                    // Searching from the back removes the last weapon of this kind. A reverse
                    // iterator's base() points one past its element, so std::next comes first to
                    // reach the element itself. With weapons 4, 5, 4 and item 4, the third entry
                    // is erased and 4, 5 remain.
                    auto last = std::find(weapons.rbegin(), weapons.rend(), c.item);
                    if (last != weapons.rend()) weapons.erase(std::next(last).base());
                }
                return CargoItem{CargoItem::Unit{c.item, condition}};
            }
        },
        cargo.value);
}

// Room is not tested here, so check_load must have agreed first. The parameter other is the holder
// that gave the item; it is used only for fittings, where the old one travels back to it.
void store_into_ship(Scene& scene, Object& object, ObjectId other, const CargoItem& item) {
    Ship& ship = *object.ship;
    ObjectId id = object.id;
    std::visit(
        [&](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, CargoItem::Unit>) {
                add_arms(object, i.kind, i.condition);
            } else if constexpr (std::is_same_v<T, CargoItem::Treasure>) {
                add_cargo(ship, i.record, object.owner);
            } else if constexpr (std::is_same_v<T, CargoItem::Hero>) {
                ship.heroes.push_back(i.number);
            } else if constexpr (std::is_same_v<T, CargoItem::Goods>) {
                // Overwriting the kind does no harm to goods already aboard, since check_ship_load
                // has refused a different kind for a loaded hold.
                ship.cargo_kind = i.kind;
                ship.cargo += i.amount;
            } else if constexpr (std::is_same_v<T, CargoItem::Armour>) {
                // The old level is saved before it is overwritten, then handed to the giver. When
                // a ship gives level 3 to one with level 1, the take has set the giver to 0, the
                // receiver becomes 3, and the giver gets 1. That inner call finds 0 on the giver
                // and sends nothing further, so the exchange ends after one return.
                std::uint8_t old = ship.armour;
                ship.armour = i.level;
                if (old != 0) store_cargo(scene, other, id, CargoItem{CargoItem::Armour{old}});
            } else {
                // Rams are exchanged in the same way; an old level of 0 means none was fitted and
                // nothing goes back.
                std::uint8_t old = ship.ram;
                ship.ram = i.level;
                if (old != 0) store_cargo(scene, other, id, CargoItem{CargoItem::Ram{old}});
            }
        },
        item.value);
}

// Goods have no branch here and would be dropped without notice, so callers depend on check_load,
// which refuses them for stores and treasure houses.
void store_into_store(Scene& scene, const Object& store, const CargoItem& item) {
    ObjectId id = store.id;
    std::optional<Side> owner = store.owner;
    std::visit(
        [&](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, CargoItem::Unit>) {
                // Kinds run from 0 to 8; a higher one would index past the stock lists, so it is
                // ignored.
                if (i.kind > 8) return;
                Stock stock = settlement_stock(scene, id);
                stock[i.kind].push_back(i.condition);
                store_settlement_stock(scene, id, std::move(stock));
            } else if constexpr (std::is_same_v<T, CargoItem::Armour>) {
                // The brackets create the entry for a store that has no fittings yet; take_fitting
                // removes it once both of its lists run empty.
                scene.economy.fittings[id].first.push_back(i.level);
            } else if constexpr (std::is_same_v<T, CargoItem::Ram>) {
                scene.economy.fittings[id].second.push_back(i.level);
            } else if constexpr (std::is_same_v<T, CargoItem::Treasure>) {
                deliver_to_building(scene, id, i.record);
            } else if constexpr (std::is_same_v<T, CargoItem::Hero>) {
                scene.script.site_heroes[id].push_back(i.number);
                // The hook runs for an arriving hero as well as for a leaving one, here once the
                // number is already in the site's list.
                if (auto hero_joined = mission_hooks(scene).hero_joined)
                    hero_joined(scene, owner, false, i.number);
            }
        },
        item.value);
}

} // namespace

// The order of held is kept, so position n in the result is the same treasure that held_at finds
// for n. A holder without treasures gives an empty list.
std::vector<Treasure> paired_values(const std::vector<std::pair<ObjectId, Treasure>>& held,
                                    ObjectId holder) {
    std::vector<Treasure> result;
    for (const auto& [id, treasure] : held)
        if (id == holder) result.push_back(treasure);
    return result;
}

// Asks whether the giver really has the cargo and may part with it; room at the receiver is left
// to check_load. An empty Refusal means yes.
Refusal check_transfer(const Scene& scene, ObjectId holder, const Cargo& cargo) {
    const Object* object = object_by_id(scene.objects, holder);
    if (object == nullptr) return refuse(texts::no_such_object);
    HolderKind kind = holder_kind(*object);
    if (kind == HolderKind::Fort) {
        if (const auto* t = std::get_if<Cargo::Treasure>(&cargo.value))
            return check_treasure_index(scene, holder, *t);
        if (const auto* unit = std::get_if<Cargo::Unit>(&cargo.value)) {
            // Mending holds back units only. The treasure branch has already returned by this
            // point, so treasures can leave a fort under repair.
            if (in_mending(scene, holder)) return refuse(texts::fort_repaired);
            ArmsConditions lists = fort_arms_conditions(*object);
            if (unit->item > 8 || unit->piece >= lists[unit->item].size())
                return refuse(texts::not_there);
            return std::nullopt;
        }
        return refuse(texts::not_there);
    }
    if (kind != HolderKind::Ship) {
        bool there = std::visit(
            [&](const auto& c) -> bool {
                using T = std::decay_t<decltype(c)>;
                auto fittings = scene.economy.fittings.find(holder);
                bool has_fittings = fittings != scene.economy.fittings.end();
                if constexpr (std::is_same_v<T, Cargo::Armour>) {
                    return has_fittings && contains(fittings->second.first, c.kind);
                } else if constexpr (std::is_same_v<T, Cargo::Ram>) {
                    return has_fittings && contains(fittings->second.second, c.kind);
                } else if constexpr (std::is_same_v<T, Cargo::Treasure>) {
                    // check_treasure_index returns a reason when the treasure is not there, so the
                    // negation turns an empty refusal into true.
                    return !check_treasure_index(scene, holder, c);
                } else if constexpr (std::is_same_v<T, Cargo::Hero>) {
                    auto heroes = scene.script.site_heroes.find(holder);
                    return heroes != scene.script.site_heroes.end() &&
                           contains(heroes->second, c.hero);
                } else if constexpr (std::is_same_v<T, Cargo::Unit>) {
                    // Only the count matters, not c.piece, which agrees with take_from_store
                    // choosing the piece itself.
                    auto counts = scene.economy.garrisons.find(holder);
                    return c.item <= 8 && counts != scene.economy.garrisons.end() &&
                           counts->second[c.item] > 0;
                } else {
                    return false;
                }
            },
            cargo.value);
        return there ? Refusal{} : refuse(texts::not_there);
    }
    const Ship& ship = *object->ship;
    // Class 11 gives up nothing, whatever the cargo, and check_ship_load refuses to load it as
    // well.
    if (ship_class(ship) == 11) return refuse(texts::argo_locked);
    bool there = std::visit(
        [&](const auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Cargo::Armour>) {
                // Level 0 stands for nothing fitted. Without the first test, a request for level 0
                // would match a bare ship and yield a fitting that does not exist.
                return c.kind != 0 && c.kind == ship.armour;
            } else if constexpr (std::is_same_v<T, Cargo::Ram>) {
                return c.kind != 0 && c.kind == ship.ram;
            } else if constexpr (std::is_same_v<T, Cargo::Treasure>) {
                return c.index < ship.treasures.size() && ship.treasures[c.index].kind == c.kind;
            } else if constexpr (std::is_same_v<T, Cargo::Hero>) {
                return contains(ship.heroes, c.hero);
            } else if constexpr (std::is_same_v<T, Cargo::Goods>) {
                return ship.cargo > 0.0F && ship.cargo_kind.has_value();
            } else {
                return c.item <= 8 && c.piece < ship_arms_conditions(*object)[c.item].size();
            }
        },
        cargo.value);
    return there ? Refusal{} : refuse(texts::not_there);
}

// Answers for the receiver alone. The source is passed on only for ships, where goods and fittings
// depend on what the other side is and carries.
Refusal check_load(const Scene& scene, ObjectId receiver_id, ObjectId source, const Cargo& cargo) {
    const Object* receiver = object_by_id(scene.objects, receiver_id);
    if (receiver == nullptr) return refuse(texts::no_such_object);
    switch (holder_kind(*receiver)) {
    case HolderKind::Fort:
        if (const auto* t = std::get_if<Cargo::Treasure>(&cargo.value)) {
            // Kinds up to 6 enter without a limit, higher ones only while held_count gives 0. So
            // kind 9 is accepted at a count of 0 and refused at 1, while kind 4 is accepted at
            // both.
            if (t->kind <= 6 || held_count(scene, receiver_id) == 0) return std::nullopt;
            return refuse(texts::no_treasure_room);
        }
        if (std::holds_alternative<Cargo::Hero>(cargo.value))
            return refuse(texts::no_heroes_in_forts);
        if (const auto* unit = std::get_if<Cargo::Unit>(&cargo.value)) {
            if (in_mending(scene, receiver_id)) return refuse(texts::fort_repaired);
            std::uint32_t used = weapon_weights(*receiver);
            // The limit may be reached but not passed: with 10 places and 8 used, a weight of 2
            // fits and 3 does not. An item above 8 is refused before its weight is looked up.
            if (unit->item > 8 || used + order_tables::arms_weight(unit->item) >
                                      order_tables::fort_places(receiver->kind.class_id))
                return refuse(texts::no_fort_room);
            return std::nullopt;
        }
        return refuse(texts::fort_units_only);
    case HolderKind::TreasureHouse:
        if (const auto* t = std::get_if<Cargo::Treasure>(&cargo.value)) {
            // The split by kind is the same as for a fort, but the higher kinds are let in up to a
            // count of 1 instead of 0.
            if (t->kind <= 6 || held_count(scene, receiver_id) < 2) return std::nullopt;
            return refuse(texts::no_treasure_room);
        }
        return refuse(texts::treasures_only);
    case HolderKind::Store:
        if (std::holds_alternative<Cargo::Unit>(cargo.value)) {
            // A stock repair at this site keeps units out until it is no longer listed; other
            // cargo is not affected by it.
            bool repairing =
                std::any_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                            [&](const StockRepair& r) { return r.site == receiver_id; });
            return repairing ? refuse(texts::repairing_stock) : Refusal{};
        }
        if (std::holds_alternative<Cargo::Goods>(cargo.value))
            return refuse(texts::goods_by_unload);
        if (const auto* t = std::get_if<Cargo::Treasure>(&cargo.value)) {
            // Kind 7 is free of the limit here, unlike in forts and treasure houses. From kind 8
            // upwards a count of 49 still passes and 50 does not.
            if (t->kind <= 7 || held_count(scene, receiver_id) < 50) return std::nullopt;
            return refuse(texts::no_treasure_room);
        }
        return std::nullopt;
    case HolderKind::Ship:
        return check_ship_load(scene, *receiver, source, cargo);
    }
    return std::nullopt;
}

// Removes the item at once and does not repeat the rules of check_transfer, so callers run that
// first. The worst flag reaches stores only, and drop_at with the two tables reaches ships only.
std::expected<CargoItem, std::string> take_cargo(Scene& scene, ObjectId holder, const Cargo& cargo,
                                                 bool worst, std::optional<Point> drop_at,
                                                 const GameData& data, SpriteTables& images) {
    Object* object = object_by_id(scene.objects, holder);
    if (object == nullptr) return std::unexpected(std::string(texts::no_such_object));
    switch (holder_kind(*object)) {
    case HolderKind::Fort:
        return take_from_fort(scene, *object, cargo);
    case HolderKind::Ship:
        return take_from_ship(scene, holder, cargo, drop_at, data, images);
    case HolderKind::TreasureHouse:
    case HolderKind::Store:
        return take_from_store(scene, *object, cargo, worst);
    }
    return not_there();
}

// Failure is not reported: a missing holder, or a hero handed to a fort, simply loses the item.
// That is why check_load has to pass before the item is taken.
void store_cargo(Scene& scene, ObjectId holder, ObjectId other, const CargoItem& item) {
    Object* object = object_by_id(scene.objects, holder);
    if (object == nullptr) return;
    switch (holder_kind(*object)) {
    case HolderKind::Fort:
        if (const auto* unit = std::get_if<CargoItem::Unit>(&item.value); unit && unit->kind <= 8) {
            ArmsConditions lists = fort_arms_conditions(*object);
            lists[unit->kind].push_back(unit->condition);
            set_fort_arms(*object, lists);
        } else if (const auto* t = std::get_if<CargoItem::Treasure>(&item.value)) {
            deliver_to_side(scene, holder, t->record);
        }
        return;
    case HolderKind::Ship:
        store_into_ship(scene, *object, other, item);
        return;
    case HolderKind::TreasureHouse:
    case HolderKind::Store:
        store_into_store(scene, *object, item);
        return;
    }
}

Refusal order_transfer(Scene& scene, ObjectId from, ObjectId to, const Cargo& cargo,
                       const GameData& data, SpriteTables& images) {
    if (Refusal refused = check_own_object(scene, from)) return refused;
    if (!linked_together(scene, from, to)) return refuse(texts::not_reloading_together);
    if (Refusal refused = check_transfer(scene, from, cargo)) return refused;
    if (Refusal refused = check_load(scene, to, from, cargo)) return refused;
    // From here on the giver has changed, and no later step puts the item back, so all tests of
    // the receiver stand above. The false picks the front piece of a store's list, and the empty
    // point keeps a ship's treasure off the map.
    std::expected<CargoItem, std::string> item =
        take_cargo(scene, from, cargo, false, std::nullopt, data, images);
    if (!item) return item.error();
    store_cargo(scene, to, from, *item);
    return std::nullopt;
}

// Follows the same path as a transfer but without a receiver: check_load is left out, and the item
// taken is let go when the function ends.
Refusal order_discard(Scene& scene, ObjectId holder, const Cargo& cargo, const GameData& data,
                      SpriteTables& images) {
    if (Refusal refused = check_own_object(scene, holder)) return refused;
    if (!linked(scene, holder)) return refuse(texts::not_reloading);
    if (Refusal refused = check_transfer(scene, holder, cargo)) return refused;
    const Object& object = *object_by_id(scene.objects, holder);
    // Only take_from_ship makes use of a point, so for other holders it stays empty. The position
    // is copied before the take begins to change the scene.
    std::optional<Point> drop_at;
    if (object.ship) drop_at = Point{object.x, object.y};
    std::expected<CargoItem, std::string> item =
        take_cargo(scene, holder, cargo, true, drop_at, data, images);
    if (!item) return item.error();
    return std::nullopt;
}

} // namespace saltmarch
