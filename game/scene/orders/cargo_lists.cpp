/*
 * Builds the flat list of slots that the panel shows for one holder. The holder's id is looked up
 * once, and the object found goes to the ship builder, the fortress builder or the store builder,
 * tested in that order. The builders append filled slots through shared helpers, and those for
 * ships and forts then add empty slots for the room left. Arms and treasures are identified by
 * their position in the holder's own vectors, so a list fits the scene as it stood when the list
 * was built and must be rebuilt once the load changes.
 */
#include "game/scene/orders/cargo_lists.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/economy/cargo_transfer.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/order_tables.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch::load_panel {

namespace {

// Slots and panel counts are bytes: lists taken from a damaged saved game
// are shown up to what a byte counts.
constexpr std::size_t byte_limit = 256;

// Clamps where a plain cast would wrap: 300 becomes 255, not 44.
std::uint8_t byte_of(std::size_t n) {
    return static_cast<std::uint8_t>(std::min<std::size_t>(n, 255));
}

Entry slot(std::uint8_t cat, std::uint8_t sub, std::uint8_t flags) {
    Entry entry{};
    entry.cat = cat;
    entry.sub = sub;
    entry.flags = flags;
    return entry;
}

// Here j is the piece's position among pieces of its own kind, not its position in the finished
// list.
Entry piece(std::uint8_t kind, std::size_t j, std::uint8_t flags, std::uint8_t condition) {
    Entry entry = slot(1, kind, flags);
    entry.cargo = Cargo{Cargo::Unit{kind, byte_of(j)}};
    entry.bar = condition;
    return entry;
}

// The bound last_kind is inclusive, so 2 covers three kinds and 8 covers nine. Stopping at 256
// pieces of a kind keeps the highest position at 255, so byte_of never gives two pieces the same
// index.
void add_pieces(std::vector<Entry>& list, const ArmsConditions& lists, std::size_t last_kind,
                std::uint8_t flags) {
    for (std::size_t k = 0; k <= last_kind; ++k) {
        std::size_t count = std::min(lists[k].size(), byte_limit);
        for (std::size_t j = 0; j < count; ++j)
            list.push_back(piece(static_cast<std::uint8_t>(k), j, flags, lists[k][j]));
    }
}

// With bar false the entry's bar stays unset, which is different from a bar of zero.
void add_treasures(std::vector<Entry>& list, const std::vector<Treasure>& treasures, bool bar) {
    std::size_t count = std::min(treasures.size(), byte_limit);
    for (std::size_t i = 0; i < count; ++i) {
        Entry entry = slot(64, treasures[i].kind, 2);
        entry.cargo = Cargo{Cargo::Treasure{byte_of(i), treasures[i].kind}};
        if (bar) entry.bar = 100;
        list.push_back(entry);
    }
}

// A hero is identified by its own byte and not by a position, so the list needs no cut at 256.
void add_heroes(std::vector<Entry>& list, const std::vector<std::uint8_t>& heroes) {
    for (std::uint8_t hero : heroes) {
        Entry entry = slot(32, hero, 2);
        entry.cargo = Cargo{Cargo::Hero{hero}};
        list.push_back(entry);
    }
}

// Gives one of two views: the header and contents of an opened folder, or the closed store with
// its nine arms kinds and two folders.
std::vector<Entry> store_items(const Scene& scene, ObjectId id, std::optional<FolderKey> open) {
    std::vector<Entry> list;
    auto fittings = scene.economy.fittings.find(id);
    // The fallbacks are named locals because the references chosen below must stay valid until the
    // function returns. Using find leaves the const scene without a new record for an id that has
    // none.
    const Fittings empty_fittings{};
    const Fittings& fitted =
        fittings == scene.economy.fittings.end() ? empty_fittings : fittings->second;
    auto heroes_entry = scene.script.site_heroes.find(id);
    const std::vector<std::uint8_t> no_heroes{};
    const std::vector<std::uint8_t>& heroes =
        heroes_entry == scene.script.site_heroes.end() ? no_heroes : heroes_entry->second;
    std::vector<Treasure> treasures = paired_values(scene.script.held, id);

    if (open) {
        // The flags 18 are 16 + 2. The header comes first and repeats the opened key, with no
        // cargo of its own.
        list.push_back(slot(open->first, open->second, 18));
        if (open->first == 8) {
            for (std::uint8_t level : fitted.first) {
                Entry entry = slot(2, level, 2);
                entry.cargo = Cargo{Cargo::Armour{level}};
                list.push_back(entry);
            }
            for (std::uint8_t level : fitted.second) {
                // Rams are numbered from 3 in sub, so level 2 shows as 5, while the cargo keeps
                // the plain level 2.
                Entry entry = slot(4, static_cast<std::uint8_t>(level + 3), 2);
                entry.cargo = Cargo{Cargo::Ram{level}};
                list.push_back(entry);
            }
        } else {
            add_treasures(list, treasures, false);
            add_heroes(list, heroes);
        }
        return list;
    }

    Stock stock = settlement_stock(scene, id);
    // All pieces of a kind share one slot: count holds the total, while bar and cargo describe the
    // first piece. A kind with no pieces keeps its slot, but as a fixed one without bar or cargo.
    auto stock_slot = [&](std::uint8_t k) {
        const auto& pieces = stock[k];
        Entry entry = slot(1, k, pieces.empty() ? 1 : 2);
        entry.count = static_cast<std::uint32_t>(pieces.size());
        if (!pieces.empty()) {
            entry.cargo = Cargo{Cargo::Unit{k, 0}};
            entry.bar = pieces.front();
        }
        return entry;
    };
    // The flags are 4 + 1 for an empty folder and 4 + 2 for one with contents.
    auto folder = [](std::uint8_t cat, std::size_t count) {
        Entry entry = slot(cat, 0, count == 0 ? 5 : 6);
        entry.count = static_cast<std::uint32_t>(std::min<std::size_t>(count, 0xFFFFFFFFU));
        return entry;
    };
    // The order is part of the layout: three kinds, a folder, three kinds, a folder, three kinds.
    // The folders therefore stand at positions 3 and 7 of eleven entries, whatever is in stock.
    for (std::uint8_t k = 0; k < 3; ++k)
        list.push_back(stock_slot(k));
    list.push_back(folder(8, fitted.first.size() + fitted.second.size()));
    for (std::uint8_t k = 3; k < 6; ++k)
        list.push_back(stock_slot(k));
    list.push_back(folder(128, treasures.size() + heroes.size()));
    for (std::uint8_t k = 6; k < 9; ++k)
        list.push_back(stock_slot(k));
    return list;
}

} // namespace

// The index must be valid for scene.objects; an object without a ship part gives an empty list.
std::vector<Entry> ship_load_items(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    std::vector<Entry> list;
    if (!object.ship) return list;
    const Ship& ship = *object.ship;
    // The remainder keeps c within 0 to 11 for the table lookups: kind 14 is treated as class 2.
    std::size_t c = ship.kind % 12;
    ArmsConditions lists = ship_arms_conditions(object);
    if (c >= 2) {
        add_pieces(list, lists, 8, 2);
        // Room is counted in weight, not in pieces. With five places, one piece of weight 2 gives
        // one filled slot and three empty ones.
        std::uint64_t used = 0;
        for (std::size_t k = 0; k < 9; ++k)
            used += lists[k].size() * order_tables::arms_weight(static_cast<std::uint32_t>(k));
        // Classes 8, 9 and 10 show an extra arm of kind 9, 10 or 11. Its flags 10 are 8 + 2, it
        // has no cargo, and it uses up one place.
        if (c == 8 || c == 9 || c == 10) {
            Entry builtin = slot(1, static_cast<std::uint8_t>(c + 1), 10);
            builtin.bar = 100;
            list.push_back(builtin);
            ++used;
        }
        for (; used < ship_class_table[c].arms_places; ++used)
            list.push_back(slot(1, 255, 1));
        if (order_tables::armour_slot[c] != 0) {
            // A class with this slot shows it even at armour level 0, but then without a cargo.
            // The ram slot below works the same way.
            Entry armour = slot(2, ship.armour, 2);
            if (ship.armour != 0) armour.cargo = Cargo{Cargo::Armour{ship.armour}};
            list.push_back(armour);
        }
        if (order_tables::ram_slot[c] != 0) {
            Entry ram = slot(4, static_cast<std::uint8_t>(ship.ram + 3), 2);
            if (ship.ram != 0) ram.cargo = Cargo{Cargo::Ram{ship.ram}};
            list.push_back(ram);
        }
    } else {
        add_pieces(list, lists, 2, 2);
        if (ship.cargo_kind && ship.cargo > 0.0F) {
            // One slot stands for up to 100 units of goods. A cargo of 250 gives three slots with
            // bars 100, 100 and 50.
            std::uint64_t n = saturating_cast<std::uint64_t>(std::ceil(ship.cargo / 100.0F));
            n = std::min<std::uint64_t>(n, order_tables::hold_places[c]);
            for (std::uint64_t j = 0; j < n; ++j) {
                float rest = std::max(ship.cargo - 100.0F * static_cast<float>(j), 0.0F);
                Entry goods = slot(16, static_cast<std::uint8_t>(*ship.cargo_kind), 2);
                goods.bar = round_half_away<std::uint8_t>(std::min(rest, 100.0F));
                // The goods are one cargo, so just the last slot carries it.
                if (j + 1 == n) goods.cargo = Cargo{Cargo::Goods{}};
                list.push_back(goods);
            }
        }
        // Arms pieces already in the list take hold places too, so the padding counts the whole
        // list.
        while (list.size() < order_tables::hold_places[c])
            list.push_back(slot(16, 0, 1));
    }
    std::size_t treasure_places = ship_class_table[c].treasure_rooms;
    std::size_t hero_places = ship_class_table[c].hero_rooms;
    if (treasure_places + hero_places > 0) {
        // Spacers make the treasure rooms start at position 7 when the slots before them are fewer
        // than seven.
        while (list.size() < 7)
            list.push_back(slot(0, 0, 0));
        add_treasures(list, ship.treasures, true);
        for (std::size_t i = ship.treasures.size(); i < treasure_places; ++i)
            list.push_back(slot(64, 0, 1));
        add_heroes(list, ship.heroes);
        for (std::size_t i = ship.heroes.size(); i < hero_places; ++i)
            list.push_back(slot(32, 0, 1));
    }
    // Setting the bit keeps the other flags: 2 becomes 10 and 1 becomes 9.
    if (c == 11)
        for (Entry& entry : list)
            entry.flags = static_cast<std::uint8_t>(entry.flags | 8);
    return list;
}

std::vector<Entry> building_load_items(const Scene& scene, std::size_t index) {
    const Object& fort = scene.objects[index];
    std::vector<Entry> list;
    bool mending = std::find(scene.orders.mending.begin(), scene.orders.mending.end(), fort.id) !=
                   scene.orders.mending.end();
    // While the fort is on the mending list its arms are shown as fixed instead of movable.
    add_pieces(list, fort_arms_conditions(fort), 8, mending ? 1 : 2);
    std::uint64_t used = 0;
    if (fort.combat)
        for (std::uint8_t kind : fort.combat->weapons)
            used += order_tables::arms_weight(kind);
    // A load heavier than the places adds no empty slots, since the loop starts past its end.
    std::uint64_t places = order_tables::fort_places(fort.kind.class_id);
    for (std::uint64_t i = used; i < places; ++i)
        list.push_back(slot(1, 255, 1));
    std::vector<Treasure> treasures = paired_values(scene.script.held, fort.id);
    add_treasures(list, treasures, false);
    // A fort without treasures still shows one empty treasure slot.
    if (treasures.empty()) list.push_back(slot(64, 0, 1));
    return list;
}

// An unknown holder gives an empty list. The opened folder matters to the store view alone; ships
// and forts ignore it.
std::vector<Entry> load_lists(const Scene& scene, ObjectId holder, std::optional<FolderKey> open) {
    std::optional<std::size_t> index = find_object(scene.objects, holder);
    if (!index) return {};
    const Object& object = scene.objects[*index];
    if (object.ship) return ship_load_items(scene, *index);
    if (is_fortress(scene, holder)) return building_load_items(scene, *index);
    return store_items(scene, holder, open);
}

} // namespace saltmarch::load_panel
