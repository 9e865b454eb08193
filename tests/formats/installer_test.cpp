/*
 * Builds setup files in memory with the test writer, hands them to parse_installer and compares
 * members, offsets and errors with what was put in. Two tests go on to extract_member, which takes
 * the parsed archive and one member and returns that member's bytes. Failures are split along the
 * same line: a damaged directory must stop the parse, while a damaged block goes unnoticed until
 * extraction. SetupLayout and its tamper callback let a test override single fields of an
 * otherwise well-formed file.
 */
#include "formats/installer.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/lz_writer.hpp"
#include "tests/support/setup_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace saltmarch {
namespace {

using Blocks = std::vector<std::vector<std::uint8_t>>;

// Deterministic test data, so a failure repeats with the same size and seed. Bytes come in
// stretches of 64: bytes 0 to 63 hold 0, bytes 64 to 191 are noise, bytes 192 to 255 hold 3, and
// so on. The generator steps in the constant stretches too, so the noise at an index depends just
// on the seed and the index.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(size);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = test::lcg_after(state);
        // Runs and noise, so the encoder uses matches and literals alike.
        out[i] = (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(i / 64)
                                   : static_cast<std::uint8_t>(state >> 16);
    }
    return out;
}

TEST(Installer, ParsesAndExtractsSeveralMembers) {
    // 300000 bytes is 2 * 131072 + 37856, enough for two full blocks and a partial third.
    test::SetupMember big{.name = "MAPLIB.DKX", .bytes = pattern(300000, 1)};
    // Seven distinct values, equal to the numbers in the field names, so two fields read in the
    // wrong order cannot pass.
    big.words = {4, 531, 533, 537, 539, 541, 543};
    // The name is stored with the single byte 0xE9 and must come back as the character U+00E9, so
    // the parser has to convert names rather than copy their bytes.
    const test::SetupMember small{.name = "caf\xE9.txt", .bytes = pattern(100, 2)};
    const test::SetupMember empty{.name = "EMPTY"};
    test::SetupLayout layout;
    // Bytes in front of the first payload. They make a parser that assumes payloads start at
    // offset 0 fail.
    layout.preamble = std::vector<std::uint8_t>(17, 0xAA);
    const auto file = test::build_setup({big, small, empty}, layout);

    auto archive = parse_installer(file);
    ASSERT_TRUE(archive) << archive.error().debug();
    ASSERT_EQ(archive->members.size(), 3u);
    const auto& m = archive->members;
    EXPECT_EQ(m[0].name, "MAPLIB.DKX");
    EXPECT_EQ(m[1].name, "caf\u00e9.txt");
    EXPECT_EQ(m[2].name, "EMPTY");
    EXPECT_EQ(m[0].blocks.size(), 3u); // 128 KiB, 128 KiB and the rest
    EXPECT_TRUE(m[2].blocks.empty());
    EXPECT_EQ(m[0].payload_offset, 17u);
    // Payloads lie back to back: the second starts where the first one's three compressed blocks
    // end. The sizes in blocks are therefore compressed sizes, not the 128 KiB of output.
    EXPECT_EQ(m[1].payload_offset, 17u + m[0].blocks[0] + m[0].blocks[1] + m[0].blocks[2]);
    EXPECT_EQ((std::vector<std::uint16_t>{m[0].word_4, m[0].word_531, m[0].word_533, m[0].word_537,
                                          m[0].word_539, m[0].word_541, m[0].word_543}),
              (std::vector<std::uint16_t>{4, 531, 533, 537, 539, 541, 543}));

    for (std::size_t i = 0; i < 3; ++i) {
        // The third member has no blocks, and extracting it must succeed with no bytes instead of
        // failing.
        auto bytes = extract_member(*archive, m[i]);
        ASSERT_TRUE(bytes) << bytes.error().debug();
        EXPECT_EQ(*bytes, (std::vector{big, small, empty})[i].bytes) << i;
    }
}

TEST(Installer, PayloadsEndAtTheDirectory) {
    // raw_blocks sets a block's stored bytes directly, so payload sizes are exact. The zeros need
    // not be a valid stream because nothing is extracted here.
    auto raw = [](std::size_t size) {
        return test::SetupMember{.raw_blocks = Blocks{std::vector<std::uint8_t>(size)}};
    };
    test::SetupLayout layout;
    layout.preamble = std::vector<std::uint8_t>(40);
    // The payloads take 10 + 20 + 30 = 60 bytes after the 40-byte preamble, so the directory
    // starts at 100. Counting back from there gives 100 - 60 = 40 for the first payload, then 50
    // and 70.
    const auto file = test::build_setup({raw(10), raw(20), raw(30)}, layout);
    auto archive = parse_installer(file);
    ASSERT_TRUE(archive) << archive.error().debug();
    ASSERT_EQ(archive->members.size(), 3u);
    EXPECT_EQ(archive->members[0].payload_offset, 40u);
    EXPECT_EQ(archive->members[1].payload_offset, 50u);
    EXPECT_EQ(archive->members[2].payload_offset, 70u);
}

struct ParseCase {
    std::string label;
    std::function<std::vector<std::uint8_t>()> make;
    FormatError error; // what parse_installer gives
};

FormatError invalid_error(std::string_view what, std::string why) {
    return FormatError::invalid(what, std::move(why));
}

// Builds a file with one small member and lets the callback change its directory record before it
// is written. With a single record, the resulting error can come from nowhere else.
std::vector<std::uint8_t> one_member(const std::function<void(test::SetupRecord&)>& tamper) {
    test::SetupLayout layout;
    layout.tamper = tamper;
    return test::build_setup({{.name = "A", .bytes = {1, 2, 3}}}, layout);
}

TEST(Installer, ParseFailures) {
    // Errors are compared whole, including the offset in the text. The offsets 0x6 and 0x22f in
    // the directory entry errors count within the entry, not from the start of the file.
    const std::vector<ParseCase> cases = {
        {"seven bytes", [] { return std::vector<std::uint8_t>(7); },
         invalid_error("installer", "file too small")},
        {"directory offset at the file's end",
         [] {
             test::SetupLayout layout;
             // A file without members is 8 bytes long, so offset 8 is the first one outside it.
             // The upper bound has to be exclusive.
             layout.directory_offset = 8;
             return test::build_setup({}, layout);
         },
         invalid_error("installer", "directory offset out of range")},
        {"more members than records",
         [] {
             test::SetupLayout layout;
             // Raises the stored count but adds no record. The expected offset is worked out from
             // the same file without this override, which holds because the count does not change
             // the file's length.
             layout.member_count = 2;
             return test::build_setup({{.name = "A", .bytes = {1}}}, layout);
         },
         // The second record's size word is the directory offset; its bytes
         // would run past the end.
         invalid_error("installer directory",
                       fmt::format("truncated at offset {:#x}",
                                   test::build_setup({{.name = "A", .bytes = {1}}}).size() - 4))},
        {"record shorter than its fields",
         [] { return one_member([](auto& r) { r.record_size = 100; }); },
         invalid_error("installer directory entry", "truncated at offset 0x6")},
        {"block count beyond the record",
         [] { return one_member([](auto& r) { r.block_count = 1000; }); },
         invalid_error("installer directory entry", "truncated at offset 0x22f")},
        {"payloads larger than the space before the directory",
         [] { return one_member([](auto& r) { r.blocks[0] += 100; }); },
         invalid_error("installer", "payload sizes exceed directory offset")},
        {"block sizes that wrap in 32 bits",
         [] {
             test::SetupLayout layout;
             // The sizes add up to 0x100000001, which in 32 bits wraps to 1 and would seem to fit
             // before the directory. The sum has to be kept in a wider type for this file to be
             // refused.
             layout.tamper = [](auto& r) { r.blocks = {0xFFFFFFFF, 2}; };
             return test::build_setup({{.name = "A", .bytes = {1}}}, layout);
         },
         invalid_error("installer", "payload sizes exceed directory offset")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto bytes = c.make();
        auto got = parse_installer(bytes);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error(), c.error) << got.error().debug();
    }
}

// The lower limit of what parses: seven bytes are refused as too small in ParseFailures, and eight
// with a zero count give an empty archive.
TEST(Installer, EightBytesWithNoDirectoryIsEmpty) {
    const auto file = test::build_setup({});
    ASSERT_EQ(file.size(), 8u);
    auto archive = parse_installer(file);
    ASSERT_TRUE(archive) << archive.error().debug();
    EXPECT_TRUE(archive->members.empty());
}

TEST(Installer, ExtractFailures) {
    const std::vector<std::uint8_t> hello = {'h', 'e', 'l', 'l', 'o'};
    auto padded = test::lz_compress(hello);
    // Size of the stream up to its end item. The zero added next makes the block one byte longer
    // than the decoder consumes, which extraction must report instead of ignoring.
    const std::size_t clean = padded.size();
    padded.push_back(0);
    const auto file = test::build_setup({
        {.name = "Padded", .raw_blocks = Blocks{padded}},
        {.name = "Cut", .raw_blocks = Blocks{{0x01}}},
        {.name = "Fine", .bytes = hello},
    });
    // Parsing succeeds although two members hold bad blocks, because block contents are not
    // decoded until a member is extracted.
    auto archive = parse_installer(file);
    ASSERT_TRUE(archive) << archive.error().debug();
    const auto& m = archive->members;

    auto padded_out = extract_member(*archive, m[0]);
    ASSERT_FALSE(padded_out);
    EXPECT_EQ(padded_out.error(),
              FormatError::invalid("installer", fmt::format("Padded: block consumed {} of {} bytes",
                                                            clean, clean + 1)));

    // The block's single byte is half a control word. The decoder's own error comes through
    // unchanged, without the member name that the installer's errors carry.
    auto cut_out = extract_member(*archive, m[1]);
    ASSERT_FALSE(cut_out);
    EXPECT_EQ(cut_out.error(), FormatError::invalid("LZ stream", "unexpected end of input"));

    // A member that was not read from this file can point anywhere.
    InstallerMember stray = m[2];
    // The start is still inside the file, but two bytes are fewer than the compressed block needs,
    // so checking the offset alone would not catch it.
    stray.payload_offset = file.size() - 2;
    auto stray_out = extract_member(*archive, stray);
    ASSERT_FALSE(stray_out);
    EXPECT_EQ(stray_out.error(), FormatError::invalid("installer", "Fine: block out of range"));
    // Adding a block size to SIZE_MAX wraps to a small number, so a plain offset + size comparison
    // would wrongly pass.
    stray.payload_offset = SIZE_MAX;
    EXPECT_FALSE(extract_member(*archive, stray));
}

} // namespace
} // namespace saltmarch
