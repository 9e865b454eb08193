#pragma once
// Sound entries of the sounds archive, and the pieces of a RIFF WAV file they
// are made from: a sound entry's header is a WAV file's format chunk.

#include "formats/bytes.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/avi_writer.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace saltmarch::test {

struct SoundEntrySpec {
    AudioFormat format;
    // The stored data length; none stores the number of sample bytes.
    std::optional<std::uint32_t> data_length;
    std::vector<std::uint8_t> sample_bytes;
};

std::vector<std::uint8_t> sound_entry(const SoundEntrySpec& given);

// A Sound entry (type code 2) of an archive holding 16-bit PCM samples.
EntryData sound_archive_entry(std::string name, std::span<const std::int16_t> samples,
                              std::uint32_t rate, std::uint16_t channels = 1);

// 16-bit samples as the little-endian bytes a sound entry holds.
std::vector<std::uint8_t> s16_bytes(std::span<const std::int16_t> samples);

// The format and data chunks of a RIFF WAV file (other chunks skipped).
struct WavChunks {
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> data;
};
Expected<WavChunks> wav_chunks(Bytes wav);

// A sound entry with the WAV file's format chunk (cut or padded to the 18
// bytes of the entry's header) and its samples.
std::vector<std::uint8_t> sound_entry_from_wav(const WavChunks& wav);

} // namespace saltmarch::test
