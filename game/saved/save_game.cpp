// The saved game's text.

#include "game/saved/save_game.hpp"

#include "game/saved/save_game_json.hpp"

namespace saltmarch {

template struct JsonCompiled<SaveGame>;

static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(JsonRecord<SaveGame>::fields)>> ==
              save_game_field_count);

std::expected<std::string, UnreadableField> write_checked_save_game(const SaveGame& save) {
    JsonWriter out;
    RecordWriter record(out);
    // Where each field's value starts and ends in the text.
    std::array<std::pair<std::size_t, std::size_t>, save_game_field_count> spans{};
    for (std::size_t k = 0; k < save_game_field_count; ++k) {
        record.key(json_field_key<SaveGame>(k));
        spans[k].first = out.text().size();
        json_write_field(out, k, save);
        spans[k].second = out.text().size();
    }
    record.close();
    std::string text = out.take();

    // Each value is read back from the text just written, as a load would
    // read it, into a record that holds nothing else; the first that fails
    // names its field.
    SaveGame scratch{};
    for (std::size_t k = 0; k < save_game_field_count; ++k) {
        const auto [begin, end] = spans[k];
        JsonReader in(std::string_view(text).substr(begin, end - begin));
        auto read = json_read_field(in, k, scratch);
        if (!read)
            return std::unexpected(
                UnreadableField{json_field_key<SaveGame>(k), in.placed(std::move(read).error())});
    }
    return text;
}

JsonResult<SaveGame> read_save_game(Bytes text) {
    return from_json<SaveGame>(text);
}

} // namespace saltmarch
