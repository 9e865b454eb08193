#pragma once
// The variant-key readers of the saved enumerations, one per enumeration:
// positioned just after the opening brace of an object form, each reads the
// key, returns its index in the enumeration's name table and leaves the
// reader after the colon. The declared enumerations use the same reader.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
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
inline JsonResult<std::size_t> read_saved_resource_variant_key(JsonReader& in) {
    return read_variant_key(in, saved_enum_names::resource);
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
// One variant only: success or the error.
inline JsonResult<void> read_saved_plank_activity_variant_key(JsonReader& in) {
    SALTMARCH_CHECK(read_variant_key(in, saved_enum_names::plank_activity));
    return {};
}

} // namespace saltmarch
