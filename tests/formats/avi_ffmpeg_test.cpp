// Videos made by ffmpeg's own encoders, decoded by us and by ffmpeg's
// decoders: every frame and every audio sample must agree exactly.

#include "formats/avi.hpp"
#include "formats/files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace saltmarch {
namespace {

// Encodes short AVI clips with ffmpeg from a table of cases, then checks the project's own parser
// and decoders against what ffmpeg decodes from the same clip. Each case writes its clip to a
// temporary directory, has ffmpeg turn it into flat files of pixels and samples, parses and
// decodes it here, and compares the two. Pixels meet as 0RGB words. The raw layout of a case also
// settles the codec expected, the pixel format asked of ffmpeg and the bytes per pixel.
enum class Raw : std::uint8_t { Rgb24, Rgb555 };

// One encoding to try. Where audio is null, rate and channels are not read, so their values in
// such rows have no effect.
struct Made {
    const char* label;
    const char* source;  // lavfi video source
    const char* encoder; // video encoder and its options
    int frames;
    const char* audio;  // audio encoder and layout, or null
    std::uint32_t rate; // audio sample rate
    std::uint16_t channels;
    Raw raw;
};

// The -g option limits the distance between key frames: 1 makes each frame stand alone, while 300
// over 24 frames leaves frames that build on earlier ones.
constexpr Made kMade[] = {
    {"cinepak one strip, key frames only", "testsrc=size=64x48:rate=10",
     "-c:v cinepak -min_strips 1 -max_strips 1 -g 1", 5, "-c:a pcm_s16le -ac 1", 22050, 1,
     Raw::Rgb24},
    {"cinepak four strips, one long group", "testsrc=size=96x64:rate=10",
     "-c:v cinepak -min_strips 4 -max_strips 4 -g 300", 24, "-c:a pcm_u8 -ac 2", 11025, 2,
     Raw::Rgb24},
    {"cinepak adaptive strips, moving picture", "testsrc2=size=80x60:rate=15",
     "-c:v cinepak -max_strips 8 -strip_number_adaptivity 2 -g 12", 20, nullptr, 0, 1, Raw::Rgb24},
    {"cinepak greyscale, one strip", "testsrc=size=48x32:rate=10",
     "-pix_fmt gray -c:v cinepak -max_strips 1 -g 8", 16, "-c:a pcm_s16le -ac 1", 8000, 1,
     Raw::Rgb24},
    {"cinepak greyscale, several strips, key frames only", "testsrc2=size=64x64:rate=10",
     "-pix_fmt gray -c:v cinepak -min_strips 3 -max_strips 3 -g 1", 4, nullptr, 0, 1, Raw::Rgb24},
    {"cinepak without empty codebooks", "testsrc2=size=32x32:rate=10",
     "-c:v cinepak -skip_empty_cb 1 -max_strips 2 -g 50", 12, nullptr, 0, 1, Raw::Rgb24},
    {"video 1", "testsrc=size=64x48:rate=10", "-c:v msvideo1", 20, "-c:a pcm_s16le -ac 1", 22050, 1,
     Raw::Rgb555},
    {"video 1, moving picture, stereo bytes", "testsrc2=size=36x20:rate=10", "-c:v msvideo1", 15,
     "-c:a pcm_u8 -ac 2", 11025, 2, Raw::Rgb555},
};

// GoogleTest finds this through the parameter's type and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const Made& made, std::ostream* out) {
    *out << made.label;
}

// Spreads five bits over eight by repeating the top three at the bottom, so 31 becomes 255 and 16
// becomes 132 (128 | 4). Bit 15 is ignored.
std::uint32_t widen555(std::uint16_t c) {
    const auto ch = [&](int shift) {
        const std::uint32_t c5 = (c >> shift) & 0x1Fu;
        return (c5 << 3) | (c5 >> 2);
    };
    return ch(10) << 16 | ch(5) << 8 | ch(0);
}

// ffmpeg's pixel i of a raw frame as 0RGB.
std::uint32_t theirs(const std::vector<std::uint8_t>& raw, std::size_t frame_at, std::size_t i,
                     Raw kind) {
    if (kind == Raw::Rgb24) {
        const std::uint8_t* p = &raw[frame_at + 3 * i];
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    const std::uint8_t* p = &raw[frame_at + 2 * i];
    return widen555(le16(p));
}

class MadeByFfmpeg : public ::testing::TestWithParam<Made> {};

TEST_P(MadeByFfmpeg, EveryFrameAndSampleMatchesFfmpegsDecoders) {
    const Made& made = GetParam();
    test::TempDir dir;
    const auto avi_path = (dir / "made.avi").string();
    std::string make = fmt::format("-f lavfi -i {} ", made.source);
    if (made.audio)
        make += fmt::format("-f lavfi -i sine=frequency=440:sample_rate={} ", made.rate);
    // Both sources run without end: the frame limit stops the picture, and -shortest stops the
    // sine with it.
    make += fmt::format("-frames:v {} {} ", made.frames, made.encoder);
    if (made.audio) make += fmt::format("{} -shortest ", made.audio);
    ASSERT_TRUE(test::run_ffmpeg(make + avi_path)) << made.label;

    const auto video_path = (dir / "video.raw").string();
    const char* pix_fmt = made.raw == Raw::Rgb24 ? "rgb24" : "rgb555le";
    // passthrough keeps ffmpeg from dropping or repeating frames to hold a steady rate, which
    // would break the pairing by frame index below.
    ASSERT_TRUE(test::run_ffmpeg(fmt::format("-i {} -map 0:v -fps_mode passthrough -f rawvideo "
                                             "-pix_fmt {} {}",
                                             avi_path, pix_fmt, video_path)));
    auto file = read_file(avi_path);
    ASSERT_TRUE(file);
    auto raw = read_file(video_path);
    ASSERT_TRUE(raw);

    auto avi = parse_avi(std::move(*file));
    ASSERT_TRUE(avi) << avi.error().display();
    EXPECT_EQ(avi->codec, made.raw == Raw::Rgb24 ? VideoCodec::Cinepak : VideoCodec::Video1);
    EXPECT_EQ(avi->frames.size(), static_cast<std::size_t>(made.frames));

    VideoDecoder decoder(*avi);
    const std::size_t pixels = std::size_t{avi->width} * avi->height;
    const std::size_t frame_size = pixels * (made.raw == Raw::Rgb24 ? 3 : 2);
    // Guards the indexing in theirs(): past this point every pixel of every parsed frame has its
    // bytes in raw.
    ASSERT_EQ(raw->size(), frame_size * avi->frames.size());
    // One decoder takes the frames in order, since an inter frame leaves its skipped blocks as
    // earlier frames drew them.
    for (std::size_t f = 0; f < avi->frames.size(); ++f) {
        decode_frame(decoder, *frame_bytes(*avi, f));
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t expected = theirs(*raw, f * frame_size, i, made.raw);
            if (decoder.pixels[i] != expected) {
                FAIL() << made.label << ": frame " << f << " pixel (" << i % avi->width << ", "
                       << i / avi->width << ") is " << fmt::format("{:06x}", decoder.pixels[i])
                       << ", ffmpeg has " << fmt::format("{:06x}", expected);
            }
        }
    }

    if (!made.audio) {
        EXPECT_FALSE(avi->audio);
        return;
    }
    const auto audio_path = (dir / "audio.raw").string();
    // ffmpeg widens 8-bit sources to 16 bits here, so both sides compare as signed 16-bit samples.
    ASSERT_TRUE(test::run_ffmpeg(
        fmt::format("-i {} -map 0:a -f s16le -c:a pcm_s16le {}", avi_path, audio_path)));
    auto samples = read_file(audio_path);
    ASSERT_TRUE(samples);
    ASSERT_TRUE(avi->audio);
    EXPECT_EQ(avi->audio_rate, made.rate);
    EXPECT_EQ(avi->audio_channels, made.channels);
    ASSERT_EQ(avi->audio->size() * 2, samples->size());
    for (std::size_t i = 0; i < avi->audio->size(); ++i) {
        ASSERT_EQ((*avi->audio)[i], static_cast<std::int16_t>(le16(&(*samples)[2 * i])))
            << "sample " << i;
    }
}

// Test names may hold only letters, digits and underscores, so "video 1" becomes video1. Labels
// must still differ once stripped, because GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Encoders, MadeByFfmpeg, ::testing::ValuesIn(kMade), [](const auto& row) {
    std::string name;
    for (const char* c = row.param.label; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
});

} // namespace
} // namespace saltmarch
