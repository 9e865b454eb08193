// Ten seconds of the mix: 64 effect sinks (resampled from 22 050 Hz) and one
// tune, in the device's 1024-frame callbacks. The tune renders on its own
// thread; this measures the audio thread's share.

#include "formats/midi.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "tests/support/midi_writer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace saltmarch;

// One iteration mixes ten seconds of output. The callback loop steps by 1024 frames until it
// reaches kSeconds * kMixRate, so a last partial block is rounded up to a whole callback.
constexpr std::size_t kSeconds = 10;
constexpr std::size_t kCallback = 1024;

// One second of a mono sine with a peak of 1000. A whole number of hertz fits whole cycles into
// the 22,050 samples, so the end joins the start smoothly when the source repeats.
SampleBuffer effect(double hz) {
    SampleBuffer buffer{.samples = {}, .sample_rate = 22050, .channels = 1};
    for (int i = 0; i < 22050; ++i)
        buffer.samples.push_back(static_cast<std::int16_t>(
            std::lround(1000.0 * std::sin(2.0 * std::numbers::pi * hz * i / 22050.0))));
    return buffer;
}

// 40 bars of four notes, each released 48 ticks after it starts, come to 7,680 ticks. At 96 ticks
// a quarter note that is 80 quarters, or 40 seconds at MIDI's default tempo, so the tune outlasts
// the ten seconds mixed.
std::shared_ptr<const MidiFile> long_tune() {
    test::MidiTrack track;
    for (int bar = 0; bar < 40; ++bar)
        for (const std::uint8_t key :
             {std::uint8_t{60}, std::uint8_t{64}, std::uint8_t{67}, std::uint8_t{72}})
            track.event(0, {0x90, key, 90}).event(48, {0x80, key, 0});
    auto midi = parse_midi(test::midi_file(0, 96, {track.end()}));
    return std::make_shared<const MidiFile>(std::move(*midi));
}

void BM_MixSixtyFourEffectsAndATune(benchmark::State& state) {
    auto font = load_sound_font("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    if (!font) {
        state.SkipWithError("no SoundFont");
        return;
    }
    const auto tune = long_tune();
    // Two floats for each of the 1024 frames. The buffer is reused, so the timed loop allocates
    // none of its own.
    std::vector<float> out(2 * kCallback);
    for (auto _ : state) {
        state.PauseTiming();
        auto mixer = Mixer::make();
        std::vector<Sink> sinks;
        // The effects run from 200 Hz to 830 Hz in steps of 10, so no two sinks play the same
        // samples. They repeat because each buffer lasts one second and the mix lasts ten.
        for (int i = 0; i < 64; ++i) {
            sinks.push_back(*mixer->create_sink());
            (void)sinks.back().append(repeating_source(effect(200.0 + 10.0 * i)));
        }
        sinks.push_back(*mixer->create_sink());
        (void)sinks.back().append(std::move(*make_tune(*font, tune)));
        state.ResumeTiming();
        for (std::size_t at = 0; at < kSeconds * kMixRate; at += kCallback) {
            mixer->mix(out);
            benchmark::DoNotOptimize(out.data());
        }
        // Teardown stays out of the measured time, with the sinks going before the mixer that made
        // them. The timer must run again before the next pass, which begins by pausing it.
        state.PauseTiming();
        sinks.clear();
        mixer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSeconds * kMixRate));
}
BENCHMARK(BM_MixSixtyFourEffectsAndATune)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
