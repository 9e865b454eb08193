#include "game/saved/fleet_task_json.hpp"

#include "game/json/read_value.hpp"

namespace saltmarch {

void write_move_order(JsonWriter& out, const MoveOrder& order) {
    JsonCodec<MoveOrder>::write(out, order);
}
JsonResult<MoveOrder> read_move_order_fields(JsonReader& in) {
    return read_value<MoveOrder>(in);
}
void write_guard_block(JsonWriter& out, const GuardBlock& block) {
    JsonCodec<GuardBlock>::write(out, block);
}
JsonResult<GuardBlock> read_guard_block_fields(JsonReader& in) {
    return read_value<GuardBlock>(in);
}
void write_found_block(JsonWriter& out, const FoundBlock& block) {
    JsonCodec<FoundBlock>::write(out, block);
}
JsonResult<FoundBlock> read_found_block_fields(JsonReader& in) {
    return read_value<FoundBlock>(in);
}

template struct JsonCompiled<MoveOrder>;
template struct JsonCompiled<DockRec>;
template struct JsonCompiled<DockBlock>;
template struct JsonCompiled<TreasureRec>;
template struct JsonCompiled<TreasureTarget>;
template struct JsonCompiled<TreasureBlock>;
template struct JsonCompiled<AttackBlock>;

} // namespace saltmarch
