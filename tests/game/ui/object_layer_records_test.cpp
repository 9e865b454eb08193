// The object layer's records beside the objects' bodies, one family at a
// time on small hand-made scenes: sheep, shields, gulls, glints, smoke puffs
// and the number badges of the selected group's plan, each checked at the
// pixels where it must show and against what it must cover or lie under.

#include "game/assets/fog_pictures.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/view.hpp"
#include "game/scene/combat/shield.hpp"
#include "game/scene/movement/hunt.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/object_layer.hpp"
#include "tests/game/scene/blank_map.hpp"
#include "tests/game/ui/layer_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace saltmarch {
namespace {

using test::one;
using test::solid;

using test::blank_layer_scene;
using test::canvas_background;
using test::canvas_side;
using test::layer_object;

// Wraps a list of frames in the shared, constant form the sprite tables hold. The frames are
// moved, so a caller that wants to keep its list passes a copy.
SharedAnimation animation(std::vector<Frame> frames) {
    return std::make_shared<const Animation>(std::move(frames));
}

// Keeps filling and drawing apart, so a test can change the colours, such as the lighting switch,
// before it draws. A second draw would paint over the first without clearing, which is why the
// tests take a fresh one for each picture.
struct RecordsDrawn {
    Canvas canvas = make_canvas(canvas_side, canvas_side);
    MapColours colours{};

    RecordsDrawn() { std::fill(canvas.pixels.begin(), canvas.pixels.end(), canvas_background); }
    void draw(const Scene& scene, const LayerSources& sources = {},
              const StoneColours* stone = nullptr) {
        const ViewRect rect{.x = 0,
                            .y = 0,
                            .width = canvas_side,
                            .height = canvas_side,
                            .window_height = canvas_side};
        // The stone colours and the sources are passed on as given; with the defaults there are no
        // recolouring table, no puffs and no plan badges.
        draw_object_layer(canvas, rect, scene, View{.scale = 1.0F}, colours, 0, nullptr, stone,
                          sources);
    }
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        return canvas.pixels[std::size_t{y} * canvas_side + x];
    }
    std::size_t count(std::uint32_t colour) const {
        return static_cast<std::size_t>(
            std::count(canvas.pixels.begin(), canvas.pixels.end(), colour));
    }
};

// The drawing order of the layer's items, as (layer, depth).
std::vector<std::pair<DrawLayer, std::int32_t>> record_order(const Scene& scene,
                                                             const LayerSources& sources = {}) {
    // Nothing is filtered out, so a comparison with this list also fails on an item that should
    // not be there. Items drawn first come first, with the greatest depth.
    std::vector<DrawItem> items = object_draw_list(scene, 0, nullptr, nullptr, sources);
    order_draw_list(items);
    std::vector<std::pair<DrawLayer, std::int32_t>> out;
    for (const DrawItem& item : items)
        out.emplace_back(item.layer, item.depth);
    return out;
}

// A sheep's picture has its corner 7 left of and 14 above its point: (90, 190) gives (83, 176) and
// (94, 194) gives (87, 180). The second has the smaller depth and is drawn later.
TEST(ObjectLayerRecords, SheepStandAtTheirTopLeftAndTheLowerCoversTheHigher) {
    Scene scene = blank_layer_scene();
    scene.objects.push_back(layer_object(7, 702, 100.0F, 200.0F, {}));
    // The first index is the direction and the second is 1 for a moving sheep, 0 for a standing
    // one. Heading 11 is reduced to direction 3, as the second sheep's colour confirms.
    scene.sprites.sheep_by_direction[2][0] = animation({one(8, 6, 0xA00000)});
    scene.sprites.sheep_by_direction[3][1] = animation({one(8, 6, 0xB00000), one(8, 6, 0xB10000)});
    scene.sprites.sheep_by_direction[4][0] = animation({});
    Flock flock;
    // Its frame lies beyond the idle list: the first frame shows.
    flock.sheep.push_back(FlockSheep{.heading = 2, .frame = 5, .x = 90.0F, .y = 190.0F});
    flock.sheep.push_back(
        FlockSheep{.heading = 11, .frame = 1, .x = 94.0F, .y = 194.0F, .moving = true});
    // An empty list shows nothing.
    flock.sheep.push_back(FlockSheep{.heading = 4, .x = 30.0F, .y = 30.0F});
    // Flocks are found by the identifier of the object they belong to, so the key must match the
    // object made above.
    scene.tick.flocks[ObjectId{7}] = flock;

    using L = DrawLayer;
    // 20000 - (round(y - 14) + 6); the flock's own object has no picture.
    EXPECT_EQ(record_order(scene), (std::vector<std::pair<DrawLayer, std::int32_t>>{
                                       {L::Figure, 19818}, {L::Figure, 19814}, {L::Body, 19800}}));
    RecordsDrawn d;
    d.draw(scene);
    // The picture covers 83 to 90 by 176 to 181. The next two checks touch the pixels directly
    // left of and above its corner.
    EXPECT_EQ(d.at(83, 176), 0xA00000U);
    EXPECT_EQ(d.at(82, 176), canvas_background);
    EXPECT_EQ(d.at(83, 175), canvas_background);
    EXPECT_EQ(d.at(94, 185), 0xB10000U);
    // Where the two overlap, the lower one covers.
    EXPECT_EQ(d.at(88, 181), 0xB10000U);
    // The two pictures share columns 87 to 90 and rows 180 and 181, 4 × 2 pixels that are counted
    // for the later one alone.
    EXPECT_EQ(d.count(0xA00000) + d.count(0xB10000), 8U * 6U * 2U - 4U * 2U);
}

// A ship carrying both kinds of shield, placed so that they partly overlap: the weapons shield
// covers 185 to 194 by 90 to 99 and the magic one 190 to 195 by 95 to 100. Both corners are given
// directly in map pixels.
struct Shielded {
    Scene scene = blank_layer_scene();
    Shielded() {
        Object ship = layer_object(1, 200, 200.0F, 100.0F, one(40, 30, 0x505050));
        ship.ship = Ship{};
        ship.combat = Combatant{};
        scene.objects.push_back(ship);
        // The entry is tied to the ship by its identifier, and its depths follow from the ship's:
        // 19885 - 2 for the weapons shield and 19885 - 3 for the magic one, which therefore lies
        // on top.
        ShieldEntry entry{.weapons = {}, .magic = {}, .id = ObjectId{1}};
        entry.weapons.pictures = std::vector<Frame>{one(10, 10, 0xC00000), one(10, 10, 0xC10000)};
        entry.weapons.shown_frame = 1;
        entry.weapons.x = 185;
        entry.weapons.y = 90;
        entry.magic.pictures = std::vector<Frame>{one(6, 6, 0x00C000)};
        entry.magic.x = 190;
        entry.magic.y = 95;
        scene.combat.shields.push_back(entry);
    }
};

TEST(ObjectLayerRecords, ShieldsLieOverTheirObjectMagicOverWeapons) {
    Shielded s;
    using L = DrawLayer;
    // The ship's depth is 20000 - 115.
    EXPECT_EQ(record_order(s.scene),
              (std::vector<std::pair<DrawLayer, std::int32_t>>{
                  {L::Body, 19885}, {L::Shield, 19883}, {L::Shield, 19882}}));
    RecordsDrawn d;
    d.draw(s.scene);
    // The shown frame, at its top left, over the ship.
    EXPECT_EQ(d.at(185, 90), 0xC10000U);
    EXPECT_EQ(d.at(184, 90), 0x505050U);
    EXPECT_EQ(d.at(185, 89), 0x505050U);
    EXPECT_EQ(d.at(190, 95), 0x00C000U);
    // The 5 × 5 pixels from (190, 95) to (194, 99) belong to the magic shield.
    EXPECT_EQ(d.count(0xC10000), 100U - 25U);
    EXPECT_EQ(d.count(0xC00000), 0U);

    // A shown frame beyond the list shows nothing; stone recolours the rest.
    s.scene.combat.shields[0].magic.shown_frame = 1;
    s.scene.objects[0].combat->stone = 2.0F;
    // The table maps a colour to its stone counterpart. It takes effect because the ship's stone
    // time, set above, is greater than 0.
    const StoneColours stone{{0xC10000, 0x606060}};
    RecordsDrawn grey;
    grey.draw(s.scene, {}, &stone);
    // With the magic shield gone the weapons shield shows all its 10 × 10 pixels, now in the stone
    // colour.
    EXPECT_EQ(grey.count(0x606060), 100U);
    EXPECT_EQ(grey.count(0x00C000), 0U);
}

// The gear is painted together with the ship's body and has no item of its own, so the order holds
// a single entry. The ship covers 45 to 74 both ways, which gives 20000 - 75 = 19925.
TEST(ObjectLayerRecords, HuntingGearDrawsOverItsShipAtItsPoint) {
    Scene scene = blank_layer_scene();
    Object ship = layer_object(1, 200, 60.0F, 60.0F, one(30, 30, 0x505050));
    ship.ship = Ship{};
    ship.ship->hunt = Hunt{};
    ship.ship->hunt->line = 1;
    // The value is of type Cell but holds a point in map pixels: the picture's top left lands
    // exactly on (60, 65).
    ship.ship->hunt->gear = Cell{60, 65};
    scene.objects.push_back(ship);
    scene.sprites.pair_a[0] = animation({one(4, 4, 0x00A000), one(4, 4, 0x00A100)});
    using L = DrawLayer;
    EXPECT_EQ(record_order(scene),
              (std::vector<std::pair<DrawLayer, std::int32_t>>{{L::Body, 19925}}));
    RecordsDrawn d;
    d.draw(scene);
    EXPECT_EQ(d.at(60, 65), 0x00A100U);
    EXPECT_EQ(d.at(59, 65), 0x505050U);
    EXPECT_EQ(d.count(0x00A100), 16U);
}

// A flying gull makes two items, its shadow and then its light picture, both at depth 1025 and so
// after the ship. A sitting gull makes none.
TEST(ObjectLayerRecords, FlyingGullsOverEverythingTheirShadowsOnlyWithLighting) {
    Scene scene = blank_layer_scene();
    scene.objects.push_back(layer_object(1, 200, 53.0F, 63.0F, one(20, 20, 0x505050)));
    std::vector<Frame> light;
    std::vector<Frame> glow;
    // Twenty frames are two headings of ten each. Heading 1 begins at frame 10, and heading 7
    // would begin at 70, far past the list.
    for (std::uint32_t k = 0; k < 20; ++k) {
        light.push_back(one(6, 6, 0x100000 + k));
        glow.push_back(one(6, 6, 0x000001));
    }
    scene.sprites.gulls = {animation(light), animation(glow)};
    // Heading 1 after 13 steps: frame 10 + 3.
    scene.tick.gulls.push_back(
        Gull{.flying = true, .heading = 1, .steps = 13, .x = 50.7F, .y = 60.2F});
    scene.tick.gulls.push_back(Gull{.flying = false, .x = 200.0F, .y = 200.0F});
    // A heading past the list shows nothing.
    scene.tick.gulls.push_back(Gull{.flying = true, .heading = 7, .x = 250.0F, .y = 20.0F});

    using L = DrawLayer;
    // The shadow's item is listed whatever the lighting, because the list is built without the map
    // colours. The switch acts in the drawing, which the loop below checks.
    EXPECT_EQ(record_order(scene), (std::vector<std::pair<DrawLayer, std::int32_t>>{
                                       {L::Body, 19927}, {L::Glow, 1025}, {L::Light, 1025}}));
    for (const bool lighting : {true, false}) {
        SCOPED_TRACE(lighting);
        RecordsDrawn d;
        d.colours.lighting = lighting;
        d.draw(scene);
        // The position (50.7, 60.2) is cut down to (50, 60), not rounded to 51, and is the
        // picture's top left. Frame 13 shows as the final 0D of the colour.
        EXPECT_EQ(d.at(50, 60), 0x10000DU);
        EXPECT_EQ(d.at(52, 62), 0x10000DU) << "over the ship";
        EXPECT_EQ(d.at(49, 60), 0x505050U);
        EXPECT_EQ(d.at(50, 66), 0x505050U);
        EXPECT_EQ(d.count(0x10000D), 36U);
        // The shadow falls 120 pixels below, darkening what is there.
        EXPECT_EQ(d.at(50, 180) != canvas_background, lighting);
        // Pins the shadow's left edge to the gull's own column, one pixel to the right of this
        // one.
        EXPECT_EQ(d.at(49, 180), canvas_background);
        EXPECT_EQ(d.at(250, 20), canvas_background);
    }
}

// The elapsed time divided by the frame time gives the star's frame: 0.25 / 0.1 reaches frame 2,
// and 0.35 / 0.1 reaches 3, past the three frames, so the glint is over. A frame time of 0 shows
// nothing.
TEST(ObjectLayerRecords, GlintsPlayTheStarsOnceWhereTheyAreSeen) {
    struct Row {
        const char* label;
        bool active;
        float elapsed;
        float frame_time;
        bool fog;
        std::uint8_t sight;
        std::optional<std::uint32_t> shown;
    };
    for (const Row& row : {
             Row{"third frame", true, 0.25F, 0.1F, false, 0, 0xE20000},
             Row{"first frame", true, 0.0F, 0.1F, false, 0, 0xE00000},
             Row{"played", true, 0.35F, 0.1F, false, 0, std::nullopt},
             Row{"waiting", false, 0.25F, 0.1F, false, 0, std::nullopt},
             Row{"no frame time", true, 0.25F, 0.0F, false, 0, std::nullopt},
             Row{"under the fog", true, 0.25F, 0.1F, true, 1, std::nullopt},
             Row{"seen now", true, 0.25F, 0.1F, true, 2, 0xE20000},
         }) {
        SCOPED_TRACE(row.label);
        Scene scene = blank_layer_scene();
        scene.sprites.stars =
            animation({one(4, 4, 0xE00000), one(4, 4, 0xE10000), one(4, 4, 0xE20000)});
        scene.tick.glints[ObjectId{3}] = Glint{.active = row.active,
                                               .elapsed = row.elapsed,
                                               .frame_time = row.frame_time,
                                               .x = 100.0F,
                                               .y = 100.0F};
        scene.map.fog = row.fog;
        scene.sides.human.state = 0;
        scene.map.sight.assign(16 * 16, 0);
        // The glint's point (100, 100) lies in cell (1, 1), index 17. With the fog on, a value of
        // 1 hides it and 2 shows it; with the fog off, even 0 does not matter.
        scene.map.sight[1 + 16 * 1] = row.sight;
        RecordsDrawn d;
        d.draw(scene);
        if (row.shown) {
            // Centred on its point.
            EXPECT_EQ(d.at(98, 98), *row.shown);
            EXPECT_EQ(d.count(*row.shown), 16U);
            EXPECT_EQ(record_order(scene),
                      (std::vector<std::pair<DrawLayer, std::int32_t>>{{DrawLayer::Record, 9868}}));
        } else {
            // Counting the background over the whole canvas also catches a star drawn at a wrong
            // place.
            EXPECT_EQ(d.count(canvas_background), std::size_t{canvas_side} * canvas_side);
        }
    }
}

// The counter chooses both the frame and the depth. Of the five puffs two are drawn; the others
// are invisible, have an empty frame list, or name a sprite with no entry at all.
TEST(ObjectLayerRecords, SmokePuffsShowTheFrameTheirAgeReached) {
    Scene scene = blank_layer_scene();
    // A ship whose bottom row is 160 lies over a young puff and under an
    // old one.
    scene.objects.push_back(layer_object(1, 200, 150.0F, 150.0F, one(20, 20, 0x505050)));
    SceneView view;
    std::vector<Frame> frames;
    for (std::uint32_t k = 0; k < 6; ++k)
        frames.push_back(one(4, 4, 0xD00000 + k));
    view.trail_sprites[7] = frames;
    view.trail_sprites[8] = {};
    // The young puff covers rows 158 to 161 and ends above row 162, so its depth 19838 puts it
    // after the ship at 20000 - 160. The old one, with a counter of 9 against six frames, goes to
    // 20300 and is drawn first.
    view.trail_puffs = {
        TrailPuff{.x = 150.0F, .y = 160.0F, .counter = 2, .sprite = 7},
        TrailPuff{.x = 150.0F, .y = 150.0F, .counter = 9, .sprite = 7},
        TrailPuff{.x = 100.0F, .y = 100.0F, .counter = 1, .visible = false, .sprite = 7},
        TrailPuff{.x = 100.0F, .y = 100.0F, .sprite = 8},
        TrailPuff{.x = 100.0F, .y = 100.0F, .sprite = 9},
    };
    using L = DrawLayer;
    // 20000 - 162 for the young one; the old one, past four frames, first.
    EXPECT_EQ(record_order(scene, {.view = &view}),
              (std::vector<std::pair<DrawLayer, std::int32_t>>{
                  {L::Record, 20300}, {L::Body, 19840}, {L::Record, 19838}}));
    // The puffs belong to the view, not to the scene, so without a view just the ship remains.
    EXPECT_EQ(record_order(scene),
              (std::vector<std::pair<DrawLayer, std::int32_t>>{{L::Body, 19840}}));
    RecordsDrawn d;
    d.draw(scene, {.view = &view});
    EXPECT_EQ(d.at(148, 158), 0xD00002U) << "the young puff over the ship's bottom";
    EXPECT_EQ(d.at(148, 157), 0x505050U);
    EXPECT_EQ(d.count(0xD00005), 0U) << "the old one under the ship";
    EXPECT_EQ(d.at(100, 100), canvas_background);
}

// A scene with a complete plan: the selected ship 1 is in a fleet attack that has ship 10 in its
// queue and a route of two waypoints. The badge pictures are kept beside it, since the caller
// passes them to the drawing separately.
struct Planned {
    Scene scene = blank_layer_scene();
    SceneView view;
    std::vector<OrderMarker> badges;

    Planned() {
        scene.sides.human.state = 0;
        scene.sides.human.nation = 1;
        Object own = layer_object(1, 201, 40.0F, 40.0F, one(20, 20, 0x505050));
        own.ship = Ship{};
        own.owner = Side{1, 0};
        own.combat = Combatant{};
        own.combat->hull = 100.0F;
        scene.objects.push_back(own);
        Object target = layer_object(10, 201, 200.0F, 200.0F, one(40, 30, 0x404040));
        target.ship = Ship{};
        target.owner = Side{3, 0};
        target.combat = Combatant{};
        target.combat->hull = 100.0F;
        scene.objects.push_back(target);
        // The attack lists ship 1, which is also the one noted as selected below. That is what
        // makes its queue and route the plan on show.
        FleetAttack attack{.serial = 1, .ships = {ObjectId{1}}};
        attack.queue.push_back({ObjectId{10}, 21, 0});
        // The first waypoint keeps the number it was given; the second,
        // read back without one, counts.
        attack.route =
            Route{.count = 0, .waypoints = {{1, 1}, {3, 1}}, .progress = {}, .numbers = {4}};
        scene.groups.fleet_attacks.push_back(attack);
        note_selection(view.plan, {ObjectId{1}});
        show_group_plan(view.plan, true);
        // Makes a square digit picture, always 2 below the badge's top. The position says which
        // digit it stands for: 0 to 9 for the tens, 10 to 19 for the units.
        const auto part = [](std::uint64_t position, std::uint32_t w, std::uint32_t colour,
                             std::int32_t dx) {
            return OrderMarkerPart{position, solid(w, w, colour), dx, 2};
        };
        // Code 8 is the mark on the target and 255 the one on waypoints. Position 20 is the box
        // behind the digits. Digits that must not appear are included as well, so that a wrong
        // choice shows up as a colour.
        badges.push_back(OrderMarker{.code = 8,
                                     .parts = {OrderMarkerPart{20, solid(36, 29, 0xF0F0F0), 0, 0},
                                               part(0, 4, 0xF10000, 2), part(11, 4, 0xF20000, 10),
                                               part(12, 4, 0xF30000, 10)}});
        badges.push_back(OrderMarker{.code = 255,
                                     .parts = {OrderMarkerPart{20, solid(12, 12, 0xA0A0A0), 0, 0},
                                               part(0, 2, 0xA10000, 1), part(15, 2, 0xA50000, 6),
                                               part(12, 2, 0xA20000, 6)}});
    }
};

TEST(ObjectLayerRecords, ThePlansMarksAndWaypointsShowTheirNumbers) {
    Planned p;
    // Checks the plan itself before the drawing: the target has the badge with code 8 and number
    // 1. If this fails, the pixel checks below would say nothing useful.
    ASSERT_EQ(plan_marks(p.scene, p.view.plan).targets.at(ObjectId{10}), (TargetMark{8, 1}));
    RecordsDrawn d;
    d.draw(p.scene, {.view = &p.view, .badges = &p.badges});
    // The target's picture has its top left at (180, 185); the badge's box
    // is centred on it: (180 + 2, 185 + 0).
    EXPECT_EQ(d.at(182, 185), 0xF0F0F0U);
    EXPECT_EQ(d.at(181, 185), 0x404040U);
    // Number 1: the tens digit 0 and the units digit 1.
    EXPECT_EQ(d.at(184, 187), 0xF10000U);
    EXPECT_EQ(d.at(192, 187), 0xF20000U);
    // The units digit 2 is part of the target's badge but not of the number 1.
    EXPECT_EQ(d.count(0xF30000), 0U);
    // The waypoints at 64 × cell + (14, 18): number 5 on (1, 1), 2 on (3, 1).
    EXPECT_EQ(d.at(78, 82), 0xA0A0A0U);
    EXPECT_EQ(d.at(79, 84), 0xA10000U);
    EXPECT_EQ(d.at(84, 84), 0xA50000U);
    EXPECT_EQ(d.at(212, 84), 0xA20000U);
    // Each units digit is a 2 × 2 picture that shows on one waypoint.
    EXPECT_EQ(d.count(0xA50000), 4U);
    EXPECT_EQ(d.count(0xA20000), 4U);
    const auto drawn = record_order(p.scene, {.view = &p.view, .badges = &p.badges});
    ASSERT_FALSE(drawn.empty());
    // The numbers come last in the order, so nothing else in the layer can cover them.
    EXPECT_EQ(drawn.back(), (std::pair{DrawLayer::Numbers, 7}));

    // Without the badge pictures, or with the plans hidden, no number shows.
    RecordsDrawn bare;
    bare.draw(p.scene, {.view = &p.view});
    EXPECT_EQ(bare.count(0xF0F0F0) + bare.count(0xA0A0A0), 0U);
    // The group's plan and the badges are still there; hiding is a state of the view and the
    // drawing must respect it.
    show_group_plan(p.view.plan, false);
    RecordsDrawn hidden;
    hidden.draw(p.scene, {.view = &p.view, .badges = &p.badges});
    EXPECT_EQ(hidden.count(0xF0F0F0) + hidden.count(0xA0A0A0), 0U);
}

// A number from 1 to 99 shows its tens at positions 0 to 9, its units at 10 to 19 and the box at
// 20: 12 gives 1, 10 + 2 and 20. The numbers 0, 100 and 255 keep the box alone.
TEST(ObjectLayerRecords, BadgePartsOfANumber) {
    struct Row {
        std::uint32_t number;
        std::vector<std::uint64_t> shown;
    };
    for (const Row& row :
         {Row{0, {20}}, Row{1, {0, 11, 20}}, Row{5, {0, 15, 20}}, Row{12, {1, 12, 20}},
          Row{90, {9, 10, 20}}, Row{99, {9, 19, 20}}, Row{100, {20}}, Row{255, {20}}}) {
        SCOPED_TRACE(row.number);
        std::vector<std::uint64_t> shown;
        // Positions from 32 on repeat the first 32, so they are asked about but not collected;
        // otherwise each part would be listed twice.
        for (std::uint64_t position = 0; position < 64; ++position)
            if (badge_part_shown(position, row.number) && position < 32) shown.push_back(position);
        EXPECT_EQ(shown, row.shown);
        // Positions count modulo 32.
        EXPECT_TRUE(badge_part_shown(52, row.number));
    }
}

} // namespace
} // namespace saltmarch
