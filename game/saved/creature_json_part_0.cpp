// A share of the creature records' codecs, compiled apart so that
// no unit of the build grows too large.

#include "game/saved/creature_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Walker>;
template struct JsonCompiled<Jam>;
template struct JsonCompiled<Lair>;
template struct JsonCompiled<Flyer>;
template struct JsonCompiled<Nest>;
template struct JsonCompiled<Leviathan>;
template struct JsonCompiled<Prey>;

} // namespace saltmarch
