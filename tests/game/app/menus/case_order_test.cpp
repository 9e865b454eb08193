// The order of the front-end lists' labels, checked against python3's
// lower-case mapping of every Unicode scalar value.

#include "game/app/menus/case_order.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace saltmarch {
namespace {

std::string utf8(std::uint32_t code) {
    std::string out;
    append_utf8(out, code);
    return out;
}

TEST(CaseOrder, EveryCodePointLowersAsPython) {
    SALTMARCH_NEED_ORACLE(std::filesystem::exists("/usr/bin/python3"), "python3");
    // One line a scalar value: its lower-case form in UTF-8 as hex, each
    // character lowered alone (no final-sigma context).
    const auto expected = test::run_tool("/usr/bin/python3 -c \"import sys\n"
                                         "out = []\n"
                                         "for c in range(0x110000):\n"
                                         "    if 0xD800 <= c <= 0xDFFF: continue\n"
                                         "    out.append(chr(c).lower().encode().hex())\n"
                                         "sys.stdout.write(chr(10).join(out))\"",
                                         "");
    ASSERT_TRUE(expected.has_value());
    std::size_t line = 0;
    std::size_t at = 0;
    std::size_t mismatches = 0;
    static constexpr char digits[] = "0123456789abcdef";
    for (std::uint32_t code = 0; code < 0x110000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const std::size_t end = std::min(expected->find('\n', at), expected->size());
        const std::string_view want = std::string_view{*expected}.substr(at, end - at);
        std::string got;
        for (const char c : lower_case(utf8(code))) {
            got.push_back(digits[static_cast<std::uint8_t>(c) >> 4]);
            got.push_back(digits[static_cast<std::uint8_t>(c) & 0xF]);
        }
        if (got != want && ++mismatches <= 10)
            ADD_FAILURE() << "U+" << std::hex << code << ": " << got << " != " << want;
        at = end + 1;
        ++line;
    }
    EXPECT_EQ(line, 0x110000u - 0x800u);
    EXPECT_EQ(mismatches, 0u);
}

TEST(CaseOrder, Comparisons) {
    struct Case {
        std::string_view a, b;
        bool less;
    };
    const Case cases[] = {
        {"A", "b", true},
        {"b", "A", false},
        {"a", "A", false}, // equal forms: neither first
        {"A", "a", false},
        {"Save", "save1", true}, // a prefix first
        {"ΑΘΗΝΑ", "αθηνα", false},
        {"Ωmega", "ωmegb", true},
        {"İ", "i", false},              // one character lowers to two
        {"i", "İ", true},               // "i" is a prefix of "i̇"
        {"\xFF", "a", false},           // a stray byte stays as it is
        {"\xC0\x80", "\xC0\x81", true}, // overlong forms are stray bytes
        {"ΣΑΣ", "σασ", false},          // no final form of sigma
        {"Z", "é", true},
        {"", "", false},
        {"", "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(less_ignoring_case(c.a, c.b), c.less) << c.a << " < " << c.b;
    EXPECT_EQ(lower_case("İSTANBUL"), "i\xCC\x87stanbul");
}

TEST(CaseOrder, TableIsAscendingAndMapsAway) {
    for (std::size_t i = 0; i < lower_case_table.size(); ++i) {
        const LowerCase& row = lower_case_table[i];
        if (i > 0) {
            EXPECT_LT(lower_case_table[i - 1].code, row.code);
        }
        EXPECT_TRUE(row.first != row.code || row.second != 0) << row.code;
    }
    EXPECT_EQ(lower_case_table.front().code, 0x41u);
}

} // namespace
} // namespace saltmarch
