#pragma once

#include "extract/cli.hpp"
#include "extract/report.hpp"
#include "formats/image.hpp"

#include <expected>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>

namespace saltmarch::extract {

// Every entry of an archive into a folder: pictures as PNG, the rest raw.
std::expected<void, CommandError> run_dump(const Dump& command, std::ostream& out,
                                           std::ostream& err);

// Same number of characters; what is not an ASCII letter, digit, "_", "-",
// "." or "$" becomes "_".
std::string sanitize_file_name(std::string_view name);
// "<archive>:<name>", split at the last colon (a drive letter has one too).
std::expected<std::pair<std::filesystem::path, std::string>, CommandError>
parse_palette_option(std::string_view given);
// The PALETTE bitmap of the maplib.dkx beside the archive or in its parent.
std::expected<Palette, CommandError> find_default_palette(const std::filesystem::path& archive);

} // namespace saltmarch::extract
