// Cinepak decoding speed on a 640 x 480 video made by ffmpeg's encoder, next
// to ffmpeg's own decoder on the same file in the same run.

#include "formats/avi.hpp"
#include "formats/files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace saltmarch {
namespace {

constexpr int kFrames = 12;
// ffmpeg decodes the file this many times in one process, so that its
// start-up is a small part of what is timed.
constexpr int kFfmpegLoops = 200;

struct Made {
    test::TempDir dir;
    std::string path = (dir / "bench.avi").string();
    std::optional<AviFile> avi;
    double ffmpeg_fps = 0;

    Made() {
        if (!test::run_ffmpeg(fmt::format("-f lavfi -i testsrc2=size=640x480:rate=25 -frames:v {} "
                                          "-c:v cinepak -g 6 -max_extra_cb_iterations 0 {}",
                                          kFrames, path))) {
            return;
        }
        auto bytes = read_file(path);
        if (!bytes) return;
        auto parsed = parse_avi(std::move(*bytes));
        if (!parsed) return;
        avi = std::move(*parsed);

        const auto start = std::chrono::steady_clock::now();
        if (test::run_ffmpeg(
                fmt::format("-stream_loop {} -i {} -f null -", kFfmpegLoops - 1, path))) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            ffmpeg_fps = kFfmpegLoops * static_cast<double>(avi->frames.size()) / took.count();
        }
    }
};

Made& made() {
    static Made m;
    return m;
}

void DecodeCinepak640x480(benchmark::State& state) {
    Made& m = made();
    if (!m.avi || m.ffmpeg_fps == 0) {
        state.SkipWithError("ffmpeg could not make or decode the video");
        return;
    }
    const AviFile& avi = *m.avi;
    std::size_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        VideoDecoder decoder(avi);
        for (std::size_t i = 0; i < avi.frames.size(); ++i) {
            decode_frame(decoder, *frame_bytes(avi, i));
        }
        benchmark::DoNotOptimize(decoder.pixels.data());
        frames += avi.frames.size();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double fps = static_cast<double>(frames) / took.count();
    state.counters["fps"] = fps;
    state.counters["ffmpeg_fps"] = m.ffmpeg_fps;
    state.counters["ratio"] = fps / m.ffmpeg_fps;
}
BENCHMARK(DecodeCinepak640x480)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace saltmarch

BENCHMARK_MAIN();
