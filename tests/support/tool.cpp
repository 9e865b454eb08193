/*
 * Runs a shell command, giving -1 when it cannot start or does not exit normally, and quotes text
 * for use in one.
 */
#include "tests/support/tool.hpp"

#include <sys/wait.h>

#include <cstdlib>

namespace saltmarch::test {

int run_tool(const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped
            // quote and reopens.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += "'";
    return out;
}

} // namespace saltmarch::test
