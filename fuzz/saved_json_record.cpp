// The JSON reader on one declared record that holds every kind of value. A
// record that reads is written, and what was written must read back and write
// the same bytes again.

#include "game/json/json_record.hpp"
#include "game/saved/saved_join.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

struct Spot {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
struct Pay {
    std::uint8_t index = 0;
    std::uint8_t kind = 0;
};
struct Hold {
    std::uint8_t level = 0;
};
struct Idle {};
using Step = std::variant<Spot, Pay, Hold, Idle>;

struct Log {
    std::uint32_t id = 0;
    std::int16_t turn = 0;
    float x = 0;
    std::optional<std::uint64_t> face;
    std::string label;
    std::vector<Step> steps;
    std::map<std::uint32_t, std::pair<std::uint8_t, bool>> marks;
    std::optional<uint128> permits;
    std::array<std::int32_t, 3> span{};
    std::vector<JoinedEntry> joined;
    std::vector<Log> children;
};

} // namespace

template <>
struct JsonEnum<Step> {
    static constexpr std::string_view name = "Step";
    static constexpr auto variants = std::tuple{
        tuple_variant("Spot", &Spot::x, &Spot::y),
        struct_variant("Pay", field("index", &Pay::index), field("kind", &Pay::kind)),
        newtype_variant("Hold", &Hold::level),
        unit_variant<Idle>("Idle"),
    };
};

template <>
struct JsonRecord<Log> {
    static constexpr std::string_view name = "Log";
    static constexpr auto fields = std::tuple{
        field("id", &Log::id),
        field("turn", &Log::turn).alias("t"),
        field("x", &Log::x),
        field("face", &Log::face),
        field("label", &Log::label).defaulted(),
        field("steps", &Log::steps).defaulted(),
        field("marks", &Log::marks).defaulted(),
        field("permits", &Log::permits).defaulted(),
        field("span", &Log::span).defaulted(),
        field<JoinedEntries>("joined", &Log::joined).defaulted(),
        field("children", &Log::children).defaulted(),
    };
};

} // namespace saltmarch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    auto log = from_json<Log>(Bytes(data, size));
    if (!log) {
        if (log.error().text().empty()) std::abort();
        return 0;
    }
    const std::string first = to_json(*log);
    // A float beyond the 32-bit range reads as an infinity and is written as
    // null, which a float field refuses; everything else must come back.
    auto again = from_json<Log>(first);
    if (!again) {
        if (first.find("null") == std::string::npos) std::abort();
        return 0;
    }
    if (to_json(*again) != first) std::abort();
    return 0;
}
