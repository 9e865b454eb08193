/*
 * Checks how the scene's timed records age and when they are dropped: building work, stock
 * repairs, fires, summons and brews. Most cases fill a plain list by hand, run one step over it
 * and look at which entries are left, with the small scene supplying the objects that the entries
 * name by id. Two reasons for leaving recur, a finished count or time and an id whose object is
 * absent or of the wrong sort. Where finished entries are reported as well as removed, the report
 * must come first, since the removal works from the list of ids it returns.
 */
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/key_lists.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// The records' optional members are meant to start empty; the rows name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

// A record goes when its count is full or its site has no object; id 99 names nothing here. Of the
// constructions, 0 of 0 stays because 0 of 1 is unfinished, 1 of 0 goes, 2 of 3 stays and 3 of 3
// goes.
TEST(Expiry, ConstructionsTrainingsAndResearchSites) {
    Small s;
    const ObjectId site = s.building(55, greek).id;
    std::vector<Construction> constructions = {
        {.site = site, .frame = 0, .frames = 0}, // 0 frames count as 1
        {.site = site, .frame = 1, .frames = 0}, {.site = site, .frame = 2, .frames = 3},
        {.site = site, .frame = 3, .frames = 3}, {.site = ObjectId{99}, .frame = 0, .frames = 3},
    };
    prune_constructions(constructions, s.scene.objects);
    ASSERT_EQ(constructions.size(), 2U);
    EXPECT_EQ(constructions[1].frame, 2U);

    // Head counts the pieces already done: 1 of a queue of 2 still has work, while 2 of 2 is used
    // up.
    std::vector<Training> trainings = {
        {.site = site, .queue = {1, 2}, .head = 1},
        {.site = site, .queue = {1, 2}, .head = 2},
        {.site = ObjectId{99}, .queue = {1}, .head = 0},
    };
    prune_trainings(trainings, s.scene.objects);
    ASSERT_EQ(trainings.size(), 1U);
    EXPECT_EQ(trainings[0].head, 1U);

    std::vector<Upgrading> research = {{ObjectId{99}, {}, 1, 0.0F}, {site, {}, 2, 0.5F}};
    keep_research_by_site(research, s.scene.objects);
    ASSERT_EQ(research.size(), 1U);
    EXPECT_EQ(std::get<0>(research[0]), site);

    std::vector<Upgrading> refits = {{site, {}, 1, 0.0F}, {ObjectId{98}, {}, 1, 0.0F}};
    // Id 98 has a refit and a batch, id 97 a batch alone. Neither has an object, so both batches
    // must go, and no batch may be left behind without its site.
    std::map<ObjectId, Batch> batches = {{site, {}}, {ObjectId{98}, {}}, {ObjectId{97}, {}}};
    keep_refits_by_site(refits, batches, s.scene.objects);
    EXPECT_EQ(refits.size(), 1U);
    EXPECT_EQ(keys_of(batches), (std::vector<ObjectId>{site}));
}

// Progress is a percentage of the repair's time: 0.04 of 0.4 s gives 10, and 0.32 + 0.04 gives 90.
// Advancing only reports the finished sites and leaves their entries in place, so the indexes 1
// and 2 still hold until the drop.
TEST(Expiry, StockRepairs) {
    std::vector<StockRepair> repairs = {
        {.site = ObjectId{1}, .seconds = 0.0F}, // finishes in its first tick
        {.site = ObjectId{2}, .seconds = 0.4F}, // 10 steps
        {.site = ObjectId{3}, .elapsed = 0.32F, .seconds = 0.4F},
    };
    auto finished = advance_stock_repairs(repairs, 0.04F);
    EXPECT_EQ(finished, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_EQ(repairs[1].progress, 10U);
    EXPECT_EQ(repairs[2].progress, 90U);
    drop_finished_stock_repairs(repairs, finished);
    ASSERT_EQ(repairs.size(), 2U);
    finished = advance_stock_repairs(repairs, 0.04F);
    EXPECT_EQ(finished, (std::vector<ObjectId>{ObjectId{3}}));
}

TEST(Expiry, FiresOnShipsAndBuildings) {
    Small s;
    const ObjectId ship = s.ship(greek).id;
    const ObjectId house = s.building(55, greek).id;
    Object& bare = s.building(56, greek);
    bare.combat.reset();
    const ObjectId lair = s.creature(70, unowned).id;
    // A ship's fire burns on, its frame advancing every second tick; a fire
    // whose id names a building or no object at all goes out.
    s.scene.tick.ticks = 10;
    // Time 8 against tick 10 makes two ticks, enough for one frame, so frame 3 becomes 4.
    s.scene.combat.fires = {
        {.ship = ship, .size = 1, .frame = 3, .time = 8},
        {.ship = house, .size = 0, .frame = 0},
        {.ship = ObjectId{99}, .size = 0, .frame = 0},
    };
    step_ship_fires(s.scene);
    ASSERT_EQ(s.scene.combat.fires.size(), 1U);
    EXPECT_EQ(s.scene.combat.fires[0].ship, ship);
    EXPECT_EQ(s.scene.combat.fires[0].frame, 4U);

    // The house keeps its fire. The second building has no combat part, the lair is a creature and
    // 99 names nothing, so those three fires go.
    std::vector<BuildingFire> burning = {
        {.building = house}, {.building = bare.id}, {.building = lair}, {.building = ObjectId{99}}};
    prune_building_fires(burning, s.scene.objects);
    ASSERT_EQ(burning.size(), 1U);
    EXPECT_EQ(burning[0].building, house);
}

// Time left that reaches zero counts as expired, so 0.04 less a step of 0.04 ends at once. Id 77
// is reported although it has no object, and the removal must pass over it.
TEST(Expiry, SummonsRemoveTheirObjectsInTheSameTick) {
    Small s;
    const ObjectId a = s.creature(507, unowned).id;
    const ObjectId b = s.creature(507, unowned).id;
    const ObjectId c = s.creature(507, unowned).id;
    std::vector<std::pair<ObjectId, float>> summons = {
        {a, 0.04F}, {b, 1.0F}, {c, 0.01F}, {ObjectId{77}, 0.0F}};
    auto expired = expired_summons(summons, 0.04F);
    EXPECT_EQ(expired, (std::vector<ObjectId>{a, c, ObjectId{77}}));
    ASSERT_EQ(summons.size(), 1U);
    EXPECT_EQ(summons[0].first, b);
    remove_objects(s.scene.objects, expired);
    ASSERT_EQ(s.scene.objects.size(), 1U);
    EXPECT_EQ(s.scene.objects[0].id, b);
}

// Each brew holds its building, side and seconds left. Brews 1 and 2 run out in this step and add
// 60 s each, 10 + 120 = 130, while the limed third keeps its 0.01 s, which would otherwise have
// run out too.
TEST(Expiry, BrewsPauseUnderLimeAndAddAMinuteEach) {
    BrainBrews brews = {{ObjectId{1}, persian, 0.03F},
                        {ObjectId{2}, persian, 0.02F},
                        {ObjectId{3}, persian, 0.01F},
                        {ObjectId{4}, greek, 5.0F}};
    BrainFlames flames = {{persian, {2.0F, 10.0F}}};
    const Selection limed = {ObjectId{3}};
    brew_tick(brews, flames, limed, 0.04F);
    ASSERT_EQ(brews.size(), 2U);
    EXPECT_EQ(std::get<0>(brews[0]), ObjectId{3U});
    EXPECT_EQ(std::get<2>(brews[0]), 0.01F);
    EXPECT_EQ(std::get<2>(brews[1]), 5.0F - 0.04F);
    EXPECT_EQ(flames.at(persian), (std::pair{2.0F, 130.0F}));

    // A side without an entry gets one on its first finished brew, starting from zero. With no
    // time left, even a step of zero finishes it.
    BrainFlames none;
    BrainBrews one = {{ObjectId{5}, greek, 0.0F}};
    brew_tick(one, none, {}, 0.0F);
    EXPECT_EQ(none.at(greek), (std::pair{0.0F, 60.0F}));
}

} // namespace
} // namespace saltmarch
