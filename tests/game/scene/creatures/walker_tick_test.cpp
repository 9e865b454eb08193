// The land creatures' step of the tick on the synthetic world: the queued
// walkers, their life from their hull, the way an attacker faces its target,
// the removal of the dead and the hand-over of their throws; and the integer
// root their distances are measured by.

#include "game/scene/combat/shot.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// An island of 8 × 6 cells, (2, 2) to (9, 7), in a sea of 12 × 10, with a
// Greek settlement in its lower right corner.
test::MissionText walker_island() {
    std::vector<std::string> map(10, std::string(12, '~'));
    for (std::size_t y = 2; y <= 7; ++y)
        for (std::size_t x = 2; x <= 9; ++x)
            map[y][x] = '.';
    map[6][8] = 'T';
    return {
        .map = map,
        .things = {{'T', test::building(50, greek_owner)}},
        .sides = {test::human_side(greek_owner)},
    };
}

struct WalkerWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    std::size_t spawn(std::uint32_t type, Cell cell) {
        auto [made, index] = spawn_walker(scene, std::nullopt, type, cell.x, cell.y, std::nullopt,
                                          game->data, sprites);
        EXPECT_TRUE(made);
        return index;
    }
    Walker& walker(std::size_t i) { return scene.combat.walkers.at(i); }
    void tick() { walker_tick(scene, game->data, sprites); }
};

TEST(WalkerTick, QueuedWalkersAreMadeFirstAndStepInTheSameTick) {
    WalkerWorld w(walker_island());
    w.scene.tick.ticks = 20;
    w.scene.combat.queued_walkers = {{500, 3, 3}, {502, 5, 4}};
    w.tick();
    EXPECT_TRUE(w.scene.combat.queued_walkers.empty());
    ASSERT_EQ(w.scene.combat.walkers.size(), 2U);
    const std::uint32_t types[] = {500, 502};
    const Cell cells[] = {{3, 3}, {5, 4}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Walker& k = w.walker(i);
        EXPECT_EQ(w.get(k.id).kind.class_id, types[i]);
        EXPECT_EQ(k.lair, no_lair);
        EXPECT_EQ(position_cell(w.get(k.id)), cells[i]);
        EXPECT_EQ(k.scan, 25U) << "it looked for targets this tick";
    }
}

// A walker without life takes it from its hull: fifteen per hull point,
// within 1 and its kind's life, and its strength in percent of that life.
TEST(WalkerTick, ALifeOfNoneIsTakenFromTheHullWithinOneAndTheKindsLife) {
    struct Row {
        float hull;
        bool combat;
        std::int32_t life;
    };
    for (std::uint32_t type : {500U, 501U, 502U}) {
        const std::int32_t most = walker_kind(type).life;
        ASSERT_GT(most, 15) << type;
        const Row rows[] = {
            {1.0F, true, 15},     {0.5F, true, 8},
            {0.0F, true, 1},      {-4.0F, true, 1},
            {1.0e6F, true, most}, {std::numeric_limits<float>::quiet_NaN(), true, 1},
            {2.0F, false, 15}};
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "type " << type << " hull " << r.hull);
            WalkerWorld w(walker_island());
            const std::size_t i = w.spawn(type, {4, 4});
            Walker& k = w.walker(i);
            k.life = 0;
            k.scan = 1000000; // no target scan
            Object& o = w.get(k.id);
            if (r.combat) {
                o.combat->hull = r.hull;
            } else {
                o.combat.reset();
            }
            w.tick();
            EXPECT_EQ(w.walker(i).life, r.life);
            EXPECT_EQ(w.walker(i).pct, std::max(1, r.life * 100 / most));
        }
    }
}

// An attacker turns to face its target by the signs of the cell offsets;
// on its own cell it keeps its heading.
TEST(WalkerAttack, ItFacesItsTargetByTheSignsOfTheOffsets) {
    struct Row {
        std::int32_t dx, dy;
        std::uint8_t heading;
    };
    const Row rows[] = {{3, 0, 0},   {2, -1, 1}, {1, 2, 7},  {0, -3, 2}, {0, 1, 6},
                        {-1, -1, 3}, {-2, 0, 4}, {-3, 2, 5}, {0, 0, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << ", " << r.dy);
        WalkerWorld w(walker_island());
        const std::size_t i = w.spawn(500, {5, 4});
        w.scene.tick.ticks = 100;
        Walker& k = w.walker(i);
        k.state = WalkerState::Attacking;
        k.heading = 4;
        k.scan = 1000000;
        k.target = true;
        k.target_cell = {5 + r.dx, 4 + r.dy};
        k.target_id = w.id_of(50);
        k.throwing = false;
        k.throw_at = 100; // not yet time to throw
        w.tick();
        EXPECT_EQ(w.walker(i).state, WalkerState::Attacking);
        EXPECT_FALSE(w.walker(i).throwing);
        EXPECT_EQ(w.walker(i).heading, r.heading);
    }
}

// The dead and the gone go with their objects, out of their jams (a jam
// left empty goes too) and out of their lair's list; the others keep their
// order.
TEST(WalkerCleanUp, TheDeadLeaveTheirJamsAndLairsWithTheirObjects) {
    WalkerWorld w(walker_island());
    const std::size_t a = w.spawn(500, {3, 3});
    const std::size_t b = w.spawn(501, {3, 3}); // the same jam
    const std::size_t c = w.spawn(502, {6, 5});
    const std::size_t d = w.spawn(502, {7, 3});
    const ObjectId ids[] = {w.walker(a).id, w.walker(b).id, w.walker(c).id, w.walker(d).id};
    const ObjectId shared_jam = w.walker(a).jam;
    const ObjectId lone_jam = w.walker(c).jam;
    ASSERT_EQ(w.walker(b).jam, shared_jam);
    const ObjectId lair{777};
    w.walker(a).lair = lair;
    w.walker(c).lair = lair;
    w.scene.combat.lairs[lair] = Lair{.creatures = {ids[0], ids[2], ids[3]}, .last = 0};
    w.walker(a).gone = true;
    w.get(ids[2]).combat->hull = 0.0F;
    clean_up_walkers(w.scene);

    ASSERT_EQ(w.scene.combat.walkers.size(), 2U);
    EXPECT_EQ(w.walker(0).id, ids[1]);
    EXPECT_EQ(w.walker(1).id, ids[3]);
    EXPECT_EQ(find_object(w.scene.objects, ids[0]), std::nullopt);
    EXPECT_EQ(find_object(w.scene.objects, ids[2]), std::nullopt);
    EXPECT_NE(find_object(w.scene.objects, ids[1]), std::nullopt);
    EXPECT_EQ(w.scene.combat.lairs.at(lair).creatures, (std::vector<ObjectId>{ids[3]}));
    bool shared = false;
    bool lone = false;
    for (const Jam& j : w.scene.combat.jams) {
        if (j.id == shared_jam) {
            shared = true;
            EXPECT_EQ(j.members, (std::vector<ObjectId>{ids[1]}));
        }
        if (j.id == lone_jam) lone = true;
    }
    EXPECT_TRUE(shared);
    EXPECT_FALSE(lone) << "a jam left empty goes";
}

// Each throw of the tick becomes one shot of the walker at its target, from
// the throw's start, and the list is emptied.
TEST(WalkerThrows, EachThrowIsHandedOverAsAShotFromItsStartAtItsTarget) {
    WalkerWorld w(walker_island());
    const std::size_t i = w.spawn(500, {4, 4});
    const ObjectId walker = w.walker(i).id;
    const ObjectId town = w.id_of(50);
    const Object& t = w.get(town);
    const Pixel aim{static_cast<std::int32_t>(t.x), static_cast<std::int32_t>(t.y)};
    w.scene.combat.walker_throws = {{.aimed = true,
                                     .aim = aim,
                                     .target = town,
                                     .walker = walker,
                                     .strength = 80,
                                     .start = {300, 260},
                                     .hit = true,
                                     .weapon = 6},
                                    {.aimed = true,
                                     .aim = aim,
                                     .target = town,
                                     .walker = ObjectId{4242},
                                     .strength = 50,
                                     .start = {300, 260},
                                     .hit = false,
                                     .weapon = 3}};
    const std::size_t shots = w.scene.combat.shots.size();
    hand_over_walker_throws(w.scene, w.game->data, w.sprites);
    EXPECT_TRUE(w.scene.combat.walker_throws.empty());
    // The throw of a walker gone since fires nothing: a shot needs its
    // thrower.
    ASSERT_EQ(w.scene.combat.shots.size(), shots + 1);
    const Shot& shot = w.scene.combat.shots[shots];
    EXPECT_EQ(shot.target, town);
    EXPECT_EQ(shot.shooter, walker);
    EXPECT_EQ(shot.from, (Point{300.0F, 260.0F}));
}

TEST(IntegerRoot, RoundsDown) {
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 2}, {9, 3}, {24, 4}, {25, 5}, {50, 7}, {-4, 0}};
    for (auto [v, r] : rows)
        EXPECT_EQ(isqrt(v), r) << v;
}

} // namespace
} // namespace saltmarch
