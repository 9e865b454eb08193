// One computer step: new settlements and bases, attack reports, the mail a
// flotilla takes on its turn, the commander's raids and expansion, and the
// standard goals the outcome check asks for.

#include "game/assets/game_data.hpp"
#include "game/scene/computer/active_goals.hpp"
#include "game/scene/computer/computer_tick.hpp"
#include "game/scene/computer/creation.hpp"
#include "game/scene/computer/enemy.hpp"
#include "game/scene/computer/phases.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

Scene running_sea(std::uint32_t size = 40) {
    Scene scene = test::computer_sea(size);
    scene.computer.computers->tick = 1000;
    scene.sides.purses = {{persian, {}}, {test::greek, {}}};
    return scene;
}

// A Persian computer of one base without a site at (5, 5), made with a
// ship so that its turns run.
Computer made(Scene& scene) {
    test::add_ship(scene, ObjectId{90}, 2, {30, 30}, persian);
    Computer c = create_computer(scene, persian);
    c.bases[0].cell = {5, 5};
    return c;
}

TEST(ComputerTick, NewSettlementsTakeABaseOrFoundOne) {
    struct Row {
        std::string name;
        Cell cell;
        std::size_t extra_bases; // bases already there beside base 0
        std::size_t bases;
        bool site_of_first;
    };
    const std::vector<Row> rows = {
        {"one cell diagonally", {6, 6}, 0, 1, true},
        {"two cells away", {7, 7}, 0, 2, false},
        {"two cells away with nine bases", {7, 7}, 8, 9, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = running_sea();
        Computer c = made(scene);
        for (std::size_t k = 0; k < row.extra_bases; ++k) {
            ComputerBase b{};
            b.site = ObjectId{static_cast<std::uint32_t>(500 + k)};
            c.bases.push_back(b);
        }
        const std::size_t flotillas = c.flotillas.size();
        test::fighting_building(scene, ObjectId{70}, 50, row.cell, persian);
        computer_tick(scene, c);
        EXPECT_EQ(c.bases.size(), row.bases);
        EXPECT_EQ(c.bases[0].site == std::optional<ObjectId>{70}, row.site_of_first);
        EXPECT_EQ(c.flotillas.size(), flotillas + 7 * (row.bases - 1 - row.extra_bases));
        EXPECT_NE(std::find(c.land.members.begin(), c.land.members.end(), ObjectId{70}),
                  c.land.members.end());
        EXPECT_NE(std::find(c.known.begin(), c.known.end(), ObjectId{70}), c.known.end());
    }
}

// Forty Persian ships, ids 200 on, two to each of twenty cells of one row.
void add_persian_line(Scene& scene) {
    for (std::uint32_t k = 0; k < 40; ++k)
        test::add_ship(scene, ObjectId{200 + k}, 2, {1 + static_cast<std::int32_t>(k % 20), 10},
                       persian);
}

TEST(ComputerTick, ANewShipAmongReorderedOnesJoinsTheReserve) {
    // The new ship lies amid a stretch of reordered known ships, a short
    // stretch when two neighbours swap and a long one when all forty turn
    // round; a known ship never counts as new, however far it moved.
    struct Row {
        std::string name;
        bool reverse;
    };
    for (const Row& row : std::vector<Row>{{"two swapped", false}, {"all reversed", true}}) {
        SCOPED_TRACE(row.name);
        Scene scene = running_sea();
        Computer c = made(scene);
        add_persian_line(scene);
        computer_tick(scene, c);
        const std::vector<ObjectId> reserve = c.flotillas[c.reserve].ships;
        ASSERT_EQ(reserve.size(), 40U);
        if (row.reverse)
            std::reverse(scene.objects.begin() + 1, scene.objects.end());
        else
            std::swap(scene.objects[20], scene.objects[21]);
        scene.objects.changed();
        Object fresh = scene.objects[21];
        fresh.id = ObjectId{300};
        scene.objects.insert(scene.objects.begin() + 21, fresh);
        computer_tick(scene, c);
        std::vector<ObjectId> expected = reserve;
        expected.push_back(ObjectId{300});
        EXPECT_EQ(c.flotillas[c.reserve].ships, expected);
        ASSERT_EQ(c.known.size(), 42U);
        for (std::size_t i = 0; i < c.known.size(); ++i)
            EXPECT_EQ(c.known[i], scene.objects[i].id) << i;
    }
}

TEST(ComputerTick, AShipGoneAndBackAmongReorderedOnesIsNewAgain) {
    // Every step turns the forty ships round, so that each asks about a long
    // stretch: a ship known on an earlier step, then gone, is new again when
    // it comes back, and the others stay known.
    Scene scene = running_sea();
    Computer c = made(scene);
    for (std::uint32_t k = 0; k < 40; ++k)
        test::add_ship(scene, ObjectId{200 + k}, 2, {1 + static_cast<std::int32_t>(k % 20), 10},
                       persian);
    const auto in_reserve = [&](ObjectId id) {
        const std::vector<ObjectId>& ships = c.flotillas[c.reserve].ships;
        return std::count(ships.begin(), ships.end(), id);
    };
    const auto turn_round = [&] {
        std::reverse(scene.objects.begin() + 1, scene.objects.end());
        scene.objects.changed();
    };
    computer_tick(scene, c);
    ASSERT_EQ(in_reserve(ObjectId{230}), 1);
    const auto at = std::find_if(scene.objects.begin(), scene.objects.end(),
                                 [](const Object& o) { return o.id == ObjectId{230}; });
    ASSERT_NE(at, scene.objects.end());
    const Object gone = *at;
    scene.objects.erase(at);
    turn_round();
    computer_tick(scene, c);
    EXPECT_EQ(in_reserve(ObjectId{230}), 0);
    EXPECT_EQ(c.known.size(), 40U);
    scene.objects.insert(scene.objects.begin() + 10, gone);
    turn_round();
    computer_tick(scene, c);
    EXPECT_EQ(in_reserve(ObjectId{230}), 1);
    EXPECT_EQ(c.flotillas[c.reserve].ships.size(), 40U);
    ASSERT_EQ(c.known.size(), 41U);
    for (std::size_t i = 0; i < c.known.size(); ++i)
        EXPECT_EQ(c.known[i], scene.objects[i].id) << i;
}

TEST(ComputerTick, AKeptReadingAnswersAsAFreshOneDoes) {
    // The players' steps as the phase takes them, over forty Persian ships
    // and five Greek ones, beside the same steps on a copy that keeps no
    // reading: a list whose roster held may only have turned, and the
    // changes that add, take or hand over a ship must be read as new.
    struct Row {
        std::string name;
        std::function<void(Scene&)> change;
        bool reordered;                    // what the kept reading tells
        std::vector<ObjectId> joined = {}; // the new ships in the reserve
        std::vector<ObjectId> left = {};
    };
    // The ships sail and the list is sorted as after sailing, which keeps
    // its roster: the Persian ships in reverse order, or one of them past
    // the others of its row.
    const auto turn_round = [](Scene& scene) {
        for (Object& o : scene.objects)
            if (o.ship && o.owner == std::optional<Side>{persian} && o.id.value >= 200)
                o.y -= static_cast<float>(o.id.value - 200) * 0.5F;
        sort_objects(scene.objects);
    };
    const auto swap_two = [](Scene& scene) {
        scene.objects[*scene.objects.find(ObjectId{220})].y += 1.0F;
        sort_objects(scene.objects);
    };
    const auto place_of = [](const Scene& scene, ObjectId id) { return *scene.objects.find(id); };
    const std::vector<Row> rows = {
        {"nothing moves", [](Scene&) {}, false, {}},
        {"two ships swap", swap_two, true, {}},
        {"all turn round", turn_round, true, {}},
        {"one leaves as another comes",
         [&](Scene& scene) {
             const std::size_t at = place_of(scene, ObjectId{210});
             Object fresh = scene.objects[at];
             fresh.id = ObjectId{300};
             scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(at));
             scene.objects.insert(scene.objects.begin() + 5, fresh);
             swap_two(scene);
         },
         false,
         {ObjectId{300}},
         {ObjectId{210}}},
        {"a Greek ship changes hands",
         [&](Scene& scene) {
             scene.objects[place_of(scene, ObjectId{402})].owner = persian;
             scene.objects.owner_changed();
             turn_round(scene);
         },
         false,
         {ObjectId{402}}},
        {"the known list was lost",
         [&](Scene& scene) {
             scene.computer.computers->players[0].known.clear();
             swap_two(scene);
         },
         false,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = running_sea();
        Computer c = made(scene);
        add_persian_line(scene);
        for (std::uint32_t k = 0; k < 5; ++k)
            test::add_ship(scene, ObjectId{400 + k}, 2, {1 + static_cast<std::int32_t>(k), 20},
                           Side{2, 0});
        scene.computer.computers->players = {c};
        GameData data{};
        SpriteTables sprites{};
        step_computer_players(scene, data, sprites);
        const std::vector<ObjectId> reserve =
            scene.computer.computers->players[0].flotillas[c.reserve].ships;
        ASSERT_EQ(reserve.size(), 40U);
        Scene fresh = scene;
        fresh.computer.own_marks.clear();
        row.change(scene);
        row.change(fresh);
        std::vector<OwnObjectsMark> marks = scene.computer.own_marks;
        const std::vector<OwnObjects> read =
            read_own_objects(scene, scene.computer.computers->players, marks);
        ASSERT_EQ(read.size(), 1U);
        EXPECT_EQ(read[0].reordered, row.reordered);
        step_computer_players(scene, data, sprites);
        step_computer_players(fresh, data, sprites);
        const Computer& kept = scene.computer.computers->players[0];
        EXPECT_EQ(kept, fresh.computer.computers->players[0]);
        std::vector<ObjectId> expected = reserve;
        for (const ObjectId id : row.left)
            std::erase(expected, id);
        expected.insert(expected.end(), row.joined.begin(), row.joined.end());
        EXPECT_EQ(kept.flotillas[c.reserve].ships, expected);
        std::vector<ObjectId> own;
        for (const Object& o : scene.objects)
            if (o.owner == std::optional<Side>{persian}) own.push_back(o.id);
        EXPECT_EQ(kept.known, own);
    }
}

TEST(ComputerTick, EachPlayersReadingHoldsItsSidesFightingObjectsInListOrder) {
    // Players whose sides differ from another's in the nation alone, in the
    // player alone, or in both, over ships and buildings of every one of
    // them mixed along the list, beside objects of theirs without a combat
    // part and fighting ones of no side: each reading is what a walk
    // asking every object its side and combat part finds for the player.
    const std::vector<Side> sides = {persian, Side{persian.nation, 1}, Side{1, persian.player},
                                     Side{1, 1}, Side{0, 0}};
    Scene scene = running_sea();
    std::uint32_t id = 100;
    for (std::uint32_t k = 0; k < 23; ++k) {
        const Side side = sides[k % sides.size()];
        const Cell cell{1 + static_cast<std::int32_t>(k % 19),
                        2 + static_cast<std::int32_t>(k / 7)};
        if (k % 4 == 3)
            test::fighting_building(scene, ObjectId{id++}, 57, cell, side);
        else
            test::add_ship(scene, ObjectId{id++}, 2, cell, side);
        if (k % 7 == 2) scene.objects.back().combat.reset();
        if (k % 6 == 1) test::add_ship(scene, ObjectId{id++}, 2, cell, std::nullopt);
    }
    Computer player = made(scene);
    player.known.clear();
    scene.computer.computers->players.clear();
    for (const Side side : sides) {
        player.owner = side;
        scene.computer.computers->players.push_back(player);
    }
    // A second reading over a shorter list, its players in the other
    // order, reads nothing the first one left behind.
    std::vector<OwnObjectsMark> marks;
    for (const bool shortened : {false, true}) {
        SCOPED_TRACE(shortened);
        if (shortened) {
            scene.objects.erase(scene.objects.end() - 6, scene.objects.end());
            std::reverse(scene.computer.computers->players.begin(),
                         scene.computer.computers->players.end());
        }
        const std::vector<OwnObjects> read =
            read_own_objects(scene, scene.computer.computers->players, marks);
        ASSERT_EQ(read.size(), sides.size());
        for (std::size_t p = 0; p < sides.size(); ++p) {
            SCOPED_TRACE(p);
            const Side side = scene.computer.computers->players[p].owner;
            std::vector<ObjectId> own;
            for (const Object& o : scene.objects)
                if (o.owner == std::optional<Side>{side} && o.combat) own.push_back(o.id);
            ASSERT_FALSE(own.empty());
            EXPECT_EQ(read[p].ids, std::optional<std::vector<ObjectId>>{own});
            EXPECT_FALSE(read[p].reordered);
        }
    }
}

TEST(ComputerTick, WithoutFightingObjectsOnlyTheBookkeepingRuns) {
    Scene scene = running_sea();
    Computer c = made(scene);
    scene.objects.clear();
    c.attacks = {{ObjectId{90}, ObjectId{91}}, {ObjectId{90}, ObjectId{92}}};
    c.bases[0].site = ObjectId{999}; // gone
    c.bases[0].state = BaseState::Watching;
    const std::vector<Flotilla> before = c.flotillas;
    computer_tick(scene, c);
    EXPECT_TRUE(c.attacks.empty());
    EXPECT_FALSE(c.bases[0].site);
    EXPECT_EQ(c.bases[0].state, BaseState::Start);
    for (std::size_t i = 0; i < c.flotillas.size(); ++i)
        EXPECT_EQ(c.flotillas[i].started, before[i].started) << i;
    EXPECT_TRUE(c.flotillas[0].ships.empty());
}

TEST(ComputerTick, OneAttackReportIsHandledPerStep) {
    Scene scene = running_sea();
    Computer c = made(scene);
    test::add_ship(scene, ObjectId{91}, 2, {31, 30}, Side{2, 0});
    ASSERT_EQ(c.enemy, std::optional<std::uint32_t>{4});
    c.helped_at = 0;
    c.attacks = {
        {ObjectId{90}, ObjectId{91}}, {ObjectId{90}, ObjectId{91}}, {ObjectId{90}, ObjectId{91}}};
    computer_tick(scene, c);
    EXPECT_EQ(c.helped_at, 1000U);
    EXPECT_TRUE(c.attacks.empty());
    // Only the first report weighed the attacker's side.
    EXPECT_EQ(c.hitter, std::optional<std::uint32_t>{8});
    EXPECT_EQ(c.hits, 1U);
}

TEST(ComputerTick, MailOnAFlotillasTurn) {
    struct Row {
        std::string name;
        std::vector<Mail> mail;
        std::size_t left;
        bool zone_set;
    };
    const std::vector<Row> rows = {
        {"kind 4 dropped with its kind, kind 3 taken",
         {{4, 10, 0, {}}, {4, 5, 0, {}}, {3, 1, 0, {}}},
         0,
         true},
        {"kind 3 taken, both other kind 3 dropped, kind 1 kept",
         {{3, 10, 0, {}}, {3, 10, 0, {}}, {3, 8, 0, {}}, {1, 2, 9, {}}},
         1,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = running_sea();
        Computer c = made(scene);
        const std::size_t gatherers = 5; // role 2 of base 0
        ASSERT_EQ(c.flotillas[gatherers].role, 2U);
        c.bases[0].zones[2].second = CellRect::from_size(1, 2, 3, 4);
        Flotilla& f = c.flotillas[gatherers];
        f.started = true;
        f.task = 3; // idle: the planner leaves it
        f.last = 0;
        f.period = 10;
        f.mail = row.mail;
        computer_tick(scene, c);
        EXPECT_EQ(c.flotillas[gatherers].mail.size(), row.left);
        EXPECT_EQ(c.flotillas[gatherers].zone == (CellRect::from_size(1, 2, 3, 4)), row.zone_set);
    }
}

struct WornTurn {
    bool left = false;
    std::uint32_t worn_at = 0;
    // The computer's generator after the turn: the Boat's threshold was its
    // last draw.
    RngState rng{};
};

// A Boat of the given hull in the guard flotilla, whose turn alone is due
// at tick 1500 with the Dock (or a Dock going up) beside the base.
WornTurn worn_guard_turn(float hull, bool dock, bool dock_building,
                         std::optional<RngState> seed = std::nullopt) {
    Scene scene = running_sea();
    test::fighting_building(scene, ObjectId{70}, 50, {5, 5}, persian);
    if (dock) test::fighting_building(scene, ObjectId{71}, 59, {8, 5}, persian);
    if (dock_building) {
        Construction going_up{};
        going_up.site = ObjectId{71};
        scene.economy.constructions.push_back(going_up);
    }
    Object& boat = test::add_ship(scene, ObjectId{72}, 0, {9, 9}, persian);
    boat.combat->hull = hull;
    Computer c = made(scene);
    computer_tick(scene, c); // first turns
    const std::size_t guard = 7;
    EXPECT_EQ(c.flotillas[guard].role, 6U);
    for (Flotilla& f : c.flotillas)
        f.last = 2000; // none due but the guard
    Flotilla& g = c.flotillas[guard];
    g.last = 0;
    g.task = 7;
    g.state = 5;
    g.step = true;
    add_flotilla_ship(c, guard, ObjectId{72});
    if (seed) c.rng = *seed;
    scene.computer.computers->tick = 1500;
    computer_tick(scene, c);
    const auto& reserve = c.flotillas[c.reserve].ships;
    return {.left = std::find(reserve.begin(), reserve.end(), ObjectId{72}) != reserve.end(),
            .worn_at = c.flotillas[guard].worn_at,
            .rng = c.rng};
}

TEST(ComputerTick, WornShipsLeaveForTheReserve) {
    struct Row {
        std::string name;
        float hull;
        bool dock;
        bool dock_building;
        bool leaves;
    };
    const std::vector<Row> rows = {
        {"a Boat at 20 %", 20.0F, true, false, true},
        {"a Boat at 50 %", 50.0F, true, false, false},
        {"a Boat at 20 % without a Dock", 20.0F, false, false, false},
        {"a Boat at 20 % beside a Dock going up", 20.0F, true, true, false},
        {"a Boat without hull points", std::numeric_limits<float>::quiet_NaN(), true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WornTurn turn = worn_guard_turn(row.hull, row.dock, row.dock_building);
        EXPECT_EQ(turn.left, row.leaves);
        EXPECT_EQ(turn.worn_at, 1500U);
    }
}

// At 30 % a Boat's threshold of 25 to 45 decides: it leaves only when the
// draw puts the threshold above 30. Seeds are tried until both answers came.
TEST(ComputerTick, AWornBoatAtThirtyPerCentLeavesOnlyAboveItsThreshold) {
    bool stayed = false;
    bool left = false;
    for (std::uint32_t seed = 1; seed <= 40 && !(stayed && left); ++seed) {
        SCOPED_TRACE(seed);
        const WornTurn turn = worn_guard_turn(30.0F, true, false, RngState{seed * 7919U});
        const std::uint32_t threshold = 25 + (turn.rng.value >> 16) % 21;
        EXPECT_EQ(turn.left, threshold > 30) << "threshold " << threshold;
        (turn.left ? left : stayed) = true;
    }
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(left);
}

TEST(Commander, RaidNeedsEnoughReadyShips) {
    struct Row {
        std::string name;
        std::size_t enemy_warships;
        std::uint64_t difficulty;
        std::size_t ready;
        bool raids;
    };
    const std::vector<Row> rows = {
        {"7 warships need 17", 7, 0, 17, true},
        {"7 warships, 16 ready", 7, 0, 16, false},
        {"40 warships need 30 at 0", 40, 0, 30, true},
        {"40 warships need 35 at 1", 40, 1, 34, false},
        {"40 warships, 35 ready at 2", 40, 2, 35, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = running_sea();
        Computer c = made(scene);
        c.difficulty = row.difficulty;
        c.enemy = 4;
        c.bases.clear(); // no raid spell
        test::fighting_building(scene, ObjectId{300}, 50, {20, 10}, test::greek);
        for (std::size_t k = 0; k < row.enemy_warships; ++k)
            test::add_ship(scene, ObjectId{static_cast<std::uint32_t>(400 + k)}, 3, {1, 1},
                           test::greek);
        Flotilla guard{};
        guard.role = 6;
        guard.task = 7;
        for (std::size_t k = 0; k < row.ready; ++k)
            guard.ships.push_back(ObjectId{static_cast<std::uint32_t>(600 + k)});
        c.flotillas.push_back(guard);
        const std::size_t g = c.flotillas.size() - 1;
        commander_duties(scene, c, c.commander, 60000);
        EXPECT_EQ(c.flotillas[c.commander].clocks[3], 60000U);
        ASSERT_EQ(c.flotillas[g].mail.empty(), !row.raids);
        if (!row.raids) continue;
        const Mail& m = c.flotillas[g].mail.back();
        EXPECT_EQ(m.kind, 1U);
        EXPECT_EQ(m.at, 120000U);
        EXPECT_EQ(m.task, 8U);
        // The Settlement's window: three cells back, eight wide.
        EXPECT_EQ((CellRect::from_size(m.p[1], m.p[2], m.p[3], m.p[4])),
                  (CellRect::from_size(17, 7, 8, 8)));
    }
}

TEST(Commander, ASmallMapAllowsNoExpansion) {
    Scene scene = running_sea(20);
    Computer c = made(scene);
    c.bases.clear();
    scene.sides.research_levels[persian].special = {1, 1, 1, 1};
    commander_duties(scene, c, c.commander, 60000);
    EXPECT_EQ(c.flotillas[c.commander].clocks[2], 0U);
    for (const Flotilla& f : c.flotillas)
        for (const Mail& m : f.mail)
            EXPECT_NE(m.task, 12U);
}

TEST(Commander, AnEnemyWithoutFightersIsChosenAgain) {
    Scene scene = running_sea();
    Computer c = made(scene);
    c.enemy = 8; // nobody's
    commander_duties(scene, c, c.commander, 10);
    EXPECT_EQ(c.enemy, std::optional<std::uint32_t>{4});
}

TEST(EnemySide, WeighingAnAttacker) {
    Scene scene = running_sea();
    Computer c{};
    c.owner = persian;
    c.enemy = 8;
    weigh_enemy(scene, c, 12); // its own side
    EXPECT_FALSE(c.hitter);
    weigh_enemy(scene, c, 4);
    EXPECT_EQ(c.hits, 1U);
    EXPECT_EQ(c.hitter, std::optional<std::uint32_t>{4});
    // The human side against a non-player enemy: 1 + r mod 3 reports at most.
    for (int k = 0; k < 4 && c.enemy != std::optional<std::uint32_t>{4}; ++k)
        weigh_enemy(scene, c, 4);
    EXPECT_EQ(c.enemy, std::optional<std::uint32_t>{4});
    EXPECT_EQ(c.hits, 0U);
}

TEST(ActiveGoals, SetFlagsInTheRange) {
    struct Row {
        std::string name;
        std::vector<std::size_t> set;
        std::size_t first;
        std::size_t end;
        std::vector<std::uint64_t> expected;
    };
    const std::vector<Row> rows = {
        {"none set", {}, 0, 11, {}},
        {"2 and 9", {2, 9}, 0, 11, {2, 9}},
        {"an empty range", {2, 3, 9}, 3, 3, {}},
        {"a range past the table", {10}, 5, 40, {10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        for (const std::size_t i : row.set)
            scene.mission.standard_goals.flags[i] = true;
        EXPECT_EQ(active_goal_indices(scene, row.first, row.end), row.expected);
    }
}

} // namespace
} // namespace saltmarch
