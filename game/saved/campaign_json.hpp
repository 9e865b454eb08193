/*
 * Maps a report body, the carry inside it and the Carried record to JSON keys through tables of
 * member pointers. Each table is followed by an extern template line, so units including this
 * header link to the codec compiled in the .cpp file instead of building their own. An extern line
 * with no matching definition there fails at link time.
 */
#pragma once
// The campaign report's records declared to the record engine.

#include "game/json/json_record.hpp"
#include "game/saved/combatant_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/report_body.hpp"
#include "game/saved/ship_json.hpp"
#include "game/saved/world_json.hpp"

namespace saltmarch {

template <>
struct JsonRecord<Carried> {
    static constexpr std::string_view name = "Carried";
    // The key for class_id is "class", which C++ reserves as a keyword and so could not name the
    // member.
    static constexpr auto fields = std::tuple{
        field("class", &Carried::class_id), field("cell", &Carried::cell),
        field("facing", &Carried::facing),  field("ship", &Carried::ship),
        field("combat", &Carried::combat),  field("treasures", &Carried::treasures),
    };
};
extern template struct JsonCompiled<Carried>;

template <>
struct JsonRecord<Carry> {
    static constexpr std::string_view name = "Carry";
    // score names the AsU64 codec explicitly; the other fields take whatever codec their member
    // type has.
    static constexpr auto fields = std::tuple{
        field("levels", &Carry::levels),   field("magic", &Carry::magic),
        field("permits", &Carry::permits), field<AsU64>("score", &Carry::score),
        field("objects", &Carry::objects), field("heroes", &Carry::heroes),
    };
};
extern template struct JsonCompiled<Carry>;

template <>
struct JsonRecord<ReportBody> {
    static constexpr std::string_view name = "ReportBody";
    static constexpr auto fields = std::tuple{
        field("mission", &ReportBody::mission),
        field("carry", &ReportBody::carry),
    };
};
extern template struct JsonCompiled<ReportBody>;

} // namespace saltmarch
