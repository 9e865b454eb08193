#pragma once
// One TCP peer: whole messages in, whole messages out, one compact JSON text
// a line. Nothing here waits; a failure only raises `closed`, and the owners
// (lobbies, session) turn that into what the player reads.

#include "game/net/message.hpp"
#include "game/net/net_error.hpp"
#include "game/platform/socket.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

// A peer may send nothing longer than this on one line, and may leave no
// more than this unread: past either bound its connection is closed, so
// that no peer makes this machine hold memory without end.
inline constexpr std::size_t max_line_bytes = std::size_t{1} << 20;
inline constexpr std::size_t max_outgoing_bytes = std::size_t{64} << 20;
inline constexpr std::size_t read_buffer_bytes = 8192;

struct Connection {
    std::unique_ptr<StreamSocket> stream; // written
    std::unique_ptr<StreamSocket> reader; // read, a second handle of the same socket
    std::vector<std::uint8_t> buffer;     // the reader's bytes [buffer_start, buffer_end)
    std::size_t buffer_start = 0;
    std::size_t buffer_end = 0;
    std::string line; // the line being assembled
    // Bytes handed over for sending; those from `outgoing_start` on have
    // not been taken by the socket yet.
    std::string outgoing;
    std::size_t outgoing_start = 0;
    bool closed = false;
    // Closed for a line past its bound or not UTF-8: nothing more is read.
    bool spent = false;
};

// Switches TCP_NODELAY on and takes a second handle for reading.
NetResult<Connection> new_connection(std::unique_ptr<StreamSocket> stream);

// The next complete message, or nothing when none is ready.
std::optional<Msg> receive_message(Connection& conn);
void send_message(Connection& conn, const Msg& message);
void flush_output(Connection& conn);

// The host's entry for one seated client.
struct Peer {
    Connection conn;
    std::uint64_t seat = 0;
    // The next turn the client has acknowledged.
    std::uint64_t acked = 0;
};

// The lobby's pruning: each peer flushed, the closed ones removed.
void flush_and_drop_closed(std::vector<Peer>& peers);
// The session's: the closed ones removed, nothing flushed.
void drop_closed(std::vector<Peer>& peers);

// The bytes still waiting to be taken by the socket.
inline std::size_t unsent_bytes(const Connection& conn) {
    return conn.outgoing.size() - conn.outgoing_start;
}

} // namespace saltmarch
