/*
 * Holds the four records' explicit instantiations; the tuple forms have none.
 */
#include "game/saved/brain_json.hpp"

namespace saltmarch {

template struct JsonCompiled<RepairOrder>;
template struct JsonCompiled<Fleet>;
template struct JsonCompiled<CastQueue>;
template struct JsonCompiled<Brain>;

} // namespace saltmarch
