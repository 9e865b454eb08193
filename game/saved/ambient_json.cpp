/*
 * Holds the explicit instantiations that match the extern declarations of the ambient records'
 * header.
 */
#include "game/saved/ambient_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Gull>;
template struct JsonCompiled<Glint>;
template struct JsonCompiled<FlockSheep>;
template struct JsonCompiled<Flock>;
template struct JsonCompiled<SavedAmbient>;

} // namespace saltmarch
