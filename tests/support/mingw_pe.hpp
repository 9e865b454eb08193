#pragma once
// A real PE32 executable made by independent tools: Debian's i686 mingw-w64
// resource compiler turns a resource script into an object, and its linker
// makes the executable. What our own PE writer gets wrong, these do not share.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch::test {

// Builds `dir`/strings.exe from the resource script; the error is the tools' log.
std::expected<std::vector<std::uint8_t>, std::string>
build_pe_from_rc(const std::filesystem::path& dir, std::string_view rc);

// Runs a command through the shell with its output sent to `log`; true on exit 0.
bool run_logged(const std::string& command, const std::filesystem::path& log);

} // namespace saltmarch::test
