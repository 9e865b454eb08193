#pragma once
// The saved form of who runs a gathering zone: {"Human":serial},
// {"Brain":fleet} or {"Computer":[side,flotilla]}.

#include "game/saved/json_record.hpp"
#include "game/saved/tagged_json.hpp"
#include "game/scene/job.hpp"

namespace saltmarch {

template <>
struct JsonEnum<decltype(ZoneGroup::value)> {
    static constexpr std::string_view name = "ZoneGroup";
    static constexpr auto variants = std::tuple{
        newtype_variant("Human", &ZoneGroup::Human::serial),
        newtype_variant("Brain", &ZoneGroup::Brain::fleet),
        tuple_variant("Computer", &ZoneGroup::Computer::side, &ZoneGroup::Computer::flotilla),
    };
};

} // namespace saltmarch
