// The two-sides mission for many fixed steps with orders from both seats
// every few seconds of game time: moves across the map, stops and scouting
// runs. Nothing may fail, and no scene list may grow without bound. The
// sanitizer build runs 10,000 steps; SALTMARCH_SOAK_STEPS sets another number
// (the release build registers the 100,000-step run as the test labelled
// "soak", run by hand).

#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/seats.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/random_orders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace saltmarch {
namespace {

std::uint32_t soak_steps() {
    const char* text = std::getenv("SALTMARCH_SOAK_STEPS");
    if (text == nullptr || *text == '\0') return 10'000;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

std::size_t longest_list(const Scene& scene) {
    std::size_t n = 0;
    for (const Object& o : scene.objects)
        if (o.ship) n = std::max({n, o.ship->path.size(), o.ship->remembered.size()});
    return std::max({n, scene.objects.size(), scene.tick.sound_events.size(),
                     scene.tick.messages.size(), scene.tick.hazard_wakes.size(),
                     scene.orders.outbox.size(), scene.combat.sight_points.size(),
                     scene.combat.shots.size(), scene.combat.sinkings.size(),
                     scene.tick.sailed.blocked.size(), scene.tick.sailed.arrivals.size()});
}

TEST(Soak, TwoSidesForManySteps) {
    const std::uint32_t steps = soak_steps();
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    const std::size_t objects = scene.objects.size();
    RngState orders{0x5EED};
    std::size_t longest = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        if (step % 50 == 0) {
            for (std::size_t seat = 0; seat < scene.sides.seats.size(); ++seat) {
                switch_seat(scene, seat);
                if (const auto order = test::random_human_order(scene, orders))
                    apply_order(scene, *order, game.data, sprites);
            }
            switch_seat(scene, 0);
        }
        scene_tick(scene, tick_seconds, game.data, sprites);
        // Measured before the lists a player's screen would empty are
        // emptied, so that one growing without end is seen.
        longest = std::max(longest, longest_list(scene));
        scene.tick.sound_events.clear();
        scene.tick.messages.clear();
    }
    EXPECT_EQ(scene.tick.ticks, steps);
    EXPECT_LE(scene.objects.size(), objects);
    EXPECT_LT(longest, 1000U);
}

} // namespace
} // namespace saltmarch
