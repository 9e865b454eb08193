// What a player waits through before the first picture: the program's
// start-up on the synthetic world up to the main menu drawn at 1280 x 720
// and written as a PNG, as `--screenshot --menu-shot main` does it. The
// target is under 1 s in a release build.

#include "game/app/app.hpp"
#include "game/app/screenshots.hpp"
#include "game/app/start_up.hpp"
#include "game/app/startup/args.hpp"
#include "game/app/startup/rgb_png.hpp"
#include "game/platform/dialogs.hpp"
#include "game/platform/folders.hpp"
#include "game/saved/save_game.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace saltmarch;

// The synthetic world, the temporary folder and the parsed arguments are made once, outside the
// timing. Each pass then runs start_up, make_app, menu_shot and write_rgb_png in that order, each
// taking what the one before it produced. All passes use the same folders, so files left by one
// are there for the next.
void BM_MenuShotStart(benchmark::State& state) {
    const test::SyntheticGame world;
    const test::TempDir home;
    // Named strings, because argv keeps only their c_str pointers: temporaries would leave it
    // dangling.
    const std::string data = world.dir().string();
    const std::string png = (home / "menu.png").string();
    const char* argv[] = {"saltmarch",   "--data", data.c_str(),   "--window", "1280x720",
                          "--menu-shot", "main",   "--screenshot", png.c_str()};
    // Collect what the program would print, which keeps it out of the benchmark's own report.
    std::ostringstream out, err;
    auto parsed = parse_args(static_cast<int>(std::size(argv)), argv, out, err);
    if (!std::holds_alternative<Args>(parsed)) {
        state.SkipWithError("the arguments do not parse");
        return;
    }
    const Args args = std::get<Args>(parsed);
    const PlatformPlaces places{
        .config_home = home / "config", .data_home = home / "data", .executable = std::nullopt};
    for (auto _ : state) {
        ScriptedDialogs dialogs;
        // Success has two layers: the start-up must not fail, and its outcome must be Prepared and
        // not another alternative. Both are checked before std::get, which would throw on the
        // wrong one.
        auto started = start_up(args, {dialogs, places, out, err});
        if (!started || !std::holds_alternative<Prepared>(*started)) {
            state.SkipWithError("the start-up failed");
            return;
        }
        // Moved out so that its data and missions can be handed on to make_app without a copy.
        Prepared prepared = std::move(std::get<Prepared>(*started));
        auto app =
            make_app(std::move(prepared.data), std::move(prepared.missions), prepared.selected,
                     prepared.view, menu_shot_options(args), nullptr, true, real_services());
        if (!app) {
            state.SkipWithError("the application record was not made");
            return;
        }
        // 921,600 pixels, matching both the --window argument and the size given to write_rgb_png;
        // the three must change together.
        std::vector<std::uint32_t> frame(std::size_t{1280} * 720, 0);
        // The || stops at the first failure, so a PNG is written only from a menu that was drawn.
        // Each pass writes to the same path.
        if (!menu_shot(**app, "main", frame) || !write_rgb_png(png, 1280, 720, frame, out)) {
            state.SkipWithError("the menu was not drawn or written");
            return;
        }
        // Emptied so that the collected text does not grow from pass to pass.
        out.str({});
    }
}

} // namespace

BENCHMARK(BM_MenuShotStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
