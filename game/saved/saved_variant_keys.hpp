#pragma once
// The variant-key readers of the saved enumerations, one per enumeration:
// positioned just after the opening brace of an object form, each reads the
// key, returns its index in the enumeration's name table and leaves the
// reader after the colon. The declared enumerations use the same reader.

#include "game/json/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"

#include <cstddef>

namespace saltmarch {

inline JsonResult<std::size_t> read_saved_spell_kind_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::spell_kind);
}
inline JsonResult<std::size_t> read_saved_temple_kind_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::temple_kind);
}
inline JsonResult<std::size_t> read_saved_outcome_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::outcome);
}
inline JsonResult<std::size_t> read_saved_upgrade_kind_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::upgrade_kind);
}
inline JsonResult<std::size_t> read_saved_resource_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::resource);
}
inline JsonResult<std::size_t> read_saved_task_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::task);
}
inline JsonResult<std::size_t> read_saved_gather_phase_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::gather_phase);
}
inline JsonResult<std::size_t> read_saved_grapple_stage_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::grapple_stage);
}
inline JsonResult<std::size_t> read_saved_load_run_stage_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::load_run_stage);
}
inline JsonResult<std::size_t> read_saved_hook_flight_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::hook_flight);
}
inline JsonResult<std::size_t> read_saved_ram_stage_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::ram_stage);
}
inline JsonResult<std::size_t> read_saved_cargo_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::cargo);
}
inline JsonResult<std::size_t> read_saved_brain_job_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::brain_job);
}
inline JsonResult<std::size_t> read_saved_tick_order_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::tick_order);
}
inline JsonResult<std::size_t> read_saved_order_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::order);
}
inline JsonResult<std::size_t> read_saved_hero_place_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::hero_place);
}
inline JsonResult<std::size_t> read_saved_zone_group_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::zone_group);
}
// One variant only: success or the error.
inline JsonResult<void> read_saved_plank_activity_variant_key(JsonReader& in) {
    SALTMARCH_CHECK(read_variant_key(in, saved_enum_names::plank_activity));
    return {};
}
inline JsonResult<std::size_t> read_saved_struck_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::struck);
}
inline JsonResult<std::size_t> read_saved_job_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::job);
}
inline JsonResult<std::size_t> read_saved_part_op_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::part_op);
}
inline JsonResult<std::size_t> read_saved_part_after_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::part_after);
}
inline JsonResult<std::size_t> read_saved_fleet_order_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::fleet_order);
}

} // namespace saltmarch
