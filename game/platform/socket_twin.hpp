#pragma once
// The null twin of a TCP connection: two ends in memory, what one writes the
// other reads. The knobs make the cases a real network gives only by luck: a
// reader that stops taking bytes, a write that takes none, an interrupted
// call, a reset, handles that cannot be set up.

#include "game/platform/socket.hpp"

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>

namespace saltmarch {

struct TwinLink {
    // Bytes on their way from one end to the other.
    std::deque<std::uint8_t> bytes;
    // At most this many bytes wait in `bytes`; more would block the writer.
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    bool writer_ended = false; // the reader meets the end of the stream
    bool reset = false;        // reads and writes on either end fail
};

struct TwinKnobs {
    bool refuse_no_delay = false;
    bool refuse_duplicate = false;
    int interrupt_reads = 0;  // the next n reads report Interrupted
    int interrupt_writes = 0; // the next n writes report Interrupted
    bool zero_writes = false; // writes take nothing and report Ended
};

class TwinSocket final : public StreamSocket {
public:
    TwinSocket(std::shared_ptr<TwinLink> in, std::shared_ptr<TwinLink> out,
               std::shared_ptr<TwinKnobs> knobs)
        : in_(std::move(in)), out_(std::move(out)), knobs_(std::move(knobs)) {}

    IoResult read(std::span<std::uint8_t> into) override;
    IoResult write(std::span<const std::uint8_t> bytes) override;
    SocketResult<void> set_no_delay() override;
    SocketResult<std::unique_ptr<StreamSocket>> duplicate() override;

    TwinLink& incoming() { return *in_; }
    TwinLink& outgoing() { return *out_; }
    TwinKnobs& knobs() { return *knobs_; }
    // Ends this end's sending: the far end reads the end of the stream.
    void end_writing() { out_->writer_ended = true; }

private:
    std::shared_ptr<TwinLink> in_;
    std::shared_ptr<TwinLink> out_;
    std::shared_ptr<TwinKnobs> knobs_;
};

struct TwinPair {
    std::unique_ptr<TwinSocket> near;
    std::unique_ptr<TwinSocket> far;
};
TwinPair twin_pair();

// A machine without a network: no route anywhere, so no local address.
std::optional<std::string> no_route(std::string_view towards);

} // namespace saltmarch
