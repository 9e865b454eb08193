/*
 * Drives play_session_frame with chosen frame times and checks how many turns it runs, how much
 * time its clock keeps and which lines it hands back as status. A Table holds what has to live on
 * from frame to frame beside the session: the scene, its sprites and the clock. A frame of zero
 * seconds still takes in messages and spends stored time, and the tests use this to separate the
 * network from the passing of time.
 */
#include "game/net/session_frame.hpp"
#include "tests/game/net/net_harness.hpp"
#include "tests/game/net/net_players.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

using test::wait_for;

struct Table {
    Scene scene;
    SpriteTables sprites;
    TurnClock clock;
};

// The scene is built with the same sprite tables that every later frame passes on, so the two stay
// together in one Table.
Table table() {
    Table t;
    t.scene = test::world_scene(test::shared_game(), t.sprites, "two_sides");
    return t;
}

SessionFrame frame(NetSession& session, Table& t, double seconds) {
    return play_session_frame(session, t.clock, seconds, t.scene, test::shared_game().data,
                              t.sprites);
}

// A turn takes 0.1 s, which six frames of 1/60 s fill, so the first one runs at index 5 and sixty
// frames give ten turns.
TEST(SessionFrame, AtSixtyFramesASecondATurnRunsEverySixthFrame) {
    NetSession host = new_session(test::sample_setup(1), NetRole{NetRole::Host{}}, 0);
    Table t = table();
    std::vector<int> frames_with_turns;
    for (int i = 0; i < 60; ++i)
        if (frame(host, t, 1.0 / 60).turns_run > 0) frames_with_turns.push_back(i);
    EXPECT_EQ(frames_with_turns.size(), 10U);
    EXPECT_EQ(frames_with_turns.front(), 5);
    EXPECT_EQ(host.turn, 10U);
    // Five ticks of 0.02 s a turn: a second of play, 25 fixed steps.
    EXPECT_EQ(t.scene.tick.ticks, 25U);
    // The frame records the check of each turn by itself; nothing in this test calls record_check.
    EXPECT_EQ(std::get<NetRole::Host>(host.role.value).checks.size(), 10U);
}

TEST(SessionFrame, FrameTimesAreCappedAndAStallStoresAtMostASecond) {
    NetSession host = new_session(test::sample_setup(1), NetRole{NetRole::Host{}}, 0);
    Table t = table();
    for (double seconds : {5.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        frame(host, t, seconds);
    // 5 s and infinity count 0.1 s each; the clock going back and no
    // number count nothing.
    EXPECT_EQ(host.turn, 2U);

    // With no list from the host a client can run turns 0 to 2 only. Twenty frames offer 2 s,
    // three turns use 0.3 s, and the remaining 1.7 s is held down to 1 s.
    test::Game game = test::start_game(1);
    NetSession& client = game.clients.at(0);
    Table c = table();
    std::uint32_t ran = 0;
    for (int i = 0; i < 20; ++i)
        ran += frame(client, c, 0.1).turns_run;
    EXPECT_EQ(ran, 3U);
    EXPECT_EQ(c.clock.stored_micros, 1'000'000);
    // Host turns 0 to 9 send the lists for turns 3 to 12, just what the waiting client needs next.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(next_turn(game.host));
    // Loopback hands the ten turn lists over at once.
    std::this_thread::sleep_for(50ms);
    // No time is added here: the stored second pays for ten turns of 0.1 s and ends at exactly 0.
    EXPECT_EQ(frame(client, c, 0).turns_run, 10U);
    EXPECT_EQ(c.clock.stored_micros, 0);
    EXPECT_EQ(client.turn, 13U);
}

TEST(SessionFrame, NoticesAndChatReachTheStatusLine) {
    test::Game game = test::start_game(1);
    NetSession& client = game.clients.at(0);
    Table c = table();
    send_chat(game.host, "hello");
    std::vector<std::string> status;
    ASSERT_TRUE(wait_for([&] {
        for (std::string& text : frame(client, c, 0).status)
            status.push_back(std::move(text));
        return !status.empty();
    }));
    // The host has seat 0, and the line shows the seat plus one.
    EXPECT_EQ(status, std::vector<std::string>{"Player 1: hello"});
    // The frame moves the lines out of the session, so a later frame does not show them again.
    EXPECT_TRUE(client.chat.empty());
    // Replacing the session drops its connections, which the client sees as the host leaving.
    game.host = NetSession{};
    status.clear();
    ASSERT_TRUE(wait_for([&] {
        status = frame(client, c, 0).status;
        return !status.empty();
    }));
    EXPECT_EQ(status, std::vector<std::string>{"The host has left the game"});
    EXPECT_TRUE(client.notices.empty());
}

} // namespace
} // namespace saltmarch
