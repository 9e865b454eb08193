#pragma once
// Opening the archive a command names, with errors that say which file failed
// and why.

#include "extract/report.hpp"
#include "formats/archive.hpp"

#include <expected>
#include <filesystem>

namespace saltmarch::extract {

// The pair `path` names (either file, or the path without an extension).
// A video, a folder or a file of another kind is refused as not an archive;
// a damaged index or data file is named in the error.
std::expected<Archive, CommandError> open_named_archive(const std::filesystem::path& path);

// The error of reading an entry of the archive at `path`, naming both.
CommandError entry_error(const FormatError& error, const std::filesystem::path& path,
                         std::string_view entry);

} // namespace saltmarch::extract
