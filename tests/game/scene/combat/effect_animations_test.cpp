// The scene's effect animations: what each adds, which follow objects, and
// the cells that effects with a caster close to flyers.

#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/occupancy.hpp"
#include "game/scene/combat/waterspouts.hpp"
#include "game/scene/creatures/flight.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

// The parts carry a null picture, which is enough here because the tests count frames and never
// draw them.
std::vector<Frame> empty_frames(std::size_t n) {
    return std::vector<Frame>(n, Frame{FramePart{nullptr, 0, 0}});
}

TEST(EffectAnimations, PeriodsByName) {
    const std::pair<std::string_view, float> rows[] = {
        {"BOMBA30", 40.0F},  {"BOMBH30", 40.0F}, {"LTSPR_1", 40.0F},
        {"ABORD_01", 70.0F}, {"TRNDSPR", 70.0F}, {"", 70.0F},
    };
    for (const auto& [name, period] : rows)
        EXPECT_EQ(effect_period(name), period) << name;
}

// The first call leaves mode and depth to their defaults and the second passes both. The end mode
// takes the same value as the mode in either case.
TEST(EffectAnimations, AddedFreeWithTheirCasterPeriodModeAndDepth) {
    Scene scene;
    add_effect_animation(scene, empty_frames(3), {10.0F, 20.0F}, greek, 70.0F);
    add_effect_animation(scene, empty_frames(2), {1.0F, 2.0F}, std::nullopt, 80.0F,
                         EffectMode::Once, {0, 1005});
    ASSERT_EQ(scene.combat.one_shots.size(), 2U);
    const OneShot& fight = scene.combat.one_shots[0];
    EXPECT_EQ(fight.frames.size(), 3U);
    EXPECT_EQ(fight.at, (Point{10.0F, 20.0F}));
    EXPECT_EQ(fight.caster, greek);
    EXPECT_EQ(fight.period, 70.0F);
    EXPECT_EQ(fight.mode, EffectMode::Untimed);
    EXPECT_EQ(fight.end_mode, EffectMode::Untimed);
    EXPECT_EQ(fight.elapsed, 0.0F);
    EXPECT_FALSE(fight.spout);
    EXPECT_FALSE(fight.follows);
    const OneShot& bolt = scene.combat.one_shots[1];
    EXPECT_EQ(bolt.caster, std::nullopt);
    EXPECT_EQ(bolt.mode, EffectMode::Once);
    EXPECT_EQ(bolt.end_mode, EffectMode::Once);
    EXPECT_EQ(bolt.depth, (std::array<std::uint32_t, 2>{0, 1005}));
}

// Covers three outcomes: a follower moves to its object, one whose object is missing is erased,
// and an effect that follows nothing stays where it is.
TEST(EffectAnimations, FollowersTakeTheirObjectsPlaceOrGo) {
    std::vector<Object> objects(1);
    objects[0].id = ObjectId{7};
    objects[0].x = 300.0F;
    objects[0].y = 400.0F;
    std::vector<OneShot> effects(4);
    effects[0].follows = ObjectId{7};
    effects[1].follows = ObjectId{8}; // gone
    effects[2].at = {5.0F, 6.0F};
    effects[3].follows = ObjectId{7};
    // The frame number marks the last effect, so it can be recognised after the erasure shifts it
    // from index 3 to 2 with the order kept.
    effects[3].frame = 3;
    follow_objects(effects, objects);
    ASSERT_EQ(effects.size(), 3U);
    EXPECT_EQ(effects[0].at, (Point{300.0F, 400.0F}));
    EXPECT_EQ(effects[1].at, (Point{5.0F, 6.0F}));
    EXPECT_EQ(effects[2].frame, 3U);
    EXPECT_EQ(effects[2].at, (Point{300.0F, 400.0F}));
}

// A waterspout and a boarding fight close their cells to flyers and fill the
// air slot; a flash of lightning has no caster and closes nothing.
TEST(EffectAnimations, EffectsWithACasterCloseTheirCells) {
    Scene scene;
    add_waterspout(scene, empty_frames(1), {3, 4}, greek);
    // Positions become cells of 64 units, rounded down: {-10, 130} lies in {-1, 2}, and the flash
    // at {600, 600} in {9, 9}.
    add_effect_animation(scene, empty_frames(1), {-10.0F, 130.0F}, Side{3, 0}, 70.0F);
    add_effect_animation(scene, empty_frames(1), {600.0F, 600.0F}, std::nullopt, 40.0F);
    EXPECT_EQ(caster_effect_cells(scene), (std::vector<Cell>{{3, 4}, {-1, 2}}));
    // A spout raised by no side blocks nothing.
    scene.combat.one_shots[0].caster.reset();
    EXPECT_EQ(caster_effect_cells(scene), (std::vector<Cell>{{-1, 2}}));
    // The caster is put back because the occupancy and flyer checks below need the spout to block
    // its cell again.
    scene.combat.one_shots[0].caster = greek;

    const OccupancyMap map = occupied_cells(scene);
    const CellSlots* spout = map.find({3, 4});
    ASSERT_NE(spout, nullptr);
    // Slot 0 is the air slot. The blocker names neither an object nor a side, so it is not tied to
    // the caster's side.
    EXPECT_EQ((*spout)[0], (Occupant{OccupantKind::Blocked, no_object, std::nullopt}));
    EXPECT_EQ(map.find({9, 9}), nullptr) << "the flash's cell";

    // The flyer test must agree with the map: the spout's cell is refused, and the flash's cell,
    // which has no entry, is open.
    EXPECT_FALSE(flyer_cell_test(scene, 0, 3, 4));
    EXPECT_TRUE(flyer_cell_test(scene, 0, 9, 9));
}

} // namespace
} // namespace saltmarch
