#pragma once
// The saved form of the fires on ships and of the settlement-fortress links.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_fire.hpp"

namespace saltmarch {

template <>
struct JsonRecord<SavedFire> {
    static constexpr std::string_view name = "SavedFire";
    static constexpr auto fields = std::tuple{
        field("ship", &SavedFire::ship),
        field("size", &SavedFire::size),
        field<AsU64>("frame", &SavedFire::frame),
        field("time", &SavedFire::time).defaulted(),
    };
};
extern template struct JsonCompiled<SavedFire>;

template <>
struct JsonRecord<LoadLink> {
    static constexpr std::string_view name = "LoadLink";
    static constexpr auto fields = std::tuple{
        field("ship", &LoadLink::ship),
        field("other", &LoadLink::other),
    };
};
extern template struct JsonCompiled<LoadLink>;

} // namespace saltmarch
