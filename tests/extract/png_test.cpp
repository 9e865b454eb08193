/*
 * Checks the steps that turn decoded pictures into PNG files: frame_rgba, mask_rgba, bitmap_rgba
 * and sprite_rgba produce RGBA bytes, four per pixel in row order, and write_png stores them. The
 * conversions are compared in memory, and one file is read back with Pillow to check the encoding
 * itself. The last two tests are about failures, after which no partial file may remain and an
 * older picture must be untouched.
 */
#include "extract/png.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace saltmarch::extract {
namespace {

namespace fs = std::filesystem;

// Reads a PNG back with an independent decoder and prints its mode, size,
// chunk names and the RGBA bytes in hexadecimal.
std::string decode_with_pil(const std::filesystem::path& png) {
    // The walk starts after the 8-byte signature. Each chunk takes 12 bytes besides its data:
    // length, type and checksum at 4 bytes each.
    const std::string script =
        "import sys,struct\n"
        "from PIL import Image\n"
        "d=open(sys.argv[1],'rb').read(); i=8; names=[]\n"
        "while i<len(d):\n"
        "  n=struct.unpack('>I',d[i:i+4])[0]; names.append(d[i+4:i+8].decode()); i+=12+n\n"
        "im=Image.open(sys.argv[1])\n"
        "print(im.mode, im.size[0], im.size[1], ','.join(names), im.tobytes().hex())\n";
    const auto script_path = png.parent_path() / "read.py";
    std::ofstream(script_path) << script;
    // The paths go to the shell unquoted, so they must hold no spaces.
    const std::string command = "/usr/bin/python3 " + script_path.string() + " " + png.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    // A line longer than the buffer arrives in several pieces, which the loop joins again.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    return out;
}

TEST(Png, WritesRgbaThatAnImageLibraryReads) {
    test::TempDir dir;
    // A frame pixel is 0xAARRGGBB with its top byte ignored: 0xAB112233 becomes 11 22 33 FF, and
    // 0x00FFFFFF is opaque white in spite of its zero.
    const std::uint32_t pixels[] = {0xAB112233, 0x00FFFFFF, 0x00000000, 0x0000FF00, 0x12345678, 0};
    const auto rgba = frame_rgba(pixels);
    ASSERT_EQ(rgba.size(), 24u);
    EXPECT_EQ(rgba[0], 0x11);
    EXPECT_EQ(rgba[1], 0x22);
    EXPECT_EQ(rgba[2], 0x33);
    EXPECT_EQ(rgba[3], 0xFF);
    ASSERT_TRUE(write_png(dir / "f.png", rgba, 3, 2));
    // The chunk list is compared whole, so an extra chunk such as a time or a text would fail the
    // test.
    EXPECT_EQ(decode_with_pil(dir / "f.png"),
              "RGBA 3 2 IHDR,IDAT,IEND 112233ffffffffff000000ff00ff00ff345678ff000000ff\n");
}

TEST(Png, MaskBitsAndRowLength) {
    // Width 9: rows of two bytes, only the top bit of each second byte counts.
    const std::uint8_t bits[] = {0b10000001, 0b11111111, 0b01111111, 0b00000000};
    const auto image = mask_rgba(MaskImage{{std::begin(bits), std::end(bits)}, 9, 2});
    ASSERT_EQ(image.bytes.size(), 9u * 2 * 4);
    // Looks at the red byte alone. Pixel (8, 1) is number 1 * 9 + 8 = 17, at byte 68.
    auto white = [&](int x, int y) { return image.bytes[(y * 9 + x) * 4] == 255; };
    EXPECT_TRUE(white(0, 0));
    EXPECT_FALSE(white(1, 0));
    EXPECT_TRUE(white(7, 0));
    // Pixel 8 is the top bit of the row's second byte. The seven bits after it are padding; were
    // they read as pixels, row 1 would start in the wrong place.
    EXPECT_TRUE(white(8, 0));
    EXPECT_FALSE(white(0, 1));
    EXPECT_TRUE(white(1, 1));
    EXPECT_FALSE(white(8, 1));
    // Starts at the first alpha byte and steps by pixel: black mask pixels are opaque too.
    for (std::size_t i = 3; i < image.bytes.size(); i += 4)
        EXPECT_EQ(image.bytes[i], 255);
}

TEST(Png, BitmapAndSpriteColours) {
    BitmapImage bitmap;
    bitmap.width = 2, bitmap.height = 1;
    // The two ends of the index range; 255 would go wrong if a pixel were taken as a signed byte.
    bitmap.pixels = {255, 0};
    bitmap.palette[255] = {1, 2, 3};
    bitmap.palette[0] = {9, 8, 7};
    EXPECT_EQ(bitmap_rgba(bitmap).bytes, (std::vector<std::uint8_t>{1, 2, 3, 255, 9, 8, 7, 255}));

    // A 2x1 box at (1, 1) of a 3x2 frame; the box's second pixel is masked out.
    SpriteImage sprite;
    sprite.frame_width = 3, sprite.frame_height = 2;
    sprite.box_x = 1, sprite.box_y = 1, sprite.box_width = 2, sprite.box_height = 1;
    sprite.pixels = {5, 6};
    sprite.mask = {1, 0};
    Palette palette{};
    palette[5] = {50, 51, 52};
    palette[6] = {60, 61, 62};
    const auto image = sprite_rgba(sprite, palette);
    // All is transparent black except frame pixel (1, 1), number 1 * 3 + 1 = 4, at bytes 16 to 19.
    // Colour 6 belongs to the masked-out pixel and must appear nowhere.
    std::vector<std::uint8_t> want(3 * 2 * 4, 0);
    want[(1 * 3 + 1) * 4 + 0] = 50, want[(1 * 3 + 1) * 4 + 1] = 51;
    want[(1 * 3 + 1) * 4 + 2] = 52, want[(1 * 3 + 1) * 4 + 3] = 255;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bytes, want);
}

TEST(Png, RefusesEmptyImagesAndUnwritablePaths) {
    test::TempDir dir;
    auto zero_width = write_png(dir / "w.png", {}, 0, 5);
    ASSERT_FALSE(zero_width);
    EXPECT_EQ(zero_width.error().message, (dir / "w.png").string() + ": Zero width not allowed");
    auto zero_height = write_png(dir / "h.png", {}, 5, 0);
    ASSERT_FALSE(zero_height);
    EXPECT_EQ(zero_height.error().message, (dir / "h.png").string() + ": Zero height not allowed");
    // The picture itself is valid, one pixel of four bytes, so the missing folder is the only
    // cause of failure; write_png doesn't create folders.
    auto no_folder = write_png(dir / "missing" / "x.png", std::vector<std::uint8_t>(4), 1, 1);
    ASSERT_FALSE(no_folder);
    EXPECT_EQ(no_folder.error().message,
              (dir / "missing" / "x.png").string() + ": No such file or directory");
    // Nothing is left of a refused picture, under either name.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Png, AFailedWriteLeavesNoTruncatedPicture) {
    test::TempDir dir;
    std::ofstream(dir / "x.png") << "the old picture";
    // The temporary file on a full disk; big enough to pass the stdio buffer.
    fs::create_symlink("/dev/full", dir / ".x.png.partial");
    // 16384 bytes that compress badly. The product is shifted by 3 and cut to its low byte, so i =
    // 1 gives 989, stored as 221, and i = 2 gives 1979, stored as 187.
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    auto full = write_png(dir / "x.png", noise, 64, 64);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().message, (dir / "x.png").string() + ": No space left on device");
    // Asks about the link itself without following it: the failed write has to remove its
    // temporary name.
    EXPECT_FALSE(fs::is_symlink(dir / ".x.png.partial"));
    std::ifstream in(dir / "x.png");
    // The rename comes only after a complete write, so the earlier file keeps its content.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
}

} // namespace
} // namespace saltmarch::extract
