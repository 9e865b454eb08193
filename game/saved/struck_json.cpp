/*
 * Holds the one compiled copy of the struck-hit JSON code.
 */
#include "game/saved/struck_json.hpp"

namespace saltmarch {

template struct JsonCompiled<decltype(Struck::value)>;

} // namespace saltmarch
