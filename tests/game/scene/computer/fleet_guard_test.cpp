// The guard-zone task on the human guard command's view: the spot sweep,
// posts, roles, the start, the step's notices and schedule, the review's
// keep rule, the enemy estimate, patrols and the close-combat pass.

#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/strength_sums.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/computer/transcription.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::add_ship;
using Post = GuardBlock::Post;
using Engaged = GuardBlock::Engaged;

// Tests the guard-zone task function by function on small maps built from rows of text. A Guard
// holds a scene and a guard command; a test typically adds ships, sets up the command's block,
// calls a function through the view and then reads the block and the orders left in the outbox.
// The task draws random numbers from the scene's navy stream, which starts from a fixed seed, so a
// test can foretell a draw by running a copy of the stream. One test compares the spot sweep with
// a separate script over generated maps.
std::vector<std::string> open_rows(std::int32_t w, std::int32_t h) {
    return std::vector<std::string>(static_cast<std::size_t>(h),
                                    std::string(static_cast<std::size_t>(w), '~'));
}

// A Greek guard command over open water, its clock the computers' clock.
struct Guard {
    Scene scene;
    HumanGuard guard;

    explicit Guard(std::vector<std::string> rows = open_rows(24, 24))
        : scene(test::coast_scene(rows)) {
        guard.owner = test::greek;
        scene.computer.computers = Computers{};
        // A fixed navy stream, so that draws can be counted.
        scene.tick.navy_lcg = RngState{1};
    }
    // The view works on guard itself: a test may go on changing the command after taking it, as
    // the step test does with elapsed and notices.
    HumanGuarding view() { return HumanGuarding{guard}; }
    // Puts each ship into both the scene and the command. Enemies are added with add_ship alone,
    // so that they do not become guards.
    void ships(std::initializer_list<std::pair<std::uint32_t, Cell>> list, std::uint8_t kind = 4) {
        for (const auto& [id, cell] : list) {
            add_ship(scene, ObjectId{id}, kind, cell);
            guard.ships.push_back(ObjectId{id});
        }
    }
    GuardBlock& block() { return *guard.block; }
    // Takes the orders and leaves the outbox empty, so each call returns just what was sent since
    // the last one.
    std::vector<Order> outbox() { return std::exchange(scene.orders.outbox, {}); }
    void set_clock(std::uint32_t t) { scene.computer.computers->tick = t; }
    Object& object(ObjectId id) { return *object_by_id(scene.objects, id); }
};

GuardBlock block_with(CellRect rect, std::uint16_t mode) {
    GuardBlock b;
    b.rect = rect;
    b.mode = GuardMode{mode};
    return b;
}

TEST(GuardSpots, RingSweepVisitOrders) {
    struct Row {
        std::string name;
        CellRect rect;
        std::size_t n;
        std::vector<Cell> spots;
    };
    // The sweep works outwards from the centre. Each ring starts one cell above its bottom right
    // corner, runs up, left, down and back to that corner. In the 1 x 1 zone the ring around (0,
    // 0) starts at (1, 0); the next five cells are off the map, so (0, 1) comes third.
    const std::vector<Row> rows = {
        {"3 x 3: the centre, then the ring",
         CellRect::from_size(0, 0, 3, 3),
         9,
         {{1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"4 x 4: the centre block first",
         CellRect::from_size(10, 10, 4, 4),
         4,
         {{12, 11}, {11, 11}, {11, 12}, {12, 12}}},
        {"phase two goes on just outside the zone",
         CellRect::from_size(0, 0, 1, 1),
         3,
         {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guard g;
        std::vector<Cell> spots;
        sweep_guard_spots(g.scene, row.rect, std::nullopt, row.n, spots);
        EXPECT_EQ(spots, row.spots);
    }
}

TEST(GuardSpots, LandZonesAndMasksLookFurther) {
    // Land in columns 0 to 3: a 3 x 3 zone there finds its spots in the
    // first water column beyond it.
    std::vector<std::string> rows = open_rows(10, 6);
    for (auto& r : rows)
        r.replace(0, 4, "::::");
    Guard g(rows);
    std::vector<Cell> spots;
    // The zone's centre is (1, 2). Rings one and two hold nothing but land and cells off the map;
    // the third reaches column 4 and starts at (4, 4), one above its corner, so the spots run
    // upwards.
    sweep_guard_spots(g.scene, CellRect::from_size(0, 1, 3, 3), std::nullopt, 3, spots);
    EXPECT_EQ(spots, (std::vector<Cell>{{4, 4}, {4, 3}, {4, 2}}));
    // A mask: -1 refuses its cell ((1, 1) at 4), an index beyond the mask
    // takes none ((2, 1) at 5).
    Guard open;
    spots.clear();
    // Mask indices count row by row inside the zone, y * 3 + x: (2, 0) is at 2 and (1, 0) at 1.
    // Both hold 0, so they are taken once (1, 1) and (2, 1) have fallen out.
    sweep_guard_spots(open.scene, CellRect::from_size(0, 0, 3, 3),
                      std::vector<std::int16_t>{0, 0, 0, 0, -1}, 2, spots);
    EXPECT_EQ(spots, (std::vector<Cell>{{2, 0}, {1, 0}}));
}

// Puts 300 generated cases through the sweep and through a Python script and compares the answers.
// The fixed seed makes a failing round repeatable; one draw more or fewer in the loop shifts the
// cases that follow.
TEST(GuardSpots, SweepAgreesWithAnIndependentTranscription) {
    SALTMARCH_NEED_ORACLE(test::run_tool("python3 -c 'import sys'", ""), "python3");
    test::Lcg rng{9001};
    std::ostringstream input;
    std::vector<std::string> ours;
    for (int round = 0; round < 300; ++round) {
        const auto width = static_cast<std::int32_t>(4 + rng.next(17));
        const auto height = static_cast<std::int32_t>(4 + rng.next(17));
        // Zones lie partly off the map now and then, and may be empty.
        const CellRect rect = CellRect::from_size(
            static_cast<std::int32_t>(rng.next(static_cast<std::uint32_t>(width) + 6)) - 3,
            static_cast<std::int32_t>(rng.next(static_cast<std::uint32_t>(height) + 6)) - 3,
            static_cast<std::int32_t>(rng.next(10)), static_cast<std::int32_t>(rng.next(10)));
        const std::size_t n = rng.next(13);
        const std::uint32_t land_share = rng.next(100);
        std::vector<std::string> rows;
        for (std::int32_t y = 0; y < height; ++y) {
            std::string row;
            for (std::int32_t x = 0; x < width; ++x)
                row += rng.next(100) < land_share ? ':' : '~';
            rows.push_back(row);
        }
        std::optional<std::vector<std::int16_t>> mask;
        if (rng.next(3) != 0) {
            mask.emplace(rng.next(static_cast<std::uint32_t>(width * height) + 8));
            for (auto& m : *mask)
                m = rng.next(3) == 0 ? std::int16_t{-1} : static_cast<std::int16_t>(rng.next(5));
        }
        // A mask length of -1 tells the script that there is no mask; 0 means a mask that is there
        // but empty. The two must stay apart, since a cell beyond the mask is not taken.
        input << width << ' ' << height << ' ' << rect.x << ' ' << rect.y << ' ' << rect.w << ' '
              << rect.h << ' ' << n << ' ' << (mask ? static_cast<std::int64_t>(mask->size()) : -1)
              << '\n';
        for (const std::string& row : rows) {
            for (char c : row)
                input << (c == '~' ? '1' : '0');
            input << '\n';
        }
        if (mask) {
            for (std::int16_t m : *mask)
                input << m << ' ';
            input << '\n';
        }
        Guard g(rows);
        std::vector<Cell> spots;
        sweep_guard_spots(g.scene, rect, mask, n, spots);
        std::ostringstream line;
        for (std::size_t i = 0; i < spots.size(); ++i)
            line << (i == 0 ? "" : " ") << spots[i].x << ',' << spots[i].y;
        ours.push_back(line.str());
    }
    test::expect_transcription_agrees("guard_sweep_check.py", input.str(), ours);
}

TEST(GuardPosts, TheFirstIsDrawnTheSecondTakesTheFirstFreeSpot) {
    Guard g;
    g.ships({{1, {5, 5}}, {2, {6, 6}}});
    g.guard.block = block_with(CellRect::from_size(0, 0, 3, 3), 2);
    HumanGuarding view = g.view();
    RngState navy{1};
    // This copy has the same seed as the Guard's stream: its first draw modulo the two spots tells
    // which of them ship 1 gets.
    const std::uint32_t first = draw(navy) % 2;
    take_guard_post(g.scene, view, ObjectId{1}, false);
    const std::vector<Cell> sweep{{1, 1}, {2, 1}};
    EXPECT_EQ(g.block().spots, sweep);
    const Cell drawn = sweep[first];
    EXPECT_EQ(g.block().posts, (std::vector<Post>{{ObjectId{1}, drawn.x, drawn.y, 0}}));
    // A ship with a place is left alone unless forced.
    take_guard_post(g.scene, view, ObjectId{1}, false);
    EXPECT_EQ(g.block().spots, sweep);
    take_guard_post(g.scene, view, ObjectId{2}, false);
    const Cell other = sweep[1 - first];
    // The second call sweeps again and adds the same two cells behind the old ones. Ship 1 holds
    // one of them, so the first free spot is the other, whichever was drawn.
    EXPECT_EQ(g.block().spots, (std::vector<Cell>{{1, 1}, {2, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(g.block().posts->back(), (Post{ObjectId{2}, other.x, other.y, 0}));
    EXPECT_EQ(g.outbox(),
              (std::vector<Order>{
                  Order{Order::Move{ObjectId{1}, cell_centre(drawn.x), cell_centre(drawn.y)}},
                  Order{Order::Move{ObjectId{2}, cell_centre(other.x), cell_centre(other.y)}}}));
}

TEST(GuardRoles, LastMatchWinsAndDropsSkipTheMovedEntry) {
    GuardBlock b;
    b.posts = std::vector<Post>{{ObjectId{1}, 0, 0, 0}, {ObjectId{2}, 0, 0, 0}};
    b.engaged =
        std::vector<Engaged>{{ObjectId{3}, ObjectId{9}, 0, 0}, {ObjectId{1}, ObjectId{9}, 0, 0}};
    b.patrol = std::vector<Post>{{ObjectId{4}, 0, 0, 0},
                                 {ObjectId{4}, 0, 0, 0},
                                 {ObjectId{5}, 0, 0, 0},
                                 {ObjectId{4}, 0, 0, 0}};
    // Ship 1 is in posts and in engaged, and the later list wins; ship 4 stands at 0, 1 and 3 of
    // the patrol, and 3 is reported.
    EXPECT_EQ(guard_role_of(b, ObjectId{1}), (GuardRole{GuardList::Engaged, 1}));
    EXPECT_EQ(guard_role_of(b, ObjectId{4}), (GuardRole{GuardList::Patrol, 3}));
    EXPECT_EQ(guard_role_of(b, ObjectId{2}), (GuardRole{GuardList::Posts, 1}));
    EXPECT_EQ(guard_role_of(b, no_object), std::nullopt);
    // Dropping takes the ship out of posts and engaged alike but returns the first place it was
    // found, Posts 0, where guard_role_of gave the last, Engaged 1.
    EXPECT_EQ(drop_guard_role(b, ObjectId{1}), (GuardRole{GuardList::Posts, 0}));
    EXPECT_EQ(b.posts, (std::vector<Post>{{ObjectId{2}, 0, 0, 0}}));
    EXPECT_EQ(b.engaged, (std::vector<Engaged>{{ObjectId{3}, ObjectId{9}, 0, 0}}));
    // The second 4 moves into the first one's place and is passed over.
    EXPECT_EQ(drop_guard_role(b, ObjectId{4}), (GuardRole{GuardList::Patrol, 0}));
    // Taking out index 0 leaves 4, 5, 4; the pass goes on at index 1, keeps the 5 and takes out
    // the last 4, so 4, 5 remain.
    EXPECT_EQ(b.patrol, (std::vector<Post>{{ObjectId{4}, 0, 0, 0}, {ObjectId{5}, 0, 0, 0}}));
    EXPECT_EQ(drop_guard_role(b, ObjectId{9}), std::nullopt);
}

TEST(GuardStart, FlotillaWithoutAFormationAreaPostsShipsWhereTheyStand) {
    Guard g;
    g.ships({{1, {5, 5}}, {2, {7, 3}}});
    g.set_clock(40);
    // An earlier block with its fields filled in shows what a new start clears and what it carries
    // over: corner, pull_back and engaged_at survive, while the old lists, spots and mask do not.
    GuardBlock old = block_with(CellRect::from_size(0, 0, 1, 1), 3);
    old.corner = 2;
    old.pull_back = true;
    old.engaged_at = 17;
    old.posts = std::vector<Post>{{ObjectId{2}, 1, 1, 9}};
    old.patrol = std::vector<Post>{{ObjectId{1}, 1, 1, 9}};
    old.spots = std::vector<Cell>{{1, 1}};
    old.mask = std::vector<std::int16_t>{0};
    g.guard.block = old;
    HumanGuarding view = g.view();
    // A formation area of width 0 counts as none, even with a height of 3. In mode 3 the ships
    // then get the cells they are on as posts, stamped with the clock's 40, and no move order is
    // sent.
    start_guard(g.scene, view, CellRect::from_size(2, 2, 6, 6), CellRect::from_size(4, 4, 0, 3),
                0x10001, 3);
    const GuardBlock& b = g.block();
    EXPECT_EQ(b.posts, (std::vector<Post>{{ObjectId{1}, 5, 5, 40}, {ObjectId{2}, 7, 3, 40}}));
    EXPECT_FALSE(b.patrol);
    EXPECT_FALSE(b.engaged);
    EXPECT_FALSE(b.spots);
    EXPECT_FALSE(b.mask);
    EXPECT_EQ(b.corner, 2);
    EXPECT_TRUE(b.pull_back);
    EXPECT_EQ(b.engaged_at, 17U);
    EXPECT_EQ(b.made, 40U);
    EXPECT_EQ(b.flags, 0x10001U);
    EXPECT_TRUE(g.outbox().empty());
}

TEST(GuardStart, TheHumanZoneFormsUpOnItsRectangle) {
    Guard g;
    g.ships({{1, {2, 2}}, {2, {3, 2}}});
    HumanGuarding view = g.view();
    // The formation area is empty here too, but in mode 2 the ships form up on the zone itself,
    // cells 8 to 13 both ways, and are ordered into it.
    start_guard(g.scene, view, CellRect::from_size(8, 8, 6, 6), CellRect::from_size(0, 0, 0, 0), 0,
                2);
    ASSERT_TRUE(g.block().posts);
    EXPECT_EQ(g.block().posts->size(), 2U);
    const auto orders = g.outbox();
    ASSERT_EQ(orders.size(), 2U);
    for (const Post& p : *g.block().posts) {
        EXPECT_TRUE(p.x >= 8 && p.x < 14 && p.y >= 8 && p.y < 14) << p.x << "," << p.y;
    }
}

TEST(GuardStart, NoFormationSlotBesideAYard) {
    Guard g;
    g.ships({{1, {2, 2}}, {2, {3, 2}}, {3, {4, 2}}});
    test::add_building(g.scene, ObjectId{50}, 58, {11, 11});
    HumanGuarding view = g.view();
    start_guard(g.scene, view, CellRect::from_size(8, 8, 6, 6), CellRect::from_size(0, 0, 0, 0), 0,
                2);
    ASSERT_TRUE(g.block().posts);
    EXPECT_EQ(g.block().posts->size(), 3U);
    // The yard at (11, 11) bars each cell within 2 of it on both axes, x and y 9 to 13. Of the
    // zone's 36 cells the 11 in column 8 and row 8 are left, enough for three ships.
    for (const Post& p : *g.block().posts)
        EXPECT_TRUE(std::abs(p.x - 11) > 2 || std::abs(p.y - 11) > 2) << p.x << "," << p.y;
}

TEST(GuardStep, ReviewsEveryPeriodPlusOneStepsAndNoticesPostponeIt) {
    Guard g;
    g.ships({{1, {5, 5}}});
    g.guard.block = block_with(CellRect::from_size(0, 0, 12, 12), 2);
    g.block().posts = std::vector<Post>{{ObjectId{1}, 9, 9, 0}};
    HumanGuarding view = g.view();
    // The posted ship idles 4 cells away: each review sends it back.
    std::vector<std::uint32_t> reviews;
    // elapsed grows by one a step, and a review needs more than 75. Step 77 is the first to find
    // 76; it leaves 1 behind, so the next review comes 76 steps later, at 153.
    for (std::uint32_t step = 1; step <= 160; ++step) {
        fleet_guard_step(g.scene, view);
        if (!g.outbox().empty()) reviews.push_back(step);
    }
    EXPECT_EQ(reviews, (std::vector<std::uint32_t>{77, 153}));
    // Newest first: the 311 (a ship that is gone) drops its post before the
    // 300 of ship 1 asks for one; the review waits.
    g.guard.elapsed = 80;
    g.block().posts = std::vector<Post>{{ObjectId{7}, 1, 1, 0}, {ObjectId{1}, 9, 9, 0}};
    g.guard.notices = {{300, 0, ObjectId{1}, 0}, {311, 0, ObjectId{7}, 0}};
    fleet_guard_step(g.scene, view);
    EXPECT_EQ(g.block().posts, (std::vector<Post>{{ObjectId{1}, 9, 9, 0}}));
    EXPECT_EQ(g.outbox(),
              (std::vector<Order>{Order{Order::BehaviourCommand{ObjectId{1}, 1, 0, 0, 0}}}));
    EXPECT_EQ(g.guard.elapsed, 81U);
    // The notices are used up, so this step finds 81 and holds the review that was put off.
    fleet_guard_step(g.scene, view);
    EXPECT_EQ(g.outbox().size(), 1U);
    EXPECT_EQ(g.guard.elapsed, 1U);
}

TEST(GuardReview, EngagedShipsThatStrayAreBroughtBack) {
    struct Row {
        std::string name;
        std::size_t engaged;
        std::size_t far;
        bool kept;
    };
    // The share of far ships does not decide alone: 6 of 8 is a smaller share than 6 of 7, yet the
    // eight are brought back and the seven stay engaged.
    const std::vector<Row> rows = {
        {"7 of 7 far", 7, 7, false},
        {"6 of 8 far", 8, 6, false},
        {"6 of 7 far", 7, 6, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guard g(open_rows(40, 40));
        g.guard.block = block_with(CellRect::from_size(0, 0, 4, 4), 3);
        std::vector<Engaged> engaged;
        for (std::uint32_t i = 0; i < row.engaged; ++i) {
            // Far ships stand at (20 + i, 30), ten rows from their return
            // cells; the others at their return cells.
            const bool far = i < row.far;
            const Cell at{static_cast<std::int32_t>(20 + i), far ? 30 : 20};
            g.ships({{1 + i, at}});
            // The last two numbers are the return cell, in row 20 for near and far ships alike; it
            // becomes the ship's post when the engagement is given up.
            engaged.push_back({ObjectId{1 + i}, ObjectId{99}, at.x, 20});
        }
        g.block().engaged = engaged;
        HumanGuarding view = g.view();
        // 76 is the smallest count at which the next step holds a review.
        g.guard.elapsed = 76;
        fleet_guard_step(g.scene, view);
        ASSERT_TRUE(g.block().engaged);
        EXPECT_EQ(g.block().engaged->size(), row.kept ? row.engaged : 0U);
        if (!row.kept) {
            EXPECT_EQ(g.block().posts->size(), row.engaged);
            // Newest entry first: the first ship's post is the last made.
            EXPECT_EQ(g.block().posts->back(), (Post{ObjectId{1}, 20, 20, 0}));
        }
    }
}

TEST(GuardReview, TheZonesEdgeCellsAndStrikes) {
    struct Row {
        std::string name;
        Cell ship;
        bool struck;
    };
    // Zone (5, 5, 4, 4); the post at (20, 20), far from every ship.
    const std::vector<Row> rows = {
        {"the left edge column is outside", {5, 7}, false},
        {"the top edge row is outside", {7, 5}, false},
        {"just past the right edge is inside", {9, 7}, true},
        {"just below the bottom edge is inside", {7, 9}, true},
    };
    // For this zone, inside means 5 < x <= 9 and 5 < y <= 9, shifted by one from the cells 5 to 8
    // that it covers. So (5, 7) is out and (9, 7) is in.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guard g;
        g.ships({{1, row.ship}});
        // The enemy has the same cell in each row, so the guard's own cell alone decides the
        // outcome.
        add_ship(g.scene, ObjectId{8}, 4, {15, 15}, persian);
        g.object(ObjectId{1}).ship->blow = 8;
        g.object(ObjectId{1}).ship->move_state = MoveState::UnderWay;
        g.guard.block = block_with(CellRect::from_size(5, 5, 4, 4), 2);
        g.block().posts = std::vector<Post>{{ObjectId{1}, 20, 20, 0}};
        HumanGuarding view = g.view();
        EXPECT_EQ(review_guard(g.scene, view), row.struck ? 1U : 0U);
        const auto orders = g.outbox();
        EXPECT_EQ(!orders.empty() && orders.front() == Order{Order::ClearBlow{ObjectId{1}}},
                  row.struck);
    }
}

TEST(GuardReview, EnemyEstimate) {
    Guard g;
    // Two armed Persian ships.
    add_ship(g.scene, ObjectId{8}, 4, {15, 15}, persian).combat->weapons = {6, 6};
    add_ship(g.scene, ObjectId{9}, 4, {16, 15}, persian).combat->weapons = {6};
    const auto threat = [&](ObjectId id) {
        return threat_value(g.scene, *find_object(g.scene.objects, id));
    };
    const std::int32_t sum = threat(ObjectId{8}) + threat(ObjectId{9});
    // With a sum of 0 the two shares used below would be equal, and the cases could not differ.
    ASSERT_GT(sum, 0);
    const RngState before = *g.scene.tick.navy_lcg;
    // With own strength at 6 tenths of the enemy's, the whole sum is returned, and the unchanged
    // stream shows that nothing was drawn.
    EXPECT_EQ(
        estimate_enemy_strength(g.scene, test::greek, {ObjectId{8}, ObjectId{9}}, sum * 6 / 10),
        sum);
    EXPECT_EQ(*g.scene.tick.navy_lcg, before);
    // Own strength 40 of 100: one target drawn, its group's strength.
    const std::int32_t group =
        estimate_enemy_strength(g.scene, test::greek, {ObjectId{8}, ObjectId{9}}, sum * 4 / 10);
    EXPECT_NE(*g.scene.tick.navy_lcg, before);
    const std::optional<StrengthGroup> first =
        first_strength_group(g.scene, test::greek, ObjectId{8});
    ASSERT_TRUE(first);
    // The estimate is the group's firepower plus a tenth of its strength, in whole numbers.
    EXPECT_EQ(group, first->firepower + first->strength / 10);
    EXPECT_EQ(estimate_enemy_strength(g.scene, test::greek, {}, 0), 0);
}

TEST(GuardPatrol, RotatingIndicesAndPatrolSizes) {
    // The arguments are the count, the start and the number wanted. From 3 of 5 the three indices
    // are 3, 4 and 0, returned highest first, so entries can be taken out of a list one by one
    // without moving those still to come.
    EXPECT_EQ(rotating_indices(5, 3, 3), (std::vector<std::size_t>{4, 3, 0}));
    EXPECT_EQ(rotating_indices(5, 3, 4), (std::vector<std::size_t>{4, 3, 1, 0}));
    EXPECT_EQ(rotating_indices(3, 1, 9), (std::vector<std::size_t>{2, 1, 0}));
    // A start at or past the count, as a saved game may hold, wraps.
    EXPECT_EQ(rotating_indices(5, 8, 2), (std::vector<std::size_t>{4, 3}));
    EXPECT_EQ(rotating_indices(2, 1, 3), (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(rotating_indices(0, 0, 3).empty());
    const std::vector<std::pair<std::size_t, std::size_t>> sizes{{0, 0},  {2, 2},  {3, 2},
                                                                 {11, 2}, {12, 3}, {40, 3}};
    for (const auto& [n, k] : sizes)
        EXPECT_EQ(patrol_size(n), k) << n;
}

TEST(GuardPatrol, FormsFromDrawnPostsAndHeadsForTheDrawnCorner) {
    // A navy state whose first draw is 13 mod 5 = 3 for g.
    Guard g;
    // form_patrol takes its first draw modulo the five posts as the start index. The loop looks
    // for a seed that gives 3, so that a patrol of three wraps past the end of the list.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        RngState r{seed};
        if (draw(r) % 5 == 3) break;
    }
    g.scene.tick.navy_lcg = RngState{seed};
    // The second draw picks the corner; the copy skips the first to foretell it. The test thus
    // fixes the order of the two draws.
    RngState copy{seed};
    draw(copy);
    const auto corner = static_cast<std::uint8_t>(draw(copy) % 4);
    g.ships({{1, {3, 3}}, {2, {4, 3}}, {3, {5, 3}}, {4, {6, 3}}, {5, {7, 3}}});
    g.guard.block = block_with(CellRect::from_size(2, 2, 10, 10), 1);
    g.block().posts = std::vector<Post>{{ObjectId{1}, 3, 3, 0},
                                        {ObjectId{2}, 4, 3, 0},
                                        {ObjectId{3}, 5, 3, 0},
                                        {ObjectId{4}, 6, 3, 0},
                                        {ObjectId{5}, 7, 3, 0}};
    g.set_clock(5);
    HumanGuarding view = g.view();
    form_patrol(g.scene, view, 3);
    // Start 3 of 5 gives the indices 4, 3 and 0, which are ships 5, 4 and 1 in that order; ships 2
    // and 3 keep their posts.
    EXPECT_EQ(g.block().posts, (std::vector<Post>{{ObjectId{2}, 4, 3, 0}, {ObjectId{3}, 5, 3, 0}}));
    ASSERT_TRUE(g.block().patrol);
    std::vector<ObjectId> patrol;
    for (const Post& p : *g.block().patrol) {
        patrol.push_back(p.ship);
        EXPECT_EQ(p.tick, 5U);
        EXPECT_NE(p.x, -1);
    }
    EXPECT_EQ(patrol, (std::vector<ObjectId>{ObjectId{5}, ObjectId{4}, ObjectId{1}}));
    EXPECT_EQ(g.block().corner, corner);
    EXPECT_EQ(g.outbox().size(), 3U);
}

TEST(GuardPatrol, FormsOnlyWhenTheZoneHasMoreThanThreeWaterCellsAShip) {
    // Twelve ships need more than 36 water cells: 40 are enough, exactly 36 are not.
    for (const auto& [water, forms] : {std::pair{40, true}, std::pair{36, false}}) {
        SCOPED_TRACE(water);
        // A 10 x 10 zone with the given number of water cells, row by row.
        std::vector<std::string> rows = open_rows(30, 30);
        // The zone's cells are numbered row by row, and those from water on become land: with 36,
        // rows 0 to 2 and six cells of row 3 stay water.
        for (std::int32_t i = water; i < 100; ++i)
            rows[static_cast<std::size_t>(i / 10)][static_cast<std::size_t>(i % 10)] = ':';
        Guard g(rows);
        std::vector<Post> posts;
        for (std::uint32_t i = 0; i < 12; ++i) {
            g.ships({{1 + i, {static_cast<std::int32_t>(12 + i), 20}}});
            posts.push_back({ObjectId{1 + i}, static_cast<std::int32_t>(12 + i), 20, 0});
        }
        g.guard.block = block_with(CellRect::from_size(0, 0, 10, 10), 1);
        g.block().posts = posts;
        HumanGuarding view = g.view();
        advance_patrol(g.scene, view);
        EXPECT_EQ(g.block().patrol.has_value(), forms);
        if (forms) {
            EXPECT_EQ(g.block().patrol->size(), 3U);
        }
    }
}

TEST(GuardPatrol, MovesOnWhenArrivedAndOldOrWhenLongUnderWay) {
    struct Row {
        std::string name;
        std::uint32_t now;
        Cell at;
        bool moves;
    };
    // The patrol entry is stamped 100. A ship that has arrived moves on at 301, aged 201; one
    // still away needs an age above 10000, so 10100 is too early and 10101 is not.
    const std::vector<Row> rows = {
        {"arrived, but sent at this tick", 100, {4, 2}, false},
        {"arrived and 201 ticks old", 301, {4, 2}, true},
        {"away and 10000 ticks old", 10100, {9, 9}, false},
        {"away and 10001 ticks old", 10101, {9, 9}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guard g;
        g.ships({{1, row.at}});
        g.guard.block = block_with(CellRect::from_size(2, 2, 6, 6), 1);
        g.block().corner = 7; // a saved corner above 3 wraps to 0
        g.block().patrol = std::vector<Post>{{ObjectId{1}, 4, 2, 100}};
        g.set_clock(row.now);
        HumanGuarding view = g.view();
        advance_patrol(g.scene, view);
        // The stored 7 is brought into range only when the patrol moves on; otherwise it stays as
        // it was.
        EXPECT_EQ(g.block().corner, row.moves ? 0 : 7);
        // Corner 0 is the zone's top left cell, (2, 2), and the new entry takes the current tick,
        // so its age starts again from 0.
        const Post expected =
            row.moves ? Post{ObjectId{1}, 2, 2, row.now} : Post{ObjectId{1}, 4, 2, 100};
        EXPECT_EQ(g.block().patrol->front(), expected);
    }
}

TEST(GuardCloseCombat, ChanceRuleDrawsAndPhantomsDoNot) {
    struct Row {
        std::string name;
        std::uint32_t flags;
        float phantom;
        std::uint32_t draws;
    };
    const std::vector<Row> rows = {
        {"0x10000 draws once an entry", 0x10000, 0.0F, 1},
        {"no chance rule still draws", 0, 0.0F, 1},
        {"a phantom draws nothing", 0x10000, 2.0F, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guard g;
        g.ships({{1, {5, 5}}});
        g.object(ObjectId{1}).combat->phantom = row.phantom;
        g.guard.block = block_with(CellRect::from_size(0, 0, 10, 10), 2);
        g.block().flags = row.flags;
        g.block().engaged = std::vector<Engaged>{{ObjectId{1}, no_object, 5, 5}};
        HumanGuarding view = g.view();
        guard_close_combat(g.scene, view);
        // Starts from the seed of the Guard's stream and is moved on by the expected number of
        // draws; equal states show that the pass made just as many.
        RngState expected{1};
        for (std::uint32_t i = 0; i < row.draws; ++i)
            draw(expected);
        EXPECT_EQ(*g.scene.tick.navy_lcg, expected);
        EXPECT_TRUE(g.outbox().empty());
    }
}

} // namespace
} // namespace saltmarch
