/*
 * Mixes audio on a fresh thread and counts the heap traffic that thread causes while it is inside
 * the mixer. A thread-local flag marks those stretches, and the AddressSanitizer hooks read it to
 * decide whether to raise one atomic counter shared by the whole program. Without the hooks the
 * counter stays at 0, so allocations_counted() must be true before a 0 means anything.
 */
#include "tests/game/audio/mix_thread.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALTMARCH_COUNT_ALLOCATIONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SALTMARCH_COUNT_ALLOCATIONS 1
#endif

#ifdef SALTMARCH_COUNT_ALLOCATIONS
#include <sanitizer/allocator_interface.h>
#endif

namespace saltmarch::test {

namespace {

thread_local bool t_mixing = false;
std::atomic<std::size_t> g_allocations{0};

#ifdef SALTMARCH_COUNT_ALLOCATIONS
void on_malloc(const volatile void*, std::size_t) {
    if (t_mixing) g_allocations.fetch_add(1);
}
void on_free(const volatile void*) {
    if (t_mixing) g_allocations.fetch_add(1);
}
// Installing the hooks returns 0 on failure, in which case nothing is counted.
const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
#else
const bool g_hooked = false;
#endif

} // namespace

std::size_t audio_thread_allocations() {
    return g_allocations.load();
}

bool allocations_counted() {
    return g_hooked;
}

std::vector<float> mix_on_thread(Mixer& mixer, std::size_t frames, std::chrono::milliseconds pace) {
    std::vector<float> out(frames * 2);
    std::thread thread([&] {
        t_mixing = true;
        for (std::size_t at = 0; at < frames; at += kCallbackFrames) {
            const std::size_t n = std::min(kCallbackFrames, frames - at);
            mixer.mix(std::span(out).subspan(at * 2, n * 2));
            if (pace.count() > 0) {
                // Lowered for the sleep, so that only work done by mix() counts.
                t_mixing = false;
                std::this_thread::sleep_for(pace);
                t_mixing = true;
            }
        }
        t_mixing = false;
    });
    // Joining first makes every sample visible to the caller and keeps the references captured by
    // the thread valid.
    thread.join();
    return out;
}

} // namespace saltmarch::test
