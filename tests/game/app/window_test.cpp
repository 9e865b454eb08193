// The application's own loop in a real SDL window under Xvfb, on the
// synthetic world: the picture on the screen is the frame the loop drew, the
// pointer and the size follow xdotool (the picture whole after a resize),
// SIGINT ends it cleanly, and the loop keeps to about sixty frames a second.

#include "tests/support/run_tool.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace saltmarch {
namespace {

struct Seen {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double pointer_x = 0.0;
    double pointer_y = 0.0;
    float bar_x = 0.0F;
    std::uint64_t presents = 0;
    std::uint64_t ms = 0;
    std::uint64_t waited_ms = 0;
};

Seen seen(const std::filesystem::path& path) {
    Seen s;
    std::ifstream(path) >> s.width >> s.height >> s.pointer_x >> s.pointer_y >> s.bar_x >>
        s.presents >> s.ms;
    return s;
}

bool have(const char* tool) {
    return test::run_command(fmt::format("command -v {} >/dev/null 2>&1", tool)) == 0;
}

TEST(RealWindow, ShowsTheLoopsFramesFollowsThePointerAndTheSizeAndEndsOnSigint) {
    SALTMARCH_NEED_ORACLE(have("xvfb-run") && have("xauth") && have("xdotool") && have("ffmpeg") &&
                              std::filesystem::exists("/usr/bin/python3"),
                          "xvfb xauth xdotool ffmpeg python3-pil");
    test::TempDir dir;
    const auto data = dir / "data";
    const auto out = dir / "out";
    test::world_to_write_in(data);
    std::filesystem::create_directories(out);
    const int status = test::run_command(
        fmt::format("SDL_VIDEODRIVER=x11 LSAN_OPTIONS=suppressions='{}/tests/lsan_display.supp' "
                    "timeout 120 xvfb-run -a -n $((100 + $$ % 20000)) -s '-screen 0 1280x1024x24' "
                    "{} {} {} {} >{} 2>&1",
                    SALTMARCH_SOURCE_DIR, SALTMARCH_WINDOW_SESSION, SALTMARCH_WINDOW_DRIVER,
                    data.string(), out.string(), (out / "session.log").string()));
    std::ifstream failure(out / "failure");
    std::string why((std::istreambuf_iterator<char>(failure)), {});
    std::ifstream log(out / "driver.log");
    std::string printed((std::istreambuf_iterator<char>(log)), {});
    ASSERT_EQ(status, 0) << why << printed;

    // The screen shows exactly the frame the loop presented, and after the
    // resize the whole of the larger frame.
    const auto same = [&](int n) {
        return test::tool_output(fmt::format(
            "/usr/bin/python3 -c \"from PIL import Image, ImageChops; import sys; "
            "a=Image.open(sys.argv[1]).convert('RGB'); b=Image.open(sys.argv[2]).convert('RGB'); "
            "print(a.size, b.size, ImageChops.difference(a, b).getbbox())\" '{}' '{}'",
            (out / fmt::format("frame_{}.png", n)).string(),
            (out / fmt::format("grab_{}.png", n)).string()));
    };
    EXPECT_EQ(same(1), "(640, 480) (640, 480) None\n");
    EXPECT_EQ(same(3), "(900, 600) (900, 600) None\n");

    const Seen first = seen(out / "frame_1.txt");
    EXPECT_EQ(first.pointer_x, 200.0);
    EXPECT_EQ(first.pointer_y, 150.0);
    const Seen moved = seen(out / "frame_2.txt");
    EXPECT_EQ(moved.pointer_x, 400.0);
    EXPECT_EQ(moved.pointer_y, 300.0);
    // The control bar keeps to the right edge of the larger window.
    const Seen resized = seen(out / "frame_3.txt");
    EXPECT_EQ(resized.width, 900U);
    EXPECT_EQ(resized.height, 600U);
    EXPECT_FLOAT_EQ(resized.bar_x, 900.0F - 208.0F);
    EXPECT_FLOAT_EQ(first.bar_x, 640.0F - 208.0F * 0.8F);

    const Seen later = seen(out / "frame_4.txt");
    const double fps = static_cast<double>(later.presents - resized.presents) * 1000.0 /
                       static_cast<double>(later.ms - resized.ms);
    EXPECT_LE(fps, 65.0);
    // The loop sleeps only for what is left of a frame's period after its
    // work: a sanitised build can take longer than the period to draw a frame,
    // and then the loop must not wait at all. Only a machine busier than its
    // cores wakes a sleeper late enough to miss by more than a few ms.
    const double frames = static_cast<double>(later.presents - resized.presents);
    const double period_ms = static_cast<double>(later.ms - resized.ms) / frames;
    const double waited_ms = static_cast<double>(later.waited_ms - resized.waited_ms) / frames;
    const double busy_ms = period_ms - waited_ms;
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    RecordProperty("frame", fmt::format("{:.1f} ms, {:.1f} ms of it at work", period_ms, busy_ms));
    if (load < static_cast<double>(std::thread::hardware_concurrency())) {
        EXPECT_LE(period_ms, std::max(16.0, busy_ms) + 6.0) << busy_ms << " ms of work a frame";
        if (busy_ms < 8.0) {
            EXPECT_GE(fps, 50.0);
        }
    }

    std::ifstream status_file(out / "status");
    int exit_status = -1;
    status_file >> exit_status;
    EXPECT_EQ(exit_status, 0) << printed;
}

} // namespace
} // namespace saltmarch
