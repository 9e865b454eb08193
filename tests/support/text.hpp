#pragma once
// The small text helpers the tests share: a file's whole text, lines and
// fields, a folder's file names, and check values as the printer writes them.

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch::test {

// The file's bytes as they are; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);

// The lines of the text without their line ends; a last line without one
// counts, an empty text has none.
std::vector<std::string> lines_of(std::string_view text);

// The pieces between the separators; an empty last piece is left out.
std::vector<std::string> split(std::string_view text, char by);

// The names of the folder's entries.
std::set<std::string> files_in(const std::filesystem::path& folder);

// One check value a line, 16 lower-case hexadecimal digits: what the
// check-value printer writes and the golden run holds.
std::string check_lines(std::span<const std::uint64_t> checks);

} // namespace saltmarch::test
