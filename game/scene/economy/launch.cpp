/*
 * Takes orders for new ships and turns them into ship objects in two steps. start_ship settles
 * arming, price and stock, then either queues a paid ShipOrder while the yard cannot launch, or
 * appends a Launch to scene.economy.launches. launch_new_ships later drains that list, tests each
 * cell and adds the ships that pass to scene.objects with zero hull and a Build record. The Launch
 * entry carries the order from one step to the other, so price, arming, heading and the argo flag
 * must be set in it.
 */
#include "game/scene/economy/launch.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace saltmarch {

namespace {

// start_ship draws an index below 3 into this array, so that bound has to change along with the
// number of voices.
constexpr std::array<std::string_view, 3> yard_voices{"re_o2a", "re_o4a", "re_o6a"};
constexpr std::uint32_t stop_bit = 0x2000;

bool arming_holds_anything(const Arming& arming) {
    return !arming.items.empty() || !arming.conditions.empty() || arming.armour != 0 ||
           arming.ram != 0;
}

// For a waiting order the order itself decides and with_arming is ignored. start_ship queues with
// default_arming set to its own decision and no arming, so the same answer comes out when the
// order is started: true stays true, and false finds no arming and stays false.
bool decide_arming(const ShipOrder* queued, bool with_arming) {
    if (queued == nullptr) return with_arming;
    if (queued->default_arming) return true;
    return queued->arming && arming_holds_anything(*queued->arming);
}

// Names the full price, not the shortfall: a purse of 250 amber facing a price of 300 is told 300.
Refusal not_enough(std::uint32_t amber, std::uint32_t fish) {
    return fmt::format("Not enough resources: {} amber and {} fish needed", amber, fish);
}

// Facings 2 and 6 give heading 6, the others 0; launch_new_ships turns these into picture 40 and
// picture 0.
std::uint8_t launch_heading(const Object& yard) {
    std::uint32_t facing = yard.word(10);
    return facing == 2 || facing == 6 ? 6 : 0;
}

void apply_arming(Object& ship, const Arming& arming) {
    if (!ship.combat || !ship.ship) return;
    Ship& s = *ship.ship;
    s.crew.squads = {};
    for (std::uint8_t item : arming.items)
        if (item < 3) ++s.crew.squads[item];
    // Kinds 0 and 1 take only squads, armour and ram from the arming; their weapons and conditions
    // stay as new_object made them.
    if (s.kind != 0 && s.kind != 1) {
        ship.combat->weapons = weapon_items_of(arming.items);
        s.conditions = {};
        for (std::size_t k = 0; k < arming.items.size(); ++k) {
            // Condition k belongs to item k and is filed under the item's number, with 100 for a
            // missing one. Items {1, 1} with conditions {80} give slot 1 the list 80, 100.
            std::uint8_t item = arming.items[k];
            if (item >= s.conditions.size()) continue;
            s.conditions[item].push_back(k < arming.conditions.size() ? arming.conditions[k] : 100);
        }
    }
    s.armour = arming.armour;
    s.ram = arming.ram;
}

} // namespace

bool launch_cell_usable(const Scene& scene, Cell cell, std::uint32_t ship_class) {
    if (!in_map(scene, cell.x, cell.y)) return false;
    const TerrainGrid& t = scene.map.terrain;
    std::size_t i = static_cast<std::size_t>(cell.y) * t.width + static_cast<std::size_t>(cell.x);
    // A cell on the map but outside the terrain grid reads as word 0, which passes the terrain
    // test below.
    std::uint32_t word = cell.x < static_cast<std::int64_t>(t.width) &&
                                 cell.y < static_cast<std::int64_t>(t.height) && i < t.words.size()
                             ? t.words[i]
                             : 0;
    // Bits 4 to 7 hold the kind, and bit 3 blocks the cell for every class. Word 0x30 is kind 3:
    // class 2 is turned away, class 0 is not. Word 0x38 is refused to both.
    std::uint32_t kind = (word >> 4) & 0xF;
    bool deep = ship_class == 2 || ship_class == 3 || ship_class == 5;
    if ((word & 8) != 0 || (kind >= 4 && kind <= 6) || (deep && kind == 3)) return false;
    return std::none_of(scene.objects.begin(), scene.objects.end(),
                        [cell](const Object& o) { return occupied_cell(o) == cell; });
}

Refusal start_ship(Scene& scene, ObjectId yard_id, std::uint8_t ship_class, bool argo, bool pay,
                   const ShipOrder* queued, bool with_arming) {
    std::optional<std::size_t> yard_index = find_object(scene.objects, yard_id);
    if (!yard_index || !scene.objects[*yard_index].owner) return refuse("No such shipyard");
    // This reference is used down to the sound event at the end, so nothing called in between may
    // add, remove or sort scene.objects.
    const Object& yard = scene.objects[*yard_index];
    Side owner = *yard.owner;
    std::optional<ObjectId> settlement = serving_settlement(scene, yard_id);
    if (!settlement) return std::nullopt;

    bool arm = decide_arming(queued, with_arming);
    ShipOffer offer = ship_offer(scene, yard_id, ship_class, arm);

    if (yard_launch_state(scene, *yard_index, false, ship_class) != 0) {
        // A waiting order is paid now, whatever the pay flag says; the stock
        // is only drawn on when the ship starts.
        if (!purse_holds(scene, owner, offer.amber, offer.fish))
            return not_enough(offer.amber, offer.fish);
        pay_directly(scene, owner, offer.amber, offer.fish);
        scene.economy.ship_orders.push_back(ShipOrder{.site = yard_id,
                                                      .ship = ship_class,
                                                      .argo = argo,
                                                      .default_arming = arm,
                                                      .arming = std::nullopt,
                                                      .paid = {offer.amber, offer.fish}});
        scene.economy.yard_clocks[yard_id] = 0;
        return std::nullopt;
    }

    if (pay) {
        if (!purse_holds(scene, owner, offer.amber, offer.fish))
            return not_enough(offer.amber, offer.fish);
        // Widened before the minus sign: negating an unsigned 300 would wrap to 4294966996 and
        // credit the purse instead of charging it.
        credit_purse(scene, owner, -std::int64_t{offer.amber}, -std::int64_t{offer.fish});
    }
    // From here on nothing refuses, so a refused order leaves stock, fittings and permit
    // untouched. A queued Argo likewise keeps the permit until it is really started.
    store_settlement_stock(scene, *settlement, offer.stock);
    store_fittings(scene, *settlement, offer.fittings);
    if (argo && scene.is_human(owner)) clear_permit(scene, argus_permit);

    std::optional<Cell> front = building_front_cell(scene.objects, *yard_index);
    scene.economy.launches.push_back(Launch{.arming = offer.arming,
                                            .owner = owner,
                                            .cell = front.value_or(Cell{}),
                                            .heading = launch_heading(yard),
                                            .price = {offer.amber, offer.fish},
                                            .yard = yard_id,
                                            .argo = argo,
                                            .ship_class = ship_class});
    // Tied to pay, so a start that is not charged here stays silent. The draw advances gull_rng
    // only when a voice is played; loosening the condition would shift later draws from it.
    if (pay && scene.is_human(owner) && (owner.nation == 1 || owner.nation == 3)) {
        std::uint32_t voice = draw_below(scene.tick.gull_rng, 3);
        scene.tick.sound_events.push_back(
            SoundEvent{std::string(yard_voices[voice]), yard.x, yard.y, owner_seat(scene, owner)});
    }
    return std::nullopt;
}

void launch_new_ships(Scene& scene, const GameData&, SpriteTables&) {
    // The list is taken out whole; the clear makes the moved-from vector certain to be empty.
    std::vector<Launch> launches = std::move(scene.economy.launches);
    scene.economy.launches.clear();
    for (const Launch& entry : launches) {
        if (!launch_cell_usable(scene, entry.cell, entry.ship_class)) continue;
        // Worked out anew for each entry, because the ship added by the previous one already holds
        // the id found then. A scene without objects starts at 1.
        ObjectId id = ObjectId{1};
        for (const Object& o : scene.objects)
            id = std::max(id, id_after(o.id));
        std::uint32_t nation = entry.owner ? entry.owner->nation : 0;
        std::uint32_t player = entry.owner ? entry.owner->player : 0;
        ObjectRecord record;
        record.class_id = 200;
        record.id = id.value;
        record.fields = {200,
                         1,
                         nation,
                         player,
                         0,
                         nation,
                         player,
                         entry.ship_class,
                         0xFFFFFFFFU,
                         static_cast<std::uint32_t>(entry.cell.x),
                         static_cast<std::uint32_t>(entry.cell.y),
                         entry.heading,
                         100};
        auto made = new_object(tick_animations(scene), record);
        if (!made) {
            std::fputs(fmt::format("could not build ship: {}\n", made.error().display()).c_str(),
                       stderr);
            continue;
        }
        // new_object can also succeed without giving an object; that entry is skipped with no
        // message.
        if (!*made) continue;
        Object ship = std::move(**made);
        if (entry.arming) apply_arming(ship, *entry.arming);
        std::int32_t frame = entry.heading == 6 ? 40 : 0;
        auto frames = load_ship_animation(tick_animations(scene), entry.ship_class, nation,
                                          entry.ship_class == 2 && entry.argo);
        // Without pictures the ship keeps what new_object gave it, and the empty test also
        // prevents a division by zero. The added half aims at the middle of a picture: frame 40 of
        // 80 gives 40.5 / 80 = 0.50625.
        if (frames && !frames->empty()) {
            ship.frames = std::move(*frames);
            ship.fixed_frame =
                (static_cast<float>(frame) + 0.5F) / static_cast<float>(ship.frames.size());
        }
        // Done after apply_arming, so the ship has its full fit from the start but no hull yet.
        // Assigning caps replaces the whole set with the single stop bit.
        if (ship.combat) ship.combat->hull = 0.0F;
        if (ship.ship) {
            ship.ship->caps = stop_bit;
            ship.ship->argo = entry.ship_class == 2 && entry.argo;
            Build build;
            build.yard = entry.yard;
            build.since = new_build_since;
            build.frame = frame;
            build.price = entry.price;
            build.pictures_ready = true;
            ship.ship->build = build;
        }
        // Copied first because ship is moved from on the next line and sorting may then place it
        // elsewhere in the vector.
        Point at{ship.x, ship.y};
        scene.objects.push_back(std::move(ship));
        sort_objects(scene.objects);
        scene.tick.sound_events.push_back(SoundEvent{"bildsh3", at.x, at.y});
    }
}

} // namespace saltmarch
