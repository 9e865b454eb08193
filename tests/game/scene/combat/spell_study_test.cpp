#include "game/scene/combat/spell_study.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

uint128 allowing(std::initializer_list<std::uint32_t> spells) {
    uint128 set = 0;
    for (std::uint32_t s : spells)
        set |= uint128{1} << spell_allowance_bits[s];
    return set;
}

Magic sea_study(std::uint64_t known, ObjectId temple = ObjectId{20}) {
    Magic m{};
    m.known = {known, 0};
    m.learning[0] = 0.0F;
    m.at[0] = temple;
    return m;
}

TEST(SpellAllowance, BitsAboveSixtyThreeLieInTheHighWord) {
    // ProtectWeapons is bit 66: the high word's bit 2.
    const uint128 high = uint128{1} << 66;
    EXPECT_TRUE(spell_allowed(high, 10));
    EXPECT_FALSE(spell_allowed(high, 9));
    EXPECT_FALSE(spell_allowed(uint128{1} << 2, 10));
    EXPECT_TRUE(spell_allowed(uint128{1} << 63, 8));
    EXPECT_FALSE(spell_allowed(all_permits, 12));
}

TEST(StudyStep, EightSecondsAsTheFloatSumOfSteps) {
    // Two hundred steps of 0.04 s sum to 7.9999948 in 32-bit floats: the
    // study ends on the 201st (numpy: 8.039994).
    Magic m = sea_study(0);
    for (int i = 0; i < 200; ++i)
        study_step(m, 0.04F, {}, all_permits);
    ASSERT_TRUE(m.learning[0].has_value());
    EXPECT_EQ(m.known[0], 0U);
    study_step(m, 0.04F, {}, all_permits);
    EXPECT_FALSE(m.learning[0].has_value());
    EXPECT_EQ(m.known[0], 1U);
    EXPECT_EQ(m.at[0], std::optional<ObjectId>{20}) << "the temple stays noted";

    // A sum of exactly 8.0 ends in that step.
    Magic exact = sea_study(0);
    study_step(exact, 8.0F, {}, all_permits);
    EXPECT_EQ(exact.known[0], 1U);
}

TEST(StudyStep, LimeAllowanceAndTheFullOrder) {
    struct Row {
        const char* label;
        std::uint64_t known;
        uint128 allowance;
        std::uint64_t after;
    };
    // Sea order: Wind, ViewMap, Waterspout, Whirlpool, Reef, Monster.
    const Row rows[] = {
        {"first study teaches Wind", 0, allowing({0, 3}), 1},
        {"ViewMap not allowed: Waterspout comes with it", 1, allowing({0, 3}), 3},
        {"nothing more allowed: the count runs to 6 untested", 3, allowing({0, 3}), 6},
        {"six stays six", 6, 0, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Magic m = sea_study(row.known);
        study_step(m, 8.0F, {}, row.allowance);
        EXPECT_EQ(m.known[0], row.after);
    }

    // The limed sea temple pauses its study; the war temple goes on.
    Magic m = sea_study(0);
    m.learning[1] = 7.99F;
    m.at[1] = ObjectId{21};
    const std::vector<ObjectId> limed{ObjectId{20}};
    study_step(m, 0.04F, limed, all_permits);
    EXPECT_EQ(m.learning[0], std::optional<float>{0.0F});
    EXPECT_FALSE(m.learning[1].has_value());
    EXPECT_EQ(m.known[1], 1U);
}

TEST(BrewStep, TenSecondsAndTheLimedTemple) {
    Magic m{};
    m.flame_brew = 9.98F;
    m.flame_at = ObjectId{21};
    brew_step(m, 0.04F, {});
    EXPECT_FALSE(m.flame_brew.has_value());
    EXPECT_EQ(m.flames, 1U);

    m.flame_brew = 3.0F;
    const std::vector<ObjectId> limed{ObjectId{21}};
    for (int i = 0; i < 500; ++i)
        brew_step(m, 0.04F, limed);
    EXPECT_EQ(m.flame_brew, std::optional<float>{3.0F});

    Magic idle{};
    idle.flame_at = ObjectId{21};
    brew_step(idle, 1.0F, {});
    Magic expected{};
    expected.flame_at = ObjectId{21};
    EXPECT_EQ(idle, expected);
}

TEST(FreeTemple, ComputerWorkOrTheBrewList) {
    OrderWorld world;
    Scene& scene = world.scene;
    const std::vector<ObjectId> temples{ObjectId{20}, ObjectId{21}};
    // Without a computer player: the brew list, whoever's entry it is.
    scene.script.brain_brews.emplace_back(20, Side{4, 4}, 10.0F);
    EXPECT_EQ(free_temple(scene, temples, rival), std::optional<ObjectId>{21});
    scene.script.brain_brews.emplace_back(21, rival, 10.0F);
    EXPECT_EQ(free_temple(scene, temples, rival), std::nullopt);

    // With one: only its studies and brew; a finished study binds nothing.
    scene.computer.computers = Computers{};
    Computer player{};
    player.owner = rival;
    player.magic.at[1] = ObjectId{20};
    scene.computer.computers->players.push_back(player);
    EXPECT_EQ(free_temple(scene, temples, rival), std::optional<ObjectId>{20});
    scene.computer.computers->players[0].magic.learning[1] = 1.0F;
    EXPECT_EQ(free_temple(scene, temples, rival), std::optional<ObjectId>{21});
    scene.computer.computers->players[0].magic.flame_brew = 0.0F;
    scene.computer.computers->players[0].magic.flame_at = ObjectId{21};
    EXPECT_EQ(free_temple(scene, temples, rival), std::nullopt);
    EXPECT_EQ(free_temple(scene, {}, rival), std::nullopt);
}

TEST(SpellWork, WhoStudiesAtWhichPaceAndFlameTime) {
    OrderWorld world;
    Scene& scene = world.scene;
    scene.combat.magic = sea_study(0);
    scene.combat.magic.flames = 2;
    scene.sides.flame = 5.0F;
    scene.computer.computers = Computers{};
    Computer player{};
    player.owner = rival;
    player.magic = sea_study(0, ObjectId{30});
    player.flame = 0.01F;
    scene.computer.computers->players.push_back(player);
    Seat acting{};
    acting.magic = sea_study(0);
    Seat other{};
    other.magic = sea_study(0);
    other.magic.flames = 1;
    scene.sides.seats = {acting, other};
    scene.sides.acting_seat = 0;

    // 4.0 s: the computer player's double pace finishes, the others not.
    step_spell_work(scene, 4.0F);
    const Computer& c = scene.computer.computers->players[0];
    EXPECT_EQ(c.magic.known[0], 1U);
    EXPECT_FLOAT_EQ(c.flame, 0.0F) << "flame time never drops below 0";
    EXPECT_EQ(scene.combat.magic.known[0], 0U);
    // Two flames at once: 120 s on top of what was left.
    EXPECT_FLOAT_EQ(scene.sides.flame, 121.0F);
    EXPECT_EQ(scene.combat.magic.flames, 0U);
    EXPECT_FLOAT_EQ(scene.sides.seats[1].flame, 60.0F);
    // The acting seat's copy is not stepped.
    EXPECT_EQ(scene.sides.seats[0].magic.learning[0], std::optional<float>{0.0F});
    EXPECT_EQ(scene.sides.seats[1].magic.learning[0], std::optional<float>{4.0F});
}

TEST(SpellWork, LimeWornOffHandsBackTheFrozenTime) {
    OrderWorld world;
    Scene& scene = world.scene;
    world.building(ObjectId{20}, 61);
    scene.combat.magic = sea_study(2);
    scene.combat.magic.flame_brew = 1.0F;
    scene.combat.magic.flame_at = ObjectId{20};
    scene.economy.research.emplace_back(20, UpgradeKind{}, 1, 0.5F);
    Training training{};
    training.site = ObjectId{20};
    training.queue = {0, 4, 8, 1};
    training.head = 3;
    scene.economy.trainings.push_back(training);
    lime_worn_off(scene, ObjectId{20}, 9.0F);
    // The study ran past its 8 s and ends at once; the brew has 1 s to go.
    EXPECT_FALSE(scene.combat.magic.learning[0].has_value());
    EXPECT_EQ(scene.combat.magic.known[0], 3U);
    EXPECT_EQ(scene.combat.magic.flame_brew, std::optional<float>{9.0F});
    EXPECT_EQ(scene.combat.magic.flames, 0U);
    EXPECT_FLOAT_EQ(std::get<3>(scene.economy.research[0]), 9.0F);
    // 70 + 80 + 95 ticks made before the head.
    EXPECT_FLOAT_EQ(scene.economy.trainings[0].elapsed, 9.0F + 0.04F * 245.0F);
}

TEST(SpellWork, OnlyTheWorkAtALimedTempleWaits) {
    OrderWorld world;
    Scene& scene = world.scene;
    world.building(ObjectId{20}, 61).combat->lime = 5.0F;
    world.building(ObjectId{21}, 61);
    // The first study and the brew run at the limed temple, the second
    // study at the other; a side with no work at any temple asks nothing.
    scene.combat.magic = sea_study(0);
    scene.combat.magic.learning[1] = 0.0F;
    scene.combat.magic.at[1] = ObjectId{21};
    scene.combat.magic.flame_brew = 1.0F;
    scene.combat.magic.flame_at = ObjectId{20};
    Seat acting{};
    Seat idle{};
    idle.magic.flames = 1;
    scene.sides.seats = {acting, idle};
    scene.sides.acting_seat = 0;
    step_spell_work(scene, 2.0F);
    EXPECT_EQ(scene.combat.magic.learning[0], std::optional<float>{0.0F});
    EXPECT_EQ(scene.combat.magic.learning[1], std::optional<float>{2.0F});
    EXPECT_EQ(scene.combat.magic.flame_brew, std::optional<float>{1.0F});
    EXPECT_FLOAT_EQ(scene.sides.seats[1].flame, 60.0F);
}

} // namespace
} // namespace saltmarch
