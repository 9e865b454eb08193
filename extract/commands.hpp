#pragma once
// The four commands of the installer and inspector program.

#include "extract/cli.hpp"
#include "extract/report.hpp"

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>

namespace saltmarch::extract {

// `err_is_terminal`: the error stream is a terminal, where a long copy shows
// how far it has got on a line rewritten in place.
std::expected<void, CommandError> run_command(const Cli& cli, std::ostream& out, std::ostream& err,
                                              bool err_is_terminal = false);

// The text of that line: "  12.3 of 110.0 MB (11%)", or "  12.3 MB" when the
// size is not known.
std::string copy_progress_text(std::uint64_t copied, std::uint64_t total);

} // namespace saltmarch::extract
