/*
 * Parses a RIFF AVI file into picture size, codec, frame ranges and sound samples, and passes
 * single frames to the right decoder. parse_avi walks the chunks in file order, so a stream's
 * headers must come before its data chunks. Frames are kept as offsets into the file's bytes,
 * which the AviFile owns; frame_bytes turns them into views. A VideoDecoder holds the running
 * picture, so frames go through decode_frame in order from the first.
 */
#include "formats/avi.hpp"

#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace saltmarch {
namespace {

constexpr std::string_view kAviFile = "AVI";
// Both codecs spend at least one byte on each 4 x 4 block of a coded picture,
// so a file smaller than a sixteenth of its picture cannot hold even one frame.
constexpr std::uint64_t kPixelsPerFileByte = 16;

using FourCc = std::array<std::uint8_t, 4>;

bool is(const FourCc& code, std::string_view text) {
    // The lengths are compared too, so a text that is not four characters long never matches.
    return std::equal(code.begin(), code.end(), text.begin(), text.end());
}

// Header fields are read at offsets from a chunk's data start in the file;
// bytes beyond the end of the file read as 0.
struct FileView {
    Bytes data;

    std::uint8_t u8(std::uint64_t at) const { return at < data.size() ? data[at] : 0; }
    std::uint16_t u16(std::uint64_t at) const {
        // Little-endian, as RIFF stores numbers: the bytes 34 12 give 0x1234.
        return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8));
    }
    std::uint32_t u32(std::uint64_t at) const {
        return static_cast<std::uint32_t>(u16(at)) |
               (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
    FourCc fourcc(std::uint64_t at) const { return {u8(at), u8(at + 1), u8(at + 2), u8(at + 3)}; }
    bool holds(std::uint64_t at, std::uint64_t count) const { return at + count <= data.size(); }
};

// The fields used from an audio stream's format chunk; tag 1 is plain PCM.
struct AudioFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// An unknown codec fails the whole parse, so an AviFile that is returned with a picture size has a
// codec that decode_frame handles.
Expected<VideoCodec> codec_of(const FourCc& code) {
    if (is(code, "cvid")) return VideoCodec::Cinepak;
    if (is(code, "CRAM") || is(code, "MSVC") || is(code, "cram") || is(code, "msvc")) {
        return VideoCodec::Video1;
    }
    return invalid(kAviFile, fmt::format("unsupported codec {}", latin1_text(code)));
}

bool is_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Joins the chunks before converting, so a 16-bit sample split between two chunks comes out whole.
// The ranges must lie inside the data, which the walk in parse_avi ensures.
std::vector<std::int16_t> pcm_samples(Bytes data, const std::vector<FrameRange>& chunks,
                                      std::uint16_t bits) {
    std::size_t total = 0;
    for (const auto& c : chunks)
        total += c.end - c.start;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total);
    for (const auto& c : chunks) {
        bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(c.start),
                     data.begin() + static_cast<std::ptrdiff_t>(c.end));
    }
    std::vector<std::int16_t> samples;
    if (bits == 8) {
        samples.reserve(bytes.size());
        for (auto b : bytes) {
            // 8-bit PCM is unsigned around 0x80. Flipping the top bit and moving it up centres it
            // on 0: 0x80 gives 0, 0xFF gives 32512 and 0x00 gives -32768.
            samples.push_back(
                static_cast<std::int16_t>(static_cast<std::uint16_t>((b ^ 0x80) << 8)));
        }
    } else {
        samples.reserve(bytes.size() / 2);
        // An odd last byte is half a sample and is dropped.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            samples.push_back(static_cast<std::int16_t>(le16(&bytes[i])));
        }
    }
    return samples;
}

} // namespace

Expected<AviFile> parse_avi(std::vector<std::uint8_t> bytes) {
    AviFile avi;
    avi.data = std::move(bytes);
    // Made after the move, since it views the bytes in their final owner.
    const FileView file{avi.data};
    if (avi.data.size() < 12 || !is(file.fourcc(0), "RIFF") || !is(file.fourcc(8), "AVI ")) {
        return invalid(kAviFile, "not a RIFF AVI file");
    }

    struct Range {
        std::uint64_t at;
        std::uint64_t end;
    };
    // The walk keeps its own stack: nesting comes from the file.
    std::vector<Range> stack{{12, avi.data.size()}};
    std::vector<FourCc> stream_types;
    std::vector<FrameRange> audio_chunks;
    std::optional<AudioFormat> audio_format;

    while (!stack.empty()) {
        Range& range = stack.back();
        // Fewer than 8 bytes cannot hold a chunk header. The first test must come before the
        // subtraction: the padding step can put the position one past the end, and the unsigned
        // difference would wrap.
        if (range.at >= range.end || range.end - range.at < 8) {
            stack.pop_back();
            continue;
        }
        const std::uint64_t start = range.at;
        const FourCc id = file.fourcc(start);
        const std::uint32_t size = file.u32(start + 4);
        const std::uint64_t data_start = start + 8;
        // A chunk that claims more than its parent holds is cut at the parent's end. Every range
        // therefore stays inside the file, with its end never before its start.
        const std::uint64_t data_end = std::min(range.end, data_start + size);
        // Chunks are padded to even length: 5 bytes of data from offset 20 end at 25, and the next
        // chunk starts at 26.
        range.at = data_end + (size & 1);

        if (is(id, "LIST")) {
            // `range` may move when the stack grows; it was updated above.
            stack.push_back({std::min(data_start + 4, data_end), data_end});
        } else if (is(id, "avih")) {
            if (file.holds(data_start, 4)) avi.micros_per_frame = file.u32(data_start);
        } else if (is(id, "strh")) {
            // Streams are numbered by the order of these headers, the number the data chunks carry
            // in their names.
            stream_types.push_back(file.fourcc(data_start));
        } else if (is(id, "strf")) {
            // A format chunk belongs to the latest stream header; one without a header before it
            // is ignored.
            if (stream_types.empty()) continue;
            const FourCc& type = stream_types.back();
            if (is(type, "auds")) {
                audio_format = AudioFormat{file.u16(data_start), file.u16(data_start + 2),
                                           file.u32(data_start + 4), file.u16(data_start + 14)};
            } else if (is(type, "vids")) {
                // Bytes past the end read as 0, so without this test a cut-off header would be
                // reported as an unsupported codec.
                if (!file.holds(data_start, 20)) {
                    return invalid(kAviFile, "video stream format too short to hold its codec");
                }
                SALTMARCH_TRY(avi.codec, codec_of(file.fourcc(data_start + 16)));
                avi.width = file.u32(data_start + 4);
                avi.height = file.u32(data_start + 8);
            }
        } else if (is_digit(id[0]) && is_digit(id[1])) {
            // The name 01wb means stream 1, sound data. Chunks for a stream with no header so far
            // are skipped.
            const std::size_t stream = static_cast<std::size_t>((id[0] - '0') * 10 + (id[1] - '0'));
            if (stream >= stream_types.size()) continue;
            const FrameRange chunk{static_cast<std::size_t>(data_start),
                                   static_cast<std::size_t>(data_end)};
            const FourCc& type = stream_types[stream];
            if (is(type, "vids") &&
                ((id[2] == 'd' && id[3] == 'b') || (id[2] == 'd' && id[3] == 'c'))) {
                avi.frames.push_back(chunk);
            } else if (is(type, "auds") && id[2] == 'w' && id[3] == 'b') {
                audio_chunks.push_back(chunk);
            }
        }
    }

    if (avi.width == 0 || avi.height == 0) return invalid(kAviFile, "no video stream");
    // Multiplied in 64 bits, as two 32-bit sizes can overflow 32. A 320 x 240 picture has 76800
    // pixels and so needs a file of at least 4800 bytes; this limits what VideoDecoder allocates
    // later.
    const std::uint64_t pixels = std::uint64_t{avi.width} * avi.height;
    if (pixels / kPixelsPerFileByte > avi.data.size()) {
        return invalid(kAviFile,
                       fmt::format("picture of {} x {} is too large for a file of {} bytes",
                                   avi.width, avi.height, avi.data.size()));
    }

    // Sound in another format is left out without an error, and the video still parses.
    if (audio_format && audio_format->tag == 1) {
        avi.audio = pcm_samples(avi.data, audio_chunks, audio_format->bits);
        avi.audio_rate = audio_format->rate;
        // A stored channel count of 0 becomes 1.
        avi.audio_channels = std::max<std::uint16_t>(audio_format->channels, 1);
    }
    return avi;
}

std::optional<Bytes> frame_bytes(const AviFile& avi, std::size_t index) {
    if (index >= avi.frames.size()) return std::nullopt;
    const FrameRange& range = avi.frames[index];
    // A view into the AviFile, valid only while that lives. A chunk without data gives an empty
    // view, unlike an index past the end, which gives no value.
    return Bytes(avi.data).subspan(range.start, range.end - range.start);
}

// The picture starts as all zeros, which is what a first frame that leaves blocks untouched would
// show.
VideoDecoder::VideoDecoder(const AviFile& avi)
    : pixels(std::size_t{avi.width} * avi.height, 0), width(avi.width), height(avi.height),
      codec(avi.codec) {}

void decode_frame(VideoDecoder& decoder, Bytes frame) {
    switch (decoder.codec) {
    case VideoCodec::Cinepak:
        decode_cinepak(decoder, frame);
        break;
    case VideoCodec::Video1:
        decode_video1(decoder, frame);
        break;
    }
}

} // namespace saltmarch
