// The game's real loop in a real SDL window on a synthetic world, for the
// window test: SIGUSR1 stops the clock and writes the next frame it shows as
// a PNG with a line of what the application saw; SIGUSR2 lets the clock run
// again; SIGINT closes the window as the window manager would.
//
//   app_window_driver <data folder> <out folder>

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/event_loop.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/screen_layout.hpp"
#include "game/saved/save_game.hpp"
#include "tests/support/png_writer.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>

namespace {

std::atomic<int> dump_requests{0};
std::atomic<bool> run_again{false};

void on_usr1(int) {
    dump_requests.fetch_add(1);
}
void on_usr2(int) {
    run_again.store(true);
}

std::uint64_t steady_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// The SDL window, with what it last showed kept for the dumps.
class KeptWindow final : public saltmarch::Window {
public:
    explicit KeptWindow(std::unique_ptr<saltmarch::Window> inner) : inner_(std::move(inner)) {}
    saltmarch::WindowSize size() const override { return inner_->size(); }
    void resize(saltmarch::WindowSize s) override { inner_->resize(s); }
    void present(saltmarch::FramePixels frame) override {
        inner_->present(frame);
        last.assign(frame.pixels.begin(), frame.pixels.end());
        width = frame.width;
        height = frame.height;
        ++presents;
    }
    std::optional<saltmarch::LentFrame> lend_frame(saltmarch::WindowSize s) override {
        return inner_->lend_frame(s);
    }
    void hide_pointer(bool hidden) override { inner_->hide_pointer(hidden); }
    bool wait_event(std::uint32_t ms) override {
        const std::uint64_t before = steady_ns();
        const bool woken = inner_->wait_event(ms);
        waited_ns += steady_ns() - before;
        return woken;
    }
    std::vector<saltmarch::WindowEvent> poll_events() override { return inner_->poll_events(); }
    void set_title(const std::string& t) override { inner_->set_title(t); }
    bool fullscreen() const override { return inner_->fullscreen(); }
    void set_fullscreen(bool on) override { inner_->set_fullscreen(on); }

    std::vector<std::uint32_t> last;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t presents = 0;
    // Time spent asleep in the loop's waits: the rest is the loop's own work,
    // or the machine keeping it from running.
    std::uint64_t waited_ns = 0;

private:
    std::unique_ptr<saltmarch::Window> inner_;
};

} // namespace

int main(int argc, char** argv) {
    using namespace saltmarch;
    if (argc != 3) {
        std::cerr << "usage: app_window_driver <data folder> <out folder>\n";
        return 2;
    }
    const std::filesystem::path out = argv[2];
    auto data = open_game_data(argv[1]);
    if (!data) {
        std::cerr << ErrorChain(data.error()).joined() << "\n";
        return 1;
    }
    auto missions = list_missions(*data);
    if (!missions) return 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < missions->size(); ++i)
        if ((*missions)[i] == "two_sides") start = i;

    AppServices services = real_services();
    // The clock stands still from a dump request until SIGUSR2, so that the
    // frame written and the frame grabbed from the screen are one picture.
    std::uint64_t frozen_at = 0;
    std::uint64_t held = 0;
    bool frozen = false;
    std::uint64_t frozen_presents = 0;
    KeptWindow* kept = nullptr;
    App* running = nullptr;
    int dumped = 0;
    const std::uint64_t started = steady_ns();
    services.monotonic_ns = [&]() -> std::uint64_t {
        const std::uint64_t now = steady_ns();
        if (run_again.exchange(false) && frozen) {
            held += now - frozen_at;
            frozen = false;
        }
        if (!frozen && dump_requests.load() > dumped) {
            frozen = true;
            frozen_at = now;
            frozen_presents = kept ? kept->presents : 0;
        }
        // A frame shown after the clock stopped is the one to keep.
        if (frozen && kept && running && kept->presents > frozen_presents + 1 &&
            dump_requests.load() > dumped) {
            ++dumped;
            test::write_png(out / fmt::format("frame_{}.png", dumped), kept->width, kept->height,
                            kept->last);
            const ScreenLayout layout = app_layout(running->front, running->game,
                                                   frame_size(running->win, running->start_options),
                                                   running->game.bar_hidden);
            std::ofstream(out / fmt::format("frame_{}.txt", dumped))
                << kept->width << " " << kept->height << " "
                << (running->win.pointer ? running->win.pointer->x : -1.0) << " "
                << (running->win.pointer ? running->win.pointer->y : -1.0) << " " << layout.bar_x
                << " " << kept->presents << " " << (now - started) / 1'000'000 << " "
                << kept->waited_ns / 1'000'000 << "\n";
            std::ofstream(out / fmt::format("frame_{}.done", dumped)) << "\n";
        }
        return (frozen ? frozen_at : now) - held;
    };
    services.open_window =
        [&](const WindowOptions& options) -> std::expected<std::unique_ptr<Window>, std::string> {
        auto window = open_window(options);
        if (!window) return std::unexpected(window.error());
        auto wrapped = std::make_unique<KeptWindow>(std::move(*window));
        kept = wrapped.get();
        return wrapped;
    };
    StartOptions options;
    options.window_size = WindowSize{640, 480};
    options.intro = false;
    options.mute = true;
    auto app = make_app(std::make_unique<GameData>(std::move(*data)), *missions, start, View{},
                        options, nullptr, false, std::move(services));
    if (!app) {
        std::cerr << app.error().joined() << "\n";
        return 1;
    }
    running = app->get();
    std::signal(SIGUSR1, on_usr1);
    std::signal(SIGUSR2, on_usr2);
    std::ofstream(out / "ready") << "\n";
    run_event_loop(**app);
    if ((*app)->win.loop_error) {
        std::cerr << *(*app)->win.loop_error << "\n";
        return 1;
    }
    return 0;
}
