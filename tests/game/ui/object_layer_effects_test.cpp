// The object layer's effects on small hand-made scenes: the effect
// animations by their layer type and frame, the type drawn over everything,
// the fireballs over their cells and the fire and smoke on a burning
// building, each checked where it must show and against what it covers.

#include "formats/files.hpp"
#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/building_effects.hpp"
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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

namespace saltmarch {
namespace {

using test::one;
using test::solid;

using test::blank_layer_scene;
using test::canvas_background;
using test::canvas_side;
using test::layer_object;

// Frames of one size, the k-th in colour base + k.
std::vector<Frame> frames(std::size_t n, std::uint32_t w, std::uint32_t h, std::uint32_t base) {
    // Since the colours differ by one from frame to frame, a single pixel tells which frame was
    // picked. Bases used in one scene must lie further apart than the number of frames, or two
    // lists would share a colour.
    std::vector<Frame> out;
    for (std::size_t k = 0; k < n; ++k)
        out.push_back(one(w, h, base + static_cast<std::uint32_t>(k)));
    return out;
}

// Seen-now cells only where `seen` says, with the fog on for a human side.
void fog_all_but(Scene& scene, std::optional<Cell> seen) {
    // The sight values are row by row, 16 to a row, which ties this helper to the 16 × 16 map of
    // blank_layer_scene. Cell (1, 1) is index 17. The assign wipes earlier marks, so at most one
    // cell holds 2, and without a cell nothing is seen now.
    scene.map.fog = true;
    scene.sides.human.state = 0;
    scene.map.sight.assign(16 * 16, 1);
    if (seen) scene.map.sight[std::size_t(seen->y) * 16 + std::size_t(seen->x)] = 2;
}

// Draws the scene once, in the constructor, and is then read through its pixels. Changes made to
// the scene afterwards do not show; a test that alters the scene builds a second one.
struct EffectsDrawn {
    Canvas canvas = make_canvas(canvas_side, canvas_side);
    MapColours colours{};

    explicit EffectsDrawn(const Scene& scene) {
        // The fill has to come before the drawing: a pixel still holding the background colour
        // then proves that nothing was painted there, and counting that colour over the whole
        // canvas proves that nothing was drawn at all.
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), canvas_background);
        const ViewRect rect{.x = 0,
                            .y = 0,
                            .width = canvas_side,
                            .height = canvas_side,
                            .window_height = canvas_side};
        // With the view at the origin and a scale of 1, a canvas pixel has the same coordinates as
        // the map point it shows. The expected positions in the tests rely on this.
        draw_object_layer(canvas, rect, scene, View{.scale = 1.0F}, colours, 0, nullptr);
    }
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        return canvas.pixels[std::size_t{y} * canvas_side + x];
    }
    std::size_t count(std::uint32_t colour) const {
        return static_cast<std::size_t>(
            std::count(canvas.pixels.begin(), canvas.pixels.end(), colour));
    }
};

using Order = std::vector<std::pair<DrawLayer, std::int32_t>>;

// The drawing order of the items of some layers, as (layer, depth).
Order layer_order(const Scene& scene, std::initializer_list<DrawLayer> layers) {
    // The whole list is built and sorted first and filtered afterwards, so the result keeps the
    // relative order the items have in the real drawing. Greater depths come first, which puts
    // smaller ones on top.
    std::vector<DrawItem> items = object_draw_list(scene, 0, nullptr);
    order_draw_list(items);
    Order out;
    for (const DrawItem& item : items)
        if (std::find(layers.begin(), layers.end(), item.layer) != layers.end())
            out.emplace_back(item.layer, item.depth);
    return out;
}

// Builds an effect at (100, 100) with a period of 40, so the elapsed time divided by 40 gives the
// frame: 90 falls in frame 2, counting from 0. The type and value together form the depth rule the
// layer reads; tests overwrite the other fields as they need.
OneShot effect(std::vector<Frame> shown, float elapsed, std::uint32_t type, std::uint32_t value) {
    OneShot a;
    a.frames = std::move(shown);
    a.at = Point{100.0F, 100.0F};
    a.period = 40.0F;
    a.elapsed = elapsed;
    a.depth = {type, value};
    return a;
}

// One effect at a time is put beside the same ship, and each row states where it must appear: in
// the ordered list at a given depth, in the list drawn over everything, or in neither.
TEST(ObjectLayerEffects, AnEffectsLayerTypeGivesItsDepth) {
    struct Row {
        const char* label;
        std::uint32_t type;
        std::uint32_t value;
        float elapsed;
        bool spout;
        std::uint64_t frame;
        std::optional<ObjectId> follows;
        // None: not in the ordered list.
        std::optional<std::int32_t> depth;
        bool on_top;
    };
    // A 10 x 10 picture centred at (100, 100) ends above row 105; the ship
    // followed, 20 x 20 at (100, 100), stands at 20000 - 110.
    for (const Row& row : {
             // The elapsed time decides the ground rows: 170 / 40 reaches frame 4, the fifth,
             // where the depth jumps from 20000 - 105 to 20300 and so behind things standing on
             // the map. The row over its object takes the ship's 19890 less its value 3, giving
             // 19887; identifier 8 belongs to no object here, so that effect drops out.
             Row{"own depth", 1, 1015, 90.0F, false, 0, {}, 1015, false},
             Row{"ground, early frame", 2, 0, 90.0F, false, 0, {}, 19895, false},
             Row{"ground, fifth frame", 2, 0, 170.0F, false, 0, {}, 20300, false},
             Row{"under the ground, by time", 3, 0, 90.0F, false, 0, {}, 9868, false},
             Row{"spout at its first frame", 3, 0, 0.0F, true, 0, {}, 19900, false},
             Row{"spout later", 3, 0, 0.0F, true, 2, {}, 9868, false},
             Row{"first frame", 4, 0, 90.0F, false, 0, {}, 10000, false},
             Row{"spout past its first frame", 4, 0, 0.0F, true, 3, {}, 19885, false},
             Row{"over its object", 5, 3, 90.0F, false, 0, ObjectId{9}, 19887, false},
             Row{"object gone", 5, 3, 90.0F, false, 0, ObjectId{8}, std::nullopt, false},
             Row{"no such type", 6, 0, 90.0F, false, 0, {}, std::nullopt, false},
             Row{"over everything", 0, 1005, 90.0F, false, 0, {}, std::nullopt, true},
         }) {
        SCOPED_TRACE(row.label);
        Scene scene = blank_layer_scene();
        scene.objects.push_back(layer_object(9, 200, 100.0F, 100.0F, one(20, 20, 0x505050)));
        OneShot a = effect(frames(6, 10, 10, 0xE00000), row.elapsed, row.type, row.value);
        a.spout = row.spout;
        // A finished spout is not drawn, so the spout rows need a stage that is still running.
        // Their frame comes from the frame field set below and not from the elapsed time, which is
        // why they can leave that at 0.
        a.stage = SpoutStage::Wandering;
        a.frame = row.frame;
        a.follows = row.follows;
        scene.combat.one_shots.push_back(a);
        // A row without a depth expects an empty order, so an effect that slips into the ordered
        // list at whatever depth fails the row.
        const Order want = row.depth ? Order{{DrawLayer::FreeAnimation, *row.depth}} : Order{};
        EXPECT_EQ(layer_order(scene, {DrawLayer::FreeAnimation}), want);
        // Checked for every row, so an effect with a depth of its own must not also be drawn a
        // second time on top.
        EXPECT_EQ(top_draw_list(scene).size(), row.on_top ? 1U : 0U);
    }
}

// Covers the ways an effect picks its picture from a list of three: by time for ordinary effects,
// by its own counter for spouts. An empty expectation means that nothing is drawn.
TEST(ObjectLayerEffects, AnEffectShowsTheFrameOfItsTimeOrItsOwn) {
    struct Row {
        const char* label;
        EffectMode mode;
        float elapsed;
        float period;
        float duration;
        bool spout;
        SpoutStage stage;
        std::uint64_t frame;
        std::optional<std::uint32_t> shown;
    };
    using M = EffectMode;
    using S = SpoutStage;
    // With a period of 40 the three frames last 120, so an effect played once is gone at exactly
    // 120. A timed one wraps, 130 / 40 giving 3 and then frame 0, until its elapsed time equals
    // its duration of 1000. A period of 0 shows nothing. A spout whose counter is 7 stays on the
    // last frame, 2, instead of wrapping.
    for (const Row& row : {
             Row{"first frame", M::Once, 0.0F, 40.0F, 0.0F, false, S::Finished, 0, 0xE00000},
             Row{"third frame", M::Once, 90.0F, 40.0F, 0.0F, false, S::Finished, 0, 0xE00002},
             Row{"played once", M::Once, 120.0F, 40.0F, 0.0F, false, S::Finished, 0, {}},
             Row{"untimed plays once", M::Untimed, 120.0F, 40.0F, 0.0F, false, S::Finished, 0, {}},
             Row{"lasting loops", M::Timed, 130.0F, 40.0F, 1000.0F, false, S::Finished, 0,
                 0xE00000},
             Row{"lasting ended", M::Timed, 1000.0F, 40.0F, 1000.0F, false, S::Finished, 0, {}},
             Row{"no period", M::Once, 10.0F, 0.0F, 0.0F, false, S::Finished, 0, {}},
             Row{"spout's own frame", M::Once, 0.0F, 40.0F, 0.0F, true, S::Wandering, 1, 0xE00001},
             Row{"spout past its list", M::Once, 0.0F, 40.0F, 0.0F, true, S::Vanishing, 7,
                 0xE00002},
             Row{"spout gone", M::Once, 0.0F, 40.0F, 0.0F, true, S::Finished, 1, {}},
         }) {
        SCOPED_TRACE(row.label);
        // Type 1 goes through the ordered list and type 0 through the list on top. Running each
        // row with both makes sure the two paths choose the same frame.
        for (const std::uint32_t type : {1U, 0U}) {
            SCOPED_TRACE(type);
            Scene scene = blank_layer_scene();
            OneShot a = effect(frames(3, 10, 10, 0xE00000), row.elapsed, type, 5000);
            a.mode = row.mode;
            a.period = row.period;
            a.duration = row.duration;
            a.spout = row.spout;
            a.stage = row.stage;
            a.frame = row.frame;
            scene.combat.one_shots.push_back(a);
            const EffectsDrawn d(scene);
            // Centred on its point.
            EXPECT_EQ(d.at(95, 95), row.shown.value_or(canvas_background));
            EXPECT_EQ(d.at(104, 104), row.shown.value_or(canvas_background));
            // A 10 × 10 picture centred on 100 covers 95 to 104 in both directions, so 94 and 105
            // are the first pixels outside it. An error of one pixel in the centring fails here or
            // in the two checks above.
            EXPECT_EQ(d.at(94, 95), canvas_background);
            EXPECT_EQ(d.at(105, 104), canvas_background);
        }
    }
}

// The pictures are nested so that each leaves a visible rim of the one beneath: the ship covers 80
// to 119, the depth 1 effect 82 to 117, and the two type 0 effects lie inside that.
TEST(ObjectLayerEffects, TypeZeroGoesOverTheWholeListInRecordOrder) {
    Scene scene = blank_layer_scene();
    scene.objects.push_back(layer_object(1, 200, 100.0F, 100.0F, one(40, 40, 0x505050)));
    // The last of the list: depth 1, drawn over the ship.
    scene.combat.one_shots.push_back(effect({one(36, 36, 0xA00000)}, 0.0F, 1, 1));
    // Over both, the later one over the earlier.
    OneShot first = effect({one(20, 20, 0xB00000)}, 0.0F, 0, 0);
    // Moved off centre so that it covers 85 to 104. The later effect, covering 95 to 104, then
    // lies wholly inside it and hides exactly its 100 pixels.
    first.at = Point{95.0F, 95.0F};
    scene.combat.one_shots.push_back(first);
    scene.combat.one_shots.push_back(effect({one(10, 10, 0xC00000)}, 0.0F, 0, 0));
    const EffectsDrawn d(scene);
    EXPECT_EQ(d.at(81, 81), 0x505050U);
    EXPECT_EQ(d.at(83, 83), 0xA00000U);
    EXPECT_EQ(d.at(117, 117), 0xA00000U);
    EXPECT_EQ(d.at(90, 90), 0xB00000U);
    EXPECT_EQ(d.at(100, 100), 0xC00000U);
    EXPECT_EQ(d.count(0xC00000), 100U);
    EXPECT_EQ(d.count(0xB00000), 400U - 100U);

    // Under the fog only what is seen now shows.
    fog_all_but(scene, Cell{1, 1});
    // At 200 the last effect stands in cell (3, 3), which is not seen now, while the one at 95
    // stands in the seen cell (1, 1). Index 2 is the last record pushed.
    scene.combat.one_shots[2].at = Point{200.0F, 200.0F};
    const EffectsDrawn fogged(scene);
    // The full 400 pixels show this time, because the effect that covered a quarter of them has
    // moved away and is hidden.
    EXPECT_EQ(fogged.count(0xB00000), 400U);
    EXPECT_EQ(fogged.count(0xC00000), 0U);
}

// The state selects one of four picture lists and the frame an entry in it, held at the last entry
// when it runs past the end. The picture is placed from the fireball's cell, and the cell's sight
// decides whether it shows under fog.
TEST(ObjectLayerEffects, AFireballShowsItsStatesFrameOverItsCell) {
    struct Row {
        const char* label;
        FireballState state;
        std::uint64_t frame;
        Cell cell;
        // The picture's width, its offset and where its top left lands.
        std::uint32_t width;
        // The offset belongs to the frame's part and is added after the placing by cell: with (3,
        // 4) the corner moves from (120, 120) to (123, 124).
        Pixel offset;
        // Empty when the fireball must leave the canvas untouched.
        std::optional<Pixel> at;
        std::optional<Cell> seen;
        bool fog;
    };
    using F = FireballState;
    for (const Row& row : {
             // The corner is half the width beyond 64 left of the cell and, by the same amount,
             // above the cell one row up. For width 80 and cell (2, 3) that is 2 × 64 - 8 = 120
             // and (3 - 1) × 64 - 8 = 120. The width sets the shift on both axes; the height of 20
             // plays no part.
             Row{"burning", F::Burning, 1, {2, 3}, 80, {0, 0}, Pixel{120, 120}, {}, false},
             Row{"frame past its list",
                 F::Burning,
                 9,
                 {2, 3},
                 80,
                 {3, 4},
                 Pixel{123, 124},
                 {},
                 false},
             // (65 - 64) / 2 off both edges, truncated: to 0 at the map's corner.
             Row{"odd width at the corner",
                 F::Striking,
                 0,
                 {0, 1},
                 65,
                 {0, 0},
                 Pixel{0, 0},
                 {},
                 false},
             Row{"finished", F::Finished, 0, {2, 3}, 80, {0, 0}, {}, {}, false},
             Row{"cell unseen", F::Burning, 0, {2, 3}, 80, {0, 0}, {}, Cell{3, 3}, true},
             Row{"cell seen", F::Burning, 0, {2, 3}, 80, {0, 0}, Pixel{120, 120}, Cell{2, 3}, true},
         }) {
        SCOPED_TRACE(row.label);
        Scene scene = blank_layer_scene();
        if (row.fog) fog_all_but(scene, row.seen);
        // The colour carries both the list and the frame, so a picture from the wrong state's list
        // is told apart from a wrong frame of the right list.
        for (std::size_t s = 0; s < 4; ++s) {
            std::vector<Frame> list;
            for (std::uint32_t k = 0; k < 3; ++k)
                list.push_back(one(row.width, 20, 0xD00000 + 0x100 * std::uint32_t(s) + k,
                                   row.offset.x, row.offset.y));
            scene.sprites.fireball[s] = std::make_shared<const Animation>(std::move(list));
        }
        scene.combat.fireballs.push_back(Fireball{.cell = row.cell,
                                                  .owner = {},
                                                  .state = row.state,
                                                  .frame = row.frame,
                                                  .clock = 0.0F,
                                                  .strikes = 0,
                                                  .struck = 0});
        const EffectsDrawn d(scene);
        if (!row.at) {
            EXPECT_EQ(d.count(canvas_background), std::size_t{canvas_side} * canvas_side);
            continue;
        }
        // State numbers start at 1 and the lists at 0, hence the subtraction. Burning is number 2,
        // so its frame 1 has the colour 0xD00101, and a frame of 9 is held at 2 and gives
        // 0xD00102.
        const std::uint32_t colour = 0xD00000 + 0x100 * (fireball_state_number(row.state) - 1U) +
                                     std::min<std::uint32_t>(2, std::uint32_t(row.frame));
        const auto [x, y] = *row.at;
        EXPECT_EQ(d.at(std::uint32_t(x), std::uint32_t(y)), colour);
        // The exact count shows that the picture was drawn whole and once.
        EXPECT_EQ(d.count(colour), std::size_t{row.width} * 20);
        // At the corner row both coordinates are 0, and subtracting 1 from the unsigned value
        // would wrap round to an index far outside the canvas. The same holds for the check on y.
        if (x > 0) {
            EXPECT_EQ(d.at(std::uint32_t(x) - 1, std::uint32_t(y)), canvas_background);
        }
        if (y > 0) {
            EXPECT_EQ(d.at(std::uint32_t(x), std::uint32_t(y) - 1), canvas_background);
        }
        // Among the ground objects' shadows: 9926 - 64 × the cell's row.
        EXPECT_EQ(layer_order(scene, {DrawLayer::CellPicture}),
                  (Order{{DrawLayer::CellPicture, 9926 - 64 * row.cell.y}}));
    }
}

// The fire and the smoke take their depth from the building they burn on, and their visibility
// too: when the building is not drawn, neither are they.
TEST(ObjectLayerEffects, FireAndSmokeLieOverTheirBuildingSmokeOverFire) {
    Scene scene = blank_layer_scene();
    Object fort = layer_object(4, 52, 150.0F, 150.0F, one(60, 60, 0x505050));
    // The fort's depth is this stored value, not one worked out from its bottom row. The fire goes
    // 4 below it, to 18986, and the smoke 5 below it, to 18985, so the order is fort, fire, smoke.
    fort.made_depth = 18990;
    fort.combat = Combatant{};
    fort.owner = Side{3, 0};
    scene.objects.push_back(fort);
    // The entry's size is the index into both sprite tables, so size 1 needs slot 1 filled in
    // each. The fire's counter 5 wraps in its list of two to 5 mod 2 = 1.
    scene.sprites.fires[1] = std::make_shared<const Animation>(frames(2, 10, 10, 0xF00000));
    scene.sprites.smokes[1] = std::make_shared<const Animation>(frames(3, 8, 8, 0x0000F0));
    // The fire's counter runs past its list and loops; the smoke's is its
    // second frame.
    scene.combat.building_fires.push_back(
        BuildingFire{.building = ObjectId{4},
                     .size = 1,
                     .fire = BurnPicture{.x = 130, .y = 140, .frame = 5, .tick = 0},
                     .smoke = BurnPicture{.x = 136, .y = 146, .frame = 1, .tick = 0}});
    using L = DrawLayer;
    EXPECT_EQ(layer_order(scene, {L::Body, L::Layered}),
              (Order{{L::Body, 18990}, {L::Layered, 18986}, {L::Layered, 18985}}));
    const EffectsDrawn d(scene);
    // Each at its top left.
    EXPECT_EQ(d.at(130, 140), 0xF00001U);
    EXPECT_EQ(d.at(129, 140), 0x505050U);
    EXPECT_EQ(d.at(136, 146), 0x0000F1U);
    EXPECT_EQ(d.at(143, 153), 0x0000F1U);
    EXPECT_EQ(d.count(0x0000F1), 64U);
    // The fire covers 130 to 139 by 140 to 149 and the smoke 136 to 143 by 146 to 153. They share
    // 4 × 4 pixels, which the smoke takes because it is drawn later.
    EXPECT_EQ(d.count(0xF00001), 100U - 16U);

    // A phantom of another side is not seen, nor is what burns on it.
    scene.sides.human.state = 0;
    // The human side's nation is 1 and the fort's owner is 3, which makes the fort a foreign one.
    // The phantom time above 0 then hides it.
    scene.sides.human.nation = 1;
    scene.objects[0].combat->phantom = 2.0F;
    EXPECT_EQ(layer_order(scene, {L::Body, L::Layered}), Order{});
    // An entry of another building shows nothing here.
    scene.objects[0].combat->phantom = 0.0F;
    // No object has identifier 5, so the entry finds no building. The phantom time had to be
    // cleared first, or the empty result would have had the other cause.
    scene.combat.building_fires[0].building = ObjectId{5};
    EXPECT_EQ(layer_order(scene, {L::Body, L::Layered}), (Order{{L::Body, 18990}}));
}

// Mixes the kinds of record in one scene and compares the whole canvas, pixel by pixel, with a
// picture painted by a separate script from a plain list of rectangles.
TEST(ObjectLayerEffects, TheNewRecordsAmongTheBodiesAsNumpyPaintsThem) {
    // The oracle is a Python script that needs numpy; the command returns 0 when the import works.
    SALTMARCH_NEED_ORACLE(std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0,
                          "python3-numpy");
    Scene scene = blank_layer_scene();
    scene.objects.push_back(layer_object(1, 200, 100.0F, 100.0F, one(40, 30, 0xC00000)));
    Object fort = layer_object(2, 52, 150.0F, 120.0F, one(60, 60, 0xC0C000));
    // Chosen to produce a tie: the smoke lies 5 below the fort at 19885, and the ship's bottom row
    // 115 gives 20000 - 115 = 19885 as well. The fire at 19886 comes just before both.
    fort.made_depth = 19890;
    fort.combat = Combatant{};
    scene.objects.push_back(fort);
    scene.sprites.fires[0] = std::make_shared<const Animation>(frames(1, 20, 20, 0xF00000));
    scene.sprites.smokes[0] = std::make_shared<const Animation>(frames(1, 16, 16, 0x0000F0));
    // The smoke ties with the ship's body, appended after it: drawn under.
    scene.combat.building_fires.push_back(
        BuildingFire{.building = ObjectId{2},
                     .size = 0,
                     .fire = BurnPicture{.x = 120, .y = 100, .frame = 0, .tick = 0},
                     .smoke = BurnPicture{.x = 130, .y = 90, .frame = 0, .tick = 0}});
    scene.sprites.fireball[1] = std::make_shared<const Animation>(frames(1, 80, 40, 0xD00000));
    scene.combat.fireballs.push_back(Fireball{.cell = {1, 1},
                                              .owner = {},
                                              .state = FireballState::Burning,
                                              .frame = 0,
                                              .clock = 0.0F,
                                              .strikes = 0,
                                              .struck = 0});
    const auto at = [](OneShot a, float x, float y) {
        a.at = Point{x, y};
        return a;
    };
    // The first effect's own depth of 19887 slips it between the fort at 19890 and the fire at
    // 19886. The last two are of type 0 and overlap, covering 128 to 151 and 138 to 161 across, so
    // their record order shows in the picture.
    scene.combat.one_shots = {
        at(effect({one(30, 30, 0x00C0C0)}, 0.0F, 1, 19887), 110.0F, 110.0F),
        at(effect({one(20, 20, 0x00C000)}, 0.0F, 3, 0), 90.0F, 80.0F),
        at(effect({one(24, 24, 0x8000FF)}, 0.0F, 0, 0), 140.0F, 130.0F),
        at(effect({one(24, 24, 0xFF0080)}, 0.0F, 0, 0), 150.0F, 135.0F),
    };
    // Each item as numpy paints it: a rectangle centred at a point.
    const auto rect = [&](const DrawItem& item) -> std::string {
        // The line gives the centre, the size, the colour as six hex digits and the depth. Where
        // the layer knows a top left corner instead, half the size has to be added before calling
        // it.
        const auto line = [&](float x, float y, int w, int h, std::uint32_t colour) {
            return fmt::format("rect {} {} {} {} {:06x} {}\n", x, y, w, h, colour, item.depth);
        };
        switch (item.layer) {
        case DrawLayer::Body:
            return item.key == 1 ? line(100, 100, 40, 30, 0xC00000)
                                 : line(150, 120, 60, 60, 0xC0C000);
        // The two share a layer, so the depth tells them apart. The centres are the stored corners
        // plus half the size: (120, 100) + 10 for the fire and (130, 90) + 8 for the smoke.
        case DrawLayer::Layered:
            // Fire four under the fort, smoke five; each at its top left.
            return item.depth == 19886 ? line(130, 110, 20, 20, 0xF00000)
                                       : line(138, 98, 16, 16, 0x0000F0);
        // The corner is (56, -8), so the centre is (56 + 40, -8 + 20) = (96, 12). The top eight
        // rows fall outside the canvas, so clipping at the edge is compared too.
        case DrawLayer::CellPicture:
            // (64 - 8, 0 - 8) for an 80 wide picture over cell (1, 1).
            return line(96, 12, 80, 40, 0xD00000);
        case DrawLayer::FreeAnimation: {
            // The item's key is the index into one_shots. The picture is one solid colour, so its
            // first pixel stands for the whole.
            const OneShot& a = scene.combat.one_shots[item.key];
            const Image& image = *a.frames[0][0].image;
            return line(a.at.x, a.at.y, int(image.width), int(image.height), *image.pixels[0]);
        }
        default:
            ADD_FAILURE() << "an item of an unexpected layer";
            return "";
        }
    };
    test::TempDir dir;
    {
        // The braces around this end the stream's life, which flushes and closes the file before
        // the script reads it.
        std::ofstream in(dir / "items.txt");
        // The items go out as object_draw_list returns them, without order_draw_list. Their
        // sequence matters for the tie, and the sorting by depth is left to the script, so the
        // layer's own sort is really tested.
        for (const DrawItem& item : object_draw_list(scene, 0, nullptr))
            in << rect(item);
        for (const DrawItem& item : top_draw_list(scene))
            in << "top " << rect(item);
    }
    EffectsDrawn d(scene);
    // The constructor has already drawn on the usual background. The canvas is wiped to 0 and
    // drawn again because the script is told to start from 000000.
    std::fill(d.canvas.pixels.begin(), d.canvas.pixels.end(), 0U);
    const ViewRect view{
        .x = 0, .y = 0, .width = canvas_side, .height = canvas_side, .window_height = canvas_side};
    draw_object_layer(d.canvas, view, scene, View{.scale = 1.0F}, d.colours, 0, nullptr);
    const std::string command = fmt::format(
        "/usr/bin/python3 '{}/tests/game/ui/data/paint_order.py' {} {} 000000 '{}' < '{}'",
        SALTMARCH_SOURCE_DIR, canvas_side, canvas_side, (dir / "want.raw").string(),
        (dir / "items.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto want = read_file(dir / "want.raw");
    ASSERT_TRUE(want);
    // The script writes four bytes a pixel. Checking the size first keeps the loop below from
    // reading past the end of the data.
    ASSERT_EQ(want->size(), d.canvas.pixels.size() * 4);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < d.canvas.pixels.size(); ++i) {
        const std::uint8_t* p = want->data() + 4 * i;
        // The bytes are joined lowest first, whatever the byte order of the machine. The fourth is
        // widened to unsigned before the shift by 24, since as an int it could run into the sign
        // bit.
        const std::uint32_t theirs =
            p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
        // Differences are counted and reported as one number; a check for each pixel could print
        // up to 102400 failures.
        if (theirs != d.canvas.pixels[i]) ++differing;
    }
    EXPECT_EQ(differing, 0U);
    // Every item shows somewhere: the order decided something.
    for (std::uint32_t colour : {0xC00000U, 0xC0C000U, 0xF00000U, 0x0000F0U, 0xD00000U, 0x00C0C0U,
                                 0x00C000U, 0x8000FFU, 0xFF0080U})
        EXPECT_NE(d.count(colour), 0U) << std::hex << colour;
}

} // namespace
} // namespace saltmarch
