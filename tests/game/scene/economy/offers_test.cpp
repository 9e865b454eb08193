// Ship class checks and offers, sale values and sales of pieces, upgrade
// prices and the stock repair.

#include "economy_world.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "tests/support/computer_match.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

using test::greek;

// Each expectation names the one refusal that comes back first, so the texts pin the order of the
// checks as well as their results. The plain settlement of type 50 with a yard is enough for class
// 0 but not for class 1.
TEST(ShipOffers, ClassChecksInTheirOrder) {
    Scene scene = test::settlement_with({58}, 50);
    EXPECT_EQ(check_ship_class(scene, greek, 0), std::nullopt);
    EXPECT_EQ(check_ship_class(scene, greek, 1), "Merchant needs more buildings");
    EXPECT_EQ(check_ship_class(scene, greek, 3), "Bomber needs armour studied at the sage school");
    EXPECT_EQ(check_ship_class(scene, greek, 5), "Rammer needs rams studied at the sage school");
    EXPECT_EQ(check_ship_class(scene, greek, 9),
              "Quick Lime Ship must be studied at the sage school first");
    EXPECT_EQ(check_ship_class(scene, greek, 12), "No such ship class");
    // The cast comes before the shift so that the mask is as wide as the permits: the complement
    // then clears bit 38 alone and keeps every higher bit set.
    scene.mission.permits &= ~(uint128{1} << 38);
    EXPECT_EQ(check_ship_class(scene, greek, 0), "Boat cannot be built yet");
    // The permit concerns the acting side only.
    for (Object& o : scene.objects)
        o.owner = test::persian;
    // The buildings had to change hands first, since a side without them would be refused for that
    // reason and the permit would not be tested.
    EXPECT_EQ(check_ship_class(scene, test::persian, 0), std::nullopt);

    // A Town meets the Merchant's need; a Dock stands for a Shipyard; a
    // building still going up does not count.
    Scene town = test::settlement_with({59});
    EXPECT_EQ(check_ship_class(town, greek, 1), std::nullopt);
    // Buildings beside the settlement take ids from 2 in the order listed, so this marks the Dock
    // as unfinished while the Town, id 1, still stands.
    town.economy.constructions.push_back(test::going_up_at(ObjectId{2}));
    EXPECT_EQ(check_ship_class(town, greek, 1), "Merchant needs more buildings");
}

// The check that reads the buildings once for many classes gives the plain
// check's answer for every class and side: with and without each needed
// building, with one still going up, and with the buildings another side's;
// and it reads them only for a class that passes every other check.
TEST(ShipOffers, ClassCheckWithHeldBuildingsMatchesThePlainOne) {
    // The checks at the end of the test pick scenes by their index (1, 3, 4 and 6), so a new scene
    // belongs at the end of the list.
    std::vector<Scene> scenes;
    scenes.push_back(test::settlement_with({}, 50));
    scenes.push_back(test::settlement_with({58}, 50));
    scenes.push_back(test::settlement_with({59}));
    scenes.push_back(test::settlement_with({58, 55, 56}));
    scenes.push_back(test::settlement_with({58, 55, 56}));
    // Id 3 is the Workshop here: 58 has id 2, 55 has id 3 and 56 has id 4.
    scenes.back().economy.constructions.push_back(test::going_up_at(ObjectId{3}));
    scenes.push_back(test::settlement_with({59, 56}));
    scenes.back().economy.constructions.push_back(test::going_up_at(ObjectId{2}));
    scenes.push_back(test::settlement_with({58, 55, 56}));
    for (Object& o : scenes.back().objects)
        o.owner = test::persian;
    const std::vector<std::optional<Side>> sides{greek, test::persian, std::nullopt};
    for (std::size_t k = 0; k < scenes.size(); ++k)
        for (const std::optional<Side>& side : sides) {
            // One cache serves all classes of a single scene and side. It must start empty for
            // each pair, or the answers would come from the buildings of the side or scene before.
            std::optional<HeldBuildings> held;
            for (std::uint32_t c = 0; c <= 12; ++c)
                EXPECT_EQ(ship_class_open(scenes[k], side, c, held),
                          !check_ship_class(scenes[k], side, c))
                    << "scene " << k << " class " << c;
            // Class 0 needs nothing studied, so it always reaches the buildings.
            ASSERT_TRUE(held.has_value());
            // A separate read shows that the cache was filled for this side. Class 12 does not
            // exist, so the loop above also covers a number that is refused outright.
            const HeldBuildings fresh = held_buildings(scenes[k], side);
            EXPECT_EQ(held->settlement, fresh.settlement);
            EXPECT_EQ(held->smithy, fresh.smithy);
        }
    {
        // A class refused before the buildings leaves them unread.
        std::optional<HeldBuildings> held;
        // Class 9 fails on its missing study and class 12 on its number, so the same empty cache
        // can be passed to both and must still be empty after each.
        EXPECT_FALSE(ship_class_open(scenes[1], greek, 9, held));
        EXPECT_FALSE(held.has_value());
        EXPECT_FALSE(ship_class_open(scenes[1], greek, 12, held));
        EXPECT_FALSE(held.has_value());
    }
    const HeldBuildings full = held_buildings(scenes[3], greek);
    EXPECT_TRUE(full.settlement && full.town && full.yard && full.workshop && full.smithy);
    // Only the unfinished Workshop drops out; the finished yard and Smithy of the same settlement
    // still count.
    const HeldBuildings going_up = held_buildings(scenes[4], greek);
    EXPECT_TRUE(going_up.yard && going_up.smithy);
    EXPECT_FALSE(going_up.workshop);
    EXPECT_FALSE(held_buildings(scenes[6], greek).settlement);
}

// Through the computers' match, whose sides put up yards and settlement
// buildings, sell, lose and take them while the list is sorted every step:
// what a side holds is what a walk asking every object finds.
TEST(ShipOffers, TheComputersMatchHoldsTheBuildingsAWalkFinds) {
    test::ComputerMatch match;
    const Scene& scene = match.scene;
    // The reference answer is worked out from the object list alone, with nothing kept between
    // calls, so it cannot repeat a stale result of the function under test.
    const auto walked = [&](std::optional<Side> side) {
        HeldBuildings held;
        for (const Object& o : scene.objects) {
            const auto* building = std::get_if<ObjectKind::Building>(&o.kind.value);
            // The last condition matters when no side is asked for: an empty owner equals an empty
            // side, so without it ownerless buildings would count as held.
            if (building == nullptr || o.owner != side || !o.owner) continue;
            const std::uint32_t type = building->type;
            if (!is_settlement_building(type) || under_construction(scene, o.id)) continue;
            held.settlement = held.settlement || is_settlement(type);
            held.town = held.town || is_type(type, BuildingType::Town);
            held.yard = held.yard || is_yard(type);
            held.workshop = held.workshop || is_type(type, BuildingType::Workshop);
            held.smithy = held.smithy || is_type(type, BuildingType::Smithy);
        }
        return held;
    };
    const auto word = [](const HeldBuildings& h) {
        return std::array{h.settlement, h.town, h.yard, h.workshop, h.smithy};
    };
    const std::vector<std::optional<Side>> sides{Side{1, 0}, Side{3, 0}, std::nullopt};
    // The holdings before the first tick are the baseline that the count of changes below is
    // measured against.
    std::vector<std::array<bool, 5>> first;
    for (const std::optional<Side>& side : sides)
        first.push_back(word(walked(side)));
    const std::uint32_t steps = test::optimised_build ? 3000 : 600;
    std::size_t changed = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        for (std::size_t k = 0; k < sides.size(); ++k) {
            SCOPED_TRACE(step);
            const std::array<bool, 5> fresh = word(walked(sides[k]));
            EXPECT_EQ(word(held_buildings(scene, sides[k])), fresh);
            // This counts the steps on which a side differs from its start, not the separate
            // changes: a holding that changes at step 10 of 600 and stays changed adds 590.
            changed += static_cast<std::size_t>(fresh != first[k]);
        }
    }
    // The sides' holdings moved during the run, so the answers were asked
    // of lists that changed.
    EXPECT_GT(changed, 0U);
}

TEST(ShipOffers, AffordabilityCountsTheClassPriceOnly) {
    Scene scene = test::settlement_with({58});
    // One amber short with exactly enough fish: the refusal still names both prices. At 400 amber
    // the same order passes, so a purse equal to the price is enough.
    scene.sides.amber = 399;
    scene.sides.fish = 200;
    EXPECT_EQ(check_ship_affordable(scene, greek, 1),
              "Not enough resources: 400 amber and 200 fish needed");
    // A short purse does not close the button.
    EXPECT_TRUE(human_ship_class_open(scene, 1));
    scene.sides.amber = 400;
    EXPECT_EQ(human_ship_affordable(scene, 1), std::nullopt);
    // With the human's seat in this state both calls refuse, although the purse and the buildings
    // would still do.
    scene.sides.human.state = 2;
    EXPECT_EQ(human_ship_affordable(scene, 1), "No player");
    EXPECT_FALSE(human_ship_class_open(scene, 1));
}

TEST(ShipOffers, OffersArmFromTheYardsSettlement) {
    Scene scene = test::settlement_with({58});
    // The offer is asked of the yard, id 2, but reports the settlement it belongs to, id 1, whose
    // stock is what arms the ship.
    ShipOffer royal = ship_offer(scene, ObjectId{2}, 2, true);
    EXPECT_EQ(royal.settlement, ObjectId{1U});
    EXPECT_EQ(royal.arming.items, (std::vector<std::uint8_t>{0, 2, 4, 5, 5}));
    EXPECT_EQ(royal.arming.armour, 0);
    EXPECT_EQ(royal.arming.ram, 0);
    EXPECT_EQ(royal.amber, 1310U);
    EXPECT_EQ(royal.fish, 900U);
    // Class 0 costs the same with and without arming, so asking for arms adds nothing to its
    // price.
    for (bool arming : {false, true}) {
        ShipOffer boat = ship_offer(scene, ObjectId{2}, 0, arming);
        EXPECT_EQ(boat.amber, 200U);
        EXPECT_EQ(boat.fish, 0U);
    }
    // The number of pieces and the list of conditions are stored apart and must agree: two pieces
    // of item 0, hence two conditions.
    scene.economy.garrisons[ObjectId{1}] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    scene.economy.stock_conditions[ObjectId{1}][0] = {80, 60};
    ShipOffer stocked = ship_offer(scene, ObjectId{2}, 2, true);
    EXPECT_EQ(stocked.arming.conditions.front(), 80);
    EXPECT_EQ(stocked.counts[0], 1U);
    // A missing yard or one beyond the table: the class prices, no arming.
    EXPECT_EQ(ship_offer(scene, ObjectId{77}, 0, true).amber, 200U);
    EXPECT_EQ(ship_offer(scene, ObjectId{2}, 40, true).amber, 0U);
}

TEST(Selling, ValuesOfPiecesFittingsAndBuildings) {
    struct Piece {
        std::uint32_t item, condition, amber;
    };
    for (Piece p : {Piece{0, 100, 22}, Piece{0, 50, 11}, Piece{6, 99, 51}})
        EXPECT_EQ(piece_value(p.item, p.condition), p.amber) << p.item << " " << p.condition;
    EXPECT_EQ(fitting_value(false, 2), 45U);
    EXPECT_EQ(fitting_value(true, 1), 18U);

    Scene scene = test::economy_scene();
    Object& workshop = test::add_building(scene, ObjectId{5}, 55, {2, 2});
    // A building without combat data is valued as undamaged, at the full 525.
    EXPECT_EQ(building_value(workshop), 525U);
    workshop.combat = Combatant{};
    workshop.combat->max_hull = 1000.0F;
    // The hull share is cut to a whole percent before it is applied: 509 of 1000 gives 50, and
    // half of 525 is 262.5, which becomes 262. Rounding up to 51 percent would give 267.
    workshop.combat->hull = 509.0F;
    EXPECT_EQ(building_value(workshop), 262U);

    Stock fort{};
    // Four undamaged pieces at 22 amber make 88; the second sum of 600 comes to 150 a piece.
    fort[0] = {100, 100, 100, 100};
    EXPECT_EQ(stock_value(fort), (std::pair<std::uint32_t, std::uint32_t>{88, 600}));
}

TEST(Selling, PiecesAndFittingsAtASettlement) {
    Scene scene = test::settlement_with({});
    scene.economy.garrisons[ObjectId{1}] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    scene.economy.stock_conditions[ObjectId{1}][0] = {50};
    // Two lists are kept for each settlement: the flag false in a sale picks the first, true the
    // second.
    scene.economy.fittings[ObjectId{1}] = {{2}, {1}};
    // Stock has nine entries, 0 to 8, so 9 is the first number out of range.
    EXPECT_EQ(order_sell_item(scene, ObjectId{1}, 9), "No such item");
    EXPECT_EQ(order_sell_item(scene, ObjectId{1}, 0), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 11U);
    EXPECT_EQ(order_sell_item(scene, ObjectId{1}, 0), "None left");
    // Selling the last piece removes the settlement's whole entry rather than leaving a row of
    // zeros. The fittings below are cleared in the same way once both lists are empty.
    EXPECT_FALSE(scene.economy.garrisons.contains(ObjectId{1}));
    EXPECT_EQ(order_sell_fitting(scene, ObjectId{1}, false, 1), "None left");
    EXPECT_EQ(order_sell_fitting(scene, ObjectId{1}, false, 2), std::nullopt);
    EXPECT_EQ(order_sell_fitting(scene, ObjectId{1}, true, 1), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 11U + 45U + 18U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 74U);
    EXPECT_FALSE(scene.economy.fittings.contains(ObjectId{1}));
    // This order and the next fail on the settlement itself and add no sound, unlike the three
    // refusals above, which are among the six counted below along with the three sales.
    EXPECT_EQ(order_sell_item(scene, ObjectId{8}, 0), "No such settlement");
    scene.objects[0].owner = test::persian;
    EXPECT_EQ(order_sell_item(scene, ObjectId{1}, 0), "Not your settlement");
    // Six acknowledgements were spoken: every sale past the ownership checks.
    EXPECT_EQ(scene.tick.sound_events.size(), 6U);
}

TEST(Upgrades, PricesGrowWithTheDamage) {
    struct Case {
        std::uint32_t percent, price;
    };
    // Each missing percent adds 0.8 percent of the base price: at 60 percent, 40 are missing, so
    // 500 grows by 32 percent to 660; at 0 it grows by 80 percent to 900.
    for (Case c : {Case{100, 500}, Case{60, 660}, Case{0, 900}})
        EXPECT_EQ(upgrade_cost(500, c.percent), c.price) << c.percent;
}

TEST(Upgrades, StockRepairChargesAndARepeatForfeitsThePayment) {
    Scene scene = test::settlement_with({55, 56});
    scene.sides.amber = 100;
    EXPECT_EQ(order_repair_stock(scene, ObjectId{2}), "Nothing needs repair");
    scene.economy.garrisons[ObjectId{1}] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    scene.economy.stock_conditions[ObjectId{1}][0] = {50, 50};
    // Both pieces lack 50 points, and the pair covers the two together: 30 is the amber charged,
    // and 70 turns up below as 2.8 seconds, 0.04 for each unit.
    EXPECT_EQ(stock_repair_cost(settlement_stock(scene, ObjectId{1})),
              (std::pair<std::uint32_t, std::uint32_t>{30, 70}));
    EXPECT_EQ(order_repair_stock(scene, ObjectId{3}), std::nullopt); // at the Smithy
    ASSERT_EQ(scene.economy.stock_repairs.size(), 1U);
    EXPECT_FLOAT_EQ(scene.economy.stock_repairs[0].seconds, 2.8F);
    EXPECT_EQ(scene.economy.stock_repairs[0].paid, 30U);
    // A repeat from the other building reaches the same settlement's repair: there is still one
    // entry, yet 30 amber is taken again, so 100 falls to 40.
    EXPECT_EQ(order_repair_stock(scene, ObjectId{2}), std::nullopt);
    EXPECT_EQ(scene.economy.stock_repairs.size(), 1U);
    EXPECT_EQ(scene.sides.amber, 40U);
    // One amber below the price, which shows that a repeat is checked against the purse too.
    scene.sides.amber = 29;
    EXPECT_EQ(order_repair_stock(scene, ObjectId{2}), "Repairing costs 30 amber");

    // An unfinished workshop is refused before the price is looked at, since the purse is still
    // one amber short.
    scene.economy.constructions.push_back(test::going_up_at(ObjectId{2}));
    EXPECT_EQ(order_repair_stock(scene, ObjectId{2}), "Not your workshop");
    scene.economy.trainings.push_back(test::training_at(ObjectId{1}));
    // The order goes through the finished Smithy, id 3, so that it gets past the building check.
    // The busy answer also comes before the one about the short purse.
    EXPECT_EQ(order_repair_stock(scene, ObjectId{3}), "The settlement is busy");
}

} // namespace
} // namespace saltmarch
