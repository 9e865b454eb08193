/*
 * Brings host and clients from first contact to a running session. The host's poll accepts
 * connections, keeps them pending until their first message, seats those that greet with the right
 * version, and starts the game once the seats are full. A client connects, sends its Hello, then
 * polls for a Welcome followed by a Start. Both polls return an error, nothing yet, or the
 * finished session; the command-line entries repeat them with a sleep between rounds.
 */
#include "game/net/lobby.hpp"

#include "formats/try.hpp"
#include "game/scene/setup/build_scene.hpp"

#include <fmt/format.h>

#include <ostream>
#include <thread>

namespace saltmarch {

namespace {

NetResult<Connection> wrap_stream(TcpStream stream) {
    // Set before the stream is wrapped, because the polls count on reads and writes that return at
    // once.
    if (auto done = stream.set_non_blocking(); !done)
        return std::unexpected(system_net_error(done.error()));
    return new_connection(std::make_unique<TcpStream>(std::move(stream)));
}

// The host's answer to the first message of a connection.
void greet(HostLobby& lobby, Connection conn, const Msg& first) {
    // Takes over the connection: a seated client's moves on into `players`, while a refused one is
    // destroyed on return, after send_message has made its one attempt to deliver the reason.
    const auto* hello = std::get_if<Msg::Hello>(&first.value);
    const std::size_t seats = lobby.setup.seats.size();
    if (hello && hello->version != net_version) {
        send_message(conn, Msg{Msg::Refused{fmt::format("the host runs Saltmarch {}, you {}",
                                                        net_version, hello->version)}});
        return;
    }
    // The host itself fills one seat, hence the + 1. With four seats, clients are let in while
    // zero, one or two players are present, and get seats 1 to 3.
    if (hello && lobby.players.size() + 1 != seats) {
        const std::uint64_t seat = lobby.players.size() + 1;
        send_message(conn, Msg{Msg::Welcome{seat, lobby.setup}});
        lobby.players.push_back(Peer{std::move(conn), seat, 0});
        return;
    }
    send_message(conn, Msg{Msg::Refused{"the game is full"}});
}

} // namespace

NetResult<HostLobby> open_host_lobby(std::uint16_t port, Setup setup, std::string_view interface) {
    // Every machine's script must draw as the host's does: the host's clock
    // gives the seed once, and the set-up carries it to the others.
    if (!setup.brain_seed && brain_seeded_by_clock(setup.mission))
        setup.brain_seed = mission_time_seed(setup.mission);
    auto listener = listen_tcp(interface, port, listen_backlog);
    if (!listener)
        return std::unexpected(
            net_error_with_cause(fmt::format("cannot listen on port {}", port), listener.error()));
    if (auto done = listener->set_non_blocking(); !done)
        return std::unexpected(system_net_error(done.error()));
    // Read before the listener is moved into the lobby.
    const std::uint16_t bound = listener->port();
    return HostLobby{{}, {}, std::move(setup), std::move(*listener), bound};
}

std::size_t players_missing(const HostLobby& lobby) {
    const std::size_t taken = lobby.players.size() + 1;
    // Compared first because the sizes are unsigned and a plain subtraction could wrap. Four seats
    // with one client seated leave two missing.
    return lobby.setup.seats.size() > taken ? lobby.setup.seats.size() - taken : 0;
}

LobbyPoll poll_host_lobby(HostLobby& lobby) {
    // One reading of the clock serves the whole poll, so a connection accepted below has waited
    // for zero time when the limit is checked.
    const auto now = std::chrono::steady_clock::now();
    // A flood of connections must not keep one poll accepting for ever.
    for (int accepts = 0; accepts < 4 * listen_backlog; ++accepts) {
        auto accepted = lobby.listener.accept();
        if (!accepted) break;
        // Past the bound a newcomer is closed unread; the ones waiting
        // already keep their places until they greet or time out.
        if (lobby.pending.size() >= max_ungreeted) continue;
        auto conn = wrap_stream(std::move(*accepted));
        if (!conn) return std::unexpected(conn.error());
        lobby.pending.push_back({std::move(*conn), now});
    }

    // The list is taken out whole so that those still waiting can be put back into `pending`
    // during the walk. Greeted, closed and timed-out connections are simply not put back.
    std::vector<Ungreeted> waiting = std::move(lobby.pending);
    lobby.pending.clear();
    for (Ungreeted& unseen : waiting) {
        std::optional<Msg> first = receive_message(unseen.conn);
        if (first)
            greet(lobby, std::move(unseen.conn), *first);
        else if (!unseen.conn.closed && now - unseen.since < lobby.greet_within)
            lobby.pending.push_back(std::move(unseen));
    }

    flush_and_drop_closed(lobby.players);
    // Closes the gaps left by departed players: if seat 2 of three leaves, the client at seat 3
    // becomes seat 2.
    for (std::size_t i = 0; i < lobby.players.size(); ++i)
        lobby.players[i].seat = i + 1;

    if (lobby.players.size() + 1 != lobby.setup.seats.size()) return std::nullopt;
    for (Peer& player : lobby.players) {
        // Sent again because the seat given at the greeting may have changed since. The client
        // keeps the latest valid Welcome, and Start has to come after it.
        send_message(player.conn, Msg{Msg::Welcome{player.seat, lobby.setup}});
        send_message(player.conn, Msg{Msg::Start{}});
    }
    NetRole role{NetRole::Host{}};
    std::get<NetRole::Host>(role.value).players = std::move(lobby.players);
    lobby.players.clear();
    // The host plays at seat 0, the one number never given to a client.
    return new_session(lobby.setup, std::move(role), 0);
}

NetResult<NetSession> host_from_command_line(std::uint16_t port, Setup setup,
                                             std::ostream& progress, std::string_view interface) {
    SALTMARCH_TRY(HostLobby lobby, open_host_lobby(port, std::move(setup), interface));
    // Empty at first, so the first round prints a line; later rounds print only when the number
    // has changed.
    std::optional<std::size_t> printed;
    for (;;) {
        SALTMARCH_TRY(std::optional<NetSession> session, poll_host_lobby(lobby));
        if (session) return std::move(*session);
        const std::size_t missing = players_missing(lobby);
        if (printed != missing) {
            progress << fmt::format("waiting for {} more player(s) on port {}...\n", missing, port);
            progress.flush();
            printed = missing;
        }
        std::this_thread::sleep_for(lobby_poll_interval);
    }
}

std::string join_address(std::string_view text) {
    // Text with a colon is taken to name its port already; "example" alone would get the default
    // port appended.
    if (text.find(':') != std::string_view::npos) return std::string(text);
    return fmt::format("{}:{}", text, default_port);
}

NetResult<JoinLobby> join_host(std::string_view text) {
    std::string address = join_address(text);
    auto resolved = resolve_address(address);
    if (!resolved)
        return std::unexpected(
            net_error_with_cause(fmt::format("cannot find {}", address), resolved.error()));
    if (resolved->empty())
        return std::unexpected(NetError{fmt::format("cannot find {}", address), {}});
    // Only the first resolved address is tried, which is why an empty result is turned away above.
    auto stream = connect_tcp(resolved->front(), connect_limit);
    if (!stream)
        return std::unexpected(
            net_error_with_cause(fmt::format("cannot reach {}", address), stream.error()));
    SALTMARCH_TRY(Connection conn, wrap_stream(std::move(*stream)));
    // A failed send is not reported here. It leaves the connection closed, and poll_join_lobby
    // finds that out.
    send_message(conn, Msg{Msg::Hello{std::string(net_version)}});
    return JoinLobby{std::move(conn), std::move(address), std::nullopt};
}

LobbyPoll poll_join_lobby(JoinLobby& lobby) {
    for (;;) {
        std::optional<Msg> message = receive_message(lobby.conn);
        if (!message) {
            // Looked at only when no message is left, so a refusal sent just before the host hung
            // up is still read and its reason reported.
            if (lobby.conn.closed) return std::unexpected(NetError{"the host has gone", {}});
            return std::nullopt;
        }
        if (auto* welcome = std::get_if<Msg::Welcome>(&message->value)) {
            // A seat that is not a client's seat of this set-up is taken as
            // a malformed message: nothing later may index by it.
            if (welcome->seat >= 1 && welcome->seat < welcome->setup.seats.size())
                lobby.welcome.emplace(welcome->seat, std::move(welcome->setup));
        } else if (auto* refused = std::get_if<Msg::Refused>(&message->value)) {
            return std::unexpected(NetError{"the host refused: " + refused->reason, {}});
        } else if (std::holds_alternative<Msg::Start>(message->value)) {
            if (!lobby.welcome) return std::unexpected(NetError{"no seat from the host", {}});
            // Seat and set-up are moved into locals before the reset destroys the stored pair.
            auto [seat, setup] = std::move(*lobby.welcome);
            lobby.welcome.reset();
            // The connection moves into the session together with any lines already buffered
            // behind Start, so the lobby must not be polled again afterwards.
            NetRole role{NetRole::Client{std::move(lobby.conn), {}}};
            return new_session(std::move(setup), std::move(role), seat);
        }
    }
}

NetResult<NetSession> join_from_command_line(std::string_view address, std::ostream& progress) {
    SALTMARCH_TRY(JoinLobby lobby, join_host(address));
    progress << fmt::format("joined {}; waiting for the game to start...\n", address);
    progress.flush();
    // Has no time limit of its own: it ends with a session, a refusal or the loss of the host.
    for (;;) {
        SALTMARCH_TRY(std::optional<NetSession> session, poll_join_lobby(lobby));
        if (session) return std::move(*session);
        std::this_thread::sleep_for(lobby_poll_interval);
    }
}

} // namespace saltmarch
