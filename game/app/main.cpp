// The game program: the command line, the start-up, then a screenshot or
// play, and the report of a fatal error at the end.

#include "game/app/app.hpp"
#include "game/app/event_loop.hpp"
#include "game/app/game_start.hpp"
#include "game/app/screenshots.hpp"
#include "game/app/start_up.hpp"
#include "game/app/startup/args.hpp"
#include "game/app/startup/fatal_error.hpp"
#include "game/app/startup/rgb_png.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/net/session.hpp"
#include "game/saved/save_game.hpp"

#include <iostream>
#include <vector>

namespace saltmarch {
namespace {

// Runs the record's loop; the settings are written back after every normal
// end of it, also when the record kept a fatal error.
std::expected<void, ErrorChain> run_app(std::unique_ptr<App> app) {
    // Returns only when play is over. What went wrong in it is left in win.loop_error, which is
    // looked at below.
    run_event_loop(*app);
    // No window: the loop could not begin.
    if (!app->win.window)
        return std::unexpected(ErrorChain(app->win.loop_error.value_or("no window")));
    // Without a name taken into the field, an empty optional is handed on, which is distinct from
    // a name that was set and is blank.
    std::optional<std::string> name;
    if (app->front.name_field_set) name = app->front.name_field;
    save_config_at_exit(app->settings_place(), app->front.best_tables, name);
    // Checked after the settings are written, so that a fatal error in the loop does not cost the
    // player the best tables or the name.
    if (app->win.loop_error) return std::unexpected(ErrorChain(*app->win.loop_error));
    return {};
}

// Draws one front-end screen into memory and writes it as a PNG, without entering the event loop.
// Both screenshot and menu_shot must be set in args, as run checks, because they are dereferenced
// here.
std::expected<void, ErrorChain> menu_shot(const Args& args, Prepared prepared) {
    auto app = make_app(std::move(prepared.data), std::move(prepared.missions), prepared.selected,
                        prepared.view, menu_shot_options(args), nullptr, true, real_services());
    if (!app) return std::unexpected(app.error());
    const auto [width, height] = args.window;
    // Widened before multiplying, so the pixel count is worked out in std::size_t.
    std::vector<std::uint32_t> frame(std::size_t{width} * height, 0);
    // The qualified name selects the drawing function of the enclosing namespace, not this one of
    // the same name.
    if (auto drawn = saltmarch::menu_shot(**app, *args.menu_shot, frame); !drawn)
        return std::unexpected(drawn.error());
    return write_rgb_png(*args.screenshot, width, height, frame, std::cout);
}

std::expected<void, ErrorChain> run(const Args& args) {
    SystemDialogs dialogs;
    auto started = start_up(args, {dialogs, system_places(), std::cout, std::cerr});
    if (!started) return std::unexpected(started.error());
    // Start-up can finish the program's work by itself; that counts as success and leaves nothing
    // to play.
    if (std::holds_alternative<EndedQuietly>(*started)) return {};
    Prepared prepared = std::move(std::get<Prepared>(*started));

    // The narrower case goes first: the plain screenshot test below would also match it.
    if (args.screenshot && args.menu_shot) return menu_shot(args, std::move(prepared));
    if (args.screenshot)
        return take_screenshot(std::move(prepared.data), std::move(prepared.missions),
                               prepared.selected, args, prepared.view, *args.screenshot, std::cout,
                               std::cerr);

    // Asked while prepared is still whole, since the call below moves its data, missions and save
    // out.
    const bool front_end = prepared.front_end(args);
    auto app = make_app(std::move(prepared.data), std::move(prepared.missions), prepared.selected,
                        prepared.view, play_options(args), std::move(prepared.save), front_end,
                        real_services());
    if (!app) return std::unexpected(app.error());
    // A network game needs the finished app to start in. If it fails, the loop is not entered and
    // run_app's saving of the settings does not happen.
    if (prepared.session) {
        if (auto started_game = start_network_game(**app, std::move(*prepared.session));
            !started_game)
            return std::unexpected(started_game.error());
    }
    return run_app(std::move(*app));
}

} // namespace
} // namespace saltmarch

int main(int argc, char** argv) {
    const saltmarch::Args args = saltmarch::Args::parse(argc, argv);
    if (auto ran = saltmarch::run(args); !ran) saltmarch::report_fatal_error(ran.error());
    return 0;
}
