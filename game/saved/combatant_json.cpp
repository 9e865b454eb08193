/*
 * Compiles the combat codecs here so that including units need not.
 */
#include "game/saved/combatant_json.hpp"

namespace saltmarch {

template struct JsonCompiled<FortMasks>;
template struct JsonCompiled<FortFire>;
template struct JsonCompiled<Combatant>;

} // namespace saltmarch
