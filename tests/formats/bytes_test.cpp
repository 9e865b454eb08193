/*
 * Pins down the byte reader, the Latin-1 and ASCII text helpers and the display and debug texts of
 * FormatError. A read either returns its value and moves the position on, or returns an error that
 * names the offset where it began and leaves the position alone. Messages are compared whole, so a
 * change of wording fails here too.
 */
#include "formats/bytes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

TEST(ByteReader, ReadsLittleEndianAndFailsWithoutMoving) {
    std::vector<std::uint8_t> data(39, 0);
    data[0] = 0x34, data[1] = 0x12, data[2] = 0x78, data[3] = 0x56;
    ByteReader r(data, "DKX header");
    EXPECT_EQ(r.read_u16().value(), 0x1234);
    EXPECT_EQ(r.read_u16().value(), 0x5678);
    // Offset 36 of 39 leaves three bytes, one too few for a 32-bit read; 36 is the 0x24 in the
    // message.
    r.position = 36;
    auto failed = r.read_u32();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), FormatError::invalid("DKX header", "truncated at offset 0x24"));
    EXPECT_EQ(failed.error().display(), "invalid DKX header: truncated at offset 0x24");
    EXPECT_EQ(r.position, 36u);
}

TEST(ByteReader, EndOfSliceAndHugeCounts) {
    const std::uint8_t data[3] = {1, 2, 3};
    ByteReader r(data, "x", 3);
    EXPECT_FALSE(r.read_u8());
    auto empty = r.take(0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    r.position = 1;
    // Position 1 plus SIZE_MAX wraps to 0, so a bounds check on that sum would let this count
    // through.
    auto huge = r.take(SIZE_MAX);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().display(), "invalid x: truncated at offset 0x1");
    r.position = 10; // beyond the end is fine until the next read
    EXPECT_FALSE(r.read_u8());
}

TEST(Latin1, ConvertsEveryByte) {
    const std::uint8_t text[] = {0x41, 0xE9, 0x00};
    // The explicit length 4 keeps the final NUL in the expected string; 0xE9 becomes the two bytes
    // C3 A9.
    EXPECT_EQ(latin1_text(text), std::string("A\xC3\xA9\0", 4));
    const std::uint8_t with_nul[] = {'A', 'B', 0, 'C', 'D'};
    EXPECT_EQ(latin1_until_nul(with_nul), "AB");
    const std::uint8_t without[] = {'A', 'B'};
    EXPECT_EQ(latin1_until_nul(without), "AB");
    EXPECT_EQ(latin1_until_nul({}), "");
}

TEST(FormatError, DisplayAndDebugTexts) {
    EXPECT_EQ(FormatError::invalid("bitmap", "truncated palette").display(),
              "invalid bitmap: truncated palette");
    EXPECT_EQ(FormatError::not_found("x.dkx").display(), "resource not found: x.dkx");
    const auto io = FormatError::io(std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(io.display(), "I/O error: No such file or directory");
    EXPECT_EQ(FormatError::invalid("bitmap", "a \"b\"").debug(),
              R"(Invalid { what: "bitmap", why: "a \"b\"" })");
    EXPECT_EQ(FormatError::not_found("n").debug(), R"(NotFound("n"))");
}

TEST(AsciiCase, OnlyAsciiLettersChange) {
    EXPECT_EQ(ascii_upper("logo\xC3\xA9z"), "LOGO\xC3\xA9Z");
    EXPECT_EQ(ascii_lower("SOUND/Boom.WAV\xC3\x89"), "sound/boom.wav\xC3\x89");
    EXPECT_TRUE(ascii_iequals("Maplib.DKX", "maplib.dkx"));
    // These two bytes differ by 0x20, just as ASCII letter cases do, but they lie outside ASCII
    // and must stay distinct.
    EXPECT_FALSE(ascii_iequals("\xE9", "\xC9"));
}

} // namespace
} // namespace saltmarch
