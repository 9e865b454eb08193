#pragma once
// Hosts and clients of one test on real loopback sockets: a lobby bound to
// 127.0.0.1 at a port the system chooses, joined by clients in the same
// process, every wait bounded.

#include "game/net/lobby.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace saltmarch::test {

using namespace std::chrono_literals;

// Every network test ends within two minutes, hung or not: a peer that
// never answers must fail the run rather than stall it.
struct Watchdog {
    Watchdog() {
        std::thread([] {
            std::this_thread::sleep_for(120s);
            std::fputs("network test timed out\n", stderr);
            std::abort();
        }).detach();
    }
};
inline const Watchdog watchdog;

inline Setup sample_setup(std::size_t seats) {
    Setup setup{"two_sides", {}, 1, true};
    for (std::size_t i = 0; i < seats; ++i)
        setup.seats.emplace_back(static_cast<std::uint32_t>(1 + 2 * (i % 2)),
                                 static_cast<std::uint32_t>(i / 2));
    return setup;
}

// Calls `step` every millisecond until it returns true, at most `limit`.
inline bool wait_for(const std::function<bool()>& step, std::chrono::milliseconds limit = 5000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (step()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

inline std::string loopback(std::uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

struct Game {
    NetSession host;
    std::vector<NetSession> clients;
};

// A host and `clients` clients, seated in joining order.
inline Game start_game(std::size_t clients, Setup setup = {}) {
    if (setup.seats.empty()) setup = sample_setup(clients + 1);
    auto lobby = open_host_lobby(0, setup, "127.0.0.1");
    EXPECT_TRUE(lobby) << lobby.error().text();
    std::vector<JoinLobby> joins;
    std::optional<NetSession> host;
    for (std::size_t i = 0; i < clients; ++i) {
        auto join = join_host(loopback(lobby->port));
        EXPECT_TRUE(join) << join.error().text();
        joins.push_back(std::move(*join));
        // Seated one by one, so that the seats follow the joining order.
        EXPECT_TRUE(wait_for([&] {
            auto polled = poll_host_lobby(*lobby);
            EXPECT_TRUE(polled);
            if (polled && *polled) host = std::move(**polled);
            return host || lobby->players.size() == i + 1;
        }));
    }
    Game game;
    std::vector<std::optional<NetSession>> sessions(clients);
    EXPECT_TRUE(wait_for([&] {
        if (!host) {
            auto polled = poll_host_lobby(*lobby);
            EXPECT_TRUE(polled);
            if (polled && *polled) host = std::move(**polled);
        }
        bool all = host.has_value();
        for (std::size_t i = 0; i < clients; ++i) {
            if (!sessions[i]) {
                auto polled = poll_join_lobby(joins[i]);
                EXPECT_TRUE(polled) << polled.error().text();
                if (polled && *polled) sessions[i] = std::move(**polled);
            }
            all = all && sessions[i].has_value();
        }
        return all;
    }));
    if (host) game.host = std::move(*host);
    for (auto& session : sessions)
        if (session) game.clients.push_back(std::move(*session));
    return game;
}

} // namespace saltmarch::test
