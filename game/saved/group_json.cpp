/*
 * Instantiates the gathering, guard, founding, kept-group and waypoint codecs; those of the attack
 * records are in group_json_part_0.cpp, and none may be defined twice.
 */
#include "game/saved/group_json.hpp"

namespace saltmarch {

template struct JsonCompiled<GatherZone::Deferred>;
template struct JsonCompiled<GatherZone::Escort>;
template struct JsonCompiled<GatherZone>;
template struct JsonCompiled<HumanGuard>;
template struct JsonCompiled<HumanFound>;
template struct JsonCompiled<PlainMove>;
template struct JsonCompiled<HumanGroup>;
template struct JsonCompiled<WaypointMove>;

} // namespace saltmarch
