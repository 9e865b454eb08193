/*
 * Supplies the single compiled copy of the JSON code for each ship record, one line for each
 * extern template in the header. A record declared extern there but missing here would still
 * compile, then could fail at link time.
 */
#include "game/saved/ship_parts_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Crew>;
template struct JsonCompiled<HealSlot>;
template struct JsonCompiled<ShipMagic>;
template struct JsonCompiled<Gathered>;
template struct JsonCompiled<Sale>;
template struct JsonCompiled<Build>;
template struct JsonCompiled<Treasure>;
template struct JsonCompiled<Aim>;
template struct JsonCompiled<Behaviour>;
template struct JsonCompiled<Closing>;
template struct JsonCompiled<RoutePlan>;
template struct JsonCompiled<CloseIn>;
template struct JsonCompiled<Grapple>;
template struct JsonCompiled<RamRun>;
template struct JsonCompiled<RamHit>;
template struct JsonCompiled<LoadRun>;
template struct JsonCompiled<Landing>;
template struct JsonCompiled<Net>;
template struct JsonCompiled<Hunt>;

} // namespace saltmarch
