/*
 * Runs shell commands, ffmpeg among them, and reads from the environment whether this is a CI run.
 */
#include "tests/support/tools.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <string_view>

namespace saltmarch::test {

int run_command(const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool under_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// With -nostdin and -y it overwrites an existing output file instead of waiting for an answer.
bool run_ffmpeg(const std::string& arguments) {
    return run_command("/usr/bin/ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments) ==
           0;
}

} // namespace saltmarch::test
