// Each campaign mission's synthetic map at Hard for many fixed steps, twice
// with one seed, the human ships ordered about every few seconds of game
// time: nothing may fail, no list of the scene, the brain or the computer
// players (their job queues included) may grow without bound, and both runs
// give the same check values. One test per mission, so that a parallel run
// spreads them. The sanitizer build runs 4,000 steps, which keeps the
// largest maps under 20 s each on a busy machine (SALTMARCH_SOAK_STEPS sets
// another number); the release build registers the 100,000-step runs as the
// tests labelled "soak", run by hand.

#include "game/scene/computer/computers.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/brain.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"
#include "tests/support/random_orders.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

std::uint32_t soak_steps() {
    const char* text = std::getenv("SALTMARCH_SOAK_STEPS");
    if (text == nullptr || *text == '\0') return 4'000;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

std::size_t longest_land(const LandFleet& land) {
    std::size_t n = std::max({land.queue.size(), land.orders.size(), land.members.size()});
    for (const TownOrder& order : land.orders)
        n = std::max(n, order.parts.size());
    return n;
}

std::size_t longest_list(const Scene& scene) {
    std::size_t n = 0;
    for (const Object& o : scene.objects)
        if (o.ship) n = std::max({n, o.ship->path.size(), o.ship->remembered.size()});
    n = std::max(
        {n, scene.objects.size(), scene.tick.sound_events.size(), scene.tick.messages.size(),
         scene.tick.hazard_wakes.size(), scene.tick.queued_casts.size(),
         scene.tick.queued_reefs.size(), scene.orders.outbox.size(),
         scene.combat.sight_points.size(), scene.combat.shots.size(), scene.combat.sinkings.size(),
         scene.combat.walkers.size(), scene.combat.flyers.size(), scene.economy.ship_orders.size(),
         scene.economy.constructions.size(), scene.groups.gather_zones.size(),
         scene.tick.sailed.blocked.size(), scene.tick.sailed.arrivals.size()});
    if (const auto& brain = scene.script.brain) {
        n = std::max({n, brain->requests.size(), brain->building.size(), brain->jobs.size()});
        for (const Fleet& fleet : brain->fleets)
            n = std::max({n, fleet.ships.size(), fleet.notices.size(), fleet.joined.size()});
        for (const auto& [key, land] : brain->lands)
            n = std::max(n, longest_land(land));
    }
    if (const auto& computers = scene.computer.computers)
        for (const Computer& c : computers->players)
            n = std::max({n, longest_land(c.land), c.flotillas.size(), c.requests.size(),
                          c.building.size(), c.asks.size(), c.attacks.size(), c.known.size()});
    return n;
}

struct Soaked {
    std::vector<std::uint64_t> checks;
    std::size_t longest = 0;
    std::size_t objects_at_start = 0;
    std::size_t objects_at_end = 0;
    std::uint32_t ticks = 0;
};

// The mission's human ships get a stop, a scouting run or a move to a
// random point every 50 steps, drawn from their own generator.
Soaked soak(const test::SyntheticGame& game, const std::string& mission, std::uint32_t steps) {
    test::MissionRun run(game, mission, 2, 0x5EED);
    Scene& scene = run.scene;
    Soaked out;
    out.objects_at_start = scene.objects.size();
    RngState orders{0x0D0E};
    for (std::uint32_t step = 0; step < steps; ++step) {
        if (step % 50 == 0 && scene.has_human()) {
            if (const auto order = test::random_human_order(scene, orders))
                apply_order(scene, *order, game.data, run.sprites);
        }
        scene_tick(scene, tick_seconds, game.data, run.sprites);
        if (step % 50 == 0) out.checks.push_back(check_value(scene));
        // Measured before the lists a player's screen would empty are
        // emptied, so that one growing without end is seen.
        out.longest = std::max(out.longest, longest_list(scene));
        scene.tick.sound_events.clear();
        scene.tick.messages.clear();
        scene.tick.view_events.clear();
    }
    out.checks.push_back(check_value(scene));
    out.objects_at_end = scene.objects.size();
    out.ticks = scene.tick.ticks;
    return out;
}

class CampaignSoak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(CampaignSoak, HardTwiceWithOneSeed) {
    const std::string mission = fmt::format("miss{:03}", GetParam());
    const test::SyntheticGame game(test::campaign_text(GetParam()), {}, mission);
    const std::uint32_t steps = soak_steps();
    const Soaked first = soak(game, mission, steps);
    const Soaked second = soak(game, mission, steps);
    EXPECT_EQ(first.ticks, steps);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.longest, second.longest);
    EXPECT_LT(first.longest, 1000U);
    // Yards launch ships, but never without end.
    EXPECT_LE(first.objects_at_end, first.objects_at_start + 200);
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignSoak, ::testing::Range(0U, 14U),
                         [](const ::testing::TestParamInfo<std::uint32_t>& mission) {
                             return fmt::format("miss{:03}", mission.param);
                         });

} // namespace
} // namespace saltmarch
