#pragma once
// Stand-ins for the saved records whose own types and forms are still being
// written (the group-command and computer-player records). A stand-in keeps
// the value's JSON text as it was read, blanks outside strings dropped, and
// writes it back unchanged, so a saved game round-trips through it. It takes
// only the shapes the real record takes (an object or an array) and names the
// real type in its refusal. Each alias below is replaced by the real type when it lands.

#include "game/saved/json_codecs.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace saltmarch {

// A text usable as a template argument.
template <std::size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

// `Expected` is the real type's expected text ("struct Brain"). A
// value-initialised stand-in is written as {}.
template <FixedText Expected>
struct PendingJson {
    std::string json{"{}"};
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
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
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

template <FixedText Expected>
struct JsonCodec<PendingJson<Expected>> {
    static void write(JsonWriter& out, const PendingJson<Expected>& value) { out.raw(value.json); }
    static JsonResult<void> read(JsonReader& in, PendingJson<Expected>& value) {
        const int b = in.peek_blank();
        if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
        if (b != '{' && b != '[') return json_fail(in.wrong_kind(Expected.view()));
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

} // namespace pending

} // namespace saltmarch
