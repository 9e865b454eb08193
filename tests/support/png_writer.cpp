/*
 * Turns 0RGB pixels into a complete PNG in memory and can save it to disk. Rows are first laid out
 * raw, each behind a filter byte, then wrapped in a zlib stream of stored blocks and closed with
 * an Adler-32 sum. That stream becomes IDAT, between IHDR and IEND, and every chunk gets its
 * length and CRC-32 on the way out.
 */
#include "tests/support/png_writer.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace saltmarch::test {

namespace {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::uint8_t b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void put_png_word(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data) {
    put_png_word(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the mark is set after the length
    // word.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_png_word(out, crc32(std::span(out).subspan(start)));
}

} // namespace

std::vector<std::uint8_t> png_bytes(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> raw;
    raw.reserve((std::size_t{width} * 3 + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = std::size_t{y} * width + x;
            // Pixels missing from a short span come out black; surplus ones are ignored.
            const std::uint32_t p = at < pixels.size() ? pixels[at] : 0;
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // A stored block holds at most 65535 bytes, its length being 16 bits: 70000 bytes give blocks
    // of 65535 and 4465. The at == 0 test lets an empty picture still get the one final block that
    // deflate requires.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, as the format demands: 7 is written 07 00
        // F8 FF.
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    // The sum runs over the raw rows, without the block headers. Four zero bytes, one black pixel,
    // give a = 1 and b = 4.
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_png_word(z, (b << 16) | a);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_png_word(header, width);
    put_png_word(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint32_t> pixels) {
    const std::vector<std::uint8_t> bytes = png_bytes(width, height, pixels);
    std::ofstream file(path, std::ios::binary);
    // If the file did not open, the stream has already failed and this writes nothing.
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace saltmarch::test
