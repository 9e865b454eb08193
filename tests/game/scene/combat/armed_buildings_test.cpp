#include "game/scene/combat/armed_buildings.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/creatures/walkers.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// A port with one bowman's bow beside an enemy ship two cells away.
struct Harbour : OrderWorld {
    Harbour() {
        building(ObjectId{2}, 57, human, {10, 10}).combat->weapons = {0};
        ship(ObjectId{3}, 3, rival, 12 * 64 + 32, 10 * 64 + 32);
    }
};

TEST(DirectFire, TheNearestEnemyShipInReachWhenReloaded) {
    Harbour world;
    RngState rng = world.scene.tick.rng;
    std::vector<Strike> volleys = building_volleys(world.scene, 0, 0.04F);
    ASSERT_EQ(volleys.size(), 1U);
    EXPECT_EQ(volleys[0].kinds, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(volleys[0].target, ObjectId{3U});
    EXPECT_EQ(volleys[0].attacker, ObjectId{2U});
    EXPECT_EQ(volleys[0].owner, human);
    // The reload: a draw below 30 and 6000 / 120 steps.
    const std::uint32_t r = draw(rng) % 30;
    EXPECT_EQ(world.scene.tick.rng, rng);
    const Combatant& c = *world.get(ObjectId{2}).combat;
    ASSERT_EQ(c.reloads.size(), 1U);
    EXPECT_FLOAT_EQ(c.reloads[0], 0.04F * static_cast<float>(r) + 0.04F * 50.0F);
    // Still reloading: nothing.
    EXPECT_TRUE(building_volleys(world.scene, 0, 0.04F).empty());
}

TEST(DirectFire, WhoIsPassedOver) {
    struct Row {
        const char* label;
        void (*set)(Harbour&);
    };
    const Row rows[] = {
        {"a sleeping shooter", [](Harbour& w) { w.get(ObjectId{2}).asleep = 0.0F; }},
        {"a sleeping ship", [](Harbour& w) { w.get(ObjectId{3}).asleep = 0.0F; }},
        {"an own ship", [](Harbour& w) { w.get(ObjectId{3}).owner = human; }},
        {"a phantom", [](Harbour& w) { w.get(ObjectId{3}).combat->phantom = 2.0F; }},
        {"beyond the bow's reach", [](Harbour& w) { w.get(ObjectId{3}).x = 15 * 64 + 32; }},
        {"a neutral shooter and swordsmen's arms",
         [](Harbour& w) {
             w.get(ObjectId{2}).owner = Side{99, 0};
             w.get(ObjectId{3}).combat->weapons = {2};
         }},
        {"a petrified shooter", [](Harbour& w) { w.get(ObjectId{2}).combat->stone_len = 5; }},
        {"a blinded shooter", [](Harbour& w) { w.get(ObjectId{2}).combat->lime = 1.0F; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Harbour world;
        row.set(world);
        EXPECT_TRUE(building_volleys(world.scene, 0, 0.04F).empty());
    }
    // A petrified shooter's reloads stand still.
    Harbour world;
    world.get(ObjectId{2}).combat->reloads = {1.0F};
    world.get(ObjectId{2}).combat->stone_len = 5;
    building_volleys(world.scene, 0, 0.04F);
    EXPECT_EQ(world.get(ObjectId{2}).combat->reloads, (std::vector<float>{1.0F}));
}

TEST(DirectFire, TheQueuedThrowsOfTheTickFollowTheBuildingsVolleys) {
    Harbour world;
    Object minotaur{};
    minotaur.id = ObjectId{9};
    minotaur.kind = object_kind_of(501);
    minotaur.x = 12 * 64 + 32;
    minotaur.y = 12 * 64 + 32;
    world.scene.objects.push_back(std::move(minotaur));
    world.keep_sorted();
    world.scene.combat.walker_throws.push_back(WalkerThrow{.aimed = true,
                                                           .aim = {12 * 64 + 30, 10 * 64 + 30},
                                                           .target = ObjectId{3},
                                                           .walker = ObjectId{9},
                                                           .strength = 100,
                                                           .start = {12 * 64 + 40, 12 * 64},
                                                           .hit = true,
                                                           .weapon = 5});
    step_armed_buildings(world.scene, TickCall{.dt = 0.04F}, world.data, world.images);
    EXPECT_TRUE(world.scene.combat.walker_throws.empty());
    ASSERT_EQ(world.scene.combat.shots.size(), 2U);
    EXPECT_EQ(world.scene.combat.shots[0].shooter, ObjectId{2U});
    EXPECT_EQ(world.scene.combat.shots[1].shooter, ObjectId{9U});
}

// A shooter's turn is taken by the first object with its id: the shooter
// where its id is its own; an object ahead of it with the same id and no
// arms, which shoots nothing, where the id repeats.
TEST(DirectFire, TheFirstObjectWithTheShootersIdTakesItsTurn) {
    const struct {
        const char* label;
        std::uint32_t id_ahead;
        std::size_t shots;
    } rows[] = {
        {"an id of its own", 7, 1},
        {"its id repeated ahead of it", 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Harbour world;
        Object ahead{};
        ahead.id = ObjectId{row.id_ahead};
        ahead.x = 30 * 64;
        ahead.y = 30 * 64;
        world.scene.objects.insert(world.scene.objects.begin(), std::move(ahead));
        step_armed_buildings(world.scene, TickCall{.dt = 0.04F}, world.data, world.images);
        ASSERT_EQ(world.scene.combat.shots.size(), row.shots);
        if (row.shots > 0) {
            EXPECT_EQ(world.scene.combat.shots[0].shooter, ObjectId{2U});
        }
    }
}

TEST(FireControl, AFortWaitsForItsTurnAndKeepsQuietWithoutOrders) {
    // With rate 120 the period is 50 ticks and m = 11: a draw of 7 waits
    // 57 ticks, a draw of 8 waits 42. The step count wraps: a last turn
    // just before the wrap is due as the wrapped sum says, whether the
    // period, or the period with its jitter, ends past the wrap or not.
    struct Row {
        std::uint32_t draw;
        std::uint32_t wait;
        std::uint32_t last;
    };
    const Row rows[] = {
        {7, 57, 1000},        {8, 42, 1000},        {7, 57, 0xFFFFFFD0U},
        {8, 42, 0xFFFFFFD0U}, {8, 42, 0xFFFFFFC8U}, {7, 57, 0xFFFFFFF0U},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "draw " << row.draw << ", last " << row.last);
        // A rival's fort: the human side's fog hides nothing from it.
        OrderWorld world;
        Object& fort = world.building(ObjectId{2}, 52, rival, {10, 10});
        fort.combat->weapons = {0};
        fort.combat->fire.draws[0] = row.draw;
        fort.combat->fire.last[0] = row.last;
        world.ship(ObjectId{3}, 3, human, 11 * 64 + 32, 10 * 64 + 32);
        world.get(ObjectId{2}).combat->fire.targets[0] = ObjectId{3};
        world.scene.tick.ticks = row.last + row.wait;
        EXPECT_TRUE(building_volleys(world.scene, 0, 0.04F).empty());
        EXPECT_EQ(world.get(ObjectId{2}).combat->fire.last[0], row.last);
        world.scene.tick.ticks = row.last + row.wait + 1;
        const std::vector<Strike> volleys = building_volleys(world.scene, 0, 0.04F);
        EXPECT_EQ(world.get(ObjectId{2}).combat->fire.last[0], row.last + row.wait + 1);
        ASSERT_EQ(volleys.size(), 1U);
        EXPECT_EQ(volleys[0].target, ObjectId{3U});
        EXPECT_EQ(volleys[0].kinds, (std::vector<std::uint8_t>{0}));
    }
    // Not at will and no targets: never a turn.
    OrderWorld world;
    Object& fort = world.building(ObjectId{2}, 52, human, {10, 10});
    fort.combat->weapons = {0, 3};
    fort.combat->fire.at_will = false;
    world.ship(ObjectId{3}, 3, rival, 11 * 64 + 32, 10 * 64 + 32);
    world.scene.tick.ticks = 100000;
    EXPECT_TRUE(building_volleys(world.scene, 0, 0.04F).empty());
    EXPECT_EQ(world.get(ObjectId{2}).combat->fire.last, WeaponKindU32{});
}

// A fort reads its orders, draws and levels only at the steps a turn may
// come due at: its turn still comes at the first step past its last turn,
// its period at its rate level and its jitter, for each kind that shoots, at
// every rate level, with the draws that give the jitter's ends, and with a
// last turn whose period runs past the wrap of the step count.
TEST(FireControl, AFortsTurnComesAtTheFirstStepItsLevelAndDrawAllow) {
    for (std::uint8_t kind = 0; kind < weapon_kind_count; ++kind) {
        if (kind == 2 || kind > 10) continue;
        for (std::uint8_t level = 0; level < 3; ++level) {
            const std::uint32_t rate = reload_rate[kind][kind >= 9 ? 2 : level];
            const std::uint32_t period = 6000U / rate;
            const std::uint32_t m = ((period * 13108U) >> 16) + 1U;
            const std::array<std::uint32_t, 6> draws{0, 1, m - 2, m - 1, 2 * m - 2, 2 * m - 1};
            for (const std::uint32_t d : draws) {
                for (const std::uint32_t last : {1000U, 0xFFFFFFFFU - period}) {
                    SCOPED_TRACE(testing::Message()
                                 << "kind " << int{kind} << ", level " << int{level} << ", draw "
                                 << d << ", last " << last);
                    OrderWorld world;
                    Object& fort = world.building(ObjectId{2}, 52, rival, {10, 10});
                    fort.combat->weapons = {kind};
                    fort.combat->fire.draws[kind] = d;
                    fort.combat->fire.last[kind] = last;
                    Levels levels;
                    levels.rate = {level, level, level};
                    world.scene.sides.research_levels[rival] = levels;
                    const auto signed_draw = static_cast<std::int32_t>(d);
                    std::int32_t jitter = signed_draw % static_cast<std::int32_t>(m);
                    if (signed_draw % 2 == 0) jitter = -jitter;
                    const std::uint32_t due = last + period + static_cast<std::uint32_t>(jitter);
                    const std::uint32_t first = due < last + 1 ? last + 1 : due + 1;
                    std::uint32_t fired = 0;
                    for (std::uint32_t now = last + 1; now != 0 && now - last <= period + m + 1;
                         ++now) {
                        world.scene.tick.ticks = now;
                        building_volleys(world.scene, 0, 0.04F);
                        if (world.get(ObjectId{2}).combat->fire.last[kind] != last) {
                            fired = now;
                            break;
                        }
                    }
                    EXPECT_EQ(fired, first);
                }
            }
        }
    }
}

// A sea of 64 by 64 open cells, all of it seen.
void open_sea_without_fog(Scene& scene) {
    CellMasks& masks = scene.map.masks;
    masks.width = 64;
    masks.height = 64;
    masks.sea.assign(64 * 64, 1);
    masks.shallow.assign(64 * 64, 0);
    masks.clear.assign(64 * 64, 1);
    scene.map.fog = false;
}

// The step reads what stands where only in the blocks its due forts'
// reaches may span, and takes the forts' turns after walking every shooter:
// each fort's turn chooses as a turn reading every object does, and the
// volleys come in the shooters' list order. On a wider map, forts in its
// corner, on its east edge and inside, apart, each with ships at the far ends
// of its widest reach (one across a block's west edge, one in the reach's top
// or bottom row) that no other fort's reach comes near, and ships no reach
// covers; a building of direct fire between two forts in the list; once with
// the widest reaches and once with the narrowest, and with and without a
// crowd of ships in one fort's blocks beyond its reach, too many to be read
// whole.
TEST(FireControl, TheStepsFortsChooseAsTurnsReadingEveryObjectDo) {
    struct Case {
        std::uint8_t reach;
        bool crowd;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{0, true}, Case{2, true}}) {
        const std::uint8_t reach = c.reach;
        SCOPED_TRACE(testing::Message() << "reach level " << int{reach} << ", crowd " << c.crowd);
        OrderWorld world;
        open_sea_without_fog(world.scene);
        Levels levels;
        levels.reach = {reach, reach, reach};
        world.scene.sides.research_levels[rival] = levels;
        const std::array<Cell, 3> forts{{{10, 20}, {63, 40}, {0, 0}}};
        // The direct shooter, 2, lies between the first fort and the others.
        auto fort_id = [](std::uint32_t f) { return ObjectId{f == 0 ? 1U : f + 2}; };
        for (std::uint32_t f = 0; f < forts.size(); ++f)
            world.building(fort_id(f), 52, rival, forts[f]).combat->weapons = {0, 6, 6, 8};
        std::uint32_t id = 10;
        for (const Cell at : std::array<Cell, 8>{
                 {{16, 20}, {10, 14}, {63, 46}, {57, 40}, {0, 6}, {6, 0}, {30, 30}, {3, 50}}})
            world.ship(ObjectId{id++}, 3, human, cell_centre(at.x), cell_centre(at.y));
        // The corners of the first fort's widest square, which no reach of
        // it covers, fifty ships a corner.
        if (c.crowd)
            for (const Cell at : std::array<Cell, 4>{{{4, 14}, {16, 14}, {4, 26}, {16, 26}}})
                for (std::int32_t n = 0; n < 50; ++n)
                    world.ship(ObjectId{id++}, 3, human, cell_centre(at.x), cell_centre(at.y));
        world.building(ObjectId{2}, 57, rival, {30, 28}).combat->weapons = {0};
        world.keep_sorted();
        world.scene.tick.ticks = 5000;
        Scene alone = world.scene;
        step_armed_buildings(world.scene, TickCall{.dt = 0.04F}, world.data, world.images);
        for (std::uint32_t f = 0; f < forts.size(); ++f) {
            const std::size_t at = *find_object(alone.objects, fort_id(f));
            (void)building_volleys(alone, at, 0.04F);
            const FortFire& fire = world.get(fort_id(f)).combat->fire;
            EXPECT_EQ(fire, alone.objects[at].combat->fire) << "fort " << f + 1;
            EXPECT_EQ(fire.last[6], 5000U);
            // The widest reach finds its far ships.
            if (reach == 2) {
                EXPECT_NE(fire.picks[6], no_object) << "fort " << f + 1;
            }
        }
        // The direct shooter fires at its nearest ship whatever its reach
        // level; the forts only with the widest reach.
        std::vector<std::size_t> shooters;
        for (const Shot& shot : world.scene.combat.shots)
            shooters.push_back(*find_object(world.scene.objects, shot.shooter.value_or(no_object)));
        EXPECT_TRUE(std::is_sorted(shooters.begin(), shooters.end()));
        EXPECT_EQ(std::count_if(world.scene.combat.shots.begin(), world.scene.combat.shots.end(),
                                [](const Shot& shot) { return shot.shooter != ObjectId{2}; }) == 0,
                  reach == 0);
        EXPECT_TRUE(std::any_of(world.scene.combat.shots.begin(), world.scene.combat.shots.end(),
                                [](const Shot& shot) { return shot.shooter == ObjectId{2}; }));
    }
}

// The forts' pass notes the cells of the objects other than ships only
// when a fort comes due, and only in the blocks its reach may span: a due
// fort still finds, and picks, the one building or creature its reach
// covers, as a turn reading every object does. Each case holds one target:
// a settlement whose two columns lie either side of a block's west edge,
// one whose second row alone lies in reach, a plain building in the
// reach's bottom row, and a creature. Beside it, the fort's own side's
// settlement in reach, a building in the fort's blocks out of reach and one
// in a block no fort reaches; the pass walks twice, once with no fort due.
TEST(FireControl, ADueFortFindsTheBuildingsAndCreaturesItsBlocksHold) {
    struct Case {
        const char* name;
        std::uint32_t type;
        Cell cell;
    };
    const Case cases[] = {
        {"settlement across a block edge", 50, {15, 17}},
        {"settlement whose second row is in reach", 51, {21, 13}},
        {"plain building in the bottom row", 57, {20, 26}},
        {"creature", 507, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld world;
        open_sea_without_fog(world.scene);
        Levels levels;
        levels.reach = {2, 2, 2};
        world.scene.sides.research_levels[rival] = levels;
        Object& fort = world.building(ObjectId{1}, 52, rival, {20, 20});
        fort.combat->weapons = {6};
        Object& target = world.building(ObjectId{2}, c.type, human, c.cell);
        if (c.type == 507) {
            target.x = static_cast<float>(25 * 64 + 5);
            target.y = static_cast<float>(22 * 64 + 5);
        }
        world.building(ObjectId{3}, 50, rival, {17, 21});
        world.building(ObjectId{4}, 57, human, {30, 20});
        world.building(ObjectId{5}, 57, human, {50, 20});
        world.keep_sorted();
        world.scene.tick.ticks = 5000;
        Scene alone = world.scene;
        const std::size_t at = *find_object(alone.objects, ObjectId{1});
        (void)building_volleys(alone, at, 0.04F);
        step_armed_buildings(world.scene, TickCall{.dt = 0.04F}, world.data, world.images);
        const FortFire& fire = world.get(ObjectId{1}).combat->fire;
        EXPECT_EQ(fire, alone.objects[at].combat->fire);
        EXPECT_EQ(fire.last[6], 5000U);
        EXPECT_EQ(fire.picks[6], ObjectId{2});
        // The same step again: no fort is due, and none turns.
        step_armed_buildings(world.scene, TickCall{.dt = 0.04F}, world.data, world.images);
        EXPECT_EQ(world.get(ObjectId{1}).combat->fire, alone.objects[at].combat->fire);
    }
}

TEST(Effects, PlayedAndTimedOnesGo) {
    Scene scene;
    OneShot played{};
    played.frames.resize(2);
    played.mode = EffectMode::Untimed;
    played.period = 40.0F;
    OneShot timed = played;
    timed.mode = EffectMode::Timed;
    timed.duration = 100.0F;
    OneShot spout = played;
    spout.spout = true;
    spout.stage = SpoutStage::Wandering;
    scene.combat.one_shots = {played, timed, spout};
    age_effects(scene, 0.04F);
    EXPECT_EQ(scene.combat.one_shots.size(), 3U);
    age_effects(scene, 0.04F);
    // Two frames of 40 ms have played.
    ASSERT_EQ(scene.combat.one_shots.size(), 2U);
    EXPECT_EQ(scene.combat.one_shots[0].mode, EffectMode::Timed);
    age_effects(scene, 0.04F);
    ASSERT_EQ(scene.combat.one_shots.size(), 1U);
    EXPECT_TRUE(scene.combat.one_shots[0].spout);
    scene.combat.one_shots[0].stage = SpoutStage::Finished;
    age_effects(scene, 0.04F);
    EXPECT_TRUE(scene.combat.one_shots.empty());
}

} // namespace
} // namespace saltmarch
