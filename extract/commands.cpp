#include "extract/commands.hpp"

#include "extract/dump_command.hpp"
#include "extract/list_command.hpp"
#include "extract/video_command.hpp"
#include "formats/install.hpp"

#include <fmt/format.h>

#include <ostream>

namespace saltmarch::extract {

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

std::expected<void, CommandError> run_install(const Install& command, std::ostream& out) {
    auto installed = install_from_cd(command.cd, command.dest, !command.no_video, out);
    if (!installed) return std::unexpected(CommandError{installed.error().message, {}});
    out << fmt::format("Game data installed to {}\n", command.dest.string());
    return {};
}

} // namespace

std::expected<void, CommandError> run_command(const Cli& cli, std::ostream& out,
                                              std::ostream& err) {
    return std::visit(Overloaded{
                          [&](const Install& c) { return run_install(c, out); },
                          [&](const List& c) { return run_list(c, out, err); },
                          [&](const Dump& c) { return run_dump(c, out, err); },
                          [&](const Video& c) { return run_video(c, out); },
                      },
                      cli);
}

} // namespace saltmarch::extract
