// A share of the group records' codecs, compiled apart so that
// no unit of the build grows too large.

#include "game/saved/group_json.hpp"

namespace saltmarch {

template struct JsonCompiled<HumanAttack::Target>;
template struct JsonCompiled<HumanAttack::Slot>;
template struct JsonCompiled<HumanAttack>;
template struct JsonCompiled<FleetAttack::Queued>;
template struct JsonCompiled<FleetAttack::Held>;
template struct JsonCompiled<FleetAttack>;

} // namespace saltmarch
