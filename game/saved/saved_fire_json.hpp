#pragma once
// The saved form of the fires on ships and of the settlement-fortress links.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_fire.hpp"

namespace saltmarch {

template <>
struct JsonRecord<ShipFire> {
    // The name the saved game's messages have always given the record.
    static constexpr std::string_view name = "SavedFire";
    static constexpr auto fields = std::tuple{
        field("ship", &ShipFire::ship),
        field("size", &ShipFire::size),
        field<AsU64>("frame", &ShipFire::frame),
        field("time", &ShipFire::time).defaulted(),
    };
};
extern template struct JsonCompiled<ShipFire>;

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
