// Creatures on the synthetic world: a lair breeds walkers that go for a
// settlement and die, a harpy leaves its nest for a ship, a dragon's fireball
// breeds a creature where it lands; and the pieces they are made of (jams,
// hits, digs, lair cells) on the same world.

#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/lairs.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/movement/dig_step.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace saltmarch {
namespace {

std::vector<std::string> island_rows() {
    return {
        "~~~~~~~~~~~~", "~..........~", "~..........~", "~....C.....~",
        "~..........~", "~..T.......~", "~..........~", "~~~~~~~~~~~~",
    };
}

// A lair of cyclopes (at most `most` alive, rate 10: no wait) beside a
// Greek settlement.
test::MissionText lair_island(std::uint32_t most) {
    return {
        .map = island_rows(),
        .things = {{'C', test::thing(70, {{8, most}, {9, 10}}, 10)},
                   {'T', test::building(50, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    };
}

struct ScenarioWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    void tick(int n = 1) {
        for (int k = 0; k < n; ++k)
            scene_tick(scene, 0.04F, game->data, sprites);
    }
    Walker* walker(ObjectId id) {
        auto i = walker_index(scene, id);
        return i ? &scene.combat.walkers[*i] : nullptr;
    }
};

TEST(LairScenario, BreedsWalkersThatGoForTheSettlementAndAreKilledOnce) {
    ScenarioWorld w(lair_island(1));
    const ObjectId lair = w.id_of(70);
    const ObjectId town = w.id_of(50);
    ASSERT_NE(lair, no_object);
    ASSERT_TRUE(w.scene.combat.lairs.contains(lair));

    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    const Walker first = w.scene.combat.walkers[0];
    EXPECT_EQ(first.lair, lair);
    EXPECT_EQ(w.scene.combat.lairs[lair].creatures, (std::vector<ObjectId>{first.id}));
    // The new walker stands beside the lair, in a jam of its own.
    const Cell cell = half_map_cell(first, first.half);
    EXPECT_LE(std::abs(cell.x - 5), 1);
    EXPECT_LE(std::abs(cell.y - 3), 1);
    EXPECT_NE(cell, (Cell{5, 4})) << "the cell below is taken only when it is the only one";
    ASSERT_EQ(w.scene.combat.jams.size(), 1U);
    EXPECT_EQ(w.scene.combat.jams[0].members, (std::vector<ObjectId>{first.id}));
    EXPECT_EQ(w.scene.combat.jams[0].cell, cell);
    EXPECT_EQ(w.scene.combat.jams[0].id, id_after(first.id));

    // Full: the lair still draws once a tick.
    const std::uint32_t lcg = w.scene.combat.building_lcgs.at(lair).value;
    w.tick();
    EXPECT_EQ(w.scene.combat.building_lcgs.at(lair).value, lcg_step(lcg));
    EXPECT_EQ(w.scene.combat.walkers.size(), 1U);

    bool aimed = false;
    bool thrown = false;
    for (int t = 0; t < 600 && !thrown; ++t) {
        w.tick();
        const Walker* c = w.walker(first.id);
        ASSERT_NE(c, nullptr);
        if (c->target && c->target_id == town) aimed = true;
        if (c->thrown && c->throw_at > 0) thrown = true;
    }
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(w.scene.combat.walker_throws.empty()) << "handed over in the same tick";

    // Two killing blows in one tick count one kill.
    const std::uint32_t before = w.scene.sides.stats.monsters_killed[0];
    hit_object(w.scene, first.id, 2500.0F, greek, true, w.game->data, w.sprites);
    hit_object(w.scene, first.id, 2500.0F, greek, true, w.game->data, w.sprites);
    w.tick();
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], before + 1);
    for (int t = 0; t < 60 && w.walker(first.id) != nullptr; ++t)
        w.tick();
    EXPECT_EQ(w.walker(first.id), nullptr);
    EXPECT_EQ(find_object(w.scene.objects, first.id), std::nullopt);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], before + 1);
    // Its place in the lair is free again: the lair breeds the next one.
    w.tick();
    ASSERT_EQ(w.scene.combat.lairs[lair].creatures.size(), 1U);
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    EXPECT_EQ(w.scene.combat.walkers[0].state, WalkerState::Appearing) << "a new walker, appearing";
}

TEST(LairScenario, RunsTheSameTwice) {
    auto run = [] {
        ScenarioWorld w(lair_island(2));
        w.tick(200);
        std::vector<std::uint32_t> states;
        for (const Walker& k : w.scene.combat.walkers)
            states.push_back(k.rng.value);
        states.push_back(w.scene.tick.gull_rng.value);
        return states;
    };
    EXPECT_EQ(run(), run());
}

TEST(Lairs, AShortRecordNeverBreeds) {
    test::MissionText text = lair_island(1);
    text.things['C'] = test::thing(70, {}, 8);
    ScenarioWorld w(text);
    w.tick(30);
    EXPECT_TRUE(w.scene.combat.walkers.empty());
    // It drew every tick all the same.
    EXPECT_TRUE(w.scene.combat.building_lcgs.contains(w.id_of(70)));
}

TEST(Lairs, RingedByWaterBreedsNothingButStampsItsTime) {
    ScenarioWorld w({
        .map = {"~~~~~", "~~~~~", "~~C~~", "~~~~~", "~~~~~"},
        .things = {{'C', test::thing(70, {{8, 3}, {9, 10}}, 10)}},
        .sides = {test::human_side({1, 0})},
    });
    const ObjectId lair = w.id_of(70);
    w.tick(3);
    EXPECT_TRUE(w.scene.combat.walkers.empty());
    EXPECT_EQ(w.scene.combat.lairs.at(lair).last, w.scene.tick.ticks);
}

// A lair whose only land neighbour is the cell below it.
test::MissionText lair_above_one_cell() {
    return {
        .map = {"~~~~~", "~~~~~", "~~C~~", "~~.~~", "~~~~~"},
        .things = {{'C', test::thing(70, {{8, 3}, {9, 10}}, 10)}},
        .sides = {test::human_side({1, 0})},
    };
}

TEST(Lairs, TheCellBelowServesWhenItIsTheOnlyOne) {
    ScenarioWorld w(lair_above_one_cell());
    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    const Walker& k = w.scene.combat.walkers[0];
    EXPECT_EQ(half_map_cell(k, k.half), (Cell{2, 3}));
}

// A jam on the lair's only free cell: while a member stands on the half
// cell the new walker would start on, the lair breeds nothing (its draw
// still taken); once that half is free again, the next walker starts there.
TEST(Lairs, AJamCellServesWhileNoMemberStandsOnTheStartHalf) {
    ScenarioWorld w(lair_above_one_cell());
    const ObjectId lair = w.id_of(70);
    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    const Cell start = w.scene.combat.walkers[0].half;
    ASSERT_EQ(w.scene.combat.jams.size(), 1U);
    ASSERT_EQ(w.scene.combat.jams[0].cell, (Cell{2, 3}));

    const std::uint32_t lcg = w.scene.combat.building_lcgs.at(lair).value;
    w.tick();
    EXPECT_EQ(w.scene.combat.walkers.size(), 1U) << "its member stands on the start half";
    EXPECT_EQ(w.scene.combat.building_lcgs.at(lair).value, lcg_step(lcg)) << "the wait draw only";

    // The member steps to the other half of the same cell.
    Walker& first = w.scene.combat.walkers[0];
    first.half.x ^= 1;
    first.state = WalkerState::Idle;
    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 2U);
    const Walker& second = w.scene.combat.walkers[1];
    EXPECT_EQ(second.half, start);
    EXPECT_EQ(half_map_cell(second, second.half), (Cell{2, 3}));
    EXPECT_EQ(w.scene.combat.lairs.at(lair).creatures.size(), 2U);
}

TEST(Jams, TakeAHundredAndGoWhenEmpty) {
    ScenarioWorld w(lair_island(0));
    const ObjectId top = next_creature_id(w.scene);
    const ObjectId a = jam_at(w.scene, 2, 2);
    EXPECT_EQ(a, top);
    EXPECT_EQ(jam_at(w.scene, 2, 2), a);
    const ObjectId b = jam_at(w.scene, 3, 2);
    EXPECT_EQ(b, id_after(a));
    for (std::uint32_t id = 1000; id < 1101; ++id)
        add_jam_member(w.scene.combat.jams, a, ObjectId{id});
    add_jam_member(w.scene.combat.jams, a, ObjectId{1000});
    EXPECT_EQ(w.scene.combat.jams[0].members.size(), 100U);
    leave_jam(w.scene.combat.jams, b, ObjectId{5});
    EXPECT_EQ(w.scene.combat.jams.size(), 1U) << "an empty jam goes when one leaves it";
}

struct Spawned {
    ScenarioWorld world;
    std::size_t index = 0;
    ObjectId id = no_object;
};

std::unique_ptr<Spawned> spawned(std::uint32_t type, Cell cell) {
    auto s = std::make_unique<Spawned>(Spawned{ScenarioWorld(lair_island(0))});
    auto [made, index] = spawn_walker(s->world.scene, std::nullopt, type, cell.x, cell.y,
                                      std::nullopt, s->world.game->data, s->world.sprites);
    EXPECT_TRUE(made);
    s->index = index;
    s->id = s->world.scene.combat.walkers[index].id;
    return s;
}

TEST(WalkerSpawn, StartsAppearingWithItsSoundAndItsDraws) {
    auto s = spawned(501, {8, 2});
    Scene& scene = s->world.scene;
    const Walker& k = scene.combat.walkers[s->index];
    EXPECT_EQ(k.state, WalkerState::Appearing);
    EXPECT_EQ(k.life, 16000);
    EXPECT_EQ(k.pct, 100);
    EXPECT_EQ(k.lair, no_lair);
    EXPECT_EQ(half_map_cell(k, k.half), (Cell{8, 2}));
    EXPECT_EQ(k.pos, half_centre(k, k.half));
    // One step after the seed.
    EXPECT_EQ(k.rng.value, lcg_step(id_seed(k.id, *scene.tick.rnd_init)));
    EXPECT_EQ(scene.tick.sound_events.back().name, "app3");
    EXPECT_EQ(scene.tick.sound_events.back().x, 8 * 64 + 32);
    // The grid covers the island's region and six cells about it, cut to
    // the map: here the whole map.
    ASSERT_TRUE(k.grid);
    EXPECT_EQ(*k.grid, (CellRect::from_size(0, 0, 12, 8)));
    EXPECT_EQ(k.halves.size(), static_cast<std::size_t>(4 * k.grid->w * k.grid->h));
    EXPECT_EQ(half_value(k, map_cell_half(k, {0, 0})), -1) << "the sea is closed";
    EXPECT_EQ(half_value(k, map_cell_half(k, {8, 2})), 0);
}

TEST(WalkerHits, LessThanOnePercentLeftKills) {
    struct Row {
        std::int32_t points;
        bool dies;
    };
    const Row rows[] = {{30000 - 299, true}, {30000 - 300, false}, {30000, true}, {1, false}};
    for (const Row& r : rows) {
        auto s = spawned(500, {7, 4});
        Scene& scene = s->world.scene;
        Walker& k = scene.combat.walkers[s->index];
        k.state = WalkerState::Idle;
        k.queue.push_back(Struck{Struck::Blow{r.points, greek}});
        walker_take_hits(scene, s->index);
        const Walker& after = scene.combat.walkers[s->index];
        EXPECT_EQ(after.state == WalkerState::Dying, r.dies) << r.points;
        EXPECT_EQ(scene.sides.stats.monsters_killed[0], r.dies ? 1U : 0U);
        EXPECT_TRUE(after.queue.empty());
        if (!r.dies) {
            EXPECT_EQ(after.pct, (30000 - r.points) * 100 / 30000);
        }
    }
}

TEST(WalkerHits, BlowsAfterTheKillingOneCountNoKill) {
    auto s = spawned(502, {7, 4});
    Scene& scene = s->world.scene;
    Walker& k = scene.combat.walkers[s->index];
    k.state = WalkerState::Walking;
    for (int n = 0; n < 3; ++n)
        k.queue.push_back(Struck{Struck::Blow{20000, greek}});
    walker_take_hits(scene, s->index);
    EXPECT_EQ(scene.combat.walkers[s->index].state, WalkerState::Dying);
    EXPECT_EQ(scene.sides.stats.monsters_killed[2], 1U);
}

TEST(DigBlast, WoundsBesideAndKillsOnTheCell) {
    struct Row {
        std::int32_t pct;
        Cell blast;
        std::int32_t after;
        bool dead;
    };
    const Row rows[] = {{30, {8, 4}, 5, false},
                        {25, {8, 4}, 1, true},
                        {100, {7, 4}, 1, true},
                        {100, {9, 4}, 100, false}};
    for (const Row& r : rows) {
        auto s = spawned(500, {7, 4});
        Scene& scene = s->world.scene;
        Walker& k = scene.combat.walkers[s->index];
        k.state = WalkerState::Idle;
        k.pct = r.pct;
        k.life = r.pct * 300;
        Point at{static_cast<float>(r.blast.x * 64 + 10), static_cast<float>(r.blast.y * 64 + 50)};
        walker_hit_by_dig(scene, at, greek);
        const Walker& after = scene.combat.walkers[s->index];
        EXPECT_EQ(after.pct, r.after) << r.pct << " at " << r.blast.x;
        EXPECT_EQ(after.gone, r.dead);
        EXPECT_EQ(scene.sides.stats.monsters_killed[0], r.dead ? 1U : 0U);
        if (!r.dead && r.after != 100) {
            EXPECT_EQ(after.life, 5 * 30000 / 100);
        }
    }
}

// A bolt's dig bursting among walkers: one beside the burst on open ground
// is wounded, one on the burst's cell dies, counted once for the bolt's side,
// and the tick's clean-up takes it out of its lair and jam.
TEST(DigScenario, ABurstWoundsTheWalkerBesideItAndKillsTheOneOnItsCell) {
    ScenarioWorld w(lair_island(1));
    const ObjectId lair = w.id_of(70);
    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    const ObjectId id = w.scene.combat.walkers[0].id;
    w.tick(40);
    const Walker* k = w.walker(id);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->pct, 100);
    const Cell at = half_map_cell(*k, k->half);
    ASSERT_EQ(half_value(*k, k->half), 0);
    auto point = [](Cell c) {
        return Point{static_cast<float>(c.x * 64 + 20), static_cast<float>(c.y * 64 + 40)};
    };
    const RngState gull = w.scene.tick.gull_rng;
    const RngState own = k->rng;

    dig_step(w.scene, point({at.x + 1, at.y}), greek, {}, w.game->data, w.sprites);
    k = w.walker(id);
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->gone);
    EXPECT_EQ(k->pct, 75);
    EXPECT_EQ(k->life, 75 * 30000 / 100);
    EXPECT_FLOAT_EQ(object_by_id(w.scene.objects, id)->combat->hull, 75.0F * 300.0F / 15.0F);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], 0U);

    // Two cells off, the burst does not reach it.
    dig_step(w.scene, point({at.x + 2, at.y}), greek, {}, w.game->data, w.sprites);
    EXPECT_EQ(w.walker(id)->pct, 75);

    dig_step(w.scene, point(at), greek, {}, w.game->data, w.sprites);
    k = w.walker(id);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->gone);
    EXPECT_EQ(k->state, WalkerState::Dying);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], 1U);
    // A gone walker is passed over by the next burst: still one kill.
    dig_step(w.scene, point(at), greek, {}, w.game->data, w.sprites);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], 1U);
    // No sound was drawn (it was not hit before), nor a step of its own.
    EXPECT_EQ(w.scene.tick.gull_rng, gull);
    EXPECT_EQ(w.walker(id)->rng, own);

    w.tick();
    EXPECT_EQ(find_object(w.scene.objects, id), std::nullopt);
    EXPECT_TRUE(
        std::none_of(w.scene.combat.jams.begin(), w.scene.combat.jams.end(), [&](const Jam& j) {
            return std::find(j.members.begin(), j.members.end(), id) != j.members.end();
        }));
    EXPECT_TRUE(std::find(w.scene.combat.lairs[lair].creatures.begin(),
                          w.scene.combat.lairs[lair].creatures.end(),
                          id) == w.scene.combat.lairs[lair].creatures.end());
}

// The same burst reached through the lightning phase: a bolt landing
// beside the walker wounds it, one on its cell kills it for the caster.
TEST(DigScenario, ABoltLandingAmongWalkersBurstsThroughTheDig) {
    ScenarioWorld w(lair_island(1));
    w.tick();
    ASSERT_EQ(w.scene.combat.walkers.size(), 1U);
    const ObjectId id = w.scene.combat.walkers[0].id;
    w.tick(40);
    const Walker* k = w.walker(id);
    ASSERT_NE(k, nullptr);
    const Cell at = half_map_cell(*k, k->half);
    auto bolt_on = [&](Cell c) {
        w.scene.combat.lightning = {
            Bolt{static_cast<float>(c.x * 64 + 32), static_cast<float>(c.y * 64 + 32), 0.01F}};
        w.scene.combat.lightning_by = {greek};
        step_lightning_bolts(w.scene, 0.04F, w.game->data, w.sprites);
        EXPECT_TRUE(w.scene.combat.lightning.empty());
    };
    // Two rows down the burst's square leaves the walker's cell out.
    bolt_on({at.x, at.y + 2});
    EXPECT_EQ(w.walker(id)->pct, 100);
    bolt_on({at.x, at.y + 1});
    k = w.walker(id);
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->gone);
    EXPECT_EQ(k->pct, 75);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], 0U);
    bolt_on(at);
    k = w.walker(id);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->gone);
    EXPECT_EQ(w.scene.sides.stats.monsters_killed[0], 1U);
}

test::MissionText ship_by_nest(std::uint32_t ship_x) {
    std::vector<std::string> map{
        "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~...~~~~~~", "~~~.N.~~~~~~",
        "~~~...~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~",
    };
    map[4][ship_x] = 'S';
    return {
        .map = map,
        // Range 4 by 3, two more flyers, no wait between, no rest.
        .things = {{'N', test::thing(69, {{7, 4}, {8, 3}, {9, 2}, {10, 10}, {11, 11}}, 12)},
                   {'S', test::ship(3, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    };
}

TEST(NestScenario, AHarpyLeavesItsNestForAShip) {
    ScenarioWorld w(ship_by_nest(8));
    const ObjectId nest = w.id_of(69);
    const ObjectId ship = w.id_of(203);
    ASSERT_EQ(w.scene.combat.nests.size(), 1U);
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U) << "the first flyer comes at the set-up";
    const Flyer born = w.scene.combat.flyers[0];
    EXPECT_EQ(born.nest, nest);
    EXPECT_EQ(born.home, (Cell{4, 3}));
    EXPECT_EQ(born.range, (Cell{4, 3}));
    EXPECT_EQ(born.state, FlyerState::Appearing);
    EXPECT_EQ(born.heading % 2, 1) << "it appears facing a diagonal";
    EXPECT_EQ(w.scene.combat.nests[0].left, 2U);
    EXPECT_EQ(w.scene.combat.nests[0].creature, born.id);

    bool flew = false;
    bool attacked = false;
    bool struck = false;
    for (int t = 0; t < 1500 && !struck; ++t) {
        w.scene.tick.sound_events.clear();
        w.tick();
        ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
        const Flyer& f = w.scene.combat.flyers[0];
        if (f.state == FlyerState::Flying) flew = true;
        if (f.state == FlyerState::Attacking && ObjectId{f.sub} == ship) attacked = true;
        if (w.heard("atgarp1")) struck = true;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(struck);
}

// The world's flyer masks are opaque in their left half only: a point on
// the creature's picture box hits where its mask is set, and nowhere else.
TEST(FlyerMasks, AHitFindsTheMasksOpaquePixelsOfTheShownFrame) {
    ScenarioWorld w(ship_by_nest(8));
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    for (int t = 0; t < 400 && w.scene.combat.flyers[0].state != FlyerState::Flying; ++t)
        w.tick();
    const Flyer& f = w.scene.combat.flyers[0];
    ASSERT_EQ(f.state, FlyerState::Flying);
    const auto masks = w.scene.combat.creature_masks.at(f.id);
    ASSERT_NE(masks, nullptr);
    ASSERT_GT(masks->size(), static_cast<std::size_t>(f.clock.frame));
    const Object& o = w.scene.objects[*find_object(w.scene.objects, f.id)];
    const FramePart& part = o.frames.front().back();
    const std::uint32_t width = part.image->width;
    const std::uint32_t height = part.image->height;
    const auto left = static_cast<std::int32_t>(box_start(part.dx, o.x, width));
    const auto top = static_cast<std::int32_t>(box_start(part.dy, o.y, height));
    const auto half = static_cast<std::int32_t>(width / 2);
    const auto bottom = static_cast<std::int32_t>(height) - 1;
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool hit;
    };
    for (const Case& c : {Case{left, top, true}, Case{left + half - 1, top + bottom, true},
                          Case{left + half, top, false},
                          Case{left + static_cast<std::int32_t>(width) - 1, top + 5, false},
                          Case{left - 1, top, false}, Case{left, top + bottom + 1, false}}) {
        EXPECT_EQ(creature_mask_hit(w.scene, f.id, c.x, c.y), c.hit)
            << c.x - left << "," << c.y - top;
    }
    // A frame past the set is no hit.
    Scene later = w.scene;
    later.combat.flyers[0].clock.frame = static_cast<std::int32_t>(masks->size());
    EXPECT_FALSE(creature_mask_hit(later, f.id, left, top));
}

TEST(NestScenario, ALostFlyerIsReplacedWhileTheNestHasStock) {
    ScenarioWorld w(ship_by_nest(9));
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const ObjectId first = w.scene.combat.flyers[0].id;
    w.scene.combat.flyers[0].gone = true;
    w.tick();
    // Gone: the nest starts its countdown of no time, and the next step of
    // the nests makes the next flyer.
    EXPECT_EQ(find_object(w.scene.objects, first), std::nullopt);
    EXPECT_EQ(w.scene.combat.nests[0].left, 1U);
    w.tick();
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    EXPECT_FALSE(w.scene.combat.flyers[0].gone);
    EXPECT_EQ(w.scene.combat.flyers[0].state, FlyerState::Appearing) << "a new harpy, appearing";
}

TEST(NestScenario, AnOrphanWithersInAThousandTicks) {
    ScenarioWorld w(ship_by_nest(9));
    const ObjectId nest = w.id_of(69);
    std::erase_if(w.scene.objects, [&](const Object& o) { return o.id == nest; });
    w.tick();
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const Flyer& f = w.scene.combat.flyers[0];
    EXPECT_FALSE(f.has_nest);
    EXPECT_GT(f.orphan_hp, 0U);
    const ObjectId id = f.id;
    w.tick(1100);
    bool dead = w.scene.combat.flyers.empty() || w.scene.combat.flyers[0].id != id ||
                w.scene.combat.flyers[0].state == FlyerState::Dying;
    EXPECT_TRUE(dead);
}

// A shot at the nest sends its harpy after the shooter; the alarm ends 3000
// ticks after the last hit the nest survived. The shooter is an unarmed boat,
// so nothing hits the nest again meanwhile.
TEST(NestScenario, AShotNestSendsItsFlyerAfterTheShooterFor3000Ticks) {
    test::MissionText text = ship_by_nest(8);
    text.things['S'] = test::ship(0, {1, 0});
    ScenarioWorld w(text);
    const ObjectId nest = w.id_of(69);
    const ObjectId ship = w.id_of(200);
    w.tick();
    const std::uint32_t at = w.scene.tick.ticks;
    const ObjectId harpy = w.scene.combat.flyers[0].id;
    hit_by_shot(w.scene, nest, 1.0F, 0.0F, 4, false, greek, ship, w.game->data, w.sprites);
    ASSERT_EQ(w.scene.combat.nests[0].hit_at, at);
    EXPECT_EQ(w.scene.combat.flyers[0].forced, ship);
    // A blow the nest does not survive raises no alarm.
    w.scene.combat.nests[0].hit_at.reset();
    const float hull = object_by_id(w.scene.objects, nest)->combat->hull;
    nest_alarm(w.scene, nest, hull, std::nullopt);
    EXPECT_EQ(w.scene.combat.nests[0].hit_at, std::nullopt);
    w.scene.combat.nests[0].hit_at = at;

    bool went_for_it = false;
    while (w.scene.tick.ticks < at + 2999) {
        w.scene.tick.sound_events.clear();
        w.tick();
        ASSERT_EQ(w.scene.combat.nests[0].hit_at, at) << "tick " << w.scene.tick.ticks;
        const Flyer& f = w.scene.combat.flyers[0];
        if (f.id == harpy && f.state == FlyerState::Attacking && ObjectId{f.sub} == ship &&
            w.heard("atgarp1"))
            went_for_it = true;
    }
    EXPECT_TRUE(went_for_it) << "the harpy struck the shooter";
    ASSERT_EQ(w.scene.combat.flyers[0].id, harpy);
    EXPECT_EQ(w.scene.combat.flyers[0].forced, ship);
    w.tick();
    EXPECT_EQ(w.scene.combat.nests[0].hit_at, std::nullopt);
    EXPECT_EQ(w.scene.combat.flyers[0].forced, std::nullopt);
    EXPECT_FALSE(w.scene.combat.flyers[0].forced_done);
}

// A dragon's nest (type 68) on an island with a Greek settlement; `range`
// the box about the nest the dragon flies in, rest factor 11 (no rest).
test::MissionText dragon_island(std::uint32_t range) {
    return {
        .map = {"~~~~~~~~~~~~", "~..........~", "~..........~", "~...D......~", "~..........~",
                "~.....T....~", "~..........~", "~~~~~~~~~~~~"},
        .things = {{'D', test::thing(68, {{7, range}, {8, range}, {9, 0}, {10, 10}, {11, 11}}, 12)},
                   {'T', test::building(50, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    };
}

TEST(DragonScenario, WithNothingOfASideInItsBoxItRestsAgainAndAgain) {
    ScenarioWorld w(dragon_island(1));
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const Flyer born = w.scene.combat.flyers[0];
    EXPECT_EQ(object_by_id(w.scene.objects, born.id)->kind.class_id, 505U);
    EXPECT_EQ(born.home, (Cell{4, 3}));
    w.tick();
    for (int t = 0; t < 300; ++t) {
        const std::uint32_t before = w.scene.combat.flyers[0].rng.value;
        w.scene.tick.sound_events.clear();
        w.tick();
        const Flyer& f = w.scene.combat.flyers[0];
        ASSERT_EQ(f.state, FlyerState::Resting) << "tick " << t;
        // Each tick a new rest: two draws, its idle time and its length.
        ASSERT_EQ(f.rng.value, lcg_step(lcg_step(before))) << "tick " << t;
        ASSERT_EQ(f.rest_end, w.scene.tick.ticks);
        ASSERT_FALSE(w.heard("app3"));
    }
    // Hidden in its nest: no pictures while it rests.
    EXPECT_TRUE(object_by_id(w.scene.objects, born.id)->frames.empty());
}

TEST(DragonScenario, ItLeavesForTheSettlementAndItsFireballBreedsACreatureWhereItLands) {
    ScenarioWorld w(dragon_island(4));
    const ObjectId town = w.id_of(50);
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const ObjectId dragon = w.scene.combat.flyers[0].id;
    bool took_off = false;
    bool spat = false;
    bool fireball = false;
    bool homed = false;
    bool landed = false;
    std::size_t walkers = 0;
    for (int t = 0; t < 6000 && !landed; ++t) {
        w.scene.tick.sound_events.clear();
        const std::size_t shots = w.scene.combat.shots.size();
        w.tick();
        ASSERT_FALSE(w.scene.combat.flyers.empty());
        const Flyer& f = w.scene.combat.flyers[0];
        ASSERT_EQ(f.id, dragon);
        if (w.heard("app3")) took_off = true;
        if (w.heard("dr1") || w.heard("dr3")) {
            ASSERT_TRUE(took_off);
            spat = true;
            for (std::size_t s = shots; s < w.scene.combat.shots.size(); ++s)
                if (w.scene.combat.shots[s].letter == 15) fireball = true;
            walkers = w.scene.combat.walkers.size();
        }
        if (spat && f.homing) homed = true;
        if (homed && f.state == FlyerState::Landing) landed = true;
    }
    EXPECT_TRUE(took_off);
    ASSERT_TRUE(spat);
    EXPECT_TRUE(fireball) << "the fireball flies";
    // Spat next to the settlement, onto land: a creature springs up there.
    ASSERT_EQ(walkers, 1U);
    const Walker& k = w.scene.combat.walkers[0];
    EXPECT_EQ(k.lair, no_lair);
    const std::uint32_t type = object_by_id(w.scene.objects, k.id)->kind.class_id;
    EXPECT_GE(type, 500U);
    EXPECT_LE(type, 502U);
    EXPECT_TRUE(homed);
    EXPECT_TRUE(landed) << "home again, it lands";
    EXPECT_EQ(w.scene.combat.flyers[0].cell, (Cell{4, 3}));
    EXPECT_NE(object_by_id(w.scene.objects, town), nullptr);
}

} // namespace
} // namespace saltmarch
