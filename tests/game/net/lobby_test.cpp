/*
 * Checks how a game comes together: clients say Hello, the host seats or refuses them, and once no
 * player is missing both sides get a NetSession. Lobbies move only when polled, so most tests poll
 * inside wait_for, often driving both ends from one thread. A poll has three outcomes: an error,
 * nothing yet, or the finished session. raw_client and raw_host replace one side with a bare
 * connection, to say things the real lobby code would not. The later tests cover the command-line
 * entry points and the choice of the local address.
 */
#include "game/net/lobby.hpp"
#include "game/platform/socket_twin.hpp"
#include "tests/game/net/net_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

using test::loopback;
using test::sample_setup;
using test::wait_for;

TEST(HostLobby, HostAndTwoClientsGetSeatsWelcomeThenStart) {
    test::Game game = test::start_game(2);
    ASSERT_EQ(game.clients.size(), 2U);
    // get_if gives null when the role is another alternative, so it is checked before the players
    // are read.
    const auto* host = std::get_if<NetRole::Host>(&game.host.role.value);
    ASSERT_NE(host, nullptr);
    // A setup for three has two clients, because the host itself holds seat 0.
    ASSERT_EQ(host->players.size(), 2U);
    EXPECT_EQ(host->players[0].seat, 1U);
    EXPECT_EQ(host->players[1].seat, 2U);
    EXPECT_EQ(game.host.seat, 0U);
    EXPECT_EQ(game.clients[0].seat, 1U);
    EXPECT_EQ(game.clients[1].seat, 2U);
    for (const NetSession* session : {&game.host, &game.clients[0], &game.clients[1]}) {
        EXPECT_EQ(session->setup, sample_setup(3));
        EXPECT_EQ(session->turn, 0U);
        // Although turn is still 0, the session starts with three entries in turns, 0 and 2 among
        // them.
        ASSERT_EQ(session->turns.size(), 3U);
        EXPECT_TRUE(session->turns.contains(0) && session->turns.contains(2));
    }
}

TEST(HostLobby, TheHostSeedsAClockSeededScriptForEveryMachine) {
    struct Row {
        const char* mission;
        std::optional<std::uint32_t> given;
        bool seeded;
    };
    // A seed is added for miss007 and miss010 if none was given, a given 99 is kept, and the other
    // two missions stay without one.
    for (const Row& row : {Row{"miss007", std::nullopt, true}, Row{"miss010", std::nullopt, true},
                           Row{"miss010", 99U, true}, Row{"miss011", std::nullopt, false},
                           Row{"two_sides", std::nullopt, false}}) {
        SCOPED_TRACE(row.mission);
        // The qualification is needed: inside a TEST body plain Setup finds a member of
        // testing::Test, which GoogleTest declares to catch a misspelt SetUp.
        saltmarch::Setup setup = sample_setup(2);
        setup.mission = row.mission;
        setup.brain_seed = row.given;
        test::Game game = test::start_game(1, setup);
        ASSERT_EQ(game.clients.size(), 1U);
        // A seed the host picks is not known in advance, so only its presence is checked here; the
        // comparison with the client's setup shows that both machines hold the same one.
        EXPECT_EQ(game.host.setup.brain_seed.has_value(), row.seeded);
        if (row.given) {
            EXPECT_EQ(game.host.setup.brain_seed, row.given);
        }
        EXPECT_EQ(game.clients[0].setup, game.host.setup);
    }
}

// A client joined by hand, so that it can say what a program would not.
Connection raw_client(std::uint16_t port, std::optional<Msg> first) {
    auto addresses = resolve_address(loopback(port));
    EXPECT_TRUE(addresses);
    // This succeeds before the host has polled, because the system completes connections for a
    // listening socket by itself. The stream becomes non-blocking afterwards, so that
    // receive_message can be polled.
    auto stream = connect_tcp(addresses->front(), 5s);
    EXPECT_TRUE(stream);
    EXPECT_TRUE(stream->set_non_blocking());
    auto conn = new_connection(std::make_unique<TcpStream>(std::move(*stream)));
    EXPECT_TRUE(conn);
    // Without a first message the client connects and stays silent.
    if (first) send_message(*conn, *first);
    return std::move(*conn);
}

// What the host answers a raw client: polls both sides until it comes.
NetError refusal(HostLobby& lobby, Connection conn) {
    // Built by hand and not through join_host, which would send a proper Hello first. The
    // connection ends with this function, so no refused client stays around for the next row.
    JoinLobby join{std::move(conn), "raw", std::nullopt};
    std::optional<NetError> error;
    EXPECT_TRUE(wait_for([&] {
        // Both ends run on this thread: the host has to be polled to read the message and answer
        // before the client can see anything.
        EXPECT_TRUE(poll_host_lobby(lobby));
        auto polled = poll_join_lobby(join);
        if (!polled) error = polled.error();
        return error.has_value();
    }));
    return error.value_or(NetError{"no answer", {}});
}

TEST(HostLobby, RefusalsTable) {
    struct Row {
        const char* label;
        std::optional<Msg> first;
        std::string text;
    };
    // Versions are compared as exact text, so one trailing blank is enough for a refusal. A first
    // message other than Hello is told that the game is full, even though both seats are free.
    const Row rows[] = {
        {"older version", Msg{Msg::Hello{"0.1"}},
         "the host refused: the host runs Saltmarch 0.1.0, you 0.1"},
        {"version and a blank", Msg{Msg::Hello{"0.1.0 "}},
         "the host refused: the host runs Saltmarch 0.1.0, you 0.1.0 "},
        {"chat first", Msg{Msg::Chat{0, "hi"}}, "the host refused: the game is full"},
        {"ack first", Msg{Msg::Ack{0, 0}}, "the host refused: the game is full"},
    };
    // Port 0 lets the system pick a free port; lobby->port holds the one it chose.
    auto lobby = open_host_lobby(0, sample_setup(3), "127.0.0.1");
    ASSERT_TRUE(lobby);
    for (const Row& row : rows)
        EXPECT_EQ(refusal(*lobby, raw_client(lobby->port, row.first)).text(), row.text)
            << row.label;
    EXPECT_TRUE(lobby->players.empty());
    // Three seats less the host's leaves 2, so the refusals used none up.
    EXPECT_EQ(players_missing(*lobby), 2U);
}

TEST(HostLobby, TwoHellosForOneSeatInOnePoll) {
    auto lobby = open_host_lobby(0, sample_setup(2), "127.0.0.1");
    ASSERT_TRUE(lobby);
    auto first = join_host(loopback(lobby->port));
    ASSERT_TRUE(first);
    // The pause puts the first client ahead of the second in the queue; without it, either might
    // get the seat.
    std::this_thread::sleep_for(50ms);
    auto second = join_host(loopback(lobby->port));
    ASSERT_TRUE(second);
    std::this_thread::sleep_for(100ms);
    // The host is polled just this once. That poll must seat the first client, refuse the second
    // and return the session, since no later one could send the refusal.
    auto polled = poll_host_lobby(*lobby);
    ASSERT_TRUE(polled);
    ASSERT_TRUE(polled->has_value());
    std::optional<NetSession> client;
    ASSERT_TRUE(wait_for([&] {
        auto p = poll_join_lobby(*first);
        EXPECT_TRUE(p);
        if (p && *p) client = std::move(**p);
        return client.has_value();
    }));
    EXPECT_EQ(client->seat, 1U);
    std::optional<NetError> error;
    ASSERT_TRUE(wait_for([&] {
        auto p = poll_join_lobby(*second);
        if (!p) error = p.error();
        return error.has_value();
    }));
    EXPECT_EQ(error->text(), "the host refused: the game is full");
}

// Programs that connect and never say a word: at most `max_ungreeted` wait
// at a time, the others are closed at once, and every one is closed when its
// time is up; a player who comes later is seated as usual.
TEST(HostLobby, SilentConnectionsAreBoundedInNumberAndTime) {
    auto lobby = open_host_lobby(0, sample_setup(2), "127.0.0.1");
    ASSERT_TRUE(lobby);
    // Shortened so that the test can wait for the time limit to run out.
    lobby->greet_within = 1s;
    std::vector<Connection> silent;
    for (std::size_t i = 0; i < max_ungreeted + 20; ++i)
        silent.push_back(raw_client(lobby->port, std::nullopt));
    const auto gone = [&] {
        // Counting also polls: a connection notices that the host closed it only when it reads.
        return std::count_if(silent.begin(), silent.end(), [](Connection& conn) {
            receive_message(conn);
            return conn.closed;
        });
    };
    ASSERT_TRUE(wait_for([&] {
        EXPECT_TRUE(poll_host_lobby(*lobby));
        EXPECT_LE(lobby->pending.size(), max_ungreeted);
        // Of max_ungreeted + 20 connections exactly 20 are surplus. The count must be seen before
        // greet_within runs out, because the waiting ones are then closed as well.
        return gone() == 20;
    }));
    EXPECT_EQ(lobby->pending.size(), max_ungreeted);

    ASSERT_TRUE(wait_for([&] {
        EXPECT_TRUE(poll_host_lobby(*lobby));
        return lobby->pending.empty();
    }));
    // std::ssize is signed, like the result of count_if, so the comparison does not mix signs.
    EXPECT_TRUE(wait_for([&] { return gone() == std::ssize(silent); }));

    // The setup has one client seat, so this Hello fills the game and the host's poll returns its
    // session.
    auto join = join_host(loopback(lobby->port));
    ASSERT_TRUE(join);
    std::optional<NetSession> host;
    ASSERT_TRUE(wait_for([&] {
        auto polled = poll_host_lobby(*lobby);
        EXPECT_TRUE(polled);
        if (polled && *polled) host = std::move(**polled);
        return host.has_value();
    }));
}

TEST(HostLobby, OpeningErrors) {
    auto lobby = open_host_lobby(0, sample_setup(2), "127.0.0.1");
    ASSERT_TRUE(lobby);
    // The first lobby is still listening on that port, so the second cannot have it.
    auto again = open_host_lobby(lobby->port, sample_setup(2), "127.0.0.1");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "cannot listen on port " + std::to_string(lobby->port));
    ASSERT_EQ(again.error().causes.size(), 1U);
    // rfind with position 0 looks at the very start of the text and nowhere else, so this is a
    // "starts with" check: the message comes before its cause.
    EXPECT_EQ(again.error().text().rfind("cannot listen on port ", 0), 0U);
}

// A host made by hand that says what the test asks of it.
struct RawHost {
    TcpListener listener;
    std::uint16_t port;
};

RawHost raw_host() {
    auto listener = listen_tcp("127.0.0.1", 0, 8);
    EXPECT_TRUE(listener);
    // Lets accepted() ask again and again; a blocking accept would hang a test in which no client
    // comes.
    EXPECT_TRUE(listener->set_non_blocking());
    // Read before the listener is moved into the result.
    const std::uint16_t port = listener->port();
    return RawHost{std::move(*listener), port};
}

Connection accepted(RawHost& host) {
    std::optional<Connection> conn;
    EXPECT_TRUE(wait_for([&] {
        auto stream = host.listener.accept();
        if (!stream) return false;
        // The accepted stream is set to non-blocking for itself; on Linux it does not inherit that
        // from the listener.
        EXPECT_TRUE(stream->set_non_blocking());
        conn = std::move(*new_connection(std::make_unique<TcpStream>(std::move(*stream))));
        return true;
    }));
    return std::move(*conn);
}

LobbyPoll poll_until_answer(JoinLobby& join) {
    LobbyPoll last = std::nullopt;
    // Stops at an error or a session. If the time runs out first, the last poll is returned, which
    // has neither, and the caller's assertions fail on it.
    wait_for([&] {
        last = poll_join_lobby(join);
        return !last || last->has_value();
    });
    return last;
}

TEST(JoinLobby, AnswersOfTheHostTable) {
    const saltmarch::Setup setup = sample_setup(3);
    struct Row {
        const char* label;
        std::vector<Msg> said;
        bool then_close;
        std::optional<std::uint64_t> seat; // the session's seat, or an error:
        std::string error;
    };
    // With three seats a client can hold 1 or 2: 0 is the host's and 3 does not exist. A Welcome
    // for either is ignored, so the earlier seat 1 stands. Start with no valid Welcome before it
    // is an error.
    const Row rows[] = {
        {"welcome and start together",
         {Msg{Msg::Welcome{1, setup}}, Msg{Msg::Start{}}},
         false,
         1,
         ""},
        {"the second welcome replaces the first",
         {Msg{Msg::Welcome{2, setup}}, Msg{Msg::Chat{0, "x"}}, Msg{Msg::Welcome{1, setup}},
          Msg{Msg::Start{}}},
         false,
         1,
         ""},
        {"a welcome naming no client seat is dropped",
         {Msg{Msg::Welcome{1, setup}}, Msg{Msg::Welcome{3, setup}}, Msg{Msg::Welcome{0, setup}},
          Msg{Msg::Start{}}},
         false,
         1,
         ""},
        {"start before any welcome",
         {Msg{Msg::Start{}}},
         false,
         std::nullopt,
         "no seat from the host"},
        {"refused then closed",
         {Msg{Msg::Refused{"the game is full"}}},
         true,
         std::nullopt,
         "the host refused: the game is full"},
        {"host cancels", {Msg{Msg::Welcome{1, setup}}}, true, std::nullopt, "the host has gone"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        RawHost host = raw_host();
        auto join = join_host(loopback(host.port));
        ASSERT_TRUE(join) << join.error().text();
        EXPECT_EQ(join->address, loopback(host.port));
        {
            // Leaving this block destroys the host's end of the connection, which is how the rows
            // with then_close hang up.
            Connection conn = accepted(host);
            EXPECT_TRUE(wait_for([&] {
                // The Hello is also taken so that no unread bytes remain: closing a TCP socket
                // with unread input can send a reset, and the refusal might then be lost.
                auto hello = receive_message(conn);
                if (hello) {
                    EXPECT_EQ(*hello, Msg{Msg::Hello{"0.1.0"}});
                }
                return hello.has_value();
            }));
            for (const Msg& message : row.said)
                send_message(conn, message);
            if (!row.then_close) {
                LobbyPoll polled = poll_until_answer(*join);
                // An error is a failure only in rows that expect a seat. The text after << is
                // evaluated only if the assertion fails, so error() is not called on a good
                // result.
                ASSERT_TRUE(polled || !row.seat) << polled.error().text();
                if (row.seat) {
                    ASSERT_TRUE(polled->has_value());
                    EXPECT_EQ((*polled)->seat, *row.seat);
                    EXPECT_EQ((*polled)->setup, setup);
                } else {
                    ASSERT_FALSE(polled);
                    EXPECT_EQ(polled.error().text(), row.error);
                }
                // These rows are judged while the host's end is still open; the check below is for
                // the ones that hang up.
                continue;
            }
        }
        LobbyPoll polled = poll_until_answer(*join);
        ASSERT_FALSE(polled);
        // The host has already closed by now, but a refusal sent before that must win over "the
        // host has gone".
        EXPECT_EQ(polled.error().text(), row.error);
    }
}

TEST(JoinLobby, AddressesAndConnectErrors) {
    // A name without a port gets the default one; an address that has a port stays as it is,
    // including one in brackets with colons of its own.
    EXPECT_EQ(join_address("harbour"), "harbour:17999");
    EXPECT_EQ(join_address("harbour:4000"), "harbour:4000");
    EXPECT_EQ(join_address("[::1]:4000"), "[::1]:4000");
    std::uint16_t port = 0;
    {
        // Opened just to learn a port number; once the block ends nobody listens there, so
        // connecting is refused.
        RawHost gone = raw_host();
        port = gone.port;
    }
    auto refused = join_host(loopback(port));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "cannot reach " + loopback(port));
    EXPECT_EQ(refused.error().causes.size(), 1U);
    // The .invalid domain is reserved and never resolves, so this fails at the name lookup, with
    // "find" in the message where a failed connection has "reach".
    auto unknown = join_host("no-such-host.invalid:4000");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message, "cannot find no-such-host.invalid:4000");
}

TEST(CommandLine, HostAndJoinPrintTheirLines) {
    std::uint16_t port = 0;
    {
        // Finds a free port and gives it back at the end of the block; host_from_command_line
        // could not listen on it otherwise.
        auto probe = listen_tcp("127.0.0.1", 0, 1);
        ASSERT_TRUE(probe);
        port = probe->port();
    }
    std::ostringstream host_lines;
    std::ostringstream join_lines;
    // Holds an error from the start, so a joiner that never stored its result shows up as "not
    // run".
    NetResult<NetSession> client = std::unexpected(NetError{"not run", {}});
    std::thread joiner([&] {
        // Gives the host on the main thread time to start listening; a connection made earlier
        // would be refused.
        std::this_thread::sleep_for(100ms);
        client = join_from_command_line(loopback(port), join_lines);
    });
    auto host = host_from_command_line(port, sample_setup(2), host_lines, "127.0.0.1");
    // Must come before the assertions: they read what the thread writes, and returning from the
    // test with the thread still joinable would end the whole program.
    joiner.join();
    ASSERT_TRUE(host) << host.error().text();
    ASSERT_TRUE(client) << client.error().text();
    EXPECT_EQ(host_lines.str(),
              "waiting for 1 more player(s) on port " + std::to_string(port) + "...\n");
    EXPECT_EQ(join_lines.str(),
              "joined " + loopback(port) + "; waiting for the game to start...\n");
    EXPECT_EQ(client->seat, 1U);
}

TEST(LocalAddress, IsAnAddressOrNone) {
    std::optional<std::string> address = local_address();
    // The answer depends on the machine. With no network there is no address, and the test has
    // nothing to compare.
    if (address) {
        EXPECT_EQ(address,
                  route_source("192.0.2.1").or_else([] { return route_source("2001:db8::1"); }));
    }
}

// IPv4 first; IPv6 only when there is no IPv4 route; none without a network.
TEST(LocalAddress, AsksIpv4ThenIpv6) {
    struct Row {
        const char* label;
        std::optional<std::string> v4;
        std::optional<std::string> v6;
        std::optional<std::string> expected;
        std::vector<std::string> asked;
    };
    const std::vector<std::string> both{"192.0.2.1", "2001:db8::1"};
    const Row rows[] = {
        {"IPv4", "10.1.2.3", "fd00::2", "10.1.2.3", {"192.0.2.1"}},
        {"IPv6 alone", std::nullopt, "fd00::2", "fd00::2", both},
        {"no route", std::nullopt, std::nullopt, std::nullopt, both},
    };
    for (const Row& row : rows) {
        std::vector<std::string> asked;
        // Records what was asked and answers by family; a colon appears in IPv6 addresses but not
        // in IPv4 ones.
        auto probe = [&](std::string_view towards) {
            asked.emplace_back(towards);
            return towards.find(':') == std::string_view::npos ? row.v4 : row.v6;
        };
        EXPECT_EQ(local_address(probe), row.expected) << row.label;
        // The order and number of questions count too: once IPv4 has answered, IPv6 must not be
        // asked.
        EXPECT_EQ(asked, row.asked) << row.label;
    }
    EXPECT_EQ(local_address(no_route), std::nullopt);
}

bool has_ipv6_loopback() {
    // Linux lists the machine's IPv6 addresses here, each line starting with 32 hex digits; 31
    // zeros and a 1 are the loopback address. If the file cannot be opened, the first getline
    // fails and the answer is false.
    std::ifstream interfaces("/proc/net/if_inet6");
    std::string line;
    while (std::getline(interfaces, line))
        if (line.starts_with("00000000000000000000000000000001")) return true;
    return false;
}

TEST(LocalAddress, TheRouteSourceOfEachFamily) {
    EXPECT_EQ(route_source("127.0.0.1"), "127.0.0.1");
    // Machines with IPv6 turned off have no such route, so the check is left out there.
    if (has_ipv6_loopback()) {
        EXPECT_EQ(route_source("::1"), "::1");
    }
    // Only a bare numeric address is accepted: an empty text, a host name, a short or malformed
    // address, brackets or a port all give none.
    for (const char* bad : {"", "localhost", "192.0.2", "[::1]", "::g", "127.0.0.1:9"})
        EXPECT_EQ(route_source(bad), std::nullopt) << bad;
}

} // namespace
} // namespace saltmarch
