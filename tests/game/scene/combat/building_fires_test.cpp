// Flaming shots setting buildings alight through their fire masks, on the
// synthetic world ("FIRE1" and "FIRE2" of six frames 24 pixels wide,
// "SMOKE1" of five), and one fire from the shot to its last wisp of smoke.

#include "game/assets/image.hpp"
#include "game/scene/combat/building_fires.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/shot_impacts.hpp"
#include "game/scene/rng.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {

// The masks the tests lay over the pictures, and the names they were asked
// for.
struct MaskStandIns {
    // What the three mask functions below hand back; empty stands for a picture that has no mask.
    std::optional<MaskImage> mask;
    std::vector<std::string> calls;
};

// One state for the whole program, since the mask functions are free functions and have no fixture
// to reach. It outlives each test, so SetUp has to replace it or the recorded calls would pile up.
MaskStandIns& masks() {
    static MaskStandIns state;
    return state;
}

// The three mask functions stand outside the unnamed namespace because they need external linkage
// for the fire code's calls to land here. For the same reason no second definition may be linked
// into this test program. The recorded text holds type, nation word, facing word and stage, in
// that order.
std::optional<MaskImage> building_fire_mask(const LoadedAnimations&, std::uint32_t type,
                                            std::uint32_t nation_word, std::uint32_t facing_word,
                                            std::uint32_t stage) {
    std::ostringstream out;
    out << "building " << type << " " << nation_word << " " << facing_word << " " << stage;
    masks().calls.push_back(out.str());
    return masks().mask;
}

std::optional<MaskImage> castle_fire_mask(const LoadedAnimations&, std::uint32_t class_id,
                                          std::uint32_t stage) {
    masks().calls.push_back("castle " + std::to_string(class_id) + " " + std::to_string(stage));
    return masks().mask;
}

std::optional<MaskImage> lair_fire_mask(const LoadedAnimations&, std::uint32_t class_id,
                                        std::uint32_t stage) {
    masks().calls.push_back("lair " + std::to_string(class_id) + " " + std::to_string(stage));
    return masks().mask;
}

namespace {

const test::Owner greek_side{1, 0};

// A 64 × 64 mask whose left half burns.
MaskImage left_half() {
    // One bit a pixel: 64 / 8 = 8 bytes a row, of which the first 4 are full, so columns 0 to 31
    // burn. With whole bytes set, the order of the bits in a byte makes no difference.
    MaskImage mask{.bits = std::vector<std::uint8_t>(8 * 64, 0), .width = 64, .height = 64};
    for (std::size_t row = 0; row < 64; ++row)
        for (std::size_t b = 0; b < 4; ++b)
            mask.bits[row * 8 + b] = 0xFF;
    return mask;
}

// A generator state whose next draw is, or is not, a multiple of `by`.
RngState seed_drawing(std::uint32_t by, bool multiple) {
    // Tries seeds from 1 up until one fits. The draw is made on a copy, so the state handed back
    // still has that draw ahead of it. The divisor must be above 1: with 1 each number is a
    // multiple, and a search for the opposite would not end.
    for (std::uint32_t s = 1;; ++s) {
        RngState copy{s};
        if ((draw(copy) % by == 0) == multiple) return RngState{s};
    }
}

class BuildingFires : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Built once for the suite; what a test changes lives in the scene, which SetUp makes
        // anew.
        game = new test::SyntheticGame(test::MissionText{
            .map = std::vector<std::string>(10, std::string(10, '~')),
            .things = {},
            .sides = {test::human_side(greek_side, 100, 10)},
        });
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    void SetUp() override {
        scene = test::world_scene(*game, sprites, game->mission);
        masks() = MaskStandIns{.mask = left_half(), .calls = {}};
    }
    const GameData& data() const { return game->data; }

    // A building of the type on cell (5, 5) with a 64 × 64 picture drawn
    // from (320, 320).
    std::size_t building(ObjectId id, ObjectKind kind, std::uint32_t class_id,
                         float hull = 100.0F) {
        Object o;
        o.id = id;
        o.kind = kind;
        o.kind.class_id = class_id;
        o.record = {
            .fields = std::vector<std::uint32_t>(12, 0), .id = id.value, .class_id = class_id};
        // The nation and facing words a mask is asked by. They differ from each other and from the
        // zeros around them, so a wrong index would show in the recorded text.
        o.record.fields[2] = 3;
        o.record.fields[10] = 4;
        o.cell = {5, 5};
        // The centre of the picture: 352 - 64 / 2 = 320 is its left and top edge, so it covers 320
        // to 383 both ways.
        o.x = 352.0F;
        o.y = 352.0F;
        o.owner = Side{3, 0};
        // With a full hull of 100, the hull number is also the percentage that picks the damage
        // stage.
        o.combat = Combatant{.hull = hull, .max_hull = 100.0F};
        auto picture = std::make_shared<const Image>(
            Image{.pixels = std::vector<StoredPixel>(64 * 64), .width = 64, .height = 64});
        o.frames = {Frame{FramePart{picture, 0, 0}}};
        scene.objects.push_back(std::move(o));
        return scene.objects.size() - 1;
    }
    std::size_t building(ObjectId id, std::uint32_t type, float hull = 100.0F) {
        return building(id, ObjectKind{ObjectKind::Building{type}}, type, hull);
    }

    static test::SyntheticGame* game;
    SpriteTables sprites;
    Scene scene;
};

test::SyntheticGame* BuildingFires::game = nullptr;

TEST_F(BuildingFires, ASetBitAndALuckyDrawStartTheFire) {
    struct Row {
        const char* label;
        std::uint8_t kind;
        Pixel point;
        bool lucky;
        bool mask;
        std::optional<std::uint8_t> size; // none: no fire
        // Whether the generator moves: the mask is tested first, so a hit that can't burn costs no
        // draw.
        bool draws;
    };
    // Kinds below 6 start size 1 when the draw is a multiple of 5, kinds from 6 up start size 2
    // when it is a multiple of 3. Several points sit on edges: 351 is the last burning column and
    // 352 the first that isn't, 383 is the last row and 384 lies just below it.
    const Row rows[] = {
        {"burnable half, kind 3", 3, {330, 350}, true, true, 1, true},
        {"kind 5 still the small fire", 5, {330, 350}, true, true, 1, true},
        {"kind 6, the big fire", 6, {351, 383}, true, true, 2, true},
        {"Greek fire", 9, {330, 321}, true, true, 2, true},
        {"kind 12 is no bigger", 12, {330, 350}, true, true, 2, true},
        {"unlucky draw", 3, {330, 350}, false, true, std::nullopt, true},
        {"the half that does not burn", 3, {352, 350}, true, true, std::nullopt, false},
        {"left of the picture", 3, {319, 350}, true, true, std::nullopt, false},
        {"below the picture", 3, {330, 384}, true, true, std::nullopt, false},
        {"no mask", 3, {330, 350}, true, false, std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The framework runs SetUp once for the whole test, so each row calls it again; a fire
        // left from the row before would block the next. The mask is taken away only after this,
        // as SetUp puts one back.
        SetUp();
        if (!r.mask) masks().mask.reset();
        const std::size_t i = building(ObjectId{700}, 55);
        const RngState seed = seed_drawing(r.kind < 6 ? 5 : 3, r.lucky);
        scene.combat.building_lcgs[ObjectId{700}] = seed;
        set_building_alight(scene, i, r.kind, r.point);
        RngState after = seed;
        if (r.draws) draw(after);
        EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{700}), after);
        // The mask is asked for once in each row, even when the point lies outside the picture.
        EXPECT_EQ(masks().calls, (std::vector<std::string>{"building 55 3 4 3"}));
        if (!r.size) {
            EXPECT_TRUE(scene.combat.building_fires.empty());
            continue;
        }
        ASSERT_EQ(scene.combat.building_fires.size(), 1U);
        const BuildingFire& fire = scene.combat.building_fires[0];
        EXPECT_EQ(fire.building, ObjectId{700U});
        EXPECT_EQ(fire.size, *r.size);
        ASSERT_TRUE(fire.fire);
        EXPECT_FALSE(fire.smoke);
        // Half the fire's 24 pixels to the left of the hit point.
        EXPECT_EQ(fire.fire->x, r.point.x - 12);
        EXPECT_EQ(fire.fire->y, r.point.y);
        EXPECT_EQ(fire.fire->frame, 0U);
        EXPECT_EQ(fire.fire->tick, 0U);
    }
}

TEST_F(BuildingFires, TheMaskOfTheDamageStageAndTheKind) {
    struct Row {
        const char* label;
        ObjectKind kind;
        std::uint32_t class_id;
        float hull;
        bool lair;
        std::string asked;
    };
    // The hull in percent gives the stage: 3 at 100, 2 at 60 and at 34, 1 from 33.5 down, where
    // the fraction isn't rounded up to 34. A hull below 0 still gives 1.
    const Row rows[] = {
        {"whole", ObjectKind{ObjectKind::Building{57}}, 57, 100.0F, false, "building 57 3 4 3"},
        {"34 % is stage 2", ObjectKind{ObjectKind::Building{57}}, 57, 34.0F, false,
         "building 57 3 4 2"},
        {"33 % is stage 1", ObjectKind{ObjectKind::Building{57}}, 57, 33.5F, false,
         "building 57 3 4 1"},
        {"no hull is stage 1", ObjectKind{ObjectKind::Building{57}}, 57, -5.0F, false,
         "building 57 3 4 1"},
        {"a barbarian stronghold", ObjectKind{ObjectKind::Barbarian{64}}, 64, 100.0F, false,
         "building 64 3 4 3"},
        {"a sea castle", ObjectKind{ObjectKind::Castle{}}, 66, 60.0F, false, "castle 66 2"},
        {"a lair", ObjectKind{ObjectKind::CreatureSpawn{}}, 71, 10.0F, true, "lair 71 1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        SetUp();
        const std::size_t i = building(ObjectId{700}, r.kind, r.class_id, r.hull);
        if (r.lair) scene.combat.lairs[ObjectId{700}] = Lair{};
        // The point is on the half that doesn't burn, so the call asks for the mask and ends
        // without a draw, and no generator has to be seeded.
        set_building_alight(scene, i, 3, {352, 350});
        EXPECT_EQ(masks().calls, (std::vector<std::string>{r.asked}));
    }
}

TEST_F(BuildingFires, OneFireAtATimeAndAFreshOneOverOldSmoke) {
    const std::size_t i = building(ObjectId{700}, 55);
    scene.combat.building_fires = {{.building = ObjectId{700},
                                    .size = 1,
                                    .fire = BurnPicture{.x = 1, .y = 2, .frame = 3},
                                    .smoke = {}}};
    const RngState seed = seed_drawing(5, true);
    scene.combat.building_lcgs[ObjectId{700}] = seed;
    set_building_alight(scene, i, 6, {330, 350});
    EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{700}), seed)
        << "a burning building draws nothing";
    EXPECT_EQ(scene.combat.building_fires[0].fire->frame, 3U);

    // The fire burnt out; its smoke still rises: a new fire takes the entry.
    scene.combat.building_fires = {
        {.building = ObjectId{700},
         .size = 1,
         .fire = {},
         .smoke = BurnPicture{.x = 5, .y = 6, .frame = 2}},
        {.building = ObjectId{701}, .size = 2, .fire = BurnPicture{}, .smoke = {}}};
    scene.combat.building_lcgs[ObjectId{700}] = seed_drawing(3, true);
    set_building_alight(scene, i, 6, {330, 350});
    // Still two entries: the new fire went into the slot that held the smoke, and none was added.
    ASSERT_EQ(scene.combat.building_fires.size(), 2U);
    const BuildingFire& fire = scene.combat.building_fires[0];
    EXPECT_EQ(fire.building, ObjectId{700U});
    EXPECT_EQ(fire.size, 2U);
    ASSERT_TRUE(fire.fire);
    EXPECT_EQ(fire.fire->x, 330 - 12);
    // The old smoke is dropped at once, not left to finish over the new fire.
    EXPECT_FALSE(fire.smoke);
}

// A fire arrow lands on the burnable half of a fort's neighbour; the fire
// plays its six frames, its smoke starts at once (six frames are fewer
// than the fourteen it leads by) and plays its five, and the entry goes.
TEST_F(BuildingFires, AFireArrowBurnsTheBuildingThroughToItsSmoke) {
    const std::size_t i = building(ObjectId{700}, 55);
    // Seeded before the shot, as land_shot goes all the way to the draw; an unlucky one would
    // leave no fire to follow.
    scene.combat.building_lcgs[ObjectId{700}] = seed_drawing(5, true);
    Shot shot{};
    shot.letter = 3;
    shot.item = 3;
    shot.to = {330.0F, 340.0F};
    shot.target = ObjectId{700};
    shot.strikes = true;
    shot.flaming = true;
    shot.damage = 1.0F;
    shot.by = Side{1, 0};
    land_shot(scene, shot, data(), sprites);
    EXPECT_FLOAT_EQ(scene.objects[i].combat->hull, 99.0F);
    ASSERT_EQ(scene.combat.building_fires.size(), 1U);
    EXPECT_EQ(scene.combat.building_fires[0].fire->x, 318);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> shown;
    // The limit of 20 stops the loop should the fire never go out; six passes are enough here.
    for (int step = 0; step < 20 && !scene.combat.building_fires.empty(); ++step) {
        scene.tick.ticks += 1;
        step_building_fires(scene, data(), sprites);
        if (scene.combat.building_fires.empty()) break;
        const BuildingFire& e = scene.combat.building_fires[0];
        // 99 marks a picture that isn't there. It can't be mistaken for a frame, as the fire ends
        // at 5 and the smoke at 4.
        shown.emplace_back(e.fire ? e.fire->frame : 99, e.smoke ? e.smoke->frame : 99);
    }
    // The smoke's last frame, 4, shows after four steps and the fire's last, 5, after five. The
    // sixth step removes the entry, so it adds no row.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{
        {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 99}};
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace saltmarch
