#pragma once
// The saved form of a shot in flight.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_shot.hpp"

namespace saltmarch {

template <>
struct JsonRecord<SavedShot> {
    static constexpr std::string_view name = "SavedShot";
    static constexpr auto fields = std::tuple{
        field("letter", &SavedShot::letter),
        field("variant", &SavedShot::variant),
        field("from", &SavedShot::from),
        field("to", &SavedShot::to),
        field("target", &SavedShot::target),
        field("strikes", &SavedShot::strikes),
        field("damage", &SavedShot::damage),
        field("wounds", &SavedShot::wounds),
        field("wear", &SavedShot::wear).defaulted(),
        field("item", &SavedShot::item).defaulted(),
        field("flaming", &SavedShot::flaming).defaulted(),
        field("age", &SavedShot::age),
        field("flight", &SavedShot::flight),
        field("apex", &SavedShot::apex),
        field("rope", &SavedShot::rope).defaulted(),
        field("shooter", &SavedShot::shooter).defaulted(),
        field("by", &SavedShot::by).defaulted(),
        field("volcanic", &SavedShot::volcanic).defaulted(),
        field("trail", &SavedShot::trail).defaulted(),
    };
};
extern template struct JsonCompiled<SavedShot>;

} // namespace saltmarch
