#pragma once
// The end of a run that failed: the error in a box when nobody watches the
// error stream, the report on it in every case, exit status 1.

#include "game/assets/error_chain.hpp"
#include "game/platform/dialogs.hpp"

#include <iosfwd>

namespace saltmarch {

// The box (when the stream is no terminal; a box that cannot be shown is
// ignored), then "Error: " and the report on `err`.
void show_fatal_error(const ErrorChain& error, Dialogs& dialogs, bool err_is_terminal,
                      std::ostream& err);

// The same with the system's dialogs and error stream, then the exit.
[[noreturn]] void report_fatal_error(const ErrorChain& error);

} // namespace saltmarch
