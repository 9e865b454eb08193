// Two computer players play the large mission against each other, with no
// human side: the same check values in two runs, ships in one flotilla at
// most, and land agendas that hold only the jobs someone follows; over a
// long match both sides build and have their ship requests filled, with the
// same check values in a second process and in the other builds' printers.

#include "game/scene/computer/base_manager.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/movement/shore.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t turns = 250;

struct Played {
    test::TurnRun run;
    Scene scene;
};

Played play() {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Played out{{}, test::computer_match_scene(game, sprites)};
    out.run = test::run_turns(out.scene, {}, turns, 0, game.data, sprites);
    return out;
}

constexpr std::uint32_t repairs = 96;

// Whether the Ask is one its base posted for a step of a programme it
// follows (the opening or outpost one, then the repeat one) without a
// flotilla. A base that loses a basic building while it waits for a step
// starts its programme again and leaves that step's Ask behind: the job
// runs on to its end and stays on the agenda until the base, back at a step
// of that key, reads it. Repairs are not among them: one repair order a
// base stands for every round.
bool left_by_a_restart(const Computer& c, const computer::AskKey& key) {
    if (key.flotilla || key.kind == repairs || key.base >= c.bases.size()) return false;
    constexpr std::array<Programme, 3> openings{Programme::Opening0, Programme::Opening1,
                                                Programme::Opening2};
    const Programme first =
        key.base != 0 ? Programme::Outpost : openings[std::min<std::uint64_t>(c.difficulty, 2)];
    for (const Programme programme : {first, Programme::Repeat})
        for (const ProgrammeStep& step : programme_steps(programme))
            if (step.kind == key.kind &&
                std::int64_t{step.prio} + (step.kind == 2 ? 22868 : 22768) == key.priority)
                return true;
    return false;
}

// A computer's requests are each asked once and no more than its
// flotillas' wish lists name. Its land agenda holds only what someone
// follows: the Asks of its posted requests, of its bases' current steps, of
// the steps its bases left behind when they started their programmes again
// and of their standing repair orders (one a base), the Part jobs of its
// town orders and the orders of those Asks; so it stays within two jobs a
// wish and four a base.
void expect_tidy_agenda(const Computer& c) {
    std::size_t wished = 0;
    for (const Flotilla& f : c.flotillas)
        for (const WishSlot& slot : ships_wanted(c, f.role))
            wished += slot.size();
    std::set<std::tuple<std::uint8_t, std::int32_t, std::uint64_t, std::uint64_t>> asked;
    for (const ComputerRequest& r : c.requests)
        EXPECT_TRUE(asked.insert({r.kind, r.count, r.fleet, r.base}).second)
            << "a request asked twice";
    EXPECT_LE(c.requests.size(), wished);
    std::set<std::uint32_t> ordered;
    std::map<std::uint64_t, std::size_t> standing;
    std::size_t casts = 0;
    for (const AgendaEntry& e : c.land.queue) {
        if (const auto* ask = std::get_if<computer::Job::Ask>(&e.job.value)) {
            const bool requested =
                std::any_of(c.requests.begin(), c.requests.end(), [&](const ComputerRequest& r) {
                    return r.state == RequestState::Posted && r.ask == ask->ask;
                });
            const bool stepped =
                std::any_of(c.bases.begin(), c.bases.end(),
                            [&](const ComputerBase& b) { return b.ask == ask->ask; });
            const bool mends = ask->ask.kind == repairs && ++standing[ask->ask.base] == 1;
            const bool left = left_by_a_restart(c, ask->ask);
            EXPECT_TRUE(requested || stepped || mends || left)
                << "an Ask of kind " << ask->ask.kind;
            if (ask->order) ordered.insert(*ask->order);
        } else if (const auto* part = std::get_if<computer::Job::Part>(&e.job.value)) {
            EXPECT_TRUE(std::any_of(c.land.orders.begin(), c.land.orders.end(),
                                    [&](const TownOrder& o) { return o.id == part->order; }))
                << "a Part job without its order";
        } else {
            ++casts;
        }
    }
    for (const TownOrder& o : c.land.orders)
        EXPECT_TRUE(ordered.contains(o.id)) << "a town order without its Ask";
    EXPECT_LE(c.land.queue.size(), 2 * wished + 4 * c.bases.size() + casts);
}

// No ship in two flotillas, little mail and a tidy land agenda.
void expect_tidy(const Computers& computers) {
    for (const Computer& c : computers.players) {
        std::set<ObjectId> seen;
        std::size_t listed = 0;
        for (const Flotilla& f : c.flotillas) {
            seen.insert(f.ships.begin(), f.ships.end());
            listed += f.ships.size();
            EXPECT_LT(f.mail.size(), 50U);
        }
        EXPECT_EQ(seen.size(), listed) << "a ship in two flotillas";
        expect_tidy_agenda(c);
        EXPECT_FALSE(c.known.empty());
    }
}

TEST(ComputerPlayersScenario, TwoComputersPlayTheLargeMissionAlike) {
    const Played first = play();
    const Played second = play();
    EXPECT_EQ(first.run.checks, second.run.checks);
    EXPECT_FALSE(first.scene.has_human());
    ASSERT_TRUE(first.scene.computer.computers);
    const Computers& computers = *first.scene.computer.computers;
    EXPECT_TRUE(computers.started);
    EXPECT_EQ(computers.tick, turns * 5 / 2);
    ASSERT_EQ(computers.players.size(), 2U);
    EXPECT_EQ(computers.players[0].owner, (Side{1, 0}));
    EXPECT_EQ(computers.players[0].difficulty, 2U);
    EXPECT_EQ(computers.players[1].difficulty, 0U);
    EXPECT_EQ(computers.players[0].enemy, std::optional<std::uint32_t>{12});
    EXPECT_EQ(computers.players[1].enemy, std::optional<std::uint32_t>{4});
    expect_tidy(computers);
}

// Every settlement of the match has coast beside it where its build
// programme's shipyard can go: a site the planner picks and the placing
// rules take, facing the water.
TEST(ComputerPlayersScenario, EverySettlementCanPlanAShipyard) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    const Scene scene = test::computer_match_scene(game, sprites);
    std::size_t settlements = 0;
    for (const Object& o : scene.objects) {
        if (building_type(o) != std::optional<std::uint32_t>{50} || !o.owner) continue;
        SCOPED_TRACE(o.id.value);
        ++settlements;
        const std::optional<PlannedSite> site = plan_building(scene, o.id, 58);
        ASSERT_TRUE(site);
        EXPECT_LE(std::abs(site->x - o.cell.x), 4);
        EXPECT_LE(std::abs(site->y - o.cell.y), 4);
        const SiteVerdict verdict = site_rules(scene, 58, site->x, site->y, true);
        ASSERT_TRUE(verdict) << verdict.error();
        EXPECT_EQ(*verdict, std::uint32_t{site->facing});
    }
    EXPECT_EQ(settlements, 32U);
}

// The match's boats can work: every port and every amber deposit lies on a
// beach, where a boat berths or lands beside open water, and a yard's
// finished pictures give it the launch cell its ships start on, which its
// pictures while it goes up do not.
TEST(ComputerPlayersScenario, PortsAndAmberLieOnBeachesAndFinishedYardsLaunch) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene scene = test::computer_match_scene(game, sprites);
    std::size_t ports = 0;
    std::size_t amber = 0;
    std::optional<std::size_t> greek_port;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        std::optional<Cell> beach;
        if (building_type(o) == std::optional<std::uint32_t>{57}) {
            ++ports;
            beach = o.cell;
            if (!greek_port && o.owner == Side{1, 0}) greek_port = i;
        } else if (o.deposit && o.deposit->resource == Resource::Amber) {
            ++amber;
            beach = deposit_cell(o);
        } else {
            continue;
        }
        SCOPED_TRACE(o.id.value);
        EXPECT_TRUE(shore_at(scene.map.map_grid, beach->x, beach->y).usable);
        EXPECT_TRUE(open_water(scene, beach->x + 1, beach->y)) << "open water east of it";
    }
    EXPECT_EQ(ports, 64U);
    EXPECT_EQ(amber, 48U);

    ASSERT_TRUE(greek_port);
    ObjectRecord record = scene.objects[*greek_port].record;
    record.class_id = 58;
    for (const auto& [mode, launches] : {std::pair{0U, false}, std::pair{1U, true}}) {
        SCOPED_TRACE(mode);
        std::optional<std::vector<Frame>> frames =
            building_frames(tick_animations(scene), record, mode, 3);
        ASSERT_TRUE(frames);
        scene.objects[*greek_port].frames = *frames;
        const std::optional<Cell> front = building_front_cell(scene.objects, *greek_port);
        EXPECT_EQ(front.has_value(), launches);
        const Cell port = scene.objects[*greek_port].cell;
        if (front) {
            EXPECT_EQ(*front, (Cell{port.x + 1, port.y}));
        }
    }
}

constexpr std::uint32_t checked_part = test::computer_match_checked_part;

std::size_t buildings_of(const Scene& scene, Side side) {
    std::size_t n = 0;
    for (const Object& o : scene.objects)
        if (std::holds_alternative<ObjectKind::Building>(o.kind.value) && o.owner == side) ++n;
    return n;
}

// The printer of this build and of every other preset built beside it.
std::vector<std::filesystem::path> printers() {
    const std::filesystem::path own =
        std::filesystem::path(SALTMARCH_BINARY_DIR) / "tests/game/scene/tick/tick_check_values";
    EXPECT_TRUE(std::filesystem::exists(own)) << own;
    std::vector<std::filesystem::path> found{own};
    const std::filesystem::path builds = std::filesystem::path(SALTMARCH_SOURCE_DIR) / "build";
    for (const char* preset : {"release", "debug", "asan"}) {
        auto other = builds / preset / "tests/game/scene/tick/tick_check_values";
        if (std::filesystem::exists(other) && !std::filesystem::equivalent(other, own))
            found.push_back(other);
    }
    return found;
}

TEST(ComputerPlayersScenario, ALongMatchBuildsAndFillsRequestsAlikeInEveryBuild) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene scene = test::computer_match_scene(game, sprites);
    const std::uint32_t total = test::computer_match_long_turns();
    const std::array<Side, 2> sides{Side{1, 0}, Side{3, 0}};
    std::map<Side, std::size_t> buildings_at_start;
    for (const Side side : sides)
        buildings_at_start[side] = buildings_of(scene, side);

    // A filled request stays in its list for 1,500 ticks before it goes:
    // looked at every 100 turns (250 ticks), none is missed.
    std::map<Side, std::size_t> filled;
    std::vector<std::uint64_t> checks;
    for (std::uint32_t done = 0; done < total;) {
        const std::uint32_t chunk = std::min<std::uint32_t>(100, total - done);
        const test::TurnRun run = test::run_turns(scene, {}, chunk, 0, game.data, sprites);
        checks.insert(checks.end(), run.checks.begin(), run.checks.end());
        done += chunk;
        SCOPED_TRACE(done);
        ASSERT_TRUE(scene.computer.computers);
        for (const Computer& c : scene.computer.computers->players)
            for (const ComputerRequest& r : c.requests)
                if (r.state == RequestState::Done) ++filled[c.owner];
        expect_tidy(*scene.computer.computers);
    }
    for (const Side side : sides) {
        SCOPED_TRACE(side.nation);
        EXPECT_GT(buildings_of(scene, side), buildings_at_start[side]) << "no building gained";
        EXPECT_GT(filled[side], 0U) << "no ship request filled";
    }

    // This build's printer plays the whole run in a second process; the
    // other builds' printers, slower ones among them, play the part a
    // sanitizer build plays.
    const std::vector<std::filesystem::path> all = printers();
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(all[k].string());
        const std::uint32_t played = k == 0 ? total : std::min(total, checked_part);
        const std::string expected = test::check_lines(std::span<const std::uint64_t>(checks).first(
            std::min<std::size_t>(played, checks.size())));
        auto output = test::run_tool(
            "'" + all[k].string() + "' " + std::to_string(played) + " computers", "");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(*output, expected);
    }
}

} // namespace
} // namespace saltmarch
