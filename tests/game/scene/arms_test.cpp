/*
 * Checks the rules for what ships and forts are armed with, on bare objects built by ship_with and
 * fort_with. The tests cover which arms shoot, how the condition of an arm is kept and averaged,
 * and how arms are added and destroyed. A ship keeps conditions in lists by kind, beside its
 * weapons and squad counts; a fort keeps them in one list that runs parallel to its weapons. The
 * last tests cover aims, behaviour orders and cargo.
 */
#include "game/scene/arms.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

Object ship_with(std::vector<std::uint8_t> weapons, std::array<std::uint32_t, 3> squads,
                 std::uint8_t kind = 2) {
    Object o{};
    o.kind = object_kind_of(200 + kind);
    o.ship = Ship{};
    o.ship->kind = kind;
    o.ship->crew.squads = squads;
    o.combat = Combatant{};
    o.combat->weapons = std::move(weapons);
    return o;
}

Object fort_with(std::vector<std::uint8_t> weapons, std::vector<std::uint8_t> conditions) {
    Object o{};
    o.kind = object_kind_of(53);
    o.combat = Combatant{};
    o.combat->weapons = std::move(weapons);
    o.combat->conditions = std::move(conditions);
    return o;
}

TEST(Arms, ShootingArmsAndGroups) {
    Object ship = ship_with({2, 4, 11}, {2, 1, 3});
    // Weapon 4 comes first, then a 0 for each of the two in squad 0 and a 1 for squad 1. Weapons 2
    // and 11 do not shoot, nor does squad 2.
    EXPECT_EQ(shooting_arms(ship), (std::vector<std::uint8_t>{4, 0, 0, 1}));
    EXPECT_TRUE(has_shooting_arms(ship));
    // One byte per group, counted from the low end: groups 0, 1 and 3 are present here, while
    // weapon 7 alone, below, gives groups 2 and 3.
    EXPECT_EQ(arms_groups(ship), 0x1000101U);
    Object bare = ship_with({2}, {0, 0, 1});
    EXPECT_FALSE(has_shooting_arms(bare));
    EXPECT_EQ(arms_groups(bare), 0x1000001U);
    Object strong = ship_with({7}, {0, 0, 0});
    EXPECT_EQ(arms_groups(strong), 0x1010000U);
    Object nothing{};
    EXPECT_TRUE(shooting_arms(nothing).empty());
}

// The mean read in place is the mean of the list the lists' makers give:
// padded with full arms, cut to the arms held, none held, a fort's
// conditions shorter than its weapons.
TEST(Arms, MeanConditionIsTheMeanOfTheMadeList) {
    struct Row {
        const char* label;
        Object object;
    };
    // Kind 4 is padded to {10, 100, 100}, mean 210 / 3 = 70, and kind 0 to {33, 100}, mean 133 / 2
    // = 66 after rounding down.
    Object padded = ship_with({4, 4, 4}, {2, 0, 1});
    padded.ship->conditions[4] = {10};
    padded.ship->conditions[0] = {33};
    // One weapon 5 is held but three conditions are listed: the list is cut to {20}, so the mean
    // is 20 and not 40.
    Object cut = ship_with({5}, {1, 0, 0});
    cut.ship->conditions[5] = {20, 40, 60};
    cut.ship->conditions[0] = {7, 9};
    Object none = ship_with({}, {0, 0, 0});
    none.ship->conditions[3] = {50};
    const Row rows[] = {
        {"a ship padded", std::move(padded)},
        {"a ship cut", std::move(cut)},
        {"a ship holding none", std::move(none)},
        {"a fort with short conditions", fort_with({3, 5, 3, 5, 0, 3}, {90, 11, 30})},
        {"a fort with none", fort_with({}, {})},
        {"neither", Object{}},
    };
    for (const Row& row : rows) {
        const bool fort = !row.object.ship && row.object.combat;
        const ArmsConditions lists =
            fort ? fort_arms_conditions(row.object) : ship_arms_conditions(row.object);
        // Kind 9 lies past the lists, so they are not indexed with it; the expected answer is 100,
        // as for a kind of which none is held.
        for (std::uint8_t k = 0; k < 10; ++k) {
            std::uint32_t want = 100;
            if (k < 9 && !lists[k].empty()) {
                std::uint64_t sum = 0;
                for (std::uint8_t c : lists[k])
                    sum += c;
                want = static_cast<std::uint32_t>(sum / lists[k].size());
            }
            EXPECT_EQ(mean_arms_condition(row.object, k), want) << row.label << ", kind " << int{k};
        }
    }
}

TEST(Arms, RangedKindsAreAllUpToTenButSwordsmen) {
    const Object fort = fort_with({0, 2, 1, 9, 10, 11, 2, 3}, {});
    EXPECT_EQ(shooting_arms(fort), (std::vector<std::uint8_t>{0, 1, 9, 10, 3}));
    // Bits 0, 1, 3, 9 and 10: 1 + 2 + 8 + 512 + 1024 = 0x60B.
    EXPECT_EQ(shooting_kinds(fort), 0x60BU);
    EXPECT_TRUE(has_shooting_arms(fort));
    const Object swords = fort_with({2, 11, 2}, {});
    EXPECT_TRUE(shooting_arms(swords).empty());
    EXPECT_EQ(shooting_kinds(swords), 0U);
    EXPECT_FALSE(has_shooting_arms(swords));
}

// The count without the listing answers as the listing does: for forts, for
// ships with archers and slingers aboard, and for an object without arms.
TEST(Arms, TheCountOfShootingArmsIsTheListings) {
    const Object rows[] = {
        fort_with({0, 2, 1, 9, 10, 11, 2, 3}, {}),
        fort_with({2, 11, 2}, {}),
        fort_with({}, {}),
        ship_with({4, 4}, {3, 0, 0}),
        ship_with({6}, {0, 2, 1}),
        ship_with({}, {0, 0, 5}),
        Object{},
    };
    for (const Object& object : rows) {
        // The two weapons 4 with three in squad 0, for example, list five arms and set bits 0 and
        // 4.
        const ShootingArmsCount listed{.count = shooting_arms(object).size(),
                                       .kinds = shooting_kinds(object)};
        EXPECT_EQ(count_shooting_arms(object), listed);
    }
}

TEST(Arms, ConditionsOfShipsAndForts) {
    Object ship = ship_with({4, 4}, {3, 0, 0});
    ship.ship->conditions[0] = {80, 0, 0};
    ship.ship->conditions[4] = {50};
    ArmsConditions copy = ship_arms_conditions(ship);
    // The missing second condition is filled in as 100 in the returned copy; the ship's own list
    // keeps its single entry.
    EXPECT_EQ(copy[4], (std::vector<std::uint8_t>{50, 100}));
    EXPECT_EQ(ship.ship->conditions[4].size(), 1U);
    EXPECT_EQ(mean_arms_condition(ship, 4), 75U);
    remove_destroyed_arms(ship);
    // Two of the three in squad 0 stood at 0. The squad count and the condition list shrink
    // together, so the 80 still belongs to the one left.
    EXPECT_EQ(ship.ship->crew.squads[0], 1U);
    EXPECT_EQ(ship.ship->conditions[0], (std::vector<std::uint8_t>{80}));

    Object fort = fort_with({0, 3, 3}, {90});
    ArmsConditions lists = fort_arms_conditions(fort);
    EXPECT_EQ(lists[0], (std::vector<std::uint8_t>{90}));
    EXPECT_EQ(lists[3], (std::vector<std::uint8_t>{100, 100}));
    lists[3] = {40};
    lists[5] = {60, 70};
    set_fort_arms(fort, lists);
    // Weapons and conditions are written back in order of kind and in step with each other, so
    // entry i of one belongs to entry i of the other.
    EXPECT_EQ(fort.combat->weapons, (std::vector<std::uint8_t>{0, 3, 5, 5}));
    EXPECT_EQ(fort.combat->conditions, (std::vector<std::uint8_t>{90, 40, 60, 70}));
    EXPECT_EQ(mean_arms_condition(fort, 5), 65U);
    EXPECT_EQ(mean_arms_condition(fort, 9), 100U);

    Object rammed = ship_with({5, 3, 5}, {0, 0, 0});
    rammed.ship->conditions[5] = {0, 20};
    remove_destroyed_arms(rammed);
    // The 0 is the first condition of kind 5, yet the last 5 among the weapons goes: a ship's
    // conditions are tied to the kind and not to a place in the weapons list.
    EXPECT_EQ(rammed.combat->weapons, (std::vector<std::uint8_t>{5, 3}));
    add_arms(rammed, 6, 33);
    // Kind 1 is crew, so it raises squad 1 and leaves the weapons as they are.
    add_arms(rammed, 1, 44);
    EXPECT_EQ(rammed.combat->weapons.back(), 6);
    EXPECT_EQ(rammed.ship->conditions[6], (std::vector<std::uint8_t>{33}));
    EXPECT_EQ(rammed.ship->crew.squads[1], 1U);
    EXPECT_EQ(rammed.ship->conditions[1], (std::vector<std::uint8_t>{44}));
}

TEST(Arms, AimsAndBehaviour) {
    Object ship = ship_with({4}, {1, 0, 0});
    ship.ship->behaviour.aims[0] = {ObjectId{5}, AimState::Committed, 0};
    // Mask 0x100 picks group 1, which takes the target; group 0 is not in the mask, so its earlier
    // aim is released.
    set_aims(ship, ObjectId{9}, 1, 0x100);
    EXPECT_EQ(ship.ship->behaviour.aims[1].target, ObjectId{9U});
    EXPECT_EQ(ship.ship->behaviour.aims[1].state, AimState::Committed);
    EXPECT_EQ(ship.ship->behaviour.aims[0].state, AimState::Released);
    EXPECT_EQ(ship.ship->behaviour.fire_state, FireState::Pursuit);
    EXPECT_TRUE(ship.ship->attack_plan.first_plan);
    EXPECT_TRUE(ship.ship->firing);
    // Group 3 only for the fire and quick lime ships.
    set_aims(ship, ObjectId{9}, 1, 0x1000000);
    EXPECT_EQ(ship.ship->behaviour.aims[3].target, no_object);

    Behaviour b{};
    // The low byte of the word, 0x12, becomes the positions.
    set_behaviour(b, 1, 7, 8, 0x06000012, false);
    EXPECT_TRUE(b.guard && b.ram && b.board);
    EXPECT_EQ(b.positions, 0x12);
    EXPECT_EQ(b.players, 7U);
    EXPECT_EQ(b.fire_state, FireState::AimedOnSwitch);
    b.fire_state = FireState::Free;
    // With the last argument true the players stay 7, although 1 is passed.
    set_behaviour(b, 1, 1, 1, 0, true);
    EXPECT_EQ(b.players, 7U);
    set_behaviour(b, 2, 0, 0, 0, false);
    EXPECT_FALSE(b.guard);
    set_behaviour(b, 3, 9, 9, 0x33, true);
    EXPECT_TRUE(b.aggressor);
    EXPECT_EQ(b.fire_state, FireState::Free);
    EXPECT_EQ(b.positions, 0x33);
}

TEST(Arms, Cargo) {
    Ship ship{};
    add_cargo(ship, {15, 0, 0}, Side{1, 0});
    add_cargo(ship, {16, 0, 0}, Side{4, 0});
    add_cargo(ship, {17, 0, 0}, Side{1, 0});
    ASSERT_EQ(ship.heal_slots.size(), 3U);
    EXPECT_TRUE(ship.heal_slots[0].mends);
    EXPECT_FALSE(ship.heal_slots[1].mends);
    // Kind 17 went in with param 0 and is stored with 13, the index of the magic count it raised.
    EXPECT_EQ(ship.treasures[2].param, 13U);
    ASSERT_TRUE(ship.magic);
    EXPECT_EQ(ship.magic->counts[13], 1U);
    // With the count already at 0, taking the treasure out leaves the ship with no magic at all.
    ship.magic->counts[13] = 0;
    Treasure taken = remove_cargo(ship, 2);
    EXPECT_EQ(taken.kind, 17);
    EXPECT_FALSE(ship.magic);
    EXPECT_EQ(ship.heal_slots.size(), 2U);
    add_hero(ship, 5);
    EXPECT_EQ(ship.heroes, (std::vector<std::uint8_t>{5}));
}

} // namespace
} // namespace saltmarch
