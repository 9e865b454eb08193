#pragma once
// The operating system's sockets, and nothing else of the network: TCP
// streams and listeners, name resolution, a connect that gives up after a
// time, and the UDP probe that finds this machine's address. The protocol
// above reads and writes through StreamSocket, so that it runs as well over
// the in-memory twin (socket_twin.hpp) as over a real connection.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace saltmarch {

template <typename T>
using SocketResult = std::expected<T, std::error_code>;

// What one read or write came to. `bytes` counts only for Moved.
enum class IoOutcome : std::uint8_t { Moved, WouldBlock, Interrupted, Ended, Failed };
struct IoResult {
    IoOutcome outcome = IoOutcome::Moved;
    std::size_t bytes = 0;
};

// One handle of a connected byte stream. A write that the far side ends takes
// no bytes and reports Ended.
class StreamSocket {
public:
    virtual ~StreamSocket() = default;
    virtual IoResult read(std::span<std::uint8_t> into) = 0;
    virtual IoResult write(std::span<const std::uint8_t> bytes) = 0;
    // Small messages leave at once instead of waiting to be coalesced.
    virtual SocketResult<void> set_no_delay() = 0;
    // A second handle of the same stream, sharing its blocking mode.
    virtual SocketResult<std::unique_ptr<StreamSocket>> duplicate() = 0;
};

// A system socket handle, closed when dropped.
class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int fd) : fd_(fd) {}
    SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle();

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class TcpStream final : public StreamSocket {
public:
    explicit TcpStream(SocketHandle handle) : handle_(std::move(handle)) {}

    SocketResult<void> set_non_blocking();
    IoResult read(std::span<std::uint8_t> into) override;
    IoResult write(std::span<const std::uint8_t> bytes) override;
    SocketResult<void> set_no_delay() override;
    SocketResult<std::unique_ptr<StreamSocket>> duplicate() override;

    // Ends the stream with a reset instead of an orderly close: the far
    // side's next write fails.
    void close_with_reset();
    // Shrinks the system's send and receive buffers, so that a stalled
    // reader is reached after a few kilobytes rather than megabytes.
    void shrink_buffers(int bytes);

private:
    SocketHandle handle_;
};

// An IPv4 or IPv6 socket address as the resolver gave it.
struct SocketAddress {
    std::vector<std::byte> bytes; // a sockaddr of the family's size
    std::string text() const;     // "127.0.0.1:17999", "[::1]:17999"
};

class TcpListener {
public:
    explicit TcpListener(SocketHandle handle) : handle_(std::move(handle)) {}

    SocketResult<void> set_non_blocking();
    // One waiting connection; WouldBlock and every other refusal as the
    // error (the callers try again later).
    SocketResult<TcpStream> accept();
    // The port the system bound, also when port 0 was asked for.
    std::uint16_t port() const;

private:
    SocketHandle handle_;
};

// Binds `ipv4` ("0.0.0.0" for every interface, "127.0.0.1" for this machine
// alone) at `port` and listens with the given backlog.
SocketResult<TcpListener> listen_tcp(std::string_view ipv4, std::uint16_t port, int backlog);

// "host:port", the port after the last colon; "[::1]:17999" for IPv6. The
// system's resolver errors come back in their own category.
SocketResult<std::vector<SocketAddress>> resolve_address(std::string_view host_and_port);

// A blocking TCP connect that gives up after `limit` (std::errc::timed_out).
SocketResult<TcpStream> connect_tcp(const SocketAddress& address, std::chrono::milliseconds limit);

// The address this machine would send from towards `towards`, a numeric
// IPv4 or IPv6 address: the local end of a UDP socket connected there
// (connecting sends nothing), without the port. None when there is no
// route or the text is no address.
std::optional<std::string> route_source(std::string_view towards);

// How `local_address` asks for a route's local end: `route_source` on a
// real machine, `no_route` (socket_twin.hpp) or a test's answers otherwise.
using RouteProbe = std::function<std::optional<std::string>(std::string_view towards)>;

// The address other machines reach this one at: the local end of the route
// towards a documentation address, IPv4's (192.0.2.1, RFC 5737) when this
// machine has one, else IPv6's (2001:db8::1, RFC 3849).
std::optional<std::string> local_address(const RouteProbe& probe = route_source);

// Two connected TCP streams over the loopback interface, both non-blocking.
SocketResult<std::pair<TcpStream, TcpStream>> loopback_pair();

} // namespace saltmarch
