// A computer's reserve flotilla docking its worn ships, through the scene
// tick on a mission of the synthetic world: its own turns take it home and
// give it the dock order, at most two ships are in the dock at a time, the
// others wait; twice for the same check values. On a plain coast the ships
// reach the quay but never berth; with the dock on a beach a worn ship
// berths and comes out mended.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/creation.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// A Persian island with a town and a dock facing north onto open water,
// four Persian warships out at sea.
test::MissionText dock_mission(bool beach) {
    test::MissionText text;
    text.map = {
        "~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~~~~~~~", //
        "~~~~r~~~~~~~~~~~~~~~", //
        "~~~~~~r~~~~~~~~~~~~~", //
        "~~~~r~~~~~~~~~~~~~~~", //
        "~~~~~~r~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~d~~~~~~", //
        "~~~~~~~~~~~~...t..~~", //
        "~~~~~~~~~~~~......~~", //
        "~~~~~~~~~~~~~~~~~~~~", //
    };
    text.things['r'] = test::ship(4, {3, 0});
    text.things['t'] = test::building(50, {3, 0});
    text.things['d'] = test::building(59, {3, 0}, 2);
    text.things['d'].ground = beach ? test::kBeach : test::kLand;
    // The dock belongs to the town at (15, 9), as a dock that mends does.
    text.things['d'].words[8] = 15;
    text.things['d'].words[9] = 9;
    // Mending is paid for: the beach's run has the purse for it.
    const std::uint32_t amber = beach ? 5000 : 100;
    const std::uint32_t fish = beach ? 1000 : 10;
    text.sides = {test::human_side({1, 0}, 100, 10), test::computer_side({3, 0}, amber, fish)};
    return text;
}

struct DockLog {
    std::vector<std::uint64_t> checks;
    std::size_t most_in_dock = 0;
    std::set<ObjectId> sent;
    std::set<ObjectId> repair_tasks;
    std::uint32_t block = 0;
    // The worn ships whose hull came back whole.
    std::set<ObjectId> mended;
};

// The Persian computer as the game makes it, with its worn ships handed to
// its reserve, the flotilla that docks ships for repairs: what the computer
// does with ships that come back from a fight at half hull.
DockLog dock_run(bool beach) {
    static const test::SyntheticGame plain(dock_mission(false));
    static const test::SyntheticGame beached(dock_mission(true));
    const test::SyntheticGame& game = beach ? beached : plain;
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, game.mission);
    std::vector<ObjectId> worn;
    for (Object& o : scene.objects) {
        // The dock's berth is known from its pictures' count, as the game
        // loads them.
        if (building_type(o) == 59U) o.frames.resize(11);
        if (o.ship && o.owner == persian) {
            o.combat->hull = o.combat->max_hull / 2;
            worn.push_back(o.id);
        }
    }
    scene.computer.computers = Computers{};
    scene.computer.computers->on = true;
    // The one computer is this test's own: none is made at the first tick.
    scene.computer.computers->started = true;
    Computer computer = create_computer(scene, persian);
    const std::size_t reserve = static_cast<std::size_t>(computer.reserve);
    for (ObjectId id : worn) {
        for (std::size_t f = 0; f < computer.flotillas.size(); ++f)
            remove_flotilla_ship(computer, f, id);
        add_flotilla_ship(computer, reserve, id);
    }
    scene.computer.computers->players.push_back(std::move(computer));
    DockLog log;
    for (int t = 0; t < 3000; ++t) {
        scene_tick(scene, 0.04F, game.data, sprites);
        log.checks.push_back(check_value(scene));
        for (ObjectId id : worn)
            if (const Object* o = object_by_id(scene.objects, id);
                o != nullptr && o->combat && o->combat->hull >= o->combat->max_hull)
                log.mended.insert(id);
        const Flotilla& f = scene.computer.computers->players.at(0).flotillas.at(reserve);
        if (!f.dock_block) continue;
        log.block = f.block;
        std::size_t in_dock = 0;
        for (const DockRec& r : f.dock_block->ships)
            if (r.state == DockShipState::Sent) {
                ++in_dock;
                log.sent.insert(r.ship);
            }
        log.most_in_dock = std::max(log.most_in_dock, in_dock);
        for (const Object& o : scene.objects)
            if (o.ship && o.ship->task && std::holds_alternative<Task::Repair>(o.ship->task->value))
                log.repair_tasks.insert(o.id);
    }
    return log;
}

TEST(FlotillaDockScenario, TwoShipsAtATimeAndTheSameWayTwice) {
    const DockLog first = dock_run(false);
    const DockLog second = dock_run(false);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.block, 200U) << "the reserve docks";
    EXPECT_EQ(first.most_in_dock, 2U);
    EXPECT_GE(first.sent.size(), 2U);
    EXPECT_FALSE(first.repair_tasks.empty()) << "the dock orders reach the ships";
    EXPECT_TRUE(first.mended.empty()) << "no berth on a plain coast";
}

TEST(FlotillaDockScenario, AWornShipBerthsOnTheBeachAndIsMended) {
    const DockLog first = dock_run(true);
    const DockLog second = dock_run(true);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.block, 200U) << "the reserve docks";
    EXPECT_LE(first.most_in_dock, 2U);
    EXPECT_FALSE(first.mended.empty()) << "no worn ship came out of the dock whole";
    for (ObjectId id : first.mended)
        EXPECT_TRUE(first.sent.contains(id)) << id.value << " was mended without docking";
}

} // namespace
} // namespace saltmarch
