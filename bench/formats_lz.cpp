// LZ decoding throughput next to zlib's inflate of the same payload.

#include "formats/lz.hpp"
#include "tests/support/lz_writer.hpp"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Picture-like data: runs, repeats and some noise, about 16 MiB.
const std::vector<std::uint8_t>& payload() {
    // Made once, on the first call, from a fixed seed, so both decoders work on identical bytes.
    // Both benchmarks fetch it before their timed loops.
    static const std::vector<std::uint8_t> data = [] {
        std::mt19937 rng(1);
        std::vector<std::uint8_t> out;
        // The size is checked between pieces only, so the last piece may run past 16 MiB by up to
        // 199 bytes. Callers therefore use data.size() and not the constant.
        while (out.size() < (16u << 20)) {
            switch (rng() % 3) {
            case 0:
                out.insert(out.end(), rng() % 200 + 1, static_cast<std::uint8_t>(rng()));
                break;
            case 1:
                // The copy reaches back as far as 4000 bytes, so it needs that much output behind
                // it. Until then this case adds nothing and the loop draws again.
                if (out.size() > 4096) {
                    const std::size_t from = out.size() - (rng() % 4000 + 1);
                    const std::size_t n = rng() % 100 + 2;
                    // Byte by byte on purpose: the length can exceed the distance, and the copy
                    // then reads bytes it has just written. From 3 bytes back with n = 7, a tail
                    // of abc grows by abcabca.
                    for (std::size_t i = 0; i < n; ++i)
                        out.push_back(out[from + i]);
                }
                break;
            default:
                for (int i = 0; i < 16; ++i)
                    out.push_back(static_cast<std::uint8_t>(rng()));
            }
        }
        return out;
    }();
    return data;
}

void BM_LzDecompress(benchmark::State& state) {
    const auto& data = payload();
    // Packed before the loop, so only decoding is timed.
    const auto stream = saltmarch::test::lz_compress(data);
    for (auto _ : state) {
        auto out = saltmarch::lz_decompress(stream, data.size());
        benchmark::DoNotOptimize(out);
    }
    // Counts unpacked bytes, as BM_ZlibInflate does. The two rates compare directly even though
    // the packed sizes differ.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_LzDecompress)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const auto& data = payload();
    // compressBound gives the worst-case size to allocate. compress2 reads packed_size as the
    // capacity and replaces it with the real length, which uncompress needs as its input size.
    uLongf packed_size = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> packed(packed_size);
    compress2(packed.data(), &packed_size, data.data(), static_cast<uLong>(data.size()), 6);
    std::vector<Bytef> out(data.size());
    for (auto _ : state) {
        // Set again on each pass because uncompress overwrites it: capacity going in, bytes
        // written coming out.
        uLongf out_size = static_cast<uLongf>(out.size());
        uncompress(out.data(), &out_size, packed.data(), packed_size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
