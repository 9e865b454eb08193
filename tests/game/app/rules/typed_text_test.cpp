/*
 * Checks the filter and the length cut for typed text, then the best-player lists that such names
 * are entered in. Text is judged by whole UTF-8 characters, so control characters and malformed
 * sequences drop out and a cut falls between characters. The list tests start from the same filled
 * table and compare it with a copy taken before the call, which shows both where a result landed
 * and that refused calls changed nothing.
 */
#include "game/app/rules/typed_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

TEST(TypedText, ControlCharactersAndMalformedSequencesNeverEnterAField) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\x01d" would be one escape, not the byte 01 and a "d".
    const Case cases[] = {
        {"abc\x01"
         "d\n",
         "abcd"},
        {"\x7f\xc2\x80\xc2\x9f", ""},             // DEL, U+0080 and U+009F
        {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"}, // U+00A0 and é stay
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"a\xff"
         "b",
         "ab"},
        {"\xc0\xaf", ""},       // an overlong slash
        {"\xed\xa0\x80z", "z"}, // a surrogate
        {"a\xe2\x82"
         "b",
         "ab"},                   // cut short
        {"\xf4\x90\x80\x80", ""}, // beyond U+10FFFF
        {"\x80\xbf", ""},         // continuation bytes alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable_text(c.typed), c.kept) << c.typed;
        std::string field = "x";
        // The field already holds an "x", which shows that the kept text is appended and does not
        // replace what was there.
        push_printable(field, c.typed);
        EXPECT_EQ(field, "x" + c.kept);
    }
}

TEST(TypedText, FirstCharsCountsCharactersAndNeverCutsOne) {
    std::string long_text;
    for (int i = 0; i < 300; ++i)
        long_text += "\xc3\xa9";
    // 200 characters of two bytes each make 400 bytes; a limit counted in bytes would stop at the
    // hundredth.
    const std::string cut = first_chars(long_text, 200);
    EXPECT_EQ(cut.size(), 400u);
    EXPECT_EQ(cut, long_text.substr(0, 400));
    // Characters of one, two and three bytes are kept, and the four-byte one is left out whole.
    EXPECT_EQ(first_chars("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 3), "a\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(first_chars("abc", 10), "abc");
    EXPECT_EQ(first_chars("abc", 0), "");
}

// Every list gets the scores 70, 60 and so on down to 10 with the ids 1 to 7, so the expected rows
// below can be worked out by hand.
Table scored_table() {
    Table table;
    for (auto& rows : table.types) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = Row{"p" + std::to_string(i), static_cast<std::int32_t>(70 - 10 * i),
                          static_cast<std::uint32_t>(i + 1)};
        }
    }
    return table;
}

TEST(BestPlayers, AResultGoesAboveOlderOnesOfTheSameScore) {
    struct Case {
        std::size_t list;
        std::int32_t score;
        std::uint32_t id;
        std::optional<std::size_t> row;
    };
    // A score of 45 belongs between 50 in row 2 and 40 in row 3, so it takes row 3. A score of 5
    // is below the whole full list and gets no row, and list 4 does not exist.
    const Case cases[] = {
        {1, 45, 9, 3},
        {1, 80, 9, 0},
        {2, 10, 99, 6}, // equal to the seventh score: pushes it out
        {2, 50, 9, 2},  // above the old 50
        {0, 5, 9, std::nullopt},
        {0, 50, 3, std::nullopt}, // the same score and id already there
        {4, 100, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        Table table = scored_table();
        const Table before = table;
        EXPECT_EQ(enter_best(table, c.list, c.score, c.id, "new"), c.row) << c.score;
        if (!c.row) {
            EXPECT_EQ(table, before);
            continue;
        }
        const auto& rows = table.types[c.list];
        // The rows above the new one stay where they were, those below move down by one, and the
        // last one drops out.
        EXPECT_EQ(rows[*c.row], (Row{"new", c.score, c.id}));
        for (std::size_t i = 0; i < *c.row; ++i)
            EXPECT_EQ(rows[i], before.types[c.list][i]);
        for (std::size_t i = *c.row + 1; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], before.types[c.list][i - 1]);
    }
}

// 33 goes below the 40 in row 3, so into row 4. The second call brings another name, but a result
// is known by its score and id, so the name "once" stays.
TEST(BestPlayers, EnteringTheSameResultTwiceChangesNothingTheSecondTime) {
    Table table = scored_table();
    EXPECT_EQ(enter_best(table, 3, 33, 42, "once"), 4u);
    const Table after = table;
    EXPECT_EQ(enter_best(table, 3, 33, 42, "twice"), std::nullopt);
    EXPECT_EQ(table, after);
}

TEST(BestPlayers, NamesKeepThirtyNineCharacters) {
    Table table = scored_table();
    std::string name;
    for (int i = 0; i < 50; ++i)
        name += "\xc3\xb6";
    // The 50 characters are two bytes each, so a limit of 39 bytes would cut one in half.
    const auto row = enter_best(table, 0, 1000, 1, name);
    ASSERT_EQ(row, 0u);
    EXPECT_EQ(table.types[0][0].name, first_chars(name, 39));
    name_best(table, 0, 6, "abc");
    EXPECT_EQ(table.types[0][6].name, "abc");
    const Table before = table;
    // Row 7 is one past the last and list 4 does not exist; both calls must leave the table alone.
    name_best(table, 0, 7, "x");
    name_best(table, 4, 0, "x");
    EXPECT_EQ(table, before);
}

// The result is the bit's index, not its value: 0x0C has bits 2 and 3 and gives 2. It can go up to
// 7, beyond the four lists, so the index still has to be checked before it picks a list.
TEST(BestPlayers, TheListIsTheLowestFlag) {
    EXPECT_EQ(lowest_flag(0), std::nullopt);
    EXPECT_EQ(lowest_flag(0x05), 0);
    EXPECT_EQ(lowest_flag(0x0C), 2);
    EXPECT_EQ(lowest_flag(0x80), 7);
}

} // namespace
} // namespace saltmarch
