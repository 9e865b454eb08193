// The harpies' and dragons' own step on the synthetic world: their pictures
// and frame pauses, where they appear, their rests, the nests' stock and
// countdown, the blows a flyer takes and the hit points of one whose nest
// fell.

#include "game/scene/combat/damage.hpp"
#include "game/scene/creatures/flight.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// A nest of type `type` on an island of 3 × 3 cells in a sea of 12 × 8;
// `words` its record words beside the cell, `length` the record's length.
test::MissionText flyer_island(std::uint32_t type, std::map<std::size_t, std::uint32_t> words,
                               std::size_t length) {
    return {
        .map = {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~...~~~~~~", "~~~.N.~~~~~~", "~~~...~~~~~~",
                "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
        .things = {{'N', test::thing(type, std::move(words), length)}},
        .sides = {test::human_side(greek_owner)},
    };
}

// Range 4 by 3, two more flyers, no wait between them, no rest.
test::MissionText harpy_nest() {
    return flyer_island(69, {{7, 4}, {8, 3}, {9, 2}, {10, 10}, {11, 11}}, 12);
}

struct FlyerWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    void tick(int n = 1) {
        for (int k = 0; k < n; ++k)
            scene_tick(scene, 0.04F, game->data, sprites);
    }
    Flyer& flyer() { return scene.combat.flyers.at(0); }
    void set_state(FlyerState state) { flyer_set_state(scene, 0, state, game->data, sprites); }
};

TEST(FlyerPictures, FramePausesAndAnimationNamesByStateAndKind) {
    const std::uint32_t dragons[] = {0, 0, 1, 1, 0, 1, 1, 1};
    const std::uint32_t harpies[] = {1, 2, 1, 1, 0, 1, 1, 1};
    for (std::uint8_t s = 0; s < 8; ++s) {
        Flyer f{};
        f.state = FlyerState{s};
        f.heading = 5;
        EXPECT_EQ(flyer_frame_delay(dragon_type, f), dragons[s]) << "dragon, state " << int{s};
        EXPECT_EQ(flyer_frame_delay(harpy_type, f), harpies[s]) << "harpy, state " << int{s};
        const std::string digits = s == 4 ? std::string("4") : std::to_string(s) + std::string("5");
        EXPECT_EQ(flyer_animation_name(dragon_type, f), "DRGSPR_" + digits);
        EXPECT_EQ(flyer_animation_name(harpy_type, f), "HRPSPR_" + digits);
    }
    // Hovering while flying: no pause at all.
    Flyer hover{};
    hover.state = FlyerState::Flying;
    hover.sub = 3;
    EXPECT_EQ(flyer_frame_delay(harpy_type, hover), 0U);
    EXPECT_EQ(flyer_frame_delay(dragon_type, hover), 0U);
    hover.sub = 1;
    EXPECT_EQ(flyer_frame_delay(harpy_type, hover), 1U);
}

// A flyer appears on the centre of its cell facing a diagonal whose next
// cell lies inside the map: in a corner of the map only one does.
TEST(FlyerBirth, InACornerOfTheMapItFacesTheOnlyDiagonalThatStaysInside) {
    struct Row {
        Cell cell;
        std::uint8_t heading;
    };
    const Row rows[] = {{{0, 0}, 7}, {{11, 0}, 5}, {{0, 7}, 1}, {{11, 7}, 3}};
    FlyerWorld w(harpy_nest());
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    for (const Row& r : rows) {
        for (int again = 0; again < 4; ++again) {
            w.flyer().cell = r.cell;
            w.scene.tick.sound_events.clear();
            w.set_state(FlyerState::Appearing);
            const Flyer& f = w.flyer();
            EXPECT_EQ(f.heading, r.heading) << r.cell.x << ", " << r.cell.y;
            EXPECT_EQ(f.state, FlyerState::Appearing);
            EXPECT_EQ(f.pos, (Pixel{r.cell.x * 64 + 32, r.cell.y * 64 + 32}));
            EXPECT_EQ(w.heard("app3"), 1U) << "a harpy is heard appearing";
        }
    }
}

// Each rest draws its idle time below 50 ticks, then its length below
// 1100 − 100 × rest ticks; a rest factor of 11 leaves at once.
TEST(FlyerRest, ItsLengthIsDrawnBelowTheBoundOfItsRestFactor) {
    FlyerWorld w(harpy_nest());
    for (std::uint32_t rest : {0U, 3U, 10U, 11U}) {
        SCOPED_TRACE(rest);
        w.scene.tick.ticks = 500;
        Flyer& f = w.flyer();
        f.rest = rest;
        f.hit = true;
        const std::uint32_t seed = f.rng.value;
        w.set_state(FlyerState::Resting);
        const Flyer& g = w.flyer();
        EXPECT_EQ(g.state, FlyerState::Resting);
        EXPECT_FALSE(g.hit);
        EXPECT_EQ(g.rng.value, test::lcg_after(seed, 2));
        EXPECT_EQ(g.idle_at, 500 + test::lcg_value(seed) % 50);
        const std::uint32_t length =
            rest == 11 ? 0 : test::lcg_value(seed, 2) % (1100 - 100 * rest);
        EXPECT_EQ(g.rest_end, 500 + length);
    }
}

TEST(Nests, SetUpReadsTheStockAndTheCountdownFromTheRecord) {
    struct Row {
        std::map<std::size_t, std::uint32_t> words;
        std::size_t length;
        std::uint32_t left;
        float delay;
    };
    const Row rows[] = {
        // Fewer than ten words: no stock and the longest countdown.
        {{{7, 2}, {8, 2}}, 9, 0, 55500 * 0.04F},
        {{{7, 2}, {8, 2}, {9, 3}}, 10, 3, 55500 * 0.04F},
        {{{7, 2}, {8, 2}, {9, 3}, {10, 4}}, 12, 3, (55500 - 6000 * 4) * 0.04F},
        {{{7, 2}, {8, 2}, {9, 1}, {10, 10}}, 12, 1, 0.0F},
        {{{7, 2}, {8, 2}, {9, 1}, {10, 200}}, 12, 1, 0.0F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.length << " words, stock " << r.left);
        FlyerWorld w(flyer_island(69, r.words, r.length));
        ASSERT_EQ(w.scene.combat.nests.size(), 1U);
        const Nest& nest = w.scene.combat.nests[0];
        // The first flyer comes at the set-up without taking from the stock.
        EXPECT_EQ(nest.left, r.left);
        EXPECT_FLOAT_EQ(nest.delay, r.delay);
        EXPECT_EQ(nest.wait, std::nullopt);
        ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
        EXPECT_EQ(nest.creature, w.scene.combat.flyers[0].id);
        EXPECT_EQ(w.scene.combat.flyers[0].range, (Cell{2, 2}));
    }
}

TEST(Nests, ANestWithoutStockMakesNoFlyerAfterItsFirst) {
    FlyerWorld w(flyer_island(69, {{7, 2}, {8, 2}}, 9));
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const ObjectId first = w.flyer().id;
    w.flyer().gone = true;
    w.tick(300);
    EXPECT_TRUE(w.scene.combat.flyers.empty());
    EXPECT_EQ(find_object(w.scene.objects, first), std::nullopt);
    EXPECT_EQ(w.scene.combat.nests[0].left, 0U);
    EXPECT_EQ(w.scene.combat.nests[0].wait, std::nullopt);
}

TEST(FlyerDamage, AnOrphanLosesEachBlowFromItsStoreOfHitPoints) {
    FlyerWorld w(harpy_nest());
    Flyer& f = w.flyer();
    Object& o = w.get(f.id);
    o.combat->hull = 20.0F;
    // With its nest the store is left alone.
    f.orphan_hp = 90;
    flyer_damaged(w.scene, 0, 1.0F);
    EXPECT_EQ(w.flyer().orphan_hp, 90U);
    EXPECT_TRUE(w.flyer().hit);
    w.flyer().has_nest = false;
    flyer_damaged(w.scene, 0, 2.0F); // 30 fifteenths
    EXPECT_EQ(w.flyer().orphan_hp, 60U);
    EXPECT_FLOAT_EQ(w.get(w.flyer().id).combat->hull, 17.0F);
    flyer_damaged(w.scene, 0, -3.0F); // nothing below 0
    EXPECT_EQ(w.flyer().orphan_hp, 60U);
    flyer_damaged(w.scene, 0, 10.0F);
    EXPECT_EQ(w.flyer().orphan_hp, 0U) << "never below 0";
    EXPECT_FLOAT_EQ(w.get(w.flyer().id).combat->hull, 7.0F);
    flyer_damaged(w.scene, 0, 7.0F);
    EXPECT_EQ(w.get(w.flyer().id).combat->hull, 0.0F) << "a blow of all it has left kills";
}

// A flyer whose nest falls keeps the hit points it had then and loses them
// evenly over the next thousand ticks.
TEST(FlyerOrphan, ItsHullRunsOutEvenlyOverAThousandTicks) {
    FlyerWorld w(harpy_nest());
    const ObjectId nest = w.id_of(69);
    w.get(nest).combat->hull = 0.0F;
    w.tick();
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const Flyer& f = w.flyer();
    EXPECT_FALSE(f.has_nest);
    const ObjectId id = f.id;
    const std::uint32_t at = f.orphan_at;
    const std::uint32_t store = f.orphan_hp;
    ASSERT_GT(store, 0U);
    EXPECT_EQ(store, static_cast<std::uint32_t>(std::lround(w.get(id).combat->hull * 15.0F)));
    float last = w.get(id).combat->hull;
    while (w.scene.tick.ticks < at + 500) {
        w.tick();
        const float hull = w.get(id).combat->hull;
        EXPECT_LE(hull, last);
        last = hull;
    }
    EXPECT_NEAR(last * 15.0F, static_cast<float>(store) / 2.0F,
                static_cast<float>(store) / 500.0F + 1.0F);
}

TEST(FlyerDamage, LowersTheHullAndMarksTheHit) {
    FlyerWorld w(harpy_nest());
    const Flyer f = w.scene.combat.flyers[0];
    Object* o = object_by_id(w.scene.objects, f.id);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->combat);
    const float hull = o->combat->hull;
    hit_object(w.scene, f.id, 2.0F, Side{1, 0}, true, w.game->data, w.sprites);
    EXPECT_FLOAT_EQ(object_by_id(w.scene.objects, f.id)->combat->hull, hull - 2.0F);
    EXPECT_TRUE(w.scene.combat.flyers[0].hit);
    EXPECT_EQ(w.scene.combat.flyers[0].rng.value, lcg_step(f.rng.value))
        << "one draw for the hit sound";
    hit_object(w.scene, f.id, hull * 2.0F, Side{1, 0}, true, w.game->data, w.sprites);
    EXPECT_EQ(object_by_id(w.scene.objects, f.id)->combat->hull, 0.0F)
        << "it dies by its own animation";
}

} // namespace
} // namespace saltmarch
