/*
 * Compiles the codecs of the sea monster, chest, siren, gorgon, charm and castle.
 */
#include "game/saved/creature_json.hpp"

namespace saltmarch {

template struct JsonCompiled<SeaMonster>;
template struct JsonCompiled<Chest>;
template struct JsonCompiled<Siren>;
template struct JsonCompiled<Gorgon>;
template struct JsonCompiled<Charm>;
template struct JsonCompiled<Castle>;

} // namespace saltmarch
