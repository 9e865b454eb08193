/*
 * Follows a temple's spell from the order to its effect. An order names a town; the spell table
 * gives the kind of temple and the price row, a free temple near the town is looked for, the side
 * pays, the spell is cast and the human side hears an acknowledgement. A failure on that path must
 * leave purse, sounds and generators alone. The second half takes up the fireball: who stands in
 * its area, how its damage is divided, how its states advance with time, and at last the whole
 * course from a dispatched order to the magic shots.
 */
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/temple_spells.hpp"
#include "game/scene/orders/dispatch.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// These ids begin at 20, which leaves the low numbers free for the ships that the tests add.
constexpr ObjectId town_sea_temple = ObjectId{20};
constexpr ObjectId town_war_temple = ObjectId{21};
constexpr ObjectId town = ObjectId{22};

// A Greek town with a sea temple and a war temple near it; the human side
// rich.
struct TempleWorld : OrderWorld {
    TempleWorld() {
        // A grid of the map's size, 32 by 32, with the value 0 throughout.
        scene.map.terrain = TerrainGrid{32, 32, std::vector<std::uint32_t>(32 * 32, 0)};
        building(town, 50, human, {8, 8});
        building(town_sea_temple, 61, human, {10, 10});
        building(town_war_temple, 62, human, {11, 10});
        // The human side's money lies in these two fields, while other sides pay from entries in
        // scene.sides.purses.
        scene.sides.amber = 100000;
        scene.sides.fish = 100000;
    }
    void cast(std::uint32_t kind, Cell cell, std::optional<CellRect> rect = {},
              std::optional<ObjectId> ship = {}, std::uint32_t discount = 0) {
        // Goes through the full order, with its temple search and payment, so a cast that fails
        // shows up as unchanged amber and no effect.
        order_town_spell(scene, town, kind, cell, rect, ship, discount, data, images);
    }
    // Counts the acknowledgements by the start of their names, which keeps the spells' own sounds
    // out of the figure.
    std::size_t voices() const {
        return static_cast<std::size_t>(
            std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                          [](const SoundEvent& e) { return e.name.starts_with("re_o"); }));
    }
};

TEST(TownSpellTable, KindsTemplesAndPriceRows) {
    const std::uint32_t temples[] = {61, 61, 61, 61, 62, 62, 62, 62, 61, 61, 62, 62};
    // Both arrays start at kind 5, hence the index kind - 5. The twelve rows differ from one
    // another, and row 5 belongs to none of these kinds.
    const std::uint32_t rows[] = {2, 3, 1, 12, 8, 6, 7, 9, 0, 4, 10, 11};
    for (std::uint32_t kind = 5; kind <= 16; ++kind) {
        SCOPED_TRACE(kind);
        auto spell = town_spell(kind);
        // Must hold before the entry is read through the pointer below.
        ASSERT_TRUE(spell.has_value());
        EXPECT_EQ(spell->temple, temples[kind - 5]);
        EXPECT_EQ(spell->row, rows[kind - 5]);
        // Kind 8 has a temple and a price but no spell value, so users of the table must allow for
        // an empty one.
        EXPECT_EQ(spell->spell.has_value(), kind != 8);
    }
    EXPECT_FALSE(town_spell(4).has_value());
    EXPECT_FALSE(town_spell(17).has_value());
    EXPECT_EQ(spell_fish_figures[0], 1U);
    EXPECT_EQ(spell_fish_figures[12], 10U);
}

TEST(SpellPurse, DiscountsAndThePurseTable) {
    TempleWorld w;
    Scene& scene = w.scene;
    // Exactly half the price of row 7, so one point less discount is already too dear: 51 per cent
    // of 3000 is 1530 amber.
    scene.sides.purses[rival] = {1500, 350};
    // Fireball: 3000 amber, 700 fish; half price passes with 1500 and 350.
    EXPECT_TRUE(can_pay_spell(scene, rival.nation, rival.player, 7, 1, 50));
    EXPECT_FALSE(can_pay_spell(scene, rival.nation, rival.player, 7, 1, 49));
    // The count multiplies the price: two at half price cost 3000 amber, twice what the purse
    // holds.
    EXPECT_FALSE(can_pay_spell(scene, rival.nation, rival.player, 7, 2, 50));
    EXPECT_TRUE(can_pay_spell(scene, 2, 2, 7, 1, 150)) << "above 100 counts as 100";
    EXPECT_FALSE(can_pay_spell(scene, 2, 2, 5, 1, 0)) << "no entry holds nothing";
    // A count of 0 costs nothing, so even a side without a purse can pay it.
    EXPECT_TRUE(can_pay_spell(scene, 2, 2, 5, 0, 0));
    pay_spell(scene, rival.nation, rival.player, 7, 50);
    EXPECT_EQ(scene.sides.purses[rival], (Purse{0, 0}));
    // This side has no entry and could not afford the price. Paying does not check for that: it
    // stops at 0 and does not wrap round, so the question whether a side can pay has to come
    // first.
    pay_spell(scene, 2, 2, 7, 0);
    EXPECT_EQ(scene.sides.purses[(Side{2, 2})], (Purse{0, 0})) << "created, floored at 0";
    pay_spell(scene, human.nation, human.player, 0, 100);
    EXPECT_EQ(scene.sides.amber, 100000U);
    pay_spell(scene, human.nation, human.player, 0, 0);
    // Row 0 costs 400 amber and 100 fish, taken from the human side's own fields and not from the
    // purse table.
    EXPECT_EQ(scene.sides.amber, 99600U);
    EXPECT_EQ(scene.sides.fish, 99900U);
}

TEST(TownSpell, FreeCastsAndThePurse) {
    struct Row {
        const char* label;
        std::uint32_t kind;
        std::uint32_t discount;
        std::uint32_t amber;
    };
    // Full prices are 10000 amber for lightning and 6000 for the flame. A discount of 150 must act
    // like 100 and not pay amber back.
    const Row rows[] = {
        {"Lightning, full price", 10, 0, 100000 - 10000},
        {"Lightning, free", 10, 100, 100000},
        {"Lightning, over-free", 10, 150, 100000},
        {"Wind, free", 13, 100, 100000},
        {"Flame, free", 9, 100, 100000},
        {"Flame, half", 9, 50, 100000 - 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempleWorld w;
        w.cast(row.kind, {12, 12}, {}, {}, row.discount);
        EXPECT_EQ(w.scene.sides.amber, row.amber);
        // One acknowledgement per cast, free or not.
        EXPECT_EQ(w.voices(), 1U);
    }
    TempleWorld w;
    w.cast(10, {12, 12});
    EXPECT_EQ(w.scene.combat.lightning.size(), 1U);
    // Runs parallel to the lightning list, one caster for each bolt.
    EXPECT_EQ(w.scene.combat.lightning_by, (std::vector<std::optional<Side>>{human}));
}

TEST(TownSpell, NothingHappensWithoutSiteTempleOrPrice) {
    TempleWorld w;
    // Copied to show at the end that a failed order takes no draw for an acknowledgement either.
    const RngState rng = w.scene.tick.gull_rng;
    order_town_spell(w.scene, ObjectId{99}, 10, {12, 12}, {}, {}, 0, w.data, w.images);
    // Kind 4 lies just below the table's first spell.
    w.cast(4, {12, 12});
    // Twelve columns from the town at (8, 8) instead of three, which is too far for the town to
    // use it. Lightning needs a war temple, and this is the only one.
    w.get(town_war_temple).cell = {20, 10};
    w.cast(10, {12, 12});
    EXPECT_TRUE(w.scene.combat.lightning.empty());
    EXPECT_EQ(w.scene.sides.amber, 100000U);
    EXPECT_TRUE(w.scene.tick.sound_events.empty());
    EXPECT_EQ(w.scene.tick.gull_rng, rng);

    // A purse that cannot pay: neither cast nor heard.
    TempleWorld poor;
    // Below the 400 amber of the wind and far below the 10000 of the lightning, with both temples
    // near and free.
    poor.scene.sides.amber = 100;
    poor.cast(10, {12, 12});
    poor.cast(13, {12, 12});
    EXPECT_TRUE(poor.scene.combat.lightning.empty());
    EXPECT_EQ(poor.voices(), 0U);
}

TEST(TownSpell, FlameKeepsTheTempleBusy) {
    TempleWorld w;
    // The flame is cast without a target cell, and (-1, -1) stands for none.
    w.cast(9, {-1, -1});
    ASSERT_EQ(w.scene.script.brain_brews.size(), 1U);
    // The entry names the busy temple first and carries the time value as its third member.
    EXPECT_EQ(std::get<0>(w.scene.script.brain_brews[0]), town_war_temple);
    EXPECT_FLOAT_EQ(std::get<2>(w.scene.script.brain_brews[0]), 10.0F);
    // The only war temple is busy: the next war spell is not cast.
    w.cast(10, {12, 12});
    EXPECT_TRUE(w.scene.combat.lightning.empty());
    // A sea spell has its own temple, and leaves it free.
    w.cast(13, {0, 0});
    w.cast(13, {0, 0});
    // The flame cost 6000 and the two winds 400 each. The refused lightning took nothing, or
    // another 10000 would be gone.
    EXPECT_EQ(w.scene.sides.amber, 100000U - 6000 - 800);

    // A computer side brews in its own record.
    TempleWorld c;
    // Town and temple both change sides, since the temple has to belong to the side that casts.
    c.get(town).owner = rival;
    c.get(town_war_temple).owner = rival;
    // Enough for the flame's 6000 amber; a side without an entry holds nothing and could not cast.
    c.scene.sides.purses[rival] = {10000, 10000};
    c.scene.computer.computers = Computers{};
    Computer player{};
    player.owner = rival;
    c.scene.computer.computers->players.push_back(player);
    c.cast(9, {-1, -1});
    const Magic& magic = c.scene.computer.computers->players[0].magic;
    // Has a value, and that value is 0: a reader must ask whether the field is set and not whether
    // it is above zero.
    EXPECT_EQ(magic.flame_brew, std::optional<float>{0.0F});
    EXPECT_EQ(magic.flame_at, std::optional<ObjectId>{town_war_temple});
    EXPECT_TRUE(c.scene.script.brain_brews.empty());
    EXPECT_EQ(c.voices(), 0U) << "only the human side hears its temple";
}

TEST(TownSpell, ProtectionsOfOneShipOrAnArea) {
    TempleWorld w;
    // Ships 1 to 5 stand side by side in cells (11, 12) to (15, 12). Ship 6 at (30, 12) is within
    // the rectangle but far from the temple, and ship 7 is an enemy in ship 2's cell.
    for (std::uint32_t id = 1; id <= 5; ++id)
        w.ship(ObjectId{id}, 4, human, 64.0F * static_cast<float>(10 + id) + 32.0F,
               64.0F * 12 + 32.0F);
    w.ship(ObjectId{6}, 4, human, 64.0F * 30 + 32.0F, 64.0F * 12 + 32.0F);
    w.ship(ObjectId{7}, 4, rival, 64.0F * 12 + 32.0F, 64.0F * 12 + 32.0F);
    // Five own ships in the rectangle near the temple, one far off: five full
    // prices even when the order is free; the purse runs out after three.
    w.scene.sides.amber = 3500;
    // The rectangle covers the whole map, so it excludes no ship; side, distance and money decide.
    w.cast(16, {-1, -1}, CellRect::from_size(0, 0, 32, 32), {}, 100);
    int protected_ships = 0;
    for (std::uint32_t id = 1; id <= 7; ++id)
        protected_ships += w.get(ObjectId{id}).combat->protect_magic > 0.0F ? 1 : 0;
    EXPECT_EQ(protected_ships, 3);
    EXPECT_GT(w.get(ObjectId{1}).combat->protect_magic, 0.0F);
    EXPECT_EQ(w.get(ObjectId{4}).combat->protect_magic, 0.0F);
    // Each protection costs 1000 amber: 3500 pays for three and leaves 500, which is short of a
    // fourth.
    EXPECT_EQ(w.scene.sides.amber, 500U);

    // One ship, free.
    TempleWorld one;
    one.ship(ObjectId{1}, 4);
    // For a single named ship the discount does count, in contrast to the rectangle above.
    one.cast(15, {3, 3}, {}, ObjectId{1}, 100);
    // 3000 × 0.04 = 120.
    EXPECT_FLOAT_EQ(one.get(ObjectId{1}).combat->protect_weapons, 3000.0F * 0.04F);
    EXPECT_EQ(one.scene.sides.amber, 100000U);

    // A ship but no cell and no rectangle: nothing cast, nothing paid, and
    // (the acknowledgement follows a cast) nothing heard.
    TempleWorld none;
    none.ship(ObjectId{1}, 4);
    none.cast(12, {-1, -1}, {}, ObjectId{1});
    EXPECT_EQ(none.get(ObjectId{1}).combat->phantom, 0.0F);
    EXPECT_EQ(none.scene.sides.amber, 100000U);
    EXPECT_EQ(none.voices(), 0U);
}

TEST(TownSpell, TheAcknowledgementDrawsTheSoundGenerator) {
    TempleWorld w;
    RngState gull = w.scene.tick.gull_rng;
    w.cast(10, {12, 12});
    // Four voices, one draw: the same remainder on the copied generator tells which name to
    // expect.
    const std::uint32_t pick = draw(gull) % 4;
    // The copy has moved one step by now, so equality means that the cast drew once from this
    // generator.
    EXPECT_EQ(w.scene.tick.gull_rng, gull);
    const char* names[] = {"re_o2a", "re_o4a", "re_o5a", "re_o6a"};
    ASSERT_FALSE(w.scene.tick.sound_events.empty());
    // The acknowledgement is the last event, after any sound the spell makes itself.
    EXPECT_EQ(w.scene.tick.sound_events.back().name, names[pick]);
    // Lightning belongs to the war temple, so the voice comes from there and not from the town.
    EXPECT_FLOAT_EQ(w.scene.tick.sound_events.back().x, w.get(town_war_temple).x);
}

TEST(FireballVictims, SidesKindsAndShields) {
    OrderWorld w;
    w.ship(ObjectId{1}, 4, rival, 64.0F * 5 + 10, 64.0F * 5 + 10);
    w.ship(ObjectId{2}, 4, human, 64.0F * 5 + 10, 64.0F * 5 + 10);
    // Ownerless, two columns and two rows from the centre at (5, 5): still inside the area.
    w.ship(ObjectId{3}, 4, std::nullopt, 64.0F * 7 + 10, 64.0F * 3 + 10);
    // Three columns away, one more than the area takes in, so this ship is in neither list.
    w.ship(ObjectId{4}, 4, rival, 64.0F * 8 + 10, 64.0F * 5 + 10);
    w.ship(ObjectId{5}, 4, rival, 64.0F * 6 + 10, 64.0F * 6 + 10).combat->protect_magic = 3.0F;
    // Same cell as ship 5, but carrying a treasure, and that keeps it out of both lists.
    w.ship(ObjectId{6}, 4, rival, 64.0F * 6 + 10, 64.0F * 6 + 10).ship->treasures = {{10, 0, 0}};
    // Stands in the centre cell and is still no victim: of the two buildings here, class 55 is
    // passed over and class 66 is taken.
    w.building(ObjectId{7}, 55, rival, {5, 5});
    w.building(ObjectId{8}, 66, rival, {5, 6}).combat->protect_magic = 3.0F;
    w.get(ObjectId{8}).kind = object_kind_of(66);
    w.get(ObjectId{8}).kind.class_id = 66;
    const std::vector<FireballVictim> greek =
        collect_fireball_victims(w.scene.objects, {5, 5}, human);
    // The flag beside the id marks a shielded victim. Ship 5 has it; building 8 has the same
    // protection but is listed without it. Ship 2 belongs to the caster and is spared.
    EXPECT_EQ(greek, (std::vector<FireballVictim>{{ObjectId{1}, false},
                                                  {ObjectId{3}, false},
                                                  {ObjectId{5}, true},
                                                  {ObjectId{8}, false}}));
    const std::vector<FireballVictim> nobody =
        collect_fireball_victims(w.scene.objects, {5, 5}, std::nullopt);
    // Without a caster's side the comparison turns round: the ownerless ship 3 now counts as the
    // caster's own and is spared, and the human ship 2 is struck.
    EXPECT_EQ(nobody, (std::vector<FireballVictim>{{ObjectId{1}, false},
                                                   {ObjectId{2}, false},
                                                   {ObjectId{5}, true},
                                                   {ObjectId{8}, false}}));
}

TEST(FireballDamage, BudgetOverVictimsAndStrikes) {
    // numpy float32: 5866.6665 / min(v, 4) / max(s - 1, 1), a fifth when shielded.
    EXPECT_EQ(fireball_damage(1, 2, false), 5866.6665F);
    EXPECT_EQ(fireball_damage(5, 2, false), 1466.6666F);
    // Two victims and three strikes divide by 2 × 2, the same quarter that five victims and two
    // strikes give.
    EXPECT_EQ(fireball_damage(2, 3, false), 1466.6666F);
    EXPECT_EQ(fireball_damage(1, 1, true), 1173.3334F);
    // Nine victims count as four, so the divisor is 4 × 1, and the shield then leaves a fifth:
    // 1466.67 / 5 = 293.33.
    EXPECT_EQ(fireball_damage(9, 2, true), 293.33334F);
    EXPECT_EQ(fireball_damage(1, 0, false), 5866.6665F) << "no strikes counts as one";
}

// The members are built in the order they are declared, and the scene is made from the game and
// the sprites, so it has to stay the last of the three.
struct FireWorld {
    test::SyntheticGame game{test::MissionText{
        .map = {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
        .things = {},
        .sides = {test::human_side({1, 0}, 50000, 50000), test::computer_side({3, 1})},
    }};
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
};

TEST(FireballStep, StatesStrikesAndTheScenesDraw) {
    FireWorld w;
    Scene& scene = w.scene;
    cast_fireball(scene, {3, 2}, human, w.game.data, w.sprites);
    ASSERT_EQ(scene.combat.fireballs.size(), 1U);
    EXPECT_EQ(scene.tick.sound_events.back().name, "bf1");
    // The sound comes from the middle of cell 3: 3 × 64 + 32 = 224.
    EXPECT_FLOAT_EQ(scene.tick.sound_events.back().x, 3 * 64 + 32);

    // 0.1 s plays two steps and keeps 0.020000003 (numpy float32).
    step_fireball_list(scene, 0.1F, w.game.data, w.sprites);
    EXPECT_EQ(scene.combat.fireballs[0].frame, 2U);
    // A step takes 0.04 s, so 0.1 s holds two and 0.02 s is left over. The clock must keep this
    // rest, or an uneven frame rate would slow the animation.
    EXPECT_EQ(scene.combat.fireballs[0].clock, 0.020000003F);

    // The appearing animation has four frames: its end draws the strikes.
    RngState rng = scene.tick.rng;
    // The 0.02 s kept from before and these 0.08 s hold two more steps, which brings the animation
    // to its fourth frame and its end.
    step_fireball_list(scene, 0.08F, w.game.data, w.sprites);
    // The number of strikes is 2 to 4, from one draw on the scene's generator; the copy was made
    // just before the step that takes it.
    const std::uint32_t strikes = 2 + draw(rng) % 3;
    EXPECT_EQ(scene.tick.rng, rng);
    EXPECT_EQ(scene.combat.fireballs[0].state, FireballState::Burning);
    EXPECT_EQ(scene.combat.fireballs[0].strikes, strikes);
}

TEST(FireballStep, TwoStrikesSpreadTheBudgetOverAtMostFourVictims) {
    // With two strikes the one blow is the whole budget: 5866.6665 on a lone
    // victim, 1466.6666 on each of five (the divisor stops at 4; numpy
    // float32).
    struct Row {
        const char* label;
        std::vector<std::string> map;
        float blow;
        std::size_t victims;
    };
    const Row rows[] = {
        {"one victim",
         {"~~~~~~~~~~~~", "~~~r~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
         5866.6665F,
         1},
        {"five victims",
         {"~~~~~~~~~~~~", "~~rrr~~~~~~~", "~~~~r~~~~~~~", "~~~~r~~~~~~~"},
         1466.6666F,
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        test::SyntheticGame game{test::MissionText{
            .map = row.map,
            .things = {{'r', test::ship(2, {3, 1})}},
            .sides = {test::human_side({1, 0}, 50000, 50000), test::computer_side({3, 1})},
        }};
        SpriteTables sprites;
        Scene scene = test::world_scene(game, sprites, "test");
        cast_fireball(scene, {3, 2}, human, game.data, sprites);
        ASSERT_EQ(scene.combat.fireballs.size(), 1U);
        // Runs until the fireball burns, with a limit of 50 steps so that a stuck state fails at
        // the check below and does not hang.
        for (int k = 0; k < 50 && scene.combat.fireballs[0].state == FireballState::Appearing; ++k)
            step_fireball_list(scene, 0.04F, game.data, sprites);
        ASSERT_EQ(scene.combat.fireballs[0].state, FireballState::Burning);
        // Set after the change to burning, because that change draws the number and would
        // overwrite an earlier value.
        scene.combat.fireballs[0].strikes = 2;
        std::vector<float> blows;
        for (int t = 0; t < 200 && !scene.combat.fireballs.empty(); ++t) {
            // Remembered before the step, so that the inner loop picks up just the shots this step
            // has added.
            const std::size_t before = scene.combat.shots.size();
            step_fireball_list(scene, 0.04F, game.data, sprites);
            for (std::size_t i = before; i < scene.combat.shots.size(); ++i)
                blows.push_back(scene.combat.shots[i].damage);
        }
        EXPECT_TRUE(scene.combat.fireballs.empty());
        // The vector must hold one blow per victim and no more, so it checks the number as well as
        // the size: two strikes deal a single round of blows.
        EXPECT_EQ(blows, std::vector<float>(row.victims, row.blow));
    }
}

TEST(FireballScenario, ATemplesFireballStrikesItsVictims) {
    test::SyntheticGame game{test::MissionText{
        .map = {"~~~~~~~~~~~~", "~......~~~~~", "~..T.W.~~~~~", "~......~~r~~", "~......~~~~~",
                "~~~~~~~~~~~~"},
        .things = {{'T', test::building(50, {1, 0})},
                   {'W', test::building(62, {1, 0})},
                   {'r', test::ship(2, {3, 1})}},
        .sides = {test::human_side({1, 0}, 50000, 50000), test::computer_side({3, 1})},
    }};
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    ObjectId site = no_object;
    ObjectId target = no_object;
    // The scene gives out the ids when it is built from the map, so town and ship are found by
    // class and by having a ship part.
    for (const Object& o : scene.objects) {
        if (o.kind.class_id == 50) site = o.id;
        if (o.ship) target = o.id;
    }
    ASSERT_NE(site, no_object);
    ASSERT_NE(target, no_object);
    const float hull = object_by_id(scene.objects, target)->combat->hull;
    // Goes in by the general dispatch, as any order would, and an empty result means that it was
    // accepted. Kind 11 is the fireball, aimed at the ship's cell.
    ASSERT_EQ(dispatch_order(scene, Order{Order::TownSpell{site, 11, {9, 3}, {}, {}, 0}}, game.data,
                             sprites),
              std::nullopt);
    // Kind 11 uses price row 7, 3000 amber, taken in full because the discount is 0.
    EXPECT_EQ(scene.sides.amber, 50000U - 3000);
    ASSERT_EQ(scene.combat.fireballs.size(), 1U);

    // Each strike launches one magic shot at the lone victim with the blow
    // of a strike: 5866.6665 / (strikes - 1). (Whether it hits is the shot's
    // landing, which asks the world view's picture test.)
    std::vector<float> blows;
    std::vector<std::string> heard;
    for (int t = 0; t < 200 && !scene.combat.fireballs.empty(); ++t) {
        const std::size_t before = scene.combat.shots.size();
        // Read before the tick, since the fireball may be removed from the list during it.
        const std::uint32_t strikes = scene.combat.fireballs[0].strikes;
        scene_tick(scene, 0.04F, game.data, sprites);
        for (std::size_t i = before; i < scene.combat.shots.size(); ++i) {
            const Shot& shot = scene.combat.shots[i];
            // Skips shots of other items, so that the checks below apply to the fireball's alone.
            if (shot.item != 255) continue;
            EXPECT_EQ(shot.target, target);
            EXPECT_EQ(shot.by, (std::optional<Side>{human}));
            EXPECT_EQ(shot.damage, fireball_damage(1, strikes, false));
            blows.push_back(shot.damage);
        }
        // Gathered after each tick, so a sound is noted whichever tick it falls in.
        for (const SoundEvent& e : scene.tick.sound_events)
            if (e.name == "fireball" || e.name == "deafir1") heard.push_back(e.name);
    }
    EXPECT_TRUE(scene.combat.fireballs.empty()) << "the fireball fades and goes";
    // 2 to 4 strikes drawn give one to three blows, the budget spread over them.
    ASSERT_GE(blows.size(), 1U);
    EXPECT_LE(blows.size(), 3U);
    float total = 0.0F;
    for (float b : blows)
        total += b;
    // The blows add up to the whole budget whatever number was drawn: four strikes give three
    // blows of 1955.56, or 5866.67 together. The tolerance takes up the rounding of the sum.
    EXPECT_NEAR(total, fireball_blow, 0.01F);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "deafir1"), heard.end());
    (void)hull;
}

} // namespace
} // namespace saltmarch
