// Whole games over loopback: two processes play the two-sides mission in
// lockstep, a nudged client is reported as drifting, and a hostile client
// cannot stop the host or move the others off their course.

#include "game/net/lobby.hpp"
#include "tests/game/net/net_harness.hpp"
#include "tests/game/net/net_players.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

using test::wait_for;

// Both processes count to this number: the client plays until it holds that many check values, and
// the host waits until the client's acknowledged count reaches it. Turns are indexed from 0, so
// the last one compared is 2999.
constexpr std::uint64_t lockstep_turns = 3000;

// The joining process: plays every turn, then writes its check values, one
// a line, and ends with 0 when it played them all.
[[noreturn]] void client_process(std::uint16_t port, const std::filesystem::path& out) {
    // A forked child holds just the thread that called fork, so the harness watchdog does not run
    // here. SIGALRM ends the process by default, which bounds its life even if the parent is gone.
    alarm(240);
    int code = 1;
    auto join = join_host(test::loopback(port));
    if (join) {
        std::optional<NetSession> session;
        const auto until = std::chrono::steady_clock::now() + 10s;
        // A lobby error leaves the loop with no session, as does running out of the 10 seconds,
        // and both end in exit code 1. A poll that succeeds with nothing inside means the game has
        // not started yet, so it polls again.
        while (!session && std::chrono::steady_clock::now() < until) {
            auto polled = poll_join_lobby(*join);
            if (!polled) break;
            if (*polled) session = std::move(**polled);
            std::this_thread::sleep_for(1ms);
        }
        if (session) {
            test::Machine m = test::machine(std::move(*session), test::shared_game(), "two_sides");
            const auto end = std::chrono::steady_clock::now() + 200s;
            while (m.checks.size() < lockstep_turns && std::chrono::steady_clock::now() < end)
                if (!test::play_turn(m, test::shared_game())) std::this_thread::sleep_for(100us);
            // The last acknowledgements leave; the host ends the game.
            auto& host = std::get<NetRole::Client>(m.session.role.value).host;
            const auto last = std::chrono::steady_clock::now() + 60s;
            // The child must keep pumping until the host closes the connection: leaving sooner
            // could lose the acknowledgement of the last turn, for which the host is waiting. The
            // values are written after this loop, so the parent must drop its session before it
            // reads them.
            while (!host.closed && std::chrono::steady_clock::now() < last) {
                pump_session(m.session);
                std::this_thread::sleep_for(1ms);
            }
            // The stream has to go out of scope before _exit below, because its destructor is what
            // flushes and closes the file. _exit runs no destructors.
            std::ofstream file(out);
            for (std::uint64_t check : m.checks)
                file << check << '\n';
            code = m.checks.size() == lockstep_turns ? 0 : 2;
        }
    }
    // Leaving by return would carry the child on into the parent's test body. _exit also skips the
    // exit handlers and static destructors copied from the parent. The code is 1 without a
    // session, 2 when turns are missing and 0 for a full game.
    _exit(code);
}

// The lobby is opened before the fork so that the child knows the port the system chose. The
// parent plays the host, waits for the last acknowledgement, closes its session, collects the
// child and then compares both lists of check values turn by turn.
TEST(Lockstep, TwoProcessesPlayTheSameGame) {
    const test::SyntheticGame& game = test::shared_game();
    test::TempDir dir;
    const auto out = dir / "client_checks.txt";
    auto lobby = open_host_lobby(0, test::sample_setup(2), "127.0.0.1");
    ASSERT_TRUE(lobby) << lobby.error().text();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) client_process(lobby->port, out);

    std::optional<NetSession> session;
    ASSERT_TRUE(wait_for(
        [&] {
            auto polled = poll_host_lobby(*lobby);
            EXPECT_TRUE(polled);
            if (polled && *polled) session = std::move(**polled);
            return session.has_value();
        },
        30s));
    test::Machine host = test::machine(std::move(*session), game, "two_sides");
    const auto end = std::chrono::steady_clock::now() + 200s;
    // Refers into host.session, so it must not be used once that session is replaced further down.
    auto& players = std::get<NetRole::Host>(host.session.role.value).players;
    while (std::chrono::steady_clock::now() < end) {
        // With its own turns done the host plays no more, but it keeps pumping to take in the
        // client's remaining acknowledgements. Since acked is a count, 3000 means that turns 0 to
        // 2999 were confirmed. An empty player list ends the wait early and fails the size check
        // below.
        if (host.checks.size() < lockstep_turns) {
            if (!test::play_turn(host, game)) std::this_thread::sleep_for(100us);
        } else {
            pump_session(host.session);
            if (players.empty() || players[0].acked >= lockstep_turns) break;
            std::this_thread::sleep_for(1ms);
        }
    }
    // Notices still held by the session are added to the machine's own, so that the check for an
    // empty list covers both.
    for (std::string& notice : host.session.notices)
        host.notices.push_back(std::move(notice));
    ASSERT_EQ(players.size(), 1U);
    EXPECT_EQ(players[0].acked, lockstep_turns);
    EXPECT_TRUE(host.notices.empty()) << host.notices.front();
    // The host leaves: the client writes its values and ends.
    host.session = NetSession{};
    int status = 0;
    // This wait blocks, so it must come after the session is dropped: the child is pumping until
    // it sees the connection close. A child killed by its alarm shows up as not WIFEXITED, and its
    // exit status would then mean nothing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(out);
    std::vector<std::uint64_t> client_checks;
    for (std::uint64_t check = 0; file >> check;)
        client_checks.push_back(check);
    ASSERT_EQ(client_checks.size(), lockstep_turns);
    for (std::size_t t = 0; t < lockstep_turns; ++t)
        ASSERT_EQ(client_checks[t], host.checks[t]) << "turn " << t;
    // The game did something: the ships moved.
    EXPECT_NE(host.checks.front(), host.checks.back());
}

// A host and its clients in one process, each with its own scene.
struct LocalGame {
    test::Machine host;
    std::vector<test::Machine> clients;
};

// An empty set-up is replaced in start_game by one with clients + 1 seats, the extra one being the
// host's. The scenes are built from the mission argument, not from the mission named in the
// set-up.
LocalGame local_game(std::size_t clients, const std::string& mission, Setup setup = {}) {
    test::Game game = test::start_game(clients, std::move(setup));
    LocalGame local{test::machine(std::move(game.host), test::shared_game(), mission), {}};
    for (NetSession& client : game.clients)
        local.clients.push_back(test::machine(std::move(client), test::shared_game(), mission));
    return local;
}

TEST(Lockstep, ANudgedClientIsReportedOncePerDifferingAck) {
    LocalGame g = local_game(1, "two_sides");
    test::Machine& client = g.clients.at(0);
    constexpr std::size_t turns = 120;
    ASSERT_TRUE(wait_for(
        [&] {
            test::play_turn(g.host, test::shared_game());
            // With 60 values held, turns 0 to 59 are done and the nudge lands before turn 60. If
            // that turn cannot be played yet, the size stays 60 and the next pass nudges again.
            // This does no harm, as the expected notices are worked out from the values that
            // really differ.
            if (client.checks.size() == 60) client.scene.objects.at(0).x += 1.0F;
            test::play_turn(client, test::shared_game());
            return g.host.checks.size() >= turns && client.checks.size() >= turns &&
                   std::get<NetRole::Host>(g.host.session.role.value).players.at(0).acked >= turns;
        },
        60s));
    std::vector<std::string> expected;
    for (std::size_t t = 0; t < turns; ++t)
        if (client.checks[t] != g.host.checks[t])
            expected.push_back(fmt::format("Player 2's game has drifted from yours (turn {})", t));
    // Without a difference both lists could be empty and the comparison below would pass while
    // proving nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(client.checks[59], g.host.checks[59]);
    // Notices for turns beyond `turns` may have come too; those up to it match.
    std::vector<std::string> seen(
        g.host.notices.begin(),
        g.host.notices.begin() +
            static_cast<std::ptrdiff_t>(std::min(expected.size(), g.host.notices.size())));
    // If too few notices came, the list seen is shorter than the expected one and the comparison
    // fails. It also fails on a repeated, foreign or misplaced notice among them.
    EXPECT_EQ(seen, expected);
}

TEST(Lockstep, AHostilePeerCannotStopTheHostNorMoveTheOthers) {
    test::Game game = test::start_game(2, test::sample_setup(3));
    ASSERT_EQ(game.clients.size(), 2U);
    test::Machine host = test::machine(std::move(game.host), test::shared_game(), "miss004");
    test::Machine honest =
        test::machine(std::move(game.clients[0]), test::shared_game(), "miss004");
    NetSession hostile = std::move(game.clients[1]);
    // No machine plays this session. The test writes straight to its connection, so it says just
    // what is sent here, acknowledgements included.
    Connection& bad = std::get<NetRole::Client>(hostile.role.value).host;
    auto& host_role = std::get<NetRole::Host>(host.session.role.value);
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();

    // The goal counts from the host's present number of check values, and the host alone is
    // measured, so the honest client may still be some turns behind when this returns true.
    auto play = [&](std::size_t turns, std::chrono::milliseconds limit = 60s) {
        const std::size_t goal = host.checks.size() + turns;
        return wait_for(
            [&] {
                test::play_turn(host, test::shared_game());
                test::play_turn(honest, test::shared_game());
                return host.checks.size() >= goal;
            },
            limit);
    };
    // Takes the ships of every human owner, so the orders built from this list also name ships
    // that are not the hostile seat's own.
    auto host_ships = [&] {
        std::vector<ObjectId> ids;
        for (const Object& o : host.scene.objects)
            if (o.ship && host.scene.is_human(o.owner)) ids.push_back(o.id);
        return ids;
    };

    // It never acknowledges: the game stalls at turn 11 for everybody, and
    // its flood of orders is cut at the bound while it lasts.
    EXPECT_FALSE(play(12, 2s));
    EXPECT_EQ(host.session.turn, 11U);
    Msg flood{Msg::Orders{}};
    for (int i = 0; i < 3000; ++i)
        std::get<Msg::Orders>(flood.value).orders.push_back(Order{Order::Stop{.id = ObjectId{1}}});
    for (int i = 0; i < 3; ++i)
        send_message(bad, flood);
    // The host is stalled, yet it must still be run here, since this is how it reads the flood of
    // 3 times 3000 orders.
    ASSERT_TRUE(wait_for([&] {
        test::play_turn(host, test::shared_game());
        return host_role.waiting[2] == max_pending_per_seat;
    }));
    // Counts the queued items themselves, so that the waiting counter and the queue are shown to
    // agree.
    std::size_t from_bad = 0;
    for (const TurnItem& item : host_role.pending)
        from_bad += item.seat == 2 ? 1 : 0;
    EXPECT_EQ(from_bad, max_pending_per_seat);

    // An acknowledgement of the last turn there is counts as the last turn
    // the host has sent.
    send_message(bad, Msg{Msg::Ack{max, 0}});
    ASSERT_TRUE(wait_for([&] {
        test::play_turn(host, test::shared_game());
        return host_role.players.at(1).acked > 0;
    }));
    EXPECT_LE(host_role.players.at(1).acked, host.session.turn + turn_lead);

    // Then everything else it may say, acknowledging the last turn as it goes.
    std::vector<Msg> said;
    for (ObjectId ship : host_ships())
        said.push_back(Msg{Msg::Orders{
            {Order{Order::Move{.ship = ship, .x = 64, .y = 64}}, Order{Order::Stop{.id = ship}}}}});
    said.push_back(Msg{Msg::Chat{99, std::string(1000, 'z')}});
    said.push_back(
        Msg{Msg::Turn{host.session.turn + 4, {{0, Order{Order::Stop{.id = ObjectId{1}}}}}}});
    said.push_back(Msg{Msg::Welcome{0, test::sample_setup(9)}});
    said.push_back(Msg{Msg::Start{}});
    said.push_back(Msg{Msg::Hello{"0.1.0"}});
    said.push_back(Msg{Msg::Refused{"no"}});
    RngState noise{77};
    for (std::size_t round = 0; round < 10; ++round) {
        for (const Msg& message : said)
            send_message(bad, message);
        // Without a fresh acknowledgement the host would stall again as it did at turn 11, and the
        // 8 turns asked for below would not come.
        send_message(bad, Msg{Msg::Ack{max, round}});
        std::string junk;
        // Draws below 95 give the printable characters 32 to 126, and about one character in 96 is
        // a newline, so a round holds some forty junk lines. The fixed seed makes them the same in
        // each run.
        for (int i = 0; i < 4000; ++i)
            junk.push_back(
                static_cast<char>(draw_below(noise, 96) == 0 ? '\n' : 32 + draw_below(noise, 95)));
        // Ends the last piece of junk, so that the first message of the next round starts on a
        // line of its own.
        junk += '\n';
        bad.outgoing += junk;
        flush_output(bad);
        ASSERT_TRUE(play(8)) << "round " << round;
    }
    EXPECT_FALSE(bad.closed);
    ASSERT_EQ(host_role.players.size(), 2U);
    // Chat stamped with the connection's seat and cut, on the host and as
    // relayed to the others.
    const std::pair<std::uint64_t, std::string> line{2, std::string(200, 'z')};
    EXPECT_EQ(std::count(host.chat.begin(), host.chat.end(), line), 10);
    EXPECT_EQ(std::count(honest.chat.begin(), honest.chat.end(), line), 10);

    // A line without end closes it; the others play on.
    bad.outgoing += std::string(max_line_bytes + 10, 'x');
    flush_output(bad);
    // The overlong line may already be on its way, but the host has not run since, so its notice
    // cannot be counted here yet.
    const std::size_t before = host.notices.size();
    ASSERT_TRUE(wait_for(
        [&] {
            flush_output(bad);
            test::play_turn(host, test::shared_game());
            test::play_turn(honest, test::shared_game());
            return host_role.players.size() == 1;
        },
        30s));
    ASSERT_TRUE(play(100));
    const std::vector<std::string> left(host.notices.begin() + static_cast<std::ptrdiff_t>(before),
                                        host.notices.end());
    EXPECT_EQ(left, std::vector<std::string>{"A player has left the game"});
    // Play stops on the host's count alone, so the honest client gets time to come within 3 turns.
    // The host holds well over 100 values by now, so the unsigned subtraction cannot wrap.
    ASSERT_TRUE(wait_for([&] {
        test::play_turn(host, test::shared_game());
        test::play_turn(honest, test::shared_game());
        return honest.checks.size() >= host.checks.size() - 3;
    }));
    const std::size_t common = std::min(host.checks.size(), honest.checks.size());
    for (std::size_t t = 0; t < common; ++t)
        ASSERT_EQ(honest.checks[t], host.checks[t]) << "turn " << t;
    // Nobody drifted: the leaving is all the host was told.
    EXPECT_EQ(host.notices, std::vector<std::string>{"A player has left the game"});
}

} // namespace
} // namespace saltmarch
