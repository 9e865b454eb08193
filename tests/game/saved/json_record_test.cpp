// The record contract on two small declared records and one enumeration.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/saved/json_record.hpp"

namespace saltmarch {
namespace {

// A record as the scene would hold it, declared below without touching it.
struct Gust {
    std::uint32_t strength = 0;
    float elapsed = 0;
    std::optional<std::uint32_t> forced;
    // A default other than zero lets a field left out of the input be told from one read as zero:
    // ReadsBothForms omits level and wants 7.
    std::uint8_t level = 7;
    std::vector<std::int32_t> cells;
    bool operator==(const Gust&) const = default;
};

struct Sail {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    bool operator==(const Sail&) const = default;
};
struct Rope {
    std::uint8_t level = 0;
    bool operator==(const Rope&) const = default;
};
struct Chest {
    std::uint8_t index = 0;
    std::uint8_t kind = 0;
    bool operator==(const Chest&) const = default;
};
// Comparing two Load values needs an equality on each alternative, even on one with no members.
struct Empty {
    bool operator==(const Empty&) const = default;
};
using Load = std::variant<Sail, Rope, Chest, Empty>;

} // namespace

template <>
struct JsonRecord<Gust> {
    static constexpr std::string_view name = "Gust";
    // The order here sets both the order of the written keys and the positions in the array form.
    // An alias is a second key for reading, so the writer still puts out "elapsed". The two
    // defaulted fields come last, which lets an array stop after three elements.
    static constexpr auto fields = std::tuple{
        field("strength", &Gust::strength),
        field("elapsed", &Gust::elapsed).alias("elapsed_ms"),
        field("forced", &Gust::forced),
        field("level", &Gust::level).defaulted(),
        field("cells", &Gust::cells).defaulted(),
    };
};

template <>
struct JsonEnum<Load> {
    static constexpr std::string_view name = "Load";
    // Listed in the order of Load's alternatives, one for each shape: an array, a bare value, an
    // object and a name alone.
    static constexpr auto variants = std::tuple{
        tuple_variant("Sail", &Sail::a, &Sail::b),
        newtype_variant("Rope", &Rope::level),
        struct_variant("Chest", field("index", &Chest::index), field("kind", &Chest::kind)),
        unit_variant<Empty>("Empty"),
    };
};

namespace {

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
    Gust gust{3, 1.5f, std::nullopt, 2, {-1, 4}};
    EXPECT_EQ(to_json(gust), R"({"strength":3,"elapsed":1.5,"forced":null,"level":2,"cells":[-1,4]})");
}

TEST(JsonRecord, ReadsBothForms) {
    const Gust want{3, 1.5f, 9, 7, {}};
    EXPECT_EQ(from_json<Gust>(R"({"forced":9,"elapsed_ms":1.5,"strength":3})").value(), want);
    EXPECT_EQ(from_json<Gust>("[3,1.5,9]").value(), want);
}

TEST(JsonRecord, ReportsTheContractsErrors) {
    struct Case {
        const char* label;
        const char* input;
        const char* error;
    };
    // The columns show when an error is raised. A missing field is found at the closing brace,
    // column 13 of the first input. A duplicate is found at the closing quote of the second key,
    // column 25, before its value is read, and is named by the field's main key. The 5 elements
    // expected of an array include the defaulted two.
    const Case cases[] = {
        {"missing", R"({"elapsed":1})", "missing field `strength` at line 1 column 13"},
        {"duplicate via alias", R"({"elapsed":1,"elapsed_ms":2})",
         "duplicate field `elapsed` at line 1 column 25"},
        {"array short of an optional", "[3,1.5]",
         "invalid length 2, expected struct Gust with 5 elements at line 1 column 7"},
        {"string", R"("x")", "invalid type: string \"x\", expected struct Gust at line 1 column 3"},
    };
    for (const auto& c : cases) {
        auto got = from_json<Gust>(c.input);
        // A read that succeeds has no error to ask for, so the test must stop here before the next
        // line.
        ASSERT_FALSE(got) << c.label;
        EXPECT_EQ(got.error().text(), c.error) << c.label;
    }
}

TEST(JsonEnum, WritesAndReadsEveryShape) {
    const std::pair<Load, const char*> cases[] = {
        {Sail{1, 2}, R"({"Sail":[1,2]})"},
        {Rope{4}, R"({"Rope":4})"},
        {Chest{1, 2}, R"({"Chest":{"index":1,"kind":2}})"},
        {Empty{}, R"("Empty")"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(to_json(value), text);
        EXPECT_EQ(from_json<Load>(text).value(), value) << text;
    }
    // A variant without data is written as its bare name, so the loop above does not reach this
    // second form.
    EXPECT_EQ(from_json<Load>(R"({"Empty":null})").value(), Load{Empty{}});
}

} // namespace
} // namespace saltmarch
