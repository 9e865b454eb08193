/*
 * Holds the explicit instantiations for the three battle records declared in the header.
 */
#include "game/saved/battle_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Fireball>;
template struct JsonCompiled<Wizard>;
template struct JsonCompiled<Battle>;

} // namespace saltmarch
