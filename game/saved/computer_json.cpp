#include "game/saved/computer_json.hpp"

#include "game/json/read_value.hpp"

namespace saltmarch {

void write_computers(JsonWriter& out, const Computers& computers) {
    JsonCodec<Computers>::write(out, computers);
}
JsonResult<Computers> read_computers_fields(JsonReader& in) {
    return read_value<Computers>(in);
}

template struct JsonCompiled<Computer>;
template struct JsonCompiled<Computers>;

} // namespace saltmarch
