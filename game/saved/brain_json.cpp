#include "game/saved/brain_json.hpp"

#include "game/json/read_value.hpp"

namespace saltmarch {

void write_brain(JsonWriter& out, const Brain& brain) {
    JsonCodec<Brain>::write(out, brain);
}
JsonResult<Brain> read_brain_fields(JsonReader& in) {
    return read_value<Brain>(in);
}

template struct JsonCompiled<RepairOrder>;
template struct JsonCompiled<Fleet>;
template struct JsonCompiled<CastQueue>;
template struct JsonCompiled<Brain>;

} // namespace saltmarch
