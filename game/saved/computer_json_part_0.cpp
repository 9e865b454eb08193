// A share of the computer records' codecs, compiled apart so that
// no unit of the build grows too large.

#include "game/saved/computer_json.hpp"

namespace saltmarch {

template struct JsonCompiled<AgendaEntry>;
template struct JsonCompiled<TownOrder>;
template struct JsonCompiled<LandFleet>;
template struct JsonCompiled<ComputerBase>;
template struct JsonCompiled<ComputerRequest>;

} // namespace saltmarch
