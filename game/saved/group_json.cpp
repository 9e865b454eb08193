#include "game/saved/group_json.hpp"

namespace saltmarch {

template struct JsonCompiled<HumanAttack::Target>;
template struct JsonCompiled<HumanAttack::Slot>;
template struct JsonCompiled<HumanAttack>;
template struct JsonCompiled<FleetAttack::Queued>;
template struct JsonCompiled<FleetAttack::Held>;
template struct JsonCompiled<FleetAttack>;
template struct JsonCompiled<GatherZone::Deferred>;
template struct JsonCompiled<GatherZone::Escort>;
template struct JsonCompiled<GatherZone>;
template struct JsonCompiled<HumanGuard>;
template struct JsonCompiled<HumanFound>;
template struct JsonCompiled<PlainMove>;
template struct JsonCompiled<HumanGroup>;
template struct JsonCompiled<WaypointMove>;

} // namespace saltmarch
