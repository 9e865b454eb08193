// Landings tick by tick: the slide with its turn, furling, the plank and the
// porters, the party sent ashore and the slide back; the land walk grid and
// the walks built on the path search.

#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/movement/directed_walk.hpp"
#include "game/scene/movement/land_walk.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/game/scene/movement/walk_field.hpp"

#include <gtest/gtest.h>

#include <map>

namespace saltmarch {
namespace {

using test::mid;

const std::vector<std::string> coast = {
    "~~~~~~~~", "~~~~~~~~", "~~~=....", "~~~.....", "~~~.....", "~~~~~~~~",
};

TEST(LandingTables, SlideDistancesAndDirections) {
    // A few entries of each quarter, as transcribed.
    EXPECT_EQ(slide_distance(0, 0, 8), 27);
    EXPECT_EQ(slide_distance(0, 1, 4), 38);
    EXPECT_EQ(slide_distance(0, 11, 5), 35);
    EXPECT_EQ(slide_distance(2, 4, 11), 14);
    EXPECT_EQ(slide_distance(2, 7, 6), 17);
    EXPECT_EQ(slide_distance(4, 5, 6), 33);
    EXPECT_EQ(slide_distance(4, 1, 9), 20);
    EXPECT_EQ(slide_distance(6, 9, 10), 23);
    EXPECT_EQ(slide_distance(6, 10, 0), 21);
    EXPECT_EQ(slide_distance(6, 10, 3), 20);
    EXPECT_EQ(slide_distance(6, 3, 4), 0);
    EXPECT_EQ(slide_distance(8, 0, 0), 0);
    const std::map<std::pair<int, int>, int> dirs{{{1, 0}, 0},   {{1, -1}, 1}, {{0, -1}, 2},
                                                  {{-1, -1}, 3}, {{-1, 0}, 4}, {{-1, 1}, 5},
                                                  {{0, 1}, 6},   {{1, 1}, 7}};
    for (const auto& [step, dir] : dirs)
        EXPECT_EQ(neighbour_direction(step.first, step.second), dir);
    EXPECT_FALSE(neighbour_direction(0, 0));
    EXPECT_FALSE(neighbour_direction(2, 0));
    EXPECT_FALSE(neighbour_direction(-7, 9));
    EXPECT_EQ(ship_size(0), 56);
    EXPECT_EQ(ship_size(2), 80);
    EXPECT_EQ(ship_size(8), 64);
}

TEST(LandingSlide, DistanceCountAndTurn) {
    struct Row {
        std::uint8_t shape;
        float to_x;
        std::int32_t count;
    };
    for (const Row& row :
         {Row{4, 160.0F + 38.0F, 39}, Row{8, 160.0F + 30.0F, 31}, Row{2, 160.0F, 1}}) {
        Scene scene = test::text_scene(coast);
        const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
        Landing l{};
        l.from = l.to = {scene.objects[i].x, scene.objects[i].y};
        start_landing_slide(scene.objects[i], l, {2, 2}, 0, slide_distance(0, 1, row.shape));
        EXPECT_EQ(l.to, (Point{row.to_x, 160.0F})) << int{row.shape};
        EXPECT_EQ(l.count, row.count) << int{row.shape};
    }
    struct Turn {
        std::uint8_t heading;
        std::uint8_t face;
        std::int8_t turn;
    };
    for (const Turn& t : {Turn{3, 2, -1}, Turn{4, 6, 1}, Turn{2, 2, 0}, Turn{0, 6, -1}}) {
        Scene scene = test::text_scene(coast);
        const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
        scene.objects[i].ship->heading = t.heading;
        Landing l{};
        l.from = l.to = {scene.objects[i].x, scene.objects[i].y};
        start_landing_slide(scene.objects[i], l, {2, 2}, 0, 10);
        EXPECT_EQ(l.face, t.face) << t.heading;
        EXPECT_EQ(l.turn, t.turn) << t.heading;
        EXPECT_EQ(scene.objects[i].ship->rotation.has_value(), t.turn != 0);
    }
}

TEST(LandingSlide, ShoreLandingNeedsAStraightBeachNeighbour) {
    Scene scene = test::text_scene(coast);
    const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
    scene.objects[i].x = 150.0F;
    // Diagonal: no landing, the ship is set on its cell's centre.
    scene.map.map_grid.cells[3 + 3 * 8] = test::kBeachCell;
    EXPECT_FALSE(start_shore_landing(scene, i, {3, 3}, false));
    EXPECT_EQ(scene.objects[i].x, 160.0F);
    // Not a beach: nothing at all.
    scene.objects[i].x = 150.0F;
    EXPECT_FALSE(start_shore_landing(scene, i, {3, 1}, false));
    EXPECT_EQ(scene.objects[i].x, 150.0F);
    scene.objects[i].x = 160.0F;
    const auto l = start_shore_landing(scene, i, {3, 2}, false);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->state, LandingState::SlidingOn);
    EXPECT_EQ(l->dir, 0);
    EXPECT_EQ(l->group, 4);
    EXPECT_EQ(l->furl, -1);
    EXPECT_EQ(l->count, 39);
    const auto fixed = start_shore_landing(scene, i, {3, 2}, true);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->to.x, 170.0F);
}

struct Trace {
    LandingState state{};
    std::int32_t at = 0;
    std::int32_t furl = 0;
    std::optional<std::int32_t> plank;
    std::optional<std::int32_t> porters;
    float x = 0.0F;
    std::optional<std::uint8_t> rotation;
};

TEST(TreasureLanding, RunsEveryStageInItsTicks) {
    Scene scene = test::text_scene(coast);
    test::set_pictures(scene, 5, 6);
    const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
    scene.objects[i].ship->task = Task{Task::Take{.target = ObjectId{9},
                                                  .at = std::nullopt,
                                                  .land = std::array{Cell{2, 2}, Cell{3, 2}},
                                                  .site = {5, 3},
                                                  .step = TakeStep::Landing,
                                                  .hero = std::nullopt}};
    const std::optional<Landing> started = start_shore_landing(scene, i, {3, 2}, false);
    ASSERT_TRUE(started);
    scene.objects[i].ship->landing = *started;
    const RngState rng = scene.tick.rng;
    std::vector<Trace> trace;
    for (int tick = 1; tick <= 120 && scene.objects[i].ship->landing; ++tick) {
        landing_step(scene, i, {5, 3}, test::no_data(), test::no_images());
        const Ship& s = *scene.objects[i].ship;
        if (!s.landing) break;
        trace.push_back({s.landing->state, s.landing->at, s.landing->furl, s.landing->plank,
                         s.landing->porters, scene.objects[i].x, s.rotation});
    }
    std::vector<std::pair<std::size_t, LandingState>> changes;
    for (std::size_t t = 0; t < trace.size(); ++t)
        if (t == 0 || trace[t].state != trace[t - 1].state)
            changes.emplace_back(t + 1, trace[t].state);
    using enum LandingState;
    const std::vector<std::pair<std::size_t, LandingState>> expected{
        {1, SlidingOn}, {20, ShoreFurling}, {28, ShorePlankOut},
        {33, Porters},  {36, ShorePlankIn}, {41, SlidingBack}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(trace.size(), 98U) << "the slide back ends in tick 99";
    // The turn: six steps down to heading 6 on the 24-step circle.
    EXPECT_EQ(trace[0].rotation, 23);
    EXPECT_EQ(trace[5].rotation, 18);
    EXPECT_EQ(scene.objects[i].ship->heading, 6U);
    // Two steps of the slide a tick, 38 pixels in all.
    EXPECT_EQ(trace[0].x, 162.0F);
    EXPECT_EQ(trace[18].x, 198.0F);
    // Furling every third tick.
    EXPECT_EQ(trace[20].furl, 1);
    EXPECT_EQ(trace[22].furl, 1);
    EXPECT_EQ(trace[23].furl, 2);
    EXPECT_EQ(trace[26].furl, 3);
    // Plank out 1..4, porters 1 and 2, plank in 3..0.
    EXPECT_EQ(trace[28].plank, 1);
    EXPECT_EQ(trace[31].plank, 4);
    EXPECT_EQ(trace[33].porters, 1);
    EXPECT_EQ(trace[34].porters, 2);
    EXPECT_FALSE(trace[35].porters);
    EXPECT_EQ(trace[39].plank, 0);
    EXPECT_FALSE(trace[40].plank);
    // Slide back: two steps every third tick, sails set again on the way.
    EXPECT_EQ(trace[41].furl, 2);
    EXPECT_EQ(trace[44].furl, 1);
    EXPECT_EQ(trace[41].x, 160.0F + 38.0F * 37.0F / 38.0F);
    const Ship& s = *scene.objects[i].ship;
    EXPECT_FALSE(s.landing);
    EXPECT_EQ(scene.objects[i].x, 160.0F);
    EXPECT_EQ(s.furl, 0.0F);
    EXPECT_EQ(std::get<Task::Take>(s.task->value).step, TakeStep::Done);
    // The party went ashore toward the site.
    ASSERT_EQ(scene.combat.parties.size(), 1U);
    const Party& party = scene.combat.parties[0];
    EXPECT_EQ(party.take, ObjectId{1});
    EXPECT_EQ(party.class_id, 700U);
    EXPECT_TRUE(party.walking);
    EXPECT_EQ(party.entry, 1U);
    EXPECT_EQ(party.route.back().x / 64, 5);
    EXPECT_EQ(party.route.back().y / 64, 3);
    EXPECT_EQ(scene.tick.rng, rng);
}

TEST(TreasureLanding, AbortedPlankTakesFourTicksBack) {
    for (LandingState state : {LandingState::ShorePlankOut, LandingState::ShorePlankIn}) {
        Scene scene = test::text_scene(coast);
        test::set_pictures(scene, 8, 6);
        const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
        scene.objects[i].ship->task = Task{Task::Take{.target = ObjectId{9},
                                                      .at = std::nullopt,
                                                      .land = std::nullopt,
                                                      .site = {5, 3},
                                                      .step = TakeStep::Landing,
                                                      .hero = std::nullopt}};
        Landing l{};
        l.state = state;
        l.abort = true;
        l.plank = 3;
        l.count = 11;
        scene.objects[i].ship->landing = l;
        std::vector<std::optional<std::int32_t>> planks;
        for (int k = 0; k < 4; ++k) {
            landing_step(scene, i, {5, 3}, test::no_data(), test::no_images());
            planks.push_back(scene.objects[i].ship->landing->plank);
        }
        EXPECT_EQ(planks, (std::vector<std::optional<std::int32_t>>{2, 1, 0, std::nullopt}));
        EXPECT_EQ(scene.objects[i].ship->landing->state, LandingState::SlidingBack);
        EXPECT_EQ(scene.objects[i].ship->landing->back, 11);
    }
}

TEST(TreasureLanding, PlankLiesAtTheQuayPlaceOfTheShipsClass) {
    struct Row {
        const char* name;
        std::uint8_t kind;
        std::uint8_t dir;
        Point at;
    };
    // A merchant at (160, 160): its corner lies 32 pixels up and left.
    const Row rows[] = {
        {"a merchant facing east", 1, 0, {128.0F + 38, 128.0F + 26}},
        {"a class number past the last counts round", 13, 0, {128.0F + 38, 128.0F + 26}},
        {"no quay place facing north without a shore shape", 1, 2, {128.0F, 128.0F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = test::text_scene(coast);
        const std::size_t i = test::add_ship_at(scene, ObjectId{1}, row.kind, {2, 2});
        Landing l{};
        l.state = LandingState::ShoreFurling;
        l.furl = 3;
        l.dir = row.dir;
        scene.objects[i].ship->landing = l;
        landing_step(scene, i, {5, 3}, test::no_data(), test::no_images());
        const Landing& after = *scene.objects[i].ship->landing;
        EXPECT_EQ(after.state, LandingState::ShorePlankOut);
        EXPECT_EQ(after.plank_at, row.at);
    }
}

TEST(TreasureLanding, AbortedSlideOnEndsTheTask) {
    Scene scene = test::text_scene(coast);
    const std::size_t i = test::add_ship_at(scene, ObjectId{1}, 1, {2, 2});
    scene.objects[i].ship->task = Task{Task::Take{.target = ObjectId{9},
                                                  .at = std::nullopt,
                                                  .land = std::nullopt,
                                                  .site = {5, 3},
                                                  .step = TakeStep::Landing,
                                                  .hero = std::nullopt}};
    auto l = start_shore_landing(scene, i, {3, 2}, false);
    ASSERT_TRUE(l);
    l->at = 6;
    l->abort = true;
    scene.objects[i].ship->landing = *l;
    // 6 -> 4 -> 2 -> 0: at its start the slide has run backwards.
    for (int k = 0; k < 3; ++k)
        landing_step(scene, i, {5, 3}, test::no_data(), test::no_images());
    EXPECT_FALSE(scene.objects[i].ship->landing);
    EXPECT_FALSE(scene.objects[i].ship->task);
    EXPECT_FALSE(scene.objects[i].ship->rotation);
}

TEST(LandingParty, LandingPointInTheSiteCompletesAtOnce) {
    Scene scene = test::text_scene(coast);
    walk_landing_party(scene, {1, 0}, 700, {4, 3}, {4 * 64 + 10, 3 * 64 + 40}, ObjectId{1},
                       test::no_data(), test::no_images());
    EXPECT_TRUE(scene.combat.parties.empty());
    // Walled off by water on every side: no path, no party.
    Scene island = test::text_scene({"~~~~~", "~.~.~", "~~~~~"});
    walk_landing_party(island, {1, 0}, 700, {3, 1}, {1 * 64 + 32, 1 * 64 + 32}, std::nullopt,
                       test::no_data(), test::no_images());
    EXPECT_TRUE(island.combat.parties.empty());
}

TEST(LandWalk, SidesOfCoastTilesBlockTheirHalves) {
    EXPECT_EQ(tile_shape(1), 0);
    EXPECT_EQ(tile_shape(4), 1 | 8);
    EXPECT_EQ(tile_shape(9), 1 | 2);
    EXPECT_EQ(tile_shape(12), 4 | 8);
    EXPECT_EQ(tile_shape(20), 2 | 4);
    EXPECT_EQ(tile_shape(31), 8);
    EXPECT_EQ(tile_shape(33), 2);
    EXPECT_EQ(tile_shape(35), 1);
    EXPECT_EQ(tile_shape(41), 4);
    EXPECT_EQ(tile_shape(45), 0);
    Scene scene = test::text_scene(coast);
    // Cell (4, 3) a coast tile with its north side on the water.
    scene.map.map_grid.cells[4 + 3 * 8] = 0x0323;
    // The window is the land's own rectangle, (3, 2) to (7, 4).
    const LandWindow w = land_walk_window(scene, {6, 4}, {7, 4});
    EXPECT_EQ(w.origin, (Cell{3, 2}));
    EXPECT_EQ(w.width, 20);
    EXPECT_EQ(w.height, 12);
    ASSERT_EQ(w.cells.size(), 20U * 12U);
    const auto at = [&](std::int32_t x, std::int32_t y) {
        return w.cells[static_cast<std::size_t>(x + y * w.width)];
    };
    EXPECT_EQ(at(0, 0), -1) << "the beach's west side";
    EXPECT_EQ(at(4, 4), -1) << "upper rows of the north-coast cell";
    EXPECT_EQ(at(5, 5), -1);
    EXPECT_EQ(at(4, 6), 0);
    EXPECT_EQ(at(8, 4), 0) << "plain land";
    EXPECT_TRUE(walk_path_within_area(scene, {7, 4}, {3, 2}));
    EXPECT_FALSE(walk_path_within_area(scene, {1, 1}, {3, 2})) << "from the sea";
}

TEST(LandApproach, FindsTheWaterCellBesideTheLanding) {
    Scene scene = test::text_scene(coast);
    test::WalkField water({"~~~~~~~~", "~~~~~~~~", "~~~.....", "~~~.....", "~~~.....", "~~~~~~~~"});
    // Reachable by water: the target itself.
    {
        test::WalkField copy = water;
        const auto here = land_approach(copy.view(), {0, 0}, {5, 5}, scene);
        ASSERT_TRUE(here);
        EXPECT_EQ(here->first, (Cell{5, 5}));
    }
    test::WalkField copy = water;
    const auto way = land_approach(copy.view(), {0, 2}, {5, 3}, scene);
    ASSERT_TRUE(way);
    // North of the target: water 12 + 4 x land 3 = 24; west of it, by the
    // nearer water, 6 + 4 x 5 = 26. The land walk counts four times.
    EXPECT_EQ(way->first, (Cell{5, 1}));
    EXPECT_EQ(way->second, (Cell{5, 2}));
    EXPECT_EQ(inverted_grid(std::vector<std::int16_t>{0, -1, -2, 5}),
              (std::vector<std::int16_t>{-1, 0, -2, 5}));
}

} // namespace
} // namespace saltmarch
