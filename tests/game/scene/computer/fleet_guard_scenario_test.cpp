// Order::GuardZone end to end on the two islands of the synthetic world: a
// Greek guard zone, a Persian intruder ordered by its own seat, the guards'
// attack and their return; told twice for the same check values.

#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/seats.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

using test::all;
constexpr ObjectId intruder = ObjectId{5};

struct GuardLog {
    std::vector<std::uint64_t> checks;
    Refusal guarded;
    std::size_t posts_at_start = 0;
    std::optional<std::uint32_t> engaged_at;
    bool attacked_intruder = false;
    std::optional<std::uint32_t> back_at;
    std::size_t posts_at_end = 0;
};

float centre(std::int32_t cell) {
    return static_cast<float>(cell * 64 + 32);
}

GuardLog guard_the_strait() {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, "two_sides");
    GuardLog log;
    const auto order = [&](std::size_t seat, const Order& o) {
        switch_seat(scene, seat);
        const Refusal r = apply_order(scene, o, game.data, sprites);
        switch_seat(scene, 0);
        return r;
    };
    // The guard task counts on the computer players' clock, which the fleet
    // tick advances while they are on; the two islands' mission has none
    // running, so the clock is kept here, one a tick.
    scene.computer.computers = Computers{};
    scene.computer.computers->on = true;
    const auto step = [&] {
        ++scene.computer.computers->tick;
        scene_tick(scene, 0.04F, game.data, sprites);
        log.checks.push_back(check_value(scene));
    };
    step();
    // The strait between the islands, cells 10 to 18 by 1 to 7.
    log.guarded = order(
        0, Order{Order::GuardZone{{ObjectId{7}, ObjectId{9}}, {640.0F, 64.0F}, {1200.0F, 500.0F}}});
    // Orders of a turn are carried out at its fixed step.
    for (std::uint32_t t = 0; t < 10 && scene.groups.human_guards.empty(); ++t)
        step();
    if (scene.groups.human_guards.empty()) return log;
    // The player's behaviour setting for the guards: every side, every class.
    scene.groups.human_guards[0].behaviour = TargetFilter{all, all, 0};
    for (std::uint32_t t = 0; t < 200; ++t)
        step();
    const auto& guard = [&]() -> const HumanGuard& { return scene.groups.human_guards[0]; };
    log.posts_at_start = guard().block && guard().block->posts ? guard().block->posts->size() : 0;
    order(1, Order{Order::Move{intruder, centre(15), centre(5)}});
    for (std::uint32_t t = 0; t < 1500 && !log.engaged_at; ++t) {
        step();
        const auto& engaged = guard().block->engaged;
        if (engaged && !engaged->empty()) {
            log.engaged_at = t;
            for (const GuardBlock::Engaged& e : *engaged)
                log.attacked_intruder = log.attacked_intruder || e.target == intruder;
        }
    }
    // The intruder goes home; once the guards' attacks have ended they go
    // back to posts in the zone.
    order(1, Order{Order::Move{intruder, centre(28), centre(10)}});
    for (std::uint32_t t = 0; t < 3000 && !log.back_at; ++t) {
        step();
        const auto& b = *guard().block;
        if ((!b.engaged || b.engaged->empty()) && b.posts && b.posts->size() == 2) log.back_at = t;
    }
    for (std::uint32_t t = 0; t < 10; ++t)
        step();
    log.posts_at_end = guard().block->posts ? guard().block->posts->size() : 0;
    return log;
}

TEST(GuardScenario, GuardsEngageAnIntruderAndGoBackToTheirPosts) {
    const GuardLog first = guard_the_strait();
    EXPECT_EQ(first.guarded, std::nullopt);
    EXPECT_EQ(first.posts_at_start, 2U);
    ASSERT_TRUE(first.engaged_at);
    EXPECT_TRUE(first.attacked_intruder);
    ASSERT_TRUE(first.back_at);
    EXPECT_EQ(first.posts_at_end, 2U);
    const GuardLog second = guard_the_strait();
    EXPECT_EQ(first.checks, second.checks);
}

} // namespace
} // namespace saltmarch
