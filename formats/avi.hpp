#pragma once
// The intro and mission videos: RIFF AVI files with one Cinepak or Video 1
// video stream and usually a PCM audio stream. The file is parsed once into
// frame positions and audio samples; frames are then decoded one by one, in
// order, into a 0RGB picture that keeps what a frame does not code.

#include "formats/bytes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

enum class VideoCodec : std::uint8_t {
    Cinepak, // "cvid"
    Video1,  // "CRAM", "MSVC", "cram" or "msvc"
};

// A video frame chunk's data as byte offsets into the file.
struct FrameRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const FrameRange&) const = default;
};

struct AviFile {
    std::vector<std::uint8_t> data;
    std::vector<FrameRange> frames;
    std::optional<std::vector<std::int16_t>> audio;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t micros_per_frame = 66667;
    std::uint32_t audio_rate = 0;
    std::uint16_t audio_channels = 1;
    VideoCodec codec = VideoCodec::Cinepak;
};

Expected<AviFile> parse_avi(std::vector<std::uint8_t> bytes);

// Frame i's data, or none beyond the last frame.
std::optional<Bytes> frame_bytes(const AviFile& avi, std::size_t index);

// One Cinepak codebook: 256 entries of a 2 x 2 patch each, kept as 0RGB
// pixels (top left, top right, bottom left, bottom right) so that drawing a
// block is only copying.
using CinepakCodebook = std::array<std::array<std::uint32_t, 4>, 256>;

struct CinepakCodebooks {
    CinepakCodebook v1{};
    CinepakCodebook v4{};
};

struct VideoDecoder {
    // width x height values 0x00RRGGBB, top row first.
    std::vector<std::uint32_t> pixels;
    // One set per strip number, kept from frame to frame.
    std::vector<CinepakCodebooks> codebooks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    VideoCodec codec = VideoCodec::Cinepak;

    // A black picture of the file's size.
    explicit VideoDecoder(const AviFile& avi);
};

// Draws one frame over the previous picture. Never fails: malformed or
// truncated data leaves the rest of the picture as it was.
void decode_frame(VideoDecoder& decoder, Bytes frame);

// The codecs themselves, one module each.
void decode_cinepak(VideoDecoder& decoder, Bytes frame);
void decode_video1(VideoDecoder& decoder, Bytes frame);

} // namespace saltmarch
