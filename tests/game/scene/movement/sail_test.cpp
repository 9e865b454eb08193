// The sailing phase on small hand-made seas: right of way, turning, way and
// travel in 1/6000 pixel, braking, cell claims and the lists handed to the
// end of the tick.

#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sail.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/open_sea.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace saltmarch {
namespace {

// Wind direction and heading count the same eight directions, so equal numbers mean wind from
// astern and a difference of 4 means head-on. Astern, strengths 10 and 15 both give 125 %. Head-on
// the answer does not fall steadily with strength: 8 gives 43, 9 gives 40 and 10 gives 62.
TEST(Sailing, WindFactorTable) {
    struct Row {
        std::uint32_t strength, direction;
        std::uint8_t heading;
        std::int32_t percent;
    };
    const Row rows[] = {
        {9, 3, 3, 120},  {9, 3, 7, 40},   {9, 0, 6, 80},  {0, 5, 1, 60},
        {2, 0, 4, 60},   {10, 2, 2, 125}, {10, 2, 6, 62}, {10, 0, 5, 46},
        {15, 0, 0, 125}, {5, 7, 0, 77},   {3, 1, 4, 60},  {8, 4, 0, 43},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.strength << " " << r.direction << " " << r.heading);
        EXPECT_EQ(wind_factor(r.strength, r.direction, r.heading), r.percent);
    }
}

// Directions are eighths of a turn counted anticlockwise from east. As y grows downwards, (200, 0)
// seen from (100, 100) is north-east, 1, and (200, 200) is south-east, 7.
TEST(Sailing, DirectionsAndCentres) {
    const Point o{100.0F, 100.0F};
    EXPECT_EQ(direction_toward(o, {200.0F, 100.0F}), 0U);
    EXPECT_EQ(direction_toward(o, {200.0F, 0.0F}), 1U);
    EXPECT_EQ(direction_toward(o, {100.0F, 0.0F}), 2U);
    EXPECT_EQ(direction_toward(o, {0.0F, 100.0F}), 4U);
    EXPECT_EQ(direction_toward(o, {0.0F, 200.0F}), 5U);
    EXPECT_EQ(direction_toward(o, {100.0F, 200.0F}), 6U);
    EXPECT_EQ(direction_toward(o, {200.0F, 200.0F}), 7U);
    // Just below half an eighth stays east; the half itself rounds away.
    EXPECT_EQ(direction_toward(o, {200.0F, 100.0F - 41.0F}), 0U);
    // Centres lie at 32 plus a multiple of 64, on both sides of zero, and less than half a pixel
    // off still counts: 96.4 is 0.4 from 96 and passes, while 32.5 is exactly half a pixel off and
    // fails.
    EXPECT_TRUE(is_cell_centre({32.0F, 96.4F}));
    EXPECT_TRUE(is_cell_centre({-32.0F, -96.0F}));
    EXPECT_FALSE(is_cell_centre({32.5F, 32.0F}));
    EXPECT_FALSE(is_cell_centre({0.0F, 32.0F}));
}

// Directions are read from the slope away from the turns between eighths;
// they must answer as the arc tangent does everywhere, at the turns, on the
// axes, at the origin and for zeros of either sign.
TEST(Sailing, DirectionsAgreeWithTheArcTangent) {
    // The reference answer: the angle in eighths, rounded, with dy negated because y grows
    // downwards. Due west gives -pi when dy is +0, as its negation is -0. That is -4 eighths, and
    // the last line folds it to 4, as it folds -1 to 7.
    auto by_arc_tangent = [](Point from, Point to) {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float eighths = std::atan2(-dy, dx) / (std::numbers::pi_v<float> / 4.0F);
        const std::int32_t d = round_half_away<std::int32_t>(eighths);
        return static_cast<std::uint8_t>(((d % 8) + 8) % 8);
    };
    std::vector<Point> offsets;
    for (float z : {0.0F, -0.0F})
        for (float w : {1.0F, -1.0F, 64.0F, -64.0F, 0.0F, -0.0F})
            offsets.insert(offsets.end(), {{z, w}, {w, z}});
    // Around each turn, the slopes a few ulps either side of tan(k pi/8).
    for (double turn : {std::tan(std::numbers::pi / 8.0), std::tan(3.0 * std::numbers::pi / 8.0)})
        for (float run : {1.0F, 3.0F, 64.0F, 1000.0F, 4096.0F}) {
            // Starts at the turn's own slope, goes 400 floats down and then takes 800 steps up, so
            // the turn lies in the middle of the run. Signs and swapped axes carry the same slopes
            // to the turns in the other quadrants.
            float rise = static_cast<float>(turn * run);
            for (int k = 0; k < 400; ++k) {
                rise = std::nextafter(rise, 0.0F);
            }
            for (int k = 0; k < 800; ++k, rise = std::nextafter(rise, 1e9F))
                for (float sx : {1.0F, -1.0F})
                    for (float sy : {1.0F, -1.0F})
                        offsets.insert(offsets.end(),
                                       {{sx * run, sy * rise}, {sy * rise, sx * run}});
        }
    // The fixed seed gives the same offsets on each run. Dividing by 7 and by 3 takes most of them
    // off whole pixels.
    RngState rng{12345};
    for (int k = 0; k < 200000; ++k) {
        const float a = static_cast<float>(draw(rng) % 20001) - 10000.0F;
        const float b = static_cast<float>(draw(rng) % 20001) - 10000.0F;
        offsets.push_back({a / 7.0F, b / 3.0F});
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An infinite offset is still infinite after the start is added and taken away again, and a
    // NaN stays a NaN, so both reach the functions as they are.
    for (float v : {inf, -inf, nan})
        for (float w : {0.0F, -0.0F, 1.0F, -1.0F, 1e30F, -1e30F, inf, -inf, nan})
            offsets.insert(offsets.end(), {{v, w}, {w, v}});
    for (Point from : {Point{0.0F, 0.0F}, Point{100.0F, 100.0F}, Point{-0.0F, 2000.5F}})
        for (Point d : offsets) {
            // The sum may round, and the offset then differs slightly from d. That does no harm
            // here, as both functions are given the same two rounded points.
            const Point to{from.x + d.x, from.y + d.y};
            ASSERT_EQ(direction_toward(from, to), by_arc_tangent(from, to)) << d.x << " " << d.y;
        }
}

// The centre test works the remainder by 64 out without the library; it must
// answer as the library's remainder would, near every edge of the float range.
TEST(Sailing, CentresAgreeWithTheLibraryRemainder) {
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by 64: -32
    // becomes 32 and is a centre. For infinity and NaN the remainder is NaN, the comparison is
    // false and the answer is no centre.
    auto by_library = [](Point p) {
        auto off = [](float v) {
            float m = std::fmod(v, 64.0F);
            if (m < 0.0F) m += 64.0F;
            return std::fabs(m - 32.0F) < 0.5F;
        };
        return off(p.x) && off(p.y);
    };
    // Values where working the remainder out by hand could go astray: exactly half a pixel off,
    // next to a cell border, the smallest magnitudes, and both sides of the 32-bit integer range.
    // For -1e-40 adding 64 rounds to 64 itself, which must still not be a centre.
    std::vector<float> values{0.0F,
                              -0.0F,
                              31.5F,
                              32.5F,
                              -31.5F,
                              -32.5F,
                              -64.0F,
                              64.0F,
                              std::nextafter(64.0F, 0.0F),
                              std::nextafter(-64.0F, 0.0F),
                              -1.0e-40F,
                              1.0e-40F,
                              8388640.0F,
                              -8388640.0F,
                              2147483520.0F,
                              -2147483648.0F,
                              2147483648.0F,
                              3.0e38F,
                              -3.0e38F,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (float v = -5000.0F; v < 5000.0F; v += 0.37F)
        values.push_back(v);
    // Grows through the whole float range. From 2^30 up neighbouring floats are at least 128
    // apart, so the added 32 is lost and the values are multiples of 64, not centres.
    for (float v = 1.0F; v < 3.0e38F; v *= 1.7F) {
        values.push_back(v + 32.0F);
        values.push_back(-v - 32.0F);
    }
    for (float v : values) {
        SCOPED_TRACE(::testing::Message() << v);
        // The other coordinate is a centre in both calls, so the answer hangs on v alone, once for
        // x and once for y.
        EXPECT_EQ(is_cell_centre({v, 32.0F}), by_library({v, 32.0F}));
        EXPECT_EQ(is_cell_centre({96.0F, v}), by_library({96.0F, v}));
    }
}

// A straight pixel costs 6000 of way_rest and a diagonal one 9000, and what does not fill a pixel
// is kept: 13000 going north moves two pixels and leaves 1000. Nothing is rounded up, so 5999 and
// 8999 move the ship nowhere and stay whole.
TEST(Sailing, WayRestTurnsIntoPixels) {
    struct Row {
        std::int32_t rest;
        Point point;
        std::uint8_t heading;
        Point after;
        std::int32_t kept;
    };
    const Row rows[] = {
        {5999, {224.0F, 160.0F}, 0, {160.0F, 160.0F}, 5999},
        {6000, {224.0F, 160.0F}, 0, {161.0F, 160.0F}, 0},
        {2999, {224.0F, 160.0F}, 0, {160.0F, 160.0F}, 2999},
        {13000, {160.0F, 96.0F}, 2, {160.0F, 158.0F}, 1000},
        {8999, {224.0F, 96.0F}, 1, {160.0F, 160.0F}, 8999},
        {9000, {224.0F, 96.0F}, 1, {161.0F, 159.0F}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rest);
        Sea sea;
        Ship& s = sea.under_way({2, 2}, r.point, r.heading);
        s.way_rest = r.rest;
        sail_ships(sea.scene, 0.04F, 1);
        const Object& o = sea.at(0);
        EXPECT_EQ(o.x, r.after.x);
        EXPECT_EQ(o.y, r.after.y);
        EXPECT_EQ(o.ship->way_rest, r.kept);
        EXPECT_EQ(o.ship->way, 0);
        // ships_moved is set by a change of place, not by a ship being under way: the rows whose
        // rest is too small for a pixel must leave it false.
        EXPECT_EQ(sea.scene.tick.sailed.ships_moved, (r.after != Point{160.0F, 160.0F}));
    }
}

// A call that takes three fixed steps sails as three calls of one: the cell
// a ship stands on, carried from one step to the next, is the one its new
// place gives, across cell borders too.
TEST(Sailing, StepsOfOneCallSailAsStepsOfThreeCalls) {
    struct Row {
        std::uint8_t heading;
        Point point;
    };
    for (const Row row :
         {Row{0, {600.0F, 160.0F}}, Row{7, {600.0F, 600.0F}}, Row{6, {160.0F, 600.0F}}}) {
        SCOPED_TRACE(static_cast<int>(row.heading));
        Sea one;
        Sea three;
        // Both seas get the same ship, so any difference at the end comes from how the three steps
        // were divided among calls.
        for (Sea* sea : {&one, &three}) {
            Ship& s = sea->under_way({2, 2}, row.point, row.heading);
            s.way = 60000;
            s.accel = 1'000'000;
            // Two pixels short of the cell's right and lower borders.
            sea->at(0).x = 189.0F;
            sea->at(0).y = 189.0F;
        }
        sail_ships(one.scene, 0.12F, 3);
        for (int k = 0; k < 3; ++k)
            sail_ships(three.scene, 0.04F, 1);
        const Object& a = one.at(0);
        const Object& b = three.at(0);
        // Guards the case itself: if the ship stayed in its first cell, a cell carried over
        // wrongly between steps would go unnoticed.
        EXPECT_NE(position_cell(a), (Cell{2, 2})) << "the ship crossed a cell border";
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(*a.ship, *b.ship);
    }
}

TEST(Sailing, TopSpeedByWindAndHero) {
    // Strength 9 from astern (direction = heading) gives 120 %, head-on 40 %;
    // hero 3 aboard sails at 100 % in any wind.
    struct Row {
        std::uint32_t direction;
        bool hero;
        std::int32_t percent;
    };
    for (const Row r : {Row{0, false, 120}, Row{4, false, 40}, Row{4, true, 100}}) {
        Sea sea;
        Ship& s = sea.under_way({2, 2}, {600.0F, 160.0F}, 0);
        s.heroes = r.hero ? std::vector<std::uint8_t>{3} : std::vector<std::uint8_t>{};
        // An acceleration far above any top speed here brings the ship to its limit in one step,
        // so the way read afterwards is the limit itself.
        s.accel = 1'000'000;
        sea.scene.combat.wind.strength = 9;
        sea.scene.combat.wind.direction = r.direction;
        // ship_speed leaves the wind out, and sailing applies the percentage to it. A top of 60000
        // would give 72000 from astern and 24000 head-on.
        const std::int32_t top = ship_speed(sea.scene, 0);
        ASSERT_GT(top, 0);
        sail_ships(sea.scene, 0.04F, 1);
        EXPECT_EQ(sea.at(0).ship->way, top * r.percent / 100);
    }
}

// Each eighth of a turn takes three sub-headings of 0.12 each, and the ship turns the shorter way.
// From heading 0, face 5 is three eighths away by way of 7 and 6, hence 9 calls and not 15.
TEST(Sailing, TurningTakesSubHeadingSteps) {
    struct Row {
        std::uint8_t face;
        int calls;
    };
    for (const Row r : {Row{4, 12}, Row{5, 9}, Row{1, 3}}) {
        SCOPED_TRACE(r.face);
        Sea sea;
        Object& o = sea.ship(greek, {3, 3});
        o.ship->face = r.face;
        int calls = 0;
        // With no fixed steps the calls pass time for the turn alone. The turn is over when the
        // heading has reached the face and rotation is empty again. The limit of 24 calls, a full
        // circle, ends the test if that never happens.
        while (sea.at(0).ship->heading != r.face || sea.at(0).ship->rotation) {
            sail_ships(sea.scene, 0.12F, 0);
            ASSERT_LE(++calls, 24);
        }
        EXPECT_EQ(calls, r.calls);
        // Each call lasts exactly one sub-heading, so no time may be left over on the clock.
        EXPECT_EQ(sea.at(0).ship->turn_clock, 0.0F);
    }
}

// The first point lies east while the ship heads north, so it must finish a quarter turn on the
// spot before it takes a cell.
TEST(Sailing, TurnTowardFarPointHoldsTheShip) {
    Sea sea;
    Object& o = sea.ship(greek, {3, 3});
    o.ship->path = {{288.0F, 224.0F}, {352.0F, 224.0F}};
    o.ship->heading = 2;
    sail_ships(sea.scene, 0.04F, 1);
    const Object& after = sea.at(0);
    EXPECT_EQ(after.ship->move_state, MoveState::Turning);
    EXPECT_EQ(after.x, 224.0F);
    // Rotation counts in thirds of an eighth, so heading 2 starts at 2 × 3 = 6. The 0.04 passed so
    // far is too short for the first sub-heading.
    EXPECT_EQ(after.ship->rotation, std::uint8_t{6});
    // Six sub-headings clockwise later it heads east, ready to set off.
    for (int k = 0; k < 6; ++k)
        sail_ships(sea.scene, 0.12F, 0);
    EXPECT_EQ(sea.at(0).ship->heading, 0U);
    EXPECT_EQ(sea.at(0).ship->rotation, std::nullopt);
    EXPECT_EQ(sea.at(0).ship->move_state, MoveState::UnderWay);
    EXPECT_EQ(sea.at(0).x, 224.0F);
    // The turning calls had no fixed step. This one has, and in it the ship claims the next cell
    // on its path.
    sail_ships(sea.scene, 0.04F, 1);
    EXPECT_EQ(sea.at(0).ship->move_state, MoveState::Entering);
    EXPECT_EQ(sea.at(0).ship->entering, (Cell{4, 3}));
}

// A task sets order_tag, priority and patience together when the tag changes. The second ship
// already has tag 6 for its repair, so its 45 and 99 stay; resetting them on each call would wipe
// out patience built up meanwhile. A ship without a task falls back to tag 0.
TEST(Sailing, RightOfWayFromTask) {
    Sea sea;
    Object& repair = sea.ship(greek, {1, 1});
    repair.ship->task = Task{Task::Repair{}};
    Object& kept = sea.ship(greek, {5, 5});
    kept.ship->task = Task{Task::Repair{}};
    kept.ship->order_tag = 6;
    kept.ship->patience = 45;
    kept.ship->priority = 99;
    Object& take = sea.ship(greek, {7, 7});
    take.ship->task = Task{Task::Take{}};
    Object& idle = sea.ship(greek, {8, 1});
    idle.ship->order_tag = 9;
    sail_ships(sea.scene, 0.04F, 1);
    EXPECT_EQ(sea.at(0).ship->order_tag, 6);
    EXPECT_EQ(sea.at(0).ship->priority, 80);
    EXPECT_EQ(sea.at(0).ship->patience, 5);
    EXPECT_EQ(sea.at(1).ship->patience, 45);
    EXPECT_EQ(sea.at(1).ship->priority, 99);
    // The human side plays, so its Take task gets no right of way.
    EXPECT_EQ(sea.at(2).ship->order_tag, 12);
    EXPECT_EQ(sea.at(2).ship->priority, 0);
    EXPECT_EQ(sea.at(3).ship->order_tag, 0);
}

// Both ships stay where they are but lose different things: one turned to stone keeps its way and
// its path for later, while a grappled one has its way set to 0.
TEST(Sailing, StoneAndHeldShips) {
    Sea sea;
    Ship& stone = sea.under_way({2, 2}, {224.0F, 160.0F}, 0);
    stone.way = 9000;
    sea.at(0).combat->stone_len = 40;
    Ship& held = sea.under_way({5, 5}, {416.0F, 352.0F}, 0);
    held.way = 9000;
    held.grapple = Grapple{};
    sail_ships(sea.scene, 0.04F, 2);
    EXPECT_EQ(sea.at(0).x, 160.0F);
    EXPECT_EQ(sea.at(0).ship->path.size(), 1U);
    EXPECT_EQ(sea.at(0).ship->way, 9000);
    EXPECT_EQ(sea.at(1).x, 352.0F);
    EXPECT_EQ(sea.at(1).ship->way, 0);
}

// The next cell is held by a ship with no path, so the mover keeps its state and place and its
// waiting clocks run instead. It is reported twice: in blocked, with the cell and the blocker, and
// in blockages, where the blocker's id comes first.
TEST(Sailing, BlockedByAStandingShip) {
    Sea sea;
    Object& mover = sea.ship(greek, {2, 2});
    mover.ship->path = {{224.0F, 160.0F}, {288.0F, 160.0F}};
    mover.ship->move_state = MoveState::UnderWay;
    sea.ship(greek, {3, 2});
    sail_ships(sea.scene, 0.04F, 1);
    const Ship& s = *sea.at(0).ship;
    EXPECT_EQ(s.move_state, MoveState::UnderWay);
    EXPECT_FLOAT_EQ(s.blocked, 0.04F);
    EXPECT_FLOAT_EQ(s.stalled, 0.04F);
    // The blocker stands: 0.04, and 0.04 more as (3, 2) is not the goal.
    EXPECT_FLOAT_EQ(s.waited, 0.08F);
    const SailLists& lists = sea.scene.tick.sailed;
    ASSERT_EQ(lists.blocked.size(), 1U);
    EXPECT_EQ(lists.blocked[0], (BlockedShip{ObjectId{1}, {3, 2}, true, true, ObjectId{2}}));
    ASSERT_EQ(lists.blockages.size(), 1U);
    EXPECT_EQ(lists.blockages[0], (Blockage{ObjectId{2}, ObjectId{1}, 0.0F}));
    EXPECT_EQ(sea.at(0).x, 160.0F);
}

// Sailing keeps its table of cell claims from one call to the next, and
// from one sea to another: a cell held in an earlier call, by a ship that
// is not there now, must be free, however large the table grew before.
TEST(Sailing, ClaimsOfAnEarlierCallHoldNoCell) {
    auto mover_on = [](Sea& sea) {
        Object& mover = sea.ship(greek, {2, 2});
        mover.ship->path = {{224.0F, 160.0F}, {288.0F, 160.0F}};
        mover.ship->move_state = MoveState::UnderWay;
    };
    // Going round more than once also tries a crowded sea after an open one, so claims must
    // neither linger nor go missing when the table is used again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Many ships standing on the row the mover would enter, the table
        // grown for them all.
        Sea crowded(20);
        mover_on(crowded);
        // Fills columns 3 to 17 of rows 2 to 5, fifteen ships a row. The first of them, object 2,
        // stands on (3, 2), the cell the mover wants.
        for (std::int32_t k = 0; k < 60; ++k)
            crowded.ship(greek, {3 + k % 15, 2 + k / 15});
        sail_ships(crowded.scene, 0.04F, 1);
        EXPECT_EQ(crowded.at(0).ship->move_state, MoveState::UnderWay);
        ASSERT_EQ(crowded.scene.tick.sailed.blocked.size(), 1U);
        EXPECT_EQ(crowded.scene.tick.sailed.blocked[0].blocker, ObjectId{2});

        // The same mover on a sea of its own: a claim on (3, 2) left from the crowded sea would
        // hold it back here.
        Sea open;
        mover_on(open);
        sail_ships(open.scene, 0.04F, 1);
        const Ship& s = *open.at(0).ship;
        EXPECT_EQ(s.move_state, MoveState::Entering);
        EXPECT_EQ(s.ahead, (Cell{3, 2}));
        EXPECT_TRUE(open.scene.tick.sailed.blocked.empty());
    }
}

// The path's one point is in (3, 2), so the blocked cell is the mover's goal, and the ship there
// has a path of its own. A blocker that is itself on its way is not listed in blockages either.
TEST(Sailing, BlockedAtTheGoalGainsLessWaiting) {
    Sea sea;
    Object& mover = sea.ship(greek, {2, 2});
    mover.ship->path = {{224.0F, 160.0F}};
    mover.ship->move_state = MoveState::UnderWay;
    Object& other = sea.ship(greek, {3, 2});
    other.ship->path = {{224.0F, 224.0F}};
    other.ship->heading = 6;
    sail_ships(sea.scene, 0.04F, 1);
    // A moving blocker on the goal cell: no waiting from either rule.
    EXPECT_FLOAT_EQ(sea.at(0).ship->waited, 0.0F);
    EXPECT_EQ(sea.scene.tick.sailed.blockages.size(), 0U);
}

TEST(Sailing, SailsAcrossCellsAndStops) {
    Sea sea;
    Object& o = sea.ship(greek, {1, 4}, 1);
    o.ship->path = {{160.0F, 288.0F}, {224.0F, 288.0F}, {288.0F, 288.0F}};
    o.ship->move_state = MoveState::UnderWay;
    // The path is written straight into the ship here, so the goal, which set_route would take
    // from the last point, is set by hand.
    o.ship->goal = Cell{4, 4};
    std::vector<ShipCell> arrivals;
    std::uint32_t steps = 0;
    std::int32_t top_way = 0;
    // Arrivals are gathered after each call because the lists cover one call; if they were carried
    // over, the same cells would be counted again below. The limit on steps ends the test should
    // the ship never arrive.
    while (!sea.at(0).ship->path.empty()) {
        sail_ships(sea.scene, 0.04F, 1);
        for (const ShipCell& a : sea.scene.tick.sailed.arrivals)
            arrivals.push_back(a);
        top_way = std::max(top_way, sea.at(0).ship->way);
        ASSERT_LT(++steps, 2000U);
    }
    const Object& end = sea.at(0);
    EXPECT_EQ(end.x, 288.0F);
    EXPECT_EQ(end.y, 288.0F);
    EXPECT_EQ(end.ship->move_state, MoveState::Still);
    EXPECT_EQ(end.ship->way, 0);
    EXPECT_GT(top_way, 0);
    // Each cell is reported once, in the order entered, and the cell the ship started from is not
    // among them.
    EXPECT_EQ(arrivals, (std::vector<ShipCell>{
                            {ObjectId{1}, {2, 4}}, {ObjectId{1}, {3, 4}}, {ObjectId{1}, {4, 4}}}));
    // The scene's generator is never drawn by sailing.
    EXPECT_EQ(sea.scene.tick.rng, initial_scene_rng);
}

// The rest is worth ten pixels, yet without a fixed step none of it is spent, however much time
// the call passes.
TEST(Sailing, NoFixedStepNoMove) {
    Sea sea;
    Ship& s = sea.under_way({2, 2}, {224.0F, 160.0F}, 0);
    s.way_rest = 60000;
    s.face = 2;
    sail_ships(sea.scene, 0.04F, 0);
    EXPECT_EQ(sea.at(0).x, 160.0F);
    EXPECT_EQ(sea.at(0).ship->way_rest, 60000);
}

TEST(Sailing, NoFixedStepStopsOnlyAShipSlidingOffTheCentre) {
    // Without a fixed step a ship slides nowhere: one on its last point's
    // way inside its own cell, off the centre, only loses its way.
    struct Row {
        const char* label;
        Point at;
        std::vector<Point> path;
        std::int32_t way;
    };
    // Cell (2, 2) spans pixels 128 to 192 with its centre at 160. The first row alone meets all
    // the conditions: its point is the last, inside the cell and off the centre. Each later row
    // breaks one of them and keeps its way of 500.
    const Row rows[] = {
        {"last point off the centre", {160.0F, 160.0F}, {{170.0F, 165.0F}}, 0},
        {"last point on the centre", {150.0F, 160.0F}, {{160.0F, 160.0F}}, 500},
        {"a point after it", {160.0F, 160.0F}, {{170.0F, 165.0F}, {224.0F, 160.0F}}, 500},
        {"the point in the next cell", {188.0F, 160.0F}, {{200.0F, 160.0F}}, 500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Sea sea;
        Object& o = sea.ship(greek, {2, 2});
        o.x = r.at.x;
        o.y = r.at.y;
        o.ship->path = PlannedRoute(r.path.begin(), r.path.end());
        o.ship->move_state = MoveState::UnderWay;
        o.ship->way = 500;
        // Taken once the ship is fully set up, with the way alone changed, so comparing whole
        // ships shows any other field the call touched.
        Ship expected = *o.ship;
        expected.way = r.way;
        sail_ships(sea.scene, 0.04F, 0);
        EXPECT_EQ(*sea.at(0).ship, expected);
        EXPECT_EQ(sea.at(0).x, r.at.x);
        EXPECT_EQ(sea.at(0).y, r.at.y);
    }
}

// A reef of class 601 bars the ship even with hero 0 aboard, while 602 bars it without him and
// lets it through with him. A barred ship is listed as blocked with no blocking object, and a cell
// entered in spite of its hazard goes into hazard_cells.
TEST(Sailing, HazardBarsOrIsNoted) {
    struct Row {
        std::uint32_t reef_class;
        bool hero0;
        bool enters;
    };
    for (const Row r : {Row{601, true, false}, Row{602, false, false}, Row{602, true, true}}) {
        SCOPED_TRACE(r.reef_class);
        Sea sea;
        Object& o = sea.ship(greek, {2, 2});
        o.ship->path = {{224.0F, 160.0F}, {288.0F, 160.0F}};
        o.ship->move_state = MoveState::UnderWay;
        if (r.hero0) o.ship->heroes = {0};
        Object& reef = sea.add(ObjectKind{ObjectKind::Reef{r.reef_class}}, r.reef_class,
                               std::nullopt, {6, 6}, false);
        reef.record.fields = {r.reef_class, 0, 0, 0, 0, 3, 2};
        // The reef was added at (6, 6) and is moved by its cell field. The ship is stopped at (3,
        // 2), so that field decides where a hazard lies.
        reef.cell = {3, 2};
        sea.scene.combat.hazards[reef.id] = Hazard{};
        sail_ships(sea.scene, 0.04F, 1);
        EXPECT_EQ(sea.at(0).ship->move_state, r.enters ? MoveState::Entering : MoveState::UnderWay);
        const SailLists& lists = sea.scene.tick.sailed;
        EXPECT_EQ(lists.hazard_cells, (r.enters ? std::vector<Cell>{{3, 2}} : std::vector<Cell>{}));
        if (!r.enters) {
            ASSERT_EQ(lists.blocked.size(), 1U);
            EXPECT_EQ(lists.blocked[0],
                      (BlockedShip{ObjectId{1}, {3, 2}, false, false, no_object}));
        }
    }
}

// A reef of the type on cell (3, 2), at the pixel row y.
Object& reef(Sea& sea, std::uint32_t type, float y) {
    Object& o = sea.add(ObjectKind{ObjectKind::Reef{type}}, type, std::nullopt, {3, 2}, false);
    // Moves the reef within its cell, which matters when sort_objects has to put two hazards on
    // the same cell in order.
    o.y = y;
    return o;
}

// The snapshot keeps the list's hazards by id from one step to the next. A
// hazard that joins or leaves the list, an object made one in place, a
// hazard's state and a sort that changes which of two on a cell comes last
// must all reach the next step as they reach a scene's copy, whose list
// keeps nothing and is walked whole.
TEST(Sailing, KeptHazardsFollowTheList) {
    struct Row {
        const char* label;
        // Before the hazards are kept, and after.
        void (*before)(Sea&);
        // Changes the scene once its hazards are kept. Each change here affects whether the ship
        // may enter (3, 2), so an outdated entry gives the wrong move state.
        void (*after)(Sea&);
        bool hero0;
        bool enters;
    };
    const Row rows[] = {
        {"a reef joins ahead", [](Sea&) {}, [](Sea& sea) { reef(sea, 601, 170.0F); }, false, false},
        {"the reef ahead is gone", [](Sea& sea) { reef(sea, 601, 170.0F); },
         [](Sea& sea) { sea.scene.combat.hazards[sea.at(1).id].state = HazardState::Gone; }, false,
         true},
        {"the reef ahead leaves the list", [](Sea& sea) { reef(sea, 601, 170.0F); },
         [](Sea& sea) { sea.scene.objects.erase(sea.scene.objects.begin() + 1); }, false, true},
        {"an object ahead is made a reef in place",
         [](Sea& sea) { sea.creature(100, std::nullopt).cell = {3, 2}; },
         [](Sea& sea) {
             sea.at(1).kind = ObjectKind{ObjectKind::Reef{601}};
             // Writing to an object in place does not change the list itself, so the list has to
             // be told, or what it keeps about its hazards would still describe a creature.
             sea.scene.objects.changed();
         },
         false, false},
        {"a sort puts the whirlpool last on the cell",
         [](Sea& sea) {
             // The whirlpool is added first, so the reef is last on the cell until the sort orders
             // them by y, 170 before 180. The last one decides: hero 0 gets the ship through the
             // whirlpool, but a 601 reef would bar it.
             sea.add(ObjectKind{ObjectKind::Whirlpool{}}, 0, std::nullopt, {3, 2}, false).y =
                 180.0F;
             reef(sea, 601, 170.0F);
         },
         [](Sea& sea) { sort_objects(sea.scene.objects); }, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Sea sea;
        Object& o = sea.ship(greek, {2, 2});
        o.ship->path = {{224.0F, 160.0F}, {288.0F, 160.0F}};
        o.ship->move_state = MoveState::UnderWay;
        if (r.hero0) o.ship->heroes = {0};
        r.before(sea);
        // Taken before the change so that the list already keeps its hazards when after runs.
        // Without it there would be nothing outdated to find.
        ManoeuvreSnapshot kept;
        manoeuvre_snapshot(sea.scene, kept);
        r.after(sea);
        // Copied after the change and before either scene sails, so both begin from the same state
        // and may differ only through what the first list kept.
        Scene fresh = sea.scene;
        sail_ships(sea.scene, 0.04F, 1);
        sail_ships(fresh, 0.04F, 1);
        // Looked up by id, since the sort may have moved the ship from index 0.
        const Object& ship = sea.scene.objects[*sea.scene.objects.find(ObjectId{1})];
        EXPECT_EQ(ship.ship->move_state, r.enters ? MoveState::Entering : MoveState::UnderWay);
        const Object& walked = fresh.objects[*fresh.objects.find(ObjectId{1})];
        EXPECT_EQ(*ship.ship, *walked.ship);
        EXPECT_EQ(sea.scene.tick.sailed, fresh.tick.sailed);
    }
}

TEST(Sailing, TopSpeedBySideResearchAndCharm) {
    // A ship tops out at what ship_speed answers from the research map, by
    // its own side's level only, and at 7000 when charmed. Ships of both
    // sides, in turn, sail in one call: each side's level is its own.
    struct Row {
        const char* label;
        std::optional<std::uint8_t> own;
        std::optional<std::uint8_t> other;
        bool charmed;
    };
    const Row rows[] = {{"no research", std::nullopt, std::nullopt, false},
                        {"own level 1", 1, std::nullopt, false},
                        {"own level 2, other 1", 2, 1, false},
                        {"only the other side's", std::nullopt, 2, false},
                        {"charmed", 2, std::nullopt, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Sea sea;
        Ship& s = sea.under_way({2, 2}, {600.0F, 160.0F}, 0);
        s.accel = 1'000'000;
        if (r.own) sea.scene.sides.research_levels[greek].speed = *r.own;
        if (r.other) sea.scene.sides.research_levels[persian].speed = *r.other;
        // Two more ships, one Persian and one Greek, put the sides in turn as Greek, Persian,
        // Greek. A level carried over from the ship before would show in the second or third.
        sea.under_way({6, 6}, {600.0F, 416.0F}, 0).accel = 1'000'000;
        sea.at(1).owner = persian;
        sea.under_way({2, 6}, {600.0F, 416.0F}, 0).accel = 1'000'000;
        if (r.charmed) sea.scene.combat.charmed[sea.at(0).id] = Charm{};
        const std::int32_t top = ship_speed(sea.scene, 0);
        const std::int32_t other_top = ship_speed(sea.scene, 1);
        const std::int32_t third_top = ship_speed(sea.scene, 2);
        ASSERT_GT(top, 0);
        // The third ship is Greek and not charmed, so it shows the Greek level even in the charmed
        // row. Where the levels differ its top must differ from the Persian's, or the checks below
        // could not tell the sides apart.
        if (r.own.value_or(0) != r.other.value_or(0)) {
            EXPECT_NE(other_top, third_top);
        }
        sail_ships(sea.scene, 0.04F, 1);
        EXPECT_EQ(sea.at(0).ship->way, top);
        EXPECT_EQ(sea.at(1).ship->way, other_top);
        EXPECT_EQ(sea.at(2).ship->way, third_top);
        if (r.charmed) {
            EXPECT_EQ(top, 7000);
        }
    }
}

TEST(Sailing, StoppingKeepsATenthOfTopSpeed) {
    Sea sea;
    Ship& s = sea.under_way({2, 2}, {224.0F, 160.0F}, 0);
    const std::int32_t top = ship_speed(sea.scene, 0);
    // Just 5 above a tenth, far less than the brake of 1000, so one braking step is enough to
    // reach the limit.
    s.way = top / 10 + 5;
    s.move_state = MoveState::Stopping;
    s.brake = -1000;
    sail_ships(sea.scene, 0.04F, 1);
    // The brake would take it to a tenth or below: it keeps its way.
    EXPECT_EQ(sea.at(0).ship->way, top / 10 + 5);
}

// From a standstill an eighth of a turn is enough to make the ship turn first, while a first cell
// straight ahead sends it off at once with between set. A ship already Turning sets off without
// between, and one that is Entering keeps its state.
TEST(SetRoute, StartsByTurnOrStraight) {
    struct Row {
        MoveState state;
        std::uint8_t heading;
        std::optional<std::uint8_t> rotation;
        Cell first;
        MoveState expect;
        bool between;
    };
    using enum MoveState;
    // In the third row rotation counts before heading: 13 thirds of an eighth lie in direction 4,
    // west, where the first cell is, so the ship starts straight although its heading says 2.
    const Row rows[] = {
        {Still, 0, std::nullopt, {4, 2}, Turning, false},
        {Still, 0, std::nullopt, {4, 3}, UnderWay, true},
        {Still, 2, std::uint8_t{13}, {2, 3}, UnderWay, true},
        {Turning, 0, std::nullopt, {4, 3}, UnderWay, false},
        {Entering, 0, std::nullopt, {4, 2}, Entering, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << int(r.state) << " " << r.first.x);
        Sea sea;
        Object& o = sea.ship(greek, {3, 3});
        o.ship->move_state = r.state;
        o.ship->heading = r.heading;
        o.ship->rotation = r.rotation;
        set_route(sea.scene, 0, {{cell_centre(r.first.x), cell_centre(r.first.y)}, {32.0F, 32.0F}});
        EXPECT_EQ(sea.at(0).ship->move_state, r.expect);
        EXPECT_EQ(sea.at(0).ship->between, r.between);
        // The goal is the cell of the route's last point, (32, 32), and not that of the first.
        EXPECT_EQ(sea.at(0).ship->goal, (Cell{0, 0}));
    }
}

// The ship sails east and is told to go north, a quarter turn. If the cell to the north is free it
// claims that at once and keeps sailing; if it is held, the ship must come to a stop at its own
// centre.
TEST(SetRoute, SharpTurnUnderWayClaimsOrBrakes) {
    Sea sea;
    Object& o = sea.ship(greek, {3, 3});
    o.ship->move_state = MoveState::Entering;
    o.ship->heading = 0;
    o.ship->way = 6000;
    o.x = 200.0F;
    set_route(sea.scene, 0, {{224.0F, 160.0F}, {224.0F, 96.0F}});
    EXPECT_EQ(sea.at(0).ship->move_state, MoveState::Entering);
    EXPECT_EQ(sea.at(0).ship->ahead, (Cell{3, 2}));
    EXPECT_FLOAT_EQ(sea.at(0).ship->waited, 0.0F);

    Sea blocked;
    Object& b = blocked.ship(greek, {3, 3});
    b.ship->move_state = MoveState::Entering;
    b.ship->way = 6000;
    b.x = 200.0F;
    blocked.ship(greek, {3, 2});
    set_route(blocked.scene, 0, {{224.0F, 160.0F}, {224.0F, 96.0F}});
    const Ship& s = *blocked.at(0).ship;
    EXPECT_EQ(s.move_state, MoveState::Stopping);
    // 24 pixels to the centre: 6000² / (−6000 × 24).
    EXPECT_EQ(s.brake, -250);
    // set_route is given no time, yet the wait grows as for a step of 0.04 blocked by a standing
    // ship, doubled because (3, 2) is not the goal, which is (3, 1).
    EXPECT_FLOAT_EQ(s.waited, 0.08F);
}

// The plain differences would be 7 and 5 eighths. Both rows end as Entering, so the claim in ahead
// is what tells a slight turn from a sharp one.
TEST(SetRoute, TurnsCountTheShortWayRound) {
    struct Row {
        std::uint8_t heading;
        Cell first;
        MoveState state;
        bool claims;
    };
    // Heading 0 to d 7 is one step (sails on); heading 7 to d 2 three (the
    // next cell is claimed).
    const Row rows[] = {{0, {4, 4}, MoveState::Entering, false},
                        {7, {3, 2}, MoveState::Entering, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.heading);
        Sea sea;
        Object& o = sea.ship(greek, {3, 3});
        o.ship->move_state = MoveState::Entering;
        o.ship->heading = r.heading;
        set_route(sea.scene, 0, {{cell_centre(r.first.x), cell_centre(r.first.y)}});
        EXPECT_EQ(sea.at(0).ship->move_state, r.state);
        EXPECT_EQ(sea.at(0).ship->ahead.has_value(), r.claims);
    }
}

// Both points lie in cell (3, 3), where the ship already is. There is no next cell to turn to or
// claim, so it stays Still although the points lie off its heading of 4.
TEST(SetRoute, ARouteInsideTheShipsCellOnlyReplacesTheRoute) {
    Sea sea;
    Object& o = sea.ship(greek, {3, 3});
    o.ship->heading = 4;
    set_route(sea.scene, 0, {{200.0F, 210.0F}, {220.0F, 220.0F}});
    EXPECT_EQ(sea.at(0).ship->move_state, MoveState::Still);
    EXPECT_EQ(sea.at(0).ship->path.size(), 2U);
    EXPECT_EQ(sea.at(0).ship->goal, (Cell{3, 3}));
}

// The same quarter turn into a held cell made a ship brake in the test above. Here the holder is
// the target of the ship's own charge, so the cell is claimed and the ship sails on into it.
TEST(SetRoute, AChargingShipIsNotBlockedByItsTarget) {
    Sea sea;
    Object& o = sea.ship(greek, {3, 3});
    o.ship->move_state = MoveState::Entering;
    o.ship->heading = 0;
    o.ship->way = 6000;
    Object& target = sea.ship(persian, {3, 2});
    o.ship->ram_run = RamRun{target.id, RamStage::Charge, {224.0F, 224.0F}, 0, 0.0F, 0};
    set_route(sea.scene, 0, {{224.0F, 160.0F}});
    EXPECT_EQ(sea.at(0).ship->move_state, MoveState::Entering);
    EXPECT_EQ(sea.at(0).ship->ahead, (Cell{3, 2}));
}

} // namespace
} // namespace saltmarch
