#include "extract/cli.hpp"
#include "extract/commands.hpp"
#include "extract/report.hpp"

#include <iostream>

int main(int argc, char** argv) {
    using namespace saltmarch::extract;
    auto parsed = parse_command_line(argc, argv, std::cout, std::cerr);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    auto result = run_command(std::get<Cli>(parsed), std::cout, std::cerr);
    if (!result) {
        std::cout.flush();
        std::cerr << error_report(result.error());
        return 1;
    }
    return 0;
}
