/*
 * Turns data-format and system errors into the one error type that commands return, and lays that
 * error out as text. Both conversions from a format error go through from, so in_file differs only
 * in the path it may put in front.
 */
#include "extract/report.hpp"

#include <fmt/format.h>

namespace saltmarch::extract {

CommandError CommandError::from(const FormatError& error) {
    CommandError out{error.display(), {}};
    if (const auto* io_failure = std::get_if<FormatError::Io>(&error.value)) {
        // Said once: the message already ends with the system's text.
        const std::string cause = io_failure->code.message();
        if (!out.message.ends_with(cause)) out.causes.push_back(cause);
    }
    return out;
}

CommandError CommandError::in_file(const FormatError& error, const std::filesystem::path& file) {
    const auto* io_failure = std::get_if<FormatError::Io>(&error.value);
    // An I/O error that carries a path, and a NotFound error, count as naming their file already,
    // so they get no second path.
    const bool named = (io_failure != nullptr && !io_failure->path.empty()) ||
                       std::holds_alternative<FormatError::NotFound>(error.value);
    CommandError out = from(error);
    if (!named) out.message = fmt::format("{}: {}", file.string(), out.message);
    return out;
}

CommandError CommandError::io(const std::error_code& code, const std::string& path) {
    return {fmt::format("{}: {}", path, code.message()), {}};
}

std::string error_report(const CommandError& error) {
    std::string out = fmt::format("Error: {}\n", error.message);
    if (error.causes.empty()) return out;
    out += "\nCaused by:\n";
    if (error.causes.size() == 1) {
        out += fmt::format("    {}\n", error.causes[0]);
    } else {
        for (std::size_t i = 0; i < error.causes.size(); ++i) {
            // Several causes are numbered from 0 and right-aligned to five columns, so the first
            // line starts with four spaces and "0: ".
            out += fmt::format("{:>5}: {}\n", i, error.causes[i]);
        }
    }
    return out;
}

} // namespace saltmarch::extract
