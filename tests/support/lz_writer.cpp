/*
 * Builds an LZ stream in which flag bits, gathered into 16-bit control words, are mixed with the
 * items' data bytes. Each item sends its flag bits first and its bytes after, while bit() tracks
 * the offset of the open control word and fills it in once 16 bits are used. lz_compress drives
 * the same writer with the longest match it finds at each position, then calls end() before
 * finish(), which adds no end item itself.
 */
#include "tests/support/lz_writer.hpp"

#include <array>
#include <stdexcept>

namespace saltmarch::test {

// Reserves the first control word at offset 0; bit() or finish() fills it in once its bits are
// known.
LzWriter::LzWriter() {
    out_.resize(2);
}

void LzWriter::bit(bool b) {
    // Bits fill the word from the lowest up: 1, 0, 1 gives 0x0005.
    if (b) control_ = static_cast<std::uint16_t>(control_ | (1u << used_));
    ++used_;
    ++bit_count_;
    if (used_ == 16) {
        // The decoder reads the next control word as soon as it has taken
        // this one's last bit, so it goes here, before the item's data.
        out_[control_at_] = static_cast<std::uint8_t>(control_);
        out_[control_at_ + 1] = static_cast<std::uint8_t>(control_ >> 8);
        control_at_ = out_.size();
        out_.resize(out_.size() + 2);
        control_ = 0;
        used_ = 0;
    }
}

void LzWriter::literal(std::uint8_t b) {
    bit(true);
    byte(b);
}

void LzWriter::short_match(std::size_t distance, std::size_t length) {
    if (distance < 1 || distance > 256 || length < 2 || length > 5) {
        throw std::invalid_argument("short match out of range");
    }
    // Length 5 at distance 1 gives code 3, so bits 0, 0, 1, 1 and byte 255; distance 256 gives
    // byte 0.
    const std::size_t code = length - 2;
    bit(false);
    bit(false);
    bit((code & 2) != 0);
    bit((code & 1) != 0);
    byte(static_cast<std::uint8_t>(256 - distance));
}

void LzWriter::long_item(std::size_t distance, std::uint8_t length_field) {
    // v has 13 bits: the low eight fill the first byte, the high five sit above the 3-bit length
    // field. Distance 300 with field 3 gives v = 0x1ED4, so bytes 0xD4 and 0xF3.
    const std::size_t v = 8192 - distance;
    bit(false);
    bit(true);
    byte(static_cast<std::uint8_t>(v & 0xFF));
    byte(static_cast<std::uint8_t>(((v >> 8) << 3) | length_field));
}

void LzWriter::long_match_inline(std::size_t distance, std::size_t length) {
    if (distance < 1 || distance > 8192 || length < 3 || length > 9) {
        throw std::invalid_argument("long match out of range");
    }
    // The field runs from 1 to 7, which leaves 0 to announce a separate length byte.
    long_item(distance, static_cast<std::uint8_t>(length - 2));
}

void LzWriter::long_match_extended(std::size_t distance, std::size_t length) {
    if (distance < 1 || distance > 8192 || length < 2 || length > 256) {
        throw std::invalid_argument("long match out of range");
    }
    long_item(distance, 0);
    // This byte runs from 1 to 255; end() writes the 0.
    byte(static_cast<std::uint8_t>(length - 1));
}

void LzWriter::end() {
    long_item(8192, 0);
    byte(0);
}

std::vector<std::uint8_t> LzWriter::finish() && {
    // The last control word is still a placeholder here, even when no bit has gone into it yet.
    out_[control_at_] = static_cast<std::uint8_t>(control_);
    out_[control_at_ + 1] = static_cast<std::uint8_t>(control_ >> 8);
    return std::move(out_);
}

std::vector<std::uint8_t> lz_compress(Bytes data) {
    constexpr std::size_t kWindow = 8192;
    constexpr std::size_t kMaxLength = 256;
    constexpr std::size_t kChainDepth = 32;
    constexpr std::size_t kHashSize = 1 << 15;
    // head holds the latest position for each hash and previous links it to the one before, -1
    // ending the chain.
    std::vector<std::int64_t> head(kHashSize, -1);
    std::vector<std::int64_t> previous(data.size(), -1);
    const auto hash = [&](std::size_t i) {
        return ((std::size_t{data[i]} << 7) ^ (std::size_t{data[i + 1]} << 3) ^ data[i + 2]) &
               (kHashSize - 1);
    };
    const auto insert = [&](std::size_t i) {
        if (i + 2 >= data.size()) return;
        const std::size_t h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<std::int64_t>(i);
    };

    LzWriter w;
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t best_length = 0, best_distance = 0;
        // Two-byte matches at short range, which the hash of three misses.
        for (std::size_t d = 1; d <= 256 && d <= i; ++d) {
            if (i + 1 < data.size() && data[i - d] == data[i] && data[i - d + 1] == data[i + 1]) {
                best_length = 2, best_distance = d;
                break;
            }
        }
        if (i + 2 < data.size()) {
            // Position i is not inserted yet, so a candidate lies at least one byte back.
            std::int64_t candidate = head[hash(i)];
            for (std::size_t depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const auto c = static_cast<std::size_t>(candidate);
                // Chains run from near to far, so the rest is out of reach too.
                if (i - c > kWindow) break;
                std::size_t n = 0;
                while (n < kMaxLength && i + n < data.size() && data[c + n] == data[i + n])
                    ++n;
                if (n > best_length) best_length = n, best_distance = i - c;
                // Nothing farther can be longer; runs of one colour would
                // otherwise walk the whole chain at every step.
                if (best_length == kMaxLength) break;
                candidate = previous[c];
            }
        }
        if (best_length < 2) {
            w.literal(data[i]);
            insert(i);
            ++i;
            continue;
        }
        // Length 5 goes short at distance 256 but inline at 257; length 10 or more is extended at
        // any distance.
        if (best_length <= 5 && best_distance <= 256) {
            w.short_match(best_distance, best_length);
        } else if (best_length >= 3 && best_length <= 9) {
            w.long_match_inline(best_distance, best_length);
        } else {
            w.long_match_extended(best_distance, best_length);
        }
        // Covered positions are inserted too, so later matches can start inside this one.
        for (std::size_t k = 0; k < best_length; ++k)
            insert(i + k);
        i += best_length;
    }
    w.end();
    return std::move(w).finish();
}

} // namespace saltmarch::test
