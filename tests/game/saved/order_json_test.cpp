// Orders in their one JSON form: every variant round trips through the one
// reader that saved games and messages share, the texts quoted for them are
// written byte for byte, and the old and short forms read with their
// defaults and errors.

#include "game/json/json_record.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/order_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/order_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

// Returns the bare message, without the position that text() adds. An input that reads without
// error gives "no error", so a case that should have been refused fails its comparison and does
// not touch an error that is not there.
std::string error_of(std::string_view text) {
    auto got = from_json<Order>(text);
    return got ? std::string("no error") : got.error().message;
}

// The variant name an order's written text leads with.
std::string written_name(const Order& order) {
    const std::string text = to_json(order);
    // The search starts at 2 to pass the opening brace and quote, and so finds the quote that
    // closes the name. In {"Stop":{"id":7}} that is index 6, and the name is the 4 characters from
    // index 2.
    const std::size_t end = text.find('"', 2);
    // An order written as anything but an object gives an empty name, which then shows up as a
    // mismatch in the callers.
    return text.starts_with("{\"") && end != std::string::npos ? text.substr(2, end - 2) : "";
}

// Every variant's name, in variant order, as the samples write them.
std::string all_order_names() {
    // Builds the list as the reader's message words it: "one of `Move`, `MoveKeep`, `Waypoint`"
    // and so on. This holds as long as the samples have one order per variant, in variant order,
    // which EveryVariantRoundTrips checks.
    std::string list = "one of ";
    const auto orders = test::sample_orders();
    for (std::size_t i = 0; i < orders.size(); ++i)
        list += (i ? ", `" : "`") + written_name(orders[i]) + "`";
    return list;
}

TEST(OrderJson, EveryVariantRoundTrips) {
    const auto orders = test::sample_orders();
    // Stops the test on a wrong count, since the fixed index 50 and the loop below rely on it.
    ASSERT_EQ(orders.size(), std::variant_size_v<decltype(Order::value)>);
    // Three fixed points, at the start, at index 50 and at the end, tie the names to their places.
    // A variant put in ahead of Halt shifts it and fails here, even if the samples were extended
    // to match.
    EXPECT_EQ(written_name(orders.front()), "Move");
    EXPECT_EQ(written_name(orders[50]), "Halt");
    EXPECT_EQ(written_name(orders.back()), "CastHazard");
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const std::string name = written_name(orders[i]);
        // With the count checked above, this shows that each variant has exactly one sample: a
        // variant sampled twice would push some index out of step.
        ASSERT_EQ(orders[i].value.index(), i) << name;
        const std::string text = to_json(orders[i]);
        // An order is written as an object with its fields by name, even if it has a single field.
        // The array form is for reading.
        EXPECT_TRUE(text.starts_with("{\"" + name + "\":{")) << text;
        auto read = from_json<Order>(text);
        ASSERT_TRUE(read) << text << ": " << read.error().text();
        EXPECT_EQ(*read, orders[i]) << text;
    }
}

// Each variant's keys in the order of the variant table, transcribed once.
const char* const variant_keys =
    "Move:ship,x,y MoveKeep:ship,x,y Waypoint:ship,x,y Stop:id KeepGroup:ships "
    "NewGroup:ships JoinGroup:member,ship LeaveGroup:ship DefaultArming:on "
    "Attack:ship,target Close:ship,target,board Behaviour:ship,command "
    "BehaviourCommand:ship,sub,players,classes,third Scout:ship,x,y Patrol:ships,x,y "
    "Zone:ship,a,b,attack GatherZone:ship,a,b,resource Convoy:ship,a,b "
    "Unload:ship,port,prio Gather:ship,deposit,port ZoneWaypoint:ships,x,y "
    "ShiftMove:ships,x,y FleetMove:ships,x,y AttackZone:ships,a,b GuardZone:ships,a,b "
    "FleetAttack:ships,target,command,keys FleetFound:ships,x,y,code,keys "
    "GatherAt:ships,deposit,keys GatherArea:ships,a,b,resource Follow:ship,ward,range "
    "ClearBlow:ship Remember:ship,cell Take:ship,target Found:ship,cx,cy,class "
    "Repair:ship,dock Sell:ship,dock Mend:site,target LoadCrew:ship "
    "LoadItem:site,ship,item LoadObject:ship,target Transfer:from,to,cargo "
    "Discard:holder,cargo EndLoad:id SellItem:site,item SellFitting:site,ram,level "
    "SellObject:site,target SellTown:site RepairStock:workshop SelfMend:id "
    "StructureShip:site,kind Halt:id FortBehaviour:site,sub FortRepair:site "
    "FortCast:site,spell,cx,cy,target ShipCast:ship,spell,cx,cy,target "
    "BuildShip:site,kind YardShip:site,kind,pay,arm TownMend:site,target "
    "TownSpell:site,kind,cell,rect,ship,discount TownStudy:site,owner,upgrade "
    "TownLearn:site,owner,temple TownBerths:site,owner BuildArgo:site "
    "CancelShip:site,kind Train:site,item CancelTrain:site,item "
    "CancelRefit:smithy,upgrade,level Refit:smithy,upgrade,level Research:site,upgrade "
    "Upgrade:id PlaceBuilding:site,class,cx,cy,facing LearnSpell:temple,site "
    "CastFlame:site CastWind:direction CastOn:spell,target CastArea:spell,cx,cy "
    "CastHazard:spell,cx,cy";

// python3's json reads what we write as the same compact document, with one
// variant key per order, in variant order, holding the table's keys in order.
TEST(OrderJson, PythonReadsTheWrittenOrdersWithTheTablesKeys) {
    // The orders go into one writer as a single array, so one run of python covers them all.
    JsonWriter out;
    ListOf<std::vector<Order>>::write(out, test::sample_orders());
    // Dumping the parsed orders must give back the same text, which rules out blanks, a key
    // written twice (python keeps one of the two) and numbers spelt other than as python spells
    // them. The last line then prints each name with its keys in the order they were written, in
    // the layout of variant_keys.
    const std::string script = R"(import json, sys
text = sys.stdin.read()
orders = json.loads(text)
assert json.dumps(orders, separators=(',', ':')) == text, 'not compact or not canonical'
print(' '.join(name + ':' + ','.join(fields) for o in orders for name, fields in o.items()))
)";
    // The newline is the one python's print adds. A change to a variant's fields or their order
    // must be made in variant_keys too, or this comparison fails.
    EXPECT_EQ(test::run_python_on(script, out.text()), std::string(variant_keys) + "\n");
}

TEST(OrderJson, WritesTheQuotedTexts) {
    // Whole floats keep their fraction, as in 812.0, and an empty optional is written as null, not
    // left out. Refit and Transfer show a variant nested as a field, in the same form it has on
    // its own.
    const std::pair<Order, const char*> cases[] = {
        {Order{Order::Stop{ObjectId{7}}}, R"({"Stop":{"id":7}})"},
        {Order{Order::FortCast{ObjectId{3}, SpellKind::Fireball, 10, -2, std::nullopt}},
         R"({"FortCast":{"site":3,"spell":"Fireball","cx":10,"cy":-2,"target":null}})"},
        {Order{Order::Move{ObjectId{1044}, 1650.5f, 812.0f}},
         R"({"Move":{"ship":1044,"x":1650.5,"y":812.0}})"},
        {Order{Order::Refit{ObjectId{12}, UpgradeKind{UpgradeKind::Arms{2}}, 1}},
         R"({"Refit":{"smithy":12,"upgrade":{"Arms":2},"level":1}})"},
        {Order{Order::Transfer{ObjectId{1}, ObjectId{2}, Cargo{Cargo::Treasure{0, 5}}}},
         R"({"Transfer":{"from":1,"to":2,"cargo":{"Treasure":{"index":0,"kind":5}}}})"},
        {Order{Order::KeepGroup{{}}}, R"({"KeepGroup":{"ships":[]}})"},
    };
    for (const auto& [order, text] : cases)
        EXPECT_EQ(to_json(order), text);
}

// Forms that no writer makes but that read: arrays, other key orders,
// unknown keys, integers for floats, and the defaults of short records.
TEST(OrderJson, ReadsTheOtherForms) {
    // The two forms treat a field left out differently. By name, an optional such as FortCast's
    // target may be absent. By position, an array may stop early only where the rest is defaulted:
    // PlaceBuilding reads from four elements without its facing, but FortCast needs all five. A
    // default need not be zero: {"Unload":[4,5]} gives ship 4, port 5 and a prio of 75, and
    // Gather's port becomes no_object.
    const std::pair<const char*, Order> cases[] = {
        {R"({"Stop":[7]})", Order{Order::Stop{ObjectId{7}}}},
        {R"({"Stop":{"id":7,"extra":{"a":[1,{"b":null}]}}})", Order{Order::Stop{ObjectId{7}}}},
        {R"( { "Stop" : { "id" : 7 } } )", Order{Order::Stop{ObjectId{7}}}},
        {R"({"Move":{"ship":1,"x":100,"y":64}})", Order{Order::Move{ObjectId{1}, 100.0f, 64.0f}}},
        {R"({"Move":{"y":64.5,"x":100,"ship":7}})", Order{Order::Move{ObjectId{7}, 100.0f, 64.5f}}},
        {R"({"Move":[7,100,64.5]})", Order{Order::Move{ObjectId{7}, 100.0f, 64.5f}}},
        {R"({"CastFlame":[]})", Order{Order::CastFlame{}}},
        {R"({"CastFlame":{}})", Order{Order::CastFlame{}}},
        {R"({"PlaceBuilding":[3,55,10,12]})",
         Order{Order::PlaceBuilding{ObjectId{3}, 55, 10, 12, {}}}},
        {R"({"PlaceBuilding":[3,55,10,12,null]})",
         Order{Order::PlaceBuilding{ObjectId{3}, 55, 10, 12, {}}}},
        {R"({"PlaceBuilding":{"site":3,"class":55,"cx":-1,"cy":12,"facing":2}})",
         Order{Order::PlaceBuilding{ObjectId{3}, 55, -1, 12, 2u}}},
        {R"({"LearnSpell":["War"]})", Order{Order::LearnSpell{TempleKind::War, {}}}},
        {R"({"LearnSpell":{"temple":{"War":null}}})",
         Order{Order::LearnSpell{TempleKind::War, {}}}},
        {R"({"GatherAt":[[1,2],9]})",
         Order{Order::GatherAt{{ObjectId{1}, ObjectId{2}}, ObjectId{9}, 0}}},
        {R"({"Unload":[4,5]})", Order{Order::Unload{ObjectId{4}, ObjectId{5}, 75}}},
        {R"({"Unload":{"port":5,"ship":4}})", Order{Order::Unload{ObjectId{4}, ObjectId{5}, 75}}},
        {R"({"Gather":[4,5]})", Order{Order::Gather{ObjectId{4}, ObjectId{5}, no_object}}},
        {R"({"FortCast":{"site":3,"spell":"Fireball","cx":10,"cy":-2}})",
         Order{Order::FortCast{ObjectId{3}, SpellKind::Fireball, 10, -2, {}}}},
        {R"({"ShipCast":{"ship":3,"spell":9,"cx":1,"cy":2}})",
         Order{Order::ShipCast{ObjectId{3}, 9, 1, 2, {}}}},
        {R"({"TownSpell":{"discount":4,"cell":[1,2],"kind":9,"site":3}})",
         Order{Order::TownSpell{ObjectId{3}, 9, {1, 2}, {}, {}, 4}}},
        {R"({"Refit":[12,{"Arms":2},1]})",
         Order{Order::Refit{ObjectId{12}, UpgradeKind{UpgradeKind::Arms{2}}, 1}}},
        {R"({"Discard":{"holder":6,"cargo":{"Goods":null}}})",
         Order{Order::Discard{ObjectId{6}, Cargo{Cargo::Goods{}}}}},
    };
    for (const auto& [text, want] : cases) {
        auto got = from_json<Order>(text);
        // The result may be dereferenced only if the read succeeded, so a failure has to end the
        // test here, with the reader's own error in the output.
        ASSERT_TRUE(got) << text << ": " << got.error().text();
        EXPECT_EQ(*got, want) << text;
    }
}

TEST(OrderJson, RefusesWithTheQuotedErrors) {
    // An unknown variant is answered with the full list of names, so the list is built from the
    // samples and not typed out again for each case.
    const std::string all_names = all_order_names();
    // The second member is a string, not a pointer like the first, because two of the texts are
    // joined with the list of names. A repeated key is refused even if its first value was null,
    // as with CastFlame's site, so it is the key that counts and not what it held. The length in
    // an error is the full number of fields: PlaceBuilding asks for 5, though 4 would read. A key
    // in the wrong case is skipped as unknown, so "Ship" ends as a missing `ship`.
    const std::pair<const char*, std::string> cases[] = {
        {R"("Stop")", "invalid type: unit variant, expected struct variant"},
        {R"("stop")", "unknown variant `stop`, expected " + all_names},
        {R"({"Halt2":{"id":1}})", "unknown variant `Halt2`, expected " + all_names},
        {"{}", "expected value"},
        {R"({"Stop":{"id":7},"Halt":{"id":7}})", "expected value"},
        {"7", "expected value"},
        {"[]", "expected value"},
        {"null", "expected value"},
        {"", "EOF while parsing a value"},
        {R"({"Stop":{"id":7})", "EOF while parsing an object"},
        {R"({"Stop" {"id":7}})", "expected `:`"},
        {R"({7:{"id":7}})", "key must be a string"},
        {R"({"Stop":[]})", "invalid length 0, expected struct variant Order::Stop with 1 element"},
        {R"({"Stop":[7,8]})", "trailing characters"},
        {R"({"Stop":[7,]})", "trailing comma"},
        {R"({"Stop":{}})", "missing field `id`"},
        {R"({"Stop":{"id":7,"id":8}})", "duplicate field `id`"},
        {R"({"Stop":5})", "invalid type: integer `5`, expected struct variant Order::Stop"},
        {R"({"Stop":null})", "invalid type: null, expected struct variant Order::Stop"},
        {R"({"Move":[7,100]})",
         "invalid length 2, expected struct variant Order::Move with 3 elements"},
        {R"({"Move":[7,100,64.5,1]})", "trailing characters"},
        {R"({"Move":{"x":100}})", "missing field `ship`"},
        {R"({"Move":{"Ship":7,"x":1,"y":2}})", "missing field `ship`"},
        {R"({"Move":{"ship":7,"x":1,"x":2,"y":3}})", "duplicate field `x`"},
        {R"({"Move":{"ship":7,"x":null,"y":2}})", "invalid type: null, expected f32"},
        {R"({"FortCast":[3,"Fireball",10,-2]})",
         "invalid length 4, expected struct variant Order::FortCast with 5 elements"},
        {R"({"ShipCast":[3,9,1,2]})",
         "invalid length 4, expected struct variant Order::ShipCast with 5 elements"},
        {R"({"TownSpell":[3,9,[1,2],null,null]})",
         "invalid length 5, expected struct variant Order::TownSpell with 6 elements"},
        {R"({"PlaceBuilding":[3,55,10]})",
         "invalid length 3, expected struct variant Order::PlaceBuilding with 5 elements"},
        {R"({"PlaceBuilding":{"site":3,"class":55,"cx":1,"cy":2,"facing":null,"facing":2}})",
         "duplicate field `facing`"},
        {R"({"LearnSpell":[]})",
         "invalid length 0, expected struct variant Order::LearnSpell with 2 elements"},
        {R"({"LearnSpell":{"site":4}})", "missing field `temple`"},
        {R"({"CastFlame":{"site":null,"site":5}})", "duplicate field `site`"},
        {R"({"ShipCast":{"ship":3,"spell":"Fireball","cx":1,"cy":2}})",
         "invalid type: string \"Fireball\", expected u32"},
        {R"({"Train":{"site":9,"item":256}})", "invalid value: integer `256`, expected u8"},
        {R"({"Stop":{"id":-1}})", "invalid value: integer `-1`, expected u32"},
        {R"({"Stop":{"id":1.5}})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"TownStudy":{"site":1,"owner":[1],"upgrade":"Speed"}})",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"TownSpell":{"site":3,"kind":9,"cell":[1,2],"rect":[1,2,3],"discount":0}})",
         "invalid length 3, expected a tuple of size 4"},
        {R"({"KeepGroup":{"ships":3}})", "invalid type: integer `3`, expected a sequence"},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(error_of(text), want) << text;
}

TEST(OrderJson, AnUnknownNameListsEveryVariant) {
    // An empty name is still a name: it gets the unknown variant error, with nothing between the
    // quotes, and its value is not what is complained about.
    const auto read = from_json<Order>(R"({"":{}})");
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().message.starts_with(
        "unknown variant ``, expected one of `Move`, `MoveKeep`, `Waypoint`"))
        << read.error().message;
    // Variant names are matched with their case, so the small first letter is enough to refuse it.
    EXPECT_FALSE(from_json<Order>(R"({"move":{}})"));
}

// Opens `depth` arrays and reads an order inside the innermost one.
JsonResult<Order> read_nested(std::size_t depth) {
    std::string text(depth, '[');
    text += R"({"Stop":{"id":7}})";
    text += std::string(depth, ']');
    // The codec is called on a reader that already stands inside the arrays, because an order's
    // own text has no place for surrounding arrays.
    JsonReader in(text);
    for (std::size_t i = 0; i < depth; ++i) {
        // Entering a value is the step that can be refused for depth, so it comes before the
        // bracket is consumed. Each round opens one level and nothing here leaves it again, so all
        // of them still count when the order is read.
        if (auto entered = in.enter(); !entered) return std::unexpected(entered.error());
        in.peek_blank();
        in.eat();
    }
    Order order;
    // The order's own two levels are opened inside this call, on top of the ones from the loop,
    // and a refusal there must reach the caller as this function's error.
    SALTMARCH_CHECK(JsonCodec<Order>::read(in, order));
    // The reader stops right after the order. The closing brackets are left unread, so this
    // function says nothing about how the arrays end.
    return order;
}

TEST(OrderJson, FieldsAsThe127thOpenValueStillRead) {
    // The order's object and its field object take two levels.
    EXPECT_TRUE(read_nested(125));
    // One more array makes the field object the 128th open value. The 126 arrays and the order's
    // own object still fit, so the refusal comes from within the order and not from the loop.
    auto deep = read_nested(126);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message, "recursion limit exceeded");
}

} // namespace
} // namespace saltmarch
