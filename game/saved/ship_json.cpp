/*
 * Instantiates the ship's JSON code once, for the header's extern declaration.
 */
#include "game/saved/ship_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Ship>;

} // namespace saltmarch
