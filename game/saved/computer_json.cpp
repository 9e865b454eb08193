#include "game/saved/computer_json.hpp"

#include "game/json/read_value.hpp"

namespace saltmarch {

void write_computers(JsonWriter& out, const Computers& computers) {
    JsonCodec<Computers>::write(out, computers);
}
JsonResult<Computers> read_computers_fields(JsonReader& in) {
    return read_value<Computers>(in);
}

template struct JsonCompiled<Entry>;
template struct JsonCompiled<TownOrder>;
template struct JsonCompiled<LandFleet>;
template struct JsonCompiled<Base>;
template struct JsonCompiled<Request>;
template struct JsonCompiled<SpellAsk>;
template struct JsonCompiled<Mail>;
template struct JsonCompiled<Flotilla>;
template struct JsonCompiled<Computer>;
template struct JsonCompiled<Computers>;

} // namespace saltmarch
