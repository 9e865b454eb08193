/*
 * Checks read_exe_strings in two ways: on an executable built from a resource script, and on small
 * written images that are edited or cut short. The first result is compared with a fixed map and
 * then with what pefile reads from the same executable. The second runs a table whose rows build
 * their own bytes and expect either a map or one exact error. Both rest on the same numbering:
 * string n sits in block n / 16 + 1 at slot n % 16, and an empty string gives no entry.
 */
#include "formats/exe_strings.hpp"
#include "tests/support/mingw_pe.hpp"
#include "tests/support/pe_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace saltmarch {
namespace {

// Block 1 in two languages (German first by id, so English replaces its
// string 1 but not its string 2), block 2 all empty, block 7 with number 99,
// an unpaired surrogate and a real pair.
constexpr std::string_view kScript = R"(
STRINGTABLE
LANGUAGE 7, 1
BEGIN
  1 "Eins"
  2 "Zwei"
END
STRINGTABLE
LANGUAGE 9, 1
BEGIN
  0 "Zero"
  1 "One"
  15 "Fifteen"
  16 ""
  99 "Ninety-nine"
  100 L"\xD800A"
  101 L"caf\x00e9 \xD83D\xDE00"
END
)";

// Number 99 sits in block 7, slot 3, because 6 * 16 + 3 = 99. Number 16 is missing since its text
// is empty, and the lone surrogate of number 100 comes out as a question mark while the letter
// after it is kept.
const ExeStrings kScriptStrings = {
    {0, "Zero"},
    {1, "One"},
    {2, "Zwei"},
    {15, "Fifteen"},
    {99, "Ninety-nine"},
    {100, "?A"},
    {101, "caf\u00e9 \U0001F600"},
};

std::string hex_of(std::string_view text) {
    std::string out;
    // Where char is signed, a byte above 0x7F would be negative without the cast and would not
    // print as two hex digits.
    for (char c : text)
        out += fmt::format("{:02x}", static_cast<unsigned char>(c));
    return out;
}

TEST(ExeStrings, ReadsTheStringTablesOfARealExecutable) {
    test::TempDir dir;
    auto exe = test::build_pe_from_rc(dir.path(), kScript);
    ASSERT_TRUE(exe) << exe.error();
    auto strings = read_exe_strings(*exe);
    ASSERT_TRUE(strings) << strings.error().debug();
    EXPECT_EQ(*strings, kScriptStrings);

    // pefile decodes the same tables its own way; every string it finds must
    // agree with ours (it drops the one with the lone surrogate).
    const auto script = dir / "dump.py";
    {
        // The inner block closes the stream, so the whole script is on disk before Python opens
        // it. Strings are dumped as the hex of their UTF-8, which keeps a text with spaces one
        // word for the >> loop below.
        std::ofstream out(script);
        out << "import sys, pefile\n"
               "pe = pefile.PE(sys.argv[1])\n"
               "for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:\n"
               "    if t.id != 6: continue\n"
               "    for b in t.directory.entries:\n"
               "        for n, s in sorted(b.directory.strings.items()):\n"
               "            print(n, s.encode('utf-8').hex())\n";
    }
    ASSERT_TRUE(test::run_logged(
        fmt::format("/usr/bin/python3 '{}' '{}'", script.string(), (dir / "strings.exe").string()),
        dir / "dump.txt"))
        << test::file_text(dir / "dump.txt");
    std::istringstream dump(test::file_text(dir / "dump.txt"));
    std::uint32_t number = 0;
    std::string hex;
    int seen = 0;
    while (dump >> number >> hex) {
        ++seen;
        ASSERT_TRUE(strings->contains(number)) << number;
        EXPECT_EQ(hex_of(strings->at(number)), hex) << number;
    }
    // Seven expected strings less the one pefile drops leaves six. The bound also catches an empty
    // dump, for which the loop would compare nothing and pass.
    EXPECT_GE(seen, 6);
}

// One row of the table. The error field holds only the reason: the loop wraps it as an invalid
// "executable" and compares the two errors whole.
struct Case {
    std::string label;
    std::function<std::vector<std::uint8_t>()> make;
    std::string error; // empty: success with `strings`
    ExeStrings strings{};
};

// Keeps the first `size` bytes, which must not exceed the image. Callers build one image for the
// bytes and another for the offset, so two unedited builds have to share one layout.
std::vector<std::uint8_t> image_head(const test::PeImage& image, std::size_t size) {
    return {image.bytes.begin(), image.bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

test::PeStringBlock block(std::uint32_t number, std::vector<std::u16string> strings) {
    test::PeStringBlock b;
    b.block = number;
    b.strings = std::move(strings);
    return b;
}

// An executable with one string, changed by `edit` before it is written.
test::PeImage pe(const std::function<void(test::PeStrings&)>& edit = {}) {
    // The default block is set before the edit runs, so an edit can replace it or change only the
    // fields around it.
    test::PeStrings given;
    given.blocks = {block(1, {u"Hello"})};
    if (edit) edit(given);
    return test::write_pe_strings(given);
}

TEST(ExeStrings, TableOfCases) {
    // Most cuts stop one byte short of what the reader needs next: 63 of the 64 bytes of a DOS
    // header, 39 of a 40-byte section header, 15 of a 16-byte directory header, one byte of the
    // two-byte length. "Hello" is five code units or ten bytes, so 2 + 9 drops the last byte, and
    // the expected offset is where the code units start, not where the file ends.
    const std::vector<Case> cases = {
        {"shorter than the DOS header", [] { return std::vector<std::uint8_t>(63, 0); },
         "truncated"},
        {"PE offset past the end",
         [] {
             auto image = pe();
             // Bytes 60 to 63 hold the little-endian offset of the PE header, so 0x10 in the
             // second one moves it to 0x1000 or beyond. The reader answers "no PE header" here,
             // not "truncated".
             image.bytes[61] = 0x10;
             return image.bytes;
         },
         "no PE header"},
        {"no signature",
         [] {
             auto image = pe();
             image.bytes[image.pe_header] = 'N';
             return image.bytes;
         },
         "no PE header"},
        {"file ends before the resource directory field",
         [] { return image_head(pe(), pe().pe_header + 139); }, "truncated"},
        {"section table cut", [] { return image_head(pe(), pe().section_table + 39); },
         "truncated"},
        {"resource directory in no section",
         [] { return pe([](auto& s) { s.resource_address = 0x9000; }).bytes; },
         "resource outside the sections"},
        {"root directory cut", [] { return image_head(pe(), pe().resource_root + 15); },
         "truncated"},
        {"string data in no section",
         [] { return pe([](auto& s) { s.data_address_shift = 0x100000; }).bytes; },
         "resource outside the sections"},
        {"data entry cut", [] { return image_head(pe(), pe().first_data_entry + 3); }, "truncated"},
        {"length word cut", [] { return image_head(pe(), pe().first_string + 1); }, "truncated"},
        {"code units cut", [] { return image_head(pe(), pe().first_string + 2 + 9); },
         fmt::format("truncated at offset {:#x}", pe().first_string + 2)},
        {"no string tables", [] { return pe([](auto& s) { s.type_id = 3; }).bytes; }, "", {}},
        {"a named entry is never the string table",
         [] { return pe([](auto& s) { s.type_id = 0x80000006; }).bytes; },
         "",
         {}},
        {"a section of size 0 still holds its first byte",
         [] {
             // Success shows that the root directory was still found in the section. Type 3 leaves
             // no string table, so no string data has to be found in it as well.
             return pe([](auto& s) {
                        s.type_id = 3;
                        s.virtual_size = 0;
                    })
                 .bytes;
         },
         "",
         {}},
        {"block numbers",
         [] {
             // Block 7 is given first and its fourth string is number 6 * 16 + 3 = 99. Empty slots
             // still count: "two" keeps number 2 although slot 1 holds nothing.
             return pe([](auto& s) {
                        s.blocks = {block(7, {u"", u"", u"", u"ninety-nine"}),
                                    block(1, {u"zero", u"", u"two"}), block(2, {})};
                    })
                 .bytes;
         },
         "",
         {{0, "zero"}, {2, "two"}, {99, "ninety-nine"}}},
        {"surrogates",
         [] {
             // The letter A is written as \x41 after \xD800 because a plain A would be read as one
             // more hex digit of the escape. The last string has a lone high surrogate before a
             // real pair: the reader may replace only the first unit and must look at the second
             // afresh.
             return pe([](auto& s) {
                        s.blocks = {block(1, {u"\xD800\x41", u"\xDC00", u"A\xD800", u"\xD83D\xDE00",
                                              u"\xD800\xD83D\xDE00"})};
                    })
                 .bytes;
         },
         "",
         {{0, "?A"}, {1, "?"}, {2, "A?"}, {3, "\U0001F600"}, {4, "?\U0001F600"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto bytes = c.make();
        auto got = read_exe_strings(bytes);
        if (c.error.empty()) {
            ASSERT_TRUE(got) << got.error().debug();
            EXPECT_EQ(*got, c.strings);
        } else {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(), FormatError::invalid("executable", c.error));
        }
    }
}

} // namespace
} // namespace saltmarch
