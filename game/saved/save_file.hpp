#pragma once
// Saved-game files: one SaveGame record as compact JSON, plain or packed in a
// gzip stream. The reader takes both forms whatever the packing setting and
// tells them apart by the first two bytes only.

#include "formats/bytes.hpp"
#include "game/assets/error_chain.hpp"
#include "game/saved/save_game.hpp"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace saltmarch {

// A chain of messages, outermost first: "not a saved game", then its cause.
struct SaveFileError {
    std::vector<std::string> messages;

    // The chain as one line, joined by ": ".
    std::string text() const;
    bool operator==(const SaveFileError&) const = default;
};

// One entry a message, outermost first; an empty chain reads as one empty message.
ErrorChain to_error_chain(const SaveFileError& error);

template <typename T>
using SaveFileResult = std::expected<T, SaveFileError>;

// Writes the record to `path`, creating its folder first. The old file is
// replaced only once the new one is wholly on the disk, and a record that
// would not read back is refused before anything is written.
SaveFileResult<void> write_save_file(const SaveGame& save, const std::filesystem::path& path,
                                     bool pack);

SaveFileResult<SaveGame> read_save_file(const std::filesystem::path& path);

// The content of a saved-game file, packed or plain, to its record.
SaveFileResult<SaveGame> read_save_bytes(Bytes content);

// The packed form: one gzip member at level 6 with the fixed header
// 1F 8B 08 00 00 00 00 00 00 FF. The error is the compressor's text.
std::expected<std::vector<std::uint8_t>, std::string> gzip_pack(Bytes content);

// The content of the first gzip member, at most `limit` bytes of it. The
// error is the decompressor's text.
std::expected<std::vector<std::uint8_t>, std::string> gzip_unpack(Bytes packed, std::size_t limit);

// More than a saved game can hold: packed input beyond it is refused rather
// than unpacked without bound.
inline constexpr std::size_t unpacked_save_limit = std::size_t{256} << 20;

} // namespace saltmarch
