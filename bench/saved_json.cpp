// The record engine on a large generated document (about 30 MB of saved
// records): writing, reading in both directions of the round trip, and
// nlohmann::json parsing the same text as the yardstick. Throughput is
// reported as bytes_per_second.

#include "game/json/json_record.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

struct Point {
    float x = 0;
    float y = 0;
};
struct Move {
    std::vector<std::uint32_t> ships;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};
struct Cast {
    std::uint8_t spell = 0;
    std::optional<std::uint32_t> target;
};
// Has no fields: which alternative the variant holds is all there is to save.
struct Wait {};
using Plan = std::variant<Move, Cast, Wait>;

struct Vessel {
    std::uint32_t id = 0;
    std::uint32_t class_id = 0;
    Point at;
    std::string label;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> owner;
    std::vector<std::uint8_t> weapons;
    std::vector<float> reloads;
    // Twelve flags in every vessel, unlike the weapons and reloads, whose lists vary in length and
    // may be empty.
    std::array<bool, 12> ready{};
    std::optional<float> asleep;
    // Wider than what make_fleet puts in it: the generator yields 32 bits, so the values here stay
    // below 2^32.
    std::uint64_t heading = 0;
    Plan plan;
};

struct Fleet {
    std::uint32_t version = 1;
    std::vector<Vessel> vessels;
};

} // namespace

// The unnamed namespace is closed around these specialisations because a template can't be
// specialised inside a namespace nested in its own. They must also stand before the first to_json
// or from_json that needs them.
template <>
struct JsonRecord<Point> {
    static constexpr std::string_view name = "Point";
    static constexpr auto fields = std::tuple{field("x", &Point::x), field("y", &Point::y)};
};
// The two struct variants show their type through the member pointers, as &Move::ships does. Wait
// has no member to point to, so its type is named outright.
template <>
struct JsonEnum<Plan> {
    static constexpr std::string_view name = "Plan";
    static constexpr auto variants = std::tuple{
        struct_variant("Move", field("ships", &Move::ships), field("cx", &Move::cx),
                       field("cy", &Move::cy)),
        struct_variant("Cast", field("spell", &Cast::spell), field("target", &Cast::target)),
        unit_variant<Wait>("Wait"),
    };
};
// Ties each key to a member. The types of `at` and `plan` are described by the two specialisations
// above, so a vessel nests a record and a variant.
template <>
struct JsonRecord<Vessel> {
    static constexpr std::string_view name = "Vessel";
    static constexpr auto fields = std::tuple{
        field("id", &Vessel::id),           field("class_id", &Vessel::class_id),
        field("at", &Vessel::at),           field("label", &Vessel::label),
        field("owner", &Vessel::owner),     field("weapons", &Vessel::weapons),
        field("reloads", &Vessel::reloads), field("ready", &Vessel::ready),
        field("asleep", &Vessel::asleep),   field("heading", &Vessel::heading),
        field("plan", &Vessel::plan),
    };
};
template <>
struct JsonRecord<Fleet> {
    static constexpr std::string_view name = "Fleet";
    static constexpr auto fields =
        std::tuple{field("version", &Fleet::version), field("vessels", &Fleet::vessels)};
};

namespace {

// A deterministic mix of every kind of value, from a small generator.
Fleet make_fleet(std::size_t count) {
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps, so the sequence is the same on every run; from the seed the first
    // draw is 3554416254, which makes the first class_id 206. Each value depends on all the draws
    // before it, so adding, removing or moving one changes the rest of the document and its size.
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    Fleet fleet;
    fleet.vessels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vessel v;
        v.id = static_cast<std::uint32_t>(i);
        v.class_id = 200 + next() % 12;
        // Sevenths and thirds mostly have no short decimal form, so the numbers take many digits
        // to write and read. Braces evaluate left to right, which fixes the draw x gets and the
        // one y gets.
        v.at = {static_cast<float>(next() % 100000) / 7.0f,
                static_cast<float>(next() % 100000) / 3.0f};
        // The quotes inside the label have to be escaped in JSON, so every vessel exercises that
        // path.
        v.label = "ship \"" + std::to_string(next() % 1000) + "\"";
        if (next() % 2) v.owner = std::pair{next() % 5, next() % 4};
        // The count, 0 to 11, is drawn once as the loop starts; each weapon then draws again and
        // keeps the low 8 bits.
        for (std::uint32_t k = next() % 12; k > 0; --k)
            v.weapons.push_back(static_cast<std::uint8_t>(next()));
        for (std::uint32_t k = next() % 6; k > 0; --k)
            v.reloads.push_back(static_cast<float>(next() % 5000) * 0.01f);
        for (auto& r : v.ready)
            r = next() % 2;
        if (next() % 3 == 0) v.asleep = static_cast<float>(next() % 100) * 0.5f;
        v.heading = next();
        switch (next() % 3) {
        case 0:
            // The remainder is cast to signed before the 5 comes off, so 3 gives -2 and does not
            // wrap; cx runs from -5 to 122.
            v.plan =
                Move{{next() % 900, next() % 900}, static_cast<std::int32_t>(next() % 128) - 5, 7};
            break;
        case 1:
            // The target's number is drawn only when the draw before it is odd, so a Cast uses two
            // or three draws.
            v.plan = Cast{static_cast<std::uint8_t>(next() % 12),
                          next() % 2 ? std::optional<std::uint32_t>(next() % 900) : std::nullopt};
            break;
        default:
            v.plan = Wait{};
        }
        fleet.vessels.push_back(std::move(v));
    }
    return fleet;
}

const Fleet& fleet() {
    static const Fleet value = make_fleet(120'000);
    return value;
}
// Written once from the shared fleet and kept, so the reader and the yardstick parse the very same
// bytes.
const std::string& document() {
    static const std::string text = to_json(fleet());
    return text;
}

void write_engine(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = to_json(fleet());
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void read_engine(benchmark::State& state) {
    // Fetched before the loop, which keeps building the fleet and writing the text out of the
    // reading time.
    const auto& text = document();
    for (auto _ : state) {
        auto read = from_json<Fleet>(text);
        // A document that does not read back is reported as an error in place of a speed.
        if (!read) state.SkipWithError(read.error().text().c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void parse_nlohmann(benchmark::State& state) {
    const auto& text = document();
    for (auto _ : state) {
        // Builds a generic tree, not a Fleet, so it does no matching of keys to members. It throws
        // on bad text, hence no check here.
        auto tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(write_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(read_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_nlohmann)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace saltmarch

BENCHMARK_MAIN();
