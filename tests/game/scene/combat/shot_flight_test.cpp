#include "game/scene/combat/shot_flight.hpp"
#include "game/scene/combat/shots.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

Shot flying(std::uint8_t kind, float flight, float age = 0.0F) {
    Shot s{};
    s.letter = kind;
    s.from = {0.0F, 0.0F};
    s.to = {100.0F, 0.0F};
    s.flight = flight;
    s.age = age;
    return s;
}

TEST(MoveShots, AgesEveryShotAndListsTheArrivedInOrder) {
    Scene scene;
    // No flight time at all counts as arrived at once.
    scene.combat.shots = {flying(0, 0.0F), flying(0, 1.0F), flying(3, 0.08F, 0.05F)};
    EXPECT_EQ(move_shots(scene, 0.04F), (std::vector<std::size_t>{0, 2}));
    EXPECT_FLOAT_EQ(scene.combat.shots[1].age, 0.04F);
    EXPECT_FLOAT_EQ(scene.combat.shots[2].age, 0.05F + 0.04F);
    // The arc's top: half-way through, 4 × apex × ¼ above the line.
    Shot arc = flying(5, 1.0F, 0.5F);
    arc.apex = 20.0F;
    EXPECT_EQ(shot_position(arc), (Point{50.0F, -20.0F}));
}

TEST(ShotClock, WholeStepsLeaveTheRestAndReportTrailsWhileTheyAreOn) {
    const struct {
        bool trails;
        float dt;
    } rows[] = {{false, 0.1F}, {true, 0.1F}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trails);
        Scene scene;
        scene.combat.graphic_trails = row.trails;
        // A burning pot of Greek fire leaves smoke; a plain stone does not.
        scene.combat.shots = {flying(12, 1.0F, 0.25F), flying(0, 1.0F)};
        advance_shot_clock(scene, row.dt);
        float clock = row.dt;
        clock -= 0.04F;
        clock -= 0.04F;
        EXPECT_FLOAT_EQ(scene.combat.shot_clock, clock);
        // Two whole steps, one report of the pot each.
        const std::vector<ViewEvent> pot(2, ViewEvent{ViewEvent::ShotTrail{scene.combat.shots[0]}});
        EXPECT_EQ(scene.tick.view_events, row.trails ? pot : std::vector<ViewEvent>{});
    }
}

} // namespace
} // namespace saltmarch
