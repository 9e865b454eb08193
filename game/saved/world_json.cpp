/*
 * Supplies the one compiled copy of the JSON code for each of the twenty world and economy
 * records, in the header's order. Each line answers an extern template there, so a record added to
 * the header needs its line here as well.
 */
#include "game/saved/world_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Sinking>;
template struct JsonCompiled<SinkDrop>;
template struct JsonCompiled<Wind>;
template struct JsonCompiled<Hazard>;
template struct JsonCompiled<Volcano>;
template struct JsonCompiled<HouseFade>;
template struct JsonCompiled<BuildingFire>;
template struct JsonCompiled<Plank>;
template struct JsonCompiled<Party>;
template struct JsonCompiled<Levels>;
template struct JsonCompiled<Stats>;
template struct JsonCompiled<Construction>;
template struct JsonCompiled<Training>;
template struct JsonCompiled<Arming>;
template struct JsonCompiled<ShipOrder>;
template struct JsonCompiled<Batch>;
template struct JsonCompiled<MendingUnit>;
template struct JsonCompiled<UnitMend>;
template struct JsonCompiled<StockRepair>;
template struct JsonCompiled<Towns>;

} // namespace saltmarch
