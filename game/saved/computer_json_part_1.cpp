// A share of the computer records' codecs, compiled apart so that
// no unit of the build grows too large.

#include "game/saved/computer_json.hpp"

namespace saltmarch {

template struct JsonCompiled<SpellAsk>;
template struct JsonCompiled<Mail>;
template struct JsonCompiled<Flotilla>;

} // namespace saltmarch
