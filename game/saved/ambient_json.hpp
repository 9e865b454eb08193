/*
 * Maps the ambient records to named JSON fields, from single gulls, glints and sheep up to the
 * `SavedAmbient` that gathers them. Each `JsonRecord` pairs a saved key with a member pointer, and
 * `JsonCompiled` is the code built from that table. The key is a string apart from the member's
 * name, so a member can be renamed while the key stays as existing saves have it.
 */
#pragma once
// The saved form of the ambient phases' state.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_ambient.hpp"

namespace saltmarch {

template <>
struct JsonRecord<Gull> {
    static constexpr std::string_view name = "Gull";
    static constexpr auto fields = std::tuple{
        field("flying", &Gull::flying),
        field("heading", &Gull::heading),
        field("steps", &Gull::steps),
        field("wait", &Gull::wait),
        field("x", &Gull::x),
        field("y", &Gull::y),
        field("flight_time", &Gull::flight_time),
    };
};
// Keeps files that include this header from instantiating the code again. A record added here
// needs the matching line in the source file, or the link fails.
extern template struct JsonCompiled<Gull>;

template <>
struct JsonRecord<Glint> {
    static constexpr std::string_view name = "Glint";
    static constexpr auto fields = std::tuple{
        field("active", &Glint::active),
        field("elapsed", &Glint::elapsed),
        field("frame_time", &Glint::frame_time),
        field("x", &Glint::x),
        field("y", &Glint::y),
        field("wait", &Glint::wait),
    };
};
extern template struct JsonCompiled<Glint>;

template <>
struct JsonRecord<FlockSheep> {
    static constexpr std::string_view name = "FlockSheep";
    // None of these fields is marked as defaulted, so a new one added without that mark would not
    // be covered in saves written before it.
    static constexpr auto fields = std::tuple{
        field("col", &FlockSheep::col),
        field("row", &FlockSheep::row),
        field("target_col", &FlockSheep::target_col),
        field("target_row", &FlockSheep::target_row),
        field("heading", &FlockSheep::heading),
        field("frame", &FlockSheep::frame),
        field("x", &FlockSheep::x),
        field("y", &FlockSheep::y),
        field("last", &FlockSheep::last),
        field("idle_at", &FlockSheep::idle_at),
        field("move_at", &FlockSheep::move_at),
        field("moving", &FlockSheep::moving),
    };
};
extern template struct JsonCompiled<FlockSheep>;

template <>
struct JsonRecord<Flock> {
    static constexpr std::string_view name = "Flock";
    // The sheep go through their own record above, which must be declared before this one is
    // compiled.
    static constexpr auto fields = std::tuple{
        field("sheep", &Flock::sheep),
        field("pen", &Flock::pen),
    };
};
extern template struct JsonCompiled<Flock>;

template <>
struct JsonRecord<SavedAmbient> {
    static constexpr std::string_view name = "SavedAmbient";
    // All fields but `gulls` may be left out, so a save that holds just the gulls can still be
    // read.
    static constexpr auto fields = std::tuple{
        field("gulls", &SavedAmbient::gulls),
        field("glints", &SavedAmbient::glints).defaulted(),
        field("flocks", &SavedAmbient::flocks).defaulted(),
        field("wake_accumulator", &SavedAmbient::wake_accumulator).defaulted(),
        field("wake_switch", &SavedAmbient::wake_switch).defaulted(),
        field("sheep_accumulator", &SavedAmbient::sheep_accumulator).defaulted(),
        field("sheep_steps", &SavedAmbient::sheep_steps).defaulted(),
    };
};
extern template struct JsonCompiled<SavedAmbient>;

} // namespace saltmarch
