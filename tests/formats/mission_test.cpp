/*
 * Checks the mission readers on two levels. Hand-built byte entries go straight to the decode_
 * functions, which tries layouts, cut-off entries and numeric limits without a file. Then whole
 * missions are written to a temporary directory, opened as archives and read through the functions
 * that find entries by name and kind. The two levels have separate defaults: an empty entry
 * decodes to zeros, while an absent one may give other values. In the table tests SCOPED_TRACE
 * adds the row's label to a failure report.
 */
#include "formats/archive.hpp"
#include "formats/mission.hpp"
#include "tests/support/mission_builder.hpp"
#include "tests/support/mission_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace saltmarch {
namespace {

using test::DescriptorSpec;
using test::ListedObjectSpec;

// Takes the vector by value, so the caller's entry stays whole. A larger n would not cut but pad
// with zero bytes, so n has to stay below the entry's size.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t n) {
    bytes.resize(n);
    return bytes;
}

// Conditions and hero flags share one form, a run of 4-byte words with one word per flag, so the
// same entry goes through both decoders.
TEST(MissionFlags, WholeWordsCountAndMissingFlagsAreFalse) {
    struct Row {
        const char* label;
        std::vector<std::uint8_t> entry;
        std::vector<std::size_t> set; // the flags expected true
    };
    // Two words make 8 bytes; cut to 6, the second is incomplete and flag 1 stays false though its
    // value was 1. 0x100 and 0x80000000 have a zero low byte, so testing that byte alone would
    // miss them. In the last row word 10 is the final condition, and words 10 to 12 all lie past
    // the nine hero flags.
    const std::vector<Row> rows = {
        {"empty", {}, {}},
        {"6 bytes: one word, the rest ignored", truncated(test::words_entry({7, 1}), 6), {0}},
        {"any non-zero word is true", test::words_entry({0, 0x100, 0, 0x80000000}), {1, 3}},
        {"words past the last flag do not count",
         test::words_entry({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}),
         {10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const MissionConditions conditions = decode_conditions(row.entry);
        const std::array<bool, 9> heroes = decode_hero_flags(row.entry);
        for (std::size_t k = 0; k < 11; ++k) {
            const bool want = std::find(row.set.begin(), row.set.end(), k) != row.set.end();
            EXPECT_EQ(conditions.flags[k], want) << "condition " << k;
            // Indexes 9 and 10 exist for conditions alone; heroes has nine elements.
            if (k < 9) {
                EXPECT_EQ(heroes[k], want) << "hero " << k;
            }
        }
    }
}

TEST(MissionWinView, SplitsTheWordAtRowAndColumn) {
    // Two rows of four 4-byte words make 32 bytes. A cell is word row * 4 + column, so row 1,
    // column 2 is word 6; its low 16 bits come first in the pair, its high 16 bits second.
    const auto entry = test::win_view_entry({
        {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
        {{{10, 20}, {30, 40}, {0xFFFF, 0x8000}, {0, 0}}},
    });
    using View = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
    struct Row {
        const char* label;
        Bytes entry;
        std::uint32_t row, column;
        View want;
    };
    // The limit is the end of the entry, not the width of a row: row 0, column 5 is word 5, the
    // same cell as row 1, column 1. Word 7 covers bytes 28 to 31, so 31 bytes are one too few for
    // it.
    const std::vector<Row> rows = {
        {"first", entry, 0, 0, std::pair<std::uint16_t, std::uint16_t>{1, 2}},
        {"low and high halves", entry, 1, 2,
         std::pair<std::uint16_t, std::uint16_t>{0xFFFF, 0x8000}},
        {"column past the row reads the next row", entry, 0, 5,
         std::pair<std::uint16_t, std::uint16_t>{30, 40}},
        {"last word", entry, 1, 3, std::pair<std::uint16_t, std::uint16_t>{0, 0}},
        {"beyond the end", entry, 2, 0, std::nullopt},
        {"a partial word is not read", Bytes(entry).first(31), 1, 3, std::nullopt},
        {"offsets that overflow 32 bits", entry, 0xFFFFFFFF, 0xFFFFFFFF, std::nullopt},
        {"empty entry", {}, 0, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(decode_win_view(row.entry, row.row, row.column), row.want);
    }
}

// The entry holds pieces separated by NUL. The first reading lists the non-empty ones. Lines joins
// them with one space and starts a new line at a leading @, which becomes three spaces. Paragraphs
// also breaks at @ but drops it, trims both ends and adds a space only where a join has none.
TEST(MissionDescription, ThreeReadingsOfThePieces) {
    struct Row {
        const char* label;
        std::vector<std::uint8_t> entry;
        std::vector<std::string> pieces, lines, paragraphs;
    };
    // In the joins row "a " and "b" become "a  b" as a line but "a b" in a paragraph. The lone @
    // is a line of three spaces and no paragraph, as trimming leaves nothing. Trimming also
    // removes the no-break space 0xA0, which lines keeps. High bytes are skipped only before the
    // text starts; the 0xE9 opening the second piece stays.
    const std::vector<Row> rows = {
        {"the briefing example",
         test::description_entry({"Hello", "world", "@Next"}),
         {"Hello", "world", "@Next"},
         {"Hello world", "   Next"},
         {"Hello world", "Next"}},
        {"shorter than the header has no text",
         truncated(test::description_entry({"x"}), 23),
         {},
         {},
         {}},
        {"leading high bytes are skipped, later ones are Latin-1",
         test::description_entry({"Caf\xE9", "\xE9t\xE9"}, "\x80\xFF"),
         {"Caf\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
         {"Caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},
         {"Caf\xC3\xA9 \xC3\xA9t\xC3\xA9"}},
        {"empty pieces and spaces at the joins",
         test::description_entry({"", "a ", "b", "", " c", "@", "@  d  ", "e"}),
         {"a ", "b", " c", "@", "@  d  ", "e"},
         {"a  b  c", "   ", "     d   e"},
         {"a b c", "d  e"}},
        {"a first empty piece is the first paragraph",
         test::description_entry({"", "x"}),
         {"x"},
         {"x"},
         {"x"}},
        {"white space only paragraphs are dropped",
         test::description_entry({"@ \t", "@\xA0ok\xA0", "@\r\n"}),
         {"@ \t", "@\xC2\xA0ok\xC2\xA0", "@\r\n"},
         {"    \t", "   \xC2\xA0ok\xC2\xA0", "   \r\n"},
         {"ok"}},
        {"a text ending in NUL ends in an empty piece",
         test::description_entry({"a", ""}),
         {"a"},
         {"a"},
         {"a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(decode_description_pieces(row.entry), row.pieces);
        EXPECT_EQ(decode_description_lines(row.entry), row.lines);
        EXPECT_EQ(decode_description_paragraphs(row.entry), row.paragraphs);
    }
}

TEST(MissionDescriptors, FieldsComeFromTheirOffsetsAndLevelsStopAt255) {
    DescriptorSpec given;
    given.byte_0 = 0, given.byte_2 = 0x42;
    given.fish = 111, given.nation = 3, given.player = 2, given.amber = 4444;
    // Levels above 255 saturate: 256 becomes 255, not the 0 that a cut to one byte would leave,
    // and 300 becomes 255, not 44.
    given.armour_level = 1, given.armour_kind_levels = {2, 3, 256};
    given.ram_level = 0xFFFFFFFF, given.ram_kind_levels = {5, 6, 7};
    given.weapons_level = 8;
    given.rate_levels = {9, 10, 11}, given.reach_levels = {12, 13, 14};
    given.arms_levels = {15, 16, 300};
    DescriptorSpec unplayed;
    unplayed.byte_0 = 7;

    const auto read = decode_descriptors(test::descriptors_entry({given, unplayed}));
    ASSERT_TRUE(read) << read.error().debug();
    ASSERT_EQ(read->size(), 2u);
    MissionDescriptor want;
    want.nation = 3, want.player = 2, want.amber = 4444, want.fish = 111;
    want.armour_level = 1, want.ram_level = 255;
    want.armour_kind_levels = {2, 3, 255}, want.ram_kind_levels = {5, 6, 7};
    want.weapons_level = 8;
    want.rate_levels = {9, 10, 11}, want.reach_levels = {12, 13, 14};
    want.arms_levels = {15, 16, 255};
    want.byte_2 = 0x42, want.state = 0;
    EXPECT_EQ((*read)[0], want);
    // state is not the raw byte: a byte_0 of 7 reads as 1.
    EXPECT_EQ((*read)[1].state, 1);
}

TEST(MissionDescriptors, CountsAndTruncation) {
    const std::vector<DescriptorSpec> twelve(12);
    struct Row {
        const char* label;
        std::vector<std::uint8_t> entry;
        std::size_t count;         // when read
        const char* why = nullptr; // when it fails
    };
    // The count takes four bytes at 0x10, so records start at byte 20. They are 104 bytes apart
    // with amber at offset 16, which puts the first amber at 0x24 and the second at 20 + 104 + 16
    // = 0x8c. The error names the offset of the value that could not be read. 40 bytes end right
    // after the first amber, and that is enough for a record. Counts above 8 are read as 8.
    const std::vector<Row> rows = {
        {"count 12 reads 8", test::descriptors_entry(twelve), 8},
        {"count 0", test::descriptors_entry({}), 0},
        {"count 2 in 120 bytes fails at the second amber",
         truncated(test::descriptors_entry({{}, {}}), 120), 0, "truncated at 0x8c"},
        {"count 1 with no record", test::descriptors_entry({}, 1), 0, "truncated at 0x24"},
        {"shorter than the count", truncated(test::descriptors_entry({}), 19), 0,
         "truncated at 0x10"},
        {"empty", {}, 0, "truncated at 0x10"},
        {"the first four values are enough", truncated(test::descriptors_entry({{}}), 40), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto read = decode_descriptors(row.entry);
        // why picks the branch; the count of 0 in a failing row is not compared with anything.
        if (row.why) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), FormatError::invalid("mission descriptor", row.why));
        } else {
            ASSERT_TRUE(read) << read.error().debug();
            EXPECT_EQ(read->size(), row.count);
        }
    }
}

TEST(MissionDescriptors, LevelsBeyondTheEntryReadAsZero) {
    DescriptorSpec given;
    // The levels that get cut off are 9, so a 0 in the result cannot have come from the entry.
    given.armour_level = 4, given.ram_level = 9, given.weapons_level = 9;
    // The record stops after the armour level: the rest reads 0, no error.
    const auto read = decode_descriptors(truncated(test::descriptors_entry({given}), 20 + 24));
    // The 44 bytes are the 20-byte header and 24 bytes of the record. The required values end at
    // byte 40 and the armour level fills the last four.
    ASSERT_TRUE(read) << read.error().debug();
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].armour_level, 4);
    EXPECT_EQ((*read)[0].ram_level, 0);
    EXPECT_EQ((*read)[0].weapons_level, 0);
}

// This reader reports no errors: a short header, a small stride or a cut-off item just gives fewer
// items or none.
TEST(MissionListedObjects, ItemsUntilTheCountOrTheEnd) {
    ListedObjectSpec a;
    a.word_28 = 0x1234, a.word_30 = 0x5678, a.word_32 = 3;
    a.word_38 = 38, a.word_40 = 40, a.word_42 = 42, a.word_44 = 44, a.word_46 = 46, a.word_48 = 48,
    a.flag = 2;
    ListedObjectSpec b;
    b.word_30 = 1;
    // word_28 is the high half and word_30 the low half of one 32-bit value, so 0x1234 and 0x5678
    // give 0x12345678. word_30 is also kept alone as the first member. A flag byte of 2 is true,
    // so the test is for non-zero, not for 1.
    ListedObject want_a{0x5678, 3, 38, 40, 42, 44, 46, 48, 0x12345678, true};
    ListedObject want_b{1, 0, 0, 0, 0, 0, 0, 0, 1, false};

    struct Row {
        const char* label;
        std::vector<std::uint8_t> entry;
        std::vector<ListedObject> want;
    };
    // Items lie 56 bytes apart unless a row says otherwise, so 56 + 50 bytes leave the first item
    // whole and the second without its flag. An item needs 23 bytes: that stride packs them
    // without gaps, while at 22 each would run into the next, and the list comes out empty.
    const std::vector<Row> rows = {
        {"two items", test::listed_objects_entry({a, b}), {want_a, want_b}},
        {"count below the items", test::listed_objects_entry({a, b}, 56, 1), {want_a}},
        {"count beyond the entry stops at the end",
         test::listed_objects_entry({a, b}, 56, 1000),
         {want_a, want_b}},
        {"an item without its flag byte ends the list",
         truncated(test::listed_objects_entry({a, b}), 56 + 50),
         {want_a}},
        {"stride 22 gives nothing", test::listed_objects_entry({a}, 22), {}},
        {"stride 23 packs the items back to back",
         test::listed_objects_entry({b, b}, 23),
         {want_b, want_b}},
        {"shorter than the header", truncated(test::listed_objects_entry({a}), 15), {}},
        {"count 0", test::listed_objects_entry({a}, 56, 0), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(decode_listed_objects(row.entry), row.want);
    }
}

// A value counts only when all four of its bytes are there, so 11 bytes give two values. The zeros
// are for a short entry; when the archive has no such entry, custom_header gives {1, 1, 0}.
TEST(MissionCustomHeader, MissingValuesAreZero) {
    const auto full = test::words_entry({5, 6, 7, 8});
    struct Row {
        std::size_t size;
        CustomHeader want;
    };
    for (const Row& row : std::vector<Row>{{0, {0, 0, 0}},
                                           {3, {0, 0, 0}},
                                           {4, {5, 0, 0}},
                                           {11, {5, 6, 0}},
                                           {12, {5, 6, 7}},
                                           {16, {5, 6, 7}}}) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(decode_custom_header(Bytes(full).first(row.size)), row.want);
    }
}

// The id rule is narrower than a library number parser: no blanks, no "0x",
// no sign but "+", and nothing after the digits.
TEST(MissionObjectIds, OnlyHexDigitsAfterAnOptionalPlus) {
    struct Row {
        const char* name;
        std::optional<std::uint32_t> id;
    };
    // The limit is on the value, not the length: ten zeros before FFFFFFFF still fit 32 bits,
    // while 100000000 is one too large and gives no id instead of wrapping to 0. Digits may be of
    // either case, but the prefix must be exactly OBJ_.
    const std::vector<Row> rows = {
        {"OBJ_1A", 26},
        {"OBJ_+0b", 11},
        {"OBJ_0001", 1},
        {"OBJ_ffffffff", 0xFFFFFFFF},
        {"OBJ_0000000000FFFFFFFF", 0xFFFFFFFF},
        {"OBJ_G1", std::nullopt},
        {"OBJ_123456789", std::nullopt},
        {"OBJ_100000000", std::nullopt},
        {"OBJ_", std::nullopt},
        {"OBJ_+", std::nullopt},
        {"OBJ_-1", std::nullopt},
        {"OBJ_++1", std::nullopt},
        {"OBJ_ 1", std::nullopt},
        {"OBJ_1 ", std::nullopt},
        {"OBJ_\t1", std::nullopt},
        {"OBJ_0x1", std::nullopt},
        {"OBJ_1g", std::nullopt},
        {"obj_1", std::nullopt},
        {"Obj_1", std::nullopt},
        {"XOBJ_1", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(object_id_of(row.name), row.id);
    }
}

// The class id is the first word, so 205 appears both in the words and as class_id, and an entry
// without one whole word gives no record. 26 is the id handed in by the caller.
TEST(MissionObjectRecords, WordsOfTheEntry) {
    auto bytes = test::words_entry({205, 7, 9});
    bytes.push_back(1); // trailing bytes are no word
    const auto record = decode_object_record(26, bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (ObjectRecord{{205, 7, 9}, 26, 205}));
    EXPECT_FALSE(decode_object_record(1, truncated(bytes, 3)));
}

// The whole class-id table: every id from 0 to 1000 and the extremes.
TEST(ObjectKinds, EveryClassIdByItsRange) {
    // variant is the index of the alternative in ObjectKind::value, so reordering the variant
    // breaks this test. numbered marks kinds whose debug text carries the class id, such as
    // Building(50).
    struct Range {
        std::uint32_t first, last;
        std::size_t variant;
        const char* name;
        bool numbered;
    };
    // Both ends are inclusive and no ranges overlap. The gaps matter too: 74 to 199, or 701
    // between Treasure and Sheep, must come out as Other, index 17.
    const Range table[] = {
        {50, 62, 1, "Building", true},       {63, 65, 2, "Barbarian", true},
        {66, 67, 3, "Castle", true},         {68, 69, 4, "HarpyNest", false},
        {70, 72, 5, "CreatureSpawn", false}, {73, 73, 6, "HeroHouse", false},
        {200, 211, 0, "Ship", false},        {400, 400, 7, "Amber", false},
        {401, 401, 8, "FishZone", false},    {402, 402, 9, "WhaleZone", false},
        {500, 509, 10, "Monster", true},     {600, 600, 11, "Whirlpool", false},
        {601, 602, 12, "Reef", true},        {603, 605, 13, "Weather", true},
        {606, 606, 14, "Lava", false},       {700, 700, 15, "Treasure", false},
        {702, 702, 16, "Sheep", false},
    };
    std::vector<std::uint32_t> ids;
    for (std::uint32_t c = 0; c <= 1000; ++c)
        ids.push_back(c);
    ids.push_back(0xFFFFFFFF);
    for (std::uint32_t c : ids) {
        SCOPED_TRACE(c);
        const ObjectKind kind = object_kind_of(c);
        EXPECT_EQ(kind.class_id, c);
        const Range* range = nullptr;
        for (const Range& r : table) {
            if (c >= r.first && c <= r.last) range = &r;
        }
        if (!range) {
            EXPECT_EQ(kind.value.index(), 17u);
            EXPECT_EQ(kind.debug(), fmt::format("Other({})", c));
        } else {
            EXPECT_EQ(kind.value.index(), range->variant);
            EXPECT_EQ(kind.debug(),
                      range->numbered ? fmt::format("{}({})", range->name, c) : range->name);
        }
    }
    // The loop compares indexes and text; these lines compare whole values, with the class id held
    // inside.
    EXPECT_EQ(object_kind_of(402).value, ObjectKind{ObjectKind::WhaleZone{}}.value);
    EXPECT_EQ(object_kind_of(403).value, ObjectKind{ObjectKind::Other{403}}.value);
    EXPECT_EQ(object_kind_of(605).value, ObjectKind{ObjectKind::Weather{605}}.value);
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// GoogleTest makes a new fixture for each test, so dir_ is not shared between tests. Within a
// test, each call of open writes to the same path again.
class MissionArchive : public ::testing::Test {
protected:
    Archive open(const test::MissionBuilder& mission, const test::ArchiveLayout& layout = {}) {
        mission.write(dir_ / "miss001", layout);
        auto archive = open_archive(dir_ / "miss001");
        EXPECT_TRUE(archive) << archive.error().debug();
        return std::move(*archive);
    }
    std::filesystem::path data_path() const { return dir_ / "miss001.dkd"; }

    test::TempDir dir_;
};

TEST_F(MissionArchive, SampleMissionReadsBack) {
    // The mission is built anew in each pass because compress_all changes it; the expected values
    // are the same for both.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        auto mission = test::sample_mission();
        if (compressed) mission.compress_all();
        const Archive archive = open(mission);

        const auto conditions = mission_conditions(archive);
        ASSERT_TRUE(conditions);
        EXPECT_EQ(conditions->flags, (std::array<bool, 11>{true, false, true, false, false, false,
                                                           false, false, false, false, false}));
        EXPECT_EQ(win_view(archive, 0, 1), (std::pair<std::uint16_t, std::uint16_t>{20, 22}));
        EXPECT_EQ(win_view(archive, 1, 0), std::nullopt);
        EXPECT_EQ(
            description_paragraphs(archive).value(),
            (std::vector<std::string>{"\"The Golden Fleece\"", "Sail east. Find the fleece."}));
        EXPECT_EQ(
            description_lines(archive).value(),
            (std::vector<std::string>{"\"The Golden Fleece\"", "   Sail east. Find the fleece."}));
        // Three pieces but two lines: one piece had no leading @ and was joined to the piece
        // before it.
        EXPECT_EQ(description_pieces(archive).value().size(), 3u);
        EXPECT_EQ(hero_flags(archive).value(), (std::array<bool, 9>{true, false, false, true, false,
                                                                    false, false, false, false}));

        const auto sides = mission_descriptors(archive);
        ASSERT_TRUE(sides) << sides.error().debug();
        ASSERT_EQ(sides->size(), 2u);
        EXPECT_EQ((*sides)[0].nation, 1u);
        EXPECT_EQ((*sides)[0].amber, 1500u);
        EXPECT_EQ((*sides)[0].fish, 300u);
        EXPECT_EQ((*sides)[0].weapons_level, 2);
        EXPECT_EQ((*sides)[0].state, 0);
        EXPECT_EQ((*sides)[1].nation, 3u);
        EXPECT_EQ((*sides)[1].state, 1);

        const auto listed = listed_objects(archive);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].key, 7u);
        EXPECT_TRUE(listed[0].flag);
        EXPECT_EQ(custom_header(archive), (CustomHeader{0, 2, 3}));

        const auto records = object_records(archive);
        ASSERT_TRUE(records) << records.error().debug();
        // object_records sorts by id and the loop compares by position, so every_kind_objects has
        // to list its objects by rising id.
        const auto every = test::every_kind_objects();
        ASSERT_EQ(records->size(), every.size());
        std::vector<std::size_t> kinds;
        for (std::size_t i = 0; i < every.size(); ++i) {
            EXPECT_EQ((*records)[i],
                      (ObjectRecord{every[i].words, every[i].id, every[i].words[0]}));
            kinds.push_back(object_kind_of((*records)[i].class_id).value.index());
        }
        // One record of every kind, in the order of the kinds.
        std::vector<std::size_t> all(std::variant_size_v<decltype(ObjectKind::value)>);
        // The length comes from the variant, so a kind added to ObjectKind fails this test until
        // every_kind_objects has an object of it.
        for (std::size_t k = 0; k < all.size(); ++k)
            all[k] = k;
        EXPECT_EQ(kinds, all);
    }
}

// Absent is not the same as empty: without the entry, condition 0 is true, where decode_conditions
// on an empty entry leaves it false. The descriptors have no default, so their absence is an
// error.
TEST_F(MissionArchive, MissingEntriesGiveTheirDefaults) {
    test::MissionBuilder mission;
    // Right names of the wrong kinds are not the mission's entries.
    mission.object_named("CONDITIONS", {0}, test::kRawCode)
        .object_named("HEAD_CUST", {0, 0, 0}, test::kRecordCode)
        .object_named("LIST_OBJ", {0}, test::kRawCode);
    const Archive archive = open(mission);

    EXPECT_EQ(mission_conditions(archive).value().flags,
              (std::array<bool, 11>{true, false, false, false, false, false, false, false, false,
                                    false, false}));
    EXPECT_EQ(win_view(archive, 0, 0), std::nullopt);
    EXPECT_EQ(description_lines(archive).value(), std::vector<std::string>{});
    EXPECT_EQ(description_pieces(archive).value(), std::vector<std::string>{});
    EXPECT_EQ(description_paragraphs(archive).value(), std::vector<std::string>{});
    EXPECT_EQ(hero_flags(archive).value(), (std::array<bool, 9>{}));
    const auto sides = mission_descriptors(archive);
    ASSERT_FALSE(sides);
    EXPECT_EQ(sides.error().display(),
              fmt::format("resource not found: DESCRIPTOR (Raw) in {}", data_path().string()));
    EXPECT_EQ(listed_objects(archive), std::vector<ListedObject>{});
    EXPECT_EQ(custom_header(archive), (CustomHeader{1, 1, 0}));
    EXPECT_EQ(object_records(archive).value(), std::vector<ObjectRecord>{});
}

// An entry whose bytes lie outside the data file: some readers hand the error
// up, the others fall back to their defaults.
TEST_F(MissionArchive, UnreadableEntries) {
    // A row sets exactly one of the two functions. fell_back is called whenever fails is empty, so
    // a row with neither would throw std::bad_function_call.
    struct Row {
        const char* entry;
        std::function<bool(const Archive&)> fails; // the reader returned the error
        std::function<bool(const Archive&)> fell_back = nullptr;
    };
    const std::vector<Row> rows = {
        {"CONDITIONS", [](const Archive& a) { return !mission_conditions(a); }},
        {"DISCRIPTION",
         [](const Archive& a) {
             return !description_lines(a) && !description_pieces(a) && !description_paragraphs(a);
         }},
        {"HERO_ARR", [](const Archive& a) { return !hero_flags(a); }},
        {"DESCRIPTOR", [](const Archive& a) { return !mission_descriptors(a); }},
        {"OBJ_3", [](const Archive& a) { return !object_records(a); }},
        {"WIN_VIEW", nullptr, [](const Archive& a) { return !win_view(a, 0, 0); }},
        {"LIST_OBJ", nullptr, [](const Archive& a) { return listed_objects(a).empty(); }},
        {"HEAD_CUST", nullptr,
         [](const Archive& a) { return custom_header(a) == CustomHeader{1, 1, 0}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        test::ArchiveLayout layout;
        const std::string target = row.entry;
        // Called while open writes the index. The enlarged size makes the target's bytes end past
        // the data file and leaves the other entries readable. Capturing target by reference works
        // because open returns within the same pass of the loop.
        layout.tamper = [&](test::IndexRecord& r) {
            if (r.name == target) r.stored_size = 0x7FFFFFFF;
        };
        const Archive archive = open(test::sample_mission(), layout);
        if (row.fails) {
            EXPECT_TRUE(row.fails(archive));
            if (target == "DESCRIPTOR") {
                EXPECT_EQ(
                    mission_descriptors(archive).error(),
                    FormatError::invalid("archive entry", "DESCRIPTOR lies outside the data file"));
            }
        } else {
            EXPECT_TRUE(row.fell_back(archive));
        }
    }
}

TEST_F(MissionArchive, ObjectRecordsByNameKindAndId) {
    test::MissionBuilder mission;
    // Four entries are left out without an error: OBJ_G1 and OBJ_123456789 have no valid id, OBJ_7
    // is of the wrong kind and OBJ_8 is shorter than one word. The others come out by rising id.
    // OBJ_5 and OBJ_05 share id 5, and both are kept in the order they were written.
    mission.object_named("OBJ_1A", {26})
        .object_named("OBJ_5", {50})
        .object_named("OBJ_+0b", {11, 1})
        .object_named("OBJ_G1", {0})
        .object_named("OBJ_123456789", {0})
        .object_named("OBJ_7", {7}, test::kRawCode)
        .entry({.name = "OBJ_8", .type_code = test::kRecordCode, .bytes = {1, 2, 3}})
        .object_named("OBJ_0001", {1})
        .object_named("OBJ_05", {51});
    const auto records = object_records(open(mission));
    ASSERT_TRUE(records) << records.error().debug();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got; // (id, class id)
    for (const ObjectRecord& r : *records)
        got.emplace_back(r.id, r.class_id);
    EXPECT_EQ(got, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                       {1, 1}, {5, 50}, {5, 51}, {11, 11}, {26, 26}}));
}

// Enough records with equal ids that an unstable sort would show.
TEST_F(MissionArchive, EqualIdsKeepTheArchiveOrder) {
    test::MissionBuilder mission;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> want; // (id, class id)
    for (std::uint32_t id = 0; id < 3; ++id) {
        for (std::uint32_t k = 0; k < 20; ++k)
            want.emplace_back(id, id * 100 + k);
    }
    // Writes the ids falling and interleaved, 2, 1, 0 for each k, so sorting has to move records
    // while keeping the twenty of one id in order of k. The class id tells them apart: id 2 with k
    // = 3 is OBJ_0002 and holds 203.
    for (std::uint32_t k = 0; k < 20; ++k) {
        for (std::uint32_t id = 0; id < 3; ++id) {
            // Leading zeros make distinct names of one id.
            mission.object_named(fmt::format("OBJ_{}{:X}", std::string(k, '0'), 2 - id),
                                 {(2 - id) * 100 + k});
        }
    }
    const auto records = object_records(open(mission));
    ASSERT_TRUE(records) << records.error().debug();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
    for (const ObjectRecord& r : *records)
        got.emplace_back(r.id, r.class_id);
    EXPECT_EQ(got, want);
}

} // namespace
} // namespace saltmarch
