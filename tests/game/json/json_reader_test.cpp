// The JSON reader under the value codecs: tokens, blanks, numbers, strings,
// lists, fixed groups, maps, optional values, nesting and the skipping of
// values nobody reads. Every error is checked with its text and place.

#include "game/json/json_record.hpp"
#include "tests/support/json_checks.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

// A record that nests: its array form is [kids], and "[]" is a leaf, so n
// brackets in a row open n levels.
struct Tree {
    // A vector may be declared with the type it sits in while that type is still incomplete, which
    // lets the record contain itself.
    std::vector<Tree> kids;
};

} // namespace

// A specialisation has to stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed above and opened again below.
template <>
struct JsonRecord<Tree> {
    static constexpr std::string_view name = "Tree";
    // Being defaulted, `kids` may be absent. The tests of skipped values rely on this: a document
    // such as {"u":1e400} reads as a Tree with no kids.
    static constexpr auto fields = std::tuple{field("kids", &Tree::kids).defaulted()};
};

namespace {

// Each row gives a label, the reader to call, the input and the result, which is "ok" or the full
// error text. Scalars are read to their end before their type or range is judged, so the column is
// that of the last character, while a list or an object in the wrong place is refused at its
// opening bracket, column 1.
TEST(JsonReader, IntegersKeepTheirWidthAndSign) {
    test::expect_read_cases({
        {"largest", test::read_text<std::uint8_t>, "255", "ok"},
        {"one beyond", test::read_text<std::uint8_t>, "256",
         "invalid value: integer `256`, expected u8 at line 1 column 3"},
        {"negative", test::read_text<std::uint8_t>, "-1",
         "invalid value: integer `-1`, expected u8 at line 1 column 2"},
    });
    test::expect_read_cases({
        {"blanks around", test::read_text<std::uint32_t>, " \t\r\n7 \n", "ok"},
        {"empty", test::read_text<std::uint32_t>, "",
         "EOF while parsing a value at line 1 column 0"},
        {"only blanks", test::read_text<std::uint32_t>, "  ",
         "EOF while parsing a value at line 1 column 2"},
        {"fraction", test::read_text<std::uint32_t>, "1.5",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 3"},
        {"exponent", test::read_text<std::uint32_t>, "1e2",
         "invalid type: floating point `100.0`, expected u32 at line 1 column 3"},
        {"leading zero", test::read_text<std::uint32_t>, "01", "invalid number at line 1 column 2"},
        {"null", test::read_text<std::uint32_t>, "null",
         "invalid type: null, expected u32 at line 1 column 4"},
        {"boolean", test::read_text<std::uint32_t>, "true",
         "invalid type: boolean `true`, expected u32 at line 1 column 4"},
        {"string", test::read_text<std::uint32_t>, "\"5\"",
         "invalid type: string \"5\", expected u32 at line 1 column 3"},
        {"array", test::read_text<std::uint32_t>, "[5]",
         "invalid type: sequence, expected u32 at line 1 column 1"},
        {"object", test::read_text<std::uint32_t>, "{}",
         "invalid type: map, expected u32 at line 1 column 1"},
        {"no value", test::read_text<std::uint32_t>, "x", "expected value at line 1 column 1"},
        {"upper-case null", test::read_text<std::uint32_t>, "Null",
         "expected value at line 1 column 1"},
        {"short null", test::read_text<std::uint32_t>, "nul",
         "EOF while parsing a value at line 1 column 3"},
        {"misspelt null", test::read_text<std::uint32_t>, "nil",
         "expected ident at line 1 column 2"},
        {"second value", test::read_text<std::uint32_t>, "5 x",
         "trailing characters at line 1 column 3"},
        {"on the next line", test::read_text<std::uint32_t>, "1\n\n ,",
         "trailing characters at line 3 column 2"},
    });
    // The range is not symmetric: -2147483648 fits and 2147483648 does not. A minus at the end of
    // the input is reported at itself, a minus before a letter at the letter.
    test::expect_read_cases({
        {"smallest", test::read_text<std::int32_t>, "-2147483648", "ok"},
        {"below", test::read_text<std::int32_t>, "-2147483649",
         "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
        {"above", test::read_text<std::int32_t>, "2147483648",
         "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
        {"lone minus", test::read_text<std::int32_t>, "-", "invalid number at line 1 column 1"},
        {"minus letter", test::read_text<std::int32_t>, "-x", "invalid number at line 1 column 2"},
    });
    // The second number is 2 to the power of 64. It no longer fits the widest of these types, yet
    // the message must quote all its digits, not a rounded floating point value.
    test::expect_read_cases({
        {"largest", test::read_text<std::uint64_t>, "18446744073709551615", "ok"},
        {"beyond 64 bits", test::read_text<std::uint64_t>, "18446744073709551616",
         "invalid value: integer `18446744073709551616`, expected usize at line 1 column 20"},
    });
    // The same C++ type read through another codec: AsU64 changes the name in the message from
    // usize to u64.
    test::expect_read_cases({
        {"own text", test::read_text<std::uint64_t, AsU64>, "-3",
         "invalid value: integer `-3`, expected u64 at line 1 column 2"},
    });
    EXPECT_EQ(from_json<std::int8_t>("-128").value(), -128);
    EXPECT_EQ(from_json<std::int16_t>("-32768").value(), -32768);
    // A minus sign alone does not rule out an unsigned type: minus zero is zero, while -1 is
    // refused above.
    EXPECT_EQ(from_json<std::uint32_t>("-0").value(), 0u);
}

TEST(JsonReader, FloatsTakeAnyNumberNarrowedTo32Bits) {
    // "1." ends after two characters and reports column 2, while "1.x" reports the letter at
    // column 3. 1e400 fails because the number must first fit a double; a number that fits a
    // double but not a float is no error, as the values below show.
    test::expect_read_cases({
        {"point without digits", test::read_text<float>, "1.", "invalid number at line 1 column 2"},
        {"point then letter", test::read_text<float>, "1.x", "invalid number at line 1 column 3"},
        {"exponent without digits", test::read_text<float>, "1e",
         "invalid number at line 1 column 2"},
        {"signed exponent without digits", test::read_text<float>, "1e+",
         "invalid number at line 1 column 3"},
        {"exponent then letter", test::read_text<float>, "1ex",
         "invalid number at line 1 column 3"},
        {"too large for a double", test::read_text<float>, "1e400",
         "number out of range at line 1 column 5"},
        {"null", test::read_text<float>, "null",
         "invalid type: null, expected f32 at line 1 column 4"},
    });
    // Ties go to the even neighbour. 16777217 is 2^24 + 1, halfway between 16777216 and 16777218,
    // and becomes the first. The halfway point to 2^128 goes up and so becomes infinity. Too small
    // a number is no error: 1e-400 becomes 0, while 1e-45 rounds to the smallest float above zero,
    // whose bit pattern is 1.
    const std::pair<const char*, float> values[] = {
        {"16777217", 16777216.0f},
        {"0.1", 0.1f},
        {"-2.75", -2.75f},
        {"1E2", 100.0f},
        {"1e-400", 0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()}, // above the largest, rounds to it
        {"3.4028235677973366e38", std::numeric_limits<float>::infinity()}, // halfway to 2^128
        {"1e39", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
        {"1e-45", std::bit_cast<float>(1u)},
    };
    for (const auto& [text, want] : values)
        EXPECT_EQ(from_json<float>(text).value(), want) << text;
    // The sign bit is tested because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(from_json<float>("-0.0").value()));
}

TEST(JsonReader, Unsigned128HasItsOwnRules) {
    // This reader takes digits and nothing else. A minus is refused where it stands, before the
    // digits are looked at; a letter is an invalid number, not a missing value; and "1.5" is read
    // as 1 with the point left over. The shared number rules would give other texts for these
    // three inputs.
    test::expect_read_cases({
        {"largest", test::read_text<uint128>, "340282366920938463463374607431768211455", "ok"},
        {"one beyond", test::read_text<uint128>, "340282366920938463463374607431768211456",
         "number out of range at line 1 column 39"},
        {"minus", test::read_text<uint128>, "-1", "number out of range at line 1 column 1"},
        {"leading zero", test::read_text<uint128>, "01", "invalid number at line 1 column 2"},
        {"letter", test::read_text<uint128>, "Null", "invalid number at line 1 column 1"},
        {"point is not its own", test::read_text<uint128>, "1.5",
         "trailing characters at line 1 column 2"},
        {"end", test::read_text<uint128>, " ", "EOF while parsing a value at line 1 column 1"},
    });
    // The largest value has all 128 bits set, which catches a lost upper half.
    EXPECT_EQ(from_json<uint128>("340282366920938463463374607431768211455").value(), ~uint128{0});
}

TEST(JsonReader, BooleansAndStrings) {
    // The first letter picks the word, and the rest must match letter by letter: "falsy" agrees up
    // to the s and fails at its fifth letter. Numbers are not taken for truth values.
    test::expect_read_cases({
        {"upper case", test::read_text<bool>, "True", "expected value at line 1 column 1"},
        {"short", test::read_text<bool>, "tru", "EOF while parsing a value at line 1 column 3"},
        {"misspelt", test::read_text<bool>, "falsy", "expected ident at line 1 column 5"},
        {"number", test::read_text<bool>, "1",
         "invalid type: integer `1`, expected a boolean at line 1 column 1"},
    });
    test::expect_read_cases({
        {"open", test::read_text<std::string>, "\"abc",
         "EOF while parsing a string at line 1 column 4"},
        {"bad escape", test::read_text<std::string>, "\"a\\x\"",
         "invalid escape at line 1 column 4"},
        {"short hex", test::read_text<std::string>, "\"\\u12\"",
         "EOF while parsing a string at line 1 column 6"},
        {"bad hex", test::read_text<std::string>, "\"\\u12G4\"",
         "invalid escape at line 1 column 7"},
        {"trailing surrogate alone", test::read_text<std::string>, "\"\\uDC00\"",
         "lone leading surrogate in hex escape at line 1 column 7"},
        {"leading surrogate then text", test::read_text<std::string>, "\"\\uD800x\"",
         "unexpected end of hex escape at line 1 column 8"},
        {"leading surrogate then other escape", test::read_text<std::string>, "\"\\uD800\\n\"",
         "unexpected end of hex escape at line 1 column 9"},
        {"two leading surrogates", test::read_text<std::string>, "\"\\uD800\\u0041\"",
         "lone leading surrogate in hex escape at line 1 column 13"},
        {"raw tab", test::read_text<std::string>, "\"a\tb\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"not UTF-8", test::read_text<std::string>, "\"\xff\"",
         "invalid unicode code point at line 1 column 3"},
        {"overlong", test::read_text<std::string>, "\"\xc0\xaf\"",
         "invalid unicode code point at line 1 column 4"},
        {"encoded surrogate", test::read_text<std::string>, "\"\xed\xa0\x80\"",
         "invalid unicode code point at line 1 column 5"},
        {"null", test::read_text<std::string>, "null",
         "invalid type: null, expected a string at line 1 column 4"},
    });
    // D83D and DE00 combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8. A
    // zero character is allowed when escaped, though raw control characters are refused; the
    // wanted string is built with its length of 5, or it would end at the zero.
    const std::pair<const char*, std::string> values[] = {
        {R"("a\u0041\/")", "aA/"},
        {R"("\"\\\b\f\n\r\t")", "\"\\\b\f\n\r\t"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {"\"caf\xc3\xa9\"", "caf\xc3\xa9"},
        {R"("nul\u0000l")", std::string("nul\0l", 5)},
    };
    for (const auto& [text, want] : values)
        EXPECT_EQ(from_json<std::string>(text).value(), want) << text;
}

TEST(JsonReader, Lists) {
    // After a comma the reader expects an element, so "[1,]" fails at the bracket and "[1," as a
    // missing value; without the comma, "[1,2" fails as an unfinished list. An error inside an
    // element passes through unchanged with its own place: the -1 in "[1,-1,3]" ends at column 5.
    test::expect_read_cases({
        {"empty", test::read_text<std::vector<std::uint32_t>>, "[]", "ok"},
        {"empty with blanks", test::read_text<std::vector<std::uint32_t>>, "[ \n\t ]", "ok"},
        {"only a comma", test::read_text<std::vector<std::uint32_t>>, "[,]",
         "expected value at line 1 column 2"},
        {"trailing comma", test::read_text<std::vector<std::uint32_t>>, "[1,]",
         "trailing comma at line 1 column 4"},
        {"no comma", test::read_text<std::vector<std::uint32_t>>, "[1 2]",
         "expected `,` or `]` at line 1 column 4"},
        {"open at the end", test::read_text<std::vector<std::uint32_t>>, "[1,2",
         "EOF while parsing a list at line 1 column 4"},
        {"end after comma", test::read_text<std::vector<std::uint32_t>>, "[1,",
         "EOF while parsing a value at line 1 column 3"},
        {"end after a minus", test::read_text<std::vector<std::uint32_t>>, "[1,-",
         "invalid number at line 1 column 4"},
        {"point before the bracket", test::read_text<std::vector<std::uint32_t>>, "[1.]",
         "invalid number at line 1 column 4"},
        {"object", test::read_text<std::vector<std::uint32_t>>, "{}",
         "invalid type: map, expected a sequence at line 1 column 1"},
        {"null", test::read_text<std::vector<std::uint32_t>>, "null",
         "invalid type: null, expected a sequence at line 1 column 4"},
        {"bad element", test::read_text<std::vector<std::uint32_t>>, "[1,-1,3]",
         "invalid value: integer `-1`, expected u32 at line 1 column 5"},
    });
    // Blanks may stand at both ends, after the brackets and on either side of a comma.
    EXPECT_EQ(from_json<std::vector<std::uint32_t>>(" [ 1 , 2 ,3 ] ").value(),
              (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(JsonReader, FixedGroups) {
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    // A short group is known only at its closing bracket, hence column 3 for "[1]". Once the last
    // element is read, what follows a comma decides: a bracket means a trailing comma, and
    // anything else is reported as trailing characters, for "[1,2,3]" at the 3 in column 6.
    test::expect_read_cases({
        {"short", test::read_text<Pair>, "[1]",
         "invalid length 1, expected a tuple of size 2 at line 1 column 3"},
        {"long", test::read_text<Pair>, "[1,2,3]", "trailing characters at line 1 column 6"},
        {"trailing comma", test::read_text<Pair>, "[1,2,]", "trailing comma at line 1 column 6"},
        {"open", test::read_text<Pair>, "[1,2", "EOF while parsing a list at line 1 column 4"},
        {"object", test::read_text<Pair>, "{}",
         "invalid type: map, expected a tuple of size 2 at line 1 column 1"},
    });
    // Inside a list the place is still counted from the start of the text: the bracket that ends
    // the short pair is character 10, and the surplus 5 of the long pair is character 13.
    test::expect_read_cases({
        {"short element", test::read_text<std::vector<Pair>>, "[[1,2],[3]]",
         "invalid length 1, expected a tuple of size 2 at line 1 column 10"},
        {"long element", test::read_text<std::vector<Pair>>, "[[1,2],[3,4,5]]",
         "trailing characters at line 1 column 13"},
    });
    // Read on its own, a fixed array calls itself an array of length 3 in the message, where a
    // pair is a tuple of size 2. The rules for short and long input are the same.
    test::expect_read_cases({
        {"short", test::read_text<std::array<std::uint32_t, 3>>, "[1,2]",
         "invalid length 2, expected an array of length 3 at line 1 column 5"},
        {"long", test::read_text<std::array<std::uint32_t, 3>>, "[1,2,3,4]",
         "trailing characters at line 1 column 8"},
        {"empty", test::read_text<std::array<std::uint32_t, 3>>, "[]",
         "invalid length 0, expected an array of length 3 at line 1 column 2"},
    });
    // AsTuple keeps the element type and the count and changes the wording to a tuple, which
    // matters because the error text is compared in full.
    test::expect_read_cases({
        {"rectangle",
         test::read_text<std::array<std::int32_t, 4>, AsTuple<std::array<std::int32_t, 4>>>,
         "[1,2,3,-4]", "ok"},
        {"short",
         test::read_text<std::array<std::int32_t, 4>, AsTuple<std::array<std::int32_t, 4>>>,
         "[1,2,3]", "invalid length 3, expected a tuple of size 4 at line 1 column 7"},
    });
    // Held as an optional value or as a list element, a fixed array is a tuple.
    test::expect_read_cases({
        {"optional pair", test::read_text<std::optional<std::array<std::int32_t, 2>>>, "[1,-2]",
         "ok"},
        {"short optional pair", test::read_text<std::optional<std::array<std::int32_t, 2>>>, "[1]",
         "invalid length 1, expected a tuple of size 2 at line 1 column 3"},
    });
    test::expect_read_cases({
        {"short triple element", test::read_text<std::vector<std::array<std::uint32_t, 3>>>,
         "[[1,2,3],[4,5]]", "invalid length 2, expected a tuple of size 3 at line 1 column 14"},
    });
    using Mixed = std::tuple<float, std::uint32_t, std::uint32_t>;
    // The elements may differ in type; each is read by the rules of its own position.
    EXPECT_EQ(from_json<Mixed>("[1.5,2,3]").value(), (Mixed{1.5f, 2, 3}));
}

TEST(JsonReader, IntegerKeyedMaps) {
    using Map = std::map<std::uint32_t, std::uint8_t>;
    // A key is a number inside quotes. If no number starts there, the error stands at the opening
    // quote, column 2. If one does, the closing quote must follow it at once, so "1x" fails at the
    // x. The range of the key's type holds as it does for values, and the error for -1 stands at
    // the key's last digit.
    test::expect_read_cases({
        {"empty", test::read_text<Map>, "{}", "ok"},
        {"not a number", test::read_text<Map>, R"({"x":1})",
         "invalid value: expected key to be a number in quotes at line 1 column 2"},
        {"more after the number", test::read_text<Map>, R"({"1x":1})",
         "expected `\"` at line 1 column 4"},
        {"negative key", test::read_text<Map>, R"({"-1":1})",
         "invalid value: integer `-1`, expected u32 at line 1 column 4"},
        {"bare key", test::read_text<Map>, "{1:1}", "key must be a string at line 1 column 2"},
        {"no colon", test::read_text<Map>, R"({"1" 1})", "expected `:` at line 1 column 6"},
        {"trailing comma", test::read_text<Map>, R"({"1":1,})",
         "trailing comma at line 1 column 8"},
        {"no comma", test::read_text<Map>, R"({"1":1 "2":2})",
         "expected `,` or `}` at line 1 column 8"},
        {"open", test::read_text<Map>, R"({"1":1)",
         "EOF while parsing an object at line 1 column 6"},
        {"array", test::read_text<Map>, "[]",
         "invalid type: sequence, expected a map at line 1 column 1"},
        {"bad value", test::read_text<Map>, R"({"1":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 8"},
    });
    // Keys are compared as numbers, so 7 sorts before 12 although the text "12" sorts before "7".
    // The order in the input plays no part.
    EXPECT_EQ(from_json<Map>(R"({"12":1,"7":2})").value(), (Map{{7, 2}, {12, 1}}));
    EXPECT_EQ(from_json<Map>(R"({ "17" : 3 })").value(), (Map{{17, 3}}));
}

TEST(JsonReader, OptionalValues) {
    using Opt = std::optional<std::uint32_t>;
    // A small n commits the reader to null, so "nulL" fails at its last letter. Anything else goes
    // to the reader of the inner type, and "Null" and the quoted word get the same texts as a
    // plain u32.
    test::expect_read_cases({
        {"short null", test::read_text<Opt>, "nul", "EOF while parsing a value at line 1 column 3"},
        {"upper-case last letter", test::read_text<Opt>, "nulL",
         "expected ident at line 1 column 4"},
        {"upper-case first letter", test::read_text<Opt>, "Null",
         "expected value at line 1 column 1"},
        {"quoted", test::read_text<Opt>, "\"null\"",
         "invalid type: string \"null\", expected u32 at line 1 column 6"},
        {"only blanks", test::read_text<Opt>, "   ",
         "EOF while parsing a value at line 1 column 3"},
    });
    EXPECT_EQ(from_json<Opt>("  \n\tnull ").value(), std::nullopt);
    EXPECT_EQ(from_json<Opt>("0").value(), Opt{0});
    // An empty list is a value that is present; only null gives an empty optional. The same goes
    // for 0 above.
    EXPECT_EQ(from_json<std::optional<std::vector<std::uint8_t>>>("[]").value(),
              std::optional<std::vector<std::uint8_t>>{std::vector<std::uint8_t>{}});
    EXPECT_EQ(test::read_text<std::vector<Opt>>("[null,1,null]"), "ok");
    // The word is complete after four letters, so the x is judged by the list, which expects a
    // comma or its bracket at column 6.
    EXPECT_EQ(test::read_text<std::vector<Opt>>("[nullx]"),
              "expected `,` or `]` at line 1 column 6");
    // The capital N leaves the choice to the inner type, and the 128-bit reader answers with its
    // own text.
    EXPECT_EQ(test::read_text<std::optional<uint128>>("Null"), "invalid number at line 1 column 1");
}

// The limit is on containers open at the same time, and it fails at the bracket that would open
// the 128th, before anything inside it is read.
TEST(JsonReader, NestingAllowanceIs127OpenContainers) {
    EXPECT_EQ(test::read_text<Tree>(test::nested_arrays(127)), "ok");
    EXPECT_EQ(test::read_text<Tree>(test::nested_arrays(128)),
              "recursion limit exceeded at line 1 column 128");
    // Objects count as well as arrays.
    std::string mixed;
    for (int i = 0; i < 64; ++i)
        mixed += R"({"kids":[)";
    // Each piece is nine characters long and opens an object and an array. 64 pieces open 128
    // containers, and the last bracket is character 64 * 9 = 576. The text also stops there
    // unfinished, but the limit is reported first.
    EXPECT_EQ(test::read_text<Tree>(mixed), "recursion limit exceeded at line 1 column 576");
}

// Deeper than any call stack would survive, had the skip recursed.
constexpr std::size_t very_deep = 300'000;

// A value under a key that names no field ("kidz" is none) is walked, not
// read: it may be nested to any depth and takes nothing from the allowance.
TEST(JsonReader, SkippedValuesTakeNothingFromTheAllowance) {
    const std::string lists = std::string(very_deep, '[') + std::string(very_deep, ']');
    const std::string objects =
        test::repeat_text(R"({"k":)", very_deep) + "0" + std::string(very_deep, '}');
    // Each repeat opens an object and a list, 600,000 levels in all, and a further member follows
    // after each list closes, so the walk must remember which kind it is back in. The innermost
    // string holds closing brackets that must not be counted.
    const std::string mixed = test::repeat_text(R"({"a":[1,)", very_deep) + R"({"b":"]}"})" +
                              test::repeat_text("],\"z\":null}", very_deep);
    const std::string known = R"("kids":[[],[[[]]]])";
    // The rewritten form of the known part alone is the reference: a skipped value must leave no
    // trace in the result.
    const std::string without = test::rewrite<Tree>("{" + known + "}");
    // If the reference were itself an error text, the comparisons below could match on the same
    // error and prove nothing.
    ASSERT_EQ(without.find("at line"), std::string::npos) << without;
    // The first two values lie just inside and just outside the allowance for read values, where a
    // skip that still counted levels would show.
    for (const std::string& value :
         {std::string(127, '[') + std::string(127, ']'),
          std::string(128, '[') + std::string(128, ']'), lists, objects, mixed}) {
        // The unknown key stands once before and once after the known one. The first order shows
        // that the count is right when reading resumes, the second that what was already read
        // survives the skip.
        EXPECT_EQ(test::rewrite<Tree>(R"({"kidz":)" + value + "," + known + "}"), without);
        EXPECT_EQ(test::rewrite<Tree>("{" + known + R"(,"kidz":)" + value + "}"), without);
    }

    // Known values count every array and object from the start of the
    // document that no skip walked: a known value as deep as allowed may
    // follow a very deep skipped one, and one level more fails at its bracket.
    const std::string before = R"({"kidz":)" + lists + R"(,"kids":)";
    // The outer object is level 1, so 126 lists reach 127. With 127 lists the last bracket opens
    // level 128 and is the 127th character after the prefix.
    EXPECT_EQ(test::read_text<Tree>(before + test::nested_arrays(126) + "}"), "ok");
    EXPECT_EQ(test::read_text<Tree>(before + test::nested_arrays(127) + "}"),
              fmt::format("recursion limit exceeded at line 1 column {}", before.size() + 127));
    // The innermost of 127 known levels may skip a very deep value; the
    // 128th known level still fails.
    const std::string down = R"({"kids":)" + std::string(125, '[') + R"({"kidz":)" + lists;
    const std::string up = std::string(125, ']') + "}";
    EXPECT_EQ(test::read_text<Tree>(down + "}" + up), "ok");
    // The added text reaches its opening bracket at its ninth character, and that bracket would
    // open level 128.
    EXPECT_EQ(test::read_text<Tree>(down + R"(,"kids":[]})" + up),
              fmt::format("recursion limit exceeded at line 1 column {}", down.size() + 9));
}

// The end of the input or a syntax error deep inside a skipped value fails
// with the core's text at its place; the end of the input names the kind of
// the innermost bracket still open, also after an inner one of the other
// kind has closed.
TEST(JsonReader, DeepSkippedValuesFailWhereTheyBreak) {
    // The message holds the text without its place, because the place is worked out from the
    // length of the input.
    struct Row {
        std::string label;
        std::string value;
        std::string message;
    };
    const std::string lists(very_deep, '[');
    // This one stops just inside a list, so one closing bracket leads back to an object. The next
    // stops where a member's value is due, inside an object that itself stands in a list. Together
    // they offer both kinds as the innermost open one, with the other kind around it.
    const std::string objects_of_lists = test::repeat_text(R"({"a":[)", very_deep);
    const std::string lists_of_objects = test::repeat_text(R"([{"a":)", very_deep);
    const Row rows[] = {
        {"cut inside arrays", lists, "EOF while parsing a list"},
        {"cut after an inner array closed", objects_of_lists + "]", "EOF while parsing an object"},
        {"cut after an inner object closed", lists_of_objects + "1}", "EOF while parsing a list"},
        {"cut after a member's value", lists_of_objects + "1", "EOF while parsing an object"},
        {"cut where a member's value starts", lists_of_objects, "EOF while parsing a value"},
        {"cut inside a string", lists + "\"abc", "EOF while parsing a string"},
        {"brace closing an array", lists + "1}", "expected `,` or `]`"},
        {"bracket closing an object", objects_of_lists + "]]", "expected `,` or `}`"},
        {"trailing comma", objects_of_lists + "1,]", "trailing comma"},
        {"bare key", lists_of_objects + "{1", "key must be a string"},
        {"misspelt literal", lists + "nul!", "expected ident"},
    };
    for (const Row& row : rows) {
        // The outer object is left open on purpose: each row breaks at or before its own last
        // character, so nothing after it would be read.
        const std::string text = R"({"kidz":)" + row.value;
        // In each row the last character is the one that fails or the last before the input ends,
        // so the column equals the length of the whole text.
        EXPECT_EQ(test::read_text<Tree>(text),
                  fmt::format("{} at line 1 column {}", row.message, text.size()))
            << row.label;
    }
    // Over many lines, the place is counted as anywhere else.
    EXPECT_EQ(test::read_text<Tree>("{\"kidz\":\n" + test::repeat_text("[\n", very_deep) + "1 2"),
              fmt::format("expected `,` or `]` at line {} column 3", very_deep + 2));
    EXPECT_EQ(
        test::read_text<Tree>("{\"kidz\":\n" + test::repeat_text("{\"a\":\n", very_deep) + "x"),
        fmt::format("expected value at line {} column 1", very_deep + 2));
}

TEST(JsonReader, SkippedValuesMustStillBeJson) {
    // A skipped value is checked for form only. 1e400 passes because no number is made from its
    // digits, though reading it as a float fails. Literals, strings with their UTF-8, commas,
    // colons and keys follow the same rules and give the same texts as in values that are read.
    test::expect_read_cases({
        {"anything", test::read_text<Tree>,
         R"({"u":{"a":[1,-2.5e3,"x\n",true,false,null,{}],"b":{"c":[]}},"kids":[]})", "ok"},
        {"huge number has no range here", test::read_text<Tree>, R"({"u":1e400})", "ok"},
        {"bad number", test::read_text<Tree>, R"({"u":01})", "invalid number at line 1 column 7"},
        {"bad literal", test::read_text<Tree>, R"({"u":nan})", "expected ident at line 1 column 7"},
        {"bad string", test::read_text<Tree>, "{\"u\":\"\xff\"}",
         "invalid unicode code point at line 1 column 8"},
        {"trailing comma in array", test::read_text<Tree>, R"({"u":[1,]})",
         "trailing comma at line 1 column 9"},
        {"trailing comma in object", test::read_text<Tree>, R"({"u":{"a":1,}})",
         "trailing comma at line 1 column 13"},
        {"bare key", test::read_text<Tree>, R"({"u":{1:1}})",
         "key must be a string at line 1 column 7"},
        {"no colon", test::read_text<Tree>, R"({"u":{"a" 1}})", "expected `:` at line 1 column 11"},
        {"no comma", test::read_text<Tree>, R"({"u":[1 2]})",
         "expected `,` or `]` at line 1 column 9"},
        {"open", test::read_text<Tree>, R"({"u":{"a":1)",
         "EOF while parsing an object at line 1 column 11"},
        {"nothing", test::read_text<Tree>, R"({"u":})", "expected value at line 1 column 6"},
    });
}

} // namespace
} // namespace saltmarch
