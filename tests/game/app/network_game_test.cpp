// A network game of a campaign mission whose script seeds itself from the
// clock, started and run by the application as the program does, a host and
// a joining machine in two processes over loopback: the host's seed reaches
// the other machine, and the two play the same game.

#include "game/app/app.hpp"
#include "game/app/game_start.hpp"
#include "game/app/pacing.hpp"
#include "game/assets/error_chain.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/net/session_frame.hpp"
#include "game/scene/script/brain.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t turns_played = 300;

std::vector<std::uint64_t> brain_state(const App& app) {
    const Brain& brain = *app.game.scene->script.brain;
    std::vector<std::uint64_t> state{brain.rng.value, brain.fleet_rng.value};
    for (const Fleet& fleet : brain.fleets)
        state.insert(state.end(), fleet.vars.begin(), fleet.vars.end());
    return state;
}

// Every check value a machine's turns gave, in turn order, and the script's
// state right after the last turn the test counts.
struct Noted {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint64_t> brain;
};

// One frame of the application's network pacing that runs at most one turn:
// a tenth of a second is added only while less than a tenth is stored. The
// check values are read where the session keeps them: the host's own under
// their turns, a joined machine's acknowledgements still to leave.
void frame(App& app, Noted& noted) {
    NetSession& session = *app.game.session;
    const std::uint64_t before = session.turn;
    run_turns(app.game, app.win, *app.game_data,
              app.game.turn_clock.stored_micros < turn_micros ? 0.1F : 0.0F);
    for (std::uint64_t turn = before; turn < session.turn; ++turn) {
        if (const NetRole::Host* host = std::get_if<NetRole::Host>(&session.role.value)) {
            noted.checks.push_back(host->checks.at(turn));
        } else {
            for (const auto& [acked, check] : client_role(session)->acks)
                if (acked == turn) noted.checks.push_back(check);
        }
        if (noted.checks.size() == turns_played) noted.brain = brain_state(app);
    }
}

// Frames until `done`, at most `limit`.
template <typename Done>
bool play(App& app, Noted& noted, Done done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        frame(app, noted);
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The joining machine: starts a moment after the host, so that a seed of
// its own clock would differ, plays, and writes its check values and its
// script's state, one number a line.
[[noreturn]] void joining_machine(test::AppWorld& world, std::uint16_t port,
                                  const std::filesystem::path& out) {
    alarm(200);
    int code = 1;
    auto join = join_host("127.0.0.1:" + std::to_string(port));
    std::optional<NetSession> session;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (join && !session && std::chrono::steady_clock::now() < until) {
        auto polled = poll_join_lobby(*join);
        if (!polled) break;
        if (*polled) session = std::move(**polled);
        std::this_thread::sleep_for(1ms);
    }
    if (session) {
        std::this_thread::sleep_for(50ms);
        auto app = world.make("two_sides");
        if (start_network_game(*app, std::move(*session))) {
            Noted noted;
            play(*app, noted, [&] { return noted.checks.size() >= turns_played; }, 150s);
            std::ofstream file(out);
            for (std::uint64_t value : noted.checks)
                file << value << '\n';
            file << "brain\n";
            for (std::uint64_t value : noted.brain)
                file << value << '\n';
            code = noted.checks.size() >= turns_played ? 0 : 2;
            // The last acknowledgements leave before the machine does.
            for (int i = 0; i < 50; ++i) {
                pump_session(*app->game.session);
                std::this_thread::sleep_for(2ms);
            }
        }
    }
    _exit(code);
}

TEST(NetworkGame, AClockSeededMissionPlaysAlikeOnBothMachines) {
    test::AppWorld world;
    // Silent machines: no tune is loaded, whose threads a fork would not
    // take along.
    world.sound = false;
    test::write_mission(world.data, "miss007", test::miss007_text());
    auto data = open_game_data(world.data);
    ASSERT_TRUE(data);
    auto archive = open_mission(*data, "miss007");
    ASSERT_TRUE(archive);
    auto descriptors = mission_descriptors(*archive);
    ASSERT_TRUE(descriptors);
    saltmarch::Setup setup{.mission = "miss007", .seats = pick_start_sites(*descriptors, 2)};
    ASSERT_EQ(setup.seats.size(), 2U);
    auto lobby = open_host_lobby(0, setup, "127.0.0.1");
    ASSERT_TRUE(lobby) << lobby.error().text();

    const auto out = world.dir / "joined_checks.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) joining_machine(world, lobby->port, out);

    std::optional<NetSession> session;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!session && std::chrono::steady_clock::now() < until) {
        auto polled = poll_host_lobby(*lobby);
        ASSERT_TRUE(polled);
        if (*polled) session = std::move(**polled);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->setup.brain_seed);
    auto host_app = world.make("two_sides");
    ASSERT_TRUE(start_network_game(*host_app, std::move(*session)));
    ASSERT_TRUE(host_app->game.scene->script.brain);
    Noted noted;
    const auto& players = std::get<NetRole::Host>(host_app->game.session->role.value).players;
    std::string drift;
    const bool acked = play(
        *host_app, noted,
        [&] {
            if (host_app->game.status &&
                host_app->game.status->find("drifted") != std::string::npos)
                drift = *host_app->game.status;
            return noted.checks.size() >= turns_played && !players.empty() &&
                   players[0].acked >= turns_played;
        },
        150s);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(acked);
    EXPECT_EQ(drift, "");
    std::ifstream file(out);
    std::vector<std::uint64_t> joined;
    std::string line;
    while (std::getline(file, line) && line != "brain")
        joined.push_back(std::stoull(line));
    ASSERT_GE(joined.size(), turns_played);
    for (std::size_t t = 0; t < turns_played; ++t)
        ASSERT_EQ(joined[t], noted.checks.at(t)) << "turn " << t;
    std::vector<std::uint64_t> joined_brain;
    while (std::getline(file, line))
        joined_brain.push_back(std::stoull(line));
    // Both scripts drew alike; the host's own seed came from its clock.
    ASSERT_FALSE(noted.brain.empty());
    EXPECT_EQ(joined_brain, noted.brain);
}

// A host that sends a turn naming a seat the game does not have: the joined
// machine says so once in the status line and its game stands, as when the
// host has gone, rather than waiting for that turn for ever in silence.
TEST(NetworkGame, AHostsTurnThatCannotRunStopsTheGameWithANotice) {
    test::AppWorld world;
    auto app = world.make("two_sides");
    auto lobby = open_host_lobby(
        0, saltmarch::Setup{.mission = "two_sides", .seats = {{1, 0}, {3, 0}}}, "127.0.0.1");
    ASSERT_TRUE(lobby) << lobby.error().text();
    auto join = join_host("127.0.0.1:" + std::to_string(lobby->port));
    ASSERT_TRUE(join);
    std::optional<NetSession> host, client;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while ((!host || !client) && std::chrono::steady_clock::now() < until) {
        if (!host) {
            auto polled = poll_host_lobby(*lobby);
            ASSERT_TRUE(polled);
            if (*polled) host = std::move(**polled);
        }
        if (!client) {
            auto polled = poll_join_lobby(*join);
            ASSERT_TRUE(polled);
            if (*polled) client = std::move(**polled);
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(start_network_game(*app, std::move(*client)));
    Connection& to_client = std::get<NetRole::Host>(host->role.value).players.at(0).conn;
    send_message(to_client, Msg{Msg::Turn{3, {}}});
    send_message(to_client, Msg{Msg::Turn{4, {{9, Order{Order::Stop{.id = ObjectId{1}}}}}}});
    const std::string notice(turn_refused_notice);
    std::size_t said = 0;
    std::optional<std::uint64_t> stood_at;
    for (int frame = 0; frame < 300; ++frame) {
        app->game.status.reset();
        run_turns(app->game, app->win, *app->game_data, 0.1F);
        if (app->game.status == notice) {
            ++said;
            stood_at = app->game.session->turn;
        }
        pump_session(*host);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(said, 1U);
    // From the notice on no turn runs: the refused one and those after it
    // never can.
    ASSERT_TRUE(stood_at);
    EXPECT_EQ(app->game.session->turn, *stood_at);
    EXPECT_LE(*stood_at, 4U);
    EXPECT_FALSE(next_turn(*app->game.session));
}

} // namespace
} // namespace saltmarch
