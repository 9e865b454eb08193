/*
 * Runs a producer ahead of playback and hands its frames to the mixer through a ring. The
 * constructor fills half the ring on the calling thread, then a worker keeps topping it up while
 * `next` takes one frame at a time. Only the producing side moves `head_` and only `next` moves
 * `tail_`; both count up without wrapping to the ring, and a mask turns them into positions.
 */
#include "game/audio/prefetch.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <thread>
#include <vector>

namespace saltmarch {

namespace {

class PrefetchedSource final : public Source {
public:
    // The ring size must be a power of two for the masks: at 44100 Hz, 22050 rounds up to 32768
    // frames, or 65536 floats. `producer_` has to stay declared before `rate_` and `ring_`, which
    // are initialised from it.
    explicit PrefetchedSource(std::unique_ptr<Producer> producer)
        : producer_(std::move(producer)), rate_(producer_->rate()),
          ring_(2 * std::bit_ceil(std::max<std::size_t>(rate_ / 2, 2 * kProduceFrames))),
          block_(2 * kProduceFrames) {
        bool more = true;
        while (more && head_.load() < capacity() / 2)
            more = produce_block();
        if (more)
            thread_ = std::thread([this] { run(); });
        else
            done_.store(true);
    }
    // The worker uses the producer and the ring, so it is joined before any member is destroyed.
    ~PrefetchedSource() override {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    PrefetchedSource(const PrefetchedSource&) = delete;
    PrefetchedSource& operator=(const PrefetchedSource&) = delete;

    std::uint32_t rate() const override { return rate_; }

    bool next(float& left, float& right) override {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) {
            // Not made yet: silence until the thread catches up.
            if (!done_.load(std::memory_order_acquire)) {
                left = right = 0.0f;
                return true;
            }
            // The worker may have published its last block between the first look at `head_` and
            // the look at `done_`, so `head_` is read again before the source is declared ended.
            if (tail == head_.load(std::memory_order_acquire)) return false;
        }
        const std::size_t mask = ring_.size() - 1;
        left = ring_[(2 * tail) & mask];
        right = ring_[(2 * tail + 1) & mask];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::size_t capacity() const { return ring_.size() / 2; }

    bool produce_block() {
        const std::size_t got = std::min(producer_->produce(block_), kProduceFrames);
        if (got == 0) return false;
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t mask = ring_.size() - 1;
        for (std::size_t i = 0; i < 2 * got; ++i)
            ring_[(2 * head + i) & mask] = block_[i];
        // Published after the samples are written, so `next` cannot see a frame before its
        // contents.
        head_.store(head + got, std::memory_order_release);
        return true;
    }

    void run() {
        while (!stop_.load()) {
            const std::size_t filled =
                head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire);
            // Waits until a full block fits, so unread frames are not overwritten. A block lasts
            // about 23 ms at 44100 Hz, well over one sleep.
            if (capacity() - filled < kProduceFrames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (!produce_block()) break;
        }
        done_.store(true, std::memory_order_release);
    }

    std::unique_ptr<Producer> producer_;
    std::uint32_t rate_;
    // Interleaved stereo; head and tail count frames.
    std::vector<float> ring_;
    std::vector<float> block_;
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

// The producer must not be null: the constructor asks for its rate at once.
std::unique_ptr<Source> prefetched_source(std::unique_ptr<Producer> producer) {
    return std::make_unique<PrefetchedSource>(std::move(producer));
}

} // namespace saltmarch
