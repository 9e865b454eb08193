// Screenshot files read back by an independent image library.

#include "game/app/startup/rgb_png.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The import's exit status is the answer: 0 only when this interpreter runs and finds the module.
// The interpreter path is the one read_back uses, so the check holds for the Python that later
// reads the file.
bool have_pillow() {
    return test::run_command("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// Mode, size, the chunk names and the pixels in hexadecimal, as Pillow sees them.
std::string read_back(const std::filesystem::path& png) {
    const auto script = png.parent_path() / "read.py";
    // The unnamed stream is destroyed at the end of this statement, which closes read.py before
    // Python opens it. The chunk walk starts past the eight signature bytes; each step adds 12 +
    // n, for length, name and checksum around n bytes of data.
    std::ofstream(script)
        << "import sys,struct\n"
           "from PIL import Image\n"
           "d=open(sys.argv[1],'rb').read(); i=8; names=[]\n"
           "while i<len(d):\n"
           "  n=struct.unpack('>I',d[i:i+4])[0]; names.append(d[i+4:i+8].decode()); "
           "i+=12+n\n"
           "im=Image.open(sys.argv[1])\n"
           "print(im.mode, im.size[0], im.size[1], im.info.get('interlace', 0), "
           "','.join(names), im.tobytes().hex())\n";
    // Only standard output comes through the pipe, and the script prints once at its end, so a
    // file Pillow rejects gives an empty string and the comparison fails.
    std::FILE* pipe = ::popen(
        fmt::format("/usr/bin/python3 '{}' '{}'", script.string(), png.string()).c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    return out;
}

TEST(RgbPng, WritesRedGreenBlueAndSaysSo) {
    SALTMARCH_NEED_ORACLE(have_pillow(), "python3-pil");
    test::TempDir dir;
    // The top byte differs between pixels (FF, 00, 12) and must not reach the file: 0x12345678
    // reads back as 345678.
    const std::vector<std::uint32_t> pixels = {0xFF112233, 0x00FFFFFF, 0x00000000,
                                               0x0000FF00, 0x12345678, 0x00ABCDEF};
    std::ostringstream out;
    const auto path = dir / "shot.png";
    std::ofstream(path) << "an older file is replaced";
    ASSERT_TRUE(write_rgb_png(path, 3, 2, pixels, out));
    EXPECT_EQ(out.str(), "wrote " + path.string() + "\n");
    EXPECT_EQ(read_back(path), "RGB 3 2 0 IHDR,IDAT,IEND 112233ffffff00000000ff00345678abcdef\n");
}

TEST(RgbPng, OnePixel) {
    SALTMARCH_NEED_ORACLE(have_pillow(), "python3-pil");
    test::TempDir dir;
    std::ostringstream out;
    const std::uint32_t pixel = 0x00804020;
    ASSERT_TRUE(write_rgb_png(dir / "one.png", 1, 1, {&pixel, 1}, out));
    EXPECT_EQ(read_back(dir / "one.png"), "RGB 1 1 0 IHDR,IDAT,IEND 804020\n");
}

TEST(RgbPng, FailuresNameTheFileAndPrintNothing) {
    test::TempDir dir;
    std::ostringstream out;
    // Four pixels fit 2 x 2, leaving the missing folder as the first call's only fault; 3 x 2
    // needs six, so the second fails on size.
    const std::vector<std::uint32_t> pixels(4);
    auto no_folder = write_rgb_png(dir / "missing" / "x.png", 2, 2, pixels, out);
    ASSERT_FALSE(no_folder);
    EXPECT_EQ(no_folder.error().plain(), "writing " + (dir / "missing" / "x.png").string());
    EXPECT_NE(no_folder.error().joined().find("No such file or directory"), std::string::npos)
        << no_folder.error().joined();
    auto short_frame = write_rgb_png(dir / "y.png", 3, 2, pixels, out);
    ASSERT_FALSE(short_frame);
    EXPECT_EQ(short_frame.error().joined(),
              "writing " + (dir / "y.png").string() + ": Wrong data size");
    EXPECT_FALSE(std::filesystem::exists(dir / "y.png"));
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace saltmarch
