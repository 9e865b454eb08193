/*
 * Describes a shot to the JSON layer as a table that pairs each saved name with a member of the
 * live `Shot`, so there is no separate saved struct to keep in step.
 */
#pragma once
// The saved form of a shot in flight.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_shot.hpp"

namespace saltmarch {

template <>
struct JsonRecord<Shot> {
    // The name the saved game's messages have always given the record.
    static constexpr std::string_view name = "SavedShot";
    // Eleven fields must be given and the eight marked `defaulted` may be missing, so a save
    // without `wear` or `trail` still reads. The quoted names are the saved format: renaming a
    // member is harmless, renaming its string is not.
    static constexpr auto fields = std::tuple{
        field("letter", &Shot::letter),
        field("variant", &Shot::variant),
        field("from", &Shot::from),
        field("to", &Shot::to),
        field("target", &Shot::target),
        field("strikes", &Shot::strikes),
        field("damage", &Shot::damage),
        field("wounds", &Shot::wounds),
        field("wear", &Shot::wear).defaulted(),
        field("item", &Shot::item).defaulted(),
        field("flaming", &Shot::flaming).defaulted(),
        field("age", &Shot::age),
        field("flight", &Shot::flight),
        field("apex", &Shot::apex),
        field("rope", &Shot::rope).defaulted(),
        field("shooter", &Shot::shooter).defaulted(),
        field("by", &Shot::by).defaulted(),
        field("volcanic", &Shot::volcanic).defaulted(),
        field("trail", &Shot::trail).defaulted(),
    };
};
extern template struct JsonCompiled<Shot>;

} // namespace saltmarch
