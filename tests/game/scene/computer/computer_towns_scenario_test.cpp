// A Persian computer's town at work on two islands: the records made by
// the computer's own operations, a harness that plays the computer tick's
// part (the planner on each flotilla's turn, the ship requests, the land
// agenda every tick) and the scene tick doing the rest. Told twice for the
// same check values and the same computer record.

#include "game/scene/buildings.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/ship_requests.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace saltmarch {
namespace {

// The two islands of the shipped world, the Persian one grown, with a
// shipyard beside its port: the world's coast has no moorage site where a
// yard could be planned.
test::MissionText two_islands_text() {
    const test::Owner greeks{1, 0};
    const test::Owner persians{3, 0};
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
                "~~------~~~~~~~~~~------------~~", //
                "~-......-~~~~~~~~~-............-", //
                "~-..T...-~~~~~~~~~-............-", //
                "~-......P~B~~~~~~bp..t.........-", //
                "~-......-~~~~~~~~~y............-", //
                "~~------~~~~~~~~~~-............-", //
                "~~~~~~~~~~~~~~~~~~-............-", //
                "~~~~~~~~~~~~~~~~~~-............-", //
                "~~~~~~~~~~~~~~~~~~~------------~", //
                "~~~~~~~~~~~~A~~~~~~~~~~~a~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'T', test::building(50, greeks)},
                   {'P', test::building(57, greeks, 0)},
                   {'B', test::ship(0, greeks)},
                   {'A', test::amber(20)},
                   {'t', test::building(50, persians)},
                   {'p', test::building(57, persians, 4)},
                   {'y', test::building(58, persians, 4)},
                   {'b', test::ship(0, persians)},
                   {'a', test::amber(20)}},
        .sides = {test::human_side(greeks, 1500, 300), test::computer_side(persians, 1500, 300)},
    };
}

struct TownLog {
    std::vector<std::uint64_t> checks;
    std::optional<Computers> computers;
    std::vector<std::uint32_t> built;
    std::optional<std::uint32_t> joined_at;
    std::size_t orders_seen = 0;
};

bool has_building(const Scene& scene, std::uint32_t type) {
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        return o.owner == std::optional<Side>{persian} &&
               building_type(o) == std::optional<std::uint32_t>{type} &&
               !under_construction(scene, o.id);
    });
}

TownLog run_town(std::uint32_t ticks) {
    static const test::SyntheticGame game(two_islands_text());
    SpriteTables sprites;
    std::ostringstream warnings;
    SceneRequest request;
    request.mission = "test";
    test::share_table(game, sprites);
    auto built = build_scene(game.data, sprites, request, warnings);
    if (!built) throw std::runtime_error(built.error().display());
    Scene scene = std::move(*built);
    scene.sides.purses[persian] = Purse{1000000, 100000};
    if (!scene.computer.computers) scene.computer.computers = Computers{};
    auto& players = scene.computer.computers->players;
    auto mine = std::find_if(players.begin(), players.end(),
                             [](const Computer& c) { return c.owner == persian; });
    if (mine == players.end()) {
        players.push_back(Computer{});
        players.back().owner = persian;
        mine = players.end() - 1;
    }
    const auto p = static_cast<std::size_t>(mine - players.begin());
    // The world's pictures are few; a finished yard has its full set. The
    // world's maps name no settlement for a port or yard: these two belong
    // to the Persian town, as a map's records would say.
    const Object* town = nullptr;
    for (const Object& o : scene.objects)
        if (o.owner == std::optional<Side>{persian} &&
            building_type(o) == std::optional<std::uint32_t>{50})
            town = &o;
    if (town == nullptr) throw std::runtime_error("no Persian town");
    const Cell town_cell = town->cell;
    const ObjectId town_id = town->id;
    for (Object& o : scene.objects) {
        const std::optional<std::uint32_t> type = building_type(o);
        if (o.owner != std::optional<Side>{persian} || !type || (*type != 57 && *type != 58))
            continue;
        if (*type == 58) o.frames.resize(11);
        o.record.fields[8] = static_cast<std::uint32_t>(town_cell.x);
        o.record.fields[9] = static_cast<std::uint32_t>(town_cell.y);
    }
    rebuild_towns(scene);
    {
        Computer& c = players[p];
        c.difficulty = 1;
        c.rng = RngState{77};
        c.bases = {ComputerBase{}};
        c.bases[0].site = town_id;
        c.bases[0].cell = town_cell;
        refresh_base_rect(scene, c, 0);
        c.land.members = {town_id};
        c.manager = new_flotilla(c, 0, 0);
        c.flotillas[c.manager].task = 2;
        new_flotilla(c, 2, 0); // the amber gatherers, who want boats and merchants
        c.reserve = new_flotilla(c, 4, 0);
    }
    TownLog log;
    for (std::uint32_t t = 0; t < ticks; ++t) {
        scene_tick(scene, 0.04F, game.data, sprites);
        Computer& c = scene.computer.computers->players[p];
        for (std::size_t f = 0; f < c.flotillas.size(); ++f) {
            if (t < std::uint64_t{c.flotillas[f].last} + c.flotillas[f].period) continue;
            c.flotillas[f].last = t;
            plan_flotilla(scene, c, f, t);
            if (c.flotillas[f].role != 2) continue;
            ShipClassTally reserve;
            request_missing_ships(scene, c, f, t, reserve);
        }
        run_computer_land(scene, p, t);
        log.checks.push_back(check_value(scene));
        for (const std::uint32_t type : {55U, 56U})
            if (std::find(log.built.begin(), log.built.end(), type) == log.built.end() &&
                has_building(scene, type))
                log.built.push_back(type);
        const Computer& now = scene.computer.computers->players[p];
        log.orders_seen = std::max(log.orders_seen, now.land.orders.size());
        if (!log.joined_at && !now.flotillas[1].ships.empty()) log.joined_at = t;
    }
    log.computers = scene.computer.computers;
    return log;
}

TEST(ComputerTowns, TheBasicBuildingsGoUpAndARequestedShipJoins) {
    const TownLog first = run_town(12000);
    std::vector<std::uint32_t> built = first.built;
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<std::uint32_t>{55, 56}));
    ASSERT_TRUE(first.joined_at);
    const Computer& c =
        *std::find_if(first.computers->players.begin(), first.computers->players.end(),
                      [](const Computer& x) { return x.owner == persian; });
    // The gatherers asked for a boat and got it from the yard: the harness
    // never hands a ship to a flotilla itself.
    ASSERT_FALSE(c.flotillas[1].ships.empty());
    EXPECT_TRUE(c.building.empty() || c.building.front().flotilla == 1);
    // The repair order of each pass stays: bounded by the passes made.
    EXPECT_LE(first.orders_seen, 4U);
    const TownLog second = run_town(12000);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.computers, second.computers);
}

} // namespace
} // namespace saltmarch
