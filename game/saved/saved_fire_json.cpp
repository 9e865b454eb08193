/*
 * Instantiates the JSON code for ship fires and load links once, for the header's extern
 * declarations.
 */
#include "game/saved/saved_fire_json.hpp"

namespace saltmarch {

template struct JsonCompiled<ShipFire>;
template struct JsonCompiled<LoadLink>;

} // namespace saltmarch
