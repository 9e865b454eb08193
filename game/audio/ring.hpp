#pragma once
// A fixed ring between exactly one producer thread and one consumer thread:
// the storage is made once, so neither side ever allocates, and neither
// waits for the other.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace saltmarch {

template <typename T, std::size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "the capacity is a power of two");

public:
    // False when the ring is full; the value is not taken then.
    bool push(const T& value) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        slots_[head & (N - 1)] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    std::optional<T> pop() {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return std::nullopt;
        T value = slots_[tail & (N - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return value;
    }

    static constexpr std::size_t capacity() { return N; }

private:
    std::array<T, N> slots_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

} // namespace saltmarch
