#pragma once
// The entries of a flotilla's `joined` list. Older saves hold pairs [a,b],
// newer ones quads [a,b,c,d]; each element is read as the untagged value
// `SavedJoinEntry`, whichever of the two forms matches, and widened to a quad.

#include "game/json/json_codecs.hpp"
#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/computer/flotilla_notice.hpp"

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace saltmarch {

struct SavedJoin {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool operator==(const SavedJoin&) const = default;
};
struct SavedCoded {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    bool operator==(const SavedCoded&) const = default;
};
using SavedJoinEntry = std::variant<SavedJoin, SavedCoded>;

template <>
struct JsonTuple<FlotillaNotice> {
    static constexpr auto members = std::tuple{&FlotillaNotice::ship, &FlotillaNotice::block,
                                               &FlotillaNotice::code, &FlotillaNotice::parameter};
};

using JoinedEntry = FlotillaNotice;

// Join [a,b] becomes (a, b, 300, 0); Coded stays as it is; order is kept.
std::vector<JoinedEntry> widen_joined_entries(const std::vector<SavedJoinEntry>& saved);

// Untagged: no name, the form is told by what matches. When neither does,
// the reasons are dropped and only one message is left.
template <>
struct JsonCodec<SavedJoinEntry> {
    static void write(JsonWriter& out, const SavedJoinEntry& value);
    static JsonResult<void> read(JsonReader& in, SavedJoinEntry& value);
    static std::string expected() { return "untagged enum Saved"; }
};

// The `joined` field: quads written, either form read.
struct JoinedEntries {
    static void write(JsonWriter& out, const std::vector<JoinedEntry>& entries) {
        ListOf<std::vector<JoinedEntry>>::write(out, entries);
    }
    static JsonResult<void> read(JsonReader& in, std::vector<JoinedEntry>& entries) {
        std::vector<SavedJoinEntry> saved;
        SALTMARCH_CHECK(ListOf<std::vector<SavedJoinEntry>>::read(in, saved));
        entries = widen_joined_entries(saved);
        return {};
    }
    static std::string expected() { return "a sequence"; }
};

} // namespace saltmarch
