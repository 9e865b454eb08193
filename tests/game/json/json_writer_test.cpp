// The compact writer: numbers of every width, the float text against an
// independent oracle, string escapes, maps, lists and fixed arrays.

#include "game/json/json_record.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(JsonWriter, IntegersOfEveryWidth) {
    // One-byte types must come out as digits: 255 here, not the character with that code. Brace
    // initialisation refuses a constant that the type cannot hold.
    EXPECT_EQ(to_json(std::uint8_t{255}), "255");
    EXPECT_EQ(to_json(std::int8_t{-128}), "-128");
    EXPECT_EQ(to_json(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(to_json(std::uint16_t{0}), "0");
    // The literal 2147483648 does not fit a 32-bit int, so the minimum is built as -2147483647 -
    // 1, which stays within int.
    EXPECT_EQ(to_json(std::int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(to_json(std::int32_t{-1}), "-1");
    EXPECT_EQ(to_json(std::uint32_t{0xFFFFFFFF}), "4294967295");
    EXPECT_EQ(to_json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // Inverting zero sets all 128 bits, which gives 2^128 - 1, a number of 39 digits.
    EXPECT_EQ(to_json(~uint128{0}), "340282366920938463463374607431768211455");
    EXPECT_EQ(to_json(uint128{0}), "0");
}

// The examples the saved-game format gives for the 32-bit values nearest to
// these numbers.
TEST(JsonWriter, FloatExamples) {
    // The texts are the shortest digits that read back as the same float, with ".0" added to whole
    // numbers. 16777217 lies halfway between two floats and becomes 16777216. 123456789 is stored
    // as 123456792, for which 123456790 is enough. Plain notation still holds at 1e12 and
    // 0.000001; 1e13 and 1e-7 take an exponent.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.0"},
        {64.0f, "64.0"},
        {100.0f, "100.0"},
        {-2.75f, "-2.75"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1234.5678f, "1234.5677"},
        {123456789.0f, "123456790.0"},
        {16777217.0f, "16777216.0"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e13"},
        {0.000001f, "0.000001"},
        {0.0000012f, "0.0000012"},
        {0.0000001f, "1e-7"},
        {0.00000015f, "1.5e-7"},
        {std::numeric_limits<float>::max(), "3.4028235e38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(to_json(value), text) << text;
}

// A few thousand bit patterns with the texts that numpy's shortest float32
// digits give (tests/game/json/data/make_f32_texts.py); each text also reads
// back as exactly the same float.
TEST(JsonWriter, FloatTextsMatchTheOracle) {
    std::ifstream file(SALTMARCH_SOURCE_DIR "/tests/game/json/data/f32_texts.txt");
    ASSERT_TRUE(file) << "oracle table missing";
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string hex, want;
        fields >> hex >> want;
        // The first field is the float's bit pattern in hex, so the base is given as 16. bit_cast
        // keeps the bits and converts nothing: 3f800000 becomes 1.0f.
        const auto bits = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
        const float value = std::bit_cast<float>(bits);
        ASSERT_EQ(to_json(value), want) << hex;
        // Bits are compared because 0.0 == -0.0 holds for floats, and a lost sign would go
        // unnoticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(from_json<float>(want).value()), bits) << want;
        ++rows;
    }
    // A table that opens but is empty or cut short would otherwise pass with little or nothing
    // checked.
    EXPECT_GT(rows, 1000);
}

TEST(JsonWriter, StringEscapes) {
    EXPECT_EQ(to_json(std::string("\"\\\t\n\x01\x1f")), R"("\"\\\t\n\u0001\u001f")");
    EXPECT_EQ(to_json(std::string("\b\f\r\x1b")), R"("\b\f\r\u001b")");
    // The solidus, U+007F and non-ASCII letters stay as they are.
    EXPECT_EQ(to_json(std::string("a/\x7f"
                                  "caf\xc3\xa9")),
              "\"a/\x7f"
              "caf\xc3\xa9\"");
    EXPECT_EQ(to_json(std::string()), R"("")");
}

TEST(JsonWriter, ContainersAndOptionalValues) {
    // Keys are quoted, as JSON names must be, yet ordered as numbers: 2 comes before 10, where
    // text order would put "10" first.
    EXPECT_EQ(to_json(std::map<std::uint32_t, std::uint8_t>{{10, 1}, {2, 3}}), R"({"2":3,"10":1})");
    EXPECT_EQ(to_json(std::map<std::uint64_t, bool>{}), "{}");
    EXPECT_EQ(to_json(std::vector<std::int16_t>{-1, 2}), "[-1,2]");
    EXPECT_EQ(to_json(std::vector<std::uint8_t>{}), "[]");
    EXPECT_EQ(to_json(std::array<bool, 3>{}), "[false,false,false]");
    EXPECT_EQ(to_json(std::optional<std::uint32_t>{}), "null");
    // The optional does hold a value here; the NaN inside it gives the null, so the text is the
    // same as for an empty optional.
    EXPECT_EQ(to_json(std::optional<float>{std::nanf("")}), "null");
    // A float that is not finite is null in its place; its neighbours are not.
    EXPECT_EQ(to_json(std::vector<float>{1.0f, INFINITY, 2.5f}), "[1.0,null,2.5]");
    EXPECT_EQ(to_json(std::pair<float, float>{-INFINITY, 3.0f}), "[null,3.0]");
    using Ask =
        std::tuple<std::uint32_t, std::int32_t, std::uint64_t, std::optional<std::uint64_t>>;
    EXPECT_EQ(to_json(Ask{1, -2, 3, std::nullopt}), "[1,-2,3,null]");
    std::deque<std::pair<float, float>> path{{1, 2}, {3, 4}};
    // Popping and pushing moves the deque's start, so the output must follow its logical order.
    path.pop_front();
    path.push_back({5, 6});
    EXPECT_EQ(to_json(path), "[[3.0,4.0],[5.0,6.0]]");
    EXPECT_EQ(to_json(std::set<std::uint32_t>{9, 1, 5}), "[1,5,9]");
}

TEST(JsonWriter, RecordWriterPutsACommaBeforeEveryFieldButTheFirst) {
    JsonWriter out;
    RecordWriter record(out);
    // key() writes the name, and the caller then writes that field's value straight into the same
    // JsonWriter. close() has to come before the text is read.
    record.key("of");
    out.raw("{}");
    record.key("pending");
    JsonCodec<std::vector<std::uint32_t>>::write(out, {});
    record.close();
    EXPECT_EQ(out.text(), R"({"of":{},"pending":[]})");
}

} // namespace
} // namespace saltmarch
