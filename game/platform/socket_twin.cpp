/*
 * Carries bytes between two in-memory ends over two shared queues, one for each direction. A read
 * or write spends a pending interruption first, then meets a reset, and only then looks at the
 * queue. Neither waits: an empty or full queue comes back as WouldBlock.
 */
#include "game/platform/socket_twin.hpp"

#include <algorithm>

namespace saltmarch {

IoResult TwinSocket::read(std::span<std::uint8_t> into) {
    if (knobs_->interrupt_reads > 0) {
        --knobs_->interrupt_reads;
        return {IoOutcome::Interrupted, 0};
    }
    if (in_->reset) return {IoOutcome::Failed, 0};
    // Queued bytes are handed out before the end is reported, so ending the writing loses nothing
    // already sent.
    if (in_->bytes.empty()) {
        if (in_->writer_ended) return {IoOutcome::Ended, 0};
        return {IoOutcome::WouldBlock, 0};
    }
    const std::size_t n = std::min(into.size(), in_->bytes.size());
    std::copy_n(in_->bytes.begin(), n, into.begin());
    in_->bytes.erase(in_->bytes.begin(), in_->bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return {IoOutcome::Moved, n};
}

IoResult TwinSocket::write(std::span<const std::uint8_t> bytes) {
    if (knobs_->interrupt_writes > 0) {
        --knobs_->interrupt_writes;
        return {IoOutcome::Interrupted, 0};
    }
    if (out_->reset) return {IoOutcome::Failed, 0};
    if (knobs_->zero_writes) return {IoOutcome::Ended, 0};
    // Capacity may be set below what is queued: 4 with 6 waiting gives room 0, where a bare
    // unsigned subtraction would wrap.
    const std::size_t room =
        out_->capacity > out_->bytes.size() ? out_->capacity - out_->bytes.size() : 0;
    if (room == 0) return {IoOutcome::WouldBlock, 0};
    // A write may be partial: with room for 3, 5 bytes report Moved with 3, and the caller keeps
    // the rest.
    const std::size_t n = std::min(room, bytes.size());
    out_->bytes.insert(out_->bytes.end(), bytes.begin(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return {IoOutcome::Moved, n};
}

SocketResult<void> TwinSocket::set_no_delay() {
    if (knobs_->refuse_no_delay)
        return std::unexpected(std::make_error_code(std::errc::operation_not_supported));
    return {};
}

SocketResult<std::unique_ptr<StreamSocket>> TwinSocket::duplicate() {
    if (knobs_->refuse_duplicate)
        return std::unexpected(std::make_error_code(std::errc::too_many_files_open));
    // Both handles share the knobs too, so either one uses up the same interruption count.
    return std::make_unique<TwinSocket>(in_, out_, knobs_);
}

TwinPair twin_pair() {
    auto there = std::make_shared<TwinLink>();
    auto back = std::make_shared<TwinLink>();
    return {std::make_unique<TwinSocket>(back, there, std::make_shared<TwinKnobs>()),
            std::make_unique<TwinSocket>(there, back, std::make_shared<TwinKnobs>())};
}

std::optional<std::string> no_route(std::string_view) {
    return std::nullopt;
}

} // namespace saltmarch
