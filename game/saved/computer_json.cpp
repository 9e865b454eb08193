#include "game/saved/computer_json.hpp"

namespace saltmarch {

void write_computers(JsonWriter& out, const Computers& computers) {
    JsonCodec<Computers>::write(out, computers);
}

JsonResult<Computers> read_computers_fields(JsonReader& in) {
    Computers computers;
    SALTMARCH_CHECK(JsonCodec<Computers>::read(in, computers));
    return computers;
}

} // namespace saltmarch
