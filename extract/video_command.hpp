#pragma once

#include "extract/cli.hpp"
#include "extract/report.hpp"

#include <expected>
#include <iosfwd>

namespace saltmarch::extract {

// Every n-th frame of a video as a PNG file, then one summary line.
std::expected<void, CommandError> run_video(const Video& command, std::ostream& out);

} // namespace saltmarch::extract
