/*
 * Checks what a point on the map hits. Small builders make pictures with chosen holes and objects
 * with few parts, and the tests put them in a blank scene and ask object_at for the id found at a
 * point and a time. Together the cases pin down an order: armed objects on their pictures, then
 * deposits, then whatever picture covers the point, with the later of two plain objects in the
 * list winning. hits_object is asked about one index of a bare list instead, and the neighbour
 * orders are checked without a scene.
 */
#include "game/scene/picking.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

// A w × h picture, opaque everywhere but the listed pixels.
std::shared_ptr<const Image>
picture(std::uint32_t w, std::uint32_t h,
        std::vector<std::pair<std::uint32_t, std::uint32_t>> holes = {},
        std::uint32_t value = 0x123456) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->pixels.assign(std::size_t{w} * h, value);
    // Pixels lie row by row, so the hole (10, 10) of a picture 20 wide is index 10 + 10 × 20 =
    // 210. A hole must lie inside the picture, for the index is not checked.
    for (auto [x, y] : holes)
        image->pixels[x + y * w] = std::nullopt;
    return image;
}

// The picture hangs on the object with no offset, which the tests read as centred on (x, y). The
// ship, combat and deposit parts are left empty, so a test adds the ones that should bring its
// object into a pass.
Object object_of(ObjectId id, std::uint32_t class_id, float x, float y,
                 std::shared_ptr<const Image> image = nullptr) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.x = x;
    o.y = y;
    if (image) o.frames = {Frame{FramePart{.image = std::move(image), .dx = 0, .dy = 0}}};
    return o;
}

Object ship_of(ObjectId id, float x, float y, std::shared_ptr<const Image> image = nullptr) {
    Object o = object_of(id, 202, x, y, std::move(image));
    o.ship = Ship{};
    o.combat = Combatant{};
    return o;
}

Scene blank_scene(std::uint32_t w, std::uint32_t h) {
    Scene scene{};
    test::blank_map(scene, w, h);
    return scene;
}

// Cells count y downwards, so clockwise runs from up through right, down and left. On an edge the
// list starts at the first neighbour after the missing ones: at the top it begins on the right,
// passes below and ends on the left. An inside cell has 8 neighbours, an edge cell 5 and a corner
// cell 3.
TEST(NeighbourOrder, EveryPlaceAClockwiseArcOnTheMap) {
    struct Row {
        const char* label;
        std::int64_t x;
        std::int64_t y;
        CellPlace place;
        std::vector<Cell> order;
    };
    const std::vector<Row> rows{
        {"inside",
         5,
         5,
         CellPlace::Inside,
         {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
        {"top", 5, 0, CellPlace::Top, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
        {"bottom", 5, 9, CellPlace::Bottom, {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}},
        {"left", 0, 5, CellPlace::Left, {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}},
        {"right", 9, 5, CellPlace::Right, {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}}},
        {"top-left", 0, 0, CellPlace::TopLeft, {{1, 0}, {1, 1}, {0, 1}}},
        {"bottom-left", 0, 9, CellPlace::BottomLeft, {{0, -1}, {1, -1}, {1, 0}}},
        {"top-right", 9, 0, CellPlace::TopRight, {{0, 1}, {-1, 1}, {-1, 0}}},
        {"bottom-right", 9, 9, CellPlace::BottomRight, {{-1, 0}, {-1, -1}, {0, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(cell_place(row.x, row.y, 10, 10), row.place);
        auto order = neighbour_order(row.place);
        EXPECT_EQ(std::vector<Cell>(order.begin(), order.end()), row.order);
        for (auto [dx, dy] : order) {
            auto [x, y] =
                Cell{static_cast<std::int32_t>(row.x + dx), static_cast<std::int32_t>(row.y + dy)};
            EXPECT_TRUE(x >= 0 && y >= 0 && x < 10 && y < 10);
        }
    }
}

TEST(ObjectAt, ShipsOnTheirPicturesAndWhatLiesBeneath) {
    Scene scene = blank_scene(10, 10);
    // A 20 × 20 ship picture centred on (100, 100): left and top 90; its
    // pixel (10, 10) is a hole.
    scene.objects.push_back(object_of(ObjectId{7}, 400, 100.0F, 130.0F, picture(4, 4, {}, 0)));
    scene.objects.back().deposit = Deposit{};
    scene.objects.push_back(ship_of(ObjectId{8}, 100.0F, 100.0F, picture(20, 20, {{10, 10}})));
    // The offset from the corner (90, 90) is cut down to a whole pixel: 95.5 gives pixel (5, 5),
    // and (90, 109.9) gives (0, 19), the first column of the last row.
    EXPECT_EQ(object_at(scene, 95.5F, 95.5F, 0), ObjectId{8});
    EXPECT_EQ(object_at(scene, 90.0F, 109.9F, 0), ObjectId{8});
    // The hole: the amber deposit 30 pixels away is found in its pass.
    EXPECT_EQ(object_at(scene, 100.0F, 100.0F, 0), ObjectId{7});
    EXPECT_EQ(object_at(scene, 300.0F, 300.0F, 0), std::nullopt);
}

TEST(ObjectAt, DepositsByDistancePictureAndZone) {
    Scene scene = blank_scene(10, 10);
    scene.objects.push_back(object_of(ObjectId{1}, 400, 300.0F, 300.0F, picture(100, 4)));
    scene.objects.back().deposit = Deposit{};
    // 30 pixels away on a transparent spot: by distance.
    EXPECT_EQ(object_at(scene, 330.0F, 300.0F, 0), ObjectId{1});
    EXPECT_EQ(object_at(scene, 300.0F, 330.0F, 0), ObjectId{1});
    // 40 away: only an opaque pixel.
    EXPECT_EQ(object_at(scene, 340.0F, 300.0F, 0), ObjectId{1});
    // The picture spans 250 to 349 across and only 298 to 301 down. The point 40 to the right is
    // therefore on its column 90, while 40 below there is no pixel and the distance is too great.
    EXPECT_EQ(object_at(scene, 300.0F, 340.0F, 0), std::nullopt);

    Scene zones = blank_scene(10, 10);
    Object zone = object_of(ObjectId{2}, 401, 0.0F, 0.0F);
    zone.deposit = Deposit{};
    // Words 6 to 9 give the zone's first column, first row, width and height in cells of 64. Here
    // 2, 3, 4, 2 cover columns 2 to 5 and rows 3 to 4: from 128 across and 192 down, up to but not
    // including 384 and 320.
    zone.record.fields = {0, 0, 0, 0, 0, 0, 2, 3, 4, 2};
    zones.objects.push_back(zone);
    EXPECT_EQ(object_at(zones, 2.0F * 64, 3.0F * 64, 0), ObjectId{2});
    EXPECT_EQ(object_at(zones, 6.0F * 64 - 1, 5.0F * 64 - 1, 0), ObjectId{2});
    EXPECT_EQ(object_at(zones, 6.0F * 64, 3.0F * 64, 0), std::nullopt);
    EXPECT_EQ(object_at(zones, 2.0F * 64, 5.0F * 64, 0), std::nullopt);
    // Too few words: the zone is cell (0, 0), one high.
    zones.objects[0].record.fields = {0, 0, 0, 0, 0, 0};
    // The point (10, 10) lies in cell (0, 0) and (70, 10) in cell (1, 0), so the zone assumed here
    // is one wide as well.
    EXPECT_EQ(object_at(zones, 10.0F, 10.0F, 0), ObjectId{2});
    EXPECT_EQ(object_at(zones, 70.0F, 10.0F, 0), std::nullopt);
}

TEST(ObjectAt, SeaCreaturesAreNotFoundOnTheirPictures) {
    Scene scene = blank_scene(10, 10);
    scene.objects.push_back(object_of(ObjectId{3}, 500, 300.0F, 300.0F, picture(40, 40)));
    scene.objects.back().combat = Combatant{};
    EXPECT_EQ(object_at(scene, 300.0F, 300.0F, 0), std::nullopt);
    // The 503 has the same place and picture and neither a combat nor a deposit part, yet it is
    // found, so it is not the place or the picture that hides the 500.
    scene.objects.push_back(object_of(ObjectId{4}, 503, 300.0F, 300.0F, picture(40, 40)));
    EXPECT_EQ(object_at(scene, 300.0F, 300.0F, 0), ObjectId{4});
}

TEST(ObjectAt, NarrowMapsAndPointsOffTheMap) {
    Scene scene = blank_scene(1, 1);
    scene.objects.push_back(ship_of(ObjectId{5}, 32.0F, 32.0F, picture(8, 8)));
    EXPECT_EQ(object_at(scene, 32.0F, 32.0F, 0), ObjectId{5});
    EXPECT_EQ(object_at(scene, -1000.0F, 5000.0F, 0), std::nullopt);
    // Ordered comparisons with NaN are false, so a range test that looks only for values too small
    // or too large would let it through, and converting it to an integer cell would be undefined
    // behaviour.
    EXPECT_EQ(object_at(scene, std::numeric_limits<float>::quiet_NaN(), 0.0F, 0), std::nullopt);
}

TEST(ObjectAt, PassesTakeArmedThenDepositsThenAnyPictureWhateverTheListOrder) {
    // Every object's picture covers (320, 320); the point's cell holds
    // none of them, so the passes over the list decide.
    const auto armed = [] {
        Object o = object_of(ObjectId{1}, 503, 320.0F, 320.0F, picture(300, 300));
        o.combat = Combatant{};
        return o;
    };
    const auto deposit = [] {
        Object o = object_of(ObjectId{2}, 400, 320.0F, 320.0F, picture(300, 300));
        o.deposit = Deposit{};
        return o;
    };
    const auto plain = [](std::uint32_t id) {
        return object_of(ObjectId{id}, 503, 320.0F, 320.0F, picture(300, 300));
    };
    // A fish zone elsewhere on the map, found here only by its picture.
    const auto zone = [] {
        Object o = object_of(ObjectId{4}, 401, 320.0F, 320.0F, picture(300, 300));
        o.deposit = Deposit{};
        // The zone is the single cell (9, 9), which starts at 576, while the point is in cell (5,
        // 5), so the zone's cells cannot match.
        o.record.fields = {0, 0, 0, 0, 0, 0, 9, 9, 1, 1};
        return o;
    };
    // An armed creature found only by its cell, and a deposit whose picture
    // is a hole at the point and lies beyond its reach.
    const auto cell_only = [] {
        Object o = object_of(ObjectId{5}, 500, 320.0F, 320.0F, picture(300, 300));
        o.combat = Combatant{};
        return o;
    };
    const auto far_deposit = [] {
        // Centred on (320, 280), the picture starts at (170, 130), so the point (320, 320) falls
        // on its pixel (150, 190), the hole. The object is 40 away, too far to be found by
        // distance.
        Object o = object_of(ObjectId{6}, 400, 320.0F, 280.0F, picture(300, 300, {{150, 190}}));
        o.deposit = Deposit{};
        return o;
    };
    struct Row {
        const char* label;
        std::vector<Object> objects;
        std::optional<ObjectId> expected;
    };
    // The armed object or the deposit comes first in the rows that set it against a plain one,
    // because a search that simply took the last picture in the list would then give the wrong id.
    const std::vector<Row> rows{
        {"armed before a later plain one", {armed(), plain(3)}, ObjectId{1}},
        {"deposit before a later plain one", {deposit(), plain(3)}, ObjectId{2}},
        {"armed before a later deposit", {armed(), deposit()}, ObjectId{1}},
        {"the later of two plain ones", {plain(3), plain(7)}, ObjectId{7}},
        {"a zone by its picture", {plain(3), zone()}, ObjectId{4}},
        {"a zone by its picture over an armed cell-only creature",
         {zone(), cell_only()},
         ObjectId{4}},
        {"a plain one under a cell-only creature", {plain(3), cell_only()}, ObjectId{3}},
        {"a plain one under a missed deposit", {plain(3), far_deposit()}, ObjectId{3}},
        {"nothing under a missed deposit and a cell-only creature",
         {far_deposit(), cell_only()},
         std::nullopt},
    };
    for (const Row& row : rows) {
        Scene scene = blank_scene(10, 10);
        scene.objects = row.objects;
        EXPECT_EQ(object_at(scene, 320.0F, 320.0F, 0), row.expected) << row.label;
    }
}

TEST(ObjectAt, LongListsFarObjectsAndTheEdgesOfPictures) {
    // Objects whose pictures miss the point (500, 500), far off in every
    // direction, around the ones a row places.
    const auto filler = [](std::uint32_t id) {
        // The centres lie at 64 to 832 across and at 64 or 900 down, and a picture reaches 20 from
        // its centre, so no filler comes nearer to row 500 than row 880. Some are armed, some are
        // deposits and ids such as 105 are both, which gives the passes candidates to reject.
        const float x = 64.0F + static_cast<float>(id % 7) * 128.0F;
        const float y = id % 2 == 0 ? 64.0F : 900.0F;
        Object o = object_of(ObjectId{id}, 503, x, y, picture(40, 40));
        if (id % 3 == 0) o.combat = Combatant{};
        if (id % 5 == 0) o.deposit = Deposit{};
        return o;
    };
    const auto armed = [](std::uint32_t id, float x, float y, std::uint32_t size) {
        Object o = object_of(ObjectId{id}, 503, x, y, picture(size, size));
        o.combat = Combatant{};
        return o;
    };
    const auto deposit = [](std::uint32_t id, float x, float y, std::uint32_t size) {
        Object o = object_of(ObjectId{id}, 400, x, y, picture(size, size));
        o.deposit = Deposit{};
        return o;
    };
    const auto plain = [](std::uint32_t id, float x, float y, std::uint32_t size) {
        return object_of(ObjectId{id}, 503, x, y, picture(size, size));
    };
    // Forty objects, with those given at their places in the list.
    const auto list = [&](std::vector<std::pair<std::size_t, Object>> placed) {
        std::vector<Object> objects;
        for (std::uint32_t id = 100; id < 140; ++id)
            objects.push_back(filler(id));
        // An object replaces the filler at its place instead of being inserted, so the list stays
        // at forty and the other places keep their meaning.
        for (auto& [at, o] : placed)
            objects[at] = o;
        return objects;
    };
    struct Row {
        const char* label;
        std::vector<Object> objects;
        float x;
        float y;
        std::optional<ObjectId> expected;
    };
    // The big pictures check that a search does not stop at objects near the point. The one 1,000
    // wide at 900 starts at 400 and so covers 500. The armed one 1,800 wide at 1,400 starts at
    // exactly 500, so the point is its pixel (0, 0), although its centre is beyond the map's 20 ×
    // 64 = 1,280.
    const std::vector<Row> rows{
        {"nothing among forty", list({}), 500.0F, 500.0F, std::nullopt},
        {"an armed one early in the list over a later deposit and plain one",
         list({{2, armed(1, 500.0F, 500.0F, 30)},
               {30, deposit(2, 500.0F, 500.0F, 30)},
               {39, plain(3, 500.0F, 500.0F, 30)}}),
         500.0F, 500.0F, ObjectId{1}},
        {"a deposit early in the list over later plain ones",
         list({{1, deposit(2, 500.0F, 500.0F, 30)},
               {20, plain(3, 500.0F, 500.0F, 30)},
               {38, plain(4, 500.0F, 500.0F, 30)}}),
         500.0F, 500.0F, ObjectId{2}},
        {"the later of two plain ones far apart in the list",
         list({{3, plain(3, 500.0F, 500.0F, 30)}, {36, plain(4, 500.0F, 500.0F, 30)}}), 500.0F,
         500.0F, ObjectId{4}},
        {"the first and the last of the list",
         list({{0, armed(1, 500.0F, 500.0F, 30)}, {39, plain(4, 500.0F, 500.0F, 30)}}), 500.0F,
         500.0F, ObjectId{1}},
        // A picture 1,000 wide, its middle four cells and more away.
        {"a big picture far off", list({{17, plain(5, 900.0F, 900.0F, 1000)}}), 500.0F, 500.0F,
         ObjectId{5}},
        {"a big armed picture far off over a near plain one",
         list({{5, armed(6, 1400.0F, 1400.0F, 1800)}, {30, plain(3, 505.0F, 500.0F, 30)}}), 500.0F,
         500.0F, ObjectId{6}},
        // A 20 × 20 picture centred on (600, 600) spans 590 to 609.
        {"the left edge", list({{9, plain(7, 600.0F, 600.0F, 20)}}), 590.0F, 600.0F, ObjectId{7}},
        {"the right edge", list({{9, plain(7, 600.0F, 600.0F, 20)}}), 609.9F, 609.9F, ObjectId{7}},
        {"just left", list({{9, plain(7, 600.0F, 600.0F, 20)}}), 589.9F, 600.0F, std::nullopt},
        {"just below", list({{9, plain(7, 600.0F, 600.0F, 20)}}), 600.0F, 610.0F, std::nullopt},
        // An odd size: 21 wide centred on 600.5 starts at floor(590.5) = 590.
        {"an odd picture's edge", list({{9, plain(7, 600.5F, 600.0F, 21)}}), 610.0F, 600.0F,
         ObjectId{7}},
        {"beyond an odd picture's edge", list({{9, plain(7, 600.5F, 600.0F, 21)}}), 611.0F, 600.0F,
         std::nullopt},
    };
    for (const Row& row : rows) {
        Scene scene = blank_scene(20, 20);
        scene.objects = row.objects;
        EXPECT_EQ(object_at(scene, row.x, row.y, 0), row.expected) << row.label;
    }
}

TEST(ObjectAt, EveryObjectOfALongListShowsItsOwnFrame) {
    // Thirty objects over the point, each showing in turn a picture whole
    // and with a hole at the point, each at its own pace: the last one whole
    // at the time asked is found.
    Scene scene = blank_scene(10, 10);
    for (std::uint32_t k = 0; k < 30; ++k) {
        Object o = object_of(ObjectId{k + 1}, 503, 320.0F, 320.0F);
        o.frames = {Frame{FramePart{.image = picture(40, 40), .dx = 0, .dy = 0}},
                    Frame{FramePart{.image = picture(40, 40, {{20, 20}}), .dx = 0, .dy = 0}}};
        o.frame_period = 50 + 10 * k;
        scene.objects.push_back(o);
    }
    // Object k shows frame (time / (50 + 10 k)) mod 2.
    for (std::uint64_t time : {0ULL, 333ULL, 1000ULL, 2718ULL, 9999ULL}) {
        std::optional<ObjectId> expected;
        // A later match overwrites an earlier one, as the later plain object wins in the scene. At
        // 2,718 object 30, with period 340, is at step 7, which is odd and shows the hole; object
        // 29, with period 330, is at step 8 and is the one expected.
        for (std::uint32_t k = 0; k < 30; ++k)
            if ((time / (50 + 10 * k)) % 2 == 0) expected = ObjectId{k + 1};
        EXPECT_EQ(object_at(scene, 320.0F, 320.0F, time), expected) << time;
    }
    // Not merely the last of the list: at 2,718 it shows its hole.
    EXPECT_NE(object_at(scene, 320.0F, 320.0F, 2718), ObjectId{30});
}

TEST(ObjectAt, AnAnimatedPictureIsAskedAtTheTimeGiven) {
    Scene scene = blank_scene(10, 10);
    Object o = object_of(ObjectId{9}, 503, 320.0F, 320.0F);
    o.frames = {Frame{FramePart{.image = picture(40, 40), .dx = 0, .dy = 0}},
                Frame{FramePart{.image = picture(40, 40, {{20, 20}}), .dx = 0, .dy = 0}}};
    o.frame_period = 100;
    scene.objects.push_back(o);
    // Time 99 is still step 0, 100 is step 1 and 200 is step 2, which wraps to the first frame.
    // The point is pixel (20, 20), and one pixel to the right the second frame is opaque, so only
    // the hole lets the point through.
    EXPECT_EQ(object_at(scene, 320.0F, 320.0F, 99), ObjectId{9});
    EXPECT_EQ(object_at(scene, 320.0F, 320.0F, 100), std::nullopt);
    EXPECT_EQ(object_at(scene, 320.0F, 320.0F, 200), ObjectId{9});
    EXPECT_EQ(object_at(scene, 321.0F, 320.0F, 100), ObjectId{9});
}

TEST(HitsObject, PictureOrQuarterOfTheClassSize) {
    std::vector<Object> objects;
    objects.push_back(ship_of(ObjectId{1}, 100.0F, 100.0F));
    objects.back().ship->kind = 2;
    // A frame without parts leaves only the distance to decide: for this ship 19 is a hit and 20
    // is not. Index 1 is past the end of the list and must give false.
    objects.back().frames = {Frame{}};
    EXPECT_TRUE(hits_object(objects, 0, 119, 100));
    EXPECT_FALSE(hits_object(objects, 0, 120, 100));
    EXPECT_FALSE(hits_object(objects, 1, 100, 100));
    // Heading 1 shows frame 4; left = round(100 − 5) = 95.
    objects.push_back(ship_of(ObjectId{2}, 100.0F, 100.0F));
    objects.back().ship->heading = 1;
    objects.back().frames.assign(5, Frame{});
    objects.back().frames[4] = {FramePart{.image = picture(10, 10, {{0, 0}}), .dx = 0, .dy = 0}};
    // From the corner 95, the point 104 is pixel 9, the last one; 95 is pixel (0, 0), the hole;
    // 105 and 94 fall just outside the picture.
    EXPECT_TRUE(hits_object(objects, 1, 104, 104));
    EXPECT_FALSE(hits_object(objects, 1, 95, 95));
    EXPECT_FALSE(hits_object(objects, 1, 105, 100));
    EXPECT_FALSE(hits_object(objects, 1, 94, 100));
    // No distance test once the frame has pictures; a shadow pixel misses.
    objects.back().frames[4] = {FramePart{.image = picture(10, 10, {}, kShadow), .dx = 0, .dy = 0}};
    // The point is the ship's very centre, so a fallback to the distance would report a hit here.
    EXPECT_FALSE(hits_object(objects, 1, 100, 100));
    // A sinking ship shows frame 32 + counter mod 24.
    objects.back().ship->rotation = 25;
    // 25 mod 24 is 1, so the frame shown is 33, the last of the 34 made here.
    objects.back().frames.assign(34, Frame{});
    objects.back().frames[33] = {FramePart{.image = picture(10, 10), .dx = 0, .dy = 0}};
    EXPECT_TRUE(hits_object(objects, 1, 100, 100));
    // Not a ship: never.
    objects.push_back(object_of(ObjectId{3}, 400, 0.0F, 0.0F, picture(10, 10)));
    // The point is at the centre of an opaque picture, so only the absent ship part makes this a
    // miss.
    EXPECT_FALSE(hits_object(objects, 2, 0, 0));
}

} // namespace
} // namespace saltmarch
