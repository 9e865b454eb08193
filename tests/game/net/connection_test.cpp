/*
 * Checks that a Connection turns a byte stream into messages, one per line, and sends messages as
 * whole lines. wire() uses real TCP on loopback, where bytes take time to arrive, so those tests
 * poll or settle. twin_wire() uses an in-memory pair whose queues and fault switches the tests set
 * directly, so nothing has to be waited for. receive_message gives nullopt both for "nothing yet"
 * and for "nothing more"; conn.closed tells them apart, and a closed connection can still hand out
 * lines it had buffered. The last test covers removing closed peers from a list.
 */
#include "game/net/connection.hpp"
#include "game/platform/socket.hpp"
#include "game/platform/socket_twin.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>

namespace saltmarch {
namespace {

using namespace std::chrono_literals;

// A connection under test over a real TCP pair on loopback, and the raw far
// end that the test writes bytes into.
struct Wire {
    Connection conn;
    // Points at the stream that far_owner holds. Moving a Wire leaves it valid, since the stream
    // stays where it is on the heap, but after far_owner.reset() it dangles and must not be used.
    TcpStream* far = nullptr;
    std::unique_ptr<TcpStream> far_owner;
};

Wire wire() {
    auto pair = loopback_pair();
    // GoogleTest's ASSERT macros need a function that returns void, so the helpers that return a
    // value use EXPECT, which records the failure and carries on.
    EXPECT_TRUE(pair) << pair.error().message();
    auto conn = new_connection(std::make_unique<TcpStream>(std::move(pair->first)));
    EXPECT_TRUE(conn) << conn.error().text();
    Wire w{std::move(*conn), nullptr, std::make_unique<TcpStream>(std::move(pair->second))};
    w.far = w.far_owner.get();
    return w;
}

// A write may take part of the bytes or none, so the loop resumes at data + sent until all are
// gone or 5 s have passed. The ASSERT at the end leaves this function alone, not the test that
// called it.
void send_raw(TcpStream& stream, std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (sent < bytes.size() && std::chrono::steady_clock::now() < until) {
        IoResult r = stream.write(std::span(data + sent, bytes.size() - sent));
        if (r.outcome == IoOutcome::Moved)
            sent += r.bytes;
        else
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(sent, bytes.size());
}

// Polls until a message comes or the connection closes, at most 5 s: what
// the peer sent is on its way through the loopback interface.
std::optional<Msg> poll_message(Connection& conn) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
        // The message is looked at before conn.closed, because a connection that has closed can
        // still return a buffered line.
        if (auto m = receive_message(conn)) return m;
        if (conn.closed) return std::nullopt;
        std::this_thread::sleep_for(1ms);
    }
    // Running out of time looks the same to the caller as a close; rows that care check
    // conn.closed as well.
    return std::nullopt;
}

// Polls until the connection closes, at most 5 s; false if it stays open.
bool poll_until_closed(Connection& conn) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
        // Messages that arrive while waiting are dropped here, so use this where the lines before
        // the close do not matter.
        receive_message(conn);
        if (conn.closed) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Lets bytes sent on loopback arrive before a poll that must see them all.
void settle() {
    std::this_thread::sleep_for(20ms);
}

// A connection over the in-memory twin, and the twin's far end.
std::pair<std::unique_ptr<TwinSocket>, Connection> twin_wire() {
    // The connection takes over the near socket; the caller must keep the far one alive for as
    // long as it inspects or feeds it.
    auto pair = twin_pair();
    auto conn = new_connection(std::move(pair.near));
    EXPECT_TRUE(conn);
    return {std::move(pair.far), std::move(*conn)};
}

// Acks are read here from the array form, [12,42], while sending writes the object form with
// "turn" and "check". Both stand for this value.
const Msg sample_ack{Msg::Ack{12, 42}};
const Msg sample_chat{Msg::Chat{1, "h\u00e9llo"}};

TEST(Connection, FramingTable) {
    struct Row {
        const char* label;
        std::function<void(Wire&)> run;
    };
    const Row rows[] = {
        {"two messages in one read",
         [](Wire& w) {
             send_raw(*w.far, "{\"Ack\":[12,42]}\n\"Start\"\n");
             // Both lines must be there before the first read; otherwise the buffer count below
             // could be 0 instead of 8.
             settle();
             EXPECT_EQ(poll_message(w.conn), sample_ack);
             // The second comes out of the buffer, without a socket read.
             EXPECT_EQ(w.conn.buffer_end - w.conn.buffer_start, 8U);
             EXPECT_EQ(receive_message(w.conn), Msg{Msg::Start{}});
         }},
        {"a message split over reads and inside a character",
         [](Wire& w) {
             const std::string line = "{\"Chat\":{\"seat\":1,\"text\":\"h\u00e9llo\"}}\n";
             // The accented letter takes two bytes in UTF-8, and find gives the first, so + 1 cuts
             // between them. The next piece of 3 bytes is the letter's second byte and "ll".
             // Checking UTF-8 on a piece instead of on the whole line would reject good text.
             const std::size_t inside = line.find("\u00e9") + 1;
             send_raw(*w.far, line.substr(0, inside));
             settle();
             EXPECT_EQ(receive_message(w.conn), std::nullopt);
             EXPECT_FALSE(w.conn.closed);
             send_raw(*w.far, line.substr(inside, 3));
             settle();
             EXPECT_EQ(receive_message(w.conn), std::nullopt);
             send_raw(*w.far, line.substr(inside + 3));
             EXPECT_EQ(poll_message(w.conn), sample_chat);
         }},
        {"carriage return and line feed",
         [](Wire& w) {
             send_raw(*w.far, "{\"Ack\":[12,42]}\r\n");
             EXPECT_EQ(poll_message(w.conn), sample_ack);
         }},
        {"blank lines before a good one",
         [](Wire& w) {
             send_raw(*w.far, "\n  \t \r\n\u00a0\n{\"Ack\":[12,42]}\n");
             settle();
             // One call has to get past all three blank lines, the last holding just a no-break
             // space, and still return the Ack.
             EXPECT_EQ(receive_message(w.conn), sample_ack);
         }},
        {"trailing text skips the line",
         [](Wire& w) {
             // A line that is valid UTF-8 but not a message costs that line alone. Invalid UTF-8,
             // in the next row, costs the connection.
             send_raw(*w.far, "{\"Ack\":[12,42]} x\n\"Start\"\n");
             EXPECT_EQ(poll_message(w.conn), Msg{Msg::Start{}});
             EXPECT_FALSE(w.conn.closed);
         }},
        {"bytes that are not UTF-8 close",
         [](Wire& w) {
             send_raw(*w.far, "{\"Chat\":{\"seat\":1,\"text\":\"\xff\"}}\n\"Start\"\n");
             EXPECT_TRUE(poll_until_closed(w.conn));
             EXPECT_EQ(receive_message(w.conn), std::nullopt);
         }},
        {"peer closes after two lines",
         [](Wire& w) {
             send_raw(*w.far, "{\"Ack\":[12,42]}\n\"Start\"\n");
             w.far_owner.reset();
             settle();
             EXPECT_EQ(poll_message(w.conn), sample_ack);
             EXPECT_EQ(receive_message(w.conn), Msg{Msg::Start{}});
             // The end of the stream is noticed by a read, and the first two calls are served
             // without reaching it. The third finds no line left, reads, and closes.
             EXPECT_FALSE(w.conn.closed);
             EXPECT_EQ(receive_message(w.conn), std::nullopt);
             EXPECT_TRUE(w.conn.closed);
         }},
        {"half a line then close",
         [](Wire& w) {
             send_raw(*w.far, "{\"Ack\":[12,");
             w.far_owner.reset();
             // The unfinished line is given up when the peer closes; it never becomes a message.
             EXPECT_EQ(poll_message(w.conn), std::nullopt);
             EXPECT_TRUE(w.conn.closed);
         }},
        {"a peer that stops reading",
         [](Wire& w) {
             // Small socket buffers fill quickly. The 20000 lines of over 1000 bytes come to more
             // than 20 MB, so much of that must wait in the connection, still below the amount
             // that closes it in OverLongLinesAndQueuesClose.
             w.far->shrink_buffers(4096);
             const Msg big{Msg::Chat{0, std::string(1000, 'x')}};
             for (int i = 0; i < 20000; ++i)
                 send_message(w.conn, big);
             EXPECT_FALSE(w.conn.closed);
             EXPECT_GT(unsent_bytes(w.conn), 0U);
         }},
        {"a reset on write",
         [](Wire& w) {
             send_raw(*w.far, "\"Start\"\n{\"Ack\":[12,42]}\n");
             settle();
             // Both lines are in the reader's buffer when the stream resets.
             EXPECT_EQ(receive_message(w.conn), Msg{Msg::Start{}});
             w.far_owner->close_with_reset();
             settle();
             const Msg big{Msg::Chat{0, std::string(100, 'x')}};
             const auto until = std::chrono::steady_clock::now() + 5s;
             // The first writes after a reset may still be accepted, so sending is repeated until
             // one fails.
             while (!w.conn.closed && std::chrono::steady_clock::now() < until) {
                 send_message(w.conn, big);
                 std::this_thread::sleep_for(1ms);
             }
             EXPECT_TRUE(w.conn.closed);
             // Closing throws away unsent output but keeps received input: the Ack read earlier
             // still comes out next.
             EXPECT_EQ(unsent_bytes(w.conn), 0U);
             EXPECT_EQ(receive_message(w.conn), sample_ack);
             EXPECT_EQ(receive_message(w.conn), std::nullopt);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new pair for each row, since many rows leave theirs closed or with bytes waiting.
        Wire w = wire();
        row.run(w);
    }
}

TEST(Connection, ResetStillDeliversWhatWasBuffered) {
    auto [far_end, conn] = twin_wire();
    TwinSocket& far = *far_end;
    const std::string lines = "\"Start\"\n{\"Ack\":[12,42]}\n";
    // The queues are named from the far end's side: outgoing() is what conn will read, incoming()
    // is what conn has written.
    far.outgoing().bytes.assign(lines.begin(), lines.end());
    EXPECT_EQ(receive_message(conn), Msg{Msg::Start{}});
    // The second line is in the reader's buffer when the stream resets.
    far.outgoing().reset = true;
    far.incoming().reset = true;
    // The failed write is what closes the connection here; no read has to notice the reset.
    send_message(conn, sample_ack);
    EXPECT_TRUE(conn.closed);
    EXPECT_EQ(receive_message(conn), sample_ack);
    EXPECT_EQ(receive_message(conn), std::nullopt);
    // Later sends transmit nothing and keep nothing.
    send_message(conn, sample_ack);
    EXPECT_EQ(unsent_bytes(conn), 0U);
}

TEST(Connection, SendsWholeLinesThroughPartialWrites) {
    auto [far_end, conn] = twin_wire();
    TwinSocket& far = *far_end;
    far.incoming().capacity = 5;
    send_message(conn, sample_ack);
    send_message(conn, Msg{Msg::Start{}});
    // The first send fills the 5 bytes of room, so the second message can only queue behind the
    // rest of the first.
    EXPECT_EQ(far.incoming().bytes.size(), 5U);
    std::string got;
    // The two lines are 31 and 8 bytes, 39 in all. After the first 5, seven flushes move the other
    // 34, so 20 rounds are ample and still end if flushing stalls.
    for (int i = 0; i < 20 && unsent_bytes(conn) > 0; ++i) {
        got.append(far.incoming().bytes.begin(), far.incoming().bytes.end());
        far.incoming().bytes.clear();
        flush_output(conn);
    }
    // The loop stops as soon as nothing is unsent, before it collects what the last flush wrote;
    // these are the final 4 bytes.
    got.append(far.incoming().bytes.begin(), far.incoming().bytes.end());
    EXPECT_EQ(got, "{\"Ack\":{\"turn\":12,\"check\":42}}\n\"Start\"\n");
}

TEST(Connection, InterruptedCallsAreRepeatedAndZeroWritesClose) {
    auto pair = twin_pair();
    TwinSocket& far = *pair.far;
    // Taken before the near socket is handed over. The reference stays good because moving the
    // owning pointer does not move the socket.
    TwinKnobs& knobs = pair.near->knobs();
    auto made = new_connection(std::move(pair.near));
    ASSERT_TRUE(made);
    Connection conn = std::move(*made);
    // Two interruptions in each direction: since the test sends once and receives once, the
    // repeating has to happen inside those calls.
    knobs.interrupt_reads = 2;
    knobs.interrupt_writes = 2;
    const std::string line = "\"Start\"\n";
    far.outgoing().bytes.assign(line.begin(), line.end());
    send_message(conn, sample_ack);
    const std::string line_out(far.incoming().bytes.begin(), far.incoming().bytes.end());
    EXPECT_EQ(line_out, "{\"Ack\":{\"turn\":12,\"check\":42}}\n");
    EXPECT_EQ(receive_message(conn), Msg{Msg::Start{}});
    // A write that reports success but moves no bytes counts as a dead connection; repeating it
    // like an interrupted one might never end.
    knobs.zero_writes = true;
    send_message(conn, sample_ack);
    EXPECT_TRUE(conn.closed);
}

TEST(Connection, SetUpFailuresAreReturned) {
    for (int which = 0; which < 2; ++which) {
        auto pair = twin_pair();
        if (which == 0)
            pair.near->knobs().refuse_no_delay = true;
        else
            pair.near->knobs().refuse_duplicate = true;
        // A socket option or a duplicate handle that is refused must give an error, not a
        // connection that is half set up.
        EXPECT_FALSE(new_connection(std::move(pair.near)));
    }
}

TEST(Connection, OverLongLinesAndQueuesClose) {
    {
        auto [far_end, conn] = twin_wire();
        TwinSocket& far = *far_end;
        // Exactly the bound, then its line feed: still a line (not a message).
        std::string line(max_line_bytes, ' ');
        // The line feed does not count towards the bound, so max_line_bytes blanks pass as a blank
        // line and "Start" follows.
        line += "\n\"Start\"\n";
        far.outgoing().bytes.assign(line.begin(), line.end());
        EXPECT_EQ(receive_message(conn), Msg{Msg::Start{}});
        EXPECT_FALSE(conn.closed);
        // One byte over the bound and no line feed: the connection closes at once instead of
        // collecting more while it waits for the line to end.
        std::string longer(max_line_bytes + 1, ' ');
        far.outgoing().bytes.assign(longer.begin(), longer.end());
        EXPECT_EQ(receive_message(conn), std::nullopt);
        EXPECT_TRUE(conn.closed);
        EXPECT_TRUE(conn.line.empty());
        // Nothing more is read from it.
        far.outgoing().bytes.assign(line.begin(), line.end());
        EXPECT_EQ(receive_message(conn), std::nullopt);
    }
    {
        auto [far_end, conn] = twin_wire();
        TwinSocket& far = *far_end;
        // With no room at the far end nothing leaves, so what is sent piles up in the queue.
        far.incoming().capacity = 0;
        const Msg big{Msg::Chat{0, std::string(1 << 20, 'x')}};
        int sent = 0;
        while (!conn.closed && sent < 100) {
            send_message(conn, big);
            ++sent;
        }
        EXPECT_TRUE(conn.closed);
        // Each line is 1 MiB of text plus its framing. 63 of them are kept and the 64th goes over
        // the bound; it is counted too, because sent grows after the closing call.
        EXPECT_EQ(sent, 64);
        EXPECT_EQ(unsent_bytes(conn), 0U);
    }
}

TEST(Connection, PruningKeepsOrder) {
    std::vector<Peer> peers;
    std::vector<TwinSocket*> fars;
    // Owns the far sockets that fars points to, so it has to live as long as those pointers are
    // used.
    std::vector<TwinPair> keep;
    for (std::uint64_t seat = 1; seat <= 4; ++seat) {
        auto pair = twin_pair();
        fars.push_back(pair.far.get());
        peers.push_back(Peer{std::move(*new_connection(std::move(pair.near))), seat, 0});
        keep.push_back(std::move(pair));
    }
    peers[1].conn.closed = true;
    drop_closed(peers);
    ASSERT_EQ(peers.size(), 3U);
    // Seat 2 is gone and seat 3 has moved up to index 1. fars is not pruned, so seat 3's far end
    // is still fars[2].
    EXPECT_EQ(peers[1].seat, 3U);
    // The lobby's pruning flushes first: a failed flush removes that peer.
    fars[2]->incoming().reset = true;
    send_message(peers[1].conn, sample_ack); // the write fails: closed
    // Placed in the queue directly, so the bytes wait without a write having been tried; the flush
    // must deliver all 8 of them.
    peers[0].conn.outgoing = "\"Start\"\n";
    flush_and_drop_closed(peers);
    ASSERT_EQ(peers.size(), 2U);
    EXPECT_EQ(peers[0].seat, 1U);
    EXPECT_EQ(peers[1].seat, 4U);
    EXPECT_EQ(fars[0]->incoming().bytes.size(), 8U);
}

} // namespace
} // namespace saltmarch
