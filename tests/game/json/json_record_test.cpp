// The record engine: the record contract on two small declared records, the
// enumerations with and without data, the untagged joined entries, the name
// tables, the debug texts, and our output checked by python3's json.

#include "game/json/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/saved_join.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_debug.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

// Records as the scene would hold them, declared below without touching them.
struct Gust {
    std::uint32_t strength = 0;
    float elapsed = 0;
    std::optional<std::uint32_t> forced;
    // A record read without this key gets 7, the default declared with the field list below, not
    // this 0. The two values differ, so a read that used the wrong one shows.
    std::uint8_t level = 0;
    std::vector<std::int32_t> cells;
    bool operator==(const Gust&) const = default;
};

// Every field defaulted, one of them never written.
struct Drift {
    // A bare defaulted() in the field list falls back to these initialisers: reading {} gives a =
    // 4 and b = 8, not zero and empty.
    std::uint32_t a = 4;
    std::optional<std::uint32_t> b = 8;
    std::vector<Gust> gusts;
    // Still readable by key or by array position, but left out of the output, so a value here does
    // not survive a write and a read.
    std::uint32_t seen = 0;
    bool operator==(const Drift&) const = default;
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
// With no members, two of these are always equal, so comparing two Loads that both hold Empty
// rests on the variant's alternative alone.
struct Empty {
    bool operator==(const Empty&) const = default;
};
using Load = std::variant<Sail, Rope, Chest, Empty>;

// The enumerator's number is its index into the name table given below, so the order here must
// match that table: War is 1 and so is its name.
enum class Temple : std::uint8_t { Sea, War };
enum class Resource : std::uint8_t { Amber, Fish, Leviathan };
enum class Plank : std::uint8_t { Amber };

// Has no keys in the saved form: it is read and written as a bare array of two numbers, x then y.
struct Square {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Square&) const = default;
};
using Area = std::array<std::int32_t, 4>;
struct Gather {
    Area area{};
    Resource resource = Resource::Amber;
    bool operator==(const Gather&) const = default;
};
// The tuple-like cell sits between two plain numbers, so its own brackets nest inside the
// variant's list, as in [5,[-1,-2],6].
struct Found {
    std::uint32_t a = 0;
    Square cell;
    std::uint32_t b = 0;
    bool operator==(const Found&) const = default;
};
struct Dock {
    bool operator==(const Dock&) const = default;
};
using Orders = std::variant<Gather, Found, Dock>;

// A state machine written as its number.
enum class Tide : std::uint8_t { Low, Rising, High };

// A block of members that the saved form holds among its record's own: the
// sub-struct's fields stand apart, around a field of the record itself.
struct Clock {
    std::int32_t frame = 0;
    std::uint32_t last = 0;
    bool operator==(const Clock&) const = default;
};
// The member order here has no bearing on the saved order. The field list below sets that, and it
// splits clock's two members around id.
struct Flap {
    std::uint32_t id = 0;
    Clock clock{};
    bool operator==(const Flap&) const = default;
};

} // namespace

// The specialisations stand outside the unnamed namespace because a template can be specialised
// only in a namespace that encloses it. They can still name the types above, which stay visible in
// this file.
template <>
struct JsonEnum<Tide> : NumberedEnum {};

// Two member pointers make a path: the first reaches the sub-struct, the second the member inside
// it. The key then belongs to the record itself, and no "clock" object appears in the text.
template <>
struct JsonRecord<Flap> {
    static constexpr std::string_view name = "Flap";
    // This order is the order of writing, the position in the array form and the field index:
    // [9,7,-2] is last 9, id 7, frame -2. A missing last becomes 5, although Clock itself starts
    // it at 0.
    static constexpr auto fields = std::tuple{
        field("last", &Flap::clock, &Clock::last).defaulted(5u),
        field("id", &Flap::id),
        field("frame", &Flap::clock, &Clock::frame),
    };
};

template <>
struct JsonRecord<Gust> {
    // This text ends up in messages such as "expected struct Gust" and at the head of the debug
    // text.
    static constexpr std::string_view name = "Gust";
    // The alias is accepted when reading only; output and error messages use "elapsed". The
    // optional "forced" has no declared default: a missing key leaves it empty, but the array form
    // must still hold an element for it. Defaulted fields may be left off the end of an array.
    static constexpr auto fields = std::tuple{
        field("strength", &Gust::strength),
        field("elapsed", &Gust::elapsed).alias("elapsed_ms"),
        field("forced", &Gust::forced),
        field("level", &Gust::level).defaulted(std::uint8_t{7}),
        field("cells", &Gust::cells).defaulted(),
    };
};

template <>
struct JsonRecord<Drift> {
    static constexpr std::string_view name = "Drift";
    // The unwritten field still takes the fourth place when an array is read, so a fifth element
    // is the first one too many.
    static constexpr auto fields = std::tuple{
        field("a", &Drift::a).defaulted(),
        field("b", &Drift::b).defaulted(),
        field("gusts", &Drift::gusts).defaulted(),
        field("seen", &Drift::seen).not_written(),
    };
};

template <>
struct JsonEnum<Load> {
    static constexpr std::string_view name = "Load";
    // Each entry fixes the shape of the data beside its name: a list, a bare value, an object, or
    // nothing. The entries stand in the same order as the alternatives of Load.
    static constexpr auto variants = std::tuple{
        tuple_variant("Sail", &Sail::a, &Sail::b),
        newtype_variant("Rope", &Rope::level),
        struct_variant("Chest", field("index", &Chest::index), field("kind", &Chest::kind)),
        unit_variant<Empty>("Empty"),
    };
};

template <>
struct JsonEnum<Temple> {
    // The saved name differs from the C++ type's name, as it does for Plank and Orders below.
    static constexpr std::string_view name = "TempleKind";
    static constexpr auto names = saved_enum_names::temple_kind;
};
template <>
struct JsonEnum<Resource> {
    static constexpr std::string_view name = "Resource";
    static constexpr auto names = saved_enum_names::resource;
};
template <>
struct JsonEnum<Plank> {
    static constexpr std::string_view name = "PlankActivity";
    static constexpr auto names = saved_enum_names::plank_activity;
};

// The member pointers give both the order and the length, so an array of any other size is refused
// with "expected a tuple of size 2".
template <>
struct JsonTuple<Square> {
    static constexpr auto members = std::tuple{&Square::x, &Square::y};
};

template <>
struct JsonEnum<Orders> {
    // Errors quote this name with the variant's, as in "tuple variant FleetOrder::Found", not the
    // C++ alias Orders.
    static constexpr std::string_view name = "FleetOrder";
    static constexpr auto variants = std::tuple{
        tuple_variant("Gather", &Gather::area, &Gather::resource),
        tuple_variant("Found", &Found::a, &Found::cell, &Found::b),
        unit_variant<Dock>("Dock"),
    };
};

namespace {

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
    const Gust gust{3, 1.5f, std::nullopt, 2, {-1, 4}};
    // An empty optional is written as null and keeps its key; it is not dropped. The level is
    // written even though the field has a default.
    EXPECT_EQ(to_json(gust),
              R"({"strength":3,"elapsed":1.5,"forced":null,"level":2,"cells":[-1,4]})");
    // A field that is never written leaves out its key and value.
    EXPECT_EQ(to_json(Drift{1, std::nullopt, {}, 9}), R"({"a":1,"b":null,"gusts":[]})");
}

TEST(JsonRecord, ReadsBothFormsAndFillsDefaults) {
    // The 7 and the empty cells come from the defaults, since none of the texts compared with this
    // value mentions either field.
    const Gust want{3, 1.5f, 9, 7, {}};
    EXPECT_EQ(from_json<Gust>(R"({"forced":9,"elapsed_ms":1.5,"strength":3})").value(), want);
    EXPECT_EQ(from_json<Gust>(R"( { "strength" : 3 , "elapsed":1.5,"forced":9 } )").value(), want);
    // Elements fill the fields by position: strength, elapsed, forced. The last two fields may be
    // absent because both are defaulted.
    EXPECT_EQ(from_json<Gust>("[3,1.5,9]").value(), want);
    EXPECT_EQ(from_json<Gust>(R"({"strength":3,"elapsed":1.5})").value().forced, std::nullopt);
    // The unknown key's nested value has to be skipped as a whole; stopping inside it would lose
    // elapsed and forced, which come later.
    EXPECT_EQ(
        from_json<Gust>(R"({"strength":3,"zz":{"a":[1,{"b":null}]},"elapsed":1.5,"forced":9})")
            .value(),
        want);
    // Keys name fields exactly: other cases and near misses are skipped.
    EXPECT_EQ(from_json<Gust>(R"({"strength":3,"elapsed":1.5,"Forced":1,"force":2,"forced ":3})")
                  .value()
                  .forced,
              std::nullopt);
    EXPECT_EQ(from_json<Gust>(R"({"str\u0065ngth":3,"elapsed":1.5})").value().strength, 3u);
    // Every field defaulted: reads from nothing in either form.
    EXPECT_EQ(from_json<Drift>("{}").value(), Drift{});
    EXPECT_EQ(from_json<Drift>("[]").value(), Drift{});
    // An explicit null counts as a value: b becomes empty and does not fall back to its default 8.
    // The parentheses around the braced value keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(from_json<Drift>("[5,null]").value(), (Drift{5, std::nullopt, {}, 0}));
    EXPECT_EQ(from_json<Drift>(R"({"seen":3})").value().seen, 3u);
}

TEST(JsonRecord, FlattenedSubStructFieldsStandAmongTheRecords) {
    // In member order this is id 7, frame -2, last 9, which differs from the saved order, so a
    // mix-up of the two would show in the texts below.
    const Flap flap{7, {-2, 9}};
    EXPECT_EQ(to_json(flap), R"({"last":9,"id":7,"frame":-2})");
    EXPECT_EQ(from_json<Flap>(R"({"frame":-2,"id":7,"last":9})").value(), flap);
    EXPECT_EQ(from_json<Flap>("[9,7,-2]").value(), flap);
    EXPECT_EQ(from_json<Flap>(R"({"id":7,"frame":-2})").value(), (Flap{7, {-2, 5}}));
    // A missing field is noticed only when the object closes: column 8 is the closing brace.
    EXPECT_EQ(from_json<Flap>(R"({"id":7})").error().text(),
              "missing field `frame` at line 1 column 8");
    // A field of the sub-struct is numbered among the record's own fields, here third after last
    // and id.
    EXPECT_EQ(json_field_index<Flap>("frame"), 2u);
    EXPECT_EQ(debug_text(flap), "Flap { last: 9, id: 7, frame: -2 }");
}

// Every number of the underlying type reads, named state or not, as the
// plain number did; beyond the type it is refused alike.
TEST(JsonEnum, NumberedStatesReadAsTheirNumbers) {
    EXPECT_EQ(to_json(Tide::High), "2");
    EXPECT_EQ(from_json<Tide>("1").value(), Tide::Rising);
    // The enumeration has a fixed underlying type, so 200 is a valid value of it although no
    // enumerator has that number.
    EXPECT_EQ(from_json<Tide>("200").value(), Tide{200});
    // The limit is that of the underlying u8, so 256 is the first number refused. Column 3 is its
    // last digit.
    EXPECT_EQ(from_json<Tide>("256").error().text(),
              "invalid value: integer `256`, expected u8 at line 1 column 3");
    EXPECT_EQ(from_json<Tide>("-1").error().text(),
              "invalid value: integer `-1`, expected u8 at line 1 column 2");
    EXPECT_EQ(JsonCodec<Tide>::expected(), "u8");
    EXPECT_EQ(debug_text(std::optional<Tide>{Tide::High}), "Some(2)");
}

TEST(JsonRecord, ContractErrors) {
    // Columns count from 1 and tell when each check runs. A duplicate is refused once its key is
    // read, before the value: the invalid x after the colon is not reached. Missing fields wait
    // for the closing brace. A short array counts every field, defaulted ones too, hence "5
    // elements" when three would do, while an overlong one fails at the first extra element.
    test::expect_read_cases({
        {"key in upper case", test::read_text<Gust>, R"({"STRENGTH":1,"elapsed":1})",
         "missing field `strength` at line 1 column 26"},
        {"first missing in declaration order", test::read_text<Gust>, R"({"forced":1})",
         "missing field `strength` at line 1 column 12"},
        {"second missing", test::read_text<Gust>, R"({"strength":1})",
         "missing field `elapsed` at line 1 column 14"},
        {"same key twice", test::read_text<Gust>, R"({"strength":1,"strength":1})",
         "duplicate field `strength` at line 1 column 24"},
        {"duplicate seen before its colon", test::read_text<Gust>,
         R"({"strength":1,"strength" :x})", "duplicate field `strength` at line 1 column 25"},
        {"name and alias", test::read_text<Gust>, R"({"elapsed":1,"elapsed_ms":2})",
         "duplicate field `elapsed` at line 1 column 25"},
        {"array without the optional field", test::read_text<Gust>, "[1,2]",
         "invalid length 2, expected struct Gust with 5 elements at line 1 column 5"},
        {"empty array", test::read_text<Gust>, "[]",
         "invalid length 0, expected struct Gust with 5 elements at line 1 column 2"},
        {"array too long", test::read_text<Gust>, "[1,2,null,3,[4],5]",
         "trailing characters at line 1 column 17"},
        {"string", test::read_text<Gust>, R"("x")",
         "invalid type: string \"x\", expected struct Gust at line 1 column 3"},
        {"integer", test::read_text<Gust>, "12",
         "invalid type: integer `12`, expected struct Gust at line 1 column 2"},
        {"float", test::read_text<Gust>, "1.5",
         "invalid type: floating point `1.5`, expected struct Gust at line 1 column 3"},
        {"null", test::read_text<Gust>, "null",
         "invalid type: null, expected struct Gust at line 1 column 4"},
        {"null for a number", test::read_text<Gust>, R"({"strength":1,"elapsed":null})",
         "invalid type: null, expected f32 at line 1 column 28"},
        {"value out of range", test::read_text<Gust>, R"({"strength":1,"elapsed":1,"level":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 37"},
        {"trailing comma", test::read_text<Gust>, R"({"strength":1,})",
         "trailing comma at line 1 column 15"},
        {"no colon", test::read_text<Gust>, R"({"strength" 1})",
         "expected `:` at line 1 column 13"},
        {"open", test::read_text<Gust>, R"({"strength":1)",
         "EOF while parsing an object at line 1 column 13"},
        {"bare key", test::read_text<Gust>, "{1:2}", "key must be a string at line 1 column 2"},
        {"empty", test::read_text<Gust>, "", "EOF while parsing a value at line 1 column 0"},
    });
    // The column runs through the whole text, not from the start of the record: 31 is the bracket
    // that closes the inner [1].
    test::expect_read_cases({
        {"second element short", test::read_text<std::vector<Gust>>,
         R"([{"strength":1,"elapsed":1},[1]])",
         "invalid length 1, expected struct Gust with 5 elements at line 1 column 31"},
    });
    // With every field defaulted no array is too short, so only surplus elements can fail: column
    // 14 is the fifth element, the 3.
    test::expect_read_cases({
        {"all defaulted has no length error", test::read_text<Drift>, "[1,null,[],2,3]",
         "trailing characters at line 1 column 14"},
        {"nested record fails the holder", test::read_text<Drift>, R"({"gusts":[{"strength":1}]})",
         "missing field `elapsed` at line 1 column 24"},
    });
}

TEST(JsonRecord, FieldIndexMatchesWholeKeysAndAliases) {
    // An index equal to the number of fields, 5 here, means no match. The key "elapsed_m" is a
    // prefix of the alias and "cellsx" extends a real key, so a comparison that stopped early
    // would accept them.
    const std::pair<const char*, std::size_t> cases[] = {
        {"strength", 0}, {"elapsed", 1},   {"elapsed_ms", 1}, {"cells", 4},
        {"STRENGTH", 5}, {"elapsed_m", 5}, {"", 5},           {"cellsx", 5},
    };
    for (const auto& [key, index] : cases)
        EXPECT_EQ(json_field_index<Gust>(key), index) << key;
    EXPECT_EQ(JsonCodec<Gust>::expected(), "struct Gust");
}

TEST(JsonEnum, WritesAndReadsEveryShape) {
    // One value for each shape of variant. The one without data is written as a bare string, the
    // others as an object with the variant's name as its single key.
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
    // A variant without data also reads from the object form, with null as its value, though it is
    // written only as a string.
    EXPECT_EQ(from_json<Load>(R"({"Empty":null})").value(), Load{Empty{}});
    // A struct variant follows the record rules and may come as an array, in the order of its
    // declared fields.
    EXPECT_EQ(from_json<Load>(R"({"Chest":[1,2]})").value(), Load{(Chest{1, 2})});
    EXPECT_EQ(from_json<Load>(R"( { "Rope" : 4 } )").value(), Load{Rope{4}});
}

TEST(JsonEnum, FleetOrderForms) {
    EXPECT_EQ(to_json(Orders{Gather{{1, 2, 3, 4}, Resource::Fish}}),
              R"({"Gather":[[1,2,3,4],"Fish"]})");
    EXPECT_EQ(to_json(Orders{Found{5, {-1, -2}, 6}}), R"({"Found":[5,[-1,-2],6]})");
    EXPECT_EQ(to_json(Orders{Dock{}}), R"("Dock")");
    EXPECT_EQ(
        test::read_text<Orders>(R"({"Found":3})"),
        "invalid type: integer `3`, expected tuple variant FleetOrder::Found at line 1 column 10");
    // Both elements present are sound and the third is missing, so the error comes at the outer
    // closing bracket, column 18. In the next check the inner pair itself is short, so it fails
    // first, at column 15, with the unnamed tuple's message.
    EXPECT_EQ(test::read_text<Orders>(R"({"Found":[5,[1,2]]})"),
              "invalid length 2, expected tuple variant FleetOrder::Found with 3 elements at line "
              "1 column 18");
    EXPECT_EQ(test::read_text<Orders>(R"({"Found":[5,[1],2]})"),
              "invalid length 1, expected a tuple of size 2 at line 1 column 15");
}

TEST(JsonEnum, VariantKeyErrors) {
    // The object form must hold exactly one key. Nothing at all gives "expected value" at the
    // closing brace, and a second key fails at the comma, where the brace should stand. Names are
    // case-sensitive and are decoded before the lookup, so the escaped key passes.
    test::expect_read_cases({
        {"object", test::read_text<Temple>, R"({"War":null})", "ok"},
        {"object with blanks", test::read_text<Temple>, R"({ "War" : null })", "ok"},
        {"string", test::read_text<Temple>, R"("War")", "ok"},
        {"escaped key", test::read_text<Temple>, R"({"W\u0061r":null})", "ok"},
        {"wrong case", test::read_text<Temple>, R"({"war":null})",
         "unknown variant `war`, expected `Sea` or `War` at line 1 column 6"},
        {"empty key", test::read_text<Temple>, R"({"":null})",
         "unknown variant ``, expected `Sea` or `War` at line 1 column 3"},
        {"empty object", test::read_text<Temple>, "{}", "expected value at line 1 column 2"},
        {"number key", test::read_text<Temple>, "{3:null}",
         "key must be a string at line 1 column 2"},
        {"no colon", test::read_text<Temple>, R"({"War" null})", "expected `:` at line 1 column 8"},
        {"end after key", test::read_text<Temple>, R"({"War")",
         "EOF while parsing an object at line 1 column 6"},
        {"end after brace", test::read_text<Temple>, "{",
         "EOF while parsing an object at line 1 column 1"},
        {"second key", test::read_text<Temple>, R"({"War":null,"Sea":null})",
         "expected value at line 1 column 12"},
        {"no closing brace", test::read_text<Temple>, R"({"War":null)",
         "EOF while parsing an object at line 1 column 11"},
        {"data for a unit variant", test::read_text<Temple>, R"({"War":3})",
         "invalid type: integer `3`, expected unit at line 1 column 8"},
        {"number", test::read_text<Temple>, "3", "expected value at line 1 column 1"},
        {"nothing", test::read_text<Temple>, " ", "EOF while parsing a value at line 1 column 1"},
    });
    // The table above compares result texts only, so the value read is checked here.
    EXPECT_EQ(from_json<Temple>(R"({"War":null})").value(), Temple::War);
    // The wording depends on how many names there are: three give "one of" with commas, the two of
    // Temple are joined by "or", and Plank's single name stands alone.
    EXPECT_EQ(
        test::read_text<Resource>(R"("Gold")"),
        "unknown variant `Gold`, expected one of `Amber`, `Fish`, `Leviathan` at line 1 column 6");
    EXPECT_EQ(test::read_text<Plank>(R"({"Fish":null})"),
              "unknown variant `Fish`, expected `Amber` at line 1 column 7");
    // A bare string is accepted only for a variant without data. For the others the message names
    // the shape that was expected, while short or wrongly typed contents name the enumeration and
    // variant as well.
    test::expect_read_cases({
        {"newtype as string", test::read_text<Load>, R"("Rope")",
         "invalid type: unit variant, expected newtype variant at line 1 column 6"},
        {"tuple as string", test::read_text<Load>, R"("Sail")",
         "invalid type: unit variant, expected tuple variant at line 1 column 6"},
        {"struct as string", test::read_text<Load>, R"("Chest")",
         "invalid type: unit variant, expected struct variant at line 1 column 7"},
        {"tuple short", test::read_text<Load>, R"({"Sail":[1]})",
         "invalid length 1, expected tuple variant Load::Sail with 2 elements at line 1 column 11"},
        {"struct missing", test::read_text<Load>, R"({"Chest":{"index":1}})",
         "missing field `kind` at line 1 column 20"},
        {"struct short array", test::read_text<Load>, R"({"Chest":[1]})",
         "invalid length 1, expected struct variant Load::Chest with 2 elements at line 1 column "
         "12"},
        {"struct as number", test::read_text<Load>, R"({"Chest":5})",
         "invalid type: integer `5`, expected struct variant Load::Chest at line 1 column 10"},
    });
}

TEST(JsonEnum, NamesAreLookedUpInTheirOwnTable) {
    using Names = std::span<const std::string_view>;
    // The same word has different indexes in different tables: Pull is 0 in one and 1 in another,
    // Back is 6 and then 2. A lookup in the wrong table would therefore give a wrong index and not
    // an error.
    const std::tuple<std::string, Names, std::size_t> cases[] = {
        {R"({"Pull":null})", saved_enum_names::grapple_stage, 0},
        {R"({"Pull":null})", saved_enum_names::load_run_stage, 1},
        {R"({"Back":null})", saved_enum_names::load_run_stage, 6},
        {R"({"Back":null})", saved_enum_names::ram_stage, 2},
        {R"({"Amber":null})", saved_enum_names::plank_activity, 0},
    };
    for (const auto& [text, names, index] : cases) {
        JsonReader in(text);
        // Brings the reader to the opening brace and past it, since read_variant_key starts at the
        // key. It leaves the reader just after the colon, ready for the variant's value.
        in.peek_blank();
        in.eat();
        EXPECT_EQ(read_variant_key(in, names.data(), names.size()).value(), index) << text;
        EXPECT_EQ(in.input()[in.index() - 1], ':') << "stops after the colon: " << text;
    }
}

// The tables are transcribed once; walk them all.
TEST(JsonEnum, NameTables) {
    using namespace saved_enum_names;
    // A set drops repeats, so its size equals the table's only when no name occurs twice. A repeat
    // would make two values read back as one.
    auto unique = [](auto table) {
        std::set<std::string_view> names(table.begin(), table.end());
        return names.size() == table.size() && !names.contains("");
    };
    EXPECT_TRUE(unique(spell_kind) && unique(temple_kind) && unique(saved_enum_names::outcome) &&
                unique(resource) && unique(grapple_stage) && unique(load_run_stage) &&
                unique(hook_flight) && unique(ram_stage) && unique(plank_activity));
    // The names come from the variants tuple, in its order, so an index into this array is also an
    // index into that tuple.
    EXPECT_EQ(json_variant_names<Load>(),
              (std::array<std::string_view, 4>{"Sail", "Rope", "Chest", "Empty"}));
}

// Integers the saved form writes as names: the last name covers every value
// beyond the table.
TEST(JsonEnum, IndexNames) {
    using TempleName = IndexName<std::uint8_t, saved_enum_names::temple_kind>;
    using ResourceName = IndexName<std::uint8_t, saved_enum_names::resource>;
    using PlankName = IndexName<std::uint8_t, saved_enum_names::plank_activity>;
    // The second template argument replaces the plain number form of std::uint8_t with names. The
    // extra parentheses keep the comma between template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((to_json<std::uint8_t, TempleName>(0)), R"("Sea")");
    EXPECT_EQ((to_json<std::uint8_t, TempleName>(1)), R"("War")");
    // The table has two names, so 200 is held to the last index, 1. Such a value does not survive
    // a round trip: it reads back as 1.
    EXPECT_EQ((to_json<std::uint8_t, TempleName>(200)), R"("War")");
    EXPECT_EQ((to_json<std::uint8_t, ResourceName>(5)), R"("Leviathan")");
    EXPECT_EQ((to_json<std::uint8_t, PlankName>(9)), R"("Amber")");
    // An enumeration value outside its table is written as the last name, never
    // read from beyond the table.
    EXPECT_EQ(to_json(static_cast<Resource>(7)), R"("Leviathan")");
    // Reading gives the name's index as the integer, and takes the string and the object with null
    // alike.
    EXPECT_EQ((from_json<std::uint8_t, ResourceName>(R"("Fish")").value()), 1);
    EXPECT_EQ((from_json<std::uint8_t, ResourceName>(R"({"Leviathan":null})").value()), 2);
}

TEST(JsonSaved, JoinedEntriesWidenPairs) {
    using Entries = std::vector<JoinedEntry>;
    // JoinedEntries is the codec and Entries the type it fills; both must be named, as the codec
    // cannot be found from the vector type alone.
    auto read = [](std::string_view text) { return from_json<Entries, JoinedEntries>(text); };
    // A pair gets 300 and 0 for its last two members, while four numbers are taken as they stand.
    // Both lengths may be mixed in one list.
    EXPECT_EQ(
        read("[[1,2],[3,4,5,6],[7,8]]").value(),
        (Entries{{ObjectId{1}, 2, 300, 0}, {ObjectId{3}, 4, 5, 6}, {ObjectId{7}, 8, 300, 0}}));
    EXPECT_EQ(read("[]").value(), Entries{});
    // Output has the four-number form even when the last two members equal the values a pair would
    // get, so a pair that is read and written again comes out longer.
    EXPECT_EQ((to_json<Entries, JoinedEntries>({{ObjectId{1}, 2, 300, 0}})), "[[1,2,300,0]]");
    const auto joined = test::read_text<Entries, JoinedEntries>;
    // Each entry is first read as a whole value and then matched, so a mismatch is reported after
    // the entry has ended, without saying which member was wrong. Text that fails in that first
    // step keeps its own error, as with the open list and 1e400, which is beyond a double. A whole
    // number written 2.0 is still refused.
    test::expect_read_cases({
        {"three members", joined, "[[1,2,3]]",
         "data did not match any variant of untagged enum Saved at line 1 column 9"},
        {"placed after the close check", joined, "[[1,2,3],[1,2]]",
         "data did not match any variant of untagged enum Saved at line 1 column 9"},
        {"negative", joined, "[[1,-2]]",
         "data did not match any variant of untagged enum Saved at line 1 column 8"},
        {"fraction", joined, "[[1,2.0]]",
         "data did not match any variant of untagged enum Saved at line 1 column 9"},
        {"object", joined, R"([{"a":1}])",
         "data did not match any variant of untagged enum Saved at line 1 column 9"},
        {"malformed is reported as such", joined, "[[1,2",
         "EOF while parsing a list at line 1 column 5"},
        {"number without a value", joined, "[[1,1e400]]", "number out of range at line 1 column 9"},
    });
    // Taken in whole, the value counts against the nesting allowance.
    const std::string deep = "[" + std::string(127, '[') + std::string(127, ']') + "]";
    // The list's own bracket and the 127 inside it make 128 levels, and the error falls on the
    // last opening bracket, column 128.
    EXPECT_EQ(read(deep).error().text(), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonDebug, Texts) {
    // The debug texts use the same declared names and shapes as the JSON, but with parentheses for
    // tuple and newtype variants, and braces with unquoted keys for structs.
    EXPECT_EQ(debug_text(Load{Sail{1, 2}}), "Sail(1, 2)");
    EXPECT_EQ(debug_text(Load{Rope{4}}), "Rope(4)");
    EXPECT_EQ(debug_text(Load{Chest{1, 2}}), "Chest { index: 1, kind: 2 }");
    EXPECT_EQ(debug_text(Load{Empty{}}), "Empty");
    // An optional shows as None or wraps its value in Some, where the JSON has null or the bare
    // value.
    EXPECT_EQ(debug_text(std::optional<Load>{}), "None");
    EXPECT_EQ(debug_text(std::optional<Load>{Rope{4}}), "Some(Rope(4))");
    EXPECT_EQ(debug_text(Gust{3, 1.5f, std::nullopt, 2, {-1, 4}}),
              "Gust { strength: 3, elapsed: 1.5, forced: None, level: 2, cells: [-1, 4] }");
}

// Write, read, write: the same bytes; and python3's json reads our text to
// the same structure and writes it back compactly byte for byte.
TEST(JsonRecord, RoundTripsAndAgreesWithPython) {
    // The negative zero needs the comparison of texts below: the == of floats treats -0.0 and 0.0
    // as equal, so comparing records would not notice a lost sign. The last member is 0 because it
    // is not written.
    const Drift drift{
        1, std::nullopt, {{3, 1.5f, 9, 2, {-1}}, {0, -0.0f, std::nullopt, 255, {}}}, 0};
    const std::string text = to_json(drift);
    EXPECT_EQ(to_json(from_json<Drift>(text).value()), text);

    // Python is told to drop the blanks after separators and to leave non-ASCII characters
    // unescaped; its defaults would differ from our text in both. The map sorts its keys as
    // numbers, so 2 comes before 10, and they are written as strings.
    const auto python = test::run_tool(
        "/usr/bin/python3 -c 'import json,sys; sys.stdout.write(json.dumps(json.load(sys.stdin), "
        "separators=(\",\",\":\"), ensure_ascii=False))'",
        to_json(std::map<std::uint32_t, std::string>{{10, "\"\\\t\n\x01\x1f/\x7f"
                                                          "caf\xc3\xa9"},
                                                     {2, ""}}));
    // Stops the test here if the tool gave no output, since the next line dereferences the result.
    ASSERT_TRUE(python);
    EXPECT_EQ(*python, R"({"2":"","10":"\"\\\t\n\u0001\u001f/)"
                       "\x7f"
                       "caf\xc3\xa9"
                       R"("})");
}

} // namespace
} // namespace saltmarch
