// Sheep in their pens and the shoals of the fish zones, with the generator
// each draws from checked after the step.

#include "game/scene/ambient/sheep.hpp"
#include "game/scene/ambient/shoals.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

// The record carries what step_flocks makes the flock from: the pen's cell in words 4 and 5 and
// the number of sheep in word 7.
Object& flock(Small& s, std::uint32_t count, Cell pen = {3, 2}) {
    Object& o = s.add(ObjectKind{ObjectKind::Sheep{}}, 702, std::nullopt, pen, false);
    o.record.fields = {
        702, 0,    0, 0, static_cast<std::uint32_t>(pen.x), static_cast<std::uint32_t>(pen.y),
        0,   count};
    return o;
}

TEST(Sheep, ALoneSheepIsMadeWithFiveDraws) {
    Small s;
    const ObjectId id = flock(s, 0).id; // 0 sheep count as one
    const std::uint32_t s0 = 99;
    s.scene.tick.gull_rng = RngState{s0};
    step_flocks(s.scene, 0.04F);
    ASSERT_EQ(s.scene.tick.flocks[id].sheep.size(), 1U);
    const FlockSheep& sheep = s.scene.tick.flocks[id].sheep[0];
    const std::int32_t c = static_cast<std::int32_t>(test::lcg_value(s0, 1) % 4);
    const std::int32_t r = static_cast<std::int32_t>(test::lcg_value(s0, 2) % 4);
    EXPECT_EQ(sheep.col, c);
    EXPECT_EQ(sheep.row, r);
    EXPECT_EQ(sheep.heading, test::lcg_value(s0, 3) % 8);
    // Integer division drops the fraction: a remainder of 0 gives 1 + 1250 / 100 = 13 and 50 gives
    // 1 + 2500 / 100 = 26, so the first idling falls at step 13 to 26. The move time below runs
    // from 126 to 251 in the same way.
    EXPECT_EQ(sheep.idle_at, 1 + (25 * (test::lcg_value(s0, 4) % 51) + 1250) / 100);
    EXPECT_EQ(sheep.move_at, 1 + (250 * (test::lcg_value(s0, 5) % 51) + 12500) / 100);
    // A cell of 64 pixels is split into 4 by 4 sub-cells of 16, and a sheep stands at the centre
    // of one: with c = 2 in pen column 3, x = 192 + 32 + 8 = 232.
    EXPECT_EQ(sheep.x, static_cast<float>(3 * 64 + c * 16 + 8));
    EXPECT_EQ(sheep.y, static_cast<float>(2 * 64 + r * 16 + 8));
    EXPECT_EQ(s.scene.tick.flocks[id].pen[static_cast<std::size_t>(c + r * 4)], 1);
    // Too early to idle or walk: the step draws nothing more.
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 5));
}

TEST(Sheep, AFullPenNeverWalks) {
    Small s;
    const ObjectId id = flock(s, 20).id;
    for (int i = 0; i < 600; ++i)
        step_flocks(s.scene, 0.04F);
    const Flock& f = s.scene.tick.flocks[id];
    // Twenty were asked for, but the pen has 4 x 4 = 16 sub-cells and a sheep takes one to itself.
    ASSERT_EQ(f.sheep.size(), 16U);
    EXPECT_TRUE(std::all_of(f.pen.begin(), f.pen.end(), [](std::uint8_t b) { return b == 1; }));
    for (const FlockSheep& sheep : f.sheep) {
        EXPECT_FALSE(sheep.moving);
        // The first move time is at most 251, so a value above 500 shows that a refused walk still
        // sets a new time.
        EXPECT_GT(sheep.move_at, 500U); // drawn anew at every attempt
    }
}

TEST(Sheep, StepsOfTheirOwnAndAWalkThatFreesItsSubCellOnTheWay) {
    Small s;
    // Walking animations of three frames: 4 pixels a frame.
    for (auto& direction : s.scene.sprites.sheep_by_direction)
        direction[1] = std::make_shared<const Animation>(Animation(3, Frame{}));
    const ObjectId id = flock(s, 1, {0, 0}).id;
    step_flocks(s.scene, 0.1F);
    // 0.1 s holds two whole steps of 0.04 s; the 0.02 s left over waits in the accumulator for the
    // next call.
    EXPECT_EQ(s.scene.tick.sheep_steps, 2U);
    EXPECT_NEAR(s.scene.tick.sheep_accumulator, 0.02F, 1e-6F);

    Flock& f = s.scene.tick.flocks[id];
    // The made flock is overwritten with one sheep that has just set out; the two marks are the
    // sub-cell it leaves and the one it has claimed.
    f.pen = {};
    f.pen[0] = 1;
    f.pen[1] = 1;
    f.sheep = {FlockSheep{.col = 0,
                          .row = 0,
                          .target_col = 1,
                          .target_row = 0,
                          .heading = 0,
                          .x = 8.0F,
                          .y = 8.0F,
                          .last = 0,
                          .moving = true}};
    const std::uint32_t s0 = s.scene.tick.gull_rng.value;
    // Drops the 0.02 s left over, so each call below starts with nothing carried and runs one
    // step.
    s.scene.tick.sheep_accumulator = 0.0F;
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        step_flocks(s.scene, 0.04F);
        xs.push_back(f.sheep[0].x);
        // The walk from 8 to 24 passes 16, the border between the two sub-cells. Whole pixels are
        // exact in a float, so == is enough here.
        if (f.sheep[0].x == 16.0F) {
            EXPECT_EQ(f.pen[0], 0); // left behind already
            EXPECT_EQ(f.sheep[0].col, 1);
            EXPECT_TRUE(f.sheep[0].moving);
        }
    }
    const FlockSheep& sheep = f.sheep[0];
    EXPECT_FALSE(sheep.moving);
    EXPECT_EQ(sheep.x, 24.0F); // the centre of sub-cell (1, 0)
    EXPECT_EQ(f.pen[1], 1);
    EXPECT_EQ(f.pen[0], 0);
    // Shows that the checks inside the loop ran; a walk that skipped 16 would otherwise pass them
    // unseen.
    EXPECT_NE(std::find(xs.begin(), xs.end(), 16.0F), xs.end());
    // The end of the walk draws the idle and the move delays.
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 2));
}

// An empty mask stands for all sea, so a map of land has to be passed as 64 zeros.
Small fish_sea(std::vector<std::uint8_t> sea = {}) {
    Small s;
    s.scene.map.masks.width = 8;
    s.scene.map.masks.height = 8;
    s.scene.map.masks.sea = sea.empty() ? std::vector<std::uint8_t>(64, 1) : sea;
    return s;
}

// The zone stands at cell (7, 7), outside the rectangle used below, so a shoal that moved can be
// told from one that stayed.
Object& zone(Small& s, std::vector<std::uint32_t> words, float remaining = 10.0F,
             std::uint32_t regrows = 0) {
    Object& o = s.add(ObjectKind{ObjectKind::FishZone{}}, 401, std::nullopt, {7, 7}, false);
    o.record.fields = std::move(words);
    o.deposit = Deposit{
        .resource = Resource::Fish, .remaining = remaining, .regrows = regrows, .refill = 10.0F};
    return o;
}

TEST(Shoals, AZoneSeenFirstStartsShownWithOneDraw) {
    Small s = fish_sea();
    const ObjectId id = zone(s, {401}).id;
    const std::uint32_t s0 = s.scene.tick.rng.value;
    step_shoals(s.scene, 0.0F);
    EXPECT_EQ(s.scene.tick.rng.value, test::lcg_after(s0, 1));
    // The remainder is 0 to 3, so a first showing lasts 1.32, 3.72, 6.12 or 8.52 s.
    EXPECT_EQ(s.scene.tick.shoals_shown[id],
              2.4F * static_cast<float>(test::lcg_value(s0, 1) % 4) + 1.32F);
    EXPECT_FALSE(s.scene.tick.shoals_up.contains(id));
    // The timers run on dt: half a second ends a short showing.
    s.scene.tick.shoals_shown[id] = 0.4F;
    const std::uint32_t s1 = s.scene.tick.rng.value;
    step_shoals(s.scene, 0.5F);
    EXPECT_FALSE(s.scene.tick.shoals_shown.contains(id));
    // The absence is 25 to 75 ticks of 0.04 s, so 1 to 3 s. The 0.1 s by which the showing was
    // overrun is not taken off it.
    EXPECT_EQ(s.scene.tick.shoals_gone[id],
              static_cast<float>(test::lcg_value(s1, 1) % 51 + 25) * 0.04F);
}

TEST(Shoals, AGoneShoalComesBackAtARandomSeaCell) {
    struct Row {
        const char* name;
        // Words 6 to 9 are the rectangle's column, row, width and height: {2, 3, 4, 2} covers
        // columns 2 to 5 and rows 3 and 4.
        std::vector<std::uint32_t> words;
        bool land;
        int tries; // draws spent on cells
    };
    const Row rows[] = {
        {"in its rectangle", {401, 0, 0, 0, 0, 0, 2, 3, 4, 2}, false, 1},
        {"short record: cell (0, 0)", {401, 0, 0, 0, 0, 0}, false, 1},
        {"rectangle on land", {401, 0, 0, 0, 0, 0, 2, 3, 4, 2}, true, 100},
    };
    for (const Row& row : rows) {
        Small s =
            fish_sea(row.land ? std::vector<std::uint8_t>(64, 0) : std::vector<std::uint8_t>{});
        Object& z = zone(s, row.words);
        const ObjectId id = z.id;
        s.scene.tick.shoals_gone[id] = 0.04F; // reaches exactly 0: back now
        const std::uint32_t s0 = s.scene.tick.rng.value;
        step_shoals(s.scene, 0.04F);
        // A try costs two draws, column then row, and one more sets the showing time: 3 draws when
        // the first cell is sea, 201 when 100 tries all hit land.
        EXPECT_EQ(s.scene.tick.rng.value, test::lcg_after(s0, 2 * row.tries + 1)) << row.name;
        const Object& moved = s.scene.objects.back();
        if (row.land) {
            EXPECT_EQ(moved.x, 7 * 64 + 32.0F) << row.name;
        } else if (row.words.size() < 7) {
            EXPECT_EQ(moved.x, 32.0F);
            EXPECT_EQ(moved.y, 32.0F);
        } else {
            EXPECT_EQ(moved.x, static_cast<float>(32 + 64 * (2 + test::lcg_value(s0, 1) % 4)));
            EXPECT_EQ(moved.y, static_cast<float>(32 + 64 * (3 + test::lcg_value(s0, 2) % 2)));
        }
        const float k = static_cast<float>(test::lcg_value(s0, 2 * row.tries + 1) % 4);
        // A return shows 1.32 s longer than a first showing: k = 1 gives 5.04 s. The grouping
        // matters, as float sums round at each addition and the test asks for equality.
        EXPECT_EQ(s.scene.tick.shoals_shown[id], (2.4F * k + 1.32F) + 1.32F) << row.name;
        EXPECT_EQ(s.scene.tick.shoals_up[id], 0.0F);
        EXPECT_FALSE(s.scene.tick.shoals_gone.contains(id));
    }
}

TEST(Shoals, AFishedOutZoneRetiresWhenItsShoalWouldReturn) {
    for (std::uint32_t regrows : {0U, 2U}) {
        Small s = fish_sea();
        const ObjectId id = zone(s, {401}, 0.0F, regrows).id;
        s.scene.tick.shoals_gone[id] = 0.01F;
        const std::uint32_t s0 = s.scene.tick.rng.value;
        step_shoals(s.scene, 0.04F);
        // An unchanged generator shows that the empty deposit is noticed before a cell or a time
        // is drawn.
        EXPECT_EQ(s.scene.tick.rng.value, s0);
        EXPECT_FALSE(s.scene.tick.shoals_shown.contains(id));
        if (regrows == 0) {
            EXPECT_TRUE(s.scene.objects.empty());
        } else {
            ASSERT_EQ(s.scene.objects.size(), 1U);
            // With regrowths left the object stays and its deposit moves into dormant; the count
            // of 2 is not yet spent.
            EXPECT_FALSE(s.scene.objects[0].deposit);
            ASSERT_TRUE(s.scene.objects[0].dormant);
            EXPECT_EQ(s.scene.objects[0].dormant->second, 0.0F);
            EXPECT_EQ(s.scene.objects[0].dormant->first.regrows, 2U);
        }
    }
}

} // namespace
} // namespace saltmarch
