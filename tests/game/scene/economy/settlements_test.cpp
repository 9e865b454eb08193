// Settlement membership, stock lists, the making and arming checks, and the
// arming drawn up from a settlement's stock.

#include "economy_world.hpp"
#include "game/scene/economy/arming.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/ship_class.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace saltmarch {
namespace {

using test::add_building;
using test::greek;

TEST(Settlements, MembersJoinThroughTheirNeighboursOnly) {
    Scene scene = test::economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4});
    // Workshop beside the footprint, Smithy two cells east of it: reached
    // only through the Workshop.
    add_building(scene, ObjectId{2}, 55, {6, 4}, greek, Cell{4, 4});
    add_building(scene, ObjectId{3}, 56, {7, 4}, greek, Cell{4, 4});
    // Never linked without a stored settlement cell.
    add_building(scene, ObjectId{4}, 55, {4, 6}, greek);
    // A Barbarian fort never joins.
    add_building(scene, ObjectId{5}, 52, {3, 4}, Side{4, 0}, Cell{4, 4});
    rebuild_towns(scene);
    const Towns& towns = scene.economy.towns;
    EXPECT_EQ(towns.lists.at(ObjectId{1}), (std::vector<ObjectId>{ObjectId{2}, ObjectId{3}}));
    EXPECT_TRUE(towns.pending.empty());
    EXPECT_FALSE(towns.of.contains(ObjectId{4}));
    EXPECT_FALSE(towns.of.contains(ObjectId{5}));
    // Not pending any more: nothing happens.
    join_settlement(scene, ObjectId{3});
    EXPECT_EQ(towns.lists.at(ObjectId{1}).size(), 2U);
    EXPECT_EQ(count_settlement_buildings(scene, ObjectId{1}, 55), 1U);
    EXPECT_EQ(count_settlement_buildings(scene, ObjectId{9}, 55), 0U);
}

TEST(Settlements, AStoredCellCoveredByAnotherSideUnlinks) {
    Scene scene = test::economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4}, test::persian);
    add_building(scene, ObjectId{2}, 55, {6, 4}, greek, Cell{4, 4});
    scene.economy.towns.of[ObjectId{2}] = ObjectId{1};
    link_settlement(scene, 1);
    link_settlement(scene, 1 /* index of the workshop */);
    EXPECT_FALSE(scene.economy.towns.of.contains(ObjectId{2}));
}

TEST(Settlements, FortPointsCountThoseGoingUpAndTheNewOne) {
    Scene scene = test::settlement_with({53, 53, 54});
    join_settlement(scene, ObjectId{4});
    ASSERT_EQ(scene.economy.towns.lists.at(ObjectId{1}).size(), 3U);
    adjust_going_up(scene, ObjectId{1}, 54, +1);
    struct Step {
        std::uint32_t type;
        bool refused;
    };
    // 7 standing + 3 going up: a Big (13), then a Medium (15), then no Small (16).
    for (Step step : {Step{54, false}, Step{53, false}, Step{52, true}}) {
        EXPECT_EQ(settlement_fort_counts(scene, ObjectId{1}, step.type), step.refused) << step.type;
        if (!step.refused) adjust_going_up(scene, ObjectId{1}, step.type, +1);
    }
    // A joining fort lowers its counter, never below 0.
    adjust_going_up(scene, ObjectId{1}, 52, -1);
    EXPECT_EQ(scene.economy.towns.going_up.at(ObjectId{1}),
              (std::array<std::uint32_t, 3>{0, 1, 2}));
}

TEST(Settlements, NextToTheSettlementOrOneOfItsOutbuildings) {
    Scene scene = test::settlement_with({55});
    EXPECT_TRUE(next_to_settlement(scene, greek, ObjectId{1}, {3, 3}));
    // The Workshop belongs to the settlement too.
    EXPECT_TRUE(next_to_settlement(scene, greek, ObjectId{1}, {7, 5}));
    EXPECT_FALSE(next_to_settlement(scene, test::persian, ObjectId{1}, {3, 3}));
    // Far from both, or beside the Workshop once it serves no settlement.
    EXPECT_FALSE(next_to_settlement(scene, greek, ObjectId{1}, {12, 12}));
    scene.economy.towns.of.clear();
    EXPECT_FALSE(next_to_settlement(scene, greek, ObjectId{1}, {7, 5}));
}

// The towns phase remembers the buildings it found standing while no object
// leaves the list or changes hands. Each row takes a building out of its
// settlement between two phases in its own way; the phase must drop it
// exactly as a copy of the scene, which starts with no such memory, does.
TEST(Settlements, TheTownsPhaseDropsWhatLeftAsAFreshLookDoes) {
    struct Row {
        const char* label;
        ObjectId gone;
        void (*change)(Scene&);
    };
    const Row rows[] = {
        {"erased through the list", ObjectId{3},
         [](Scene& s) {
             s.objects.erase(s.objects.begin() +
                             static_cast<std::ptrdiff_t>(*find_object(s.objects, ObjectId{3})));
         }},
        {"erased past the list's members", ObjectId{3},
         [](Scene& s) {
             std::vector<Object>& plain = s.objects;
             std::erase_if(plain, [](const Object& o) { return o.id == ObjectId{3}; });
         }},
        {"owner taken in place", ObjectId{3},
         [](Scene& s) {
             object_by_id(s.objects, ObjectId{3})->owner.reset();
             s.objects.owner_changed();
         }},
        {"an entry of no object added", ObjectId{99},
         [](Scene& s) {
             s.economy.towns.of[ObjectId{99}] = ObjectId{1};
             s.economy.towns.lists[ObjectId{1}].push_back(ObjectId{99});
             s.economy.towns.pending.insert(ObjectId{99});
             // As the game's writers that add to the lists do.
             s.economy.towns.standing.added();
         }},
    };
    for (const Row& row : rows) {
        Scene scene = test::settlement_with({55, 56, 57});
        step_towns(scene);
        step_towns(scene);
        row.change(scene);
        Scene fresh = scene;
        step_towns(scene);
        step_towns(fresh);
        const Towns& towns = scene.economy.towns;
        EXPECT_EQ(towns, fresh.economy.towns) << row.label;
        EXPECT_FALSE(towns.of.contains(row.gone)) << row.label;
        EXPECT_FALSE(towns.pending.contains(row.gone)) << row.label;
        const std::vector<ObjectId>& members = towns.lists.at(ObjectId{1});
        EXPECT_EQ(std::count(members.begin(), members.end(), row.gone), 0) << row.label;
        EXPECT_EQ(members.size(), row.gone == ObjectId{99} ? 3U : 2U) << row.label;
    }
}

TEST(Stock, CountsAreAuthoritativeAndStoringSortsAndPrunes) {
    Scene scene = test::economy_scene();
    scene.economy.garrisons[ObjectId{7}] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(settlement_stock(scene, ObjectId{7})[0], (std::vector<std::uint8_t>{100, 100}));
    store_settlement_stock(scene, ObjectId{7}, settlement_stock(scene, ObjectId{7}));
    EXPECT_FALSE(scene.economy.stock_conditions.contains(ObjectId{7}));

    scene.economy.stock_conditions[ObjectId{7}][0] = {90, 80, 70};
    EXPECT_EQ(settlement_stock(scene, ObjectId{7})[0], (std::vector<std::uint8_t>{90, 80}));
    Stock worn{};
    worn[0] = {40, 100};
    store_settlement_stock(scene, ObjectId{7}, worn);
    EXPECT_EQ(scene.economy.stock_conditions.at(ObjectId{7})[0],
              (std::vector<std::uint8_t>{100, 40}));
    store_settlement_stock(scene, ObjectId{7}, Stock{});
    EXPECT_FALSE(scene.economy.garrisons.contains(ObjectId{7}));
    EXPECT_FALSE(scene.economy.stock_conditions.contains(ObjectId{7}));

    // A count from outside never makes a list beyond what is held.
    scene.economy.garrisons[ObjectId{7}] = {0xFFFFFFFFU, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(settlement_stock(scene, ObjectId{7})[0].size(), 0xFFFFU);
}

TEST(Stock, MakingNeedsPermitsResearchAndMembers) {
    Scene bare = test::settlement_with({});
    EXPECT_FALSE(can_make_item(bare, ObjectId{1}, greek, 0));

    Scene scene = test::settlement_with({55});
    EXPECT_TRUE(can_make_item(scene, ObjectId{1}, greek, 0));
    EXPECT_FALSE(can_make_item(scene, ObjectId{1}, greek, 2)); // swordsmen need a Smithy
    EXPECT_FALSE(can_make_item(scene, ObjectId{1}, greek, 6)); // weapons level 0
    scene.sides.research_levels[greek].weapons = 1;
    EXPECT_TRUE(can_make_item(scene, ObjectId{1}, greek, 6));
    clear_permit(scene, 17);
    EXPECT_FALSE(can_make_item(scene, ObjectId{1}, greek, 6));
}

TEST(Stock, ArmingChecksOfShipsAndForts) {
    Scene scene = test::settlement_with({55, 56});
    scene.economy.garrisons[ObjectId{1}] = {1, 1, 0, 0, 1, 0, 0, 0, 0};
    scene.mission.permits = 0;
    auto permit = [&](std::uint32_t bit) { scene.mission.permits |= uint128{1} << bit; };
    // Rammer: every spare item in stock, a ram of level 1 from permit 32,
    // the ram research and the Smithy.
    EXPECT_FALSE(can_arm_ship_class(scene, greek, ObjectId{1}, 5));
    permit(32);
    scene.sides.research_levels[greek].ram = 1;
    EXPECT_TRUE(can_arm_ship_class(scene, greek, ObjectId{1}, 5));
    EXPECT_TRUE(can_arm_ship_class(scene, greek, ObjectId{1}, 12)); // class taken modulo 12

    permit(74);
    Scene settlement = test::settlement_with({55}, 50);
    settlement.mission.permits = scene.mission.permits;
    EXPECT_FALSE(can_arm_fort(settlement, ObjectId{1}, 54));
    EXPECT_FALSE(can_arm_fort(scene, ObjectId{1}, 52));
    EXPECT_EQ(weapon_items_of({0, 4, 1, 6, 2, 3}), (std::vector<std::uint8_t>{4, 6, 3}));
}

ArmingRequest request_of(std::size_t ship_class) {
    const ShipClassRow& row = ship_classes[ship_class];
    return {row.required, row.alternatives, ship_class_table[ship_class].arms_places, row.armour,
            row.ram};
}

TEST(Arming, RoyalShipMadeWhollyToOrder) {
    auto nothing = [](std::uint32_t, std::uint32_t) { return false; };
    const ShipClassFacts& royal = ship_class_table[2];
    ArmingResult r = take_arming(Stock{}, Fittings{}, nothing, request_of(2));
    EXPECT_EQ(r.arming.items, (std::vector<std::uint8_t>{0, 2, 4, 5, 5}));
    EXPECT_EQ(r.arming.conditions, (std::vector<std::uint8_t>(5, 100)));
    EXPECT_EQ(r.arming.armour, 0);
    EXPECT_EQ(r.arming.ram, 0);
    EXPECT_EQ(royal.amber + r.amber, 1310U);
    EXPECT_EQ(royal.fish * 100 + r.fish, 900U);

    Stock stock{};
    stock[0] = {60, 80};
    r = take_arming(stock, Fittings{}, nothing, request_of(2));
    EXPECT_EQ(r.arming.conditions.front(), 80);
    EXPECT_EQ(r.counts[0], 1U);
}

TEST(Arming, FittingsFallBack) {
    auto nothing = [](std::uint32_t, std::uint32_t) { return false; };
    auto anything = [](std::uint32_t, std::uint32_t) { return true; };
    ArmingRequest armour2{{}, {}, 0, {2, 0}, {0, 0}};
    ArmingResult r = take_arming(Stock{}, Fittings{{1}, {}}, nothing, armour2);
    EXPECT_EQ(r.arming.armour, 1);
    EXPECT_EQ(r.amber, 0U);
    EXPECT_TRUE(r.fittings.first.empty());

    ArmingRequest ram2{{}, {}, 0, {0, 0}, {2, 1}};
    for (auto test :
         {CanHave(nothing), CanHave([](std::uint32_t, std::uint32_t v) { return v == 1; })}) {
        r = take_arming(Stock{}, Fittings{}, test, ram2);
        EXPECT_EQ(r.arming.ram, 1);
        EXPECT_EQ(r.amber, 25U);
    }
    r = take_arming(Stock{}, Fittings{}, anything, ram2);
    EXPECT_EQ(r.arming.ram, 2);
    EXPECT_EQ(r.amber, 50U);
}

TEST(Arming, FortsFromStock) {
    Scene scene = test::settlement_with({55, 56});
    FortStockArming priced = fort_arming_from_stock(scene, false, ObjectId{1}, greek, 53);
    EXPECT_EQ(priced.amber, 310U);
    EXPECT_EQ(priced.fish, 400U);
    EXPECT_EQ(priced.pieces.size(), 7U);

    // Full stock: gastraphetes, small catapult and ballista, no filling;
    // the better ballista first.
    scene.economy.garrisons[ObjectId{1}] = {0, 0, 0, 0, 1, 1, 2, 0, 0};
    scene.economy.stock_conditions[ObjectId{1}][6] = {60, 90};
    FortStockArming full = fort_arming_from_stock(scene, true, ObjectId{1}, greek, 52);
    using Piece = std::pair<std::uint8_t, std::uint8_t>;
    EXPECT_EQ(full.pieces, (std::vector<Piece>{{4, 100}, {5, 100}, {6, 90}}));
    EXPECT_EQ(full.amber, 0U);
    EXPECT_EQ(settlement_stock(scene, ObjectId{1})[6], (std::vector<std::uint8_t>{60}));

    // No ballista and none can be made (weapons level 0): a gastraphetes in
    // its place and one more from the fill.
    scene.economy.garrisons[ObjectId{1}] = {0, 0, 0, 0, 4, 1, 0, 0, 0};
    scene.sides.amber = 1000;
    FortStockArming short_of = fort_arming_from_stock(scene, true, ObjectId{1}, greek, 52);
    EXPECT_EQ(short_of.pieces, (std::vector<Piece>{{4, 100}, {5, 100}, {4, 100}, {4, 100}}));
    EXPECT_EQ(fort_arming_from_stock(scene, true, ObjectId{1}, greek, 55).pieces.size(), 0U);
}

} // namespace
} // namespace saltmarch
