#pragma once
// The waiting rooms before a network game: the host's, which seats joining
// programs until every seat is taken, and the joining player's, which waits
// for a seat and the start. Both are polled and never wait, apart from the
// joining connect itself (at most 5 seconds).

#include "game/net/connection.hpp"
#include "game/net/message.hpp"
#include "game/net/net_error.hpp"
#include "game/net/session.hpp"
#include "game/platform/socket.hpp"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

inline constexpr int listen_backlog = 128;
inline constexpr std::chrono::seconds connect_limit{5};
inline constexpr std::chrono::milliseconds lobby_poll_interval{20};
// Every interface; tests pass "127.0.0.1" to stay on this machine.
inline constexpr std::string_view all_interfaces = "0.0.0.0";

// Programs that connect and never say hello would otherwise hold a
// connection each for as long as the lobby lives: the lobby keeps at most
// this many waiting for their first message, each for at most this long.
inline constexpr std::size_t max_ungreeted = 64;
inline constexpr std::chrono::seconds greeting_limit{10};

// An accepted connection whose first message has not come yet.
struct Ungreeted {
    Connection conn;
    std::chrono::steady_clock::time_point since;
};

struct HostLobby {
    std::vector<Ungreeted> pending; // in accepting order
    std::vector<Peer> players;      // seated, seats 1, 2, ... in list order
    Setup setup;
    TcpListener listener;
    // The port bound: the one asked for, or the system's choice for 0.
    std::uint16_t port = 0;
    std::chrono::steady_clock::duration greet_within = greeting_limit;
};

// Nothing yet, or the session of a game that begins.
using LobbyPoll = NetResult<std::optional<NetSession>>;

// A mission whose script seeds itself from the clock gets the host's seed in
// the set-up, unless the set-up holds one already.
NetResult<HostLobby> open_host_lobby(std::uint16_t port, Setup setup,
                                     std::string_view interface = all_interfaces);
LobbyPoll poll_host_lobby(HostLobby& lobby);
// The seats still free, the host's own not counted.
std::size_t players_missing(const HostLobby& lobby);
NetResult<NetSession> host_from_command_line(std::uint16_t port, Setup setup,
                                             std::ostream& progress,
                                             std::string_view interface = all_interfaces);

struct JoinLobby {
    Connection conn;
    std::string address;
    std::optional<std::pair<std::uint64_t, Setup>> welcome;
};

// "host" joins at the default port; "host:port" as given.
std::string join_address(std::string_view text);
NetResult<JoinLobby> join_host(std::string_view address);
LobbyPoll poll_join_lobby(JoinLobby& lobby);
NetResult<NetSession> join_from_command_line(std::string_view address, std::ostream& progress);

} // namespace saltmarch
