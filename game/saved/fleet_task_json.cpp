#include "game/saved/fleet_task_json.hpp"

namespace saltmarch {

namespace {

template <typename T>
JsonResult<T> read_record(JsonReader& in) {
    T value{};
    SALTMARCH_CHECK(JsonCodec<T>::read(in, value));
    return value;
}

} // namespace

void write_move_order(JsonWriter& out, const MoveOrder& order) { JsonCodec<MoveOrder>::write(out, order); }
JsonResult<MoveOrder> read_move_order_fields(JsonReader& in) { return read_record<MoveOrder>(in); }
void write_guard_block(JsonWriter& out, const GuardBlock& block) { JsonCodec<GuardBlock>::write(out, block); }
JsonResult<GuardBlock> read_guard_block_fields(JsonReader& in) { return read_record<GuardBlock>(in); }
void write_found_block(JsonWriter& out, const FoundBlock& block) { JsonCodec<FoundBlock>::write(out, block); }
JsonResult<FoundBlock> read_found_block_fields(JsonReader& in) { return read_record<FoundBlock>(in); }

} // namespace saltmarch
