// The game program: the command line, the start-up, then a screenshot or
// play, and the report of a fatal error at the end.

#include "game/app/start_up.hpp"
#include "game/app/startup/args.hpp"
#include "game/app/startup/fatal_error.hpp"

#include <iostream>

namespace saltmarch {
namespace {

std::expected<void, ErrorChain> run(const Args& args) {
    SystemDialogs dialogs;
    auto started = start_up(args, {dialogs, system_places(), std::cout, std::cerr});
    if (!started) return std::unexpected(started.error());
    if (std::holds_alternative<EndedQuietly>(*started)) return {};
    return std::unexpected(ErrorChain("the game's window is not built yet"));
}

} // namespace
} // namespace saltmarch

int main(int argc, char** argv) {
    const saltmarch::Args args = saltmarch::Args::parse(argc, argv);
    if (auto ran = saltmarch::run(args); !ran) saltmarch::report_fatal_error(ran.error());
    return 0;
}
