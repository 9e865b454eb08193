// Volcanoes: their rest and eruption times, the seed of a new one, and an
// eruption on the synthetic world that rumbles, shows its picture and throws
// its bombs, with the volcano's generator followed draw by draw.

#include "game/scene/creatures/volcanoes.hpp"
#include "game/scene/rng.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace saltmarch {
namespace {

TEST(VolcanoTimes, RestEruptionAndVolleysByLevel) {
    struct Row {
        std::uint32_t level;
        std::uint32_t r21;
        float rest;
        float eruption;
        float volley;
    };
    const Row rows[] = {
        {9, 80, 144.0F, 48.0F, 0.16F},   {9, 100, 180.0F, 60.0F, 0.2F},
        {1, 80, 1296.0F, 432.0F, 1.44F}, {1, 100, 1620.0F, 540.0F, 1.8F},
        {0, 97, 1746.0F, 582.0F, 1.92F},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(volcano_rest(row.level, row.r21), row.rest) << row.level << " " << row.r21;
        EXPECT_FLOAT_EQ(volcano_eruption(row.level, row.r21), row.eruption) << row.level;
        EXPECT_FLOAT_EQ(volcano_volley_time(row.level, row.r21), row.volley) << row.level;
    }
    RngState rng{7};
    for (int k = 0; k < 200; ++k) {
        const std::uint32_t r = volcano_r21(rng);
        EXPECT_GE(r, 80U);
        EXPECT_LE(r, 100U);
    }
}

struct VolcanoWorld {
    std::unique_ptr<test::SyntheticGame> game;
    SpriteTables sprites;
    Scene scene;
    ObjectId id = no_object;

    explicit VolcanoWorld(std::uint32_t strength)
        : game(std::make_unique<test::SyntheticGame>(test::MissionText{
              .map = {"~~~~~~~~", "~~~~~~~~", "~~~VV~~~", "~~~..~~~", "~~~~~~~~", "~~~~~~~~"},
              .things = {{'V', test::thing(606, {{4, 2}, {8, strength}, {9, 2}}, 10)}},
              .sides = {test::human_side({1, 0})}})),
          scene(test::world_scene(*game, sprites, "test")) {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == 606 && id == no_object) id = o.id;
        // The other letter's object is a second volcano: keep one.
        std::erase_if(scene.objects,
                      [this](const Object& o) { return o.kind.class_id == 606 && o.id != id; });
    }
    void phase() { step_volcano_records(scene, 0.04F); }
    std::size_t heard(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                          [&](const SoundEvent& e) { return e.name == name; }));
    }
    const OneShot* picture() const {
        for (const OneShot& s : scene.combat.one_shots)
            if (s.volcano == id) return &s;
        return nullptr;
    }
};

TEST(VolcanoScenario, AVolcanoRestsEruptsAndThrowsItsBombs) {
    // The states, times and bombs below come from a numpy float32 model of
    // the rules (seed id × 1657483717 + 12345, r21 draws, volley picks).
    VolcanoWorld w(5);
    ASSERT_EQ(w.id, ObjectId{1U});
    w.phase();
    ASSERT_TRUE(w.scene.combat.volcanoes.contains(w.id));
    Volcano& v = w.scene.combat.volcanoes.at(w.id);
    // Seeded from its id, the first rest read from the seed without a step:
    // r21 = 87, 783 s at strength 5.
    EXPECT_EQ(v.rng.value, 0x62CB61FEU);
    EXPECT_FLOAT_EQ(v.left, 783.0F - 0.04F);
    EXPECT_FALSE(v.erupting);
    EXPECT_EQ(v.n, 5U);

    v.left = 0.01F;
    w.phase();
    EXPECT_TRUE(v.erupting);
    EXPECT_EQ(w.heard("shum2"), 1U);
    EXPECT_EQ(v.rng.value, 0x30F613ACU) << "two steps";
    EXPECT_FLOAT_EQ(v.left, 258.0F);
    EXPECT_FLOAT_EQ(v.volley, 0.96F);
    ASSERT_NE(w.picture(), nullptr);
    EXPECT_FLOAT_EQ(w.picture()->elapsed, 1.0F);

    // Each volley: the generator after it, the bombs thrown so far and the
    // sound its one step of the ambient generator picks. The cells are the
    // 6 × 6 square of reach 2 around the volcano's 2 × 2, less those four.
    struct Volley {
        std::uint32_t rng;
        std::size_t shots;
        const char* sound;
    };
    const Volley expected[] = {{0x32788957U, 1, "eject1"},
                               {0x40F2FDC8U, 3, "eject"},
                               {0xEE1C2FE3U, 4, "eject1"},
                               {0xF06DB85BU, 4, "eject1"},
                               {0xC76E7DC2U, 5, "eject1"}};
    ASSERT_EQ(w.scene.tick.gull_rng, initial_gull_rng);
    std::size_t volleys = 0;
    while (v.erupting && volleys < 5) {
        const float before = v.volley;
        w.scene.tick.sound_events.clear();
        w.phase();
        if (v.volley > before) {
            SCOPED_TRACE(volleys);
            EXPECT_EQ(v.rng.value, expected[volleys].rng);
            EXPECT_EQ(w.scene.combat.shots.size(), expected[volleys].shots);
            EXPECT_EQ(w.heard(expected[volleys].sound), 1U);
            ++volleys;
        }
        EXPECT_FLOAT_EQ(w.picture()->elapsed, static_cast<float>(v.frame) * 80.0F + 1.0F);
    }
    EXPECT_EQ(volleys, 5U);
    // The first bomb: kind 16 with a trail, from the crater (offset 2) to
    // cell (5, 2) plus 56 on both axes.
    ASSERT_FALSE(w.scene.combat.shots.empty());
    const Shot& bomb = w.scene.combat.shots[0];
    EXPECT_EQ(bomb.letter, 16U);
    EXPECT_EQ(bomb.variant, 1U);
    EXPECT_TRUE(bomb.volcanic);
    EXPECT_TRUE(bomb.trail);
    EXPECT_EQ(bomb.from, (Point{3 * 64 + 70 - 2, 2 * 64 + 130 - 130}));
    EXPECT_EQ(bomb.to, (Point{376.0F, 184.0F}));

    // Frames loop through 60 to 119 while the eruption lasts, then run to
    // 180 and the eruption ends with its picture and a new rest.
    v.left = 0.0F;
    v.frame = 100;
    for (int k = 0; k < 400 && v.erupting; ++k) {
        w.phase();
        if (v.erupting) {
            EXPECT_LE(v.frame, 180U);
        }
    }
    EXPECT_FALSE(v.erupting);
    EXPECT_EQ(w.picture(), nullptr);
    EXPECT_GE(v.left, 700.0F);
}

TEST(VolcanoScenario, WithStrengthOneItThrowsNothingAndAGoneObjectIsQuiet) {
    VolcanoWorld w(1);
    w.phase();
    Volcano& v = w.scene.combat.volcanoes.at(w.id);
    v.left = 0.0F;
    for (int k = 0; k < 3000 && w.scene.combat.shots.empty(); ++k)
        w.phase();
    EXPECT_TRUE(w.scene.combat.shots.empty());
    EXPECT_GE(w.heard("eject") + w.heard("eject1"), 1U);

    // Its object gone, the record is kept as it was: only the volcanoes on
    // the map are stepped, and nothing is heard or seen of it.
    ASSERT_TRUE(v.erupting);
    std::erase_if(w.scene.objects, [&](const Object& o) { return o.id == w.id; });
    std::erase_if(w.scene.combat.one_shots, [&](const OneShot& s) { return s.volcano == w.id; });
    w.scene.tick.sound_events.clear();
    const float left = v.left;
    const RngState gulls = w.scene.tick.gull_rng;
    for (int k = 0; k < 100; ++k)
        w.phase();
    ASSERT_TRUE(w.scene.combat.volcanoes.contains(w.id));
    EXPECT_TRUE(v.erupting);
    EXPECT_EQ(v.left, left);
    EXPECT_TRUE(w.scene.tick.sound_events.empty());
    EXPECT_EQ(w.picture(), nullptr);
    EXPECT_EQ(w.scene.tick.gull_rng, gulls) << "no volley, so no sound drawn";
    EXPECT_TRUE(w.scene.combat.shots.empty());

    // A dormant volcano without a record is never made one.
    VolcanoWorld quiet(0);
    quiet.phase();
    EXPECT_TRUE(quiet.scene.combat.volcanoes.empty());
}

} // namespace
} // namespace saltmarch
