// The window in a virtual X display of its own: what it shows is grabbed
// with ffmpeg's x11grab and compared pixel for pixel with what was presented.

#include "formats/files.hpp"
#include "game/platform/window.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;

bool inside_display() {
    const char* flag = std::getenv("SALTMARCH_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

std::vector<std::uint32_t> pattern(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            pixels.push_back((((x * 7) & 255) << 16) | (((y * 5) & 255) << 8) | ((x + y) & 255));
    return pixels;
}

// The whole virtual screen as 0RGB pixels.
std::vector<std::uint32_t> grab_screen(const std::filesystem::path& dir) {
    const auto out = dir / "screen.rgb";
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return {};
    if (!test::run_ffmpeg(
            fmt::format("-f x11grab -video_size {}x{} -i '{}' -frames:v 1 -f rawvideo "
                        "-pix_fmt rgb24 '{}'",
                        kScreenWidth, kScreenHeight, display, out.string())))
        return {};
    auto bytes = read_file(out);
    if (!bytes || bytes->size() != std::size_t{3} * kScreenWidth * kScreenHeight) return {};
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i < bytes->size(); i += 3)
        pixels.push_back((std::uint32_t{(*bytes)[i]} << 16) |
                         (std::uint32_t{(*bytes)[i + 1]} << 8) | (*bytes)[i + 2]);
    return pixels;
}

// The screen's rectangle at (x, y).
std::vector<std::uint32_t> region(const std::vector<std::uint32_t>& screen, std::uint32_t x,
                                  std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = y; r < y + h; ++r)
        for (std::uint32_t c = x; c < x + w; ++c)
            out.push_back(screen[c + r * kScreenWidth]);
    return out;
}

// Lets the server take what was sent before the screen is grabbed. The
// events are taken by the window itself, as the program's loop takes them:
// one that says the window was shown or exposed again must reach it, or it
// would send the next frame as if the screen still held the last.
void settle(Window& window) {
    window.poll_events();
    window.wait_event(100);
    window.poll_events();
}

std::size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Outside the virtual display the test runs itself inside one.
TEST(Window, ShowsExactlyWhatWasPresented) {
    if (!inside_display()) {
        SALTMARCH_NEED_ORACLE(std::filesystem::exists("/usr/bin/xvfb-run") &&
                                  std::filesystem::exists("/usr/bin/ffmpeg"),
                              "xvfb xauth ffmpeg");
        const std::string command =
            fmt::format("SALTMARCH_XVFB=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "
                        "LSAN_OPTIONS=suppressions='{}/tests/lsan_display.supp' "
                        "timeout 120 "
                        "/usr/bin/xvfb-run -a -n $((100 + $$ % 20000)) -s '-screen 0 {}x{}x24' "
                        "'{}' --gtest_filter='Window.*'",
                        SALTMARCH_SOURCE_DIR, kScreenWidth, kScreenHeight,
                        std::filesystem::read_symlink("/proc/self/exe").string());
        EXPECT_EQ(test::run_command(command), 0);
        return;
    }
    test::TempDir dir;
    auto opened = open_window({.title = "saltmarch window test",
                               .width = 320,
                               .height = 200,
                               .mode = WindowMode::Borderless,
                               .min_width = 64,
                               .min_height = 48,
                               .within_display = false});
    ASSERT_TRUE(opened) << opened.error();
    Window& window = **opened;
    EXPECT_EQ(window.size(), (WindowSize{320, 200}));
    window.hide_pointer(true);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(SDL_GetWindowFromID(1), &x, &y);
    const auto left = static_cast<std::uint32_t>(x);
    const auto top = static_cast<std::uint32_t>(y);
    SCOPED_TRACE(fmt::format("the window at ({}, {})", left, top));

    const std::vector<std::uint32_t> canvas = pattern(320, 200);
    window.present({canvas, 320, 200});
    settle(window);
    window.present({canvas, 320, 200});
    settle(window);
    std::vector<std::uint32_t> screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty()) << "x11grab failed";
    EXPECT_EQ(differing(region(screen, left, top, 320, 200), canvas), 0u);

    // A frame that differs from the last in a band of rows shows whole; the
    // same frame again leaves it shown.
    std::vector<std::uint32_t> changed = canvas;
    for (std::uint32_t r = 70; r < 90; ++r)
        for (std::uint32_t c = 0; c < 320; ++c)
            changed[c + r * 320] ^= 0x00FFFFFFU;
    window.present({changed, 320, 200});
    window.present({changed, 320, 200});
    settle(window);
    screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(differing(region(screen, left, top, 320, 200), changed), 0u);

    // Drawn in the window's own memory: shown as drawn, also when the
    // memory is written again after the present (as the pointer is taken
    // off the frame). Another size is not lent.
    EXPECT_FALSE(window.lend_frame({321, 200}));
    auto lent = window.lend_frame({320, 200});
    ASSERT_TRUE(lent) << "no 0RGB surface of the window's size";
    ASSERT_EQ(lent->pixels.size(), std::size_t{320} * 200);
    const std::vector<std::uint32_t> drawn = pattern(320, 200);
    std::ranges::copy(drawn, lent->pixels.begin());
    window.present({lent->pixels, 320, 200});
    std::ranges::fill(lent->pixels.subspan(0, 320), 0U);
    settle(window);
    screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(differing(region(screen, left, top, 320, 200), drawn), 0u);
    auto same = window.lend_frame({320, 200});
    ASSERT_TRUE(same);
    EXPECT_FALSE(same->fresh);
    EXPECT_EQ(same->pixels.data(), lent->pixels.data());

    // Smaller now: the same canvas shows its overlap.
    window.resize({200, 120});
    settle(window);
    ASSERT_EQ(window.size(), (WindowSize{200, 120}));
    window.present({canvas, 320, 200});
    settle(window);
    screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty());
    const WindowSize small{200, 120};
    EXPECT_EQ(
        differing(region(screen, left, top, 200, 120), frame_on_window({canvas, 320, 200}, small)),
        0u);

    // The memory lent at the new size is new, and a frame drawn in it shows
    // whole.
    auto smaller = window.lend_frame(small);
    ASSERT_TRUE(smaller);
    EXPECT_TRUE(smaller->fresh);
    ASSERT_EQ(smaller->pixels.size(), std::size_t{200} * 120);
    const std::vector<std::uint32_t> little_frame = pattern(200, 120);
    std::ranges::copy(little_frame, smaller->pixels.begin());
    window.present({smaller->pixels, 200, 120});
    settle(window);
    screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(differing(region(screen, left, top, 200, 120), little_frame), 0u);

    // A canvas smaller than the window: black beside and below it.
    const std::vector<std::uint32_t> little = pattern(50, 30);
    window.present({little, 50, 30});
    settle(window);
    screen = grab_screen(dir.path());
    ASSERT_FALSE(screen.empty());
    const std::vector<std::uint32_t> laid = frame_on_window({little, 50, 30}, small);
    EXPECT_EQ(laid[49], little[49]);
    EXPECT_EQ(laid[50], 0u);
    EXPECT_EQ(differing(region(screen, left, top, 200, 120), laid), 0u);
}

TEST(Window, WaitWithoutEventsTakesItsTime) {
    if (!inside_display()) GTEST_SKIP() << "runs inside the virtual display of the test above";
    auto opened = open_window({.title = "saltmarch wait test", .width = 64, .height = 48});
    ASSERT_TRUE(opened) << opened.error();
    Window& window = **opened;
    auto clock = steady_clock();
    // A new window still hears of itself for a while (shown, exposed, the
    // focus it gains some time after), later on a loaded machine: a wait
    // an event ends says nothing of a wait without one, so the window is
    // waited on again until one passes without an event.
    bool quiet = false;
    for (int attempt = 0; attempt < 50 && !quiet; ++attempt) {
        window.poll_events();
        const std::uint64_t start = clock->now_ms();
        quiet = !window.wait_event(16);
        if (quiet) {
            EXPECT_GE(clock->now_ms() - start, 16u);
        }
    }
    EXPECT_TRUE(quiet) << "every wait of 50 was ended by an event";
}

TEST(NullWindow, KeepsTheOverlap) {
    FakeClock clock;
    NullWindow window({4, 3}, &clock);
    const std::vector<std::uint32_t> frame = pattern(3, 2);
    window.present({frame, 3, 2});
    EXPECT_EQ(window.presents, 1u);
    EXPECT_EQ(window.shown, (std::vector<std::uint32_t>{frame[0], frame[1], frame[2], 0, frame[3],
                                                        frame[4], frame[5], 0, 0, 0, 0, 0}));
    // A frame with fewer pixels than it says shows nothing.
    window.present({std::span(frame).first(5), 3, 2});
    EXPECT_EQ(window.presents, 1u);
    window.resize({0, 0});
    window.present({frame, 3, 2});
    EXPECT_EQ(window.presents, 1u);
    window.resize({2, 1});
    window.present({frame, 3, 2});
    EXPECT_EQ(window.shown, (std::vector<std::uint32_t>{frame[0], frame[1]}));
    window.hide_pointer(true);
    EXPECT_TRUE(window.pointer_hidden);
    EXPECT_FALSE(window.wait_event(16));
    EXPECT_EQ(clock.now_ms(), 16u);
}

// Its own memory for a frame of its size, the same from lend to lend; new
// memory of unknown pixels after a resize; none for another size or while
// it does not lend. What is drawn there is what a present of it shows.
TEST(NullWindow, LendsMemoryOfItsOwnForAFrameOfItsSize) {
    NullWindow window({3, 2});
    EXPECT_FALSE(window.lend_frame({2, 2}));
    auto lent = window.lend_frame({3, 2});
    ASSERT_TRUE(lent);
    EXPECT_TRUE(lent->fresh);
    ASSERT_EQ(lent->pixels.size(), 6u);
    const std::vector<std::uint32_t> frame = pattern(3, 2);
    std::ranges::copy(frame, lent->pixels.begin());
    auto again = window.lend_frame({3, 2});
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->fresh);
    EXPECT_EQ(again->pixels.data(), lent->pixels.data());
    window.present({again->pixels, 3, 2});
    EXPECT_EQ(window.shown, frame);
    EXPECT_EQ(window.presents, 1u);

    window.resize({3, 2});
    auto renewed = window.lend_frame({3, 2});
    ASSERT_TRUE(renewed);
    EXPECT_TRUE(renewed->fresh);
    EXPECT_TRUE(std::ranges::all_of(
        renewed->pixels, [](std::uint32_t p) { return p == NullWindow::kUnknownPixel; }));
    window.lends = false;
    EXPECT_FALSE(window.lend_frame({3, 2}));
    window.lends = true;
    window.resize({0, 0});
    EXPECT_FALSE(window.lend_frame({0, 0}));
}

} // namespace
} // namespace saltmarch
