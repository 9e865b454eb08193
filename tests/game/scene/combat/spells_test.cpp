/*
 * Checks casting from price to effect: first the price and permit tables, then whether a side can
 * pay, then the reach and target checks, and last whole orders sent through dispatch_order. Every
 * test starts from a fresh world, bends a purse, a permit, a known count or the map, and compares
 * the returned refusal and the state left in the scene. Orders within one test share that scene,
 * so an earlier cast has already spent amber, used a charge or filled a cell when the next one
 * runs. The summoning test has a world of its own, because reefs and monsters need pictures that
 * SpellWorld lacks.
 */
#include "game/scene/combat/spells.hpp"
#include "game/scene/orders/dispatch.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// SpellWorld builds both temples under these ids, while the fort exists only in the test that
// builds it. The temples' ids also serve as targets, as when a protection is cast on the war
// temple itself.
constexpr ObjectId sea_temple = ObjectId{20};
constexpr ObjectId war_temple = ObjectId{21};
constexpr ObjectId target_fort = ObjectId{30};

// A sea world whose every cell is open water, a Greek sea temple and war
// temple at cell (10, 10), and the human side rich.
struct SpellWorld : OrderWorld {
    SpellWorld() {
        // A terrain word of 0 is open water. The grid is stored row by row, so a test changes cell
        // (x, y) through word x + y * 32.
        scene.map.terrain = TerrainGrid{32, 32, std::vector<std::uint32_t>(32 * 32, 0)};
        building(sea_temple, 61);
        building(war_temple, 62, human, {10, 11});
        // The human side's purse is kept in these two fields, while the other sides have entries
        // in purses. 100000 of each covers the dearest spell, 10000 amber and 2500 fish, several
        // times over, so a refusal in an untouched world is not about money.
        scene.sides.amber = 100000;
        scene.sides.fish = 100000;
        // These are counts, not sets of spells: n means the first n entries of that temple's spell
        // list, sea temple first and war temple second. Six is the whole list, so a test about
        // unknown spells has to lower the count itself.
        scene.combat.magic.known = {6, 6};
    }

    // The result has three meanings: nullopt is an accepted order, a text is a refusal shown with
    // its reason, and an empty text is a refusal without a word. The last still holds a value, so
    // comparing with nullopt tells it apart from success.
    Refusal order(Order order) { return dispatch_order(scene, order, data, images); }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const SoundEvent& e : scene.tick.sound_events)
            names.push_back(e.name);
        return names;
    }
};

using test::text;

TEST(SpellTables, PricesPermitsAndTempleOrders) {
    // Kept in hundreds and scaled in the loop: kind 7 has 7 here and costs 700 fish.
    const std::uint32_t fish_hundreds[] = {1, 12, 12, 5, 15, 0, 25, 7, 15, 1, 1, 1, 10};
    const std::uint32_t amber[] = {400,  5000, 5000, 2000, 4000, 250, 10000,
                                   3000, 6000, 1000, 1000, 1000, 4000};
    // Permits are bit positions in a 128-bit mask. They follow no order of kind and 65 is absent,
    // so a permit must be looked up, not computed from the kind. Kinds 9, 10 and 11 lie above bit
    // 63, beyond the reach of a 64-bit shift.
    const std::uint32_t bits[] = {59, 55, 54, 57, 58, 60, 61, 62, 63, 64, 66, 67, 56};
    for (std::size_t k = 0; k < priced_spell_kinds; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(spell_prices[k].amber, amber[k]);
        EXPECT_EQ(spell_prices[k].fish, fish_hundreds[k] * 100);
        EXPECT_EQ(spell_prices[k].permit, bits[k]);
    }
    // The position in these lists is the order of learning, so a reordering changes what a known
    // count stands for. A sea count of 3 covers kinds 0, 5 and 3; the Reef, kind 1, comes in at 5.
    // The two lists hold kinds 0 to 11 once each, and kind 12 belongs to neither temple.
    EXPECT_EQ(sea_temple_spells, (std::array<std::uint8_t, 6>{0, 5, 3, 2, 1, 4}));
    EXPECT_EQ(war_temple_spells, (std::array<std::uint8_t, 6>{10, 9, 8, 11, 7, 6}));
}

TEST(SpellAffordable, ChargesPurseAndPermits) {
    SpellWorld world;
    Scene& scene = world.scene;
    SpellCharges none{};
    // Exactly the price of kind 7: an equal purse is enough, and one amber less below is not.
    scene.sides.purses[rival] = {3000, 700};
    EXPECT_TRUE(spell_affordable(scene, none, rival, 7));
    scene.sides.purses[rival] = {2999, 700};
    EXPECT_FALSE(spell_affordable(scene, none, rival, 7));
    // A side with no entry holds nothing.
    EXPECT_FALSE(spell_affordable(scene, none, Side{2, 2}, 5));
    // Without a side there is no purse to pay from, so only a charge can make a spell affordable,
    // as the last case but one shows.
    EXPECT_FALSE(spell_affordable(scene, none, std::nullopt, 5));
    // Without permit 61 Lightning is never offered; a charge needs no permit.
    scene.mission.permits &= ~(uint128{1} << 61);
    // The human purse could pay for Lightning many times over, so the missing permit alone refuses
    // it.
    EXPECT_FALSE(spell_affordable(scene, none, human, 6));
    SpellCharges one{};
    one[6] = 1;
    // One charge replaces both permit and price: permit 61 is still cleared here and no side is
    // given.
    EXPECT_TRUE(spell_affordable(scene, one, std::nullopt, 6));
    // Thirteen kinds are priced, 0 to 12, so 13 is the first index past the table and has to be
    // refused before any lookup.
    EXPECT_FALSE(spell_affordable(scene, none, human, 13));
}

// Distance is measured in a straight line and rounded to whole cells: (11, 10) is 9 across and 8
// down, the root of 145. Kinds 0, 8 and 12 are refused silently even one cell away, so there the
// kind decides and not the distance. Kind 10 asks for an object, and none is given.
TEST(CastReach, DistancesAndTheSeaTarget) {
    struct Row {
        std::uint32_t kind;
        Cell cell;
        Refusal result;
    };
    // From cell (2, 2): 12 cells reach for Reef and Lightning, 15 for the
    // Waterspout and the protections; ViewMap reaches anywhere.
    const Row rows[] = {
        {1, {14, 2}, std::nullopt},
        {1, {15, 2}, text(texts::too_far_12)},
        {1, {11, 10}, std::nullopt}, // 12.04 rounds to 12
        {3, {17, 2}, std::nullopt},
        {3, {18, 2}, text(texts::too_far_15)},
        {6, {14, 2}, std::nullopt},
        {6, {2, 15}, text(texts::too_far_12)},
        {5, {31, 31}, std::nullopt},
        {0, {3, 3}, text("")},
        {8, {3, 3}, text("")},
        {12, {3, 3}, text("")},
        {10, {3, 3}, text(texts::choose_own_object)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        SCOPED_TRACE(row.cell.x);
        SpellWorld world;
        EXPECT_EQ(
            check_cast_reach(world.scene, {}, human, {2, 2}, row.kind, row.cell, std::nullopt),
            row.result);
    }
    // The Whirlpool needs kind 12 and the Reef payable as well.
    SpellWorld world;
    // Just the price of the Whirlpool and also of the Reef, and more than the 4000 amber and 1000
    // fish of kind 12. The cast passes, so each price is held against the full purse; their sum of
    // 14000 amber would not fit.
    world.scene.sides.amber = 5000;
    world.scene.sides.fish = 1200;
    EXPECT_EQ(check_cast_reach(world.scene, {}, human, {2, 2}, 2, {3, 3}, std::nullopt),
              std::nullopt);
    // Bit 56 is the permit of kind 12. The Whirlpool's own bit, 54, stays set, yet losing the
    // other one is enough to refuse it.
    world.scene.mission.permits &= ~(uint128{1} << 56);
    EXPECT_EQ(check_cast_reach(world.scene, {}, human, {2, 2}, 2, {3, 3}, std::nullopt), text(""));
    SpellCharges twelve{};
    // The charge stands in for the missing permit of kind 12, while the Whirlpool and the Reef are
    // still covered by the purse.
    twelve[12] = 1;
    EXPECT_EQ(check_cast_reach(world.scene, twelve, human, {2, 2}, 2, {3, 3}, std::nullopt),
              std::nullopt);
}

TEST(SeaTarget, WhatStandsOnTheCell) {
    SpellWorld world;
    Scene& scene = world.scene;
    // An own ship sailing into (5, 5), an enemy ship standing on (7, 7).
    world.ship(ObjectId{1}, 2, human, 200.0F, 200.0F).ship->path = {
        {5 * 64 + 10.0F, 5 * 64 + 10.0F}};
    world.ship(ObjectId{2}, 2, rival, 7 * 64 + 5.0F, 7 * 64 + 5.0F);
    // Cells are 64 units wide, so the ship is now in cell (3, 3) and its path point 330 lies in
    // cell 5. The cell it is sailing to counts as taken.
    EXPECT_EQ(check_sea_target(scene, 1, {5, 5}, human), text(texts::yours_is_there));
    // An enemy on the cell is a proper target. The next check asks about the same ship from its
    // owner's side and is refused.
    EXPECT_EQ(check_sea_target(scene, 1, {7, 7}, human), std::nullopt);
    EXPECT_EQ(check_sea_target(scene, 1, {7, 7}, rival), text(texts::yours_is_there));
    // The temple is a building of the caster's.
    EXPECT_EQ(check_sea_target(scene, 2, {10, 10}, human), text(texts::yours_is_there));
    EXPECT_EQ(check_sea_target(scene, 1, {-1, 0}, human), text(texts::choose_open_water));
    // The Waterspout does not need open water, as shown below, but it does need a cell on the map:
    // x = 40 lies outside the 32 columns.
    EXPECT_EQ(check_sea_target(scene, 3, {40, 0}, human), text(texts::choose_open_water));
    scene.map.terrain.words[8 + 8 * 32] = 8;
    EXPECT_EQ(check_sea_target(scene, 4, {8, 8}, human), text(texts::choose_open_water));
    // The waterspout and fireball ignore the water but not a fireball there.
    EXPECT_EQ(check_sea_target(scene, 3, {8, 8}, human), std::nullopt);
    Fireball ball{};
    ball.cell = {8, 8};
    scene.combat.fireballs.push_back(ball);
    EXPECT_EQ(check_sea_target(scene, 7, {8, 8}, human), text(texts::something_there));
    // Bolts are kept in world units, not cells: 9 * 64 + 32 = 608 is the middle of cell 9. The
    // target check has to bring them back to cells to find this one.
    scene.combat.lightning.emplace_back(9 * 64 + 32.0F, 9 * 64 + 32.0F, 1.0F);
    EXPECT_EQ(check_sea_target(scene, 3, {9, 9}, human), text(texts::something_there));
    // A reef lies on (12, 3), the cell its record words gave it when it was
    // made, wherever its picture stands.
    Object& reef = world.building(ObjectId{40}, 602, std::nullopt, {0, 0}, false);
    // Words 5 and 6 carry the cell, here 12 and 3.
    reef.record.fields = {602, 1, 0, 0, 1, 12, 3};
    reef.cell = {12, 3};
    EXPECT_EQ(check_sea_target(scene, 2, {12, 3}, human), text(texts::something_there));
    // A reef keeps the Whirlpool off its cell but not the Monster, so what counts as an obstacle
    // depends on the kind.
    EXPECT_EQ(check_sea_target(scene, 4, {12, 3}, human), std::nullopt);
}

TEST(TemplePay, KnownSpellsAndThePurse) {
    SpellWorld world;
    Scene& scene = world.scene;
    scene.combat.magic.known = {6, 1};
    // With one war spell known only ProtectWeapons is known.
    EXPECT_EQ(temple_pay_spell(scene, 6), text(texts::temple_does_not_know));
    // A number that is in no temple's list gets the same answer as a spell not yet learned.
    EXPECT_EQ(temple_pay_spell(scene, 99), text(texts::temple_does_not_know));
    // Exactly one ProtectWeapons, so the first payment empties the purse and the second fails on
    // money.
    scene.sides.amber = 1000;
    scene.sides.fish = 100;
    EXPECT_EQ(temple_pay_spell(scene, 10), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 0U);
    EXPECT_EQ(scene.sides.fish, 0U);
    EXPECT_EQ(temple_pay_spell(scene, 10), text(texts::not_enough_amber_or_fish));
    // A temple still being built does not count.
    Construction work{};
    // The purse is still empty, yet the answer below changes from lack of amber to a temple that
    // does not know the spell: the temple is looked for before the price is.
    work.site = war_temple;
    scene.economy.constructions.push_back(work);
    EXPECT_EQ(temple_pay_spell(scene, 10), text(texts::temple_does_not_know));
    // While the only war temple is being built, even a point right beside it is out of reach for a
    // war spell, and the finished sea temple does not stand in.
    EXPECT_EQ(check_temple_reach(scene, 6, {cell_centre(10), cell_centre(10)}),
              text("Too far from your temple (reach: 12 cells)"));
}

TEST(LearnSpell, PaysAThousandAndStartsTheStudy) {
    struct Row {
        const char* label;
        std::uint8_t temple;
        std::uint32_t amber;
        std::uint64_t known;
        bool studying;
        Refusal result;
    };
    const Row rows[] = {
        {"exactly enough", 1, 1000, 2, false, std::nullopt},
        {"one short", 1, 999, 2, false, text(texts::not_enough_amber)},
        {"busy", 0, 5000, 2, true, text(texts::temple_studying)},
        {"all known", 0, 5000, 6, false, text(texts::all_spells_known)},
        {"no such temple kind", 2, 5000, 0, false, text(texts::need_temple)},
        {"byte far out", 200, 5000, 0, false, text(texts::need_temple)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SpellWorld world;
        Scene& scene = world.scene;
        scene.sides.amber = row.amber;
        // The out-of-range temple bytes 2 and 200 both fold to 0 here, which keeps the test's own
        // array access in bounds. The order itself still gets the raw byte and must refuse it.
        std::size_t t = row.temple & 1U;
        scene.combat.magic.known[t] = row.known;
        if (row.studying) scene.combat.magic.learning[t] = 3.0F;
        // Refused orders must leave the whole Magic record as it was, not just the purse, so the
        // state is copied after the row's setup and before the order.
        Magic before = scene.combat.magic;
        RngState gulls = scene.tick.gull_rng;
        Refusal result =
            world.order({Order::LearnSpell{static_cast<TempleKind>(row.temple), std::nullopt}});
        EXPECT_EQ(result, row.result);
        if (!row.result) {
            EXPECT_EQ(scene.sides.amber, row.amber - 1000);
            EXPECT_EQ(scene.combat.magic.learning[t], 0.0F);
            // A fixed id is enough because the one row that succeeds uses temple 1.
            EXPECT_EQ(scene.combat.magic.at[t], war_temple);
            // The Greek temple answers with one of its four voices.
            ASSERT_EQ(scene.tick.sound_events.size(), 1U);
            // One draw on the copy must bring it level with the scene's generator. That proves the
            // voice took exactly one draw, and from the gull generator; more or fewer draws would
            // shift every later result from it.
            draw(gulls);
            EXPECT_EQ(scene.tick.gull_rng, gulls);
        } else {
            EXPECT_EQ(scene.sides.amber, row.amber);
            EXPECT_EQ(scene.combat.magic, before);
        }
    }
}

TEST(SpellOrders, FlameWindAndTheWindKeptOnce) {
    SpellWorld world;
    Scene& scene = world.scene;
    ASSERT_EQ(world.order({Order::CastFlame{std::nullopt}}), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 100000U - 6000U);
    // The brew counts up from 0, so an empty optional and a 0 mean different things: no brew, and
    // one just begun.
    EXPECT_EQ(scene.combat.magic.flame_brew, 0.0F);
    EXPECT_EQ(scene.combat.magic.flame_at, war_temple);
    // A second flame while one brews is turned away unpaid.
    EXPECT_EQ(world.order({Order::CastFlame{std::nullopt}}), text(""));
    EXPECT_EQ(scene.sides.amber, 100000U - 6000U);

    scene.combat.wind.strength = 3;
    scene.combat.wind.direction = 5;
    ASSERT_EQ(world.order({Order::CastWind{10}}), std::nullopt);
    // The cast sets a strength of 7 whatever blew before, and the 10 in the order ends as
    // direction 2, the remainder of 10 divided by 8.
    EXPECT_EQ(scene.combat.wind.strength, 7U);
    EXPECT_EQ(scene.combat.wind.direction, 2U);
    ASSERT_EQ(world.order({Order::CastWind{4}}), std::nullopt);
    ASSERT_TRUE(scene.combat.wind.forced);
    // The kept wind is the one from before the first cast, 3 and 5. Had the second cast saved the
    // wind again, 7 and 2 would stand here and the natural wind would be lost.
    EXPECT_EQ(scene.combat.wind.forced->strength, 3U);
    EXPECT_EQ(scene.combat.wind.forced->direction, 5U);
    // Both winds are paid for, 400 amber each, although the second saves nothing.
    EXPECT_EQ(scene.sides.amber, 100000U - 6000U - 800U);
}

TEST(SpellOrders, ProtectionsGrowAndSoundOnce) {
    SpellWorld world;
    Scene& scene = world.scene;
    world.ship(ObjectId{1}, 2, human, cell_centre(12), cell_centre(12));
    world.ship(ObjectId{2}, 2, rival, cell_centre(13), cell_centre(13));
    EXPECT_EQ(world.order({Order::CastOn{SpellKind::ProtectWeapons, ObjectId{2}}}),
              text(texts::choose_own_object));
    EXPECT_EQ(world.order({Order::CastOn{SpellKind::Fireball, ObjectId{1}}}),
              text(texts::not_cast_on_ship));
    // The target is looked up before the spell is judged: the Fireball is just as wrong here as on
    // the ship above, but the missing object is reported first.
    EXPECT_EQ(world.order({Order::CastOn{SpellKind::Fireball, ObjectId{99}}}),
              text(texts::nothing_there));
    // Counted after the refusals, so the checks below measure only what the accepted casts add.
    std::size_t sounds = scene.tick.sound_events.size();
    ASSERT_EQ(world.order({Order::CastOn{SpellKind::ProtectWeapons, ObjectId{1}}}), std::nullopt);
    ASSERT_EQ(world.order({Order::CastOn{SpellKind::ProtectWeapons, ObjectId{1}}}), std::nullopt);
    const Combatant& c = *world.get(ObjectId{1}).combat;
    // A second cast lengthens the span instead of restarting it: 3000 ticks each make 6000, and at
    // 0.04 s a tick that is the 240 s checked next.
    EXPECT_EQ(c.weapon_span, (TickSpan{5, 6000}));
    EXPECT_FLOAT_EQ(c.protect_weapons, 240.0F);
    // The shield went up once (its picture is missing in this world).
    ASSERT_EQ(scene.combat.shields.size(), 1U);
    EXPECT_EQ(scene.combat.shields[0].id, ObjectId{1U});
    EXPECT_EQ(scene.tick.sound_events.size(), sounds + 1);
    EXPECT_EQ(scene.tick.sound_events.back().name, "prote3");
    // A Phantom changes only its own span, silently.
    ASSERT_EQ(world.order({Order::CastOn{SpellKind::Phantom, ObjectId{1}}}), std::nullopt);
    EXPECT_EQ(world.get(ObjectId{1}).combat->phantom_span, (TickSpan{5, 3000}));
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->phantom, 120.0F);
    EXPECT_EQ(scene.tick.sound_events.size(), sounds + 1);
    // A building's protection plays its sound every time.
    ASSERT_EQ(world.order({Order::CastOn{SpellKind::ProtectMagic, war_temple}}), std::nullopt);
    ASSERT_EQ(world.order({Order::CastOn{SpellKind::ProtectMagic, war_temple}}), std::nullopt);
    // One sound from the two casts on the ship, none from the Phantom and two from the building.
    EXPECT_EQ(scene.tick.sound_events.size(), sounds + 3);
    // Out of the temple's 15 cells.
    world.ship(ObjectId{3}, 2, human, cell_centre(10), cell_centre(27));
    EXPECT_EQ(world.order({Order::CastOn{SpellKind::ProtectMagic, ObjectId{3}}}),
              text("Too far from your temple (reach: 15 cells)"));
}

TEST(SpellOrders, AreasAndLightningStrength) {
    SpellWorld world;
    Scene& scene = world.scene;
    // Takes cell (12, 12) out of the sea mask, while (11, 11) stays sea. The same spell then gives
    // a bolt of 0.52 on the water and 1.68 off it.
    scene.map.masks.sea[12 + 12 * 32] = 0;
    ASSERT_EQ(world.order({Order::CastArea{SpellKind::Lightning, 11, 11}}), std::nullopt);
    ASSERT_EQ(world.order({Order::CastArea{SpellKind::Lightning, 12, 12}}), std::nullopt);
    ASSERT_EQ(scene.combat.lightning.size(), 2U);
    EXPECT_EQ(scene.combat.lightning[0], (Bolt{cell_centre(11), cell_centre(11), 0.52F}));
    EXPECT_FLOAT_EQ(std::get<2>(scene.combat.lightning[1]), 1.68F);
    // Runs parallel to the bolts: entry i names the caster of bolt i, so the two lists must grow
    // and shrink together.
    EXPECT_EQ(scene.combat.lightning_by, (std::vector<std::optional<Side>>{human, human}));
    EXPECT_EQ(scene.combat.sight_points.size(), 2U);
    // Off the map the bolt is the strong one.
    lightning_strike(scene, {-3, 40}, std::nullopt);
    EXPECT_FLOAT_EQ(std::get<2>(scene.combat.lightning.back()), 1.68F);

    ASSERT_EQ(world.order({Order::CastArea{SpellKind::Fireball, 12, 9}}), std::nullopt);
    ASSERT_EQ(scene.combat.fireballs.size(), 1U);
    EXPECT_EQ(scene.combat.fireballs[0].cell, (Cell{12, 9}));
    EXPECT_EQ(scene.combat.fireballs[0].state, FireballState::Appearing);
    EXPECT_EQ(world.order({Order::CastArea{SpellKind::Reef, 12, 9}}),
              text(texts::not_cast_on_area));
    // Two bolts at 10000 and one Fireball at 3000; the refused Reef and the direct strike cost
    // nothing.
    EXPECT_EQ(scene.sides.amber, 100000U - 20000U - 3000U);
}

TEST(SpellOrders, HazardsAreTakenOnlyWhenMade) {
    SpellWorld world;
    Scene& scene = world.scene;
    EXPECT_EQ(world.order({Order::CastHazard{SpellKind::Lightning, 12, 12}}),
              text(texts::not_sea_spell));
    scene.combat.magic.known[0] = 3;
    // Known: Wind, ViewMap, Waterspout; the Reef is not.
    EXPECT_EQ(world.order({Order::CastHazard{SpellKind::Reef, 12, 12}}),
              text(texts::temple_does_not_know));
    scene.combat.magic.known[0] = 6;
    // This world has no reef pictures: the reef cannot be made and costs
    // nothing.
    Refusal failed = world.order({Order::CastHazard{SpellKind::Reef, 12, 12}});
    ASSERT_TRUE(failed);
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(failed->rfind("The spell failed", 0), 0U);
    EXPECT_EQ(scene.sides.amber, 100000U);
    EXPECT_EQ(scene.sides.fish, 100000U);
}

// The synthetic world has the reef and monster pictures.
struct WorldSpells {
    // Members are initialised in the order they are declared, and the scene is built from both the
    // game and the sprites, so it has to stay last.
    test::SyntheticGame game{test::MissionText{
        .map = {"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"},
        .things = {},
        .sides = {test::human_side({1, 0}, 50000, 50000), test::computer_side({3, 1})},
    }};
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
};

TEST(SummonHazard, ReefVariantsMonstersAndTheScenesDraw) {
    WorldSpells w;
    Scene& scene = w.scene;
    // Read before anything is summoned. New objects take consecutive ids, so the later ones are
    // found at first + 1, + 2 and + 3; an extra object made in between would shift them.
    const ObjectId first = next_object_id(scene.objects);
    ASSERT_EQ(summon_hazard(scene, 1, {2, 1}, Side{1, 0}, 5, w.game.data, w.sprites), std::nullopt);
    ASSERT_EQ(summon_hazard(scene, 1, {3, 1}, Side{1, 0}, 6, w.game.data, w.sprites), std::nullopt);
    const Object* five = object_by_id(scene.objects, first);
    const Object* six = object_by_id(scene.objects, ObjectId{first.value + 1});
    ASSERT_TRUE(five && six);
    EXPECT_EQ(five->record.fields.size(), 17U);
    // The variant is the given value modulo 3, plus 1: 5 gives 2 + 1 = 3 and 6 gives 0 + 1 = 1.
    EXPECT_EQ(five->word(7), 3U);
    EXPECT_EQ(six->word(7), 1U);
    EXPECT_EQ(six->word(5), 3U);
    EXPECT_EQ(six->word(6), 1U);
    // Both are cast reefs: their records wait for the tick to raise them.
    for (ObjectId id : {first, ObjectId{first.value + 1}}) {
        ASSERT_TRUE(scene.combat.hazards.contains(id));
        EXPECT_TRUE(scene.combat.hazards.at(id).cast);
        EXPECT_EQ(scene.combat.hazards.at(id).state, HazardState::Unstarted);
    }
    // Without a value the variant takes one draw of the scene generator.
    RngState rng = scene.tick.rng;
    ASSERT_EQ(summon_hazard(scene, 1, {4, 1}, std::nullopt, std::nullopt, w.game.data, w.sprites),
              std::nullopt);
    std::uint32_t expect = draw(rng);
    EXPECT_EQ(scene.tick.rng, rng);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{first.value + 2})->word(7), expect % 3 + 1);
    // A Persian monster looks Persian and joins the summons for good.
    ASSERT_EQ(summon_hazard(scene, 4, {5, 2}, Side{3, 1}, 9, w.game.data, w.sprites), std::nullopt);
    const Object* monster = object_by_id(scene.objects, ObjectId{first.value + 3});
    ASSERT_NE(monster, nullptr);
    // A monster's record is laid out differently from a reef's: its cell (5, 2) is in words 7 and
    // 8, where a reef has its variant in word 7 and its cell in words 5 and 6. Code reading these
    // words must know the kind first.
    EXPECT_EQ(monster->word(7), 5U);
    EXPECT_EQ(monster->word(8), 2U);
    EXPECT_EQ(monster->word(10), 3U);
    EXPECT_EQ(monster->word(5), 100U);
    ASSERT_EQ(scene.combat.summons.size(), 1U);
    EXPECT_EQ(scene.combat.summons[0].first, ObjectId{first.value + 3});
    EXPECT_TRUE(std::isinf(scene.combat.summons[0].second));
    // Kind 5, ViewMap, is in the sea temple's list but puts nothing on a cell, so belonging to
    // that temple is not enough to be summoned.
    EXPECT_EQ(summon_hazard(scene, 5, {5, 2}, std::nullopt, 1, w.game.data, w.sprites),
              text(texts::not_sea_spell));
    // A waterspout makes no object, only its effect and its sound.
    std::size_t objects = scene.objects.size();
    EXPECT_EQ(summon_hazard(scene, 3, {5, 2}, std::nullopt, 1, w.game.data, w.sprites),
              std::nullopt);
    EXPECT_EQ(scene.objects.size(), objects);
    EXPECT_EQ(scene.tick.sound_events.back().name, "wind8");
    EXPECT_EQ(scene.tick.sound_events.back().x, cell_centre(5));
}

TEST(FortCast, ChargesArePaidFirstThenThePurse) {
    SpellWorld world;
    Scene& scene = world.scene;
    world.building(target_fort, 53, human, {4, 4});
    // The second number is the spell a treasure is good for. The first is a Fireball charge; 99
    // matches no priced spell, so that one must survive the cast.
    scene.script.held = {{target_fort, Treasure{9, 7, 1}}, {target_fort, Treasure{9, 99, 1}}};
    // The price of exactly one Fireball: untouched by the cast on the charge, emptied by the
    // second cast and too little for a third.
    scene.sides.amber = 3000;
    scene.sides.fish = 700;
    Order cast{Order::FortCast{target_fort, SpellKind::Fireball, 6, 6, std::nullopt}};
    ASSERT_EQ(world.order(cast), std::nullopt);
    // Free with the charge, which is used up; the fort's own generator drew.
    EXPECT_EQ(scene.sides.amber, 3000U);
    EXPECT_EQ(scene.script.held.size(), 1U);
    EXPECT_TRUE(scene.combat.building_lcgs.contains(target_fort));
    // The first fireball now burns on (6, 6): the next go beside it.
    EXPECT_EQ(world.order(cast), text(texts::something_there));
    Order beside{Order::FortCast{target_fort, SpellKind::Fireball, 7, 6, std::nullopt}};
    ASSERT_EQ(world.order(beside), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 0U);
    EXPECT_EQ(scene.sides.fish, 0U);
    // Now the purse is empty: dropped without a word.
    EXPECT_EQ(world.order({Order::FortCast{target_fort, SpellKind::Fireball, 8, 6, std::nullopt}}),
              text(""));
    // Too far, with the fort named.
    scene.sides.amber = 100000;
    scene.sides.fish = 100000;
    // Cell (20, 4) is 16 cells from the fort at (4, 4). The purse was refilled first, since an
    // empty one would bring the silent refusal instead.
    EXPECT_EQ(world.order({Order::FortCast{target_fort, SpellKind::Fireball, 20, 4, std::nullopt}}),
              text("Too far from the fort (reach: 12 cells)"));
    // A spell byte beyond the price table is no spell.
    EXPECT_EQ(
        world.order({Order::FortCast{target_fort, static_cast<SpellKind>(13), 6, 6, std::nullopt}}),
        text(""));
    EXPECT_EQ(world.order(
                  {Order::FortCast{target_fort, static_cast<SpellKind>(250), 6, 6, std::nullopt}}),
              text(""));
    // The temple is the caster's own building and the purse is full, so being no fort is the one
    // thing wrong.
    EXPECT_EQ(world.order({Order::FortCast{sea_temple, SpellKind::Fireball, 6, 6, std::nullopt}}),
              text(texts::not_a_fort));
    // Under repair the fort answers but does not cast.
    scene.orders.mending.push_back(target_fort);
    // Earlier casts have left fireballs in the scene, so the list is compared with a copy and not
    // with an empty one.
    const std::vector<Fireball> fireballs = scene.combat.fireballs;
    EXPECT_EQ(world.order({Order::FortCast{target_fort, SpellKind::Fireball, 9, 6, std::nullopt}}),
              std::nullopt);
    EXPECT_EQ(scene.combat.fireballs, fireballs);
    // An order to a fort under repair is accepted but takes no payment, and neither did any of the
    // refusals since the purse was refilled.
    EXPECT_EQ(scene.sides.amber, 100000U);
}

} // namespace
} // namespace saltmarch
