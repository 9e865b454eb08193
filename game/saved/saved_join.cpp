#include "game/saved/saved_join.hpp"

namespace saltmarch {

std::vector<JoinedEntry> widen_joined_entries(const std::vector<SavedJoinEntry>& saved) {
    std::vector<JoinedEntry> entries;
    entries.reserve(saved.size());
    for (const auto& value : saved) {
        entries.push_back(std::visit(
            [](const auto& form) -> JoinedEntry {
                if constexpr (std::is_same_v<std::decay_t<decltype(form)>, SavedJoin>)
                    return {ObjectId{form.a}, form.b, 300, 0};
                else
                    return {ObjectId{form.a}, form.b, form.c, form.d};
            },
            value));
    }
    return entries;
}

void JsonCodec<SavedJoinEntry>::write(JsonWriter& out, const SavedJoinEntry& value) {
    std::visit(
        [&](const auto& form) {
            if constexpr (std::is_same_v<std::decay_t<decltype(form)>, SavedJoin>)
                JsonCodec<std::pair<std::uint32_t, std::uint32_t>>::write(
                    out, std::pair{form.a, form.b});
            else
                JsonCodec<JoinedEntry>::write(
                    out, JoinedEntry{ObjectId{form.a}, form.b, form.c, form.d});
        },
        value);
}

namespace {

// Whether the whole of `text` reads as the tuple; why not does not matter.
template <typename... Members>
bool reads_as(Bytes text, std::tuple<Members...>& members) {
    JsonReader form(text);
    return TupleOf<Members...>::read(form, members) && form.end_document();
}

} // namespace

JsonResult<void> JsonCodec<SavedJoinEntry>::read(JsonReader& in, SavedJoinEntry& value) {
    // The value is taken in whole first, as any JSON, so that a malformed
    // one fails as such; only then are the forms tried on its text.
    in.peek_blank();
    const std::size_t start = in.index();
    SALTMARCH_CHECK(in.skip_value(/*valued=*/true));
    const Bytes text = in.input().subspan(start, in.index() - start);
    if (std::tuple<std::uint32_t, std::uint32_t> join{}; reads_as(text, join)) {
        value = std::make_from_tuple<SavedJoin>(join);
        return {};
    }
    using U = std::uint32_t;
    if (std::tuple<U, U, U, U> coded{}; reads_as(text, coded)) {
        value = std::make_from_tuple<SavedCoded>(coded);
        return {};
    }
    return json_fail("data did not match any variant of untagged enum Saved");
}

} // namespace saltmarch
