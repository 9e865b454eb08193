#pragma once
// Stand-ins for the saved records whose own types and forms are still being
// written (the world, economy, group-command and computer-player records, and
// the JSON form of tick orders). A stand-in keeps
// the value's JSON text as it was read, blanks outside strings dropped, and
// writes it back unchanged, so a saved game round-trips through it. It takes
// only the shapes the real record takes (an object or an array for a record,
// a name or a one-key object for an enumeration) and names the real type in
// its refusal. Each alias below is replaced by the real type when it lands.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/saved/json_codecs.hpp"

namespace saltmarch {

// A text usable as a template argument.
template <std::size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

// `Expected` is the real type's expected text ("struct Wind", "enum Order");
// `Blank` the written form of a value-initialised stand-in.
template <FixedText Expected, FixedText Blank = "{}">
struct PendingJson {
    std::string json{Blank.view()};
    bool operator==(const PendingJson&) const = default;
};

namespace json_detail {

// The text of one well-formed value without the blanks between its tokens.
inline std::string compact_json(Bytes value) {
    std::string out;
    out.reserve(value.size());
    bool in_string = false;
    bool escaped = false;
    for (const std::uint8_t byte : value) {
        const char c = static_cast<char>(byte);
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        } else if (c == '"') {
            in_string = true;
        }
        out.push_back(c);
    }
    return out;
}

} // namespace json_detail

template <FixedText Expected, FixedText Blank>
struct JsonCodec<PendingJson<Expected, Blank>> {
    static constexpr bool is_enum = Expected.view().starts_with("enum ");

    static void write(JsonWriter& out, const PendingJson<Expected, Blank>& value) {
        out.raw(value.json);
    }
    static JsonResult<void> read(JsonReader& in, PendingJson<Expected, Blank>& value) {
        const int b = in.peek_blank();
        if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
        const bool fits = b == '{' || (is_enum ? b == '"' : b == '[');
        if (!fits) return json_fail(in.wrong_kind(Expected.view()));
        const std::size_t start = in.index();
        // Counted, so that the value spends the parse's nesting allowance as
        // the real record would.
        SALTMARCH_CHECK(in.skip_value(true));
        value.json = json_detail::compact_json(in.input().subspan(start, in.index() - start));
        return {};
    }
    static std::string expected() { return std::string(Expected.view()); }
};

namespace pending {

// The world, creature and economy records.
using ShipOrder = PendingJson<"struct ShipOrder">;
using Construction = PendingJson<"struct Construction">;
using Training = PendingJson<"struct Training">;
using Magic = PendingJson<"struct Magic">;
using Wind = PendingJson<"struct Wind">;
using Hazard = PendingJson<"struct Hazard">;
using Leviathan = PendingJson<"struct Leviathan">;
using Levels = PendingJson<"struct Levels">;
using UnitMend = PendingJson<"struct UnitMend">;
using StockRepair = PendingJson<"struct StockRepair">;
using HouseFade = PendingJson<"struct HouseFade">;
using Towns = PendingJson<"struct Towns">;
using Stats = PendingJson<"struct Stats">;
using Flyer = PendingJson<"struct Flyer">;
using Nest = PendingJson<"struct Nest">;
using Walker = PendingJson<"struct Walker">;
using Jam = PendingJson<"struct Jam">;
using Lair = PendingJson<"struct Lair">;
using SavedPlank = PendingJson<"struct SavedPlank">;
using SavedBuildingFire = PendingJson<"struct SavedBuildingFire">;
using Volcano = PendingJson<"struct Volcano">;
using Battle = PendingJson<"struct Battle">;

// The group-command records.
using GatherZone = PendingJson<"struct GatherZone">;
using HumanAttack = PendingJson<"struct HumanAttack">;
using FleetAttack = PendingJson<"struct FleetAttack">;
using WaypointMove = PendingJson<"struct WaypointMove">;
using HumanGuard = PendingJson<"struct HumanGuard">;
using HumanFound = PendingJson<"struct HumanFound">;
using HumanGroup = PendingJson<"struct HumanGroup">;

// The computer-player records.
using Brain = PendingJson<"struct Brain">;
using Computers = PendingJson<"struct Computers">;

// The JSON form of the tick orders, whose scene type exists already.
using TickOrder = PendingJson<"enum TickOrder", "\"Stopped\"">;

} // namespace pending

} // namespace saltmarch
