#pragma once
// The error a failed command hands back, and the report the program prints.

#include "formats/bytes.hpp"

#include <string>
#include <vector>

namespace saltmarch::extract {

struct CommandError {
    std::string message;
    // Underlying causes, outermost first (an I/O failure inside a data-format
    // error is its cause).
    std::vector<std::string> causes;

    static CommandError from(const FormatError& error);
    // "{path}: {system text}".
    static CommandError io(const std::error_code& code, const std::string& path);
};

// "Error: {message}" and, when there are causes, an empty line, "Caused by:"
// and one line per cause.
std::string error_report(const CommandError& error);

} // namespace saltmarch::extract
