/*
 * Compiles, once for the whole program, the codecs that fleet_task_json.hpp declares extern; a
 * record added there needs its line here to link.
 */
#include "game/saved/fleet_task_json.hpp"

namespace saltmarch {

template struct JsonCompiled<MoveOrder>;
template struct JsonCompiled<DockRec>;
template struct JsonCompiled<DockBlock>;
template struct JsonCompiled<TreasureRec>;
template struct JsonCompiled<TreasureTarget>;
template struct JsonCompiled<TreasureBlock>;
template struct JsonCompiled<AttackBlock>;

} // namespace saltmarch
