#include "game/saved/brain_json.hpp"

#include "game/json/read_value.hpp"

namespace saltmarch {

void write_brain(JsonWriter& out, const Brain& brain) {
    JsonCodec<Brain>::write(out, brain);
}
JsonResult<Brain> read_brain_fields(JsonReader& in) {
    return read_value<Brain>(in);
}

} // namespace saltmarch
