// The records a ship holds: their written forms, what their readers refuse,
// and what they fill in for what is left out.

#include "game/saved/ship_parts_json.hpp"
#include "game/saved/task_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::json_repeat;
using test::JsonText;
using test::read_message;

// Checks the smaller records a ship holds, such as Crew, Build, Grapple and Hunt, in their written
// form and in what their readers refuse or fill in. Fixed example texts are compared with the
// writer's output and then read and written again, which ties both directions to the same bytes.
// The refusal table and the default tests alter those examples or freshly written samples. The
// helper declared here reads a text that should be valid. If that fails, it records the text and
// the error and returns a default value, so the rest of the test still runs.
template <typename T>
T read(std::string_view text) {
    auto value = from_json<T>(text);
    EXPECT_TRUE(value) << text << ": " << (value ? "" : value.error().text());
    return value ? *value : T{};
}

// The written forms the records' own descriptions show, compacted.
constexpr std::string_view behaviour_example =
    R"({"guard":true,"ram":false,"board":false,"aggressor":false,"positions":255,)"
    R"("players":4294967295,"classes":4294967295,"fire_state":4,"aims":[)"
    R"({"target":0,"state":0,"player":0},{"target":0,"state":0,"player":0},)"
    R"({"target":0,"state":0,"player":0},{"target":0,"state":0,"player":0}]})";
// Optional values that are unset are written as null, as from and thrown show, and their keys stay
// in place. The key order matters beyond the byte comparison, because the array cases below cut
// this text by position.
constexpr std::string_view closing_example =
    R"({"target":17,"near":false,"from":null,"contact":-1,"planned":0,"plan_from":[12,30],)"
    R"("plan_goal":[12,30],"first_plan":true,"contact_wait":false,"by_id":true,"thrown":null,)"
    R"("hook_cell":[0,0],"called_off":false})";
// All four elements are required when this record is read from an array.
constexpr std::string_view route_plan_example =
    R"({"planned":640,"plan_from":[5,9],"plan_goal":[14,9],"first_plan":false})";
// Turn is signed, while dir is an unsigned byte.
constexpr std::string_view close_in_example = R"({"dir":2,"group":0,"face":6,"turn":-1,"count":3})";
// Whole floats keep their ".0", as in 810.0 and the clock of 0.0, while integers such as ticks
// have none. The stage is written by name, not by number.
constexpr std::string_view grapple_example =
    R"({"with":33,"boarder":true,"stage":"Pull","at":[810.0,480.0],"home":[800.0,480.0],)"
    R"("from":[796.5,478.25],"face":2,"facing":0,"ticks":0,"clock":0.0,"fight":0,"won":false,)"
    R"("rope":false})";
constexpr std::string_view ram_run_example =
    R"({"target":33,"stage":"Charge","home":[800.0,480.0],"ticks":512,"clock":0.0,"frames":0})";
// Frame is unset and written as null, while the optional point in "to" is present and written as a
// plain pair.
constexpr std::string_view ram_hit_example =
    R"({"rock":0,"frame":null,"step":0,"from":[871.5,480.0],"to":[864.0,480.0],"ticks":0,)"
    R"("clock":0.0})";

// Compares whole strings, so a change in key order, spacing or number format fails here even if
// the text would still read back to the same value.
TEST(ShipPartsJson, WritesTheExamplesByteForByte) {
    // Members not named keep their defaults, which puts those defaults under test as well: the
    // four aims come out as zeros. Unlike the stages below, fire_state is written as its number,
    // here 4.
    Behaviour behaviour{.guard = true,
                        .positions = 255,
                        .players = 4294967295U,
                        .classes = 4294967295U,
                        .fire_state = FireState::AimedOnSwitch};
    // Near, planned, contact_wait, hook_cell and called_off are left to their defaults and must
    // appear as false, 0 or [0,0].
    Closing closing{.target = ObjectId{17},
                    .contact = -1,
                    .plan_from = {12, 30},
                    .plan_goal = {12, 30},
                    .first_plan = true,
                    .by_id = true};
    RoutePlan plan{.planned = 640, .plan_from = {5, 9}, .plan_goal = {14, 9}};
    CloseIn close_in{.dir = 2, .face = 6, .turn = -1, .count = 3};
    // The stage is not set, so the "Pull" in the expected text is the default stage of a Grapple.
    Grapple grapple{.with = ObjectId{33},
                    .boarder = true,
                    .at = {810.0F, 480.0F},
                    .home = {800.0F, 480.0F},
                    .from = {796.5F, 478.25F},
                    .face = 2};
    // Here too the stage is a default, Charge.
    RamRun run{.target = ObjectId{33}, .home = {800.0F, 480.0F}, .ticks = 512};
    // Unlike the other points, "to" is optional.
    RamHit hit{.from = {871.5F, 480.0F}, .to = Point{864.0F, 480.0F}};
    // The written text is a string of its own because to_json's result is a temporary, while the
    // views point to literals and constants that outlive the loop.
    struct Row {
        std::string_view label;
        std::string written;
        std::string_view expected;
    };
    // The later rows cover what the examples do not. The Build row starts from five keys and must
    // come out with all eight, and its price of 4000000000 exceeds a signed 32-bit integer. The
    // Crew row reads squads before class and must write class first, so the output order does not
    // depend on the input. The float 0.04 widened to double would print as 0.0399999991..., hence
    // the row that expects the short digits.
    const Row rows[] = {
        {"Behaviour", to_json(behaviour), behaviour_example},
        {"Closing", to_json(closing), closing_example},
        {"RoutePlan", to_json(plan), route_plan_example},
        {"CloseIn", to_json(close_in), close_in_example},
        {"Grapple", to_json(grapple), grapple_example},
        {"RamRun", to_json(run), ram_run_example},
        {"RamHit", to_json(hit), ram_hit_example},
        {"Build of the required fields only",
         to_json(read<Build>(JsonText::of_object(to_json(test::sample_build()))
                                 .object_only({"yard", "since", "frame", "cancelled", "price"}))),
         R"({"yard":41,"since":8,"frame":-3,"cancelled":true,"price":[250,4000000000],)"
         R"("hits":[[0,0],[0,0],[0,0],[0,0]],"hit_count":0,"pending_move":null})"},
        {"Gathered of fish", to_json(Gathered{.class_ = Resource::Fish}),
         R"({"class":"Fish","cell":[0,0],"rect":[0,0,0,0]})"},
        {"ShipMagic read without owner",
         to_json(read<ShipMagic>(R"({"counts":)" + json_repeat("1", 14) + "}")),
         R"({"counts":[1,1,1,1,1,1,1,1,1,1,1,1,1,1],"owner":null})"},
        {"Crew, class first", to_json(read<Crew>(R"({"squads":[1,2,3],"class":4})")),
         R"({"class":4,"squads":[1,2,3]})"},
        {"a clock of 0.04 keeps its digits",
         JsonText::of_object(to_json(Grapple{.clock = 0.04F})).object_only({"clock"}),
         R"({"clock":0.04})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The label names the row in a failure, since the rows share this one comparison.
        EXPECT_EQ(row.written, row.expected);
    }
}

// Reads the same texts that the writer is held to above and writes them again. A field that the
// reader dropped or misplaced would change the text whenever its value differs from the default.
TEST(ShipPartsJson, ExamplesReadBackToTheWrittenValues) {
    EXPECT_EQ(to_json(read<Behaviour>(behaviour_example)), behaviour_example);
    EXPECT_EQ(to_json(read<Closing>(closing_example)), closing_example);
    EXPECT_EQ(to_json(read<RoutePlan>(route_plan_example)), route_plan_example);
    EXPECT_EQ(to_json(read<CloseIn>(close_in_example)), close_in_example);
    EXPECT_EQ(to_json(read<Grapple>(grapple_example)), grapple_example);
    EXPECT_EQ(to_json(read<RamRun>(ram_run_example)), ram_run_example);
    EXPECT_EQ(to_json(read<RamHit>(ram_hit_example)), ram_hit_example);
}

TEST(ShipPartsJson, RefusesWhatTheFormsDoNotAllow) {
    // Squads are exactly three. Two are reported as a wrong length, but four as trailing
    // characters, because the reader stops after the third and then expects the closing bracket.
    const JsonText crew = JsonText::of_object(to_json(test::sample_crew()));
    // The owner may be absent from an object, as the test of the written forms shows, yet an array
    // of one element is refused. The two forms do not share their rules on what may be missing.
    const JsonText magic = JsonText::of_object(to_json(test::sample_ship_magic()));
    // A rect is read as a tuple of four, so its message speaks of a tuple, while lists such as
    // counts and hits are called arrays.
    const JsonText gathered = JsonText::of_object(to_json(test::sample_gathered()));
    // Turn is a signed byte, so 128 is the first value too large.
    const JsonText sale = JsonText::of_object(to_json(test::sample_sale()));
    // Four elements are one too few, since price comes fifth and has no default. A pending move is
    // a cell and a number, [[3,4],7] for example, so in [3,4] the 3 is refused where the cell
    // should stand.
    const JsonText build = JsonText::of_object(to_json(test::sample_build()));
    // When several keys are missing, the message names the one that comes first in the record: ram
    // here, although aggressor is gone as well. Four aims are needed, and the bare pairs in the
    // rows are valid aims, so only their number is at fault.
    const JsonText behaviour = JsonText::of_object(behaviour_example);
    // An array of two ends before "from" and is refused, although an object may leave that key
    // out. Seven elements miss first_plan, the eighth, and eight are enough.
    const JsonText closing = JsonText::of_object(closing_example);
    // These rows go just past the limits of the two byte types: 128 for the signed turn and 256
    // for the unsigned dir.
    const JsonText close_in = JsonText::of_object(close_in_example);
    // All thirteen fields are required in an array, so twelve fail and fourteen leave surplus
    // text. Stage names are matched by exact case, and a bad name brings the full list of names
    // into the message. A number in place of the name gives just "expected value".
    const JsonText grapple = JsonText::of_object(grapple_example);
    // A stage name wrapped in an array is refused like a number is. The object form with null that
    // a later test uses is the one accepted wrapping.
    const JsonText ram_run = JsonText::of_object(ram_run_example);
    // Six elements end before clock, which is required. Frame and "to" may be missing from an
    // object, but step may not.
    const JsonText ram_hit = JsonText::of_object(ram_hit_example);
    // Thrown must be a number here, whereas a Closing accepts null under the same key. Contact and
    // stage have separate sets of names, so "Hook" is a valid stage and still an unknown contact.
    const JsonText load_run = JsonText::of_object(to_json(test::sample_load_run()));
    // With five elements the sixth is filled in and the seventh is missed, so the message says 6.
    // With sixteen the very next one is required, and the number matches what was given.
    const JsonText landing = JsonText::of_object(to_json(test::sample_landing()));
    // Twelve elements give the length 13 for the same reason: the thirteenth has a default and the
    // fourteenth has not.
    const JsonText hunt = JsonText::of_object(to_json(test::sample_hunt()));
    // The net is tested alone and inside a hunt. An error in the nested record comes out with its
    // own message, which does not mention the hunt around it.
    const JsonText net = JsonText::of_object(to_json(test::sample_net()));
    // Each row holds a label, the reader for one type, the input and the exact message, so a
    // change in wording fails as well as a change in what is refused. The inputs start from valid
    // texts, which keeps the altered detail the cause of the refusal.
    test::expect_read_cases({
        {"crew without squads", read_message<Crew>, crew.object_without({"squads"}),
         "missing field `squads`"},
        {"crew class twice", read_message<Crew>, R"({"class":1,"class":1,"squads":[0,0,0]})",
         "duplicate field `class`"},
        {"crew squads of two", read_message<Crew>, crew.with("squads", "[1,2]").object(),
         "invalid length 2, expected an array of length 3"},
        {"crew squads of four", read_message<Crew>, crew.with("squads", "[1,2,3,4]").object(),
         "trailing characters"},
        {"crew class 256", read_message<Crew>, crew.with("class", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"crew neither object nor array", read_message<Crew>, "7",
         "invalid type: integer `7`, expected struct Crew"},
        {"ship magic array without owner", read_message<ShipMagic>, magic.array(1),
         "invalid length 1, expected struct ShipMagic with 2 elements"},
        {"ship magic counts of 13", read_message<ShipMagic>,
         magic.with("counts", json_repeat("0", 13)).object(),
         "invalid length 13, expected an array of length 14"},
        {"ship magic counts of 15", read_message<ShipMagic>,
         magic.with("counts", json_repeat("0", 15)).object(), "trailing characters"},
        {"ship magic owner of one", read_message<ShipMagic>, magic.with("owner", "[1]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"gathered of an unknown resource", read_message<Gathered>,
         gathered.with("class", R"("Gold")").object(),
         "unknown variant `Gold`, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"gathered rect of three", read_message<Gathered>,
         gathered.with("rect", "[1,2,3]").object(), "invalid length 3, expected a tuple of size 4"},
        {"gathered array of two", read_message<Gathered>, gathered.array(2),
         "invalid length 2, expected struct Gathered with 3 elements"},
        {"sale without turn", read_message<Sale>, sale.object_without({"turn"}),
         "missing field `turn`"},
        {"sale array of seven", read_message<Sale>, sale.array(7),
         "invalid length 7, expected struct Sale with 8 elements"},
        {"sale turn 128", read_message<Sale>, sale.with("turn", "128").object(),
         "invalid value: integer `128`, expected i8"},
        {"build array of four", read_message<Build>, build.array(4),
         "invalid length 4, expected struct Build with 8 elements"},
        {"build without price", read_message<Build>, build.object_without({"price"}),
         "missing field `price`"},
        {"build without yard and more", read_message<Build>,
         build.object_without({"yard", "frame", "price"}), "missing field `yard`"},
        {"build hits of three", read_message<Build>,
         build.with("hits", "[[0,0],[0,0],[0,0]]").object(),
         "invalid length 3, expected an array of length 4"},
        {"build hit of one", read_message<Build>,
         build.with("hits", "[[0],[0,0],[0,0],[0,0]]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"build pending move with a bare cell", read_message<Build>,
         build.with("pending_move", "[3,4]").object(),
         "invalid type: integer `3`, expected a tuple of size 2"},
        {"build array of nine", read_message<Build>, build.with_extra("x", "0").array(),
         "trailing characters"},
        {"behaviour array of three", read_message<Behaviour>, "[true,false,false]",
         "invalid length 3, expected struct Behaviour with 9 elements"},
        {"behaviour without aggressor and ram", read_message<Behaviour>,
         behaviour.object_without({"ram", "aggressor"}), "missing field `ram`"},
        {"behaviour aims of three", read_message<Behaviour>,
         behaviour.with("aims", "[[0,0],[0,0],[0,0]]").object(),
         "invalid length 3, expected an array of length 4"},
        {"behaviour aims of five", read_message<Behaviour>,
         behaviour.with("aims", "[[0,0],[0,0],[0,0],[0,0],[0,0]]").object(), "trailing characters"},
        {"behaviour as null", read_message<Behaviour>, "null",
         "invalid type: null, expected struct Behaviour"},
        {"aim without state", read_message<Aim>, R"({"target":5})", "missing field `state`"},
        {"aim array of one", read_message<Aim>, "[5]",
         "invalid length 1, expected struct Aim with 3 elements"},
        {"aim player 128", read_message<Aim>, R"({"target":5,"state":3,"player":128})",
         "invalid value: integer `128`, expected i8"},
        {"aim player -129", read_message<Aim>, R"({"target":5,"state":3,"player":-129})",
         "invalid value: integer `-129`, expected i8"},
        {"closing without near", read_message<Closing>, closing.object_without({"near"}),
         "missing field `near`"},
        {"closing without target and planned", read_message<Closing>,
         closing.object_without({"target", "planned"}), "missing field `target`"},
        {"closing array of seven", read_message<Closing>, closing.array(7),
         "invalid length 7, expected struct Closing with 13 elements"},
        {"closing array of two", read_message<Closing>, closing.array(2),
         "invalid length 2, expected struct Closing with 13 elements"},
        {"closing array of fourteen", read_message<Closing>,
         closing.with_extra("x", "false").array(), "trailing characters"},
        {"closing planned twice", read_message<Closing>,
         closing.with_extra("planned", "0").object(), "duplicate field `planned`"},
        {"closing plan cell of three", read_message<Closing>,
         closing.with("plan_from", "[1,2,3]").object(), "trailing characters"},
        {"close-in turn 128", read_message<CloseIn>, close_in.with("turn", "128").object(),
         "invalid value: integer `128`, expected i8"},
        {"close-in dir 256", read_message<CloseIn>, close_in.with("dir", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"route plan array of three", read_message<RoutePlan>, "[640,[5,9],[14,9]]",
         "invalid length 3, expected struct RoutePlan with 4 elements"},
        {"grapple without rope", read_message<Grapple>, grapple.object_without({"rope"}),
         "missing field `rope`"},
        {"grapple without with and rope", read_message<Grapple>,
         grapple.object_without({"with", "rope"}), "missing field `with`"},
        {"grapple array of twelve", read_message<Grapple>, grapple.array(12),
         "invalid length 12, expected struct Grapple with 13 elements"},
        {"grapple array of fourteen", read_message<Grapple>, grapple.with_extra("x", "0").array(),
         "trailing characters"},
        {"grapple stage in lower case", read_message<Grapple>,
         grapple.with("stage", R"("plank")").object(),
         "unknown variant `plank`, expected one of `Pull`, `Furl`, `Lie`, `Plank`, `Fight`, "
         "`Retract`, `Leave`"},
        {"grapple stage as a number", read_message<Grapple>, grapple.with("stage", "3").object(),
         "expected value"},
        {"grapple face 256", read_message<Grapple>, grapple.with("face", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"ram run without frames", read_message<RamRun>, ram_run.object_without({"frames"}),
         "missing field `frames`"},
        {"ram run array of five", read_message<RamRun>, ram_run.array(5),
         "invalid length 5, expected struct RamRun with 6 elements"},
        {"ram stage in lower case", read_message<RamRun>,
         ram_run.with("stage", R"("back")").object(),
         "unknown variant `back`, expected one of `Charge`, `Impact`, `Back`"},
        {"ram stage as a number", read_message<RamRun>, ram_run.with("stage", "2").object(),
         "expected value"},
        {"ram stage in an array", read_message<RamRun>,
         ram_run.with("stage", R"(["Back"])").object(), "expected value"},
        {"ram hit without step", read_message<RamHit>, ram_hit.object_without({"step"}),
         "missing field `step`"},
        {"ram hit array of six", read_message<RamHit>, ram_hit.array(6),
         "invalid length 6, expected struct RamHit with 7 elements"},
        {"ram hit rock 128", read_message<RamHit>, ram_hit.with("rock", "128").object(),
         "invalid value: integer `128`, expected i8"},
        {"ram hit frame 256", read_message<RamHit>, ram_hit.with("frame", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"load run without rope", read_message<LoadRun>, load_run.object_without({"rope"}),
         "missing field `rope`"},
        {"load run array of eighteen", read_message<LoadRun>, load_run.array(18),
         "invalid length 18, expected struct LoadRun with 19 elements"},
        {"load run face 256", read_message<LoadRun>, load_run.with("face", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"load run null where a number stands", read_message<LoadRun>,
         load_run.with("thrown", "null").object(), "invalid type: null, expected u32"},
        {"load run stage in lower case", read_message<LoadRun>,
         load_run.with("stage", R"("back")").object(),
         "unknown variant `back`, expected one of `Hook`, `Pull`, `Furl`, `Plank`, `Linked`, "
         "`PlankUp`, `Back`"},
        {"load run contact of a stage's name", read_message<LoadRun>,
         load_run.with("contact", R"("Hook")").object(),
         "unknown variant `Hook`, expected one of `Free`, `Flying`, `Taken`"},
        {"load run as a string", read_message<LoadRun>, R"("run")",
         "invalid type: string \"run\", expected struct LoadRun"},
        {"landing without clock", read_message<Landing>, landing.object_without({"clock"}),
         "missing field `clock`"},
        {"landing array of five", read_message<Landing>, landing.array(5),
         "invalid length 6, expected struct Landing with 21 elements"},
        {"landing array of sixteen", read_message<Landing>, landing.array(16),
         "invalid length 16, expected struct Landing with 21 elements"},
        {"landing turn 128", read_message<Landing>, landing.with("turn", "128").object(),
         "invalid value: integer `128`, expected i8"},
        {"hunt without held", read_message<Hunt>, hunt.object_without({"held"}),
         "missing field `held`"},
        {"hunt array of twelve", read_message<Hunt>, hunt.array(12),
         "invalid length 13, expected struct Hunt with 15 elements"},
        {"hunt array of ten", read_message<Hunt>, hunt.array(10),
         "invalid length 10, expected struct Hunt with 15 elements"},
        {"hunt turn -129", read_message<Hunt>, hunt.with("turn", "-129").object(),
         "invalid value: integer `-129`, expected i8"},
        {"net array of three", read_message<Net>, net.array(3),
         "invalid length 3, expected struct Net with 4 elements"},
        {"net without shown", read_message<Hunt>,
         hunt.with("net", net.object_without({"shown"})).object(), "missing field `shown`"},
    });
}

TEST(ShipPartsJson, FillsInWhatMayBeLeftOut) {
    // Keys may come in any order, whereas the array form just below goes by position: class first,
    // then the squads.
    const Crew crew = read<Crew>(R"({"squads":[1,2,3],"class":4})");
    EXPECT_EQ(crew, (Crew{4, {1, 2, 3}}));
    EXPECT_EQ(read<Crew>("[4,[1,2,3]]"), crew);
    // The unknown key is skipped with the object and the list nested in it.
    EXPECT_EQ(read<HealSlot>(R"({"count":3,"mends":true,"extra":{"a":[1]}})"), (HealSlot{3, true}));

    const JsonText build = JsonText::of_object(to_json(test::sample_build()));
    // The expected value keeps the sample's five required fields and clears the three that may be
    // left out.
    Build want = test::sample_build();
    want.hits = {};
    want.hit_count = 0;
    want.pending_move.reset();
    EXPECT_EQ(read<Build>(build.object_only({"yard", "since", "frame", "cancelled", "price"})),
              want);
    // The required fields are the first five, so the shortest valid array matches the shortest
    // valid object.
    EXPECT_EQ(read<Build>(build.array(5)), want);
    Build with_move = read<Build>(build.with("pending_move", "[[3,-4],7]").object());
    // The move is a nested pair: [3,-4] is the cell and 7 the number beside it.
    EXPECT_EQ(with_move.pending_move, (PendingMove{{3, -4}, 7}));
    // Null and a missing key mean the same for an optional value.
    EXPECT_FALSE(read<Build>(build.with("pending_move", "null").object()).pending_move);
    Build drawn = test::sample_build();
    // This flag is not among the eight keys of the written form, so setting it must leave no trace
    // in the value read back.
    drawn.pictures_ready = true;
    EXPECT_FALSE(read<Build>(to_json(drawn)).pictures_ready) << "pictures load again";

    const JsonText sale = JsonText::of_object(to_json(test::sample_sale()));
    EXPECT_EQ(read<Sale>(sale.object_reversed()), test::sample_sale());
    // A task is an object with a single key that names its kind, and the record under it may take
    // either form. If both reads failed they would compare equal as defaults, but the helper
    // reports the failure itself.
    EXPECT_EQ(read<Task>(R"({"Sell":)" + sale.array() + "}"),
              read<Task>(R"({"Sell":)" + sale.object() + "}"));

    // The four switches are required. Positions, players, classes, fire_state and aims may be
    // missing and take the values of an empty Behaviour.
    const Behaviour zero_modes =
        read<Behaviour>(R"({"guard":false,"ram":false,"board":false,"aggressor":false})");
    EXPECT_EQ(zero_modes, Behaviour{});
    EXPECT_EQ(read<Behaviour>("[false,false,false,false]"), Behaviour{});
    // Aims may mix lengths: the first gives all three values and the others stop after the state.
    Behaviour aimed =
        read<Behaviour>(R"({"guard":true,"ram":false,"board":false,"aggressor":false,)"
                        R"("aims":[[12,3,-1],[0,0],[0,0],[0,0]]})");
    // The state 3 is Committed, and the third element is the signed player.
    EXPECT_EQ(aimed.aims[0], (Aim{ObjectId{12}, AimState::Committed, -1}));
    // An aim without its player gets player 0, in the array form here and in the object form
    // below.
    EXPECT_EQ(aimed.aims[3], Aim{});
    EXPECT_EQ(read<Aim>(R"({"target":5,"state":3})"), (Aim{ObjectId{5}, AimState::Committed, 0}));

    // Seven of the thirteen keys are given. From, contact_wait, by_id, thrown, hook_cell and
    // called_off are left to their defaults.
    const Closing closing =
        read<Closing>(R"({"target":5,"near":true,"contact":-1,"planned":0,"plan_from":[3,4],)"
                      R"("plan_goal":[3,4],"first_plan":true})");
    EXPECT_EQ(closing, (Closing{.target = ObjectId{5},
                                .near = true,
                                .contact = -1,
                                .plan_from = {3, 4},
                                .plan_goal = {3, 4},
                                .first_plan = true}));
    const JsonText full_closing = JsonText::of_object(to_json(test::sample_closing()));
    // Eight elements end with first_plan, so the sample's values for the five fields after it must
    // not show up.
    Closing short_closing = read<Closing>(full_closing.array(8));
    EXPECT_EQ(short_closing.hook_cell, (Cell{0, 0}));
    EXPECT_FALSE(short_closing.thrown);
    EXPECT_FALSE(short_closing.called_off);

    // A stage may also be an object whose one key is the name and whose value is null. This text
    // writes the floats as plain 0 too, so integers are accepted where a float is expected.
    EXPECT_EQ(read<Grapple>(R"({"with":1,"boarder":false,"stage":{"Plank": null},"at":[0,0],)"
                            R"("home":[0,0],"from":[0,0],"face":0,"facing":0,"ticks":0,)"
                            R"("clock":0,"fight":0,"won":false,"rope":false})")
                  .stage,
              GrappleStage::Plank);
    const JsonText ram_run = JsonText::of_object(ram_run_example);
    // The plain name and the wrapped name must lead to the same stage.
    EXPECT_EQ(read<RamRun>(ram_run.with("stage", R"("Back")").object()).stage, RamStage::Back);
    EXPECT_EQ(read<RamRun>(ram_run.with("stage", R"({"Back":null})").object()).stage,
              RamStage::Back);
    // Both keys are dropped entirely, where the example itself has a null frame and a set point.
    const RamHit hit =
        read<RamHit>(JsonText::of_object(ram_hit_example).object_without({"frame", "to"}));
    EXPECT_FALSE(hit.frame);
    EXPECT_FALSE(hit.to);

    const JsonText load_run = JsonText::of_object(to_json(test::sample_load_run()));
    // Reversing the keys puts the unknown ones first, so the reader must skip nested values before
    // it has seen any known field.
    EXPECT_EQ(read<LoadRun>(load_run.with_extra("later", R"({"a":[1,{"b":null}]})")
                                .with_extra("more", "[[]]")
                                .object_reversed()),
              test::sample_load_run());
    // The spaces inside the braces check that the wrapped form is parsed as JSON and not compared
    // as fixed text.
    EXPECT_EQ(read<LoadRun>(load_run.with("stage", R"({ "Back" : null })").object()).stage,
              LoadRunStage::Back);
}

TEST(ShipPartsJson, LandingAndHuntDefaultsDependOnTheForm) {
    const JsonText landing = JsonText::of_object(to_json(test::sample_landing()));
    // Seven keys are missing at once. Six come back unset or zero, but line comes back true, so a
    // reader that simply cleared what is absent would be wrong.
    const Landing sparse = read<Landing>(
        landing.object_without({"group", "plank", "porters", "dock", "walk_dir", "line", "load"}));
    EXPECT_FALSE(sparse.group);
    EXPECT_FALSE(sparse.plank);
    EXPECT_FALSE(sparse.porters);
    EXPECT_FALSE(sparse.dock);
    EXPECT_EQ(sparse.walk_dir, 0);
    EXPECT_TRUE(sparse.line);
    EXPECT_EQ(sparse.load, 0);
    // The last two of the 21 elements are cut off. Dock and load fall back to their defaults,
    // while plank still has the sample's value, which shows that the elements before the cut were
    // read.
    const Landing short_array = read<Landing>(landing.array(19));
    EXPECT_FALSE(short_array.dock);
    EXPECT_EQ(short_array.load, 0);
    EXPECT_EQ(short_array.plank, test::sample_landing().plank);
    // An array cannot skip an element in the middle, so null is the way to leave group unset
    // there.
    EXPECT_FALSE(read<Landing>(landing.with("group", "null").array()).group);

    const JsonText hunt = JsonText::of_object(to_json(test::sample_hunt()));
    // Line is false for a hunt that leaves it out, the opposite of a landing, so the two defaults
    // must not be shared.
    const Hunt sparse_hunt =
        read<Hunt>(hunt.object_without({"line", "haul", "gear", "called_off", "net"}));
    EXPECT_FALSE(sparse_hunt.line);
    EXPECT_FALSE(sparse_hunt.haul);
    EXPECT_EQ(sparse_hunt.gear, (Cell{0, 0}));
    EXPECT_FALSE(sparse_hunt.called_off);
    EXPECT_FALSE(sparse_hunt.net);
    // Fourteen of the fifteen elements are enough, and the net is then unset, as it is when null
    // is written for it.
    EXPECT_FALSE(read<Hunt>(hunt.array(14)).net);
    EXPECT_FALSE(read<Hunt>(hunt.with("net", "null").object()).net);
}

} // namespace
} // namespace saltmarch
