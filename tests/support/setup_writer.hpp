#pragma once
// Test-side writer of SETUP.DAT: members packed into LZ blocks by the test
// encoder, the payloads back to back, then the member directory and the two
// closing words.
//
//   auto dat = test::build_setup({{.name = "MAPLIB.DKX", .bytes = index}});

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

// The directory record's values the reader keeps and nothing uses.
struct SetupWords {
    std::uint16_t word_4 = 0, word_531 = 0, word_533 = 0, word_537 = 0, word_539 = 0, word_541 = 0,
                  word_543 = 0;
};

struct SetupMember {
    std::string name{}; // stored byte for byte, so Latin-1
    std::vector<std::uint8_t> bytes{};
    // Unpacked bytes per LZ block; the last block takes the rest.
    std::size_t block_size = 0x20000;
    // When set, the member's blocks exactly as stored, instead of `bytes`
    // packed: the way to store a block that is not one clean stream.
    std::optional<std::vector<std::vector<std::uint8_t>>> raw_blocks{};
    SetupWords words{};
};

// One directory record as it will be stored, after the blocks are packed.
struct SetupRecord {
    std::vector<std::uint8_t> name{}; // the 525-byte field is this, NUL-padded
    std::vector<std::uint32_t> blocks{};
    // The stored block count and record size; by default the true ones.
    std::optional<std::uint32_t> block_count{};
    std::optional<std::uint32_t> record_size{};
    SetupWords words{};
};

struct SetupLayout {
    // Bytes before the first payload (the file's own header, as far as the
    // reader cares).
    std::vector<std::uint8_t> preamble{};
    // Sees every record before the directory is written.
    std::function<void(SetupRecord&)> tamper{};
    // The closing words; by default the true directory offset and count.
    std::optional<std::uint32_t> directory_offset{};
    std::optional<std::uint32_t> member_count{};
};

std::vector<std::uint8_t> build_setup(const std::vector<SetupMember>& members,
                                      const SetupLayout& layout = {});

} // namespace saltmarch::test
