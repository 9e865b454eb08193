#pragma once
// The saved form of the resources: their variant names.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/resource.hpp"

namespace saltmarch {

template <>
struct JsonEnum<Resource> {
    static constexpr std::string_view name = "Resource";
    static constexpr auto names = saved_enum_names::resource;
};

} // namespace saltmarch
