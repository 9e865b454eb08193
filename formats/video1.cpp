// Video 1, 16-bit form: 4 x 4 blocks of 15-bit colours, block rows stored from
// the bottom up as the DIB they were made from, each block's pixel rows from
// its bottom row up. One little-endian word opens each block.

#include "formats/avi.hpp"

namespace saltmarch {
namespace {

// 5-bit channels widened by repeating their top bits; bit 15 is not colour.
std::uint32_t widen(std::uint16_t colour) {
    const auto channel = [&](int shift) {
        const std::uint32_t c5 = (colour >> shift) & 0x1Fu;
        return (c5 << 3) | (c5 >> 2);
    };
    return channel(10) << 16 | channel(5) << 8 | channel(0);
}

// Draws one block whose pixel i (bottom row first, left to right) has the
// colour colours[pick(i)].
template <typename Pick>
void paint(VideoDecoder& decoder, std::size_t block_x, std::size_t block_y, Pick pick) {
    const std::size_t width = decoder.width;
    std::uint32_t* bottom = decoder.pixels.data() + (block_y * 4 + 3) * width + block_x * 4;
    for (std::size_t row = 0; row < 4; ++row) {
        std::uint32_t* line = bottom - row * width;
        for (std::size_t col = 0; col < 4; ++col)
            line[col] = pick(row * 4 + col);
    }
}

} // namespace

void decode_video1(VideoDecoder& decoder, Bytes frame) {
    if (decoder.width < 4 || decoder.height < 4) return;
    const std::size_t blocks_wide = decoder.width / 4;
    const std::size_t blocks_high = decoder.height / 4;
    const std::size_t total = blocks_wide * blocks_high;
    std::size_t at = 0;
    const auto word = [&](std::size_t offset) { return le16(&frame[at + offset]); };

    // A block's whole words must be there before it is drawn, so a frame
    // that ends early, or with a zero word as its last word, stops cleanly.
    for (std::size_t block = 0; block < total;) {
        if (frame.size() - at < 2) return;
        const std::uint16_t code = word(0);
        if ((code & 0xFC00) == 0x8400) {
            block += code - 0x8400u;
            at += 2;
            continue;
        }
        const std::size_t block_x = block % blocks_wide;
        const std::size_t block_y = blocks_high - 1 - block / blocks_wide;
        if (code & 0x8000) {
            const std::uint32_t solid = widen(code);
            paint(decoder, block_x, block_y, [&](std::size_t) { return solid; });
            at += 2;
        } else if (frame.size() - at < 6) {
            return;
        } else if (word(2) & 0x8000) {
            // Eight colours: a pair for each 2 x 2 quarter, bottom left, bottom
            // right, top left, top right.
            if (frame.size() - at < 18) return;
            std::uint32_t colours[8];
            for (std::size_t i = 0; i < 8; ++i)
                colours[i] = widen(word(2 + 2 * i));
            paint(decoder, block_x, block_y, [&](std::size_t i) {
                const std::size_t quarter = (i / 8) * 2 + (i % 4) / 2;
                return colours[quarter * 2 + (((code >> i) & 1) ^ 1)];
            });
            at += 18;
        } else {
            const std::uint32_t colours[2] = {widen(word(2)), widen(word(4))};
            paint(decoder, block_x, block_y,
                  [&](std::size_t i) { return colours[((code >> i) & 1) ^ 1]; });
            at += 6;
        }
        ++block;
    }
}

} // namespace saltmarch
