/*
 * Sends a parsed command to the function that runs it, and holds the install command with its
 * progress line. During an install the copy reports byte counts to a callback, which redraws one
 * line on the error stream; that line is removed before a result is printed.
 */
#include "extract/commands.hpp"

#include "extract/dump_command.hpp"
#include "extract/list_command.hpp"
#include "extract/video_command.hpp"
#include "formats/install.hpp"
#include "formats/overloaded.hpp"

#include <fmt/format.h>

#include <ostream>

namespace saltmarch::extract {

namespace {

// Rewrites one line of the terminal while a file is copied and clears it
// when the file is whole, so the lines of the standard output stay as they
// would be without it.
class TerminalProgress {
public:
    explicit TerminalProgress(std::ostream& err) : err_(err) {}
    // Covers an exit by exception as well, so no half-finished line stays on the terminal.
    ~TerminalProgress() { clear(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void show(std::uint64_t copied, std::uint64_t total) {
        // A total of 0 means the size is unknown and must not count as finished.
        if (total != 0 && copied >= total) {
            clear();
            return;
        }
        std::string text = copy_progress_text(copied, total);
        // The text changes only with each tenth of a megabyte or percent, so most small steps need
        // no write.
        if (text == shown_) return;
        // The escape sequence erases from the cursor to the end of the line, removing what a
        // longer earlier text left there.
        err_ << '\r' << text << "\x1b[K" << std::flush;
        shown_ = std::move(text);
    }

    void clear() {
        // Empty means nothing is on the line, which makes repeated calls harmless and prints no
        // escape codes when progress was never shown.
        if (shown_.empty()) return;
        err_ << "\r\x1b[K" << std::flush;
        shown_.clear();
    }

private:
    std::ostream& err_;
    std::string shown_;
};

std::expected<void, CommandError> run_install(const Install& command, std::ostream& out,
                                              std::ostream& err, bool err_is_terminal) {
    TerminalProgress terminal(err);
    CopyProgress copying;
    if (err_is_terminal) {
        copying = [&](std::uint64_t copied, std::uint64_t total) { terminal.show(copied, total); };
    }
    auto installed = install_from_cd(command.cd, command.dest, !command.no_video, out, copying);
    terminal.clear();
    if (!installed) return std::unexpected(CommandError{installed.error().message, {}});
    out << fmt::format("Game data installed to {}\n", command.dest.string());
    return {};
}

} // namespace

std::string copy_progress_text(std::uint64_t copied, std::uint64_t total) {
    const auto megabytes = [](std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; };
    if (total == 0) return fmt::format("  {:.1f} MB", megabytes(copied));
    // Integer division rounds down, so 109.9 of 110 MB gives 99%, and 100% appears only when the
    // copy is complete.
    return fmt::format("  {:.1f} of {:.1f} MB ({}%)", megabytes(copied), megabytes(total),
                       copied >= total ? 100 : copied * 100 / total);
}

std::expected<void, CommandError> run_command(const Cli& cli, std::ostream& out, std::ostream& err,
                                              bool err_is_terminal) {
    // A new alternative in Cli without a lambda here fails to compile.
    return std::visit(
        Overloaded{
            [&](const Install& c) { return run_install(c, out, err, err_is_terminal); },
            [&](const List& c) { return run_list(c, out, err); },
            [&](const Dump& c) { return run_dump(c, out, err); },
            [&](const Video& c) { return run_video(c, out); },
        },
        cli);
}

} // namespace saltmarch::extract
