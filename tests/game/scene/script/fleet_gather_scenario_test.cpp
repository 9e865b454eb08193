// A script's fleet through the scene tick on a mission of the synthetic
// world: Persian warships and a merchant sail out, sink the Greek player's
// ship, then the merchant gathers amber from the Persian shore into the
// Persian port; twice with the same check values.

#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;
const test::Owner persian_player3{3, 3};

// Persian warships W and a merchant M in the north-west, a lone Greek ship G
// in the south, the Persian port p over amber A on the eastern shore.
test::MissionText raid_text() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~~~~~~~~~", //
                "~W~M~~~~~~~~~~~~~~~~~~", //
                "~~W~~~~~~~~~~~~~~~p...", //
                "~~~~~~~~~~~~~~~~~~....", //
                "~~~~~~~~~~~~~~~~~~A...", //
                "~~~~~~~~~~~~~~~~~~....", //
                "~~~~~~~~~G~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'W', test::ship(4, persian_player3)},
                   {'M', test::ship(1, persian_player3)},
                   {'G', test::ship(0, greek_owner)},
                   {'p', test::building(57, persian_player3, 4)},
                   {'A', test::amber(200)}},
        .sides = {test::human_side(greek_owner, 1000, 50),
                  test::computer_side(persian_player3, 700, 30)},
    };
}

StepAction raid(std::uint32_t state) {
    switch (state) {
    case 0:
        // Done when no target is left in the zone; a lost fleet only waits.
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(5, 4, 14, 7), nullptr, {}, 1, 3, 0}};
    case 1:
        return {StepAction::Gather{{}, CellRect::from_size(17, 3, 19, 5), 2, 0, 0}};
    case 2:
        return {StepAction::Wait{2, 100000}};
    default:
        return {StepAction::Wait{3, 100000}};
    }
}

// The fleet fights every side and every class of target.
void fight_all(Scene& scene, const GameData&, SpriteTables&) {
    for (Fleet& fleet : scene.script.brain->fleets)
        fleet.behaviour = std::array<std::uint32_t, 3>{0xFFFFFFFFU, 0xFFFFFFFFU, 0};
}

struct RaidLog {
    std::vector<std::uint64_t> checks;
    std::uint32_t sunk_at = 0;
    std::uint32_t persian_amber = 0;
    std::uint32_t gathering_from = 0;
    std::uint32_t state = 0;
};

RaidLog run_raid(const test::SyntheticGame& game) {
    MissionScript script{};
    script.steps = {{{CellRect::from_size(0, 0, 4, 3)}, raid, {}, 1, 1}};
    script.setup = fight_all;
    ScriptOverride active(script_mission, script);
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, script_mission);
    test::set_pictures(scene, 5, 6);
    for (const Cell c : {Cell{18, 2}, Cell{18, 4}})
        scene.map.map_grid.cells[static_cast<std::size_t>(c.x) +
                                 static_cast<std::size_t>(c.y) * scene.map.map_grid.width] =
            test::kBeachCell;
    ObjectId greek_ship = no_object;
    // The Greek ship comes out of an earlier fight badly damaged.
    for (Object& o : scene.objects)
        if (o.ship && o.owner == Side{1, 0}) {
            greek_ship = o.id;
            o.combat->hull = 100.0F;
        }
    RaidLog log;
    for (std::uint32_t t = 0; t < 15000; ++t) {
        scene_tick(scene, 0.04F, game.data, sprites);
        log.checks.push_back(check_value(scene));
        if (log.sunk_at == 0 && object_by_id(scene.objects, greek_ship) == nullptr) log.sunk_at = t;
        if (log.gathering_from == 0)
            for (const Object& o : scene.objects)
                if (o.ship && o.owner == Side{3, 3} && o.ship->cargo > 0.0F) log.gathering_from = t;
    }
    log.persian_amber = scene.sides.purses[{3, 3}].amber;
    if (scene.script.brain && !scene.script.brain->fleets.empty())
        log.state = scene.script.brain->fleets[0].state;
    return log;
}

TEST(FleetGatherScenario, AScriptFleetSinksAHumanShipAndGathersAmberHome) {
    test::SyntheticGame game(raid_text(), {}, script_mission);
    const RaidLog first = run_raid(game);
    EXPECT_NE(first.sunk_at, 0U) << "the Greek ship was sunk";
    EXPECT_NE(first.gathering_from, 0U) << "the merchant loaded amber";
    EXPECT_GT(first.gathering_from, first.sunk_at) << "gathering follows the attack";
    EXPECT_GT(first.persian_amber, 700U) << "amber came into the Persian purse";
    EXPECT_EQ(first.state, 2U) << "the attack was won (not lost), then the gathering ended";
    const RaidLog second = run_raid(game);
    EXPECT_EQ(first.checks, second.checks);
}

} // namespace
} // namespace saltmarch
