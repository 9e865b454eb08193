// Sprite decoding throughput in box pixels per second, for the picture shapes
// the game draws most: ships with transparent margins and long runs of one
// colour, noisy terrain pieces that are mostly literals, and sparse effects.

#include "formats/image.hpp"
#include "tests/support/image_writer.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using saltmarch::test::ByteVec;

enum class Shape { Ship, Noise, Sparse };

ByteVec sprite_bytes(Shape shape, std::uint16_t side) {
    saltmarch::test::SpritePicture picture{
        .header = {
            .frame_width = side, .frame_height = side, .box_width = side, .box_height = side}};
    std::mt19937 rng(3);
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) {
            bool opaque = true;
            auto index = static_cast<std::uint8_t>(rng());
            switch (shape) {
            case Shape::Ship: {
                // An ellipse of hull in four colour bands.
                const double dx = (static_cast<double>(x) - side / 2.0) / (side / 2.0);
                const double dy = (static_cast<double>(y) - side / 2.0) / (side / 3.0);
                opaque = dx * dx + dy * dy < 1.0;
                index = static_cast<std::uint8_t>(16 + x * 4 / side);
                break;
            }
            case Shape::Noise:
                break;
            case Shape::Sparse:
                opaque = rng() % 16 == 0;
                break;
            }
            picture.pixels.push_back(opaque ? index : 0);
            picture.mask.push_back(opaque ? 1 : 0);
        }
    }
    return saltmarch::test::write_sprite(picture);
}

void BM_DecodeSprite(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto side = static_cast<std::uint16_t>(state.range(1));
    const ByteVec bytes = sprite_bytes(shape, side);
    for (auto _ : state) {
        auto sprite = saltmarch::decode_sprite(bytes);
        benchmark::DoNotOptimize(sprite);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_DecodeSprite)
    ->ArgNames({"shape", "side"})
    ->Args({static_cast<int>(Shape::Ship), 64})
    ->Args({static_cast<int>(Shape::Ship), 512})
    ->Args({static_cast<int>(Shape::Noise), 512})
    ->Args({static_cast<int>(Shape::Sparse), 512});

} // namespace

BENCHMARK_MAIN();
