#include "game/saved/computer_json.hpp"

#include <utility>

namespace saltmarch {

namespace {

// One whole-text attempt at a shape; the reasons of a failure do not matter.
template <typename V>
bool read_shape(Bytes text, V& value) {
    auto read = from_json<V>(text);
    if (!read) return false;
    value = *read;
    return true;
}

} // namespace

JsonResult<Saved> read_saved_enum(JsonReader& in) {
    if (in.peek_blank() == -1) return json_fail(in.error_next("EOF while parsing a value"));
    const std::size_t start = in.index();
    SALTMARCH_CHECK(in.skip_value(true));
    const Bytes text = in.input().subspan(start, in.index() - start);
    std::array<std::uint32_t, 2> join{};
    if (read_shape(text, join)) return Saved{Saved::Join{join[0], join[1]}};
    FlotillaNotice coded{};
    if (read_shape(text, coded)) return Saved{Saved::Coded{coded}};
    return json_fail(in.error("data did not match any variant of untagged enum Saved"));
}

std::vector<FlotillaNotice> joined_from_saved(const std::vector<Saved>& entries) {
    std::vector<FlotillaNotice> joined;
    joined.reserve(entries.size());
    for (const auto& entry : entries) {
        std::visit(
            [&](const auto& shape) {
                using Shape = std::remove_cvref_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, Saved::Join>)
                    joined.push_back({shape.ship, shape.mode, notice_joined, 0});
                else joined.push_back(shape.notice);
            },
            entry.value);
    }
    return joined;
}

namespace {

struct SavedCodec {
    static JsonResult<void> read(JsonReader& in, Saved& value) {
        SALTMARCH_TRY(value, read_saved_enum(in));
        return {};
    }
};

} // namespace

JsonResult<void> JoinedCodec::read(JsonReader& in, std::vector<FlotillaNotice>& joined) {
    std::vector<Saved> entries;
    SALTMARCH_CHECK((json_detail::read_list<std::vector<Saved>, SavedCodec>(in, entries)));
    joined = joined_from_saved(entries);
    return {};
}

void write_computers(JsonWriter& out, const Computers& computers) {
    JsonCodec<Computers>::write(out, computers);
}

JsonResult<Computers> read_computers_fields(JsonReader& in) {
    Computers computers;
    SALTMARCH_CHECK(JsonCodec<Computers>::read(in, computers));
    return computers;
}

} // namespace saltmarch
