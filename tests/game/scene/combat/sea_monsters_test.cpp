/*
 * Checks sea monsters from single calls up to a whole hunt. The strike, step and path tests set up
 * a SeaMonster by hand, pass it to one function along with the scene, and read the results back
 * from the record, the scene's objects and its sound events. The phase tests leave that record
 * unused: step_sea_monster_records makes and advances the one the scene keeps under the monster's
 * id. Random choices come from the record's own generator, so the tests can repeat the draws and
 * compare the final state.
 */
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/sea_monsters.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

constexpr ObjectId monster_id = ObjectId{50};

// Open water everywhere and a sea monster of the rival side on (5, 5).
struct MonsterWorld : OrderWorld {
    SeaMonster monster{};

    // The all-zero terrain blocks no cell, and the area spans the whole 32 by 32 map, so a test
    // that wants an obstacle or a border must add it.
    MonsterWorld() {
        scene.map.terrain = TerrainGrid{32, 32, std::vector<std::uint32_t>(32 * 32, 0)};
        building(monster_id, 507, rival, {5, 5});
        monster.area = CellRect::from_corners(0, 0, 31, 31);
        // Tests set last against this clock: a last of 38 means two ticks have passed, and a step
        // taken now leaves last at 40.
        monster.now = 40;
    }

    // Looked up afresh for each call, because adding or removing objects can shift the monster's
    // place in the list. The monster must still be in the scene, as the result is dereferenced
    // unchecked.
    std::size_t index() { return *find_object(scene.objects, monster_id); }

    Object& lying(ObjectId id, std::uint32_t type, Cell cell) {
        Object& o = building(id, type, std::nullopt, cell, false);
        // Reefs and whirlpools lie by words 5 and 6, sheep by 4 and 5.
        o.record.fields = {
            type, 0, 0, 0, std::uint32_t(cell.x), std::uint32_t(cell.y), std::uint32_t(cell.y)};
        // The cell moves one word along for these two types: at (3, 7) a 602 gets 0, 3, 7 in words
        // 4 to 6, while a 702 gets 3, 7, 7.
        if (type == 600 || type == 602)
            o.record.fields = {type, 0, 0, 0, 0, std::uint32_t(cell.x), std::uint32_t(cell.y)};
        return o;
    }
};

// The blow is 25 times the monster's hull in these rows: 100 gives 2500 and 50 gives 1250. Hero 5
// on the ship quarters it to 625, and protect magic cuts that to a fifth, 125. Each strike also
// costs the monster 5 hull, stopping at 0, so 3 still deals 75 and then leaves nothing.
TEST(SeaMonsterStrike, StrengthByHeroAndProtection) {
    struct Row {
        const char* label;
        float monster_hull;
        bool hero5;
        bool protect;
        float blow;
        float left;
    };
    const Row rows[] = {
        {"full hull", 100.0F, false, false, 2500.0F, 95.0F},
        {"hero 5", 100.0F, true, false, 625.0F, 95.0F},
        {"hero 5 and protect magic", 100.0F, true, true, 125.0F, 95.0F},
        {"half hull", 50.0F, false, false, 1250.0F, 45.0F},
        {"3 percent keeps nothing", 3.0F, false, false, 75.0F, 0.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        MonsterWorld w;
        w.get(monster_id).combat->hull = row.monster_hull;
        // A ship on the stocks takes a blow whole on its hull.
        Object& ship = w.ship(ObjectId{1}, 4, human, cell_centre(5), cell_centre(4));
        // Four times the strongest blow in the rows, so the ship outlives each one and its hull
        // can be read afterwards.
        ship.combat->hull = 10000.0F;
        ship.combat->max_hull = 10000.0F;
        ship.ship->build = Build{};
        if (row.hero5) ship.ship->heroes = {5};
        if (row.protect) ship.combat->protect_magic = 3.0F;
        w.monster.state = SeaMonsterState::Attacking;
        // The blow lands only on the strike frame, so the animation is set straight to it, entry 0
        // of the table being 10.
        w.monster.frame = monster_strike_frame[0];
        w.monster.prey = Prey{PreyKind::Ship, {5, 4}, {5, 4}};
        sea_monster_strike(w.scene, w.index(), w.monster, w.data, w.images);
        EXPECT_FLOAT_EQ(w.get(ObjectId{1}).combat->hull, 10000.0F - row.blow);
        EXPECT_FLOAT_EQ(w.get(monster_id).combat->hull, row.left);
        EXPECT_TRUE(w.monster.must_move);
        EXPECT_EQ(w.monster.last, 40U);
        // No frames loaded: the animation counts one frame and starts over.
        EXPECT_EQ(w.monster.frame, 0U);
        EXPECT_EQ(w.monster.loops, 1U);
    }
}

TEST(SeaMonsterStrike, TimingAndTheStrikeFrame) {
    MonsterWorld w;
    Object& ship = w.ship(ObjectId{1}, 4, human, cell_centre(5), cell_centre(4));
    ship.ship->build = Build{};
    ship.combat->hull = 10000.0F;
    w.monster.state = SeaMonsterState::Attacking;
    w.monster.mode = SeaMonsterMode::Strong;
    w.monster.kind = 1;
    w.monster.delay = 3;
    // 40 - 38 is 2, short of the delay of 3, so the first call must leave the frame alone. With
    // hurried set, the same two ticks are enough.
    w.monster.last = 38;
    w.monster.frame = 6;
    w.monster.prey = Prey{PreyKind::Ship, {5, 4}, {5, 4}};
    // Two ticks since the last step, three wanted: nothing yet.
    sea_monster_strike(w.scene, w.index(), w.monster, w.data, w.images);
    EXPECT_EQ(w.monster.frame, 6U);
    w.monster.hurried = true;
    sea_monster_strike(w.scene, w.index(), w.monster, w.data, w.images);
    // Kind 1 strikes at frame 6; a mode 2 monster need not move on.
    EXPECT_FLOAT_EQ(w.get(ObjectId{1}).combat->hull, 10000.0F - 2500.0F);
    EXPECT_FALSE(w.monster.must_move);
    // Pins the whole table, because the frame of 6 above is written by hand and must stay equal to
    // entry 1.
    EXPECT_EQ(monster_strike_frame, (std::array<std::uint32_t, 4>{10, 6, 6, 9}));
}

// One record goes through all the entries in turn, so each must overwrite what the one before left
// behind.
TEST(SeaMonsterStep, EnteringStates) {
    MonsterWorld w;
    // The attack turns toward the prey: straight north is heading 2.
    w.monster.prey = Prey{PreyKind::Ship, {5, 2}, {5, 4}};
    // Leftover counts from an earlier state: loops must come out as 1, not 5, which shows that
    // entering starts the count again.
    w.monster.frame = 9;
    w.monster.loops = 4;
    sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState::Attacking, w.data, w.images);
    EXPECT_EQ(w.monster.state, SeaMonsterState::Attacking);
    EXPECT_EQ(w.monster.heading, 2U);
    EXPECT_EQ(w.monster.delay, 3U);
    EXPECT_EQ(w.monster.wanted, 1U);
    EXPECT_EQ(w.monster.start, 40U);
    EXPECT_EQ(w.monster.loops, 1U);
    EXPECT_EQ(w.scene.tick.sound_events.back().name, "atmons3");

    // Rising draws once for its delay and once more for the wish to move.
    const std::uint32_t rng = 1234;
    w.monster.rng = RngState{rng};
    sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState::Rising, w.data, w.images);
    std::uint32_t first = lcg_step(rng);
    // Bit 16 of the state after the first draw picks a delay of 2 or 3. The generator ending on
    // lcg_step(first) proves there were exactly two draws.
    EXPECT_EQ(w.monster.delay, 2 + ((first >> 16) & 1U));
    EXPECT_EQ(w.monster.rng.value, lcg_step(first));
    EXPECT_EQ(w.monster.wanted, 1U);
    EXPECT_FALSE(w.monster.last);
    // A hurried monster skips the second draw: from the same seed the generator stops at first,
    // and wanted becomes 0. An extra draw here would shift every later random choice.
    w.monster.hurried = true;
    w.monster.rng = RngState{rng};
    sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState::Rising, w.data, w.images);
    EXPECT_EQ(w.monster.rng.value, first);
    EXPECT_EQ(w.monster.wanted, 0U);

    // Dying starts at frame 3.
    w.monster.heading = 5;
    w.monster.kind = 2;
    sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState::Dying, w.data, w.images);
    EXPECT_EQ(w.monster.first, 3U);
    EXPECT_EQ(w.monster.frame, 3U);
    EXPECT_EQ(w.monster.heading, 0U);
    EXPECT_EQ(w.monster.kind, 0U);
    EXPECT_EQ(w.scene.tick.sound_events.back().name, "deamons");
    // Other states only reset the counters.
    w.monster.frame = 7;
    sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState{9}, w.data, w.images);
    EXPECT_EQ(w.monster.state, SeaMonsterState{9});
    EXPECT_EQ(w.monster.frame, 0U);
}

// Entering Rising takes a treasure lying on the monster's own cell, provided it holds fewer than
// two. The chest then leaves the object list and goes to the end of the held list under the
// monster's id.
TEST(SeaMonsterStep, TreasurePickUp) {
    struct Row {
        const char* label;
        std::size_t held;
        bool reef_first;
        bool picked;
    };
    const Row rows[] = {
        {"holding one", 1, false, true},
        {"holding two", 2, false, false},
        {"a reef listed first", 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        MonsterWorld w;
        for (std::size_t i = 0; i < row.held; ++i)
            w.scene.script.held.emplace_back(monster_id, Treasure{1, 0, 5});
        // Id 10 sorts ahead of the chest's 40. This row holds no treasure, so only the reef can be
        // what prevents the pick-up.
        if (row.reef_first) w.lying(ObjectId{10}, 602, {5, 5});
        Object& chest = w.building(ObjectId{40}, 700, std::nullopt, {5, 5}, false);
        chest.treasure = Treasure{4, 0, 9};
        // Reef and chest were added after the monster though their ids are lower. The chest is
        // filled in first, since sorting may move objects and leave the reference pointing at
        // another.
        w.keep_sorted();
        sea_monster_step(w.scene, w.index(), w.monster, SeaMonsterState::Rising, w.data, w.images);
        EXPECT_EQ(find_object(w.scene.objects, ObjectId{40}).has_value(), !row.picked);
        if (row.picked) {
            EXPECT_EQ(w.scene.script.held.back(),
                      (std::pair<ObjectId, Treasure>{monster_id, Treasure{4, 0, 9}}));
            EXPECT_EQ(w.scene.tick.sound_events.back().name, "trea2");
        }
    }
}

TEST(MonsterPath, NextCellTowardTheGoal) {
    MonsterWorld w;
    // Five cells off: no neighbour lies within 2 of the goal.
    EXPECT_EQ(monster_path_step(w.scene, monster_id, w.monster, {10, 5}, {5, 5}), std::nullopt);
    // Two east: the first candidate nearer than (4, 4) searching from the
    // last; the neighbour order ends (1, 1), (1, 0), (1, -1), (0, -1).
    EXPECT_EQ(monster_path_step(w.scene, monster_id, w.monster, {7, 5}, {5, 5}), (Cell{6, 4}));
    // With the area ending at x = 5 nothing eastward remains.
    w.monster.area = CellRect::from_corners(0, 0, 5, 31);
    // The area includes its far corner, so x = 5 is still allowed and x = 6 is not. Some step must
    // still be found, but which one is left open.
    auto step = monster_path_step(w.scene, monster_id, w.monster, {7, 5}, {5, 5});
    ASSERT_TRUE(step);
    EXPECT_LE(step->x, 5);
    // A ship in the way blocks its cell.
    w.monster.area = CellRect::from_corners(0, 0, 31, 31);
    w.ship(ObjectId{1}, 2, human, cell_centre(6), cell_centre(4));
    // With (6, 4) taken, the search goes on to the next offset back, (1, 0), which gives (6, 5).
    EXPECT_EQ(monster_path_step(w.scene, monster_id, w.monster, {7, 5}, {5, 5}), (Cell{6, 5}));
}

TEST(MonsterCellFree, TerrainObjectsAndTreasure) {
    MonsterWorld w;
    Scene& scene = w.scene;
    // The monster does not block its own cell, but the same cell is refused when asked for under
    // id 99.
    EXPECT_TRUE(monster_cell_free(scene, monster_id, 5, 5, true, false));
    EXPECT_FALSE(monster_cell_free(scene, ObjectId{99}, 5, 5, true, false));
    // Off the map is refused even with both flags off.
    EXPECT_FALSE(monster_cell_free(scene, monster_id, -1, 5, false, false));
    for (std::uint32_t bits : {0x08U, 0x40U, 0x80U}) {
        // Words run row by row, so cell (3, 3) is word 3 + 3 * 32 = 99. Any one of the three bits
        // is enough to block it.
        scene.map.terrain.words[3 + 3 * 32] = bits;
        EXPECT_FALSE(monster_cell_free(scene, monster_id, 3, 3, false, false));
    }
    // Bits 0x10 and 0x20 do not block, so a nonzero word alone does not close a cell.
    scene.map.terrain.words[3 + 3 * 32] = 0x30;
    EXPECT_TRUE(monster_cell_free(scene, monster_id, 3, 3, false, false));
    // A treasure, then a sheep, on (8, 8): free only when treasure is allowed.
    w.building(ObjectId{60}, 700, std::nullopt, {8, 8}, false);
    w.lying(ObjectId{61}, 702, {8, 8});
    w.keep_sorted();
    EXPECT_TRUE(monster_cell_free(scene, monster_id, 8, 8, true, true));
    EXPECT_FALSE(monster_cell_free(scene, monster_id, 8, 8, true, false));
    // With the first flag off, the objects on the cell are not counted, so it is free even though
    // treasure is not allowed.
    EXPECT_TRUE(monster_cell_free(scene, monster_id, 8, 8, false, false));
}

// The name is UMON, then the kind, a digit for the state and the heading: kind 2 rising at heading
// 5 gives 2, 1, 5. Attacking and resting share digit 3, and dying ignores both kind and heading.
TEST(SeaMonsterPictures, NamesAndHeadings) {
    EXPECT_EQ(monster_animation(SeaMonsterState::Moving, 2, 5), "UMON205");
    EXPECT_EQ(monster_animation(SeaMonsterState::Rising, 2, 5), "UMON215");
    EXPECT_EQ(monster_animation(SeaMonsterState::Striking, 0, 0), "UMON020");
    EXPECT_EQ(monster_animation(SeaMonsterState::Attacking, 3, 7), "UMON337");
    EXPECT_EQ(monster_animation(SeaMonsterState::Resting, 3, 7), "UMON337");
    EXPECT_EQ(monster_animation(SeaMonsterState::Dying, 3, 7), "UMON040");
    struct Row {
        Cell to;
        std::uint8_t heading;
    };
    // Headings run anticlockwise from east in eighths, with y growing southward. The same cell
    // gives 0, and distance does not matter: (9, 1) is 4 east and 4 north, heading 1 just like (6,
    // 4).
    const Row rows[] = {{{6, 5}, 0}, {{6, 4}, 1}, {{5, 4}, 2}, {{4, 4}, 3}, {{4, 5}, 4},
                        {{4, 6}, 5}, {{5, 6}, 6}, {{6, 6}, 7}, {{5, 5}, 0}, {{9, 1}, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(monster_heading({5, 5}, row.to), row.heading);
}

TEST(SeaMonsterPhase, ANewRecordFromTheMapWords) {
    MonsterWorld w;
    Object& m = w.get(monster_id);
    m.x = cell_centre(1);
    m.y = cell_centre(1);
    m.record.fields.assign(16, 0);
    m.record.fields[0] = 507;
    m.record.fields[11] = 3;
    m.record.fields[12] = 2;
    m.record.fields[10] = 7;
    m.record.fields[15] = 9;
    // A time step of 0 creates the record without advancing it, so now is still 0 below. Words 11
    // and 12 are the area's half sizes around (1, 1): x runs from -2, cut to 0, up to 4, and y
    // from -1, cut to 0, up to 3.
    step_sea_monster_records(w.scene, 0.0F, w.data, w.images);
    const SeaMonster& r = w.scene.combat.sea_monster_states.at(monster_id);
    EXPECT_EQ(r.area, CellRect::from_corners(0, 0, 4, 3));
    EXPECT_EQ(r.mode, SeaMonsterMode::Strong);
    EXPECT_FALSE(r.must_move);
    EXPECT_EQ(r.kind, 0U);
    RngState rng{id_seed(monster_id, 0x62CB31C5U) + 12345U};
    // The remainder is 0 to 75, so the wait lies between 50 and 125. draw advances rng in place,
    // so the comparison after it also shows that creation draws just once.
    std::uint32_t wait = 50 + draw(rng) % 76;
    EXPECT_EQ(r.rng, rng);
    EXPECT_EQ(r.wait, wait);
    EXPECT_GE(r.wait, 50U);
    EXPECT_LE(r.wait, 125U);
    EXPECT_EQ(r.now, 0U);
}

struct Hunt {
    RngState rng{};
    Cell cell{};
    std::optional<Prey> prey;
    std::uint32_t steps_to_prey = 0;
};

Hunt hunt() {
    MonsterWorld w;
    Object& m = w.get(monster_id);
    m.record.fields.assign(16, 0);
    m.record.fields[0] = 507;
    m.record.fields[13] = 2;
    m.record.fields[14] = 2;
    m.record.fields[15] = 2;
    w.ship(ObjectId{1}, 4, human, cell_centre(7), cell_centre(5));
    Hunt out;
    for (std::uint32_t t = 0; t < 300; ++t) {
        step_sea_monster_records(w.scene, 0.04F, w.data, w.images);
        const SeaMonster& r = w.scene.combat.sea_monster_states.at(monster_id);
        // Only the first prey is kept, as the record goes on changing during the remaining calls.
        // It must appear on the very step at which the wait runs out.
        if (r.prey && !out.prey) {
            out.prey = r.prey;
            out.steps_to_prey = r.now;
            EXPECT_EQ(r.now, r.wait);
        }
    }
    out.rng = w.scene.combat.sea_monster_states.at(monster_id).rng;
    out.cell = position_cell(w.get(monster_id));
    return out;
}

TEST(SeaMonsterPhase, AMonsterHuntsTheEnemyShipInReach) {
    Hunt first = hunt();
    ASSERT_TRUE(first.prey);
    EXPECT_EQ(first.prey->kind, PreyKind::Ship);
    EXPECT_EQ(first.prey->cell, (Cell{7, 5}));
    // The same cell the path test finds for a goal of (7, 5) from (5, 5).
    EXPECT_EQ(first.prey->from, (Cell{6, 4}));
    // It closed in and then moved onto the ship's cell after its attack.
    EXPECT_EQ(first.cell, (Cell{7, 5}));
    // A fresh world must replay exactly: an equal generator state at the end means the second hunt
    // made the same draws.
    Hunt second = hunt();
    EXPECT_EQ(second.rng, first.rng);
    EXPECT_EQ(second.steps_to_prey, first.steps_to_prey);
}

} // namespace
} // namespace saltmarch
