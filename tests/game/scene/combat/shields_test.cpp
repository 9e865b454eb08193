/*
 * Checks the shield pictures drawn over buildings and ships, from the bottom up. The first tests
 * fix the names and loop ranges by building class, then step one slot by hand with made-up frames,
 * so that timing and placement can be counted. The later tests go through the scene, where an
 * object's protection leads to a shield entry, and the entry's slots are stepped with the scene's
 * tick count. No sprite files load here, so pictures are put into a slot by hand wherever frames
 * must run.
 */
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;

// All n frames share one image that has a size but no pixels set here. Size is enough, because the
// slot's position is worked out from the picture's width and height.
std::vector<Frame> sized_frames(std::size_t n, std::uint32_t w, std::uint32_t h) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    return std::vector<Frame>(n, Frame{FramePart{image, 0, 0}});
}

TEST(ShieldNames, SizesAndLoops) {
    EXPECT_EQ(building_shield_name(50, true), "PROTWSPR_128");
    EXPECT_EQ(building_shield_name(51, false), "PROTMSPR_128");
    EXPECT_EQ(building_shield_name(55, false), "PROTMSPR_64");
    EXPECT_EQ(building_shield_loop(50, true).first, 14U);
    EXPECT_EQ(building_shield_loop(50, false).last, 43U);
    EXPECT_EQ(building_shield_loop(55, true).last, 44U);
    EXPECT_EQ(building_shield_loop(55, false).first, 13U);
    EXPECT_EQ(building_shield_loop(55, false).last, 40U);
}

TEST(ShieldAnimStep, BuildsLoopsAndRunsOut) {
    OrderWorld world;
    ShieldSlot slot{};
    slot.pictures = sized_frames(50, 64, 32);
    const ShieldBox box{100, 200, 40, 20};
    const LoopFrames loop{14, 44};
    // Present: once every two ticks, placed over the box.
    shield_anim_step(slot, true, 2, box, loop, "unused",
                     *load_tick_animations(world.data, world.images));
    // The picture is centred across the box and set a quarter of the way down it: 100 + 40/2 -
    // 64/2 = 88, and 200 + 20/4 - 32/2 = 189.
    EXPECT_EQ(slot.frame, 1U);
    EXPECT_EQ(slot.x, 100 + 20 - 32);
    EXPECT_EQ(slot.y, 200 + 5 - 16);
    shield_anim_step(slot, true, 3, box, loop, "unused",
                     *load_tick_animations(world.data, world.images));
    EXPECT_EQ(slot.frame, 1U) << "the next tick does not advance";
    slot.frame = 44;
    shield_anim_step(slot, true, 4, box, loop, "unused",
                     *load_tick_animations(world.data, world.images));
    EXPECT_EQ(slot.frame, 14U) << "past the loop's last frame, back to its first";
    EXPECT_EQ(slot.shown_frame, 14U);
    // Absent: the frames run on to the end, then the shield goes.
    std::uint32_t t = 4;
    // From frame 14 to the end of 50 pictures takes 36 advances, so t stops near 76. The bound of
    // 200 only keeps a shield that fails to end from hanging the test.
    while (slot.pictures && t < 200) {
        t += 2;
        shield_anim_step(slot, false, t, box, loop, "unused",
                         *load_tick_animations(world.data, world.images));
    }
    EXPECT_FALSE(slot.pictures.has_value());
    EXPECT_EQ(slot.frame, 50U);
    // A missing sprite leaves the slot empty.
    ShieldSlot empty{};
    shield_anim_step(empty, true, 10, box, loop, "PROTWSPR_64",
                     *load_tick_animations(world.data, world.images));
    EXPECT_FALSE(empty.pictures.has_value());
}

TEST(AdvanceShieldFrames, LoopOnceAClockAndEnd) {
    ShieldSlot slot{};
    slot.pictures = sized_frames(60, 64, 64);
    slot.frame = 43;
    const ShieldBox box{10, 20, 32, 16};
    // Here the loop end is given as 45, the first frame not shown, where LoopFrames above names
    // 44, the last one shown. The shown frame is the one from before the advance, hence 43 beside
    // 44.
    advance_shield_frames(slot, true, 7, box, 45, 14);
    EXPECT_EQ(slot.frame, 44U);
    EXPECT_EQ(slot.shown_frame, 43U);
    EXPECT_EQ(slot.x, 10 - 16);
    EXPECT_EQ(slot.y, 20 - 4 - 24);
    advance_shield_frames(slot, true, 7, box, 45, 14);
    EXPECT_EQ(slot.frame, 44U) << "the same clock advances once";
    advance_shield_frames(slot, true, 8, box, 45, 14);
    EXPECT_EQ(slot.frame, 14U);
    // Frame 59 is the last of 60, so the next advance without protection passes the end and drops
    // the pictures.
    slot.frame = 59;
    advance_shield_frames(slot, false, 9, box, 45, 14);
    EXPECT_FALSE(slot.pictures.has_value());

    ShieldSlot bare{};
    bare.pictures = std::vector<Frame>{};
    advance_shield_frames(bare, false, 1, box, 45, 14);
    EXPECT_FALSE(bare.pictures.has_value()) << "an empty list ends in its step";
}

TEST(BuildingShield, FortsNeverAndOthersOnceTheSpanRuns) {
    OrderWorld world;
    Scene& scene = world.scene;
    world.building(ObjectId{7}, 53).frames = sized_frames(1, 64, 64);
    world.building(ObjectId{8}, 55).frames = sized_frames(1, 64, 64);
    // Both buildings get the same span, so the fortress's empty result comes from its class and
    // not from a lack of protection. The calls below take the index in the object list, 0 and 1,
    // not the ids 7 and 8.
    for (ObjectId id : {ObjectId{7}, ObjectId{8}})
        world.get(id).combat->weapon_span = TickSpan{5, 100};
    building_shield(scene, 0, true);
    EXPECT_TRUE(scene.combat.shields.empty()) << "a fortress shows none";
    // The Workshop's entry is made; its sprite is missing in this world.
    building_shield(scene, 1, true);
    ASSERT_EQ(scene.combat.shields.size(), 1U);
    EXPECT_EQ(scene.combat.shields[0].id, ObjectId{8U});
    EXPECT_FALSE(scene.combat.shields[0].weapons.pictures.has_value());
    // Without the protection and without an entry nothing is made.
    world.get(ObjectId{8}).combat->weapon_span.reset();
    building_shield(scene, 1, false);
    EXPECT_EQ(scene.combat.shields.size(), 1U);
}

TEST(ShipShields, ProtectionShowsAndTheSpanEnds) {
    OrderWorld world;
    Scene& scene = world.scene;
    Object& ship = world.ship(ObjectId{1}, 4);
    ship.frames = sized_frames(1, 40, 20);
    protect_object(scene, 11, 0);
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->protect_magic, 120.0F);
    ASSERT_EQ(scene.tick.sound_events.back().name, "prote3");
    // An entry with pictures placed by hand stands for a loaded sprite.
    ShieldEntry& entry = shield_entry(scene, ObjectId{1});
    entry.magic.pictures = sized_frames(50, 64, 64);
    scene.tick.ticks = 6;
    SpriteTables sprites;
    step_stone_charms_and_spells(scene, world.data, sprites);
    EXPECT_EQ(scene.combat.shields[0].magic.frame, 1U);
    // The ship's picture box is centred on it: (320 - 20, 320 - 10, 40, 20).
    EXPECT_EQ(scene.combat.shields[0].magic.x, 300 - 12);
    // The same placing rule as for buildings, with a 64 by 64 picture: 300 + 20 - 32 = 288 and 310
    // + 5 - 32 = 283.
    EXPECT_EQ(scene.combat.shields[0].magic.y, 310 - 5 - 22);
}

} // namespace
} // namespace saltmarch
