/*
 * Wraps Linux sockets in owning handles and returns errors as values. A client goes through
 * resolve_address and then connect_tcp with one of the addresses found, a server through
 * listen_tcp and then accept; both end in a TcpStream whose SocketHandle closes the descriptor
 * when destroyed. Results of reads and writes pass through io_outcome, so that waiting and
 * interruption are not taken for failures. Besides these, route_source finds this machine's own
 * address towards a target, and loopback_pair joins two streams within the process.
 */
#include "game/platform/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace saltmarch {

namespace {

// errno must be read before another call can overwrite it, so this belongs right after the failing
// one. In `return fail_now();` the value is taken before local handles are destroyed and close
// their descriptors.
std::error_code last_error() {
    return {errno, std::system_category()};
}

std::unexpected<std::error_code> fail_now() {
    return std::unexpected(last_error());
}

// getaddrinfo's own error numbers, which are not errno values.
class ResolverCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "resolver"; }
    std::string message(int code) const override { return gai_strerror(code); }
};

const std::error_category& resolver_category() {
    // Error categories are compared by address, so resolver errors must all refer to this one
    // object.
    static const ResolverCategory category;
    return category;
}

SocketResult<void> set_flag(int fd, int flag) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | flag) < 0) return fail_now();
    return {};
}

// Must directly follow the call that gave n, since the reason for a negative n stands only in
// errno. WouldBlock and Interrupted mean that nothing was moved and the call may be repeated.
IoResult io_outcome(ssize_t n) {
    if (n > 0) return {IoOutcome::Moved, static_cast<std::size_t>(n)};
    if (n == 0) return {IoOutcome::Ended, 0};
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoOutcome::WouldBlock, 0};
    if (errno == EINTR) return {IoOutcome::Interrupted, 0};
    return {IoOutcome::Failed, 0};
}

SocketAddress address_of(const sockaddr* address, socklen_t size) {
    SocketAddress out;
    out.bytes.resize(size);
    std::memcpy(out.bytes.data(), address, size);
    return out;
}

} // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // Leaving -1 in the source keeps its destructor from closing the descriptor that this
        // handle now owns.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SocketHandle::~SocketHandle() {
    if (fd_ >= 0) ::close(fd_);
}

SocketResult<void> TcpStream::set_non_blocking() {
    return set_flag(handle_.fd(), O_NONBLOCK);
}

IoResult TcpStream::read(std::span<std::uint8_t> into) {
    return io_outcome(::recv(handle_.fd(), into.data(), into.size(), 0));
}

IoResult TcpStream::write(std::span<const std::uint8_t> bytes) {
    // A peer that went away must not end this program with SIGPIPE.
    const ssize_t n = ::send(handle_.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n == 0 && !bytes.empty()) return {IoOutcome::Ended, 0};
    return io_outcome(n);
}

SocketResult<void> TcpStream::set_no_delay() {
    const int on = 1;
    if (::setsockopt(handle_.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) < 0) return fail_now();
    return {};
}

// Both objects refer to the same socket but close their own descriptors, so the connection lasts
// until the last one is closed. Status flags are shared: O_NONBLOCK set through one applies to
// both.
SocketResult<std::unique_ptr<StreamSocket>> TcpStream::duplicate() {
    const int fd = ::fcntl(handle_.fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return fail_now();
    return std::make_unique<TcpStream>(SocketHandle(fd));
}

// With lingering on and a time of 0, closing drops unsent data and sends a reset instead of an
// orderly end. This happens when the last descriptor closes, so a living duplicate puts it off.
void TcpStream::close_with_reset() {
    const linger hard{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(handle_.fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    handle_ = SocketHandle();
}

void TcpStream::shrink_buffers(int bytes) {
    ::setsockopt(handle_.fd(), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(handle_.fd(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

std::string SocketAddress::text() const {
    char host[INET6_ADDRSTRLEN] = {};
    if (bytes.size() >= sizeof(sockaddr_in6)) {
        sockaddr_in6 a{};
        std::memcpy(&a, bytes.data(), sizeof a);
        if (a.sin6_family == AF_INET6) {
            ::inet_ntop(AF_INET6, &a.sin6_addr, host, sizeof host);
            // Appended in turn: g++ 12 misreads a "[" + string chain as an
            // overlapping copy and warns.
            std::string text = "[";
            text += host;
            text += "]:";
            text += std::to_string(ntohs(a.sin6_port));
            return text;
        }
    }
    if (bytes.size() >= sizeof(sockaddr_in)) {
        sockaddr_in a{};
        std::memcpy(&a, bytes.data(), sizeof a);
        ::inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(a.sin_port));
    }
    return "?";
}

SocketResult<void> TcpListener::set_non_blocking() {
    return set_flag(handle_.fd(), O_NONBLOCK);
}

SocketResult<TcpStream> TcpListener::accept() {
    // On Linux the accepted socket does not inherit O_NONBLOCK from the listener, so the new
    // stream blocks until set_non_blocking is called on it.
    const int fd = ::accept4(handle_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return fail_now();
    return TcpStream(SocketHandle(fd));
}

// Asks the kernel, so it gives the real port even when listen_tcp was called with port 0. A result
// of 0 means that the question failed.
std::uint16_t TcpListener::port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(handle_.fd(), reinterpret_cast<sockaddr*>(&address), &size) < 0) return 0;
    return ntohs(address.sin_port);
}

SocketResult<TcpListener> listen_tcp(std::string_view ipv4, std::uint16_t port, int backlog) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const std::string host(ipv4);
    // Takes numeric dotted addresses only; a name such as localhost gives invalid_argument without
    // a lookup.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    SocketHandle handle(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!handle.valid()) return fail_now();
    // A port that a game just left stays usable for the next one.
    const int on = 1;
    ::setsockopt(handle.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(handle.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        return fail_now();
    if (::listen(handle.fd(), backlog) < 0) return fail_now();
    return TcpListener(std::move(handle));
}

SocketResult<std::vector<SocketAddress>> resolve_address(std::string_view host_and_port) {
    // The last colon parts host and port, so [::1]:80 splits into [::1] and 80; the brackets are
    // then removed for getaddrinfo.
    const std::size_t colon = host_and_port.rfind(':');
    if (colon == std::string_view::npos)
        return std::unexpected(std::error_code(EAI_NONAME, resolver_category()));
    std::string host(host_and_port.substr(0, colon));
    const std::string port(host_and_port.substr(colon + 1));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    // EAI_SYSTEM only says that the cause is in errno, so that is reported instead of the
    // resolver's number.
    if (code == EAI_SYSTEM) return fail_now();
    if (code != 0) return std::unexpected(std::error_code(code, resolver_category()));
    std::vector<SocketAddress> addresses;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next)
        addresses.push_back(address_of(a->ai_addr, a->ai_addrlen));
    ::freeaddrinfo(found);
    return addresses;
}

SocketResult<TcpStream> connect_tcp(const SocketAddress& address, std::chrono::milliseconds limit) {
    if (address.bytes.size() < sizeof(sa_family_t))
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    sa_family_t family = 0;
    std::memcpy(&family, address.bytes.data(), sizeof family);
    // Non-blocking from the start, so that connect need not wait and poll can bound the time; the
    // stream returned stays non-blocking.
    SocketHandle handle(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!handle.valid()) return fail_now();
    const auto* to = reinterpret_cast<const sockaddr*>(address.bytes.data());
    const auto size = static_cast<socklen_t>(address.bytes.size());
    if (::connect(handle.fd(), to, size) < 0) {
        if (errno != EINPROGRESS) return fail_now();
        pollfd waiting{.fd = handle.fd(), .events = POLLOUT, .revents = 0};
        int ready = 0;
        // Fixed before the loop so that signals can't stretch the limit: of 5000 ms, an
        // interruption after 2000 leaves 3000 for the next poll. The floor of 0 below matters
        // because a negative time makes poll wait without end.
        const auto until = std::chrono::steady_clock::now() + limit;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            ready = ::poll(&waiting, 1, static_cast<int>(std::max<long long>(0, left.count())));
        } while (ready < 0 && errno == EINTR);
        if (ready < 0) return fail_now();
        if (ready == 0) return std::unexpected(std::make_error_code(std::errc::timed_out));
        int error = 0;
        socklen_t length = sizeof error;
        // poll also wakes when the attempt has failed; SO_ERROR holds the outcome, 0 for a
        // connection made.
        if (::getsockopt(handle.fd(), SOL_SOCKET, SO_ERROR, &error, &length) < 0) return fail_now();
        if (error != 0) return std::unexpected(std::error_code(error, std::system_category()));
    }
    return TcpStream(std::move(handle));
}

// Connecting a datagram socket sends nothing; it makes the kernel choose a route and with it the
// source address, which getsockname then reads. The target must be numeric IPv4 or IPv6 text, and
// a failure at any step gives none.
std::optional<std::string> route_source(std::string_view towards) {
    const std::string text(towards);
    sockaddr_storage any{};
    sockaddr_storage probe{};
    socklen_t size = 0;
    int family = AF_INET;
    auto* probe4 = reinterpret_cast<sockaddr_in*>(&probe);
    auto* probe6 = reinterpret_cast<sockaddr_in6*>(&probe);
    if (::inet_pton(AF_INET, text.c_str(), &probe4->sin_addr) == 1) {
        probe4->sin_family = AF_INET;
        probe4->sin_port = htons(9);
        auto* any4 = reinterpret_cast<sockaddr_in*>(&any);
        any4->sin_family = AF_INET;
        any4->sin_addr.s_addr = htonl(INADDR_ANY);
        size = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, text.c_str(), &probe6->sin6_addr) == 1) {
        family = AF_INET6;
        probe6->sin6_family = AF_INET6;
        probe6->sin6_port = htons(9);
        auto* any6 = reinterpret_cast<sockaddr_in6*>(&any);
        any6->sin6_family = AF_INET6;
        any6->sin6_addr = in6addr_any;
        size = sizeof(sockaddr_in6);
    } else {
        return std::nullopt;
    }
    SocketHandle handle(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!handle.valid()) return std::nullopt;
    if (::bind(handle.fd(), reinterpret_cast<const sockaddr*>(&any), size) < 0) return std::nullopt;
    if (::connect(handle.fd(), reinterpret_cast<const sockaddr*>(&probe), size) < 0)
        return std::nullopt;
    sockaddr_storage local{};
    socklen_t local_size = sizeof local;
    if (::getsockname(handle.fd(), reinterpret_cast<sockaddr*>(&local), &local_size) < 0 ||
        local.ss_family != family)
        return std::nullopt;
    char out[INET6_ADDRSTRLEN] = {};
    const void* address =
        family == AF_INET
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&local)->sin_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&local)->sin6_addr);
    if (::inet_ntop(family, address, out, sizeof out) == nullptr) return std::nullopt;
    return std::string(out);
}

// IPv6 is asked only when IPv4 gives nothing. Both targets lie in ranges reserved for
// documentation; what counts is the route towards them, not whether a host answers.
std::optional<std::string> local_address(const RouteProbe& probe) {
    if (auto v4 = probe("192.0.2.1")) return v4;
    return probe("2001:db8::1");
}

// Works on one thread because the kernel completes the connection into the listener's backlog
// before accept is called. The listener is closed on return, while the two streams live on.
SocketResult<std::pair<TcpStream, TcpStream>> loopback_pair() {
    auto listener = listen_tcp("127.0.0.1", 0, 1);
    if (!listener) return std::unexpected(listener.error());
    auto addresses = resolve_address("127.0.0.1:" + std::to_string(listener->port()));
    if (!addresses) return std::unexpected(addresses.error());
    auto near = connect_tcp(addresses->front(), std::chrono::seconds(5));
    if (!near) return std::unexpected(near.error());
    auto far = listener->accept();
    if (!far) return std::unexpected(far.error());
    if (auto done = near->set_non_blocking(); !done) return std::unexpected(done.error());
    if (auto done = far->set_non_blocking(); !done) return std::unexpected(done.error());
    return std::pair<TcpStream, TcpStream>(std::move(*near), std::move(*far));
}

} // namespace saltmarch
