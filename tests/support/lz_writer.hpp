#pragma once
// Test-side encoder for the LZ stream: an item writer for hand-made streams and
// a compressor that uses every item kind.

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch::test {

class LzWriter {
public:
    LzWriter();

    void literal(std::uint8_t b);
    // Length 2..5, distance 1..256.
    void short_match(std::size_t distance, std::size_t length);
    // Length 3..9 with the length in the item, distance 1..8192.
    void long_match_inline(std::size_t distance, std::size_t length);
    // Length 2..256 with the length in an extra byte, distance 1..8192.
    void long_match_extended(std::size_t distance, std::size_t length);
    // The end item; the stream is complete after it.
    void end();

    // Flag bits written so far (the position inside the current control word
    // is this modulo 16).
    std::size_t bits() const { return bit_count_; }
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> finish() &&;

private:
    void bit(bool b);
    void byte(std::uint8_t b) { out_.push_back(b); }
    void long_item(std::size_t distance, std::uint8_t length_field);

    std::vector<std::uint8_t> out_;
    std::size_t control_at_ = 0;
    std::uint16_t control_ = 0;
    unsigned used_ = 0;
    std::size_t bit_count_ = 0;
};

// Greedy compression over an 8 KiB window; the result ends with the end item.
std::vector<std::uint8_t> lz_compress(Bytes data);

} // namespace saltmarch::test
