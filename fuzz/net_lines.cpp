// The line framing of a connection over the in-memory twin: the input is cut
// into arrivals at the bytes its first byte picks, and every poll must come
// back without fault, one message at most, with the line and the buffer
// inside their bounds.

#include "game/net/connection.hpp"
#include "game/platform/socket_twin.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    TwinPair pair = twin_pair();
    TwinSocket& far = *pair.far;
    auto made = new_connection(std::move(pair.near));
    if (!made) std::abort();
    Connection conn = std::move(*made);
    std::size_t at = 1;
    std::size_t messages = 0;
    while (at < size || !conn.closed) {
        const std::size_t n = std::min(chunk, size - at);
        far.outgoing().bytes.insert(far.outgoing().bytes.end(), data + at, data + at + n);
        at += n;
        if (at >= size) far.end_writing();
        if (receive_message(conn)) {
            ++messages;
            send_message(conn, Msg{Msg::Ack{messages, 0}});
        }
        if (conn.line.size() > max_line_bytes) std::abort();
        if (conn.buffer_start > conn.buffer_end || conn.buffer_end > conn.buffer.size())
            std::abort();
        if (messages > size) std::abort();
    }
    return 0;
}
