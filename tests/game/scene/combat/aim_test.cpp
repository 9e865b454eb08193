/*
 * Checks the steps from a ship's ready weapons to the pixel it shoots at, on small hand-built
 * scenes and through one long run. A map of occupied cells feeds targets_around, which lists the
 * candidates within reach; can_target judges each one, and firing_candidates may leave out only
 * windows where can_target would refuse them all. aim_weapons files targets into the scene's
 * fire_pass lists, pick_ready_weapon draws one from each allowed list, and aim_point turns a
 * target into a point. In the hand-built scenes the shooter is object 0, and its readiness and
 * masks are changed between calls to show one rule at a time.
 */
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/tick_script.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

struct Field : Small {
    Field() {
        // Cells are keyed as x + y * width, so this 20 comes back in the keys expected of
        // aim_weapons.
        scene.map.masks.width = 20;
        scene.map.masks.height = 20;
    }
    // An armed ship of class 3 with bowmen and ballistas, aiming at will.
    Object& armed(Side side, Cell cell) {
        Object& o = ship(side, cell, 3);
        o.ship->crew.squads = {2, 0, 0};
        o.combat->weapons = {6};
        o.ship->behaviour.players = 0xFFFFFFFFU;
        o.ship->behaviour.positions = 0xFF;
        return o;
    }
};

// Keeps the candidates' order, so the comparisons fix the order of the scan as well as its cells.
std::vector<Cell> cells_of(const Around& around) {
    std::vector<Cell> out;
    for (const Candidate& c : around.candidates)
        out.emplace_back(c.x, c.y);
    return out;
}

TEST(TargetsAround, ScanByTheFarthestReadyGroup) {
    Field f;
    f.armed(greek, {10, 10});
    f.ship(persian, {10, 10 + 4}); // 1
    f.ship(persian, {10 + 6, 10}); // 2
    f.ship(persian, {10 + 7, 10}); // 3: beyond every scan
    OccupancyMap map = occupied_cells(f.scene);
    Around a = targets_around(f.scene, 0, map, false);
    EXPECT_EQ(cells_of(a), (std::vector<Cell>{{10, 10}}));
    EXPECT_EQ(a.group, 0U);
    f.scene.objects[0].ship->behaviour.ram = true;
    EXPECT_EQ(targets_around(f.scene, 0, map, false).candidates.size(), 1U);
    f.scene.objects[0].ship->positions_ready[0] = true;
    a = targets_around(f.scene, 0, map, false);
    EXPECT_EQ(cells_of(a), (std::vector<Cell>{{10, 10}, {10, 14}}));
    f.scene.objects[0].ship->positions_ready[2] = true;
    a = targets_around(f.scene, 0, map, false);
    // Groups 0 and 2 are both ready and the farther reach decides: six cells away is now in, seven
    // is still out. {16, 10} comes before {10, 14}, as a scan by rows gives them.
    EXPECT_EQ(a.group, 2U);
    EXPECT_EQ(cells_of(a), (std::vector<Cell>{{10, 10}, {16, 10}, {10, 14}}));
}

TEST(TargetsAround, LeviathansOnlyOnTheSurfaceAndWhenAsked) {
    Field f;
    f.armed(greek, {5, 5});
    // The object itself stands at {0, 0}; the scan must go by the cell in its leviathan record,
    // one below the shooter.
    Object& whale = f.add(ObjectKind{ObjectKind::WhaleZone{}}, 402, std::nullopt, {0, 0});
    f.scene.combat.leviathans[whale.id] =
        Leviathan{.state = LeviathanState::Diving, .cell = {5, 6}, .in_slot = true};
    f.scene.objects[0].ship->positions_ready[0] = true;
    // One map serves all three scans, so the change to Surface has to be seen at the scan without
    // building the map again.
    OccupancyMap map = occupied_cells(f.scene);
    EXPECT_EQ(targets_around(f.scene, 0, map, true).candidates.size(), 1U);
    f.scene.combat.leviathans[whale.id].state = LeviathanState::Surface;
    EXPECT_EQ(targets_around(f.scene, 0, map, false).candidates.size(), 1U);
    Around a = targets_around(f.scene, 0, map, true);
    ASSERT_EQ(a.candidates.size(), 2U);
    EXPECT_EQ(a.candidates[1].index, 1U);
}

TEST(CanTarget, SidesMasksAndCreatures) {
    Field f;
    Object& shooter = f.armed(greek, {5, 5});
    f.ship(persian, {6, 5});                    // 1
    f.ship(unowned, {7, 5});                    // 2: neutral
    Object& monster = f.creature(507, unowned); // 3
    f.ship(greek, {8, 5});                      // 4: own side
    Object& dragon = f.creature(505, persian);  // 5
    Flyer flying{};
    flying.id = dragon.id;
    flying.state = FlyerState::Resting;
    f.scene.combat.flyers.push_back(flying);
    const ObjectId gorgon = f.creature(506, persian).id; // 6
    f.scene.combat.gorgons[gorgon] = Gorgon{};
    Object& mover = f.ship(persian, {9, 5}); // 7
    mover.ship->move_state = MoveState::Stopping;
    mover.ship->between = true;
    mover.ship->entering = {9, 6};
    Object& no_owner = f.ship(std::nullopt, {3, 3}); // 8
    (void)no_owner;

    EXPECT_FALSE(can_target(f.scene, 0, 0, 5, 5));
    EXPECT_TRUE(can_target(f.scene, 0, 1, 6, 5));
    EXPECT_FALSE(can_target(f.scene, 0, 4, 8, 5));
    EXPECT_FALSE(can_target(f.scene, 0, 8, 3, 3));
    // The neutral side answers to bit 12 alone.
    EXPECT_TRUE(can_target(f.scene, 0, 2, 7, 5));
    // Clears bit 12 and leaves the other 31 set, so the refusal rests on that bit.
    f.scene.objects[0].ship->behaviour.players = ~(1U << 12);
    EXPECT_FALSE(can_target(f.scene, 0, 2, 7, 5));
    f.scene.objects[0].ship->behaviour.players = 0xFFFFFFFFU;
    // A neutral sea monster still takes the side tests: an immune shooter
    // may not shoot it, though it may shoot a neutral ship.
    EXPECT_TRUE(can_target(f.scene, 0, 3, 5, 5));
    f.scene.objects[0].asleep = 0.1F;
    EXPECT_FALSE(can_target(f.scene, 0, 3, 5, 5));
    EXPECT_TRUE(can_target(f.scene, 0, 2, 7, 5));
    // Sleep has to end here, or the refusals below could come from it and not from the target's
    // own state.
    f.scene.objects[0].asleep.reset();
    // A resting dragon and a gorgon under water are no targets.
    EXPECT_FALSE(can_target(f.scene, 0, 5, 5, 5));
    f.scene.combat.flyers[0].state = FlyerState::Flying;
    EXPECT_TRUE(can_target(f.scene, 0, 5, 5, 5));
    EXPECT_FALSE(can_target(f.scene, 0, 6, 5, 5));
    f.scene.combat.gorgons[gorgon].state = GorgonState::Gazing;
    f.scene.combat.gorgons[gorgon].clock.drawn = 1;
    EXPECT_TRUE(can_target(f.scene, 0, 6, 5, 5));
    // A ship moving on is taken where it is, not where it goes.
    EXPECT_TRUE(can_target(f.scene, 0, 7, 9, 5));
    EXPECT_FALSE(can_target(f.scene, 0, 7, 9, 6));
    // An entry under the ship's id is enough to refuse the same call that passed near the start.
    f.scene.tick.shoals_gone[f.scene.objects[1].id] = 1.0F;
    EXPECT_FALSE(can_target(f.scene, 0, 1, 6, 5));
    (void)shooter;
    (void)monster;
}

// Whether a window may hold a target, by the sides the map marks: what the
// side tests of can_target would pass, and nothing they would all refuse.
TEST(FiringCandidates, BySidesInTheWindow) {
    struct Row {
        const char* label;
        bool other;
        std::optional<Side> owner;
        Cell cell;
        std::uint32_t players;
        bool may;
    };
    // Group 0 is ready, so {10, 14} is in reach and {19, 19} is not. Clearing bit 12 shuts out the
    // Persian and the neutral ship alike.
    const Row rows[] = {
        {"nobody but the shooter", false, std::nullopt, {0, 0}, 0xFFFFFFFFU, false},
        {"its own side beside it", true, greek, {11, 10}, 0xFFFFFFFFU, false},
        {"an enemy in reach", true, persian, {10, 14}, 0xFFFFFFFFU, true},
        {"an enemy far off", true, persian, {19, 19}, 0xFFFFFFFFU, false},
        {"an enemy the players mask leaves out", true, persian, {10, 14}, ~(1U << 12), false},
        {"another player of its nation", true, Side{1, 1}, {10, 14}, 0xFFFFFFFFU, true},
        {"a neutral ship, bit 12 set", true, unowned, {10, 14}, 0xFFFFFFFFU, true},
        {"a neutral ship, bit 12 clear", true, unowned, {10, 14}, ~(1U << 12), false},
        {"a ship of no side", true, std::nullopt, {10, 14}, 0xFFFFFFFFU, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Field f;
        // Masks for every cell: the map's side marks by blocks of cells.
        f.scene.map.masks.sea.assign(20 * 20, 1);
        Object& shooter = f.armed(greek, {10, 10});
        shooter.ship->positions_ready[0] = true;
        shooter.ship->behaviour.players = row.players;
        if (row.other) f.ship(row.owner, row.cell);
        const OccupancyMap map = occupied_cells(f.scene);
        Around firing;
        firing_candidates(f.scene, 0, map, true, firing);
        const Around whole = targets_around(f.scene, 0, map, true);
        EXPECT_EQ(!firing.candidates.empty(), row.may);
        if (row.may) {
            EXPECT_EQ(firing.candidates, whole.candidates);
        }
        // Asks can_target itself, so the table's expectation is held against the rule and not just
        // against the shortcut. A candidate may have no index, hence the test before the
        // dereference.
        bool passes = false;
        for (const Candidate& c : whole.candidates)
            passes = passes || (c.index && can_target(f.scene, 0, *c.index, c.x, c.y));
        EXPECT_EQ(passes, row.may);
    }
}

// Through a long run of both seats' ships sailing into each other's guns,
// a window whose firing candidates are left out never holds a candidate that
// can_target lets through, with any group's reach.
TEST(FiringCandidates, NeverHidesATargetThroughALongRun) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::tick_sample_scene(game, sprites);
    const auto script = test::long_run_script();
    std::size_t skipped = 0;
    std::size_t found = 0;
    for (std::uint32_t turn = 0; turn < 1500; ++turn) {
        std::vector<TurnItem> items;
        for (const test::ScriptedOrder& scripted : script)
            if (scripted.turn == turn) items.push_back({scripted.seat, scripted.order});
        // Has to come before the map is made, since the map must show where the ships stand after
        // the turn.
        advance_turn(scene, items, 0, 5, 0.02F, game.data, sprites);
        const OccupancyMap map = occupied_cells(scene);
        // One list for every turn, as the firing pass fills it.
        Around firing;
        for (std::size_t i = 0; i < scene.objects.size(); ++i) {
            if (!scene.objects[i].ship) continue;
            Ship& ship = *scene.objects[i].ship;
            // The probing below overwrites the ship's readiness; unless it were put back
            // afterwards, the probes would carry over into the next turns.
            const std::array<bool, 4> kept = ship.positions_ready;
            // 0 to 3 make that one group ready and 4 makes none, so each ship is probed five times
            // a turn.
            for (std::size_t ready = 0; ready <= 4; ++ready) {
                ship.positions_ready = {};
                if (ready < 4) ship.positions_ready[ready] = true;
                bool passes = false;
                const Around whole = targets_around(scene, i, map, true);
                for (const Candidate& c : whole.candidates)
                    passes = passes || (c.index && can_target(scene, i, *c.index, c.x, c.y));
                firing_candidates(scene, i, map, true, firing);
                // An empty list beside a scan that found something is a window left out, which is
                // right only if nothing passed. Otherwise the lists must be equal, two empty ones
                // included, so candidates left over from the ship before would show.
                if (firing.candidates.empty() && !whole.candidates.empty()) {
                    ASSERT_FALSE(passes) << "turn " << turn << ", ship " << i;
                    ++skipped;
                } else {
                    ASSERT_EQ(firing.candidates, whole.candidates)
                        << "turn " << turn << ", ship " << i;
                }
                found += passes;
            }
            ship.positions_ready = kept;
        }
    }
    // Guards against a run that proves nothing: left-out windows and windows with a permitted
    // target must each turn up more than 1000 times.
    EXPECT_GT(skipped, 1000U);
    EXPECT_GT(found, 1000U);
}

TEST(AimWeapons, ReachingLoadedCategoriesList) {
    Field f;
    Object& s = f.armed(greek, {5, 5});
    s.ship->positions_ready = {true, false, true, false};
    s.ship->items_ready[0] = true;
    s.ship->items_ready[6] = true;
    f.ship(persian, {9, 5}); // 1: four cells east
    f.ship(persian, {6, 5}); // 2: next door
    Object& whale = f.add(ObjectKind{ObjectKind::WhaleZone{}}, 402, persian, {6, 6}); // 3
    (void)whale;
    // Four cells east is past the bowmen, so this call adds to list 6 alone; the three after it
    // add to list 0 in call order.
    aim_weapons(f.scene, 0, 1, OccupantKind::Object, no_object, 2, 9, 5);
    aim_weapons(f.scene, 0, 2, OccupantKind::Object, no_object, 2, 6, 5);
    aim_weapons(f.scene, 0, 3, OccupantKind::Object, no_object, 2, 6, 6);
    aim_weapons(f.scene, 0, 2, OccupantKind::Jam, ObjectId{77}, 0, 6, 5);
    const auto& lists = f.scene.combat.fire_pass;
    // Bowmen reach three cells, the ballista four but not next door; only
    // the bowmen shoot leviathans.
    EXPECT_EQ(lists[0].count, 3);
    // Each entry pairs an id with the key x + y * 20, so {6, 5} gives 106 and {6, 6} gives 126.
    // The jam is filed under its own id 77, not under that of the object whose index was passed
    // with it.
    EXPECT_EQ(lists[0].entries[0], (CandidateEntry{ObjectId{3}, 6 + 5 * 20}));
    EXPECT_EQ(lists[0].entries[1], (CandidateEntry{ObjectId{4}, 6 + 6 * 20}));
    EXPECT_EQ(lists[0].entries[2], (CandidateEntry{ObjectId{77}, 6 + 5 * 20}));
    EXPECT_EQ(lists[6].count, 1);
    EXPECT_EQ(lists[6].entries[0].value, ObjectId{2U});
}

TEST(CandidateList, CountsAtMost49) {
    CandidateList list;
    // The first 49 adds fill slots 0 to 48. The eleven after them write slot 49 without being
    // counted, so the last, 59, is what stays there and the array needs that fiftieth slot.
    for (std::uint32_t i = 0; i < 60; ++i)
        list.add({ObjectId{i}, i});
    EXPECT_EQ(list.count, 49);
    EXPECT_EQ(list.entries[48].value, ObjectId{48U});
    EXPECT_EQ(list.entries[49].value, ObjectId{59U});
}

TEST(PickReadyWeapon, OneDrawPerAllowedList) {
    Field f;
    Object& s = f.armed(greek, {5, 5});
    s.ship->lcg = RngState{777U};
    s.ship->behaviour.positions = 0b101;
    auto& lists = f.scene.combat.fire_pass;
    for (std::uint32_t i = 0; i < 5; ++i)
        lists[1].add({ObjectId{100 + i}, i});
    lists[4].add({ObjectId{200}, 0}); // group 1: not allowed
    lists[7].add({ObjectId{300}, 0});
    lists[7].add({ObjectId{301}, 0});
    EXPECT_EQ(pick_ready_weapon(f.scene, 0), 0b101);
    // Replays the generator from the same seed: the two draws belong to lists 1 and 7 in that
    // order, and the equal end state shows that list 4 and the empty lists drew nothing. If v1 % 5
    // is 3, id 103 goes to the front of list 1.
    RngState st{777U};
    const std::uint32_t v1 = draw(st);
    const std::uint32_t v2 = draw(st);
    EXPECT_EQ(*f.scene.objects[0].ship->lcg, st);
    EXPECT_EQ(lists[1].entries[0].value, ObjectId{100 + v1 % 5});
    EXPECT_EQ(lists[7].entries[0].value, ObjectId{300 + v2 % 2});
    EXPECT_EQ(lists[4].entries[0].value, ObjectId{200U});
}

TEST(AimPoint, JamsWalkersFlyersAndCreatures) {
    Field f;
    f.armed(greek, {5, 5});
    Object& walker = f.creature(500, persian); // 1
    Walker walking{};
    walking.id = walker.id;
    walking.pos = {10, 100};
    f.scene.combat.walkers.push_back(walking);
    Object& harpy = f.creature(504, persian); // 2
    Flyer flying{};
    flying.id = harpy.id;
    flying.state = FlyerState::TakingOff;
    flying.pos = {500, 400};
    flying.clock.frame = 40;
    f.scene.combat.flyers.push_back(flying);
    Object& gorgon = f.creature(506, persian); // 3
    Gorgon stone{};
    stone.cell = {7, 8};
    f.scene.combat.gorgons[gorgon.id] = stone;
    f.scene.combat.jams.push_back({.id = ObjectId{90}, .cell = {3, 4}, .members = {walker.id}});
    f.scene.combat.jams.push_back(
        {.id = ObjectId{91}, .cell = {3, 4}, .members = {walker.id, ObjectId{50}, ObjectId{51}}});
    f.scene.combat.jams.push_back({.id = ObjectId{92}, .cell = {3, 4}, .members = {}});

    // With 0 as the last argument the point is the cell's corner, 3 * 64 and 4 * 64. With 100 the
    // lone walker at {10, 100} decides.
    EXPECT_EQ(aim_point(f.scene, 0, 1, ObjectId{90}, true, 0).point, (Pixel{192, 256}));
    // A walker at the left edge: no negative coordinate.
    EXPECT_EQ(aim_point(f.scene, 0, 1, ObjectId{90}, true, 100).point, (Pixel{0, 52}));
    // Three members are aimed at together, at the cell's centre: 192 + 32 and 256 + 32. A jam
    // without members gives no point.
    EXPECT_EQ(aim_point(f.scene, 0, 1, ObjectId{91}, true, 100).point, (Pixel{224, 288}));
    EXPECT_EQ(aim_point(f.scene, 0, 1, ObjectId{92}, true, 100).point, std::nullopt);
    // The offset at take-off depends on the frame: at 40 the point moves by -40 and -120, at 3 by
    // 0 and -5.
    EXPECT_EQ(aim_point(f.scene, 0, 2, harpy.id, false, 100).point, (Pixel{460, 280}));
    f.scene.combat.flyers[0].clock.frame = 3;
    EXPECT_EQ(aim_point(f.scene, 0, 2, harpy.id, false, 100).point, (Pixel{500, 395}));
    EXPECT_EQ(aim_point(f.scene, 0, 3, gorgon.id, false, 100).point, (Pixel{480, 544}));
    EXPECT_EQ(f.scene.combat.gorgons[gorgon.id].rng.value, 0U);
}

TEST(AimPoint, LeviathansBySurfacingState) {
    Field f;
    f.armed(greek, {5, 5});
    Object& whale = f.add(ObjectKind{ObjectKind::WhaleZone{}}, 402, std::nullopt, {0, 0});
    f.scene.combat.leviathans[whale.id] = Leviathan{
        .state = LeviathanState::Surface, .cell = {2, 3}, .heading = 9, .lcg = RngState{5}};
    EXPECT_EQ(aim_point(f.scene, 0, 1, whale.id, false, 100).point, (Pixel{128 + 40, 192 + 23}));
    f.scene.combat.leviathans[whale.id].state = LeviathanState::Under;
    // Under water the point is drawn, x before y: 16 to 32 across and 41 to 50 down from the
    // cell's corner. The final state lies exactly two draws past the seed 5, so the surfaced call
    // above took none.
    RngState st{5};
    const std::uint32_t r1 = draw(st);
    const std::uint32_t r2 = draw(st);
    EXPECT_EQ(aim_point(f.scene, 0, 1, whale.id, false, 100).point,
              (Pixel{128 + 16 + static_cast<std::int32_t>(r1 % 17),
                     192 + 41 + static_cast<std::int32_t>(r2 % 10)}));
    EXPECT_EQ(f.scene.combat.leviathans[whale.id].lcg, st);
}

} // namespace
} // namespace saltmarch
