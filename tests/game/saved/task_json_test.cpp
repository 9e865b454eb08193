// A ship's task in its saved form: every variant round trips, the short and
// keyed-out forms read with their defaults, and the refusals name the
// variant's texts.

#include "game/json/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/task_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/order_samples.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace saltmarch {
namespace {

// The samples have to hold one task per variant, in the variant's own order. The size and index
// checks prove that, so an alternative added without a sample fails here instead of going
// untested.
TEST(TaskJson, EveryTaskAndPhaseRoundTrips) {
    const auto tasks = test::sample_tasks();
    ASSERT_EQ(tasks.size(), std::variant_size_v<decltype(Task::value)>);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        ASSERT_EQ(tasks[i].value.index(), i);
        // The search starts at 2 to skip the opening brace and quote, so it finds the quote that
        // closes the name. For {"Ram":{ that is position 5, and the three characters from there
        // are the quote, the colon and the inner brace.
        const std::string text = to_json(tasks[i]);
        // The object form leads with the variant's name.
        const std::size_t end = text.find('"', 2);
        // This has to be an assertion that stops the test: substr throws when its start is npos.
        ASSERT_TRUE(text.starts_with("{\"") && end != std::string::npos) << text;
        EXPECT_EQ(text.substr(end, 3), "\":{") << text;
        auto read = from_json<Task>(text);
        // A failed read holds no value, so the test must stop here before the result is
        // dereferenced.
        ASSERT_TRUE(read) << text << ": " << read.error().text();
        EXPECT_EQ(*read, tasks[i]) << text;
    }
    // The loop above meets Gather once and so with a single phase. The phase is a variant of its
    // own, nested inside the task, and its samples need their own round trips.
    for (const auto& phase : test::sample_gather_phases()) {
        const std::string text = to_json(Task{Task::Gather{ObjectId{8}, phase}});
        EXPECT_EQ(from_json<Task>(text).value(), (Task{Task::Gather{ObjectId{8}, phase}})) << text;
    }
    // An absent task is a bare null with no variant name around it, and it reads back as an empty
    // optional, not as an error.
    EXPECT_EQ(to_json(std::optional<Task>{}), "null");
    EXPECT_EQ(from_json<std::optional<Task>>("null").value(), std::nullopt);
}

// Round trips would still pass if writer and reader changed together. These fixed texts pin the
// key names, their order and the number forms, which saved data depends on. Cells are written as
// two-element arrays, a phase without data as its bare name, a phase with data as a one-key
// object, and the step of Take as a number, 0 for Sailing.
TEST(TaskJson, WritesTheQuotedTexts) {
    const std::pair<Task, const char*> cases[] = {
        {Task{Task::Found{31, 17, 50, {30, 18}, {31, 17}}},
         R"({"Found":{"cx":31,"cy":17,"class":50,"berth":[30,18],"land":[31,17]}})"},
        {Task{Task::Gather{ObjectId{417}, GatherPhase{GatherPhase::Collecting{}}}},
         R"({"Gather":{"deposit":417,"phase":"Collecting"}})"},
        {Task{Task::Gather{ObjectId{417}, GatherPhase{GatherPhase::ToPort{ObjectId{12}}}}},
         R"({"Gather":{"deposit":417,"phase":{"ToPort":12}}})"},
        {Task{Task::Take{ObjectId{8},
                         std::nullopt,
                         std::array<Cell, 2>{Cell{1, 2}, Cell{3, -4}},
                         {5, 6},
                         TakeStep::Sailing,
                         std::nullopt}},
         R"({"Take":{"target":8,"at":null,"land":[[1,2],[3,-4]],"site":[5,6],"step":0,"hero":null}})"},
        // A throw time that is not a number has no JSON form and comes back absent.
        {Task{Task::Board{ObjectId{8}, std::numeric_limits<float>::quiet_NaN(), true}},
         R"({"Board":{"target":8,"thrown":null,"hooking":true}})"},
    };
    for (const auto& [task, text] : cases)
        EXPECT_EQ(to_json(task), text);
    // This task is read apart from the loop because NaN never compares equal to itself, so a round
    // trip could not be checked with ==. The expected value has an empty throw time, not NaN.
    EXPECT_EQ(from_json<Task>(R"({"Board":{"target":8,"thrown":null,"hooking":true}})").value(),
              (Task{Task::Board{ObjectId{8}, std::nullopt, true}}));
}

TEST(TaskJson, ShortRecordsTakeTheirDefaults) {
    // Fields may be given by name or by position, and an array may stop early once the remaining
    // fields have defaults: [31,17] is enough for Found, which then gets class 50 and zero cells,
    // and [8] gives Convoy its 2. Keys may come in another order, as in Gather, and the unknown
    // stage key in Ram is skipped. A phase without data may also be written as an object holding
    // null. Sell takes the array as the whole Sale, whose leading 1 becomes Starting.
    const std::pair<const char*, Task> cases[] = {
        {R"({"Found":{"cx":31,"cy":17}})", Task{Task::Found{31, 17, 50, {0, 0}, {0, 0}}}},
        {R"({"Found":[31,17]})", Task{Task::Found{31, 17, 50, {0, 0}, {0, 0}}}},
        {R"({"Convoy":{"ward":8}})", Task{Task::Convoy{ObjectId{8}, 2}}},
        {R"({"Convoy":[8]})", Task{Task::Convoy{ObjectId{8}, 2}}},
        {R"({"Repair":{"dock":8}})", Task{Task::Repair{ObjectId{8}, false}}},
        {R"({"Board":[8]})", Task{Task::Board{ObjectId{8}, std::nullopt, false}}},
        {R"({"Take":{"target":8}})",
         Task{Task::Take{ObjectId{8}, {}, {}, {0, 0}, TakeStep::Sailing, {}}}},
        {R"({"Attack":{"target":8,"jam":null}})", Task{Task::Attack{ObjectId{8}, {}}}},
        {R"({"Attack":[8]})", Task{Task::Attack{ObjectId{8}, {}}}},
        {R"({"Ram":{"target":8,"stage":"Back"}})", Task{Task::Ram{ObjectId{8}}}},
        {R"({"Gather":{"phase":{"ToDeposit":null},"deposit":8}})",
         Task{Task::Gather{ObjectId{8}, GatherPhase{GatherPhase::ToDeposit{}}}}},
        {R"( { "Ram" : [ 8 ] } )", Task{Task::Ram{ObjectId{8}}}},
        {R"({"Sell":[1,[2,3],[4,5],6,7,8,-9,10]})",
         Task{Task::Sell{Sale{SaleState::Starting, {2.0f, 3.0f}, {4.0f, 5.0f}, 6, 7, 8, -9, 10}}}},
    };
    for (const auto& [text, want] : cases) {
        auto got = from_json<Task>(text);
        ASSERT_TRUE(got) << text << ": " << got.error().text();
        EXPECT_EQ(*got, want) << text;
    }
}

TEST(TaskJson, RefusesWithTheVariantsTexts) {
    // The chosen message depends on where reading stops. Too few elements give a length error, but
    // one too many gives trailing characters, because the reader has its fields and then expects
    // the closing bracket. Found with [31] counts 5 elements in its message although two would do.
    // An empty Found names cx, the first field without a default. Numbers are checked against the
    // field's width: 4294967296 is one past the largest u32, and 256 one past the largest u8. Sale
    // has no defaults by position, so seven of its eight elements are refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"("Ram")", "invalid type: unit variant, expected struct variant"},
        {R"("Sell")", "invalid type: unit variant, expected newtype variant"},
        {R"("Steer")",
         "unknown variant `Steer`, expected one of `Gather`, `Attack`, `Found`, `Ram`, `Board`, "
         "`Repair`, `Sell`, `Fetch`, `Scout`, `Patrol`, `Zone`, `Convoy`, `Take`, `LoadAt`, "
         "`LoadRuins`"},
        {"{}", "expected value"},
        {R"({"Ram":{"target":8},"Ram":{"target":8}})", "expected value"},
        {R"({"Found":[31]})",
         "invalid length 1, expected struct variant Task::Found with 5 elements"},
        {R"({"Found":{"cy":17}})", "missing field `cx`"},
        {R"({"Found":{}})", "missing field `cx`"},
        {R"({"Ram":{"target":8,"target":9}})", "duplicate field `target`"},
        {R"({"Ram":[8,9]})", "trailing characters"},
        {R"({"Ram":[8,]})", "trailing comma"},
        {R"({"Ram":[]})", "invalid length 0, expected struct variant Task::Ram with 1 element"},
        {R"({"Ram":8})", "invalid type: integer `8`, expected struct variant Task::Ram"},
        {R"({"Zone":{"rect":[0,0,64,64]}})", "missing field `attack`"},
        {R"({"Zone":{"rect":[0,0,64],"attack":true}})",
         "invalid length 3, expected a tuple of size 4"},
        {R"({"Zone":{"rect":[0,0,64,64,1],"attack":true}})", "trailing characters"},
        {R"({"Gather":{"deposit":8,"phase":"ToPort"}})",
         "invalid type: unit variant, expected newtype variant"},
        {R"({"Gather":{"deposit":8,"phase":{"ToPort":-1}}})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"Gather":{"deposit":8,"phase":{"ToPort":4294967296}}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"Gather":{"deposit":8,"phase":"toDeposit"}})",
         "unknown variant `toDeposit`, expected one of `ToDeposit`, `Collecting`, `ToPort`, "
         "`Unloading`"},
        {R"({"Fetch":{"site":8,"item":256}})", "invalid value: integer `256`, expected u8"},
        {R"({"Scout":{"home":null}})", "invalid type: null, expected a tuple of size 2"},
        {R"({"Sell":[1,[2,3],[4,5],6,7,8,-9]})",
         "invalid length 7, expected struct Sale with 8 elements"},
    };
    // Whole texts are compared, so rewording a message or reordering the variant names in a list
    // fails here.
    for (const auto& [text, want] : cases)
        EXPECT_EQ(test::read_message<Task>(text), want) << text;
}

TEST(TaskJson, VariantNamesMatchWholeAndByCase) {
    // LoadRuins shares its first four letters with LoadAt, which sits just before it at index 13.
    // Matching on a prefix could pick the wrong one, and the index shows which was chosen. The
    // first value() unwraps the read result, and the member after it is the task's variant.
    EXPECT_EQ(from_json<Task>(to_json(Task{Task::LoadRuins{}})).value().value.index(), 14u);
    EXPECT_TRUE(to_json(Task{Task::LoadRuins{}}).starts_with(R"({"LoadRuins":)"));
    // Names are case-sensitive, so the same letters in lower case are an unknown variant.
    EXPECT_FALSE(from_json<Task>(R"({"loadruins":{}})"));
}

} // namespace
} // namespace saltmarch
