// Ship pictures by damage, redrawn when their key changes.

#include "game/assets/game_data.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/tick/ship_pictures.hpp"
#include "tests/game/scene/open_sea.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace saltmarch {
namespace {

TEST(ShipPictures, DamageStages) {
    struct Row {
        float hull, max_hull;
        std::uint8_t stage;
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A percent is whole by truncation: a share a hair below a bound is
    // below it; a NaN share is 0 percent, a share past every integer the
    // largest.
    for (const Row r :
         {Row{72, 100, 1}, Row{71, 100, 1}, Row{70, 100, 2}, Row{36, 100, 2}, Row{35, 100, 3},
          Row{-5, 100, 3}, Row{0.5F, 0, 2}, Row{1, 0, 1}, Row{70.999F, 100, 2},
          Row{35.999F, 100, 3}, Row{-0.0F, 100, 3}, Row{nan, 100, 3}, Row{50, nan, 3},
          Row{inf, 100, 1}, Row{3e38F, 1, 1}, Row{inf, inf, 3}, Row{50, inf, 3}}) {
        SCOPED_TRACE(r.hull);
        Sea sea;
        Object& o = sea.ship(greek);
        o.combat->hull = r.hull;
        o.combat->max_hull = r.max_hull;
        EXPECT_EQ(damage_stage(o), r.stage);
    }
    Sea bare;
    Object& o = bare.ship(greek);
    o.combat.reset();
    EXPECT_EQ(damage_stage(o), 1);
}

TEST(ShipPictures, RedrawnOncePerChangeOfKey) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, "two_sides");
    std::size_t index = 0;
    while (index < scene.objects.size() &&
           (!scene.objects[index].ship || scene.objects[index].frames.empty()))
        ++index;
    ASSERT_LT(index, scene.objects.size());
    auto first_ship = [&]() -> Object& { return scene.objects[index]; };
    auto redraw = [&] {
        testing::internal::CaptureStderr();
        redraw_ships(scene, game.data, sprites);
        const std::string text = testing::internal::GetCapturedStderr();
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    first_ship().combat->hull = 0.72F * first_ship().combat->max_hull;
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_FALSE(first_ship().frames.empty());
    first_ship().combat->hull = 0.70F * first_ship().combat->max_hull;
    first_ship().frames = {Frame{}};
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 2, 0, 0}));
    EXPECT_GT(first_ship().frames.size(), 1U);
    // Within a stage nothing is loaded again; the next stage and the ram
    // level each give one new key.
    first_ship().frames = {Frame{}};
    first_ship().combat->hull = 0.40F * first_ship().combat->max_hull;
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().frames.size(), 1U);
    first_ship().combat->hull = 0.35F * first_ship().combat->max_hull;
    redraw();
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 3, 0, 0}));
    EXPECT_GT(first_ship().frames.size(), 1U);
    first_ship().ship->ram = 1;
    redraw();
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 3, 1, 0}));
}

// Every ship redrawn through a run of keys that comes back to keys met
// before, so that frames kept from an earlier ask are given again: each time
// they are the frames the table's composite and pictures make for that
// ship's class, nation, player and key.
TEST(ShipPictures, RedrawnFramesAreTheCompositeFramesOfTheKey) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, "two_sides");
    struct Row {
        const char* label;
        float hull;
        std::uint8_t ram;
        std::uint8_t armour;
    };
    const Row rows[] = {
        {"sound", 0.9F, 0, 0},       {"hit", 0.5F, 0, 0},    {"sound again", 0.9F, 0, 0},
        {"rammer", 0.9F, 1, 0},      {"wreck", 0.2F, 1, 2},  {"hit again", 0.5F, 0, 0},
        {"wreck again", 0.2F, 1, 2}, {"plated", 0.9F, 2, 1}, {"sound at last", 0.9F, 0, 0}};
    std::size_t ships = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        for (Object& o : scene.objects) {
            if (!o.ship || !o.combat || o.frames.empty()) continue;
            o.combat->hull = r.hull * o.combat->max_hull;
            o.ship->ram = r.ram;
            o.ship->armour = r.armour;
        }
        redraw_ships(scene, game.data, sprites);
        for (const Object& o : scene.objects) {
            if (!o.ship || !o.combat || o.frames.empty()) continue;
            ASSERT_TRUE(o.ship->picture_key);
            const auto& key = *o.ship->picture_key;
            EXPECT_EQ(key[1], damage_stage(o));
            EXPECT_EQ(key[2], r.ram);
            const std::uint32_t flags = std::uint32_t{key[0]} | std::uint32_t{key[1]} << 8 |
                                        std::uint32_t{key[2]} << 16 | std::uint32_t{key[3]} << 24;
            auto made = load_composite_masked(tick_animations(scene),
                                              ship_sprite_name(o.ship->kind, o.word(5), o.word(6)),
                                              ship_layer_mask(flags));
            ASSERT_TRUE(made);
            ASSERT_TRUE(o.frames == *made) << "ship " << o.id.value;
            ++ships;
        }
    }
    EXPECT_GE(ships, 2 * std::size(rows));
}

} // namespace
} // namespace saltmarch
