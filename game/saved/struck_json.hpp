#pragma once
// The saved form of a hit waiting for a walking creature: "Death" or
// {"Blow":{"points":p,"by":[nation,player]}}, `by` null when no side struck.

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/creatures/struck.hpp"

namespace saltmarch {

template <>
struct JsonEnum<decltype(Struck::value)> {
    static constexpr std::string_view name = "Struck";
    static constexpr auto variants = std::tuple{
        struct_variant("Blow", field("points", &Struck::Blow::points),
                       field("by", &Struck::Blow::by)),
        unit_variant<Struck::Death>("Death"),
    };
};
extern template struct JsonCompiled<decltype(Struck::value)>;

} // namespace saltmarch
