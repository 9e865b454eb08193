/*
 * Instantiates the shot's JSON code once, for the header's extern declaration.
 */
#include "game/saved/saved_shot_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Shot>;

} // namespace saltmarch
