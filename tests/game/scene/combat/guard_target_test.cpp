// The guard filter of a guarding ship's possible targets for its attack at
// will.

#include "game/scene/combat/guard_target.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_ship;
using test::economy_scene;

constexpr Side persian{3, 0};

// Distance alone does not decide. The distances named in the rows fit twice the larger offset plus
// the smaller: (2, 2) and (3, 0) both give 6, yet the first is kept and the second refused, while
// (2, 1) gives 5 and is kept. With a goal, the target must also be near that point.
TEST(GuardTarget, NearTheShipAndTheGuardPointAndFree) {
    struct Row {
        std::string name;
        Cell target;
        std::optional<Cell> goal;
        bool busy = false;
        bool locked = false;
        // Whether the target should end up in the list.
        bool noted = true;
    };
    // The guard lies at (10, 10).
    const std::vector<Row> rows = {
        {"beside", {11, 10}, std::nullopt},
        {"the (2, 2) diagonal, distance 6", {12, 12}, std::nullopt},
        {"the (-2, -2) diagonal", {8, 8}, std::nullopt},
        {"three columns away, distance 6", {13, 10}, std::nullopt, false, false, false},
        {"(2, 1), distance 5", {12, 11}, std::nullopt},
        {"beside but 12 cells from the guard point", {11, 10}, Cell{23, 10}, false, false, false},
        {"beside and 11 from the guard point", {11, 10}, Cell{11, 21}, false, false, false},
        {"(2, 2) from the guard point", {11, 10}, Cell{13, 12}},
        {"the guard is ramming", {11, 10}, std::nullopt, true, false, false},
        {"another ship charges it", {11, 10}, std::nullopt, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene();
        Object& guard = add_ship(scene, ObjectId{1}, 3, {10, 10});
        // Done before the next ship is added, as that may move the guard and leave this reference
        // dangling.
        if (row.busy) guard.ship->task = Task{Task::Ram{ObjectId{2}}};
        add_ship(scene, ObjectId{2}, 1, row.target, persian);
        if (row.locked) {
            Object& rammer = add_ship(scene, ObjectId{3}, 5, {0, 0}, persian);
            // The charging ship lies far off at (0, 0); it matters only through its run, which
            // names the target and has reached Charge.
            rammer.ship->ram_run = RamRun{};
            rammer.ship->ram_run->target = ObjectId{2};
            rammer.ship->ram_run->stage = RamStage::Charge;
        }
        std::vector<std::size_t> list;
        fleet_guard_target(scene, 0, 1, row.target, row.goal, list);
        // The list holds positions in the scene's objects, not ids: the guard was added first and
        // is 0, the target is 1.
        EXPECT_EQ(list, row.noted ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
    }
}

TEST(GuardTarget, TheFiftyFirstCandidateIsLeftOut) {
    Scene scene = economy_scene();
    add_ship(scene, ObjectId{1}, 3, {10, 10});
    add_ship(scene, ObjectId{2}, 1, {11, 10}, persian);
    // The 49 entries are mere filler. The first call brings the list to its limit of 50, and the
    // second must leave it at that size.
    std::vector<std::size_t> list(49, 7);
    fleet_guard_target(scene, 0, 1, {11, 10}, std::nullopt, list);
    EXPECT_EQ(list.size(), 50U);
    fleet_guard_target(scene, 0, 1, {11, 10}, std::nullopt, list);
    EXPECT_EQ(list.size(), 50U);
}

} // namespace
} // namespace saltmarch
