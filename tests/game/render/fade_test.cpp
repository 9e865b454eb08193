/*
 * Checks the fading of colours by a percentage of their lightness. fade_colour works out a single
 * colour; apply runs a whole row of pixels through a Fade, which keeps each converted colour in
 * its cache for the next time. The tests compare fixed values, apply against fade_colour, and
 * fade_colour against Python.
 */
#include "game/render/fade.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(Fade, Colours) {
    struct Row {
        std::uint32_t colour;
        std::uint8_t percent;
        std::uint32_t faded;
    };
    // Lightness is scaled, not each channel: red has lightness 0.5, so 200 percent makes it 1,
    // which is white. At 50 percent 255 becomes 127.5 and is cut to 0x7F.
    for (Row row : {
             Row{0xFF0000, 100, 0xFF0000},
             Row{0x00FF00, 100, 0x00FF00},
             Row{0x0000FF, 100, 0x0000FF},
             Row{0xFFFFFF, 50, 0x7F7F7F},
             Row{0xFFFFFF, 100, 0xFFFFFF},
             Row{0x808080, 100, 0x808080},
             Row{0x123456, 0, 0x000000},
             Row{0xFFFFFF, 0, 0x000000},
             Row{0xFF0000, 50, 0x7F0000},
             Row{0xFF0000, 200, 0xFFFFFF},
             // Only the low 24 bits are a colour.
             Row{0xAB00FF00, 100, 0x00FF00},
         }) {
        SCOPED_TRACE(fmt::format("{:06X} at {}", row.colour, row.percent));
        EXPECT_EQ(fade_colour(row.colour, row.percent), row.faded);
    }
}

TEST(Fade, ApplyWritesTheOverlapOnly) {
    const std::vector<std::uint32_t> source = {0xFFFFFF, 0xFFFFFF, 0x123456, 0xFF0000, 0xFFFFFF};
    // Two longer than the source; the last two must keep the mark 0xDEAD.
    std::vector<std::uint32_t> destination(7, 0xDEAD);
    Fade fade = make_fade(50);
    apply(fade, source, destination);
    EXPECT_EQ(destination,
              (std::vector<std::uint32_t>{0x7F7F7F, 0x7F7F7F, fade_colour(0x123456, 50), 0x7F0000,
                                          0x7F7F7F, 0xDEAD, 0xDEAD}));
    // Three distinct colours, converted once each.
    EXPECT_EQ(fade.cache.size(), 3u);

    // Shorter than the source, so only two of the five pixels may be written.
    std::vector<std::uint32_t> shorter(2, 0xDEAD);
    // No percentage means plain black: nothing is converted and the cache stays empty.
    Fade black = make_fade(std::nullopt);
    apply(black, source, shorter);
    EXPECT_EQ(shorter, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(black.cache.size(), 0u);

    // Zero percent must give the same black as no percentage.
    Fade zero = make_fade(0);
    std::vector<std::uint32_t> out(source.size(), 0xDEAD);
    apply(zero, source, out);
    EXPECT_EQ(out, std::vector<std::uint32_t>(source.size(), 0));
}

TEST(Fade, TheCacheHoldsManyColours) {
    std::vector<std::uint32_t> source;
    // The largest value, 4999 × 3331 = 16651669, is still below 2^24, so all 5000 are distinct
    // 24-bit colours.
    for (std::uint32_t c = 0; c < 5000; ++c)
        source.push_back(c * 3331u);
    std::vector<std::uint32_t> first(source.size());
    std::vector<std::uint32_t> again(source.size());
    Fade fade = make_fade(37);
    apply(fade, source, first);
    // The second pass meets a filled cache and must give the same colours as the first.
    apply(fade, source, again);
    EXPECT_EQ(first, again);
    for (std::size_t i = 0; i < source.size(); i += 97)
        EXPECT_EQ(first[i], fade_colour(source[i], 37)) << i;
}

// Python's colorsys is an independent account of lightness in HLS.
TEST(Fade, AgreesWithPythonHls) {
    SALTMARCH_NEED_ORACLE(std::filesystem::exists("/usr/bin/python3"), "python3");
    test::TempDir dir;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> cases;
    // Ten steps for each of three channels and five percentages give 10 × 10 × 10 × 5 = 5000
    // cases, with both ends and the values around the middle among them.
    const std::uint32_t steps[] = {0, 1, 37, 64, 126, 127, 128, 200, 254, 255};
    for (std::uint32_t r : steps)
        for (std::uint32_t g : steps)
            for (std::uint32_t b : steps)
                for (int p : {0, 4, 50, 96, 100})
                    cases.emplace_back((r << 16) | (g << 8) | b, static_cast<std::uint8_t>(p));
    {
        // The enclosing block closes the stream, so the input is fully written before Python reads
        // it.
        std::ofstream in(dir / "in.txt");
        for (auto [c, p] : cases)
            in << fmt::format("{:06x} {}\n", c, p);
    }
    const std::string command =
        fmt::format("/usr/bin/python3 '{}/tests/game/render/data/fade_hls.py' < '{}' > '{}'",
                    SALTMARCH_SOURCE_DIR, (dir / "in.txt").string(), (dir / "out.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::size_t compared = 0;
    for (auto [c, p] : cases) {
        std::string line;
        // The script's answers are matched to the cases by order alone, one line each; a missing
        // line ends the test.
        ASSERT_TRUE(std::getline(out, line));
        const auto want = static_cast<std::uint32_t>(std::stoul(line, nullptr, 16));
        const std::uint32_t got = fade_colour(c, p);
        for (int shift : {16, 8, 0}) {
            const int a = static_cast<int>((got >> shift) & 0xFF);
            const int b = static_cast<int>((want >> shift) & 0xFF);
            // One step per channel is allowed, as the two may round differently.
            EXPECT_LE(std::abs(a - b), 1)
                << fmt::format("{:06X} at {}: {:06X} against {:06X}", c, p, got, want);
        }
        ++compared;
    }
    EXPECT_EQ(compared, 5000u);
}

} // namespace
} // namespace saltmarch
