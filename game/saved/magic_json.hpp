/*
 * Ties each JSON key of a Magic to the member it is read into and written from. Four fields are
 * marked defaulted; `known` and `learning` are not.
 */
#pragma once
// The saved form of a side's spell state.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/combat/magic.hpp"

#include <string_view>
#include <tuple>

namespace saltmarch {

template <>
struct JsonRecord<Magic> {
    static constexpr std::string_view name = "Magic";
    static constexpr auto fields = std::tuple{
        field("known", &Magic::known),
        field("learning", &Magic::learning),
        field("flame_brew", &Magic::flame_brew).defaulted(),
        field("flames", &Magic::flames).defaulted(),
        field("at", &Magic::at).defaulted(),
        field("flame_at", &Magic::flame_at).defaulted(),
    };
};
// Keeps including files from instantiating this themselves; magic_json.cpp must supply the
// definition.
extern template struct JsonCompiled<Magic>;

} // namespace saltmarch
