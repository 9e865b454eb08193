// Prints one check value per line for the harness's standard script (or,
// with a second argument "long", for the long run's script, or with "brain"
// for the long run of a mission with a brain, or with "computers" for the
// computer players' match), so that two
// processes (or two builds) can be compared line by line. With the argument
// "--compiler" it prints the name of the compiler that built it, so that a
// comparison knows which builds it has seen.

#include "game/scene/script/registry.hpp"
#include "tests/support/computer_match.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/text.hpp"
#include "tests/support/tick_script.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    using namespace saltmarch;
    if (argc > 1 && std::string_view(argv[1]) == "--compiler") {
#if defined(__clang__)
        std::printf("clang %s\n", __clang_version__);
#elif defined(__GNUC__)
        std::printf("gcc %s\n", __VERSION__);
#else
        std::printf("unknown\n");
#endif
        return 0;
    }
    std::uint32_t turns =
        argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 40;
    SpriteTables sprites{};
    if (argc > 2 && std::string_view(argv[2]) == "brain") {
        test::SyntheticGame game(test::brain_run_text(), {}, test::brain_run_mission);
        const MissionScript script = test::brain_run_script();
        ScriptOverride active(test::brain_run_mission, script);
        Scene scene = test::world_scene(game, sprites, test::brain_run_mission);
        const auto orders = test::brain_run_orders(scene);
        test::TurnRun run = test::run_turns(scene, orders, turns, 0, game.data, sprites);
        std::fputs(test::check_lines(run.checks).c_str(), stdout);
        return 0;
    }
    if (argc > 2 && std::string_view(argv[2]) == "computers") {
        const test::SyntheticGame& game = test::computer_match_game();
        Scene scene = test::computer_match_scene(game, sprites);
        test::TurnRun run = test::run_turns(scene, {}, turns, 0, game.data, sprites);
        std::fputs(test::check_lines(run.checks).c_str(), stdout);
        return 0;
    }
    test::SyntheticGame game;
    Scene scene = test::tick_sample_scene(game, sprites);
    const bool long_run = argc > 2 && std::string_view(argv[2]) == "long";
    const auto script = long_run ? test::long_run_script() : test::tick_sample_script();
    test::TurnRun run = test::run_turns(scene, script, turns, 0, game.data, sprites);
    std::fputs(test::check_lines(run.checks).c_str(), stdout);
    return 0;
}
