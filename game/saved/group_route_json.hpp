#pragma once
// The saved form of the pieces every group command carries: its route with
// each ship's progress, its notices and its target filter. The route's
// waypoint flags are screen state and stay out of the saved game.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

namespace saltmarch {

template <>
struct JsonRecord<Progress> {
    static constexpr std::string_view name = "Progress";
    static constexpr auto fields = std::tuple{
        field("ship", &Progress::ship),
        field("dir", &Progress::dir),
        field("at", &Progress::at),
    };
};
extern template struct JsonCompiled<Progress>;

template <>
struct JsonRecord<Route> {
    static constexpr std::string_view name = "Route";
    static constexpr auto fields = std::tuple{
        field("count", &Route::count),
        field("waypoints", &Route::waypoints),
        field("progress", &Route::progress),
        field("numbers", &Route::numbers).defaulted(),
    };
};
extern template struct JsonCompiled<Route>;

template <>
struct JsonRecord<Notice> {
    static constexpr std::string_view name = "Notice";
    static constexpr auto fields = std::tuple{
        field("code", &Notice::code),
        field("tick", &Notice::tick),
        field("ship", &Notice::ship),
        field("class", &Notice::class_),
    };
};
extern template struct JsonCompiled<Notice>;

// [players,classes,third]
template <>
struct JsonTuple<TargetFilter> {
    static constexpr auto members =
        std::tuple{&TargetFilter::players, &TargetFilter::classes, &TargetFilter::third};
};

} // namespace saltmarch
