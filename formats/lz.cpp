#include "formats/lz.hpp"

#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::string_view kWhat = "LZ stream";

// A match item yields at most 256 bytes for two input bytes, so a stream can
// never produce more than this; the hint comes from a file and is not trusted.
constexpr std::size_t kMaxExpansion = 128;

struct Decoder {
    Bytes input;
    std::size_t position = 0;
    std::uint16_t control = 0;
    std::uint8_t bits_left = 0;

    static std::unexpected<FormatError> end_of_input() {
        return invalid(kWhat, "unexpected end of input");
    }

    Expected<std::uint8_t> byte() {
        if (position >= input.size()) return end_of_input();
        return input[position++];
    }

    Expected<void> refill() {
        if (input.size() - position < 2) return end_of_input();
        control = le16(input.data() + position);
        position += 2;
        bits_left = 16;
        return {};
    }

    // The next control word is read the moment the last bit is taken, before
    // the data bytes of the item that bit introduced.
    Expected<bool> bit() {
        const bool b = (control & 1) != 0;
        control = static_cast<std::uint16_t>(control >> 1);
        --bits_left;
        if (bits_left == 0) SALTMARCH_CHECK(refill());
        return b;
    }
};

} // namespace

Expected<LzOutput> lz_decompress(Bytes input, std::size_t capacity_hint) {
    Decoder d{input};
    LzOutput out;
    const std::size_t limit =
        input.size() > SIZE_MAX / kMaxExpansion ? SIZE_MAX : input.size() * kMaxExpansion;
    out.bytes.reserve(std::min(capacity_hint, limit));
    std::vector<std::uint8_t>& bytes = out.bytes;

    SALTMARCH_CHECK(d.refill());
    for (;;) {
        SALTMARCH_TRY(const bool literal, d.bit());
        if (literal) {
            SALTMARCH_TRY(const std::uint8_t b, d.byte());
            bytes.push_back(b);
            continue;
        }
        SALTMARCH_TRY(const bool long_match, d.bit());
        std::size_t distance = 0;
        std::size_t length = 0;
        if (long_match) {
            SALTMARCH_TRY(const std::uint8_t b0, d.byte());
            SALTMARCH_TRY(const std::uint8_t b1, d.byte());
            distance = 8192 - ((static_cast<std::size_t>(b1 >> 3) << 8) | b0);
            if ((b1 & 7) != 0) {
                length = static_cast<std::size_t>(b1 & 7) + 2;
            } else {
                SALTMARCH_TRY(const std::uint8_t n, d.byte());
                if (n == 0) {
                    out.consumed = d.position;
                    return out;
                }
                length = static_cast<std::size_t>(n) + 1;
            }
        } else {
            SALTMARCH_TRY(const bool x, d.bit());
            SALTMARCH_TRY(const bool y, d.bit());
            SALTMARCH_TRY(const std::uint8_t b, d.byte());
            length = (x ? 2u : 0u) + (y ? 1u : 0u) + 2;
            distance = 256 - static_cast<std::size_t>(b);
        }
        if (distance > bytes.size()) {
            return invalid(kWhat, fmt::format("match distance {} exceeds output length {}",
                                              distance, bytes.size()));
        }
        // Byte by byte: a length beyond the distance repeats the last bytes.
        std::size_t from = bytes.size() - distance;
        for (std::size_t i = 0; i < length; ++i)
            bytes.push_back(bytes[from + i]);
    }
}

} // namespace saltmarch
