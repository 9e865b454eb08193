/*
 * Checks the archive reader against pairs of files: a .dkx index, which is a tree of pages, and a
 * .dkd data file. Sound archives come from build_archive or write_archive, while raw_index places
 * pages at chosen offsets to make odd or broken trees. parse_index is tested on bytes alone;
 * open_archive, find_entry, load_entry and read_entry are tested on files in a fresh temporary
 * folder. The order of the entries matters throughout, because lookups return the first match in
 * walk order. The last test ties the committed fuzz seeds to the same writer.
 */
#include "formats/archive.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/lz_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;
using ByteList = std::vector<std::uint8_t>;
using test::EntryData;
using test::IndexRecord;
using test::kNoPage;
using test::RawPage;

// Copies the characters without a terminating NUL, so "DKB" gives exactly three bytes.
ByteList text_bytes(std::string_view text) {
    return ByteList(text.begin(), text.end());
}

// Makes a leaf entry unless a child page offset is given; the other fields keep the defaults of
// IndexRecord.
IndexRecord record(std::string name, std::uint32_t child = kNoPage) {
    IndexRecord r;
    r.name = std::move(name);
    r.child = child;
    return r;
}

std::vector<std::string> names_of(const std::vector<ArchiveEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

// Compares the whole error, kind and text. It uses EXPECT, so a mismatch is reported and the
// calling test goes on.
void expect_invalid(const FormatError& error, std::string_view what, const std::string& why) {
    EXPECT_EQ(error, FormatError::invalid(what, why)) << error.debug();
}

// ---------------------------------------------------------------- entry kinds

TEST(EntryKind, EveryTypeCode) {
    // These are the codes with a kind of their own. The loop expects each code not listed, such as
    // 4 or 255, to become other(code), so a new named kind needs a row here.
    const std::vector<std::pair<std::uint8_t, EntryKind>> named = {
        {0, EntryKind::Raw},
        {1, EntryKind::Bitmap},
        {2, EntryKind::Sound},
        {3, EntryKind::Font},
        {6, EntryKind::Sprite},
        {7, EntryKind::Sequence},
        {8, EntryKind::Composite},
        {12, EntryKind::Record},
        {13, EntryKind::PaletteAnimation},
        {16, EntryKind::TileSetLibrary},
        {17, EntryKind::MapGrid},
        {18, EntryKind::Mask},
        {23, EntryKind::Text},
    };
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto byte = static_cast<std::uint8_t>(code);
        EntryKind want = EntryKind::other(byte);
        for (const auto& [c, kind] : named) {
            if (c == code) want = kind;
        }
        EXPECT_EQ(EntryKind::from_type_code(byte), want);
        // Equal kinds must have equal hashes, or a hashed container could miss a key it holds.
        EXPECT_EQ(std::hash<EntryKind>{}(EntryKind::from_type_code(byte)),
                  std::hash<EntryKind>{}(want));
    }
}

TEST(EntryKind, DebugTextAndIdentity) {
    const std::vector<std::pair<EntryKind, std::string>> rows = {
        {EntryKind::Bitmap, "Bitmap"},
        {EntryKind::PaletteAnimation, "PaletteAnimation"},
        {EntryKind::Text, "Text"},
        {EntryKind::other(4), "Other(4)"},
        {EntryKind::other(255), "Other(255)"},
    };
    for (const auto& [kind, text] : rows)
        EXPECT_EQ(kind.debug(), text);

    EXPECT_NE(EntryKind::other(4), EntryKind::other(5));
    // other(0) keeps its own identity, although from_type_code(0) gives Raw. Kinds read from a
    // file should therefore be made with from_type_code.
    EXPECT_NE(EntryKind::other(0), EntryKind::Raw);
    EXPECT_EQ(EntryKind::other(4).other_code(), 4);
    // Unequal hashes are not required of a hash in general; here they show that the code of an
    // other kind takes part in it.
    EXPECT_NE(std::hash<EntryKind>{}(EntryKind::other(4)),
              std::hash<EntryKind>{}(EntryKind::other(5)));
}

// ---------------------------------------------------------------- round trips

std::vector<EntryData> sample_entries(std::size_t count, std::uint32_t seed) {
    // The standard fixes the output of mt19937 for a given seed, so each run builds the same
    // entries and a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<EntryData> out;
    for (std::size_t i = 0; i < count; ++i) {
        EntryData e;
        // The index makes the names unique, and the 0 to 11 letters after it vary the record
        // length, so pages fill unevenly.
        e.name = "ENTRY" + std::to_string(i) + std::string(rng() % 12, 'X');
        // Codes run from 0 to 39, which takes in both named kinds and codes without a name.
        e.type_code = static_cast<std::uint8_t>(rng() % 40);
        // Sizes run from 0 to 2999, so empty entries are possible too.
        e.bytes.resize(rng() % 3000);
        // Half noise, half runs, so compressed entries really use matches.
        for (std::size_t j = 0; j < e.bytes.size(); ++j) {
            e.bytes[j] = static_cast<std::uint8_t>(j % 2 ? rng() : j / 64);
        }
        e.compressed = rng() % 2 == 0;
        e.param_a = static_cast<std::uint16_t>(rng());
        e.param_b = static_cast<std::uint16_t>(rng());
        e.param_c = static_cast<std::uint32_t>(rng());
        e.param_d = static_cast<std::uint32_t>(rng());
        out.push_back(std::move(e));
    }
    return out;
}

TEST(Archive, WrittenArchivesReadBack) {
    struct Layout {
        const char* label;
        std::size_t count;
        std::size_t page_size;
        test::PagePlacement placement;
    };
    // The small page sizes force deep trees, and the two placements put child pages after or
    // before their parents in the file. The reader must give the same list for both.
    const std::vector<Layout> layouts = {
        {"one leaf page", 5, 4096, test::PagePlacement::ParentFirst},
        {"small pages, parents first", 300, 128, test::PagePlacement::ParentFirst},
        {"small pages, children first", 300, 128, test::PagePlacement::ChildrenFirst},
        {"one entry a page", 40, 48, test::PagePlacement::ParentFirst},
        {"wide pages", 2000, 1024, test::PagePlacement::ChildrenFirst},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.label);
        test::TempDir dir;
        const auto entries = sample_entries(layout.count, 3);
        const auto files = test::build_archive(
            entries, {.page_size = layout.page_size, .placement = layout.placement});
        test::write_archive_files(dir / "pair", files);
        // A record takes 32 bytes plus its name, so 40 is a rough size for one. Five entries (200)
        // fit a 4096-byte page and skip this check, while 300 entries (12000) cannot fit one of
        // 128.
        if (layout.count * 40 > layout.page_size) {
            // A real tree: the root has a leftmost child and its first entry a
            // child of its own.
            const std::uint32_t root = le32(&files.index[36]);
            // The root offset is at byte 36 of the file header. In a page, the leftmost child is
            // at byte 4, and the first entry, which begins with its child offset, follows the
            // 16-byte page header.
            EXPECT_NE(le32(&files.index[root + 4]), kNoPage);
            EXPECT_NE(le32(&files.index[root + 16]), kNoPage);
        }

        // The path has no extension here; opening has to find both pair.dkx and pair.dkd from it.
        auto archive = open_archive(dir / "pair");
        ASSERT_TRUE(archive) << archive.error().display();
        // This must stop the test on a mismatch, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(archive->entries().size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ArchiveEntry& got = archive->entries()[i];
            const EntryData& want = entries[i];
            ASSERT_EQ(got.name, want.name) << i;
            EXPECT_EQ(got.type_code, want.type_code);
            EXPECT_EQ(got.kind, EntryKind::from_type_code(want.type_code));
            EXPECT_EQ(got.compressed, want.compressed);
            // The unpacked size is the length of the content for stored and compressed entries
            // alike.
            EXPECT_EQ(got.unpacked_size, want.bytes.size());
            EXPECT_EQ(std::tie(got.param_a, got.param_b, got.param_c, got.param_d),
                      std::tie(want.param_a, want.param_b, want.param_c, want.param_d));
            auto bytes = read_entry(*archive, got);
            ASSERT_TRUE(bytes) << bytes.error().display();
            EXPECT_EQ(*bytes, want.bytes) << want.name;
            // Comparing addresses shows that the lookup returns the archive's own entry and not an
            // equal one elsewhere. It works because no two sample names are the same.
            EXPECT_EQ(find_entry(*archive, want.name, got.kind), &got);
        }
    }
}

TEST(Archive, WalkIsInOrderWhereverPagesLie) {
    // Children at lower offsets than their parents, and a leftmost child whose
    // own entries have children: A1 A2 | B | C1 | D.
    const auto index = test::raw_index(
        400, {
                 RawPage{.at = 40, .leftmost = 120, .entries = {record("A2")}},
                 RawPage{.at = 120, .entries = {record("A1")}},
                 RawPage{.at = 200, .entries = {record("C1")}},
                 RawPage{.at = 400, .leftmost = 40, .entries = {record("B", 200), record("D")}},
             });
    auto entries = parse_index(index);
    ASSERT_TRUE(entries) << entries.error().display();
    // A page yields its leftmost child first, then each entry followed by that entry's child. From
    // the root at 400, the walk goes to 40 and on to 120 for A1, back for A2, then B, its child
    // C1, and last D.
    EXPECT_EQ(names_of(*entries), (std::vector<std::string>{"A1", "A2", "B", "C1", "D"}));
}

TEST(Archive, EntryStraddlingItsAreaEndsThePage) {
    // The area claims 40 bytes: the first entry (35) lies inside, the second
    // starts inside and is read whole, with its child; the third is not read.
    const auto index = test::raw_index(
        40, {
                RawPage{.at = 40,
                        .entries = {record("ONE"), record("TWO", 300), record("NOT")},
                        .area_length = 40},
                RawPage{.at = 300, .entries = {record("KID")}},
            });
    auto entries = parse_index(index);
    ASSERT_TRUE(entries) << entries.error().display();
    // ONE fills bytes 0 to 34 of the area and TWO starts at 35, which is below 40, so it counts.
    // NOT would start at 70. KID shows that the child of the straddling entry is still followed.
    EXPECT_EQ(names_of(*entries), (std::vector<std::string>{"ONE", "TWO", "KID"}));
}

TEST(Archive, LongPageChainDoesNotExhaustTheStack) {
    // Each page's leftmost child is the next one; the last holds one entry.
    constexpr std::uint32_t kPages = 200000;
    std::vector<RawPage> pages;
    for (std::uint32_t i = 0; i < kPages; ++i) {
        // A page without entries is just its 16-byte header, so the pages lie end to end. A walk
        // that called itself for each level would nest 200000 calls deep.
        pages.push_back(
            {.at = 40 + 16 * i, .leftmost = i + 1 < kPages ? 40 + 16 * (i + 1) : kNoPage});
    }
    // The last page also has the highest offset, so its entry can follow it without running into
    // another page.
    pages.back().entries.push_back(record("DEEP"));
    auto entries = parse_index(test::raw_index(40, pages));
    ASSERT_TRUE(entries) << entries.error().display();
    EXPECT_EQ(names_of(*entries), std::vector<std::string>{"DEEP"});
}

// ---------------------------------------------------------------- bad indexes

TEST(Archive, BadIndexes) {
    const ByteList good = test::build_archive(sample_entries(50, 9), {.page_size = 256}).index;
    ByteList no_header = good;
    // The header is 40 bytes with the root offset in the last four, so a cut at 39 breaks that
    // field at 36, or 0x24.
    no_header.resize(39);
    ByteList bad_magic = good;
    bad_magic[3] = 'X';
    // Pages whose entry areas overlap: page j sits inside the root's area, its
    // header made of the last 16 bytes of entry j - 1 (param_b and param_c
    // give its leftmost child and area length), and its area runs from entry
    // j to the end. Walked as given, 1000 entries become over 300,000.
    constexpr std::uint32_t kRecords = 1000, kPages = 500;
    // Empty names make each record exactly 32 bytes, which puts page j at 40 + 32 * j.
    std::vector<IndexRecord> shared(kRecords, record(""));
    for (std::uint32_t j = 1; j < kPages; ++j) {
        const std::uint32_t leftmost = j + 1 < kPages ? 40 + 32 * (j + 1) : kNoPage;
        const std::uint32_t length = (kRecords - j) * 32;
        shared[j - 1].param_b = static_cast<std::uint16_t>(leftmost);
        // The leftmost offset straddles two fields, its low half in param_b and its high half in
        // the low half of param_c; the area length takes the upper half. For page 1 that is offset
        // 104 and length 999 * 32 = 31968, which still fits 16 bits.
        shared[j - 1].param_c = (leftmost >> 16) | (length << 16);
    }
    const ByteList overlapping = test::raw_index(
        40, {RawPage{.at = 40, .leftmost = 72, .entries = shared, .area_length = kRecords * 32}});
    ByteList page_cut = test::raw_index(40, {RawPage{.at = 40}});
    // Nine of the page header's 16 bytes remain, so the field at 40 + 8 = 0x30 is the first that
    // cannot be read.
    page_cut.resize(40 + 9);
    ByteList name_cut = test::raw_index(40, {RawPage{.at = 40, .entries = {record("NAME")}}});
    // The name starts after the file header, the page header and the fixed part of the record, at
    // 40 + 16 + 32 = 0x58. With one of its four bytes gone, the error gives that start.
    name_cut.resize(name_cut.size() - 1);

    struct Case {
        const char* label;
        ByteList index;
        std::string_view what;
        std::string why;
    };
    // A page may be reached only once. A second visit is reported as a cycle even where nothing
    // loops, as when two entries share a child. The overlapping pages all have different offsets,
    // so that rule does not catch them and they need an error of their own.
    const std::vector<Case> cases = {
        {"empty file", {}, "DKX index", "bad magic"},
        {"three bytes", text_bytes("DKB"), "DKX index", "bad magic"},
        {"wrong magic", bad_magic, "DKX index", "bad magic"},
        {"header cut at 39 bytes", no_header, "DKX header", "truncated at offset 0x24"},
        {"root beyond the file", test::raw_index(0x1000, {}), "DKX page",
         "truncated at offset 0x1000"},
        {"page header cut", page_cut, "DKX page", "truncated at offset 0x30"},
        {"entry name cut", name_cut, "DKX page", "truncated at offset 0x58"},
        {"page is its own leftmost child", test::raw_index(40, {RawPage{.at = 40, .leftmost = 40}}),
         "DKX index", "cycle at page 0x28"},
        {"entry names its own page",
         test::raw_index(40, {RawPage{.at = 40, .entries = {record("SELF", 40)}}}), "DKX index",
         "cycle at page 0x28"},
        {"child points back at the root",
         test::raw_index(40, {RawPage{.at = 40, .entries = {record("A", 0x100)}},
                              RawPage{.at = 0x100, .leftmost = 40}}),
         "DKX index", "cycle at page 0x28"},
        {"two entries share a child",
         test::raw_index(40,
                         {RawPage{.at = 40, .entries = {record("A", 0x100), record("B", 0x100)}},
                          RawPage{.at = 0x100}}),
         "DKX index", "cycle at page 0x100"},
        {"overlapping pages", overlapping, "DKX index", "entries overlap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto got = parse_index(c.index);
        ASSERT_FALSE(got) << got->size() << " entries";
        expect_invalid(got.error(), c.what, c.why);
    }
    // A cut of a real tree fails, or falls in the last page's padding and
    // loses nothing: never a shorter list.
    const auto whole = parse_index(good).value();
    // Steps of 7 make the cuts fall at changing places inside the 4-byte fields instead of always
    // on their edges.
    for (std::size_t size = 0; size < good.size(); size += 7) {
        auto cut = parse_index(Bytes(good).first(size));
        if (cut) {
            EXPECT_EQ(*cut, whole) << size;
        }
    }
}

// ---------------------------------------------------------------- lookups

TEST(Archive, FindEntry) {
    test::TempDir dir;
    // The list holds names that differ only in case, one name under two kinds, and a name with a
    // Latin-1 byte. Each entry has a different single byte as its content, which tells the cases
    // below which one was found.
    test::write_archive(dir / "pair", {
                                          {.name = "LOGO", .type_code = 1, .bytes = {1}},
                                          {.name = "PALETTE", .type_code = 1, .bytes = {2}},
                                          {.name = "logo", .type_code = 1, .bytes = {3}},
                                          {.name = "X", .type_code = 4, .bytes = {4}},
                                          {.name = "X", .type_code = 5, .bytes = {5}},
                                          {.name = "CAF\xE9", .type_code = 0, .bytes = {6}},
                                          {.name = "LOGO", .type_code = 0, .bytes = {7}},
                                      });
    auto archive = open_archive(dir / "pair");
    ASSERT_TRUE(archive) << archive.error().display();
    EXPECT_EQ(
        names_of(archive->entries()),
        (std::vector<std::string>{"LOGO", "PALETTE", "logo", "X", "X", "CAF\xC3\xA9", "LOGO"}));

    struct Case {
        const char* name;
        EntryKind kind;
        std::optional<std::uint8_t> found; // the entry's one byte
    };
    // Name and kind must both match, so LOGO as Raw passes over the two bitmaps and finds byte 7.
    // For the bitmaps the first in walk order wins, even when a later entry, logo, has exactly the
    // case asked for.
    const std::vector<Case> cases = {
        {"Logo", EntryKind::Bitmap, 1}, // LOGO and logo: the first in walk order
        {"logo", EntryKind::Bitmap, 1},
        {"LOGO", EntryKind::Raw, 7},
        {"palette", EntryKind::Bitmap, 2},
        {"palette", EntryKind::Raw, std::nullopt},
        {"x", EntryKind::other(4), 4},
        {"X", EntryKind::other(5), 5},
        {"X", EntryKind::other(6), std::nullopt},
        {"X", EntryKind::Raw, std::nullopt},
        {"caf\xC3\xA9", EntryKind::Raw, 6},            // Latin-1 é decoded, ASCII folded
        {"CAF\xC3\x89", EntryKind::Raw, std::nullopt}, // É is not é: only ASCII folds
        {"", EntryKind::Raw, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.name, c.kind.debug()));
        const ArchiveEntry* entry = find_entry(*archive, c.name, c.kind);
        auto loaded = load_entry(*archive, c.name, c.kind);
        if (!c.found) {
            EXPECT_EQ(entry, nullptr);
            ASSERT_FALSE(loaded);
            // The error repeats the name as the caller spelled it, with the kind and the path of
            // the data file, not of the index.
            EXPECT_EQ(loaded.error(),
                      FormatError::not_found(fmt::format("{} ({}) in {}", c.name, c.kind.debug(),
                                                         (dir / "pair.dkd").string())));
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, c.kind);
        ASSERT_TRUE(loaded) << loaded.error().display();
        EXPECT_EQ(*loaded, ByteList{*c.found});
    }
    EXPECT_EQ(load_entry(*archive, "PALETTE", EntryKind::Raw).error().display(),
              fmt::format("resource not found: PALETTE (Raw) in {}", (dir / "pair.dkd").string()));
}

TEST(Archive, EmptyIndexFindsNothing) {
    test::TempDir dir;
    test::write_archive(dir / "empty", {});
    auto archive = open_archive(dir / "empty.dkx");
    ASSERT_TRUE(archive) << archive.error().display();
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_EQ(find_entry(*archive, "PALETTE", EntryKind::Bitmap), nullptr);
    // An empty name gets the same answer as any other in an empty archive: a null pointer, not an
    // error.
    EXPECT_EQ(find_entry(*archive, "", EntryKind::Raw), nullptr);
}

// ---------------------------------------------------------------- reading

TEST(Archive, ReadEntry) {
    // E sits between two stored two-byte entries; TAIL ends the data file.
    const ByteList five = text_bytes("hello");
    // Each case changes only the index record of E, through tamper, and the data file stays as
    // written. What changes is thus what the index claims about the bytes.
    struct Case {
        const char* label;
        bool compressed;
        std::function<void(IndexRecord&)> tamper;
        std::string_view what;
        std::string why; // empty: reads back as `five`
    };
    // The stored data file is 4 + 2 + 5 + 2 = 13 bytes with E at 6, so a size of 5 + 3 ends at 14,
    // one too far. A stored entry is read by its stored size alone, while a compressed one must
    // unpack to exactly the unpacked size. Two bytes more of compressed input take in TAIL, which
    // lies after the end item and changes nothing.
    const std::vector<Case> cases = {
        {"stored", false, [](IndexRecord&) {}, "", ""},
        {"compressed", true, [](IndexRecord&) {}, "", ""},
        {"stored size ignores unpacked size", false, [](IndexRecord& r) { r.unpacked_size = 99; },
         "", ""},
        {"bytes after the end item ignored", true, [](IndexRecord& r) { r.stored_size += 2; }, "",
         ""},
        {"offset beyond the data", false, [](IndexRecord& r) { r.offset = 100; }, "archive entry",
         "E lies outside the data file"},
        {"one byte past the end", false, [](IndexRecord& r) { r.stored_size += 2 + 1; },
         "archive entry", "E lies outside the data file"},
        {"offset and size overflow 32 bits", false,
         [](IndexRecord& r) { r.offset = 0xFFFFFFFF, r.stored_size = 0xFFFFFFFF; }, "archive entry",
         "E lies outside the data file"},
        {"one byte more than unpacked", true, [](IndexRecord& r) { --r.unpacked_size; },
         "archive entry", "E: decompressed 5 bytes, expected 4"},
        {"one byte fewer than unpacked", true, [](IndexRecord& r) { ++r.unpacked_size; },
         "archive entry", "E: decompressed 5 bytes, expected 6"},
        {"stream cut short", true, [](IndexRecord& r) { r.stored_size -= 1; }, "LZ stream",
         "unexpected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        test::write_archive(dir / "pair",
                            {{.name = "HEAD", .bytes = {0xEE, 0xEE}},
                             {.name = "E", .bytes = five, .compressed = c.compressed},
                             {.name = "TAIL", .bytes = {0xEE, 0xEE}}},
                            {.tamper = [&](IndexRecord& r) {
                                if (r.name == "E") c.tamper(r);
                            }});
        auto archive = open_archive(dir / "pair");
        ASSERT_TRUE(archive) << archive.error().display();
        // E is the second entry written, and the walk keeps that order, so it is at index 1.
        auto got = read_entry(*archive, archive->entries().at(1));
        if (c.why.empty()) {
            ASSERT_TRUE(got) << got.error().display();
            EXPECT_EQ(*got, five);
        } else {
            ASSERT_FALSE(got);
            expect_invalid(got.error(), c.what, c.why);
        }
    }
}

// ---------------------------------------------------------------- opening

// The lines of this process's memory map that name `file`.
std::size_t mappings_of(const fs::path& file) {
    std::ifstream maps("/proc/self/maps");
    // The kernel lists resolved paths, so the file's path is resolved too before comparing.
    // canonical throws if the file does not exist, so callers must make sure it does.
    const std::string wanted = fs::canonical(file).string();
    std::size_t count = 0;
    for (std::string line; std::getline(maps, line);) {
        // The path is the last field of a line, so matching the end is enough. A file mapped once
        // in one piece gives one line.
        if (line.ends_with(wanted)) ++count;
    }
    return count;
}

TEST(Archive, OpenFailures) {
    const auto good = test::build_archive({{.name = "A", .bytes = {1}}});
    struct Case {
        const char* label;
        std::optional<ByteList> index, data; // none: the file is missing
        FormatError want;
    };
    // The NotFound rows hold bare file names, since the temporary folder does not exist yet; the
    // loop puts the folder in front.
    const std::vector<Case> cases = {
        {"no index file", std::nullopt, good.data, FormatError::not_found("pair.dkx")},
        {"no data file", good.index, std::nullopt, FormatError::not_found("pair.dkd")},
        {"empty data file", good.index, ByteList{}, FormatError::invalid("DKD file", "bad magic")},
        {"wrong data magic", good.index, text_bytes("DKFX"),
         FormatError::invalid("DKD file", "bad magic")},
        // The data file is checked before the index.
        {"both bad", text_bytes("nope"), text_bytes("nope"),
         FormatError::invalid("DKD file", "bad magic")},
        {"bad index", text_bytes("DKBX"), good.data,
         FormatError::invalid("DKX index", "bad magic")},
        {"index cycle", test::raw_index(40, {RawPage{.at = 40, .leftmost = 40}}), good.data,
         FormatError::invalid("DKX index", "cycle at page 0x28")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        if (c.index) {
            ASSERT_TRUE(write_file(dir / "pair.dkx", *c.index));
        }
        if (c.data) {
            ASSERT_TRUE(write_file(dir / "pair.dkd", *c.data));
        }
        auto got = open_archive(dir / "pair.dkx");
        ASSERT_FALSE(got);
        FormatError want = c.want;
        // The wanted error is copied before this, because the table is const.
        if (auto* missing = std::get_if<FormatError::NotFound>(&want.value)) {
            missing->name = (dir / missing->name).string();
        }
        EXPECT_EQ(got.error(), want) << got.error().debug();
        if (c.data) {
            // A failed open must also give up its mapping of the data file, including when the
            // index is what failed. The check is skipped where there is no data file to resolve.
            EXPECT_EQ(mappings_of(dir / "pair.dkd"), 0u);
        }
    }
}

TEST(Archive, DataStaysMappedWhileOpen) {
    test::TempDir dir;
    test::write_archive(dir / "pair", {{.name = "A", .bytes = ByteList(100, 7)}});
    {
        // The name given ends in .DKD, but the file is pair.dkd. path() has to report the file
        // that was found, not the name asked for.
        auto archive = open_archive_owned(dir / "pair.DKD");
        ASSERT_TRUE(archive) << archive.error().display();
        EXPECT_EQ(mappings_of(dir / "pair.dkd"), 1u);
        // The data covers the whole file, the 4-byte magic included, so it is 104 bytes and not
        // 100.
        EXPECT_EQ(archive->data().size(), 4u + 100u);
        EXPECT_EQ(archive->path(), dir / "pair.dkd");
    }
    // The archive's scope has ended, and its mapping must end with it.
    EXPECT_EQ(mappings_of(dir / "pair.dkd"), 0u);
}

TEST(Archive, OpensThroughTheFolderScan) {
    // A CD copied to a case-sensitive file system: upper-case folder,
    // lower-case files, and the game asking for DATA/MAPLIB.DKX.
    test::TempDir dir;
    ASSERT_TRUE(create_dirs(dir / "DATA"));
    test::write_archive(dir / "DATA" / "maplib",
                        {{.name = "PALETTE", .type_code = 1, .bytes = {1, 2, 3}}});
    auto archive = open_archive(dir / "DATA" / "MAPLIB.DKX");
    ASSERT_TRUE(archive) << archive.error().display();
    // The lookup was for MAPLIB, yet path() and the error below show maplib.dkd, the spelling on
    // disk.
    EXPECT_EQ(archive->path(), dir / "DATA" / "maplib.dkd");
    auto palette = load_entry(*archive, "palette", EntryKind::Bitmap);
    ASSERT_TRUE(palette) << palette.error().display();
    EXPECT_EQ(*palette, (ByteList{1, 2, 3}));
    EXPECT_EQ(load_entry(*archive, "LOGO", EntryKind::Bitmap).error().display(),
              fmt::format("resource not found: LOGO (Bitmap) in {}",
                          (dir / "DATA" / "maplib.dkd").string()));
}

TEST(FindSibling, Lookups) {
    struct Case {
        const char* label;
        std::vector<std::string> files; // in the folder "d"
        std::string given;              // relative to the test folder
        std::string extension;
        std::string want; // the path found, or empty for NotFound
        std::string missing = {};
    };
    // A .dkx or .dkd ending is dropped in any case, while another one such as .txt stays part of
    // the name. The lower-case extension is tried, then the upper-case one, then a scan that
    // ignores case. In the scan with two matches, Ab.Dkx comes before aB.dKX in byte order; the
    // order in which a file system lists names is not fixed. When nothing fits, the error gives
    // the path with the extension as the caller wrote it.
    const std::vector<Case> cases = {
        {"lower case first", {"a.dkx", "a.DKX"}, "d/a.dkd", "dkx", "d/a.dkx"},
        {"then upper case", {"A.DKX"}, "d/A.dkd", "dkx", "d/A.DKX"},
        {"extension in any case dropped", {"a.dkd"}, "d/a.DkX", "dkd", "d/a.dkd"},
        {"no extension", {"a.dkx"}, "d/a", "dkx", "d/a.dkx"},
        {"folder scan, mixed case", {"MapLib.dKx"}, "d/MAPLIB.DKD", "dkx", "d/MapLib.dKx"},
        {"folder scan finds the first match", {"Ab.Dkx", "aB.dKX"}, "d/AB", "dkx", "d/Ab.Dkx"},
        {"other extension kept in the scan", {"a.txt.dkx"}, "d/a.txt", "dkx", "d/a.txt.dkx"},
        {"missing", {"b.dkx"}, "d/a.DKD", "dkx", "", "d/a.dkx"},
        {"missing, wanted path as given", {}, "d/A.dkx", "DKD", "", "d/A.DKD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new folder, so files left by one row cannot satisfy the next.
        test::TempDir dir;
        ASSERT_TRUE(create_dirs(dir / "d"));
        for (const auto& name : c.files)
            ASSERT_TRUE(write_file(dir / "d" / name, ByteList{}));
        auto got = find_sibling(dir / c.given, c.extension);
        if (c.want.empty()) {
            ASSERT_FALSE(got) << *got;
            EXPECT_EQ(got.error(), FormatError::not_found((dir / c.missing).string()));
        } else {
            ASSERT_TRUE(got) << got.error().display();
            EXPECT_EQ(*got, dir / c.want);
        }
    }
}

TEST(FindSibling, FolderErrorsAndTheCurrentFolder) {
    test::TempDir dir;
    auto no_folder = find_sibling(dir / "missing" / "a.dkx", "dkd");
    ASSERT_FALSE(no_folder);
    // A folder that cannot be read is an I/O error. NotFound is kept for a folder that exists but
    // lacks the file.
    EXPECT_TRUE(std::holds_alternative<FormatError::Io>(no_folder.error().value))
        << no_folder.error().debug();

    // A bare name is looked for in the current folder, and found as bare.
    ASSERT_TRUE(write_file(dir / "Sounds.DKD", ByteList{}));
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    auto bare = find_sibling("SOUNDS.dkx", "dkd");
    // The current folder belongs to the whole process, so it is put back before the ASSERT below,
    // which could leave the test early. It also has to be left before the temporary folder goes
    // away.
    fs::current_path(before);
    ASSERT_TRUE(bare) << bare.error().display();
    // The result is the spelling on disk with no "./" or folder in front.
    EXPECT_EQ(*bare, fs::path("Sounds.DKD"));
}

// ---------------------------------------------------------------- fuzz seeds

// The seeds of the index fuzzer are this writer's output; the test keeps the
// committed files in step with it, and SALTMARCH_UPDATE_CORPUS=1 rewrites them.
TEST(FuzzSeeds, AreTheWritersOutput) {
    std::vector<EntryData> few;
    for (int i = 0; i < 12; ++i)
        few.push_back({.name = fmt::format("E{}", i)});
    // The seeds cover both page placements, an empty tree, a page that is its own child, and an
    // entry that straddles its area. Twelve entries do not fit one 128-byte page, so the first two
    // are real trees.
    const std::vector<std::pair<std::string, ByteList>> seeds = {
        {"tree_parent_first", test::build_archive(few, {.page_size = 128}).index},
        {"tree_children_first",
         test::build_archive(few,
                             {.page_size = 128, .placement = test::PagePlacement::ChildrenFirst})
             .index},
        {"empty", test::build_archive({}).index},
        {"self_cycle", test::raw_index(40, {RawPage{.at = 40, .leftmost = 40}})},
        {"straddle", test::raw_index(40, {RawPage{.at = 40,
                                                  .entries = {record("ONE"), record("TWO", 200)},
                                                  .area_length = 40},
                                          RawPage{.at = 200, .entries = {record("KID")}}})},
    };
    const fs::path folder = fs::path(SALTMARCH_SOURCE_DIR) / "fuzz/corpus/formats_archive_index";
    // Only the presence of the variable counts, so setting it to 0 also rewrites the files.
    const bool update = std::getenv("SALTMARCH_UPDATE_CORPUS") != nullptr;
    if (update) {
        ASSERT_TRUE(create_dirs(folder));
    }
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        if (update) {
            ASSERT_TRUE(write_file(folder / name, bytes));
            // In update mode nothing is compared; a second run without the variable does the
            // check.
            continue;
        }
        auto committed = read_file(folder / name);
        ASSERT_TRUE(committed) << "rewrite the seeds with SALTMARCH_UPDATE_CORPUS=1";
        // A change in the writer's output, even one the reader accepts, fails here until the files
        // are rewritten.
        EXPECT_EQ(*committed, bytes) << "rewrite the seeds with SALTMARCH_UPDATE_CORPUS=1";
    }
}

} // namespace
} // namespace saltmarch
