#pragma once
// The error a failed command hands back, and the report the program prints.

#include "formats/bytes.hpp"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace saltmarch::extract {

struct CommandError {
    std::string message;
    // Underlying causes, outermost first (an I/O failure inside a data-format
    // error is its cause).
    std::vector<std::string> causes;

    static CommandError from(const FormatError& error);
    // The error of reading `file`, named: the readers' own texts know no
    // path, and with two archives open the user must learn which one failed.
    static CommandError in_file(const FormatError& error, const std::filesystem::path& file);
    // "{path}: {system text}".
    static CommandError io(const std::error_code& code, const std::string& path);
};

// A command's failed result from a data-format error.
inline std::unexpected<CommandError> fail(const FormatError& error) {
    return std::unexpected(CommandError::from(error));
}

// "Error: {message}" and, when there are causes, an empty line, "Caused by:"
// and one line per cause.
std::string error_report(const CommandError& error);

} // namespace saltmarch::extract
