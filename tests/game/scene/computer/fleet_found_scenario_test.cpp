// Order::FleetFound end to end on a coast of the synthetic world: orders
// through the order entry, the tick run, milestones read off the scene; told
// twice for the same check values.

#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace saltmarch {
namespace {

// Plays one scripted expedition on a small coast and records what a founding order leads to, with
// a check value after every step. found_from_the_sea builds a scene, enters one order to be
// refused and two to be accepted, then steps until the fort stands or 6000 steps have passed, and
// hands the log to the test. The test runs it twice and compares the check values. Both runs share
// the static game that world_of builds on first use for a mission function, but each has its own
// scene and sprite tables.
template <test::MissionText (*Mission)()>
const test::SyntheticGame& world_of() {
    static const test::SyntheticGame g(Mission());
    return g;
}

// Two Greek ships off a coast that runs along row 5 (a beach from x 3 to
// 12) with land to the south.
test::MissionText open_coast() {
    const test::Owner greeks{1, 0};
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~", //
                "~~S~~~~~~T~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~~~~~~~~~~~~"},
        .things = {{'S', test::ship(1, greeks)}, {'T', test::ship(1, greeks)}},
        .sides = {test::human_side(greeks, 3000, 50)},
    };
}

// settled and fortified are step numbers counted from the loop after the orders and stay empty
// when the building never came up; checks also holds the steps before and after that loop.
struct ExpeditionLog {
    std::vector<std::uint64_t> checks;
    Refusal refused;
    Refusal taken;
    Refusal queued;
    std::optional<std::uint32_t> settled;
    std::optional<std::uint32_t> fortified;
    std::size_t sites_after_settlement = 0;
    bool done = false;
    std::size_t records = 0;
};

const Object* building_of(const Scene& scene, std::uint32_t type) {
    for (const Object& o : scene.objects)
        if (is_building_of(o, type)) return &o;
    return nullptr;
}

ExpeditionLog found_from_the_sea() {
    const test::SyntheticGame& game = world_of<open_coast>();
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, game.mission);
    scene.mission.permits = all_permits;
    test::set_pictures(scene, 5, 6);
    for (auto& set : scene.sprites.landing)
        set[2] = test::frames(4);
    // Row 5 of the mission's map is land at x 3 to 12; these same ten cells are made beach by
    // row-major index, x + 5 * width.
    for (std::int32_t x = 3; x <= 12; ++x)
        scene.map.map_grid.cells[static_cast<std::size_t>(x) + 5U * scene.map.map_grid.width] =
            test::kBeachCell;
    ExpeditionLog log;
    const auto order = [&](const Order& o) { return apply_order(scene, o, game.data, sprites); };
    const auto step = [&] {
        scene_tick(scene, 0.04F, game.data, sprites);
        log.checks.push_back(check_value(scene));
    };
    step();
    step();
    log.refused = order(Order{Order::FleetFound{{ObjectId{77}}, 6, 6, 1, 0}});
    log.taken = order(Order{Order::FleetFound{{ObjectId{1}, ObjectId{2}}, 6, 6, 1, 0}});
    // With the queue key a fort's site follows on the beach.
    log.queued = order(Order{Order::FleetFound{{ObjectId{2}, ObjectId{1}}, 10, 5, 2, 4}});
    // Counted before the next step: both accepted orders must share one record, although the
    // second names the ships in the other order.
    log.records = scene.groups.human_founds.size();
    for (std::uint32_t t = 0; t < 6000 && !log.fortified; ++t) {
        step();
        if (!log.settled && building_of(scene, 50)) {
            log.settled = t;
            // The 304 reaches the task in the next step.
        }
        // Two steps after the settlement is seen its site must have left the list, with the fort's
        // site alone remaining. If the record is gone, the size stays 0 and the test fails.
        if (log.settled && *log.settled + 2 == t && !scene.groups.human_founds.empty() &&
            scene.groups.human_founds[0].block)
            log.sites_after_settlement = scene.groups.human_founds[0].block->sites.size();
        if (building_of(scene, 52)) log.fortified = t;
    }
    // The loop stops at the step that shows the fort; ten more give its notice time to reach the
    // task, which then sets done.
    for (std::uint32_t t = 0; t < 10; ++t)
        step();
    if (!scene.groups.human_founds.empty() && scene.groups.human_founds[0].block)
        log.done = scene.groups.human_founds[0].block->done;
    return log;
}

TEST(FoundingScenario, AnExpeditionFoundsASettlementThenAFort) {
    const ExpeditionLog first = found_from_the_sea();
    EXPECT_EQ(first.refused, refuse(texts::no_such_ship));
    EXPECT_EQ(first.taken, std::nullopt);
    EXPECT_EQ(first.queued, std::nullopt);
    EXPECT_EQ(first.records, 1U);
    ASSERT_TRUE(first.settled);
    EXPECT_EQ(first.sites_after_settlement, 1U);
    ASSERT_TRUE(first.fortified);
    EXPECT_LT(*first.settled, *first.fortified);
    EXPECT_TRUE(first.done);
    const ExpeditionLog second = found_from_the_sea();
    EXPECT_EQ(first.checks, second.checks);
}

} // namespace
} // namespace saltmarch
