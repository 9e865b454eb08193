#include "game/assets/image.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/world_view.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

SharedAnimation animation(std::size_t frames) {
    auto a = std::make_shared<Animation>();
    for (std::size_t i = 0; i < frames; ++i)
        a->push_back({FramePart{nullptr, static_cast<std::int32_t>(i), 0}});
    return a;
}

Object fish_zone(ObjectId id, std::optional<float> remaining) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(401);
    o.deposit = Deposit{Resource::Fish, remaining, 0, 0.0F};
    return o;
}

TEST(WorldView, FishZoneFrames) {
    Scene scene{};
    for (std::size_t size = 0; size < 3; ++size)
        scene.sprites.fish[size] = {animation(4 + size), animation(10), animation(10)};
    Object endless = fish_zone(1, std::nullopt);
    // No deposit limit: size 2; idle frame (time / 40) mod n.
    EXPECT_EQ(object_frame(scene, endless, 200).at(0).dx, 5 % 6);
    Object low = fish_zone(2, 300.0F);
    EXPECT_EQ(object_frame(scene, low, 40).at(0).dx, 1);
    // A rising shoal at g = 0.66 of ten frames shows frame 5.
    scene.tick.shoals_up[2] = 0.66F;
    EXPECT_EQ(object_frame(scene, low, 0).at(0).dx, 5);
    scene.tick.shoals_up.erase(2);
    scene.tick.shoals_shown[2] = 0.33F;
    EXPECT_EQ(object_frame(scene, low, 0).at(0).dx, 7);
}

TEST(WorldView, StateFramesAndSirens) {
    Scene scene{};
    Object o{};
    o.id = 4;
    o.kind = object_kind_of(509);
    o.frames = *animation(6);
    o.frame_period = 100;
    scene.combat.castles[4].frame = 9;
    EXPECT_EQ(object_frame(scene, o, 0).at(0).dx, 5);
    scene.combat.castles.clear();
    // A siren not shown falls back on the running animation.
    scene.combat.sirens[4].picture = false;
    scene.combat.sirens[4].clock.frame = 2;
    EXPECT_EQ(object_frame(scene, o, 300).at(0).dx, 3);
    scene.combat.sirens[4].picture = true;
    EXPECT_EQ(object_frame(scene, o, 300).at(0).dx, 2);
}

SharedAnimation pictured(std::uint32_t w, std::uint32_t h, std::int32_t dx, std::int32_t dy) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->pixels.resize(std::size_t{w} * h);
    return std::make_shared<Animation>(Animation{{FramePart{image, dx, dy}}});
}

TEST(WorldView, AttachedAndEffectSprites) {
    Scene scene{};
    scene.map.masks.width = 4;
    scene.map.masks.height = 4;
    scene.map.sight.assign(16, 0);
    scene.map.fog = false;
    for (auto& set : scene.sprites.landing)
        set = {pictured(10, 6, 2, 1), pictured(8, 8, 0, 0), pictured(4, 10, 1, 2)};
    Object ship{};
    ship.id = 3;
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
    EXPECT_EQ(entries[0].id, 3U);
    scene.objects[0].ship->landing->plank.reset();
    scene.objects[0].ship->landing->porters = 0;
    entries = attached_sprites(scene);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].layer, 1);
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
    EXPECT_EQ(drawn[0].depth, 70.0F);
    scene.map.fog = true;
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    EXPECT_TRUE(effect_sprites(scene).empty());
    scene.map.sight[2 + 1 * 4] = 2;
    EXPECT_EQ(effect_sprites(scene).size(), 1U);
}

TEST(ListHelpers, Table) {
    std::vector<std::uint8_t> flags{0, 1, 1, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(flagged_positions(flags, 0, 9), (std::vector<std::uint8_t>{1, 2, 8}));
    EXPECT_EQ(flagged_positions(flags, 2, 100), (std::vector<std::uint8_t>{2, 8}));

    MissionDescriptor none{.nation = 1};
    MissionDescriptor some{.nation = 3, .player = 1};
    some.arms_levels = {5, 2, 1};
    some.weapons_level = 2;
    auto levels = levels_from_descriptors(std::vector<MissionDescriptor>{none, some});
    ASSERT_EQ(levels.size(), 1U);
    EXPECT_EQ(levels[0].first, (Side{3, 1}));
    EXPECT_EQ(levels[0].second.arms, (std::array<std::uint8_t, 3>{2, 2, 1}));
    EXPECT_EQ(levels[0].second.weapons, 1);

    ObjectRecord record{{0, 2, 5, 0xFFFFFFFF, 0, 7, 8, 30, 0xFFFFFFFF, 0, 1, 2, 9, 0}, 1, 0};
    auto treasures = read_treasure_entries(record, 1, 0, 3);
    EXPECT_EQ(treasures, (std::vector<Treasure>{{5, 7, 8}}));

    std::vector<Object> objects(2);
    for (Object& o : objects)
        o.ship = Ship{};
    objects[1].ship->path = {{0.0F, 0.0F}};
    EXPECT_TRUE(advance_object_timers(objects, {0, 2}, 0.5F, 1.0F).empty());
    EXPECT_EQ(advance_object_timers(objects, {0, 2}, 0.5F, 1.0F), (std::vector<std::size_t>{1}));
    EXPECT_EQ(objects[1].ship->planned, 0.0F);
    EXPECT_EQ(objects[0].ship->planned, 1.0F);
    EXPECT_EQ(cell_centres(std::vector<Cell>{{1, 2}}, 64.0F),
              (std::vector<Point>{{96.0F, 160.0F}}));
}

} // namespace
} // namespace saltmarch
