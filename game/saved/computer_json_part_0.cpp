// A share of the computer records' codecs, compiled apart so that
// no unit of the build grows too large.

#include "game/json/read_value.hpp"
#include "game/saved/computer_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Entry>;
template struct JsonCompiled<TownOrder>;
template struct JsonCompiled<LandFleet>;
template struct JsonCompiled<Base>;
template struct JsonCompiled<Request>;

} // namespace saltmarch
