#pragma once
// Writers of the video files the AVI reader and its two codecs are tested
// with: RIFF chunk trees, AVI headers, Cinepak frames and Video 1 frames.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace saltmarch::test {

using ByteList = std::vector<std::uint8_t>;

// A RIFF chunk tree written in file order. Odd-sized chunks get their pad
// byte; a chunk may carry a size field that disagrees with its data.
class RiffWriter {
public:
    RiffWriter& chunk(std::string_view fourcc, std::span<const std::uint8_t> data);
    RiffWriter& chunk_sized(std::string_view fourcc, std::uint32_t size_field,
                            std::span<const std::uint8_t> data);
    RiffWriter& begin_list(std::string_view type);
    RiffWriter& end_list();
    // The "RIFF" header with the form type, then every chunk; open lists close.
    ByteList finish(std::string_view form = "AVI ");

private:
    ByteList body_;
    std::vector<std::size_t> open_;
};

// The main AVI header: micros per frame first, the rest zero.
ByteList avi_main_header(std::uint32_t micros_per_frame);
// A stream header of a type ("vids", "auds") and handler fourcc (zeros when
// empty).
ByteList stream_header(std::string_view type, std::string_view handler = "");
// A 40-byte bitmap header naming the codec.
ByteList video_format(std::uint32_t width, std::uint32_t height, std::string_view codec);

struct AudioFormat {
    std::uint16_t tag = 1; // 1: PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
};
// A 16-byte wave format.
ByteList audio_format(const AudioFormat& format);

struct AviAudio {
    AudioFormat format;
    std::vector<ByteList> chunks; // each written as "01wb"
};

// A plain file: header list with an optional main header, the video stream
// (stream 0) and an optional audio stream (stream 1), then a "movi" list of
// "00dc" frames, the audio chunks after the first frame.
struct AviMovie {
    std::uint32_t width = 8;
    std::uint32_t height = 8;
    std::string codec = "cvid";
    std::optional<std::uint32_t> micros_per_frame = 40000;
    std::vector<ByteList> frames;
    std::optional<AviAudio> audio;
};
ByteList write_avi(const AviMovie& given);

// ---- Cinepak

struct CinepakEntry {
    std::array<std::uint8_t, 4> y{};
    std::int8_t u = 0;
    std::int8_t v = 0;
};

struct CinepakChunk {
    std::uint8_t id = 0;
    ByteList data;
    std::optional<std::uint32_t> size_field; // the true size when empty
};

struct CinepakStrip {
    std::uint16_t height = 0;
    std::vector<CinepakChunk> chunks;
    std::optional<std::uint32_t> size_field;
};

ByteList cinepak_frame(std::uint8_t flags, std::uint16_t width, std::uint16_t height,
                       const std::vector<CinepakStrip>& strips);

enum class Codebook : std::uint8_t { V1, V4 };
// A full codebook of colour (6-byte) or greyscale (4-byte) entries.
CinepakChunk cinepak_codebook(Codebook which, const std::vector<CinepakEntry>& entries,
                              bool grey = false);
// A selective update: entry i is replaced where updates[i] holds one.
CinepakChunk cinepak_codebook_update(Codebook which,
                                     const std::vector<std::optional<CinepakEntry>>& updates,
                                     bool grey = false);

struct SkipBlock {};
struct V1Block {
    std::uint8_t index = 0;
};
struct V4Block {
    std::array<std::uint8_t, 4> index{}; // top left, top right, bottom left, bottom right
};
using CinepakBlock = std::variant<SkipBlock, V1Block, V4Block>;

// Vector chunk 0x30 (V1 or V4 by flag bits), 0x31 (with skips) or 0x32 (V1
// only), the id picked from the blocks given.
CinepakChunk cinepak_vectors(std::uint8_t id, const std::vector<CinepakBlock>& blocks);

// ---- Video 1

constexpr std::uint16_t rgb555(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return static_cast<std::uint16_t>(r << 10 | g << 5 | b);
}

// Block words in stored order: the bottom block row first.
class Video1Writer {
public:
    Video1Writer& skip(std::uint16_t blocks);
    Video1Writer& fill(std::uint16_t colour);
    // Bit i of flags (pixel i, bottom row first) picks a when set, b when clear.
    Video1Writer& two(std::uint16_t flags, std::uint16_t a, std::uint16_t b);
    // A pair per quarter: bottom left, bottom right, top left, top right.
    Video1Writer& eight(std::uint16_t flags, const std::array<std::uint16_t, 8>& colours);
    Video1Writer& word(std::uint16_t value);
    const ByteList& bytes() const { return out_; }

private:
    ByteList out_;
};

} // namespace saltmarch::test
