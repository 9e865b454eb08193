// The map object layer's order: solid pictures of ships, a building, an
// effect and a link line overlap at known depths; numpy paints them in the
// order the layer should draw them, and the canvases must agree.

#include "formats/files.hpp"
#include "formats/mission.hpp"
#include "game/render/draw_order.hpp"
#include "game/scene/combat/one_shot.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/object_layer.hpp"
#include "tests/game/scene/blank_map.hpp"
#include "tests/game/ui/layer_fixtures.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace saltmarch {
namespace {

using test::solid;

// The object shows one frame made of one part with no offset, so its picture is centred on x and
// y: 40 by 30 at (100, 100) starts at (80, 85). Kind and cell are derived from the class id and
// the position, which keeps them in step with what the caller passes.
Object image_object(std::uint32_t id, std::uint32_t class_id, float x, float y,
                    std::shared_ptr<const Image> image) {
    Object o;
    o.id = ObjectId{id};
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.x = x;
    o.y = y;
    o.cell = Cell{cell_of(x), cell_of(y)};
    o.frames = {Frame{FramePart{.image = std::move(image), .dx = 0, .dy = 0}}};
    return o;
}

// Shared by the order test and the numpy test. Ids run from 1 in list order, and the numpy test
// relies on that when it turns a draw item's key back into a list index, so an object added here
// must take the next id.
struct Layer {
    Scene scene;
    Layer() {
        test::blank_map(scene, 16, 16);
        scene.map.fog = false;
        // Two ships on one row tie; the later one in the list goes under.
        scene.objects.push_back(image_object(1, 200, 100.0F, 100.0F, solid(40, 30, 0xC00000)));
        scene.objects.push_back(image_object(2, 200, 125.0F, 100.0F, solid(40, 30, 0x00C000)));
        // This row is 18 lower than that of ships 1 and 2, which brings the depth down by 18, from
        // 19885 to 19867. A smaller depth is drawn later, so this ship covers both.
        scene.objects.push_back(image_object(3, 200, 112.0F, 118.0F, solid(40, 30, 0x0000C0)));
        Object fort = image_object(4, 52, 175.0F, 110.0F, solid(60, 60, 0xC0C000));
        // The made depth stands in for one worked out from the row, which puts the fort after the
        // link line and before everything at 10000.
        fort.made_depth = 18990;
        scene.objects.push_back(fort);
        OneShot splash;
        splash.frames = {Frame{FramePart{.image = solid(20, 20, 0x00C0C0), .dx = 0, .dy = 0}}};
        splash.at = Point{160.0F, 150.0F};
        splash.period = 40.0F;
        // An effect of its own depth.
        splash.depth = {1, 10000};
        scene.combat.one_shots.push_back(splash);
        // The rope names ship 3, so the line runs from (20, 20) to that ship's position at (112,
        // 118). Its depth, 19936 - 118 = 19818, falls between ship 3 and the fort.
        Shot roped;
        roped.from = Point{20.0F, 20.0F};
        roped.to = Point{20.0F, 20.0F};
        roped.rope = ObjectId{3};
        scene.combat.shots.push_back(roped);
    }
};

TEST(ObjectLayer, TiesGoUnderInListOrderAndFarDownRowsTie) {
    Layer layer;
    // Rows 12000 and 15000 are both so far down that their depth stops at 10000. Were it to go on
    // falling with the row, ship 6 would be drawn after ship 5.
    layer.scene.objects.push_back(image_object(5, 200, 60.0F, 12000.0F, solid(4, 4, 1)));
    layer.scene.objects.push_back(image_object(6, 200, 60.0F, 15000.0F, solid(4, 4, 1)));
    std::vector<DrawItem> items = object_draw_list(layer.scene, 0, nullptr);
    order_draw_list(items);
    // Layer and key together identify an item, since keys repeat between layers: the line and the
    // splash both have key 0.
    std::vector<std::pair<DrawLayer, std::uint32_t>> order;
    for (const DrawItem& item : items)
        order.emplace_back(item.layer, item.key);
    using L = DrawLayer;
    // Ships 1 and 2 tie at 19885 and 2 comes first; ship 3 at 19867, the
    // line at 19936 - 118, the fort at its made depth, the splash and both
    // far ships at 10000.
    const std::vector<std::pair<DrawLayer, std::uint32_t>> want{
        {L::Body, 2}, {L::Body, 1},          {L::Body, 3}, {L::Line, 0},
        {L::Body, 4}, {L::FreeAnimation, 0}, {L::Body, 6}, {L::Body, 5},
    };
    EXPECT_EQ(order, want);
    // Both far ships share 10000 with the splash at index 5, so the places of these three come
    // from the tie rules alone: the free animation before the bodies, then the later ship before
    // the earlier one.
    EXPECT_EQ(items[6].depth, 10000);
    EXPECT_EQ(items[7].depth, 10000);
}

TEST(ObjectLayer, OverlappingPicturesAsNumpyPaintsThem) {
    // The script's answer depends on numpy, so the import is tried before any work is done.
    SALTMARCH_NEED_ORACLE(std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0,
                          "python3-numpy");
    Layer layer;
    const Scene& scene = layer.scene;
    test::TempDir dir;
    {
        // The stream lives in an inner block so that it is flushed and closed before the script
        // reads the items.
        std::ofstream in(dir / "items.txt");
        for (const DrawItem& item : object_draw_list(scene, 0, nullptr)) {
            if (item.layer == DrawLayer::Body) {
                // Body keys are object ids, which start at 1, hence the step back by one to reach
                // the list index.
                const Object& o = scene.objects[item.key - 1];
                const Image& image = *o.frames[0][0].image;
                in << fmt::format("rect {} {} {} {} {:06x} {}\n", o.x, o.y, image.width,
                                  image.height, *image.pixels[0], item.depth);
            } else if (item.layer == DrawLayer::FreeAnimation) {
                in << fmt::format("rect 160 150 20 20 00c0c0 {}\n", item.depth);
            } else if (item.layer == DrawLayer::Line) {
                in << fmt::format("line 20 20 112 118 {}\n", item.depth);
            } else {
                // A new kind of item in the fixture must also be described to the script, or the
                // two pictures could not agree.
                FAIL() << "an item of an unexpected layer";
            }
        }
    }
    Canvas canvas = make_canvas(320, 240);
    MapColours colours{};
    // The line is painted in palette entry 109. The same colour goes to the script as abcdef, so
    // the two must change together.
    colours.palette[109] = 0xABCDEF;
    const ViewRect rect{.x = 0, .y = 0, .width = 320, .height = 240, .window_height = 240};
    draw_object_layer(canvas, rect, scene, View{.scale = 1.0F}, colours, 0, nullptr);
    const std::string command = fmt::format(
        "/usr/bin/python3 '{}/tests/game/ui/data/paint_order.py' 320 240 abcdef '{}' < '{}'",
        SALTMARCH_SOURCE_DIR, (dir / "want.raw").string(), (dir / "items.txt").string());
    // A failed script leaves no picture worth comparing, so the test ends here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto want = read_file(dir / "want.raw");
    ASSERT_TRUE(want);
    ASSERT_EQ(want->size(), canvas.pixels.size() * 4);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const std::uint8_t* p = want->data() + 4 * i;
        // The lowest byte comes first: EF CD AB 00 becomes 0x00ABCDEF. The last byte is widened
        // before its shift because a value of 128 or more moved up 24 bits does not fit a signed
        // int.
        const std::uint32_t theirs =
            p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
        if (theirs != canvas.pixels[i]) ++differing;
    }
    EXPECT_EQ(differing, 0U);
    // Every layer shows somewhere: the order decided something.
    for (std::uint32_t colour : {0xC00000U, 0x00C000U, 0x0000C0U, 0xC0C000U, 0x00C0C0U, 0xABCDEFU})
        EXPECT_NE(std::count(canvas.pixels.begin(), canvas.pixels.end(), colour), 0) << colour;
}

// A phantom of the player's own side is drawn on every other pixel, an enemy's not at all, and
// stone swaps the colours without changing which pixels are drawn.
TEST(ObjectLayer, PhantomsStippledForTheirSideAndStoneRecoloured) {
    struct Row {
        const char* label;
        bool own;
        float phantom;
        float stone;
        // Pixels of the ship's colour, of the stone colour.
        std::size_t plain;
        std::size_t grey;
        // The picture's first pixel and its right neighbour drawn.
        bool first;
        bool second;
    };
    // The ship covers 1200 pixels, so a stippled one shows 600.
    constexpr std::size_t all = 40 * 30;
    for (const Row& row :
         {Row{"plain", true, 0.0F, 0.0F, all, 0, true, true},
          Row{"own phantom", true, 2.0F, 0.0F, all / 2, 0, true, false},
          Row{"enemy phantom", false, 2.0F, 0.0F, 0, 0, false, false},
          Row{"stone", false, 0.0F, 3.0F, 0, all, true, true},
          Row{"own phantom of stone", true, 2.0F, 3.0F, 0, all / 2, true, false}}) {
        SCOPED_TRACE(row.label);
        Scene scene;
        test::blank_map(scene, 4, 4);
        scene.map.fog = false;
        scene.sides.human.state = 0;
        scene.sides.human.nation = 1;
        Object ship = image_object(1, 200, 100.0F, 100.0F, solid(40, 30, 0xC00000));
        ship.ship = Ship{};
        // The human side's nation is 1, so Side{1, 0} is the player's own and Side{3, 0} an enemy.
        ship.owner = row.own ? Side{1, 0} : Side{3, 0};
        ship.combat = Combatant{};
        ship.combat->phantom = row.phantom;
        ship.combat->stone = row.stone;
        scene.objects.push_back(ship);
        // Stone works by looking colours up, so the key has to be the very colour the ship's
        // picture is filled with.
        const StoneColours stone{{0xC00000, 0x606060}};
        Canvas canvas = make_canvas(200, 200);
        MapColours colours{};
        const ViewRect rect{.x = 0, .y = 0, .width = 200, .height = 200, .window_height = 200};
        draw_object_layer(canvas, rect, scene, View{.scale = 1.0F}, colours, 0, nullptr, &stone);
        const auto count = [&](std::uint32_t c) {
            return static_cast<std::size_t>(
                std::count(canvas.pixels.begin(), canvas.pixels.end(), c));
        };
        EXPECT_EQ(count(0xC00000), row.plain);
        EXPECT_EQ(count(0x606060), row.grey);
        // The picture's top left is at (80, 85).
        EXPECT_EQ(canvas.pixels[85 * 200 + 80] != 0, row.first);
        // Nothing else paints here, so a pixel that is not zero belongs to the ship. Checking two
        // neighbours fixes the phase of the stipple, which the counts alone would miss.
        EXPECT_EQ(canvas.pixels[85 * 200 + 81] != 0, row.second);
    }
}

} // namespace
} // namespace saltmarch
