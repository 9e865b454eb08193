// Opening an archive pair and looking entries up, on a 20,000-entry index.

#include "formats/archive.hpp"
#include "formats/files.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace saltmarch;

// Also the item count of one parse or one open, so those two benchmarks report entries per second.
constexpr std::size_t kEntries = 20000;

// Five padded digits cover the whole range, SPRITE00000 to SPRITE19999. BM_FindEntry spells the
// same names in lower case.
std::string entry_name(std::size_t i) {
    return fmt::format("SPRITE{:05}", i);
}

// The archive on disk and a copy of its index in memory. The order of the members matters: base is
// initialised from dir, so dir has to be declared first.
struct Pair {
    test::TempDir dir;
    std::filesystem::path base = dir / "objects";
    std::vector<std::uint8_t> index;

    Pair() {
        std::vector<test::EntryData> entries;
        for (std::size_t i = 0; i < kEntries; ++i) {
            // Type codes cycle through 0 to 23 and the even entries are compressed. The queries
            // below rebuild an entry's kind from its number by the same i % 24, so the two must
            // change together. Entry 25, for example, has type code 1 and is stored uncompressed.
            entries.push_back({.name = entry_name(i),
                               .type_code = static_cast<std::uint8_t>(i % 24),
                               .bytes = std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(i)),
                               .compressed = i % 2 == 0});
        }
        auto files = test::build_archive(entries, {.page_size = 2048});
        test::write_archive_files(base, files);
        // Only after the files are written: moving the index out earlier would leave nothing to
        // write for it.
        index = std::move(files.index);
    }
};

// Built on the first call and shared by the benchmarks here. They call it before their timed
// loops, so the cost of making 20,000 entries is never measured.
const Pair& pair() {
    static const Pair p;
    return p;
}

void BM_ParseIndex(benchmark::State& state) {
    const auto& index = pair().index;
    for (auto _ : state) {
        auto entries = parse_index(index);
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_ParseIndex)->Unit(benchmark::kMillisecond);

void BM_OpenArchive(benchmark::State& state) {
    const auto& base = pair().base;
    for (auto _ : state) {
        auto archive = open_archive(base);
        if (!archive) state.SkipWithError(archive.error().display().c_str());
        benchmark::DoNotOptimize(archive);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_FindEntry(benchmark::State& state) {
    auto archive = open_archive(pair().base);
    if (!archive) {
        state.SkipWithError(archive.error().display().c_str());
        return;
    }
    // Names as callers spell them: lower case, and one in eight missing.
    std::mt19937 rng(5);
    // The queries are formatted ahead of the loop, so the time is that of the lookup and not of
    // building strings. The fixed seed gives the same sequence in each run.
    std::vector<std::pair<std::string, EntryKind>> queries;
    for (int i = 0; i < 4096; ++i) {
        // n runs from 0 to 22,499. Numbers from 20,000 up name no entry and exercise the failed
        // lookup.
        const std::size_t n = rng() % (kEntries + kEntries / 8);
        queries.emplace_back(fmt::format("sprite{:05}", n),
                             EntryKind::from_type_code(static_cast<std::uint8_t>(n % 24)));
    }
    std::size_t q = 0;
    for (auto _ : state) {
        // The counter wraps round the 4096 queries, however many iterations the library chooses.
        const auto& [name, kind] = queries[q++ % queries.size()];
        benchmark::DoNotOptimize(find_entry(*archive, name, kind));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FindEntry);

void BM_LoadEntry(benchmark::State& state) {
    auto archive = open_archive(pair().base);
    if (!archive) {
        state.SkipWithError(archive.error().display().c_str());
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // Walks the entries in index order and starts again after the last, so compressed and
        // uncompressed entries alternate. The time includes formatting the name.
        const std::size_t n = i++ % kEntries;
        auto bytes = load_entry(*archive, entry_name(n),
                                EntryKind::from_type_code(static_cast<std::uint8_t>(n % 24)));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LoadEntry);

} // namespace

BENCHMARK_MAIN();
