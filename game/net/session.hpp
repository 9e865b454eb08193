#pragma once
// One running network game on one machine: the lockstep exchange of orders
// by turn, the check values that tell a machine that went its own way, chat,
// and the notices of players leaving. Nothing here waits or fails; trouble
// shows only as notices.

#include "game/net/connection.hpp"
#include "game/net/message.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

// The host's broadcasts run this many turns ahead of its own turn.
inline constexpr std::uint64_t turn_lead = 3;
// The host stops while a client is more than this many turns behind.
inline constexpr std::uint64_t stall_turns = 10;
inline constexpr std::size_t max_checks = 1000;
inline constexpr std::size_t max_chat_characters = 200;
// A client's orders waiting on the host for the next broadcast; past this
// the client's further orders are dropped until a broadcast takes them.
inline constexpr std::size_t max_pending_per_seat = 4096;
// A client keeps no turn list for a turn further ahead than this.
inline constexpr std::uint64_t max_turns_ahead = 1000;
// Nor more orders than this in all the turns it holds.
inline constexpr std::size_t max_held_orders = std::size_t{1} << 20;
// Messages taken from one connection in one pump; the rest wait for the
// next, so that no peer keeps this machine in its pump.
inline constexpr std::size_t max_messages_per_pump = 4096;

namespace net_roles {
struct Host {
    std::vector<Peer> players;
    std::vector<TurnItem> pending;
    std::map<std::uint64_t, std::uint64_t> checks;
    // How many of `pending` each client seat sent.
    std::map<std::uint64_t, std::size_t> waiting;
};
struct Client {
    Connection host;
    std::deque<std::pair<std::uint64_t, std::uint64_t>> acks;
    // The host sent a list for a turn still to come that this machine cannot
    // hold: that turn never runs here, so no turn runs any more.
    bool turn_refused = false;
};
} // namespace net_roles

struct NetRole {
    using Host = net_roles::Host;
    using Client = net_roles::Client;
    std::variant<Host, Client> value;
};

struct NetSession {
    Setup setup;
    std::vector<std::string> notices;
    std::vector<std::pair<std::uint64_t, std::string>> chat;
    NetRole role;
    std::uint64_t seat = 0;
    std::uint64_t turn = 0;
    std::map<std::uint64_t, std::vector<TurnItem>> turns;
};

// Said once when a client refuses the host's list of a turn still to come.
inline constexpr std::string_view turn_refused_notice = "The host sent a turn this game cannot run";

// A fresh session: turn 0 and empty lists for turns 0, 1 and 2.
NetSession new_session(Setup setup, NetRole role, std::uint64_t seat);

void pump_session(NetSession& session);
void queue_order(NetSession& session, Order order);
void send_chat(NetSession& session, std::string_view text);
std::optional<std::vector<TurnItem>> next_turn(NetSession& session);
void record_check(NetSession& session, std::uint64_t turn, std::uint64_t check);

// The first `limit` characters (code points) of a UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t limit);

inline const NetRole::Client* client_role(const NetSession& session) {
    return std::get_if<NetRole::Client>(&session.role.value);
}

} // namespace saltmarch
