// Writes the synthetic game world (data folder and shipped missions) into the
// folder given, for end-to-end runs, benchmarks and trying the program out
// without the CD; with --cd, the same world laid out as the CD it would be
// installed from.

#include "tests/support/avi_writer.hpp"
#include "tests/support/setup_writer.hpp"
#include "tests/support/synthetic_world.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace saltmarch;

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Sixty frames of 8 x 8 pixels, each filled with a colour of its own.
std::vector<std::uint8_t> intro_video() {
    test::AviMovie movie;
    movie.codec = "msvc";
    for (std::uint16_t i = 0; i < 60; ++i) {
        test::Video1Writer frame;
        for (int block = 0; block < 4; ++block)
            frame.fill(test::rgb555(i % 32, (i * 3) % 32, 31 - i % 32));
        movie.frames.push_back(frame.bytes());
    }
    return test::write_avi(movie);
}

// The CD names things in capitals, as the old one does: the world's data and
// sound folders, a video, and the files of the data folder's top level
// packed into SETUP.DAT.
void write_cd(const fs::path& cd) {
    const fs::path world = cd / "WORLD.TMP";
    fs::remove_all(world);
    test::write_world(world);
    std::vector<test::SetupMember> members;
    for (const auto& entry : fs::directory_iterator(world)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            const fs::path folder = cd / upper(name);
            fs::remove_all(folder);
            fs::create_directories(folder);
            for (const auto& file : fs::directory_iterator(entry.path()))
                fs::rename(file.path(), folder / upper(file.path().filename().string()));
        } else {
            members.push_back({.name = upper(name), .bytes = bytes_of(entry.path())});
        }
    }
    // Directory order is not the listing's order on every system.
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    fs::remove_all(world);
    put(cd / "SETUP.DAT", test::build_setup(members));
    fs::create_directories(cd / "VIDEO");
    put(cd / "VIDEO" / "INTRO.AVI", intro_video());
}

} // namespace

int main(int argc, char** argv) {
    const bool cd = argc == 3 && std::string_view(argv[1]) == "--cd";
    if (!(argc == 2 || cd) || std::string_view(argv[argc - 1]).starts_with("-")) {
        std::fprintf(stderr, "usage: make_synthetic_world [--cd] <folder>\n");
        return 2;
    }
    const char* folder = argv[argc - 1];
    try {
        if (cd) {
            fs::create_directories(folder);
            write_cd(folder);
        } else {
            saltmarch::test::write_world(folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_synthetic_world: %s\n", e.what());
        return 1;
    }
    std::printf("wrote the synthetic world%s to %s\n", cd ? " as a CD" : "", folder);
    return 0;
}
