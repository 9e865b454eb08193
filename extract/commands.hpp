#pragma once
// The four commands of the installer and inspector program.

#include "extract/cli.hpp"
#include "extract/report.hpp"

#include <expected>
#include <iosfwd>

namespace saltmarch::extract {

std::expected<void, CommandError> run_command(const Cli& cli, std::ostream& out, std::ostream& err);

} // namespace saltmarch::extract
