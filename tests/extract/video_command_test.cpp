/*
 * Runs run_video on two small AVI files made by ffmpeg and checks the names of the written PNGs,
 * the summary text, the pixels of one frame and the error messages. The fixture makes both films
 * once for the suite, so tests read them from its shared folder and write into folders of their
 * own. Expected values come from the ffmpeg arguments, from parse_avi or from ffmpeg's own
 * decoding, so a change to those arguments changes what the tests must expect.
 */
#include "extract/video_command.hpp"
#include "formats/avi.hpp"
#include "formats/files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace saltmarch::extract {
namespace {

namespace fs = std::filesystem;

// Frame numbers are padded to five digits: stem intro and frame 50 give intro_00050.png. A set
// keeps the order of the frames out of the comparison.
std::set<std::string> numbered(const std::string& stem, std::initializer_list<int> frames) {
    std::set<std::string> out;
    for (int j : frames)
        out.insert(fmt::format("{}_{:05}.png", stem, j));
    return out;
}

class VideoCommand : public ::testing::Test {
protected:
    // googletest calls this once, before the suite's first test. The frames of intro.avi are
    // numbered 0 to 119, which the steps below rely on. With -g 30, key frames are asked for 30
    // apart, so frame 50 falls between two of them.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        ASSERT_TRUE(test::run_ffmpeg(fmt::format(
            "-f lavfi -i testsrc=size=32x24:rate=15 -f lavfi -i "
            "sine=frequency=300:sample_rate=22050 "
            "-frames:v 120 -c:v cinepak -max_strips 1 -g 30 -c:a pcm_s16le -ac 1 -shortest {}",
            (*dir_ / "intro.avi").string())));
        ASSERT_TRUE(test::run_ffmpeg(
            fmt::format("-f lavfi -i testsrc=size=16x16:rate=10 -frames:v 3 -c:v cinepak {}",
                        (*dir_ / "quiet.avi").string())));
    }
    static void TearDownTestSuite() { delete dir_; }
    static test::TempDir* dir_;
};
test::TempDir* VideoCommand::dir_ = nullptr;

TEST_F(VideoCommand, StepsNameTheWrittenFrames) {
    struct Case {
        const char* label;
        std::uint64_t every;
        std::set<std::string> want;
    };
    const std::vector<Case> cases = {
        {"default step", 50, numbered("intro", {0, 50, 100})},
        {"step 0 is every frame", 0, {}},
        {"step larger than the video", 1000, numbered("intro", {0})},
        {"step 7", 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir out_dir;
        // Neither folder exists yet, so run_video has to create both levels.
        const fs::path out = out_dir / "frames" / "deep";
        std::ostringstream text;
        ASSERT_TRUE(run_video({*dir_ / "intro.avi", out, c.every}, text));
        const auto written = test::files_in(out);
        if (!c.want.empty()) {
            EXPECT_EQ(written, c.want);
        } else {
            // An empty want means the files are counted instead of listed. Step 7 gives 119 / 7 +
            // 1 = 18 files, the last for frame 119; step 0 counts as 1 and gives 120.
            const int step = c.every == 0 ? 1 : static_cast<int>(c.every);
            EXPECT_EQ(written.size(), static_cast<std::size_t>((119 / step) + 1));
            EXPECT_TRUE(written.count(fmt::format("intro_{:05}.png", 119 - 119 % step)));
        }
    }
}

TEST_F(VideoCommand, SummaryLine) {
    auto bytes = read_file(*dir_ / "intro.avi");
    ASSERT_TRUE(bytes);
    auto avi = parse_avi(*bytes);
    ASSERT_TRUE(avi);
    ASSERT_TRUE(avi->audio);
    test::TempDir out;
    std::ostringstream text;
    const fs::path path = *dir_ / "intro.avi";
    ASSERT_TRUE(run_video({path, out.path(), 50}, text));
    // The frame time is taken from the parsed file, because 15 frames a second is no whole number
    // of microseconds (1000000 / 15 = 66666.67). For quiet.avi, 10 frames a second is exactly
    // 100000.
    EXPECT_EQ(text.str(), fmt::format("{}: 32x24, 120 frames at {} us, 22050 Hz x1, {} samples\n",
                                      path.string(), avi->micros_per_frame, avi->audio->size()));
    // Eight seconds at 22050 Hz are about 176400 samples; the loose bound only shows that the
    // sound was not cut short.
    EXPECT_GT(avi->audio->size(), 100000u);

    std::ostringstream quiet;
    const fs::path quiet_path = *dir_ / "quiet.avi";
    ASSERT_TRUE(run_video({quiet_path, out.path(), 1}, quiet));
    EXPECT_EQ(quiet.str(),
              fmt::format("{}: 16x16, 3 frames at 100000 us, no sound\n", quiet_path.string()));
}

TEST_F(VideoCommand, WrittenFrameMatchesFfmpegsDecoding) {
    test::TempDir out;
    std::ostringstream text;
    ASSERT_TRUE(run_video({*dir_ / "intro.avi", out.path(), 50}, text));
    // ffmpeg's own decoding of frame 50, as PNG, next to ours, both read by PIL.
    ASSERT_TRUE(test::run_ffmpeg(fmt::format("-i {} -vf 'select=eq(n\\,50)' -frames:v 1 {}",
                                             (*dir_ / "intro.avi").string(),
                                             (out / "theirs.png").string())));
    // Only ffmpeg's image is converted to RGBA. Ours must have that mode already, or the script
    // exits with 1 even if the colours agree.
    const std::string compare =
        fmt::format("/usr/bin/python3 -c \"from PIL import Image; import sys; "
                    "a=Image.open('{}'); b=Image.open('{}').convert('RGBA'); "
                    "sys.exit(0 if a.mode=='RGBA' and a.tobytes()==b.tobytes() else 1)\"",
                    (out / "intro_00050.png").string(), (out / "theirs.png").string());
    EXPECT_EQ(test::run_command(compare), 0);
}

TEST_F(VideoCommand, Failures) {
    test::TempDir out;
    std::ostringstream text;
    auto missing = run_video({out / "none.avi", out / "o", 1}, text);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              "I/O error: " + (out / "none.avi").string() + ": No such file or directory");
    // The input is read before the output folder is made, so a missing film leaves no folder
    // behind.
    EXPECT_FALSE(fs::exists(out / "o"));

    // A frame that cannot be written whole is not left under its name.
    fs::create_directories(out / "full");
    // Writes to /dev/full fail with "No space left on device". The link sits at the temporary name
    // a frame is written to, so the first frame fails while the error still gives its final name.
    fs::create_symlink("/dev/full", out / "full" / ".intro_00000.png.partial");
    auto full = run_video({*dir_ / "intro.avi", out / "full", 1}, text);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().message,
              (out / "full" / "intro_00000.png").string() + ": No space left on device");
    // Empty means that the temporary name is gone as well, not just that the final one was never
    // made.
    EXPECT_TRUE(fs::is_empty(out / "full"));

    ASSERT_TRUE(write_file(out / "bad.avi", std::vector<std::uint8_t>(64, 'x')));
    auto bad = run_video({out / "bad.avi", out / "o", 1}, text);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message,
              (out / "bad.avi").string() + ": invalid AVI: not a RIFF AVI file");
    // The three failed runs share this stream, so none of them may print a summary.
    EXPECT_TRUE(text.str().empty());
}

} // namespace
} // namespace saltmarch::extract
