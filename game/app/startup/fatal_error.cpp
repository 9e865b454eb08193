/*
 * Reports a failure and ends the program; the output is kept apart from the exit, so it can run
 * with any dialogs and stream.
 */
#include "game/app/startup/fatal_error.hpp"

#include "game/platform/folders.hpp"

#include <cstdlib>
#include <iostream>
#include <ostream>

namespace saltmarch {

void show_fatal_error(const ErrorChain& error, Dialogs& dialogs, bool err_is_terminal,
                      std::ostream& err) {
    // The box comes first: the report is written once message has returned, whatever its result.
    if (!err_is_terminal)
        (void)dialogs.message("Saltmarch", error.joined(), DialogKind::Error, DialogButtons::Ok);
    err << "Error: " << error.report() << '\n' << std::flush;
}

void report_fatal_error(const ErrorChain& error) {
    SystemDialogs dialogs;
    show_fatal_error(error, dialogs, stderr_is_terminal(), std::cerr);
    std::exit(1);
}

} // namespace saltmarch
