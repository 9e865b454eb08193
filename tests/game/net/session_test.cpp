/*
 * Runs a host and its clients in one process and checks the turn protocol between them. The host
 * gathers orders into a list for three turns ahead, the clients run the lists by number and answer
 * with a check, and those acknowledgements limit how far the host may go on. What a peer sent
 * takes effect when the receiving session is pumped, and it may arrive late, so the tests wait on
 * a condition before they look. Cases that honest sessions would not produce are written straight
 * into a connection or recorded as made-up checks.
 */
#include "game/net/session.hpp"
#include "tests/game/net/net_harness.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

using test::wait_for;

// Two orders that differ only in the object's id, enough to tell in a turn list which seat's order
// is which.
const Order stop_1{Order{Order::Stop{.id = ObjectId{1}}}};
const Order stop_2{Order{Order::Stop{.id = ObjectId{2}}}};

// Gives a reference into the live session, so a test sees changes after each pump. A session in
// another role makes std::get throw.
NetRole::Host& host_of(NetSession& session) {
    return std::get<NetRole::Host>(session.role.value);
}
// The client's end of its connection to the host. A message sent through it goes out as written,
// with whatever seat or length the test put in.
Connection& host_conn(NetSession& client) {
    return std::get<NetRole::Client>(client.role.value).host;
}

// Runs host turns, recording `check` t for each, until one may not run.
std::uint64_t run_host(NetSession& host, std::uint64_t limit = 100) {
    std::uint64_t ran = 0;
    while (ran < limit) {
        // The number is read before next_turn, which moves host.turn on. The check of t * 7 lets a
        // test work out a matching answer: turn 2 has 14, turn 5 has 35.
        const std::uint64_t t = host.turn;
        if (!next_turn(host)) break;
        record_check(host, t, t * 7);
        ++ran;
    }
    return ran;
}

// Pumps both until `done` holds, at most 5 s.
bool pump_until(test::Game& game, const std::function<bool()>& done) {
    // The condition is tested after each round of pumping, so it sees what that round brought in.
    return wait_for([&] {
        pump_session(game.host);
        for (NetSession& client : game.clients)
            pump_session(client);
        return done();
    });
}

TEST(Session, FreshSessionsRunThreeTurnsWithoutWaiting) {
    test::Game game = test::start_game(1);
    ASSERT_EQ(game.clients.size(), 1U);
    // Turns 0 to 2 exist on both sides from the start, with empty lists, because no order can be
    // in force before turn 3.
    for (NetSession* session : {&game.host, &game.clients[0]}) {
        for (std::uint64_t t = 0; t < 3; ++t) {
            auto items = next_turn(*session);
            ASSERT_TRUE(items) << t;
            EXPECT_TRUE(items->empty());
        }
    }
    // Turn 3 needs a list from the host, and the client has not been pumped to take one in.
    EXPECT_FALSE(next_turn(game.clients[0]));
}

TEST(Session, FirstTurnCarriesTurnThreeAndTheEarlyOrders) {
    test::Game game = test::start_game(1);
    NetSession& client = game.clients[0];
    queue_order(client, stop_1);
    queue_order(game.host, stop_2);
    // The client's order has to travel before it is pending at the host. Running a turn earlier
    // would close the list without it.
    ASSERT_TRUE(pump_until(game, [&] { return host_of(game.host).pending.size() == 2; }));
    ASSERT_TRUE(next_turn(game.host));
    EXPECT_TRUE(host_of(game.host).pending.empty());
    // Each item carries the seat that gave the order. The host's comes first although the client
    // queued its own earlier.
    const std::vector<TurnItem> expected{{0, stop_2}, {1, stop_1}};
    // Running turn 0 closes the list for turn 0 + 3, and the host keeps the same list that it
    // sends.
    EXPECT_EQ(game.host.turns.at(3), expected);
    ASSERT_TRUE(pump_until(game, [&] { return client.turns.contains(3); }));
    EXPECT_EQ(client.turns.at(3), expected);
    // Turns 0 to 2 have to be run before turn 3 comes up, whose list the next call hands out.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(next_turn(client));
    EXPECT_EQ(next_turn(client), expected);
}

TEST(Session, AClientThatNeverAcknowledgesStopsTheHostBeforeTurnEleven) {
    test::Game game = test::start_game(1);
    // Nothing is acknowledged, so acked is 0 and the host may run turns 0 to 10, eleven in all.
    // One acknowledgement moves the limit by one turn, to turn 11.
    EXPECT_EQ(run_host(game.host), 11U);
    EXPECT_EQ(game.host.turn, 11U);
    // The value 0 agrees with the host's 0 * 7 for turn 0. After it acked is 1, since acked counts
    // turns and is one more than the last turn acknowledged.
    record_check(game.clients[0], 0, 0);
    ASSERT_TRUE(pump_until(game, [&] { return host_of(game.host).players[0].acked == 1; }));
    EXPECT_EQ(run_host(game.host), 1U);
    EXPECT_EQ(game.host.turn, 12U);
}

TEST(Session, AcksMoveAckedOnlyForward) {
    test::Game game = test::start_game(1);
    run_host(game.host, 8);
    NetSession& client = game.clients[0];
    // Both values agree with the host's, 5 * 7 and 3 * 7, so no drift is reported. Turn 5 makes
    // acked 6, and the later answer for turn 3 must not take it back to 4.
    record_check(client, 5, 35);
    record_check(client, 3, 21);
    pump_session(client);
    // Pumping the client sends its waiting acknowledgements and empties the queue.
    EXPECT_TRUE(std::get<NetRole::Client>(client.role.value).acks.empty());
    ASSERT_TRUE(pump_until(game, [&] { return host_of(game.host).players[0].acked == 6; }));
    // The wait above may end before the second acknowledgement has arrived, so it gets time to
    // come in before acked is checked again.
    std::this_thread::sleep_for(20ms);
    pump_session(game.host);
    EXPECT_EQ(host_of(game.host).players[0].acked, 6U);
    EXPECT_TRUE(game.host.notices.empty());
}

TEST(Session, AcksCountAtMostTheLastTurnSent) {
    test::Game game = test::start_game(2);
    // Turns 0 to 2 run without the host: their acknowledgements count whole.
    record_check(game.clients[0], 2, 0);
    // One more than this number would wrap round to 0. It is held to turn 2 first, so acked
    // becomes 3 as for the other player.
    record_check(game.clients[1], std::numeric_limits<std::uint64_t>::max(), 0);
    ASSERT_TRUE(pump_until(game, [&] {
        const auto& players = host_of(game.host).players;
        return players[0].acked == 3 && players[1].acked == 3;
    }));
    EXPECT_TRUE(game.host.notices.empty());
}

TEST(Session, DriftIsReportedOncePerDifferingAck) {
    test::Game game = test::start_game(2);
    // The host runs turns 0 to 4 and so sends lists up to turn 7, the highest turn an
    // acknowledgement can count for here.
    run_host(game.host, 5);
    record_check(game.clients[1], 2, 999); // the host holds 14
    record_check(game.clients[1], 3, 21);  // agrees
    record_check(game.clients[0], 9, 1);   // not run by the host: not compared, counts as 7
    ASSERT_TRUE(pump_until(game, [&] { return host_of(game.host).players[1].acked == 4; }));
    ASSERT_TRUE(pump_until(game, [&] { return host_of(game.host).players[0].acked == 8; }));
    // Seat 2 is shown as player 3. The later check that agrees and the one that cannot be compared
    // add no line.
    const std::vector<std::string> expected{"Player 3's game has drifted from yours (turn 2)"};
    EXPECT_EQ(game.host.notices, expected);
}

TEST(Session, ChatIsStampedWithTheConnectionsSeatAndRelayed) {
    test::Game game = test::start_game(2);
    // The message claims seat 2 but comes over the connection of seat 1, and the host and the
    // other client both see seat 1.
    send_message(host_conn(game.clients[0]), Msg{Msg::Chat{2, "I am seat two"}});
    ASSERT_TRUE(pump_until(game, [&] { return !game.clients[1].chat.empty(); }));
    using Line = std::pair<std::uint64_t, std::string>;
    EXPECT_EQ(game.host.chat, std::vector<Line>{Line(1, "I am seat two")});
    EXPECT_EQ(game.clients[1].chat, std::vector<Line>{Line(1, "I am seat two")});
    // The host passes a line on to the other clients and not back to its sender.
    EXPECT_TRUE(game.clients[0].chat.empty());

    game.host.chat.clear();
    game.clients[1].chat.clear();
    // A line is cut to 200 characters, so 50 of these 250 are lost.
    send_chat(game.host, std::string(250, 'a'));
    ASSERT_TRUE(pump_until(
        game, [&] { return !game.clients[0].chat.empty() && !game.clients[1].chat.empty(); }));
    EXPECT_EQ(game.clients[0].chat[0], Line(0, std::string(200, 'a')));
    // Each of these characters takes two bytes in UTF-8. All 200 must pass although they make 400
    // bytes, because the limit counts characters.
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\u00e9";
    send_chat(game.clients[1], wide);
    // A line that the sender did not cut is cut on arrival.
    send_message(host_conn(game.clients[1]), Msg{Msg::Chat{2, wide + "tail"}});
    ASSERT_TRUE(pump_until(game, [&] { return game.host.chat.size() == 2; }));
    EXPECT_EQ(game.host.chat[0], Line(2, wide));
    EXPECT_EQ(game.host.chat[1], Line(2, wide));
    // A cut falls between characters: two of the three accented letters are four whole bytes, not
    // two bytes that hold one letter.
    EXPECT_EQ(first_characters("abc", 2), "ab");
    EXPECT_EQ(first_characters("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9");
}

TEST(Session, LeavingPlayersGiveOneNotice) {
    test::Game game = test::start_game(3);
    ASSERT_EQ(game.clients.size(), 3U);
    // Seats 1 and 2 go, and the session of seat 3 moves to the front of the vector. Its seat stays
    // 3, as seats are not numbered anew.
    game.clients.erase(game.clients.begin(), game.clients.begin() + 2);
    ASSERT_TRUE(wait_for([&] {
        pump_session(game.host);
        return host_of(game.host).players.size() == 1;
    }));
    // Two players left, yet only one line stands in the notices, which nothing empties during the
    // wait.
    EXPECT_EQ(game.host.notices, std::vector<std::string>{"A player has left the game"});
    EXPECT_EQ(host_of(game.host).players[0].seat, 3U);
    // The departed no longer count for the stall rule.
    EXPECT_EQ(run_host(game.host, 5), 5U);
}

TEST(Session, AHostLeavingFreezesTheClient) {
    test::Game game = test::start_game(1);
    // Turns 0 and 1 send the lists for turns 3 and 4. The client must hold both before the host
    // goes.
    run_host(game.host, 2);
    NetSession client = std::move(game.clients[0]);
    ASSERT_TRUE(wait_for([&] {
        pump_session(client);
        return client.turns.contains(4);
    }));
    game.host = NetSession{};
    ASSERT_TRUE(wait_for([&] {
        pump_session(client);
        return !client.notices.empty();
    }));
    EXPECT_EQ(client.notices, std::vector<std::string>{"The host has left the game"});
    // Pumping again adds no second line while the first still stands. Once the list has been
    // cleared, the next pump says it again.
    pump_session(client);
    EXPECT_EQ(client.notices.size(), 1U);
    client.notices.clear();
    pump_session(client);
    EXPECT_EQ(client.notices, std::vector<std::string>{"The host has left the game"});
    // The client still runs what it has: the empty turns 0 to 2 and the received turns 3 and 4.
    // Turn 5 never came, so it stops there.
    int ran = 0;
    while (next_turn(client))
        ++ran;
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(client.turn, 5U);
    // With the host gone the acknowledgement has nowhere to go, but a pump still empties the
    // queue, so it cannot grow without end.
    record_check(client, 4, 1);
    pump_session(client);
    EXPECT_TRUE(std::get<NetRole::Client>(client.role.value).acks.empty());
}

TEST(Session, ChecksKeepTheLastThousandTurns) {
    NetSession host = new_session(test::sample_setup(1), NetRole{NetRole::Host{}}, 0);
    // This records 1001 checks, from 0 to 1000, so the one for turn 0 is dropped and turn 1
    // becomes the oldest.
    for (std::uint64_t t = 0; t <= 1000; ++t)
        record_check(host, t, t);
    const auto& checks = host_of(host).checks;
    EXPECT_EQ(checks.size(), 1000U);
    EXPECT_EQ(checks.begin()->first, 1U);
    EXPECT_EQ(checks.rbegin()->first, 1000U);
}

TEST(Session, TurnsFromTheHostTable) {
    test::Game game = test::start_game(1);
    NetSession& client = game.clients[0];
    // Writing at the host's end of the connection puts lists before the client that the host
    // itself would not make.
    Connection& host_side = host_of(game.host).players[0].conn;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(next_turn(client));
    // A row counts as stored when the client holds exactly this list under its turn number, not
    // merely some list.
    struct Row {
        const char* label;
        Msg::Turn turn;
        bool stored;
    };
    // The window is counted from the client's current turn, which is 2 after the two turns above.
    const std::uint64_t far = 2 + max_turns_ahead;
    // The order of the rows matters: the second replaces the list of the first. One unknown seat
    // refuses a whole list, even if the other seats in it are good.
    const Row rows[] = {
        {"a turn to come", {5, {{0, stop_1}}}, true},
        {"the same turn replaced", {5, {{1, stop_2}}}, true},
        {"a turn already run", {1, {{0, stop_1}}}, false},
        {"a seat not in the game", {6, {{0, stop_1}, {2, stop_1}}}, false},
        {"a seat at the end of the range",
         {6, {{std::numeric_limits<std::uint64_t>::max(), stop_1}}},
         false},
        {"the edge of the window", {far, {}}, true},
        {"beyond the window", {far + 1, {}}, false},
        {"the last turn number", {std::numeric_limits<std::uint64_t>::max(), {}}, false},
    };
    for (const Row& row : rows) {
        // Messages arrive in the order sent, so the chat line behind the turn marks the moment
        // when the turn has been dealt with, taken or not.
        send_message(host_side, Msg{row.turn});
        send_message(host_side, Msg{Msg::Chat{0, row.label}});
        ASSERT_TRUE(wait_for([&] {
            pump_session(client);
            return !client.chat.empty();
        })) << row.label;
        client.chat.clear();
        auto found = client.turns.find(row.turn.turn);
        EXPECT_EQ(found != client.turns.end() && found->second == row.turn.orders, row.stored)
            << row.label;
    }
    EXPECT_EQ(client.turns.at(5), (std::vector<TurnItem>{{1, stop_2}}));
    // The first list for a turn to come that it cannot hold leaves the game
    // standing, said once; a list for a turn already run is not worth a word.
    EXPECT_EQ(client.notices, std::vector<std::string>{std::string(turn_refused_notice)});
    // Turn 2 is at hand and would run, but the refused list holds the client there for good. Later
    // lists are still stored, as the window's edge row shows.
    EXPECT_TRUE(client.turns.contains(2));
    EXPECT_FALSE(next_turn(client));
    EXPECT_EQ(client.turn, 2U);
    // Chat in the name of a seat the game does not have is dropped.
    send_message(host_side, Msg{Msg::Chat{2, "nobody"}});
    // The game has seats 0 and 1. This second line shows that the first has been read and dropped,
    // not that it is still on its way.
    send_message(host_side, Msg{Msg::Chat{1, "somebody"}});
    ASSERT_TRUE(wait_for([&] {
        pump_session(client);
        return !client.chat.empty();
    }));
    using Line = std::pair<std::uint64_t, std::string>;
    EXPECT_EQ(client.chat, std::vector<Line>{Line(1, "somebody")});
}

} // namespace
} // namespace saltmarch
