/*
 * Moves messages through a non-blocking socket, one line each. Sending appends to `outgoing` and
 * flushes what the socket will take; the rest waits for a later flush. Receiving flushes first,
 * then collects bytes from the read buffer into `line` until a newline completes it, so regular
 * polling drives both directions. Failures set `closed`, and the owner then removes the
 * connection.
 */
#include "game/net/connection.hpp"

#include "formats/utf8.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace saltmarch {

namespace {

// The code point that starts at `at`, and its length; the text is UTF-8.
std::pair<std::uint32_t, std::size_t> code_point(std::string_view text, std::size_t at) {
    const auto b = static_cast<std::uint8_t>(text[at]);
    // For E2 80 89 the length is 3 and the lead byte gives 2; two steps of six bits make it
    // 0x2009, a thin space.
    std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    std::uint32_t value = length == 1   ? b
                          : length == 2 ? b & 0x1FU
                          : length == 3 ? b & 0x0FU
                                        : b & 0x07U;
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<std::uint8_t>(text[at + i]) & 0x3FU);
    return {value, length};
}

// Unicode's white space, the blanks a line may carry around its message.
bool is_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto [c, length] = code_point(text, begin);
        if (!is_white_space(c)) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Going backwards, the start of the last character is found by stepping over its
        // continuation bytes (10xxxxxx).
        std::size_t start = end - 1;
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0U) == 0x80U)
            --start;
        if (!is_white_space(code_point(text, start).first)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

// Ends reading for good: `spent` makes receive_message return before it touches the socket, and
// the partial line's memory is released along with any unread bytes.
void close_spent(Connection& conn) {
    conn.closed = true;
    conn.spent = true;
    conn.line.clear();
    conn.line.shrink_to_fit();
    conn.buffer_start = conn.buffer_end = 0;
}

} // namespace

NetResult<Connection> new_connection(std::unique_ptr<StreamSocket> stream) {
    if (auto done = stream->set_no_delay(); !done)
        return std::unexpected(system_net_error(done.error()));
    auto reader = stream->duplicate();
    if (!reader) return std::unexpected(system_net_error(reader.error()));
    Connection conn;
    conn.stream = std::move(stream);
    conn.reader = std::move(*reader);
    // The buffer gets its full size once; reads overwrite it from the front, and the two indices
    // tell which part is still unread.
    conn.buffer.resize(read_buffer_bytes);
    return conn;
}

// Writes until nothing is left, the socket would block or the connection fails. Inside the switch
// `continue` tries again, while `break` only leaves the switch and reaches the `break` that ends
// the loop.
void flush_output(Connection& conn) {
    while (unsent_bytes(conn) > 0 && !conn.closed) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(conn.outgoing.data());
        IoResult r = conn.stream->write(std::span(data + conn.outgoing_start, unsent_bytes(conn)));
        switch (r.outcome) {
        case IoOutcome::Moved:
            conn.outgoing_start += r.bytes;
            continue;
        case IoOutcome::Interrupted:
            continue;
        case IoOutcome::WouldBlock:
            break;
        case IoOutcome::Ended:
        case IoOutcome::Failed:
            conn.closed = true;
            break;
        }
        break;
    }
    if (conn.outgoing_start == conn.outgoing.size()) {
        conn.outgoing.clear();
        conn.outgoing_start = 0;
    } else if (conn.outgoing_start > conn.outgoing.size() / 2) {
        // The sent part is cut off only once it exceeds half the string, so the bytes moved are
        // fewer than those already sent: with 60 of 100 sent, 40 move.
        conn.outgoing.erase(0, conn.outgoing_start);
        conn.outgoing_start = 0;
    }
    if (conn.closed) {
        // Nothing is written any more: what waits would only hold memory.
        conn.outgoing.clear();
        conn.outgoing.shrink_to_fit();
        conn.outgoing_start = 0;
    }
}

void send_message(Connection& conn, const Msg& message) {
    if (!conn.closed) {
        // Remembered so that a message that breaks the bound can be taken off again whole. The
        // flush at the end then sees `closed` and discards the rest of the queue too.
        const std::size_t before = conn.outgoing.size();
        write_message(message, conn.outgoing);
        conn.outgoing.push_back('\n');
        if (unsent_bytes(conn) > max_outgoing_bytes) {
            // The peer stopped reading long ago.
            conn.outgoing.resize(before);
            conn.closed = true;
        }
    }
    flush_output(conn);
}

std::optional<Msg> receive_message(Connection& conn) {
    flush_output(conn);
    // Only `spent` stops reading. A connection closed by a failed write can still deliver the
    // complete lines that arrived before.
    if (conn.spent) return std::nullopt;
    bool appended = false; // bytes of the current line arrived in this call
    for (;;) {
        if (conn.buffer_start == conn.buffer_end) {
            IoResult r = conn.reader->read(std::span(conn.buffer.data(), conn.buffer.size()));
            switch (r.outcome) {
            case IoOutcome::Moved:
                conn.buffer_start = 0;
                conn.buffer_end = r.bytes;
                break;
            case IoOutcome::Interrupted:
                continue;
            case IoOutcome::WouldBlock:
                return std::nullopt;
            case IoOutcome::Ended:
                // A stream that ended inside a line: that line is never
                // finished, and the next poll meets the end again.
                if (!appended) conn.closed = true;
                return std::nullopt;
            case IoOutcome::Failed:
                conn.closed = true;
                return std::nullopt;
            }
        }
        const auto* begin = conn.buffer.data() + conn.buffer_start;
        const auto* end = conn.buffer.data() + conn.buffer_end;
        const auto* feed = std::find(begin, end, std::uint8_t{'\n'});
        const bool complete = feed != end;
        const auto take = static_cast<std::size_t>((complete ? feed + 1 : end) - begin);
        // Tested before the append, so `line` never grows past the bound by more than its newline.
        // The newline itself is not counted: exactly max_line_bytes of text still passes.
        if (conn.line.size() + take - (complete ? 1 : 0) > max_line_bytes) {
            close_spent(conn);
            return std::nullopt;
        }
        conn.line.append(reinterpret_cast<const char*>(begin), take);
        conn.buffer_start += take;
        appended = true;
        if (!complete) continue;

        std::string text = std::move(conn.line);
        // A moved-from string has no specified content, so it is emptied before the next line is
        // assembled in it.
        conn.line.clear();
        appended = false;
        // Must come before the trimming, which decodes characters without checking that their
        // bytes exist.
        if (!valid_utf8(text)) {
            close_spent(conn);
            return std::nullopt;
        }
        // A line that yields no message is skipped and the loop goes on to the next. After a
        // return, bytes behind the newline stay in the buffer for the next call.
        if (auto message = read_message(trim_white_space(text))) return std::move(*message);
    }
}

void flush_and_drop_closed(std::vector<Peer>& peers) {
    for (Peer& peer : peers)
        flush_output(peer.conn);
    drop_closed(peers);
}

void drop_closed(std::vector<Peer>& peers) {
    std::erase_if(peers, [](const Peer& peer) { return peer.conn.closed; });
}

} // namespace saltmarch
