#pragma once

#include "extract/cli.hpp"
#include "extract/report.hpp"

#include <expected>
#include <iosfwd>

namespace saltmarch::extract {

// The entries of an archive as a table on `out`, their count on `err`.
std::expected<void, CommandError> run_list(const List& command, std::ostream& out,
                                           std::ostream& err);

} // namespace saltmarch::extract
