#include "game/saved/creature_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Walker>;
template struct JsonCompiled<Jam>;
template struct JsonCompiled<Lair>;
template struct JsonCompiled<Flyer>;
template struct JsonCompiled<Nest>;
template struct JsonCompiled<Leviathan>;
template struct JsonCompiled<Prey>;
template struct JsonCompiled<SeaMonster>;
template struct JsonCompiled<Chest>;
template struct JsonCompiled<Siren>;
template struct JsonCompiled<Gorgon>;
template struct JsonCompiled<Charm>;
template struct JsonCompiled<Castle>;

} // namespace saltmarch
