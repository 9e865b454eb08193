/*
 * Checks the way from firing to aiming: flight time, arc, kind and sound of a launched shot, the
 * scatter of one fired at an object, and the points where shots leave and strike. Random numbers
 * come from two sources, the gull generator for scatter and a separate generator for each building
 * or ship, and the tests replay both on copies. The last tests compare TargetPlaces, which keeps
 * its findings between calls, with targets_in_rect, which walks the scene afresh and serves as the
 * reference answer.
 */
#include "game/scene/combat/shots.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace saltmarch {
namespace {

// Kind, target and aim stay unset. Without a kind, launch_shot picks one from the item.
ShotSpec spec_from(Point from, std::uint8_t item) {
    ShotSpec fired;
    fired.from = from;
    fired.item = item;
    return fired;
}

// An empty kind leaves the choice to the item. The flight is a number of 0.04 second steps, and an
// apex of 0 means a straight flight.
struct FlightCase {
    const char* name;
    std::optional<std::uint8_t> kind;
    std::uint8_t item;
    float distance;
    float flight;
    float apex;
};

TEST(LaunchShot, FlightTimesAndArcs) {
    // Steps are whole and never fewer than one in these cases: 200 / 40 = 5, while 10 pixels still
    // take one step. For kind 14, 26 / 13.5 is 1.9 and gives one step; a speed cut to 13 would
    // give two.
    const FlightCase cases[] = {
        {"straight, short: one step", std::nullopt, 0, 10.0F, 0.04F, 0.0F},
        {"straight: 200 px at 40 a step", std::nullopt, 0, 200.0F, 5 * 0.04F, 0.0F},
        // Kind 14 flies 13.5 pixels a step, not 13.
        {"straight at a fractional speed", 14, 0, 26.0F, 0.04F, 0.0F},
        {"arcing beyond 500 px", 6, 0, 1000.0F, 23 * 0.04F, 205.0F},
        {"arcing near", 2, 0, 5.0F, 3 * 0.04F, 2000.0F * 5.0F * 0.41F / 9000.0F},
        {"arcing with divisor 0", 18, 0, 100.0F, 148 * 0.04F, 5500.0F * 100.0F * 0.41F / 9000.0F},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Small s;
        ShotSpec fired = spec_from({100.0F, 100.0F}, c.item);
        fired.kind = c.kind;
        // The shot goes straight along x, so its length is exactly the distance of the case. Its
        // age is still 0, which is why the position checked below is the start.
        ASSERT_TRUE(launch_shot(s.scene, fired, {100.0F + c.distance, 100.0F}));
        const Shot& shot = s.scene.combat.shots.back();
        EXPECT_FLOAT_EQ(shot.flight, c.flight);
        EXPECT_FLOAT_EQ(shot.apex, c.apex);
        EXPECT_TRUE(shot.trail);
        EXPECT_FALSE(shot.volcanic);
        EXPECT_EQ(shot_position(shot), (Point{100.0F, 100.0F}));
    }
    Small s;
    ShotSpec bad = spec_from({0, 0}, 0);
    // A kind of 19 is refused: the call returns false and adds no shot. Kind 18 in the table above
    // is still accepted.
    bad.kind = 19;
    EXPECT_FALSE(launch_shot(s.scene, bad, {5, 5}));
    EXPECT_TRUE(s.scene.combat.shots.empty());
}

TEST(LaunchShot, KindsAndSoundsByItem) {
    struct Row {
        std::uint8_t item;
        bool flaming;
        std::uint8_t kind;
        std::uint8_t variant;
        const char* sound;
    };
    // The variant is not simply the flaming flag: items 9 and 255 get variant 1 without it, and
    // items 10 and 254 get 0 with it. A null sound means that no event at all may be made.
    const Row rows[] = {
        {0, true, 0, 1, "bas031"},    {4, false, 4, 0, "gastsn1"}, {9, false, 12, 1, "fir1"},
        {10, true, 13, 0, "thrcat1"}, {254, true, 9, 0, "cross1"}, {255, false, 10, 1, nullptr},
        {77, true, 8, 1, "thrbal1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int{r.item});
        Small s;
        ShotSpec fired = spec_from({10.0F, 20.0F}, r.item);
        fired.flaming = r.flaming;
        launch_shot(s.scene, fired, {300.0F, 20.0F});
        EXPECT_EQ(s.scene.combat.shots.back().letter, r.kind);
        EXPECT_EQ(s.scene.combat.shots.back().variant, r.variant);
        if (r.sound == nullptr) {
            EXPECT_TRUE(s.scene.tick.sound_events.empty());
        } else {
            ASSERT_EQ(s.scene.tick.sound_events.size(), 1U);
            // The sound is placed where the shot starts, not where it is going.
            EXPECT_EQ(s.scene.tick.sound_events[0], (SoundEvent{r.sound, 10.0F, 20.0F}));
        }
    }
    // A kind given outright settles sound and variant, even though the item is 0 each time.
    for (std::uint8_t kind = 14; kind <= 18; ++kind) {
        Small s;
        ShotSpec fired = spec_from({0, 0}, 0);
        fired.kind = kind;
        launch_shot(s.scene, fired, {90.0F, 0.0F});
        EXPECT_EQ(s.scene.tick.sound_events.at(0).name, "thrcat1");
        EXPECT_EQ(s.scene.combat.shots.back().variant, 0);
    }
    Small s;
    ShotSpec fired = spec_from({0, 0}, 0);
    fired.kind = 11;
    launch_shot(s.scene, fired, {90.0F, 0.0F});
    EXPECT_TRUE(s.scene.tick.sound_events.empty());
}

TEST(LaunchLobbedShot, ApexFromTheLobTable) {
    Small s;
    launch_lobbed_shot(s.scene, 7, 1, {50.0F, 50.0F}, {60.0F, 50.0F}, false);
    const Shot& shot = s.scene.combat.shots.back();
    // Compared exactly rather than nearly, because the apex is taken from a table and must come
    // through unchanged.
    EXPECT_EQ(shot.apex, 2.9700000286102295F);
    EXPECT_EQ(shot.flight, 1.0F);
    EXPECT_TRUE(shot.volcanic && shot.strikes && shot.flaming);
    // Unlike the shots of launch_shot above, which all leave a trail, this one has none, and it
    // makes no sound.
    EXPECT_FALSE(shot.trail);
    EXPECT_EQ(shot.item, 7);
    EXPECT_TRUE(s.scene.tick.sound_events.empty());
    // Half way the arc stands apex pixels above the line.
    Shot mid = shot;
    // The height is 4 × apex × t × (1 - t), which at t = 0.5 is the apex itself. An age past the
    // flight time, such as 3.0 below, holds the shot at its end point.
    mid.age = 0.5F;
    EXPECT_EQ(shot_position(mid), (Point{55.0F, 50.0F - shot.apex}));
    mid.age = 3.0F;
    EXPECT_EQ(shot_position(mid), (Point{60.0F, 50.0F}));
}

TEST(ShootAtObject, ScattersFromTheGullGeneratorUnlessItStrikes) {
    Small s;
    Object& target = s.ship(persian, {4, 4});
    ShotSpec fired = spec_from({10.0F, 10.0F}, 3);
    fired.target = target.id;
    const RngState gull = s.scene.tick.gull_rng;
    shoot_at_object(s.scene, fired);
    RngState g = gull;
    // The order of the draws counts: size then sign for x, then size then sign for y. Each size is
    // r % 33 + 16, so 16 to 48 pixels, and an odd second number makes it negative.
    const std::uint32_t r1 = draw(g), r2 = draw(g), r3 = draw(g), r4 = draw(g);
    EXPECT_EQ(s.scene.tick.gull_rng, g);
    const auto mag = [](std::uint32_t r) { return static_cast<float>(r % 33 + 16); };
    const float dx = (r2 & 1U) ? -mag(r1) : mag(r1);
    const float dy = (r4 & 1U) ? -mag(r3) : mag(r3);
    EXPECT_EQ(s.scene.combat.shots.back().to, (Point{target.x + dx, target.y + dy}));

    fired.strikes = true;
    shoot_at_object(s.scene, fired);
    EXPECT_EQ(s.scene.combat.shots.back().to, (Point{target.x, target.y}));
    // A given aim is used as it stands, even for a shot that does not strike, and costs no draw.
    // The generator is therefore still where the first shot's four draws left it.
    fired.aim = Point{1.0F, 2.0F};
    fired.strikes = false;
    shoot_at_object(s.scene, fired);
    EXPECT_EQ(s.scene.combat.shots.back().to, (Point{1.0F, 2.0F}));
    EXPECT_EQ(s.scene.tick.gull_rng, g);
    // A target that is not in the scene launches nothing, even though the aim is still set, so the
    // count stays at three.
    fired.target = ObjectId{999};
    shoot_at_object(s.scene, fired);
    EXPECT_EQ(s.scene.combat.shots.size(), 3U);
}

TEST(ObjectRandom, GoldenStreams) {
    Small s;
    // Ids are handed out in order from 1, while object_random takes the index in the list, which
    // is one less: index 6 is id 7.
    s.building(55, greek, {1, 1}); // id 1
    s.building(56, greek, {2, 1}); // id 2
    s.building(52, greek, {3, 1}); // id 3, a fortress
    Object& sleeper = s.building(55, greek, {4, 1});
    sleeper.asleep = 0.3F;
    for (int i = 0; i < 3; ++i)
        s.building(55, greek, {5 + i, 1}); // ids 5-7
    // The first asker fixes the base for everyone.
    EXPECT_EQ(object_random(s.scene, 6).value, 0x501A0AF1U);
    // An object's starting state is its id times this base: 7 × 0x0B716F47 = 0x501A0AF1, as
    // checked above. The order of the calls matters, since the first one draws the base from the
    // scene's generator.
    EXPECT_EQ(s.scene.tick.rnd_init, 0x0B716F47U);
    EXPECT_EQ(s.scene.tick.rng.value, 0x6F47BDB6U);
    // The number drawn is the upper half of the new state, which is kept under the building's id
    // for the next call.
    EXPECT_EQ(next_object_random(s.scene, 6), 0xB1D2U);
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{7}).value, 0xB1D246D6U);
    // A fortress draws once more for its fire seed.
    EXPECT_EQ(object_random(s.scene, 2).value, 0x955A39EAU);
    EXPECT_EQ(s.scene.objects[2].combat->fire.seed.value, 0x955AU);
    // A sleeper draws its wake-up time.
    const std::uint32_t seed4 = 4U * 0x0B716F47U;
    RngState st{seed4};
    const std::uint32_t v = draw(st);
    EXPECT_EQ(object_random(s.scene, 3), st);
    EXPECT_FLOAT_EQ(*s.scene.objects[3].asleep, static_cast<float>(v % 15) * 0.04F);
}

TEST(ImpactPoint, WithoutPicturesThePositionInsideTheMap) {
    Small s;
    s.scene.map.masks.width = 10;
    s.scene.map.masks.height = 10;
    Object& o = s.building(55, greek, {0, 0});
    o.x = -20.0F;
    o.y = 5000.0F;
    // Ten cells of 64 pixels make 640, so the last pixel is 639: y falls from 5000 to 639 and x
    // rises from -20 to 0. The building's generator is set up by this call even though there are
    // no pictures to choose a point on.
    EXPECT_EQ(impact_point(s.scene, 0, true), (Pixel{0, 639}));
    EXPECT_EQ(s.scene.combat.building_lcgs.size(), 1U);
}

TEST(LaunchPoint, AlongTheHull) {
    Small s;
    Object& ship = s.ship(greek, {2, 2}, 4);
    ship.ship->heading = 2;
    ship.ship->lcg = RngState{12345U};
    // No pictures: the box is the position without size, so the side rules
    // give the position and the centre line the class offsets.
    RngState st{12345U};
    const std::uint32_t r = draw(st);
    // The scatter along the hull is -9 to 10 pixels, from one draw of the ship's own generator.
    // The state after that draw must be stored back, or every shot would leave from the same spot.
    const auto s9 = static_cast<std::int32_t>(r % 20) - 9;
    EXPECT_EQ(launch_point(s.scene, 0, true), (Pixel{160 + 33, 160 - s9 + 28}));
    EXPECT_EQ(*s.scene.objects[0].ship->lcg, st);
    EXPECT_EQ(launch_point(s.scene, 0, false), (Pixel{160, 160}));
    s.scene.objects[0].ship->way = 20000;
    s.scene.objects[0].ship->move_state = MoveState::Halting;
    // Read again from the ship, since the calls above have moved the generator on. With way on and
    // the ship halting, the point shifts by 3 more pixels.
    st = *s.scene.objects[0].ship->lcg;
    const auto s2 = static_cast<std::int32_t>(draw(st) % 20) - 9;
    EXPECT_EQ(launch_point(s.scene, 0, true), (Pixel{193, 160 - s2 + 28 - 3}));
    Object& fort = s.building(52, greek, {1, 1});
    EXPECT_EQ(launch_point(s.scene, 1, true), (Pixel{96, 96}));
    EXPECT_FALSE(fort.ship);
}

TEST(TargetsInRect, TownsByTheirFourCellsRowByRow) {
    Small s;
    s.ship(persian, {5, 5});                // 0
    s.building(51, greek, {2, 2});          // 1
    s.ship(persian, {3, 3});                // 2: under the town, which came first
    Object& sunk = s.ship(persian, {4, 2}); // 3
    sunk.combat->hull = 0.0F;
    s.building(56, greek, {9, 9}); // 4: outside
    // The jam names its member by id, and id 1 is index 0. That ship is therefore listed twice
    // below, once at the jam's cell and once at its own.
    s.scene.combat.jams.push_back({.id = ObjectId{90}, .cell = {2, 4}, .members = {ObjectId{1}}});
    const auto list = targets_in_rect(s.scene, 2, 2, 6, 6);
    // Each entry is column, row and index in the object list. Cell (3, 3) belongs to the town,
    // index 1, and not to the ship on it, and the sunk ship at (4, 2) is missing.
    const std::vector<RectTarget> want{{2, 2, 1}, {3, 2, 1}, {2, 3, 1},
                                       {3, 3, 1}, {2, 4, 0}, {5, 5, 0}};
    EXPECT_EQ(list, want);
}

TEST(TargetPlaces, AnswerAsTheWalkDoesAfterEveryChange) {
    // Each change is made after the places were kept, and the kept places
    // must then answer every rect as a fresh walk does: a change of the
    // list is seen by the list, a change of an object's state by reading
    // the few objects near the rect.
    struct Row {
        const char* label;
        std::function<void(Small&)> change;
        // Whether the change moves the answer for the whole map.
        bool seen = true;
    };
    const Row rows[] = {
        {"nothing changed", [](Small&) {}, false},
        {"a ship joins in the rect", [](Small& s) { s.ship(persian, {4, 4}); }},
        {"a ship taken out past the list's members",
         [](Small& s) {
             // Going through the plain vector bypasses the list's own bookkeeping, and changed()
             // is not called here. The kept places must still notice that the list has become
             // shorter.
             auto& list = static_cast<std::vector<Object>&>(s.scene.objects);
             list.erase(list.begin());
         }},
        {"a ship taken out and another put in its place past the members",
         [](Small& s) {
             auto& list = static_cast<std::vector<Object>&>(s.scene.objects);
             Object moved = list.back();
             moved.id = ObjectId{70};
             moved.x = 4 * 64 + 10;
             moved.y = 3 * 64 + 10;
             list.front() = moved;
             // The list is as long as before, so its length gives nothing away, and a write
             // through the plain vector has to be reported by hand.
             s.scene.objects.changed();
         }},
        {"a building put in a ship's place through the plain vector",
         [](Small& s) {
             auto& list = static_cast<std::vector<Object>&>(s.scene.objects);
             Object made = list[4];
             made.id = ObjectId{71};
             made.cell = {5, 4};
             list[2] = made;
             s.scene.objects.changed();
         }},
        {"a ship moved and the list sorted",
         [](Small& s) {
             s.scene.objects[0].x = 2 * 64 + 5;
             s.scene.objects[0].y = 5 * 64 + 5;
             sort_objects(s.scene.objects);
         }},
        {"a ship sunk where it lies", [](Small& s) { s.scene.objects[0].combat->hull = 0.0F; }},
        {"a ship landed for repair where it lies",
         [](Small& s) {
             s.scene.objects[0].ship->landing = Landing{};
             s.scene.objects[0].ship->task = Task{Task::Repair{}};
         }},
        {"the town made a plain building where it stands",
         [](Small& s) {
             // The class is held in three places, and all are changed together so that the object
             // stays consistent. The list itself is untouched, so the places must read the new
             // class from the object.
             s.scene.objects[1].kind.value = ObjectKind::Building{56};
             s.scene.objects[1].kind.class_id = 56;
             s.scene.objects[1].record.fields = {56};
         }},
        {"a jam formed",
         [](Small& s) {
             // Jams are kept apart from the object list, so this change has to be seen without any
             // sign from that list.
             s.scene.combat.jams.push_back(
                 {.id = ObjectId{91}, .cell = {5, 2}, .members = {ObjectId{1}}});
         }},
        {"a monster joins",
         [](Small& s) { s.add(ObjectKind{ObjectKind::Monster{504}}, 504, std::nullopt, {3, 5}); },
         false},
    };
    // Besides ordinary rects there are a single cell, one with its corners reversed and one that
    // begins off the map.
    const std::array<std::array<std::int32_t, 4>, 6> rects{
        {{2, 2, 6, 6}, {0, 0, 12, 12}, {3, 3, 4, 4}, {3, 2, 5, 3}, {6, 6, 2, 2}, {-5, -5, 3, 3}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small s;
        s.ship(persian, {5, 5});                // 0
        s.building(51, greek, {2, 2});          // 1: a town of four cells
        s.ship(persian, {3, 3});                // 2: under the town, which came first
        Object& sunk = s.ship(persian, {4, 2}); // 3
        sunk.combat->hull = 0.0F;
        s.building(56, greek, {9, 9}); // 4
        s.add(ObjectKind{ObjectKind::Monster{506}}, 506, std::nullopt, {4, 5});
        s.scene.combat.jams.push_back(
            {.id = ObjectId{90}, .cell = {2, 4}, .members = {ObjectId{1}}});
        TargetPlaces places;
        // This first round makes the places keep their findings. Without it the second round would
        // build them after the change, and a stale answer could never show.
        for (const auto& [x0, y0, x1, y1] : rects)
            ASSERT_EQ(places.in_rect(s.scene, x0, y0, x1, y1),
                      targets_in_rect(s.scene, x0, y0, x1, y1));
        const std::vector<RectTarget> before = targets_in_rect(s.scene, 0, 0, 12, 12);
        row.change(s);
        for (const auto& [x0, y0, x1, y1] : rects)
            EXPECT_EQ(places.in_rect(s.scene, x0, y0, x1, y1),
                      targets_in_rect(s.scene, x0, y0, x1, y1))
                << x0 << "," << y0 << " to " << x1 << "," << y1;
        // Guards the table itself: a row meant to matter must really alter the whole map's answer,
        // or the comparison above would prove little.
        EXPECT_EQ(targets_in_rect(s.scene, 0, 0, 12, 12) != before, row.seen);
    }
}

TEST(TargetPlaces, TheListsFirstObjectTakesACellWhateverTheRows) {
    // The places are looked up by row, but a cell still goes to the first
    // object of the list on it, whichever row the objects start on, and the
    // rows are counted however far apart they lie.
    struct Row {
        const char* label;
        std::function<void(Small&)> make;
    };
    const Row rows[] = {
        {"a ship listed before a town whose upper row lies above it",
         [](Small& s) {
             // The ship at (3, 3) comes first and keeps that cell, so the town gets only three of
             // its four. The later ship at (2, 2) gets none, because the town is listed before it.
             s.ship(persian, {3, 3});
             s.building(51, greek, {2, 2});
             s.ship(persian, {2, 2});
         }},
        {"the list in row order",
         [](Small& s) {
             s.building(51, greek, {2, 1});
             s.ship(persian, {3, 2});
             s.ship(persian, {1, 4});
             s.building(56, greek, {4, 4});
             s.ship(persian, {4, 4});
         }},
        {"the list out of row order",
         [](Small& s) {
             // The first town covers columns 3 to 4 of rows 5 to 6, but cell (4, 6) stays with the
             // ship listed before it. The second town starts higher up yet is listed later, so row
             // order and list order disagree.
             s.ship(persian, {4, 6});
             s.building(51, greek, {3, 5});
             s.ship(persian, {1, 0});
             s.building(56, greek, {4, 6});
             s.ship(persian, {3, 6});
             s.building(51, greek, {0, 1});
             s.ship(persian, {1, 1});
         }},
        {"ships far off the map above and below",
         [](Small& s) {
             s.ship(persian, {2, 100000});
             s.ship(persian, {3, 3});
             s.building(51, greek, {3, 2});
             s.ship(persian, {1, -50000});
             s.ship(persian, {4, 4});
         }},
    };
    // The first two rects look around the far ships, and the third spans everything. The loops add
    // every rect with corners from (-1, -2) to (6, 8), 55 row ranges by 28 column ranges, or 1540
    // more.
    std::vector<std::array<std::int32_t, 4>> rects{
        {0, 99990, 10, 100010}, {0, -50010, 10, -49990}, {-60000, -60000, 200000, 200000}};
    for (std::int32_t y0 = -2; y0 < 8; ++y0)
        for (std::int32_t y1 = y0 + 1; y1 <= 8; ++y1)
            for (std::int32_t x0 = -1; x0 < 6; ++x0)
                for (std::int32_t x1 = x0 + 1; x1 <= 6; ++x1)
                    rects.push_back({x0, y0, x1, y1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Small s;
        row.make(s);
        // One object answers all the rects of a row, so the later answers come from what the first
        // one made it keep.
        TargetPlaces places;
        std::size_t found = 0;
        for (const auto& [x0, y0, x1, y1] : rects) {
            const std::vector<RectTarget> walked = targets_in_rect(s.scene, x0, y0, x1, y1);
            found += walked.size();
            ASSERT_EQ(places.in_rect(s.scene, x0, y0, x1, y1), walked)
                << x0 << "," << y0 << " to " << x1 << "," << y1;
        }
        // More finds than rects shows that the two sides did not agree merely by both returning
        // nothing.
        EXPECT_GT(found, rects.size());
    }
}

} // namespace
} // namespace saltmarch
