// The jobs of computer players and the mission script, the steps and spell
// requests they carry, fleet orders and zone owners: round trips, the short
// forms with their defaults, and the refusals.

#include "game/json/json_record.hpp"
#include "game/saved/job_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/order_samples.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// Checks the JSON of types that hold one of several choices: computer and brain jobs, part steps,
// fleet orders and zone owners. A choice with data is saved as an object whose single key is its
// name, and one without data as the bare name. The tests go from whole sample lists through this
// round-trip helper, to exact texts, to shorter texts that readers fill in with defaults, and last
// to refusals with their messages.
template <typename T>
void expect_round_trips(const std::vector<T>& values) {
    for (const auto& value : values) {
        const std::string text = to_json(value);
        auto read = from_json<T>(text);
        // ASSERT_TRUE returns from this helper alone. The first text that cannot be read ends the
        // check of its list, leaving the later values untried, while the calling test goes on to
        // its next list. A value that reads back different is reported without stopping the loop.
        ASSERT_TRUE(read) << text << ": " << read.error().text();
        EXPECT_EQ(*read, value) << text;
    }
}

TEST(JobJson, EveryVariantRoundTrips) {
    // What is covered depends on the sample lists: a new choice is tested here once a value of it
    // is added to its list, and an empty list would pass unnoticed.
    expect_round_trips(test::sample_computer_jobs());
    expect_round_trips(test::sample_brain_jobs());
    expect_round_trips(test::sample_part_ops());
    expect_round_trips(test::sample_part_afters());
    expect_round_trips(test::sample_fleet_orders());
    expect_round_trips(test::sample_zone_groups());
}

TEST(JobJson, WritesTheQuotedForms) {
    // The shape of the data follows what the choice holds. Several values make an array, and a
    // cell inside it keeps its own brackets, as in [7,[-3,12],2] for Found. A single value stands
    // directly under the name, so Move gives [4,5] and not [[4,5]]. Ask is written with named
    // keys, its state as the number 0, and its absent order and town as null.
    const std::pair<std::string, const char*> cases[] = {
        {to_json(FleetOrder{
             FleetOrder::Gather{{CellRect::from_size(10, 20, 30, 40)}, Resource::Amber}}),
         R"({"Gather":[[10,20,30,40],"Amber"]})"},
        {to_json(FleetOrder{FleetOrder::Found{7, {-3, 12}, 2}}), R"({"Found":[7,[-3,12],2]})"},
        {to_json(FleetOrder{FleetOrder::Move{{4, 5}}}), R"({"Move":[4,5]})"},
        {to_json(FleetOrder{FleetOrder::Dock{}}), R"("Dock")"},
        {to_json(ZoneGroup{ZoneGroup::Computer{5, 2}}), R"({"Computer":[5,2]})"},
        {to_json(ZoneGroup{ZoneGroup::Human{12}}), R"({"Human":12})"},
        {to_json(PartOp{PartOp::Build{55}}), R"({"Build":55})"},
        {to_json(PartAfter{PartAfter::Again{}}), R"("Again")"},
        {to_json(computer::Job{computer::Job::Ask{
             {3, 1, 0, std::nullopt}, 16, JobState::New, std::nullopt, std::nullopt}}),
         R"({"Ask":{"ask":[3,1,0,null],"flags":16,"state":0,"order":null,"town":null}})"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(JobJson, ShortFormsTakeTheirDefaults) {
    const computer::Job ask{
        computer::Job::Ask{{3, 1, 0, std::nullopt}, 16, JobState::New, std::nullopt, std::nullopt}};
    // Four of the five values are given and town is left off the end. order has to be written as
    // null here because three values are refused, while the object form below may drop both keys.
    EXPECT_EQ(from_json<computer::Job>(R"({"Ask":[[3,1,0,null],16,0,null]})").value(), ask);
    EXPECT_EQ(
        from_json<computer::Job>(R"({"Ask":{"ask":[3,1,0,null],"flags":16,"state":0}})").value(),
        ask);

    const auto jobs = test::sample_computer_jobs();
    // The index and the type have to match the order of the sample list, as std::get throws when
    // the value at that place is another choice. The result is a copy, so the changes below leave
    // jobs as it was.
    auto cast = std::get<computer::Job::Cast>(jobs[2].value);
    const std::string cast_ask = to_json(cast.ask);
    cast.fleet.reset();
    cast.keep = false;
    // The sample's own ask is placed in the text, giving four values: ask, a null fleet, 3 and 10.
    // keep is the fifth and reads as false when missing. The 3 and 10 are the sample's own values,
    // so changing them there means changing them here.
    EXPECT_EQ(from_json<computer::Job>(R"({"Cast":[)" + cast_ask + ",null,3,10]}").value(),
              computer::Job{cast});

    auto part = std::get<computer::Job::Part>(jobs[1].value);
    // The text below has no fleet key, which must read as an absent fleet. Its order 8, index 2
    // and base 1 repeat the sample's values.
    part.fleet.reset();
    EXPECT_EQ(from_json<computer::Job>(R"({"Part":{"order":8,"index":2,"base":1,"part":)" +
                                       to_json(part.part) + "}}")
                  .value(),
              computer::Job{part});

    EXPECT_EQ(from_json<brain::Job>(R"({"FullTown":{"fleet":2}})").value(),
              (brain::Job{brain::Job::FullTown{2, false}}));
    // One value is enough for FullTown because only its last field, forts, has a default; in [4]
    // the 4 goes to fleet. Mended below needs two values for the same reason.
    EXPECT_EQ(from_json<brain::Job>(R"({"FullTown":[4]})").value(),
              (brain::Job{brain::Job::FullTown{4, false}}));
    EXPECT_EQ(from_json<brain::Job>(R"({"Mended":[7,3]})").value(),
              (brain::Job{brain::Job::Mended{ObjectId{7}, 3, false}}));
    EXPECT_EQ(from_json<brain::Job>(R"({"Mended":{"target":900,"tries":2}})").value(),
              (brain::Job{brain::Job::Mended{ObjectId{900}, 2, false}}));

    // A choice without data is also read from an object holding null, so {"None":null} equals
    // "None", and the same goes for a resource nested inside Gather. Guard holds its rectangle
    // directly, so the four numbers follow the name without a second pair of brackets.
    const std::pair<const char*, FleetOrder> orders[] = {
        {R"({"None":null})", FleetOrder{FleetOrder::None{}}},
        {R"("Sell")", FleetOrder{FleetOrder::Sell{}}},
        {R"({"Gather":[[10,20,30,40],{"Fish":null}]})",
         FleetOrder{FleetOrder::Gather{{CellRect::from_size(10, 20, 30, 40)}, Resource::Fish}}},
        {R"({"Guard":[-1,-2,3,4]})",
         FleetOrder{FleetOrder::Guard{{CellRect::from_size(-1, -2, 3, 4)}}}},
    };
    for (const auto& [text, want] : orders)
        EXPECT_EQ(from_json<FleetOrder>(text).value(), want) << text;
    // 4294967296 is one more than 32 bits can hold, so the second number of Computer must be read
    // at a wider type. The number in Human is a u32.
    EXPECT_EQ(from_json<ZoneGroup>(R"({"Computer":[2,4294967296]})").value(),
              (ZoneGroup{ZoneGroup::Computer{2, 4294967296u}}));
    EXPECT_EQ(from_json<PartOp>(R"({"Repair":null})").value(), PartOp{PartOp::Repair{}});
    EXPECT_EQ(from_json<PartAfter>(R"("Nothing")").value(), PartAfter{PartAfter::Nothing{}});
}

TEST(JobJson, RefusesWithTheVariantsTexts) {
    // A bare name is refused when the choice carries data, and the message says which kind was
    // expected: struct, tuple or newtype variant. Names are matched by exact case, so "ask" is
    // unknown. Defaults do not reach into nested values: the inner ask needs all four entries even
    // when the last would be null. In Found, [7,-3,12,2] fails at -3, where a cell in its own
    // brackets is due. Move with one number reports the length of the cell, not of the variant,
    // because the cell is its whole content.
    const test::ReadCase cases[] = {
        {"computer::Job", test::read_message<computer::Job>, R"({"Ask":[[3,1,0,null],16,0]})",
         "invalid length 3, expected struct variant Job::Ask with 5 elements"},
        {"computer::Job", test::read_message<computer::Job>, R"("Ask")",
         "invalid type: unit variant, expected struct variant"},
        {"computer::Job", test::read_message<computer::Job>, R"("ask")",
         "unknown variant `ask`, expected one of `Ask`, `Part`, `Cast`"},
        {"computer::Job", test::read_message<computer::Job>, R"({"Ask":5})",
         "invalid type: integer `5`, expected struct variant Job::Ask"},
        {"computer::Job", test::read_message<computer::Job>,
         R"({"Ask":{"ask":[3,1,0],"flags":16,"state":0}})",
         "invalid length 3, expected a tuple of size 4"},
        {"computer::Job", test::read_message<computer::Job>, R"({"Part":[8,2,1]})",
         "invalid length 3, expected struct variant Job::Part with 5 elements"},
        {"computer::Job", test::read_message<computer::Job>,
         R"({"Cast":[[9,null,[0,0],null,null,0],null,0]})",
         "invalid length 3, expected struct variant Job::Cast with 5 elements"},
        {"brain::Job", test::read_message<brain::Job>, R"("FullTown")",
         "invalid type: unit variant, expected struct variant"},
        {"brain::Job", test::read_message<brain::Job>, R"({"FullTown":{"forts":true}})",
         "missing field `fleet`"},
        {"brain::Job", test::read_message<brain::Job>, R"({"FullTown":[]})",
         "invalid length 0, expected struct variant Job::FullTown with 2 elements"},
        {"brain::Job", test::read_message<brain::Job>, R"({"Repair":[1]})",
         "invalid length 1, expected struct variant Job::Repair with 2 elements"},
        {"brain::Job", test::read_message<brain::Job>, R"({"Repair":{"fleet":1}})",
         "missing field `idle`"},
        {"brain::Job", test::read_message<brain::Job>, R"({"Mended":[900]})",
         "invalid length 1, expected struct variant Job::Mended with 3 elements"},
        {"PartOp", test::read_message<PartOp>, R"("Build")",
         "invalid type: unit variant, expected newtype variant"},
        {"PartOp", test::read_message<PartOp>, R"({"Ship":256})",
         "invalid value: integer `256`, expected u8"},
        {"PartAfter", test::read_message<PartAfter>, R"("Part")",
         "invalid type: unit variant, expected newtype variant"},
        {"FleetOrder", test::read_message<FleetOrder>, R"("Gather")",
         "invalid type: unit variant, expected tuple variant"},
        {"FleetOrder", test::read_message<FleetOrder>, R"("Move")",
         "invalid type: unit variant, expected newtype variant"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Dock":0})",
         "invalid type: integer `0`, expected unit"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Found":[1,[4,5]]})",
         "invalid length 2, expected tuple variant FleetOrder::Found with 3 elements"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Found":[7,-3,12,2]})",
         "invalid type: integer `-3`, expected a tuple of size 2"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Move":[4]})",
         "invalid length 1, expected a tuple of size 2"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Gather":[[10,20,30],"Fish"]})",
         "invalid length 3, expected a tuple of size 4"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Gather":[[10,20,30,40]]})",
         "invalid length 1, expected tuple variant FleetOrder::Gather with 2 elements"},
        {"FleetOrder", test::read_message<FleetOrder>, R"({"Guard":[1,2,3,4,5]})",
         "trailing characters"},
        {"ZoneGroup", test::read_message<ZoneGroup>, R"("Human")",
         "invalid type: unit variant, expected newtype variant"},
        {"ZoneGroup", test::read_message<ZoneGroup>, R"("Computer")",
         "invalid type: unit variant, expected tuple variant"},
        {"ZoneGroup", test::read_message<ZoneGroup>, R"({"Computer":[2]})",
         "invalid length 1, expected tuple variant ZoneGroup::Computer with 2 elements"},
        {"ZoneGroup", test::read_message<ZoneGroup>, R"({"Human":-1})",
         "invalid value: integer `-1`, expected u32"},
    };
    // Many rows share a label, since the first entry is just the type's name; the JSON text is
    // what tells them apart.
    test::expect_read_cases(cases);
}

} // namespace
} // namespace saltmarch
