/*
 * Checks the text form of the network messages by running write_message and read_message against
 * each other and against fixed lines. A message is a JSON value: a bare name when it has no
 * content, otherwise an object whose single key names the kind. Some tests compare text byte for
 * byte, one is a table of inputs that must be read or refused, and others write a value, read it
 * back and compare. Set-ups are tested through a Welcome that is wrapped around them or cut away
 * again. The tests share small sample values but no state, so they can run in any order.
 */
#include "game/net/message.hpp"
#include "tests/support/order_samples.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace saltmarch {
namespace {

std::string written(const Msg& message) {
    std::string out;
    write_message(message, out);
    return out;
}

// Leaves brain_seed unset, which several tests rely on: the written text then stops after "fog",
// and the seed test adds its own value to this one.
Setup battle_setup() {
    return Setup{"battle01", {{1, 0}, {3, 1}}, 1, true};
}

// A set-up travels only inside a Welcome: its text is cut out of the
// Welcome's, and a text is read as the Welcome's set-up.
constexpr std::string_view welcome_head = R"({"Welcome":{"seat":1,"setup":)";
// The head is 29 characters long and the two closing braces end the Welcome and the whole message,
// so what is left starts at 29 and is 31 shorter than the text. The head contains seat 1, so the
// Welcome must be written with that seat too.
std::string setup_text(const Setup& setup) {
    const std::string text = written(Msg{Msg::Welcome{1, setup}});
    EXPECT_TRUE(text.starts_with(welcome_head) && text.ends_with("}}")) << text;
    return text.substr(welcome_head.size(), text.size() - welcome_head.size() - 2);
}
// The text is pasted in as it is, so an array works as well as an object. A fault in the set-up
// refuses the whole Welcome, which comes back as no value.
std::optional<Setup> welcome_setup(std::string_view text) {
    auto read = read_message(std::string(welcome_head) + std::string(text) + "}}");
    if (!read) return std::nullopt;
    return std::get<Msg::Welcome>(read->value).setup;
}

Order stop_1042() {
    return Order{Order::Stop{.id = ObjectId{1042}}};
}
// Both coordinates are exact as floats, so their text is predictable. The whole number is still
// expected with its fraction, as 1024.0.
Order move_17() {
    return Order{Order::Move{.ship = ObjectId{17}, .x = 1024.0F, .y = 640.5F}};
}

TEST(Message, WorkedLinesAreWrittenByteForByte) {
    struct Row {
        Msg message;
        std::string text;
    };
    // The orders of the Turn are pairs of seat and order, and seat 1 stands before seat 0 to show
    // that the writer keeps their sequence and does not sort. The check value in the Ack is above
    // the signed 64-bit range, so passing it through a signed number or a double would not
    // preserve it.
    const Row rows[] = {
        {Msg{Msg::Start{}}, R"("Start")"},
        {Msg{Msg::Chat{2, "ready"}}, R"({"Chat":{"seat":2,"text":"ready"}})"},
        {Msg{Msg::Hello{"0.1.0"}}, R"({"Hello":{"version":"0.1.0"}})"},
        {Msg{Msg::Welcome{1, battle_setup()}},
         R"({"Welcome":{"seat":1,"setup":{"mission":"battle01","seats":[[1,0],[3,1]],"difficulty":1,"fog":true}}})"},
        {Msg{Msg::Orders{{stop_1042()}}}, R"({"Orders":{"orders":[{"Stop":{"id":1042}}]}})"},
        {Msg{Msg::Turn{15, {{1, stop_1042()}, {0, move_17()}}}},
         R"({"Turn":{"turn":15,"orders":[[1,{"Stop":{"id":1042}}],[0,{"Move":{"ship":17,"x":1024.0,"y":640.5}}]]}})"},
        {Msg{Msg::Ack{12, 12638153115695167455ULL}},
         R"({"Ack":{"turn":12,"check":12638153115695167455}})"},
        {Msg{Msg::Refused{"the game is full"}}, R"({"Refused":{"reason":"the game is full"}})"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(written(row.message), row.text);
        // Reads the fixed text rather than the text just written, so a mistake in the writer does
        // not hide or cause one in the reader.
        auto read = read_message(row.text);
        ASSERT_TRUE(read) << row.text << ": " << read.error().message;
        EXPECT_EQ(*read, row.message) << row.text;
    }
}

TEST(Message, EmptyListsAndControlCharacters) {
    EXPECT_EQ(written(Msg{Msg::Orders{}}), R"({"Orders":{"orders":[]}})");
    EXPECT_EQ(written(Msg{Msg::Turn{0, {}}}), R"({"Turn":{"turn":0,"orders":[]}})");
    EXPECT_EQ(
        written(Msg{Msg::Welcome{1, saltmarch::Setup{"m", {}, 0, false}}}),
        R"({"Welcome":{"seat":1,"setup":{"mission":"m","seats":[],"difficulty":0,"fog":false}}})");
    const std::string text = written(Msg{Msg::Chat{0, "a\nb\r\x01\"\\"}});
    // Messages travel as lines, so a raw newline inside one would split it in two for the
    // receiver.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text, R"({"Chat":{"seat":0,"text":"a\nb\r\u0001\"\\"}})");
}

TEST(Message, ReadingTable) {
    struct Row {
        const char* label;
        std::string text;
        std::optional<Msg> expected; // none: refused
    };
    // Several rows spell this message or the next one in different ways, and each of those
    // spellings must give the same value.
    const Msg chat{Msg::Chat{2, "ready"}};
    const Msg ack{Msg::Ack{12, 42}};
    // The message and its content are two open objects, and 125 brackets make 127 levels.
    const std::string deep_ok = R"({"Chat":{"seat":2,"text":"ready","x":)" + std::string(125, '[') +
                                std::string(125, ']') + "}}";
    // One bracket more makes 128 levels. Despite the name, the table expects this text to be read,
    // because the nesting sits under a key that is skipped.
    const std::string deep_bad = R"({"Chat":{"seat":2,"text":"ready","x":)" +
                                 std::string(126, '[') + std::string(126, ']') + "}}";
    // Arrays must hold exactly the fields in order, while objects may reorder them and carry
    // unknown keys, but may not repeat or omit a known one. Integers must be plain digits within
    // range: 18446744073709551615 is read, and one more is refused rather than wrapped to 0. The
    // same holds for seat numbers at 4294967295. Blanks may surround a message, but nothing else
    // may follow it. The reader judges form and not sense, so seat 9 in a set-up without seats is
    // read as it stands.
    const Row rows[] = {
        {"start as null content", R"({"Start":null})", Msg{Msg::Start{}}},
        {"start string with blanks", " \t\"Start\" \r\n", Msg{Msg::Start{}}},
        {"start with object", R"({"Start":{}})", std::nullopt},
        {"start with array", R"({"Start":[]})", std::nullopt},
        {"chat as a bare name", R"("Chat")", std::nullopt},
        {"unknown name", R"("Stop")", std::nullopt},
        {"lower-case name", R"("start")", std::nullopt},
        {"escaped name", R"("St\u0061rt")", Msg{Msg::Start{}}},
        {"ack as array", R"({"Ack":[12,42]})", ack},
        {"ack array too short", R"({"Ack":[12]})", std::nullopt},
        {"ack array too long", R"({"Ack":[12,42,0]})", std::nullopt},
        {"keys in any order, unknown skipped",
         R"({"Chat":{"text":"ready","seat":2,"colour":"red"}})", chat},
        {"unknown key with a nested value",
         R"({"Chat":{"x":{"a":[1,{"b":null}]},"seat":2,"text":"ready"}})", chat},
        {"field twice", R"({"Ack":{"turn":1,"turn":2,"check":3}})", std::nullopt},
        {"field missing", R"({"Ack":{"turn":1}})", std::nullopt},
        {"second key", R"({"Ack":{"turn":1,"check":2},"Start":null})", std::nullopt},
        {"whole message as array", R"(["Start"])", std::nullopt},
        {"empty object", "{}", std::nullopt},
        {"key not a string", R"({1:2})", std::nullopt},
        {"number", "12", std::nullopt},
        {"true", "true", std::nullopt},
        {"null", "null", std::nullopt},
        {"empty text", "", std::nullopt},
        {"largest check", R"({"Ack":{"turn":0,"check":18446744073709551615}})",
         Msg{Msg::Ack{0, 18446744073709551615ULL}}},
        {"check beyond 64 bits", R"({"Ack":{"turn":0,"check":18446744073709551616}})",
         std::nullopt},
        {"negative check", R"({"Ack":{"turn":0,"check":-1}})", std::nullopt},
        {"fraction check", R"({"Ack":{"turn":0,"check":1.0}})", std::nullopt},
        {"exponent check", R"({"Ack":{"turn":0,"check":1e2}})", std::nullopt},
        {"check as a string", R"({"Ack":{"turn":0,"check":"1"}})", std::nullopt},
        {"seat numbers up to 32 bits",
         R"({"Welcome":{"seat":1,"setup":{"mission":"m","seats":[[4294967295,0]],"difficulty":1,"fog":true}}})",
         Msg{Msg::Welcome{1, saltmarch::Setup{"m", {{4294967295U, 0}}, 1, true}}}},
        {"seat number beyond 32 bits",
         R"({"Welcome":{"seat":1,"setup":{"mission":"m","seats":[[4294967296,0]],"difficulty":1,"fog":true}}})",
         std::nullopt},
        {"seat pair of three",
         R"({"Welcome":{"seat":1,"setup":{"mission":"m","seats":[[1,0,0]],"difficulty":1,"fog":true}}})",
         std::nullopt},
        {"no orders", R"({"Orders":{"orders":[]}})", Msg{Msg::Orders{}}},
        {"null orders", R"({"Orders":{"orders":null}})", std::nullopt},
        {"order as a bare name", R"({"Orders":{"orders":["Stop"]}})", std::nullopt},
        {"order in array form", R"({"Orders":{"orders":[{"Stop":[1042]}]}})",
         Msg{Msg::Orders{{stop_1042()}}}},
        {"set-up in array form", R"({"Welcome":[1,["battle01",[[1,0],[3,1]],1,true]]})",
         Msg{Msg::Welcome{1, battle_setup()}}},
        {"turn pair of one", R"({"Turn":{"turn":1,"orders":[[1]]}})", std::nullopt},
        {"text after the message", R"({"Ack":[12,42]} x)", std::nullopt},
        {"second message", R"("Start""Start")", std::nullopt},
        {"trailing comma", R"({"Ack":[12,42,]})", std::nullopt},
        {"comment", R"({"Ack":[12,42]}//)", std::nullopt},
        {"127 levels", deep_ok, chat},
        {"128 levels under an unknown key are skipped", deep_bad, chat},
        {"seat beyond the set-up read as it stands",
         R"({"Welcome":{"seat":9,"setup":{"mission":"","seats":[],"difficulty":7,"fog":false}}})",
         Msg{Msg::Welcome{9, saltmarch::Setup{"", {}, 7, false}}}},
    };
    for (const Row& row : rows) {
        auto read = read_message(row.text);
        if (row.expected) {
            // This must stop the test, because the next line looks into the result, which holds no
            // message after a refusal.
            ASSERT_TRUE(read) << row.label << ": " << read.error().message;
            EXPECT_EQ(*read, *row.expected) << row.label;
        } else {
            EXPECT_FALSE(read) << row.label;
        }
    }
}

// The text comparison adds something only as long as write_message gives values that compare equal
// but differ in bits, such as the two zeros, different texts.
bool same_bits(const Msg& a, const Msg& b) {
    // Equality of floats would let -0.0 pass for 0.0: the texts must agree.
    return a == b && written(a) == written(b);
}

TEST(Message, EveryKindRoundTripsBitForBit) {
    std::vector<Order> orders = test::sample_orders();
    // Floats whose shortest text is long, tiny, huge and signed.
    orders.push_back(Order{Order::Move{.ship = ObjectId{3}, .x = 0.1F, .y = -0.0F}});
    // These are the smallest normal float and the largest finite one, where a reader that rounds
    // badly would slip to a neighbour, to zero or to infinity.
    orders.push_back(
        Order{Order::Move{.ship = ObjectId{4}, .x = 1.17549435e-38F, .y = 3.40282347e38F}});
    // The first value is the smallest float above zero. The second, 2 to the power 24 plus 1, has
    // no float of its own, so the literal is already 16777216 before it is written.
    orders.push_back(Order{Order::Move{.ship = ObjectId{5}, .x = 1.4e-45F, .y = 16777217.0F}});
    std::vector<TurnItem> items;
    // Seats run 0, 1, 2, 3 and then start again at 0, so neighbouring items differ in seat and a
    // mixed-up pair would show.
    for (std::size_t i = 0; i < orders.size(); ++i)
        items.push_back({i % 4, orders[i]});
    const Msg messages[] = {
        Msg{Msg::Start{}},
        Msg{Msg::Chat{18446744073709551615ULL, "ü \u00e9 ☃ 𝄞 \"quoted\" \\ \t"}},
        Msg{Msg::Hello{"0.1.0"}},
        Msg{Msg::Welcome{
            3, saltmarch::Setup{"miss004", {{0, 0}, {1, 1}, {2, 2}, {4294967295U, 7}}, 2, false}}},
        Msg{Msg::Orders{orders}},
        Msg{Msg::Turn{18446744073709551615ULL, items}},
        Msg{Msg::Ack{0, 18446744073709551615ULL}},
        Msg{Msg::Refused{"the host runs Saltmarch 0.1.0, you 0.1"}},
    };
    for (const Msg& message : messages) {
        const std::string text = written(message);
        auto read = read_message(text);
        ASSERT_TRUE(read) << text << ": " << read.error().message;
        EXPECT_TRUE(same_bits(*read, message)) << text;
    }
    // Each order alone, so that a failure names it.
    for (const Order& order : orders) {
        const Msg message{Msg::Orders{{order}}};
        auto read = read_message(written(message));
        ASSERT_TRUE(read) << written(message);
        const auto& back = std::get<Msg::Orders>(read->value).orders.at(0);
        std::string a, b;
        write_message(Msg{Msg::Orders{{back}}}, a);
        write_message(message, b);
        // Comparing the texts catches a lost minus sign on zero, which the comparison of the
        // orders below would let pass.
        EXPECT_EQ(a, b);
        EXPECT_EQ(back, order) << b;
    }
}

TEST(Message, SetupReadsBothForms) {
    const std::string text = setup_text(battle_setup());
    EXPECT_EQ(text, R"({"mission":"battle01","seats":[[1,0],[3,1]],"difficulty":1,"fog":true})");
    EXPECT_EQ(welcome_setup(text), battle_setup());
    EXPECT_EQ(welcome_setup(R"(["battle01",[[1,0],[3,1]],1,true])"), battle_setup());
    // Three entries leave out the fog value, and the array form has no default for it. The seed is
    // the one entry the tests allow to be missing at the end.
    EXPECT_FALSE(welcome_setup(R"(["battle01",[[1,0],[3,1]],1])"));
}

TEST(Message, TheBrainSeedIsWrittenLastAndOnlyWhenHeld) {
    saltmarch::Setup seeded = battle_setup();
    // The largest 32-bit value, so the same number also tests the upper bound.
    seeded.brain_seed = 4294967295U;
    const std::string text = setup_text(seeded);
    EXPECT_EQ(text, R"({"mission":"battle01","seats":[[1,0],[3,1]],"difficulty":1,"fog":true,)"
                    R"("brain_seed":4294967295})");
    EXPECT_EQ(welcome_setup(text), seeded);
    // In array form the seed is the fifth entry. The four-entry array in the test above reads as a
    // set-up without one.
    EXPECT_EQ(welcome_setup(R"(["battle01",[[1,0],[3,1]],1,true,4294967295])"), seeded);
    // A set-up from a host that sends none reads as having none.
    EXPECT_EQ(welcome_setup(R"({"mission":"battle01","seats":[[1,0],[3,1]],"difficulty":1,)"
                            R"("fog":true})"),
              battle_setup());
    // One above the 32-bit range. The whole set-up is refused, rather than being read as one that
    // holds no seed or a wrapped one.
    EXPECT_FALSE(welcome_setup(R"({"mission":"battle01","seats":[[1,0],[3,1]],"difficulty":1,)"
                               R"("fog":true,"brain_seed":4294967296})"));
    // A reader that knows no seed skips the key as any unknown one, at any
    // depth: the Welcome reads as the same game without it.
    const std::string welcome =
        R"({"Welcome":{"seat":1,"setup":{"mission":"battle01","seats":[[1,0],[3,1]],)"
        R"("difficulty":1,"fog":true,"brain_seed":7,"colour":"red"}}})";
    auto read = read_message(welcome);
    ASSERT_TRUE(read);
    // The reader here does know the seed and must return the 7, although an unknown key follows it
    // inside the nested set-up.
    EXPECT_EQ(std::get<Msg::Welcome>(read->value).setup.brain_seed, 7U);
}

} // namespace
} // namespace saltmarch
