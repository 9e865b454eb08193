/*
 * Checks which pictures and lines a scene gives to be drawn, and where they are placed. The tests
 * build small scenes by hand, without game data, then change one piece of state at a time and ask
 * again for the frame, overlays, sprites or rope lines. Most animations here carry the frame's
 * number as its x offset, so reading dx from a result tells which frame was chosen. The last test
 * covers list helpers instead: levels taken from mission descriptors, treasures read from an
 * object record, and the ships' replanning timer.
 */
#include "game/assets/image.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/world_view.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// The frames have no image, which is enough where only the choice of frame is tested; the index in
// dx identifies them.
SharedAnimation animation(std::size_t frames) {
    auto a = std::make_shared<Animation>();
    for (std::size_t i = 0; i < frames; ++i)
        a->push_back({FramePart{nullptr, static_cast<std::int32_t>(i), 0}});
    return a;
}

// An empty remaining stands for a zone without a limit.
Object fish_zone(ObjectId id, std::optional<float> remaining) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(401);
    o.deposit = Deposit{Resource::Fish, remaining, 0, 0.0F};
    return o;
}

TEST(WorldView, FishZoneFrames) {
    Scene scene{};
    // The idle loops get 4, 5 and 6 frames, so that the size chosen can be told from the frame. At
    // time 200 the count is 5, which gives frame 5 only in the loop of six; the others would wrap
    // to 1 and 0.
    for (std::size_t size = 0; size < 3; ++size)
        scene.sprites.fish[size] = {animation(4 + size), animation(10), animation(10)};
    Object endless = fish_zone(ObjectId{1}, std::nullopt);
    // No deposit limit: size 2; idle frame (time / 40) mod n.
    EXPECT_EQ(object_frame(scene, endless, 200).at(0).dx, 5 % 6);
    Object low = fish_zone(ObjectId{2}, 300.0F);
    // 40 / 40 = 1 lies within the idle loop of any size, so this result does not depend on the
    // size chosen for 300.
    EXPECT_EQ(object_frame(scene, low, 40).at(0).dx, 1);
    // A rising shoal at g = 0.66 of ten frames shows frame 5.
    scene.tick.shoals_up[ObjectId{2}] = 0.66F;
    // Time 0 would give idle frame 0, so the 5 shows that an entry in shoals_up takes the place of
    // the idle loop.
    EXPECT_EQ(object_frame(scene, low, 0).at(0).dx, 5);
    // The rising entry goes first, so that the next check depends on shoals_shown alone.
    scene.tick.shoals_up.erase(ObjectId{2});
    scene.tick.shoals_shown[ObjectId{2}] = 0.33F;
    EXPECT_EQ(object_frame(scene, low, 0).at(0).dx, 7);
}

TEST(WorldView, StateFramesAndSirens) {
    Scene scene{};
    Object o{};
    o.id = ObjectId{4};
    o.kind = object_kind_of(509);
    o.frames = *animation(6);
    o.frame_period = 100;
    // Frame 9 is past the six frames and is held at the last one, 5; wrapping round would have
    // given 3.
    scene.combat.castles[ObjectId{4}].frame = 9;
    EXPECT_EQ(object_frame(scene, o, 0).at(0).dx, 5);
    scene.combat.castles.clear();
    // A siren not shown falls back on the running animation.
    scene.combat.sirens[ObjectId{4}].picture = false;
    scene.combat.sirens[ObjectId{4}].clock.frame = 2;
    // The running animation is time over frame_period: 300 / 100 = 3. With the picture shown, the
    // siren's own clock gives 2 instead.
    EXPECT_EQ(object_frame(scene, o, 300).at(0).dx, 3);
    scene.combat.sirens[ObjectId{4}].picture = true;
    EXPECT_EQ(object_frame(scene, o, 300).at(0).dx, 2);
}

SharedAnimation pictured(std::uint32_t w, std::uint32_t h, std::int32_t dx, std::int32_t dy) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    // The pixel buffer is sized to match width and height, so the image is consistent for code
    // that reads it.
    image->pixels.resize(std::size_t{w} * h);
    return std::make_shared<Animation>(Animation{{FramePart{image, dx, dy}}});
}

TEST(WorldView, AttachedAndEffectSprites) {
    Scene scene{};
    scene.map.masks.width = 4;
    scene.map.masks.height = 4;
    scene.map.sight.assign(16, 0);
    scene.map.fog = false;
    // All landing sets get the same pictures, so the results do not hang on which set is picked.
    for (auto& set : scene.sprites.landing)
        set = {pictured(10, 6, 2, 1), pictured(8, 8, 0, 0), pictured(4, 10, 1, 2)};
    Object ship{};
    ship.id = ObjectId{3};
    ship.kind = object_kind_of(202);
    ship.ship = Ship{};
    ship.ship->landing = Landing{};
    ship.ship->landing->plank = 0;
    ship.ship->landing->plank_at = {100.0F, 200.0F};
    scene.objects.push_back(ship);
    auto entries = attached_sprites(scene);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].x, 103.0F);
    EXPECT_EQ(entries[0].y, 202.0F);
    EXPECT_EQ(entries[0].layer, 0);
    EXPECT_EQ(entries[0].id, ObjectId{3U});
    scene.objects[0].ship->landing->plank.reset();
    // Porters are drawn on layer 1, the plank on layer 0. Both are frame numbers, and 0 is a valid
    // one; an empty plank is what draws nothing.
    scene.objects[0].ship->landing->porters = 0;
    entries = attached_sprites(scene);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].layer, 1);
    // The pictures have one frame each, so 5 is out of range and must give no entry rather than a
    // failed access.
    scene.objects[0].ship->landing->porters = 5;
    EXPECT_TRUE(attached_sprites(scene).empty());

    Party party{};
    party.point = {130, 70};
    party.dir = 1;
    scene.combat.parties.push_back(party);
    auto drawn = effect_sprites(scene);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].x, 129.0F);
    EXPECT_EQ(drawn[0].y, 70.0F - 5.0F - 2.0F);
    // Depth is the party's own y, not the top of its picture at 63, so sorting by depth goes by
    // where the party stands.
    EXPECT_EQ(drawn[0].depth, 70.0F);
    // All sight cells are still 0, so turning the fog on hides the party.
    scene.map.fog = true;
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    EXPECT_TRUE(effect_sprites(scene).empty());
    // Cells are 64 pixels wide: the point (130, 70) lies in column 2, row 1, which is index 6 of
    // the 4 × 4 grid.
    scene.map.sight[2 + 1 * 4] = 2;
    EXPECT_EQ(effect_sprites(scene).size(), 1U);
}

// n frames of one w × h picture each, the frame's number as its x offset.
SharedAnimation numbered(std::size_t n, std::uint32_t w, std::uint32_t h) {
    // One image serves all the frames; they differ only in dx.
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->pixels.resize(std::size_t{w} * h);
    auto a = std::make_shared<Animation>();
    for (std::size_t i = 0; i < n; ++i)
        a->push_back({FramePart{image, static_cast<std::int32_t>(i), 0}});
    return a;
}

Object ship_at(ObjectId id, std::uint8_t cls, float x, float y) {
    Object o{};
    o.id = id;
    // The class id and ship->kind both come from cls and must agree.
    o.kind = object_kind_of(200U + cls);
    o.x = x;
    o.y = y;
    o.ship = Ship{};
    o.ship->kind = cls;
    return o;
}

TEST(WorldView, OverlaysOfAHuntingShip) {
    Scene scene{};
    // The hunt's line picks a frame from the first list and its haul one from the second, so the
    // valid numbers are 0 to 2 and 0 to 1.
    scene.sprites.pair_a = {numbered(3, 4, 4), numbered(2, 4, 4)};
    for (std::size_t n = 0; n < 4; ++n)
        scene.sprites.grid_marks[n] = numbered(5, 2, 2);
    Object ship = ship_at(ObjectId{1}, 0, 100.0F, 100.0F);
    EXPECT_TRUE(object_overlays(scene, ship).empty()) << "no hunt";
    ship.ship->hunt = Hunt{};
    ship.ship->hunt->gear = {40, 50};
    ship.ship->hunt->line = 2;
    ship.ship->hunt->haul = 1;
    // Frame and shown are given different values: the 3 expected below proves that shown picks the
    // picture.
    ship.ship->hunt->net = Net{.frame = 4, .shown = 3, .facing = 6, .at = {7, 8}};
    auto entries = object_overlays(scene, ship);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].frame.at(0).dx, 2);
    EXPECT_EQ(entries[0].x, 40.0F);
    EXPECT_EQ(entries[0].y, 50.0F);
    EXPECT_EQ(entries[1].frame.at(0).dx, 1);
    // The net's grid mark is chosen by its facing AND 3, drawn at its point.
    EXPECT_EQ(entries[2].frame.at(0).dx, 3);
    EXPECT_EQ(entries[2].x, 7.0F);
    EXPECT_EQ(entries[2].y, 8.0F);
    // Frames outside their lists give nothing.
    ship.ship->hunt->line = 3;
    ship.ship->hunt->haul = -1;
    ship.ship->hunt->net->shown = 5;
    EXPECT_TRUE(object_overlays(scene, ship).empty());
    // An object without a ship part must be accepted and give nothing.
    Object building{};
    building.kind = object_kind_of(57);
    EXPECT_TRUE(object_overlays(scene, building).empty());
}

TEST(WorldView, LinkLinesOfShotsLoadingRunsAndGrapples) {
    Scene scene{};
    scene.objects = {ship_at(ObjectId{1}, 2, 10.0F, 20.0F), ship_at(ObjectId{2}, 2, 30.0F, 40.0F)};
    Shot roped{};
    roped.from = {0.0F, 0.0F};
    roped.to = {100.0F, 0.0F};
    roped.flight = 4.0F;
    // At age 1 of a flight of 4 the shot has covered a quarter of its way from 0 to 100, hence the
    // rope's start at x = 25.
    roped.age = 1.0F;
    roped.rope = ObjectId{2};
    Shot lost = roped;
    // No object has id 9, so this shot gives no line, like the one without a rope.
    lost.rope = ObjectId{9};
    Shot plain = roped;
    plain.rope.reset();
    scene.combat.shots = {roped, lost, plain};
    scene.objects[0].ship->grapple = Grapple{.with = ObjectId{2}, .rope = true};
    // Both ships hold a grapple on each other, but only the side with rope set draws it, so the
    // pair gives one line and not two.
    scene.objects[1].ship->grapple = Grapple{.with = ObjectId{1}, .rope = false};
    scene.objects[1].ship->load_run = LoadRun{};
    scene.objects[1].ship->load_run->rope = true;
    scene.objects[1].ship->load_run->hook_at = {5.0F, 6.0F};
    const auto lines = link_lines(scene);
    ASSERT_EQ(lines.size(), 3U);
    // The shot's rope runs from where it is drawn now to the ship it holds.
    EXPECT_EQ(lines[0].from, (Point{25.0F, 0.0F}));
    EXPECT_EQ(lines[0].to, (Point{30.0F, 40.0F}));
    EXPECT_EQ(lines[1].from, (Point{10.0F, 20.0F}));
    EXPECT_EQ(lines[1].to, (Point{30.0F, 40.0F}));
    EXPECT_EQ(lines[2].from, (Point{30.0F, 40.0F}));
    EXPECT_EQ(lines[2].to, (Point{5.0F, 6.0F}));
    // A grapple whose partner is gone draws no rope.
    scene.objects.pop_back();
    scene.objects[0].ship->grapple->with = ObjectId{2};
    // Removing ship 2 clears everything at once: its loading run goes with it, and both the shot's
    // rope and the grapple of ship 1 lose their target.
    EXPECT_TRUE(link_lines(scene).empty());
}

TEST(WorldView, GrapplePlanksByStageAndLoadingRuns) {
    Scene scene{};
    for (auto& set : scene.sprites.bridge_pieces)
        set = numbered(18, 20, 10);
    struct Row {
        const char* label;
        GrappleStage stage;
        std::uint32_t ticks;
        std::optional<std::int32_t> frame;
    };
    // The plank has 18 frames, 0 to 17. Going out, the frame is the tick count held at 17, so 25
    // ticks give 17. Retracting counts back from 17: 4 ticks give 13, and 20 ticks run below 0,
    // where nothing is drawn. During the fight the ticks do not matter.
    const Row rows[] = {
        {"plank going out", GrappleStage::Plank, 5, 5},
        {"plank out", GrappleStage::Plank, 25, 17},
        {"fighting", GrappleStage::Fight, 3, 17},
        {"retracting", GrappleStage::Retract, 4, 13},
        {"retracted", GrappleStage::Retract, 20, std::nullopt},
        {"pulling", GrappleStage::Pull, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A Royal Ship (80 pixels) facing east with heading 2: the aligned
        // pair (31, 17) of its group.
        scene.objects = {ship_at(ObjectId{4}, 2, 200.0F, 300.0F)};
        scene.objects[0].ship->heading = 2;
        // The partner, id 9, is not in the scene: the plank is placed from this ship alone.
        scene.objects[0].ship->grapple =
            Grapple{.with = ObjectId{9}, .stage = row.stage, .facing = 0, .ticks = row.ticks};
        const auto entries = grapple_sprites(scene);
        ASSERT_EQ(entries.size(), row.frame ? 1U : 0U);
        if (!row.frame) continue;
        EXPECT_EQ(entries[0].frame.at(0).dx, *row.frame);
        EXPECT_EQ(entries[0].id, ObjectId{4U});
        // From the ship's centre, go back half its 80 pixels, add the pair's offset, then half of
        // the 20 × 10 picture: x = 201 and y = 282.
        EXPECT_EQ(entries[0].x, 200.0F - 40.0F + 31.0F + 10.0F);
        EXPECT_EQ(entries[0].y, 300.0F - 40.0F + 17.0F + 5.0F);
    }
    // A Boat loading north with heading 6: the other pair (19, -33) of
    // group 0; its frame is the loading run's plank.
    scene.objects = {ship_at(ObjectId{5}, 0, 100.0F, 100.0F)};
    scene.objects[0].ship->heading = 6;
    scene.objects[0].ship->load_run = LoadRun{};
    scene.objects[0].ship->load_run->facing = 2;
    scene.objects[0].ship->load_run->plank = 7;
    auto entries = grapple_sprites(scene);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].frame.at(0).dx, 7);
    EXPECT_EQ(entries[0].x, 100.0F - 28.0F + 19.0F + 10.0F);
    EXPECT_EQ(entries[0].y, 100.0F - 28.0F - 33.0F + 5.0F);
    // The loading run's plank is used as the frame number directly and is not held at the last
    // frame: 18 is one past the end and draws nothing.
    scene.objects[0].ship->load_run->plank = 18;
    EXPECT_TRUE(grapple_sprites(scene).empty()) << "past the last frame";
}

TEST(ListHelpers, Table) {
    MissionDescriptor none{.nation = 1};
    MissionDescriptor some{.nation = 3, .player = 1};
    some.arms_levels = {5, 2, 1};
    some.weapons_level = 2;
    // A descriptor with no levels set is left out. The other is keyed by nation and player, with
    // its levels capped: arms of 5 become 2, and weapons of 2 become 1.
    auto levels = levels_from_descriptors(std::vector<MissionDescriptor>{none, some});
    ASSERT_EQ(levels.size(), 1U);
    EXPECT_EQ(levels[0].first, (Side{3, 1}));
    EXPECT_EQ(levels[0].second.arms, (std::array<std::uint8_t, 3>{2, 2, 1}));
    EXPECT_EQ(levels[0].second.weapons, 1);

    // Field 1 gives two entries, six fields each, starting at field 2. The first yields 5 from its
    // start and the point 7, 8 from its fourth and fifth fields. The second starts with
    // 0xFFFFFFFF, an empty entry, and is skipped.
    ObjectRecord record{{0, 2, 5, 0xFFFFFFFF, 0, 7, 8, 30, 0xFFFFFFFF, 0, 1, 2, 9, 0}, 1, 0};
    auto treasures = read_treasure_entries(record, 1, 0, 3);
    EXPECT_EQ(treasures, (std::vector<Treasure>{{5, 7, 8}}));

    // A ship's replanning timer is due once it reaches the limit, and only
    // while the ship moves: a ship that stands still is never due.
    Ship standing{};
    Ship moving{};
    // A path that is not empty is what makes a ship count as moving.
    moving.path = {{0.0F, 0.0F}};
    EXPECT_FALSE(advance_ship_timer(moving, 0.5F, 1.0F));
    EXPECT_FALSE(advance_ship_timer(standing, 0.5F, 1.0F));
    EXPECT_TRUE(advance_ship_timer(moving, 0.5F, 1.0F));
    EXPECT_FALSE(advance_ship_timer(standing, 0.5F, 1.0F));
    // The moving ship's timer went 0.5, then 1.0, was due and started again from 0. The standing
    // ship's timer also counted up to 1.0 but was not due, so it keeps its value.
    EXPECT_EQ(moving.planned, 0.0F);
    EXPECT_EQ(standing.planned, 1.0F);
    Ship held = moving;
    held.planned = 1.0F;
    // The timer is already at its limit and the ship has a path, so the time in blocked is what
    // keeps it from being due.
    held.blocked = 0.5F;
    EXPECT_FALSE(advance_ship_timer(held, 0.0F, 1.0F)) << "held up";
}

} // namespace
} // namespace saltmarch
