// Writes the synthetic game world (data folder and shipped missions) into the
// folder given, for end-to-end runs, benchmarks and trying the program out
// without the CD.

#include "tests/support/synthetic_world.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: make_synthetic_world <folder>\n");
        return 2;
    }
    try {
        saltmarch::test::write_world(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_synthetic_world: %s\n", e.what());
        return 1;
    }
    std::printf("wrote the synthetic world to %s\n", argv[1]);
    return 0;
}
