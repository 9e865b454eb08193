/*
 * Turns a resource script into an executable by running windres and then ld through the shell,
 * with all working files in the caller's directory. The result is the executable's bytes, or the
 * log file's text if the command fails.
 */
#include "tests/support/mingw_pe.hpp"

#include "tests/support/text.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace saltmarch::test {

bool run_logged(const std::string& command, const std::filesystem::path& log) {
    return run_command(fmt::format("{} >'{}' 2>&1", command, log.string())) == 0;
}

std::expected<std::vector<std::uint8_t>, std::string>
build_pe_from_rc(const std::filesystem::path& dir, std::string_view rc) {
    const auto script = dir / "strings.rc";
    const auto object = dir / "strings.o";
    const auto exe = dir / "strings.exe";
    const auto log = dir / "tools.log";
    {
        // The inner scope closes the stream, so the script is fully written before windres opens
        // it.
        std::ofstream out(script, std::ios::binary);
        out << rc;
    }
    // No code at all: the linker only needs somewhere to point the entry.
    const bool built =
        run_logged(fmt::format("i686-w64-mingw32-windres -O coff -i '{}' -o '{}' && "
                               "i686-w64-mingw32-ld --entry=0 -o '{}' '{}'",
                               script.string(), object.string(), exe.string(), object.string()),
                   log);
    if (!built) return std::unexpected(file_text(log));
    std::ifstream in(exe, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace saltmarch::test
