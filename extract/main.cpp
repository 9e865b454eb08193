#include "extract/cli.hpp"
#include "extract/commands.hpp"
#include "extract/report.hpp"
#include "formats/files.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <streambuf>
#include <system_error>

namespace {

// The standard output, buffered, keeping the first failed write's error: a
// full disk or a closed pipe behind it fails the command, whichever write
// (or the flush a command makes itself) met it first.
class StandardOutput : public std::streambuf {
public:
    StandardOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    // The error of the first write that failed; 0 when all went out.
    int failure() {
        sync();
        return failure_;
    }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        const char* next = pbase();
        while (failure_ == 0 && next < pptr()) {
            const ssize_t n = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure_ = n < 0 ? errno : EIO;
                break;
            }
            next += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return failure_ == 0 ? 0 : -1;
    }

private:
    std::array<char, 8192> buffer_{};
    int failure_ = 0;
};

// Reports a failed standard output; true when everything reached it.
bool standard_output_written(StandardOutput& out) {
    const int code = out.failure();
    if (code == 0) return true;
    std::cerr << saltmarch::extract::error_report(
        {"writing to standard output: " + std::system_category().message(code), {}});
    return false;
}

} // namespace

int main(int argc, char** argv) {
    using namespace saltmarch::extract;
    saltmarch::remove_partial_files_on_signal();
    // A file-size limit would otherwise end the program by its signal in the
    // middle of a write, leaving the partial file behind: ignored, the write
    // fails with "File too large" and is cleaned up like any failure.
    std::signal(SIGXFSZ, SIG_IGN);
    StandardOutput standard_output;
    // std::cout must not write through the buffer once it has gone.
    struct Restore {
        std::streambuf* original;
        ~Restore() { std::cout.rdbuf(original); }
    } restore{std::cout.rdbuf(&standard_output)};

    auto parsed = parse_command_line(argc, argv, std::cout, std::cerr);
    int code = 0;
    if (const int* given = std::get_if<int>(&parsed)) {
        code = *given;
    } else if (auto result = run_command(std::get<Cli>(parsed), std::cout, std::cerr,
                                         ::isatty(STDERR_FILENO) == 1);
               !result) {
        std::cout.flush();
        std::cerr << error_report(result.error());
        code = 1;
    }
    if (!standard_output_written(standard_output)) code = 1;
    return code;
}
