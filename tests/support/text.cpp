/*
 * Turns files, folder listings and check values into plain strings and containers that compare
 * directly.
 */
#include "tests/support/text.hpp"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace saltmarch::test {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> lines_of(std::string_view text) {
    return split(text, '\n');
}

std::vector<std::string> split(std::string_view text, char by) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    // getline yields no part after a final separator: "a,b," split by ',' gives two parts, "a,,b"
    // three, empty text none.
    for (std::string part; std::getline(in, part, by);)
        out.push_back(part);
    return out;
}

std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> out;
    // Subfolders are listed but not entered; a missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.insert(entry.path().filename());
    return out;
}

std::string check_lines(std::span<const std::uint64_t> checks) {
    std::string text;
    // 16 hex digits and a newline for each check.
    text.reserve(checks.size() * 17);
    for (std::uint64_t check : checks)
        fmt::format_to(std::back_inserter(text), "{:016x}\n", check);
    return text;
}

} // namespace saltmarch::test
