// Films from the AVI writer and from ffmpeg's encoders: timing, drawing and
// sound through the product's mixer.

#include "formats/files.hpp"
#include "game/audio/video.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/audio_measure.hpp"
#include "tests/support/avi_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace saltmarch {
namespace {

using test::rgb555;

// An 8 x 8 Video 1 film whose frame i is one solid colour of green i + 1.
std::filesystem::path solid_film(const test::TempDir& dir, std::size_t frames,
                                 std::optional<std::uint32_t> micros = 100000) {
    // The default of 100000 microseconds a frame gives 10 frames a second. With no audio the film
    // can be opened without a mixer.
    test::AviMovie movie{.width = 8,
                         .height = 8,
                         .codec = "CRAM",
                         .micros_per_frame = micros,
                         .frames = {},
                         .audio = {}};
    for (std::size_t i = 0; i < frames; ++i) {
        test::Video1Writer writer;
        // Video 1 codes a picture in blocks of 4 x 4 pixels, so 8 x 8 pixels take four fills.
        for (int block = 0; block < 4; ++block)
            writer.fill(rgb555(0, static_cast<std::uint16_t>(i + 1), 0));
        movie.frames.push_back(writer.bytes());
    }
    const auto path = dir / "solid.avi";
    EXPECT_TRUE(write_file(path, test::write_avi(movie)));
    return path;
}

// Reads the top left pixel, enough for a film of solid colours. Green sits in bits 8 to 15, and
// the last shift goes from eight bits back to the five of rgb555: green 5 gives 5 whether it was
// widened to 40 or to 41. Five bits tell at most 31 frames apart.
std::uint32_t green_of(const Video& video) {
    return ((video.decoder.pixels.at(0) >> 8) & 0xFF) >> 3;
}

TEST(Video, AOneFrameFilmEndsInItsFirstCall) {
    test::TempDir dir;
    auto video = open_video(solid_film(dir, 1), nullptr, 1.0f);
    ASSERT_TRUE(video) << video.error().joined();
    EXPECT_FALSE(video->sound);
    // The call that decodes the last frame already returns false, even with no time passed, so a
    // caller must draw the picture after a false result too or it never shows this frame.
    EXPECT_FALSE(advance_video(*video, 0.0f));
    EXPECT_EQ(video->decoded, 1u);
}

TEST(Video, FramesFollowTimeEveryOneDecodedAndAStallCountsATenth) {
    test::TempDir dir;
    auto video = open_video(solid_film(dir, 20), nullptr, 1.0f);
    ASSERT_TRUE(video);
    struct Step {
        float dt;
        std::uint64_t decoded;
    };
    // 10 frames a second; the first is due at once.
    const Step steps[] = {{0.05f, 1}, {2.0f, 2}, {-1.0f, 2}, {std::nanf(""), 2},
                          {0.1f, 3},  {0.1f, 4}, {0.03f, 4}, {0.1f, 5}};
    // The clock runs 0.05, 0.15, 0.15, 0.15, 0.25, 0.35, 0.38 and 0.48 s: the 2 s step adds only
    // 0.1, and the negative and NaN steps add nothing. Frames fall due at 0, 0.1, 0.2 s and so on,
    // so 0.38 s still shows frame 4 and 0.48 s shows frame 5.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        EXPECT_TRUE(advance_video(*video, step.dt));
        EXPECT_EQ(video->decoded, step.decoded);
        // Frame n has green n, so this ties the counter to the picture really held by the decoder.
        EXPECT_EQ(green_of(*video), step.decoded);
    }
    int calls = 0;
    // 15 of the 20 frames are left. Fourteen calls return true and the fifteenth decodes frame 20
    // and returns false, hence 14 below; the tolerance of one allows for rounding in the summed
    // float times.
    while (advance_video(*video, 0.1f))
        ++calls;
    EXPECT_EQ(video->decoded, 20u);
    EXPECT_EQ(green_of(*video), 20u);
    EXPECT_NEAR(calls, 14, 1);
}

TEST(Video, NoMicrosecondsPerFrameCountAsOne) {
    test::TempDir dir;
    auto video = open_video(solid_film(dir, 20, 0), nullptr, 1.0f);
    ASSERT_TRUE(video);
    // At one microsecond a frame, 4 microseconds make the frames at 0, 1, 2, 3 and 4 due, so one
    // call decodes five. Zero taken as it stands would give no usable frame time.
    EXPECT_TRUE(advance_video(*video, 0.000004f));
    EXPECT_EQ(video->decoded, 5u);
}

TEST(Video, OpeningFailsWithWhatWasRead) {
    test::TempDir dir;
    const auto missing = dir / "missing.avi";
    auto absent = open_video(missing, nullptr, 1.0f);
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().plain(), "reading " + missing.string());
    const auto junk = dir / "junk.avi";
    // Just the four letters of the tag: the file can be read, but there is no film in it.
    ASSERT_TRUE(write_file(junk, std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
    auto invalid = open_video(junk, nullptr, 1.0f);
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error().plain(), "reading " + junk.string());
    // The outermost entry names the file, as for the missing one, and at least one more entry
    // below it must say what went wrong inside.
    EXPECT_GE(invalid.error().entries().size(), 2u);
}

// A 320 x 240 Video 1 film of ffmpeg's test picture with a 440 Hz tone at
// 22 050 Hz, 1 s long.
std::filesystem::path ffmpeg_film(const test::TempDir& dir, const char* codec) {
    const auto path = dir / "film.avi";
    // Ten frames at 10 a second match the 1 s limit put on the sound. The codec text goes in as
    // whole ffmpeg arguments, option name included, so a caller can choose the encoder.
    EXPECT_TRUE(test::run_ffmpeg(fmt::format(
        "-f lavfi -i testsrc=size=320x240:rate=10 -f lavfi -i sine=frequency=440:sample_rate=22050 "
        "-frames:v 10 {} -c:a pcm_s16le -ac 1 -t 1 {}",
        codec, path.string())));
    return path;
}

TEST(Video, DrawsScaledAndCentredBetweenBlackBars) {
    test::TempDir dir;
    auto video = open_video(ffmpeg_film(dir, "-c:v msvideo1"), nullptr, 1.0f);
    ASSERT_TRUE(video) << video.error().joined();
    ASSERT_TRUE(advance_video(*video, 0.35f));
    struct Row {
        std::uint32_t wc, hc, x0, y0, w, h;
        float s;
    };
    // The scale is the smaller of width / 320 and height / 240. For 1280 x 720 that is min(4, 3) =
    // 3, giving 960 x 720 with (1280 - 960) / 2 = 160 columns of bar on each side. For 320 x 100
    // the width is 133.3, cut to 133, and the left bar is 93.5, cut to 93.
    for (const Row row :
         {Row{800, 600, 0, 0, 800, 600, 2.5f}, Row{1280, 720, 160, 0, 960, 720, 3.0f},
          Row{320, 100, 93, 0, 133, 100, 100.0f / 240.0f}}) {
        SCOPED_TRACE(row.wc);
        Canvas canvas = make_canvas(row.wc, row.hc);
        // A colour other than black, so that the bars pass only if the drawing paints them.
        std::ranges::fill(canvas.pixels, 0xABCDEFu);
        draw_video_frame(*video, canvas);
        for (std::uint32_t y = 0; y < row.hc; ++y)
            for (std::uint32_t x = 0; x < row.wc; ++x) {
                const bool inside =
                    x >= row.x0 && x < row.x0 + row.w && y >= row.y0 && y < row.y0 + row.h;
                std::uint32_t expected = 0;
                if (inside) {
                    // Nearest source pixel by cutting off the fraction: at scale 2.5, column 799
                    // gives 319.6 and so 319. The limit keeps a rounded-up quotient from reading
                    // past the row.
                    const auto sx = std::min<std::uint32_t>(
                        static_cast<std::uint32_t>(static_cast<float>(x - row.x0) / row.s), 319);
                    const auto sy = std::min<std::uint32_t>(
                        static_cast<std::uint32_t>(static_cast<float>(y - row.y0) / row.s), 239);
                    expected = video->decoder.pixels[sy * 320 + sx];
                }
                // Stops at the first wrong pixel, since one shifted row would otherwise report
                // hundreds of thousands.
                ASSERT_EQ(canvas.pixels[y * row.wc + x], expected) << x << ", " << y;
            }
    }
}

TEST(Video, TheSoundPlaysAtItsVolumeAndStopsWithTheFilm) {
    test::TempDir dir;
    auto mixer = Mixer::make();
    std::optional<Video> video;
    {
        // The inner block destroys the moved-from result, so `video` is the only owner left. The
        // sound has to survive that move, and the later reset has to be what ends it.
        auto opened = open_video(ffmpeg_film(dir, "-c:v cinepak"), mixer.get(), 0.5f);
        ASSERT_TRUE(opened) << opened.error().joined();
        video = std::move(*opened);
    }
    ASSERT_TRUE(video->sound);
    EXPECT_EQ(video->sound->volume(), 0.5f);
    const auto m = test::measure_audio(test::mix_on_thread(*mixer, 22050));
    // The film has one channel, so the same 440 Hz must appear left and right. A sine's RMS is its
    // amplitude over the square root of 2: 0.5 * 0.125 / 1.414 is about 0.044.
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->peak.left, 440.0, 2.0);
    EXPECT_NEAR(m->peak.right, 440.0, 2.0);
    // ffmpeg's sine has an amplitude of 1/8.
    EXPECT_NEAR(m->rms.left, 0.5 * 0.125 / std::numbers::sqrt2, 0.002);
    // Destroying the film must take its sound off the mixer, which itself lives on and is mixed
    // again below.
    video.reset();
    const auto after = test::mix_on_thread(*mixer, test::kCallbackFrames);
    // Exact zeros are expected: no tail of the tone may reach the next callback.
    for (const float sample : after)
        ASSERT_EQ(sample, 0.0f);
}

TEST(Video, WithoutAFreeSinkTheOpenFails) {
    test::TempDir dir;
    const auto path = ffmpeg_film(dir, "-c:v msvideo1");
    auto mixer = Mixer::make();
    std::vector<Sink> hogs;
    // Takes sinks until the mixer refuses. They are kept in the vector because a destroyed sink
    // would no longer occupy its place.
    while (auto sink = mixer->create_sink())
        hogs.push_back(std::move(*sink));
    auto video = open_video(path, mixer.get(), 1.0f);
    ASSERT_FALSE(video);
    EXPECT_EQ(video.error().joined(), "no free sink");
    // A silent film needs no sink.
    EXPECT_TRUE(open_video(solid_film(dir, 2), mixer.get(), 1.0f));
}

} // namespace
} // namespace saltmarch
