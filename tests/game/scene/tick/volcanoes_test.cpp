// Volcanoes: their rest and eruption times, the seed of a new one, and an
// eruption on the synthetic world that rumbles, shows its picture and throws
// its bombs, with the volcano's generator followed draw by draw.

#include "game/scene/rng.hpp"
#include "game/scene/tick/volcanoes.hpp"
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
    std::uint32_t rng = 7;
    for (int k = 0; k < 200; ++k) {
        const std::uint32_t r = volcano_r21(rng);
        EXPECT_GE(r, 80U);
        EXPECT_LE(r, 100U);
    }
}

struct World {
    std::unique_ptr<test::SyntheticGame> game;
    SpriteTables sprites;
    Scene scene;
    ObjectId id = 0;

    explicit World(std::uint32_t strength)
        : game(std::make_unique<test::SyntheticGame>(test::MissionText{
              .map = {"~~~~~~~~", "~~~~~~~~", "~~~VV~~~", "~~~..~~~", "~~~~~~~~", "~~~~~~~~"},
              .things = {{'V', test::thing(606, {{4, 2}, {8, strength}, {9, 2}}, 10)}},
              .sides = {test::human_side({1, 0})}})),
          scene(test::world_scene(*game, sprites, "test")) {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == 606 && id == 0) id = o.id;
        // The other letter's object is a second volcano: keep one.
        std::erase_if(scene.objects,
                      [this](const Object& o) { return o.kind.class_id == 606 && o.id != id; });
    }
    void phase() { step_volcano_records(scene, 0.04F, game->data, sprites); }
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

// What a volley draws: the bombs it throws and the generator after it.
std::size_t replay_volley(std::uint32_t& rng, std::uint32_t n, std::size_t cells) {
    const std::uint32_t picks = n >= 2 ? draw(rng) % n : 0;
    std::size_t bombs = 0;
    for (std::uint32_t p = 0; p < picks && cells > 0; ++p) {
        (void)(draw(rng) % cells);
        --cells;
        const std::uint32_t d = draw(rng) % 6;
        if (d == 5) {
            for (int k = 0; k < 4; ++k)
                rng = lcg_step(rng);
            continue;
        }
        if (d == 3 || d == 4) (void)draw(rng);
        for (int k = 0; k < 3; ++k)
            rng = lcg_step(rng);
        ++bombs;
    }
    return bombs;
}

TEST(VolcanoScenario, AVolcanoRestsEruptsAndThrowsItsBombs) {
    World w(5);
    ASSERT_NE(w.id, 0U);
    w.phase();
    ASSERT_TRUE(w.scene.combat.volcanoes.contains(w.id));
    Volcano& v = w.scene.combat.volcanoes.at(w.id);
    // Seeded from its id, the first rest read from the seed without a step.
    std::uint32_t rng = w.id * 1657483717U + 12345U;
    EXPECT_EQ(v.rng, rng);
    EXPECT_FLOAT_EQ(v.left, volcano_rest(5, (rng >> 16) % 21 + 80) - 0.04F);
    EXPECT_FALSE(v.erupting);
    EXPECT_EQ(v.n, 5U);

    v.left = 0.01F;
    w.phase();
    EXPECT_TRUE(v.erupting);
    EXPECT_EQ(w.heard("shum2"), 1U);
    const std::uint32_t a = volcano_r21(rng);
    const std::uint32_t b = volcano_r21(rng);
    EXPECT_EQ(v.rng, rng);
    EXPECT_FLOAT_EQ(v.left, volcano_eruption(5, a));
    EXPECT_FLOAT_EQ(v.volley, volcano_volley_time(5, b));
    ASSERT_NE(w.picture(), nullptr);
    EXPECT_FLOAT_EQ(w.picture()->elapsed, 1.0F);

    // The 6 × 6 square of reach 2 around its 2 × 2 cells, less those four.
    constexpr std::size_t cells = 32;
    std::size_t volleys = 0;
    std::size_t bombs = 0;
    std::uint32_t gulls = w.scene.tick.gull_rng;
    while (v.erupting && volleys < 5) {
        const float before = v.volley;
        w.phase();
        if (v.volley > before) {
            ++volleys;
            (void)volcano_r21(rng);
            bombs += replay_volley(rng, 5, cells);
            gulls = lcg_step(gulls);
            EXPECT_EQ(v.rng, rng) << volleys;
            EXPECT_EQ(w.scene.combat.shots.size(), bombs);
            EXPECT_EQ(w.scene.tick.gull_rng, gulls);
            EXPECT_EQ(w.heard("eject") + w.heard("eject1"), volleys);
        }
        EXPECT_FLOAT_EQ(w.picture()->elapsed, static_cast<float>(v.frame) * 80.0F + 1.0F);
    }
    EXPECT_EQ(volleys, 5U);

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
    World w(1);
    w.phase();
    Volcano& v = w.scene.combat.volcanoes.at(w.id);
    v.left = 0.0F;
    for (int k = 0; k < 3000 && w.scene.combat.shots.empty(); ++k)
        w.phase();
    EXPECT_TRUE(w.scene.combat.shots.empty());
    EXPECT_GE(w.heard("eject") + w.heard("eject1"), 1U);
    // A dormant volcano without a record is never made one.
    World quiet(0);
    quiet.phase();
    EXPECT_TRUE(quiet.scene.combat.volcanoes.empty());
}

} // namespace
} // namespace saltmarch
