#pragma once
// Runs the mixer as the audio device would: on a thread of its own, in
// callbacks of a fixed size, into storage made before the thread starts.
// While it mixes, every allocation and free on that thread is counted.

#include "game/audio/mixer.hpp"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace saltmarch::test {

inline constexpr std::size_t kCallbackFrames = 1024;

// Allocations and frees made by a mixing thread since the program started;
// always 0 in a build without AddressSanitizer, which cannot count them.
std::size_t audio_thread_allocations();
bool allocations_counted();

// `frames` frames of interleaved stereo, mixed in callbacks of
// kCallbackFrames (the last one shorter), with `pace` between callbacks for
// sources decoded by a thread of their own, which a mix faster than a real
// device would outrun.
std::vector<float> mix_on_thread(Mixer& mixer, std::size_t frames,
                                 std::chrono::milliseconds pace = {});

// A sine of `hz` per channel (one entry per channel) at `amplitude` of full
// scale, as 16-bit samples.
inline SampleBuffer tone(std::uint32_t rate, std::vector<double> hz, double amplitude,
                         std::size_t frames) {
    SampleBuffer buffer{
        .samples = {}, .sample_rate = rate, .channels = static_cast<std::uint16_t>(hz.size())};
    buffer.samples.reserve(frames * hz.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (const double f : hz)
            buffer.samples.push_back(static_cast<std::int16_t>(
                std::lround(amplitude * 32767.0 *
                            std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / rate))));
    return buffer;
}

} // namespace saltmarch::test
