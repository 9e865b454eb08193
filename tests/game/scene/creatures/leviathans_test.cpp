// Leviathans on the synthetic world: the table of move preferences, the
// weighted moves inside their bounds, their pictures by state, the treasures
// they carry, and their cycle through the tick phase, tick by tick.

#include "game/scene/creatures/leviathans.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace saltmarch {
namespace {

using test::greek_owner;

// Rows 0 to 7 go by heading, an eighth of a turn apart from east through north, so row 1 is
// north-east and row 4 west; row 8 weighs each cell 1. Three rows are spelled out in full, and the
// loop below ties the rest to them by sorting, turning and mirroring, so a changed figure in one
// row has to be carried through the others.
TEST(LeviathanWeights, TheRowsTurnTheEastwardRow) {
    const LeviathanWeights east{1,  1,  2, 5, 10, 1,  1,  2, 10, 15, 1, 1, 2,
                                20, 20, 1, 1, 2,  10, 15, 1, 1,  2,  5, 10};
    const LeviathanWeights west{10, 5, 2,  1,  1, 15, 10, 2,  1, 1, 20, 20, 2,
                                1,  1, 15, 10, 2, 1,  1,  10, 5, 2, 1,  1};
    const LeviathanWeights north_east{2,  5,  10, 15, 20, 1, 2, 10, 20, 15, 1, 1, 2,
                                      10, 10, 1,  1,  1,  2, 5, 1,  1,  1,  1, 2};
    EXPECT_EQ(leviathan_weight_rows[0], east);
    EXPECT_EQ(leviathan_weight_rows[4], west);
    EXPECT_EQ(leviathan_weight_rows[1], north_east);
    EXPECT_TRUE(std::all_of(leviathan_weight_rows[8].begin(), leviathan_weight_rows[8].end(),
                            [](std::uint32_t w) { return w == 1; }));
    // The 25 weights cover the steps from -2 to 2 on both axes, with dx running fastest. One cell
    // east, (1, 0), is index 3 + 5 * 2 = 13, which holds 20 in the eastward row; standing still is
    // index 12.
    auto at = [](std::size_t row, int dx, int dy) {
        return leviathan_weight_rows[row][static_cast<std::size_t>((dx + 2) + 5 * (dy + 2))];
    };
    for (std::size_t r = 0; r < 8; ++r) {
        // Every row holds the same figures, and leans hardest toward its
        // heading (y grows southward).
        LeviathanWeights sorted = leviathan_weight_rows[r];
        LeviathanWeights base = east;
        std::sort(sorted.begin(), sorted.end());
        std::sort(base.begin(), base.end());
        EXPECT_EQ(sorted, base) << r;
        // The order of these steps is the numbering of the headings: even numbers are the straight
        // ones, odd numbers the diagonals.
        constexpr std::array<std::pair<int, int>, 8> heading{
            {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
        EXPECT_EQ(at(r, heading[r].first, heading[r].second), 20U) << r;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                // Two eighths further on is a quarter turn.
                EXPECT_EQ(at((r + 2) % 8, dx, dy), at(r, -dy, dx)) << r << dx << dy;
                // Each row is its own mirror across its heading.
                const auto [hx, hy] = heading[r];
                // The cell is reflected across the line of the heading: twice its projection on
                // that line, less the cell itself. For north-east, (1, -1), the cell (2, 0) has
                // dot 2 and n2 2, so it maps to (2 - 2, -2 - 0) = (0, -2), and both weigh 10. As
                // n2 is 1 for a straight heading and 2 for a diagonal, the divisions leave no
                // remainder.
                const int dot = dx * hx + dy * hy;
                const int n2 = hx * hx + hy * hy;
                const int mx = (2 * dot * hx) / n2 - dx;
                const int my = (2 * dot * hy) / n2 - dy;
                if ((2 * dot * hx) % n2 == 0 && (2 * dot * hy) % n2 == 0) {
                    EXPECT_EQ(at(r, dx, dy), at(r, mx, my)) << r << dx << dy;
                }
            }
    }
}

// A heading follows the signs of the step and not its length, so (2, 1) counts as south-east, 7; a
// step of (0, 0) returns the third argument, which keeps the old heading.
TEST(LeviathanPieces, HeadingsLayersAndRows) {
    EXPECT_EQ(leviathan_heading(0, -1, 5), 2);
    EXPECT_EQ(leviathan_heading(-1, -1, 5), 3);
    EXPECT_EQ(leviathan_heading(2, 1, 5), 7);
    EXPECT_EQ(leviathan_heading(0, 0, 5), 5);
    EXPECT_EQ(leviathan_layers(20, 100), 15U);
    // The change from 3 to 1 falls just above three quarters: 75 of 100 still gives 3, 76 gives 1.
    // A second figure of 0 must give 1 as well, without being divided by.
    EXPECT_EQ(leviathan_layers(75, 100), 3U);
    EXPECT_EQ(leviathan_layers(76, 100), 1U);
    EXPECT_EQ(leviathan_layers(5, 0), 1U);
    EXPECT_EQ(leviathan_row(LeviathanState::Surface), 0U);
    EXPECT_EQ(leviathan_row(LeviathanState::ComingUp), 1U);
    EXPECT_EQ(leviathan_row(LeviathanState::Under), 2U);
    EXPECT_EQ(leviathan_row(LeviathanState::WaitingBelow), 9U);
}

// The order of the members matters: the scene is built from the game and the sprite tables, and
// members are initialised in the order they are declared, so both must stand before it.
struct LeviathanWorld {
    std::unique_ptr<test::SyntheticGame> game;
    SpriteTables sprites;
    Scene scene;
    ObjectId zone = no_object;

    // The rows should hold an 'L' where the zone is to lie. The zone is then found by its class,
    // 402; if no such object exists, zone stays no_object and the lookups by it have nothing to
    // find.
    explicit LeviathanWorld(std::vector<std::string> rows, std::map<char, test::Thing> things = {},
                            char ground = 0)
        : game(std::make_unique<test::SyntheticGame>(
              test::MissionText{.map = std::move(rows),
                                .things = with_zone(std::move(things), ground),
                                .sides = {test::human_side(greek_owner)}})),
          scene(test::world_scene(*game, sprites, "test")) {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == 402) zone = o.id;
    }
    static std::map<char, test::Thing> with_zone(std::map<char, test::Thing> things, char ground) {
        // Life 60000 of 60000, row 8 (even weights), shown again up to twice.
        test::Thing z = test::whales(5);
        z.words[5] = 60000;
        z.words[6] = 60000;
        z.words[13] = 8;
        z.words[39] = 2;
        z.length = 41;
        z.ground = ground;
        // This replaces an 'L' the caller may have passed, so the zone has the same words in each
        // test and differs only in its ground.
        things['L'] = z;
        return things;
    }
    // The clock moves on before the step, so waits are measured against the new tick. Nothing but
    // the leviathan step is called, which keeps the rest of the scene's tick out of these tests.
    void phase() {
        scene.tick.ticks += 1;
        step_leviathan_records(scene, game->data, sprites);
    }
    // Call phase() at least once before this: the record is made there from the zone, and at()
    // throws while there is none.
    Leviathan& whale() { return scene.combat.leviathans.at(zone); }
    // The position is looked up afresh by id, because treasures picked up or dropped change the
    // object list and an index kept from earlier could then point at another object.
    std::size_t index() const { return *find_object(scene.objects, zone); }
    std::size_t heard(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                          [&](const SoundEvent& e) { return e.name == name; }));
    }
};

// The zone is at (3, 2) on a map of 7 by 5, so the 25 cells within two steps, x 1 to 5 and y 0 to
// 4, lie on the map and are open water.
const std::vector<std::string> open_rows{
    "~~~~~~~", "~~~~~~~", "~~~L~~~", "~~~~~~~", "~~~~~~~",
};

TEST(LeviathanCycle, ARecordIsMadeFromTheZoneAndSurfacesAfterItsPause) {
    LeviathanWorld w(open_rows);
    w.phase();
    ASSERT_TRUE(w.scene.combat.leviathans.contains(w.zone));
    // A second generator with the same seed runs beside the record's own. Each expected value is
    // drawn from it in the order the code draws, so one draw more, fewer or out of turn shows up
    // where the two are compared.
    RngState lcg{id_seed(w.zone, *w.scene.tick.rnd_init)};
    // The remainder is 0 to 50, so the pause is 25 to 75 ticks.
    const std::uint32_t pause = 25 + draw(lcg) % 51;
    {
        const Leviathan& l = w.whale();
        EXPECT_EQ(l.state, LeviathanState::WaitingBelow);
        EXPECT_TRUE(l.in_slot);
        EXPECT_EQ(l.cell, (Cell{3, 2}));
        EXPECT_EQ(l.wait, pause);
        EXPECT_EQ(l.lcg, lcg);
        EXPECT_EQ(l.max_life, 60000);
        EXPECT_EQ(l.shows, 2);
        // No half-size words: the whole map.
        EXPECT_EQ(l.bounds, CellRect::from_corners(0, 0, 6, 4));
        EXPECT_EQ(l.weights, leviathan_weight_rows[8]);
    }
    const std::uint32_t since = w.whale().since;
    // The loop stops one tick short of the end of the pause, to show that the leviathan does not
    // rise early. With since 1 and a pause of 25 it ends at tick 25, and the next phase, at tick
    // 26, brings the move.
    while (w.scene.tick.ticks < since + pause - 1) {
        w.phase();
        ASSERT_EQ(w.whale().state, LeviathanState::WaitingBelow);
    }
    w.phase();
    // The move: 25 free cells of weight 1, one draw below 26.
    const std::uint32_t t = draw(lcg) % 26;
    // The draw is 0 to 25 and the first running sum that reaches it wins, so 0 and 1 both take the
    // first cell. Cells are counted column by column: a draw of 13 gives pick 12, dx 12 / 5 - 2 =
    // 0 and dy 12 % 5 - 2 = 0, which is the cell it is already in.
    const std::size_t pick = t == 0 ? 0 : t - 1;
    const int dx = static_cast<int>(pick / 5) - 2;
    const int dy = static_cast<int>(pick % 5) - 2;
    Leviathan& l = w.whale();
    EXPECT_EQ(l.state, LeviathanState::Surface);
    EXPECT_EQ(l.cell, (Cell{3 + dx, 2 + dy}));
    EXPECT_EQ(l.heading, leviathan_heading(dx, dy, 0));
    // Odd headings are diagonal: they sound once and have a delay of 1, while the even, straight
    // ones are silent and have a delay of 2.
    EXPECT_EQ(w.heard("kit4"), l.heading % 2 == 1 ? 1U : 0U);
    EXPECT_TRUE(l.picture);
    EXPECT_EQ(w.scene.objects[w.index()].frames.size(), 4U);
    EXPECT_EQ(l.delay, l.heading % 2 == 0 ? 2U : 1U);
    EXPECT_EQ(l.lcg, lcg);
    EXPECT_EQ(w.scene.objects[w.index()].x, cell_centre(3 + dx));
    // One loop of the surface picture, then it rests below with a new pause.
    for (int k = 0; k < 20 && w.whale().state == LeviathanState::Surface; ++k)
        w.phase();
    EXPECT_EQ(w.whale().state, LeviathanState::WaitingBelow);
    EXPECT_FALSE(w.whale().picture);
    // This draw also advances the test's generator, so it has to come before the comparison of the
    // two states below.
    EXPECT_EQ(w.whale().wait, 25 + draw(lcg) % 51);
    EXPECT_EQ(w.whale().lcg, lcg);
}

// The world's leviathan masks are opaque in their left half only: the
// surfaced leviathan is hit where its shown mask is set, inside its box.
TEST(LeviathanMasks, AHitFindsTheMasksOpaquePixelsOfTheSurfacedLeviathan) {
    LeviathanWorld w(open_rows);
    // The record is checked for first, since whale() throws without one. The limit of 200 phases
    // leaves room for the longest pause, 75 ticks, and ends the loop if the leviathan never
    // surfaces.
    for (int t = 0; t < 200 && (!w.scene.combat.leviathans.contains(w.zone) ||
                                w.whale().state != LeviathanState::Surface);
         ++t)
        w.phase();
    ASSERT_EQ(w.whale().state, LeviathanState::Surface);
    const auto masks = w.scene.combat.creature_masks.at(w.zone);
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(masks->size(), 4U);
    const Leviathan& l = w.whale();
    // The surface picture, 64 × 32, from the top-left corner of its cell.
    const std::int32_t left = 64 * l.cell.x;
    // A cell is 64 pixels each way, so a picture 32 high fills only the upper half of it.
    const std::int32_t top = 64 * l.cell.y;
    struct Case {
        std::int32_t x;
        std::int32_t y;
        bool hit;
    };
    // The cases sit on the edges: column 31 is the last opaque one and 32 the first clear one,
    // while row 32 and column -1 are already outside the box.
    for (const Case& c : {Case{left, top, true}, Case{left + 31, top + 31, true},
                          Case{left + 32, top, false}, Case{left + 63, top + 20, false},
                          Case{left, top + 32, false}, Case{left - 1, top, false}}) {
        EXPECT_EQ(whale_mask_hit(w.scene, w.zone, c.x, c.y), c.hit)
            << c.x - left << "," << c.y - top;
    }
    // Below the surface the box starts 5 rows lower.
    Scene under = w.scene;
    // The state is changed in a copy, so the surfaced scene stays as it was. The masks are the
    // same in both, and only the start of the box moves: row 4 is above it, row 5 is its first.
    under.combat.leviathans.at(w.zone).state = LeviathanState::Under;
    EXPECT_FALSE(whale_mask_hit(under, w.zone, left, top + 4));
    EXPECT_TRUE(whale_mask_hit(under, w.zone, left, top + 5));
}

TEST(LeviathanCycle, AKilledLeviathanDivesComesUpForItsCatchAndIsGoneAfterItsShows) {
    LeviathanWorld w(open_rows);
    w.phase();
    Leviathan& l = w.whale();
    // Life 0, the wish to come up and a spent wait are set by hand, so that the very next phase
    // takes the branch for a killed leviathan instead of an ordinary move.
    l.life = 0;
    l.comes_up = true;
    l.wait = 0;
    w.phase();
    EXPECT_EQ(l.state, LeviathanState::Diving);
    EXPECT_EQ(l.heading, 0);
    EXPECT_EQ(w.heard("prote1"), 1U);
    EXPECT_EQ(w.scene.objects[w.index()].frames.size(), 4U);
    for (int k = 0; k < 20 && l.state == LeviathanState::Diving; ++k)
        w.phase();
    ASSERT_EQ(l.state, LeviathanState::Under);
    EXPECT_GE(l.wanted, 40);
    EXPECT_LE(l.wanted, 80);
    EXPECT_EQ(l.delay, 3U);
    EXPECT_EQ(w.scene.objects[w.index()].frames.size(), 6U);
    // The zone holds catch: it comes up again, the dive played backward.
    ASSERT_TRUE(w.scene.objects[w.index()].deposit);
    // A catch above 0 is what brings a dead leviathan up again, so the amount is set here and does
    // not depend on what the zone began with.
    w.scene.objects[w.index()].deposit->remaining = 5.0F;
    for (int k = 0; k < 2000 && l.state == LeviathanState::Under; ++k)
        w.phase();
    ASSERT_EQ(l.state, LeviathanState::ComingUp);
    EXPECT_FALSE(l.forward);
    // The four dive pictures are numbered 0 to 3, so playing them backward starts at 3 and ends at
    // 0.
    EXPECT_EQ(l.first, 3);
    EXPECT_EQ(l.end, 0);
    for (int k = 0; k < 20 && l.state == LeviathanState::ComingUp; ++k)
        w.phase();
    EXPECT_EQ(l.state, LeviathanState::WaitingBelow);
    // Dead and not coming up: it leaves its slot and waits to come back.
    l.wait = 0;
    w.phase();
    EXPECT_EQ(l.state, LeviathanState::WaitingToMove);
    EXPECT_FALSE(l.in_slot);
    // The zone allows 2 shows, and setting shown to that number uses them up. The same state and
    // spent wait that led to WaitingToMove a moment ago now lead to Gone.
    l.shown = l.shows;
    l.state = LeviathanState::WaitingBelow;
    l.wait = 0;
    w.phase();
    EXPECT_EQ(l.state, LeviathanState::Gone);
}

TEST(LeviathanCycle, AfterAHundredFailedMovesItWaitsByItsF40) {
    for (std::int32_t f40 : {0, 9, 20}) {
        // Land all round: no cell it may come up in.
        LeviathanWorld w({".......", ".......", "...L...", ".......", "......."}, {}, '.');
        w.phase();
        Leviathan& l = w.whale();
        EXPECT_EQ(l.state, LeviathanState::Gone); // its centre is land
        // With its centre on land the record starts out as Gone, so it is put into Moving by hand
        // to reach the failing moves.
        l.state = LeviathanState::Moving;
        l.f40 = f40;
        const RngState before = l.lcg;
        for (int k = 0; k < 100; ++k)
            w.phase();
        EXPECT_EQ(l.loops, 100);
        RngState lcg = before;
        // Each failed move takes two draws although no cell can be chosen, so a hundred of them
        // advance the generator by 200.
        for (int k = 0; k < 200; ++k)
            draw(lcg);
        EXPECT_EQ(l.lcg, lcg);
        w.phase();
        EXPECT_EQ(l.state, LeviathanState::WaitingToMove);
        // The hundred failures leave the state alone; the phase after them changes it. f40 counts
        // from 0 to 9, so the waits are 27750 for 0 and 750 for 9, and 20 also gives 750, where
        // without the limit the sum would fall below zero.
        EXPECT_EQ(l.wait, static_cast<std::uint32_t>(27750 - 3000 * std::clamp(f40, 0, 9)));
    }
}

TEST(LeviathanMoves, OnlyCellsInsideTheBoundsAndTreasureWeighsTenfold) {
    LeviathanWorld w({"~~~~~~~", "~~~~~~~", "~~~LT~~", "~~~~~~~", "~~~~~~~"},
                     {{'T', test::treasure(3, 0, 10)}});
    w.phase();
    Leviathan& l = w.whale();
    // A one-row strip from its cell to the treasure's neighbour.
    l.bounds = CellRect::from_corners(3, 2, 5, 2);
    const RngState before = l.lcg;
    ASSERT_TRUE(leviathan_step(w.scene, w.index(), l));
    RngState lcg = before;
    // The weights add up to 12, so the draw is 0 to 12: 0 and 1 keep it in its cell, 2 to 11 take
    // it to the treasure and 12 takes it one cell beyond. A draw of 7, for one, ends at (4, 2).
    const std::uint32_t t = draw(lcg) % 13; // weights 1, 10, 1
    const int moved = t <= 1 ? 0 : t <= 11 ? 1 : 2;
    EXPECT_EQ(l.cell, (Cell{3 + moved, 2}));
    EXPECT_EQ(l.lcg, lcg);
    // Holding two treasures it does not enter the treasure's cell.
    l.cell = {3, 2};
    w.scene.script.held = {{w.zone, Treasure{1, 0, 0}}, {w.zone, Treasure{2, 0, 0}}};
    // The bounds shrink to the treasure's cell alone, so refusing it leaves no candidate and the
    // step must report failure with cell and heading untouched. This needs the treasure to be
    // still lying there: leviathan_step moves the leviathan but must not pick anything up.
    l.bounds = CellRect::from_corners(4, 2, 4, 2);
    const std::uint8_t heading = l.heading;
    EXPECT_FALSE(leviathan_step(w.scene, w.index(), l));
    EXPECT_EQ(l.cell, (Cell{3, 2}));
    EXPECT_EQ(l.heading, heading);
}

TEST(LeviathanTreasures, ItPicksOneUpOnTheSurfaceAndDropsWhatItHoldsWhenItDives) {
    LeviathanWorld w({"~~~~~~~", "~~~~~~~", "~~~LT~~", "~~~~~~~", "~~~~~~~"},
                     {{'T', test::treasure(3, 0, 10)}});
    w.phase();
    Leviathan& l = w.whale();
    l.cell = {4, 2};
    // The state is set directly, without a phase, so the pick-up seen here belongs to entering
    // Surface. The treasure passes from the object list to the held list and must not be in both.
    leviathan_set_state(w.scene, w.index(), l, LeviathanState::Surface, w.game->data, w.sprites);
    ASSERT_EQ(w.scene.script.held.size(), 1U);
    EXPECT_EQ(w.scene.script.held[0].first, w.zone);
    EXPECT_TRUE(std::none_of(w.scene.objects.begin(), w.scene.objects.end(), [](const Object& o) {
        return std::holds_alternative<ObjectKind::Treasure>(o.kind.value);
    }));
    w.scene.script.held.push_back({w.zone, Treasure{2, 0, 0}});
    // This entry belongs to another holder. Of the three held, the leviathan's two go back to the
    // map as objects and this one must stay held.
    w.scene.script.held.push_back({ObjectId{777}, Treasure{5, 0, 0}});
    leviathan_set_state(w.scene, w.index(), l, LeviathanState::Under, w.game->data, w.sprites);
    EXPECT_EQ(l.state, LeviathanState::Under);
    ASSERT_EQ(w.scene.script.held.size(), 1U);
    EXPECT_EQ(w.scene.script.held[0].first, ObjectId{777U});
    EXPECT_EQ(std::count_if(w.scene.objects.begin(), w.scene.objects.end(),
                            [](const Object& o) {
                                return std::holds_alternative<ObjectKind::Treasure>(o.kind.value);
                            }),
              2);
    // Hurried, it cannot go under: it comes up instead.
    l.hurried = true;
    leviathan_set_state(w.scene, w.index(), l, LeviathanState::Under, w.game->data, w.sprites);
    EXPECT_EQ(l.state, LeviathanState::ComingUp);
}

// One point of a blow costs 15 of life, rounded to a whole number: 2.5 * 15 = 37.5 takes 38. A
// third argument of 10, a negative blow and a leviathan without a picture each leave the life as
// it is. The picture flag decides this and not the state, which after one phase is still
// WaitingBelow.
TEST(LeviathanHits, ShotsCountInFifteenthsOnTheSurfaceOnly) {
    LeviathanWorld w(open_rows);
    w.phase();
    Leviathan& l = w.whale();
    l.picture = true;
    hit_leviathan(w.scene, w.zone, 0, 2.5F);
    EXPECT_EQ(l.life, 60000 - 38);
    hit_leviathan(w.scene, w.zone, 10, 50.0F);
    hit_leviathan(w.scene, w.zone, 0, -4.0F);
    EXPECT_EQ(l.life, 60000 - 38);
    l.picture = false;
    hit_leviathan(w.scene, w.zone, 0, 10.0F);
    EXPECT_EQ(l.life, 60000 - 38);
}

TEST(LeviathanCycle, AGoneZoneTakesItsRecordAndAHazardHurriesIt) {
    LeviathanWorld w({"~~~~~~~", "~W~~~~~", "~~~L~~~", "~~~~~~~", "~~~~~~~"},
                     {{'W', [] {
                           test::Thing t = test::thing(600, {}, 8);
                           t.ground = '~';
                           return t;
                       }()}});
    w.phase();
    Leviathan& l = w.whale();
    Cell pool{};
    // The hazard keeps its cell in its words 5 and 6, so the leviathan is placed by those and not
    // by the letter on the map.
    for (const Object& o : w.scene.objects)
        if (o.kind.class_id == 600)
            pool = {static_cast<std::int32_t>(o.word(5)), static_cast<std::int32_t>(o.word(6))};
    l.cell = pool;
    l.picture = true;
    l.state = LeviathanState::Surface;
    // With no loops done of five wanted, the surface state does not run out in this phase, and the
    // hurry can only come from the hazard's cell.
    l.loops = 0;
    l.wanted = 5;
    w.phase();
    EXPECT_TRUE(l.hurried);
    // Once the zone's object is gone, the next phase drops the record with it. From then on the
    // reference l is dangling, and index() has no object to find, so neither may be used.
    std::erase_if(w.scene.objects, [&](const Object& o) { return o.id == w.zone; });
    w.phase();
    EXPECT_TRUE(w.scene.combat.leviathans.empty());
}

} // namespace
} // namespace saltmarch
