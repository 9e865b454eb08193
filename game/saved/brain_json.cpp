#include "game/saved/brain_json.hpp"

namespace saltmarch {

void write_brain(JsonWriter& out, const Brain& brain) { JsonCodec<Brain>::write(out, brain); }

JsonResult<Brain> read_brain_fields(JsonReader& in) {
    Brain brain;
    SALTMARCH_CHECK(JsonCodec<Brain>::read(in, brain));
    return brain;
}

} // namespace saltmarch
