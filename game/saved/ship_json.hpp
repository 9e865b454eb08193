/*
 * Maps the live `Ship` straight to its JSON form through one table of names and member pointers,
 * with no saved struct in between. The two small specialisations ahead of the table give codecs to
 * member types that need their own, and the included headers supply those for the ship's parts,
 * task and cargo kind. The table drives both directions, so a change to it alters what is written
 * and what can be read back.
 */
#pragma once
// The saved form of a ship: its 73 fields in declaration order. Only the
// ship's class, heading, speed, route, cargo and crew must be given; in the
// array form the cargo kind and the task must stand too, if only as null.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/part_holders_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/saved/ship_parts_json.hpp"
#include "game/saved/task_json.hpp"
#include "game/scene/ship.hpp"

namespace saltmarch {

// Takes everything from `NumberedEnum` and lists no names here, unlike the enumerations with name
// tables. The numeric values of `MoveState` are therefore part of the saved format, and
// renumbering them would change what older saves mean.
template <>
struct JsonEnum<MoveState> : NumberedEnum {};

// Lets a planned route travel as a plain sequence of its elements, through the same `ListOf` that
// serves vectors.
template <>
struct JsonCodec<PlannedRoute> : ListOf<PlannedRoute> {};

// This specialisation and the two above must be seen before anything instantiates the ship's JSON
// code, which is why they stand ahead of the extern declaration at the end.
template <>
struct JsonRecord<Ship> {
    static constexpr std::string_view name = "Ship";
    // Live only, never saved: the key of the picture the ship shows.
    static constexpr std::size_t unsaved = 1;
    // Of the 73 entries, 65 are marked `defaulted`; the eight without the mark are `kind`,
    // `heading`, `speed`, `path`, `cargo`, `cargo_kind`, `task` and `crew`. A new field needs the
    // mark too, or saves written before it would no longer read. Order matters as well, since the
    // array form tells fields apart by position alone: an entry put in the middle shifts all that
    // follow. `heading` and `face` both go through `AsUsize<std::uint8_t>`, with `face` wrapping
    // it in `OptionalOf` because it may hold no value.
    static constexpr auto fields = std::tuple{
        field("kind", &Ship::kind),
        field<AsUsize<std::uint8_t>>("heading", &Ship::heading),
        field("speed", &Ship::speed),
        field("path", &Ship::path),
        field("rotation", &Ship::rotation).defaulted(),
        field("turn_clock", &Ship::turn_clock).defaulted(),
        field("blocked", &Ship::blocked).defaulted(),
        field("priority", &Ship::priority).defaulted(),
        field("patience", &Ship::patience).defaulted(),
        field("order_tag", &Ship::order_tag).defaulted(),
        field("waited", &Ship::waited).defaulted(),
        field("stalled", &Ship::stalled).defaulted(),
        field("remembered", &Ship::remembered).defaulted(),
        field("planned", &Ship::planned).defaulted(),
        field("pending", &Ship::pending).defaulted(),
        field("way", &Ship::way).defaulted(),
        field("way_rest", &Ship::way_rest).defaulted(),
        field("brake", &Ship::brake).defaulted(),
        field("accel", &Ship::accel).defaulted(),
        field("ahead", &Ship::ahead).defaulted(),
        field("move_state", &Ship::move_state).defaulted(),
        field("between", &Ship::between).defaulted(),
        field("entering", &Ship::entering).defaulted(),
        field("goal", &Ship::goal).defaulted(),
        field<OptionalOf<std::uint8_t, AsUsize<std::uint8_t>>>("face", &Ship::face).defaulted(),
        field("furl", &Ship::furl).defaulted(),
        field("rock", &Ship::rock).defaulted(),
        field("rock_back", &Ship::rock_back).defaulted(),
        field("rock_ticks", &Ship::rock_ticks).defaulted(),
        field("rock_clock", &Ship::rock_clock).defaulted(),
        field("cargo", &Ship::cargo),
        field("cargo_kind", &Ship::cargo_kind),
        field("task", &Ship::task),
        field("crew", &Ship::crew),
        field("armour", &Ship::armour).defaulted(),
        field("ram", &Ship::ram).defaulted(),
        field("behaviour", &Ship::behaviour).defaulted(),
        field("home_port", &Ship::home_port).defaulted(),
        field("last_deposit", &Ship::last_deposit).defaulted(),
        field("gathered", &Ship::gathered).defaulted(),
        field("berth_wait", &Ship::berth_wait).defaulted(),
        field("blow", &Ship::blow).defaulted(),
        field("treasures", &Ship::treasures).defaulted(),
        field("magic", &Ship::magic).defaulted(),
        field("heroes", &Ship::heroes).defaulted(),
        field("argo", &Ship::argo).defaulted(),
        field("attack_step", &Ship::attack_step).defaulted(),
        field("experience", &Ship::experience).defaulted(),
        field("conditions", &Ship::conditions).defaulted(),
        field("heal_slots", &Ship::heal_slots).defaulted(),
        field("argus_count", &Ship::argus_count).defaulted(),
        field("grapple", &Ship::grapple).defaulted(),
        field("ram_run", &Ship::ram_run).defaulted(),
        field("ram_hit", &Ship::ram_hit).defaulted(),
        field("load_run", &Ship::load_run).defaulted(),
        field("landing", &Ship::landing).defaulted(),
        field("close_in", &Ship::close_in).defaulted(),
        field("build", &Ship::build).defaulted(),
        field("dock_step", &Ship::dock_step).defaulted(),
        field("slide_end", &Ship::slide_end).defaulted(),
        field("caps", &Ship::caps).defaulted(),
        field("lcg", &Ship::lcg).defaulted(),
        field("hunt", &Ship::hunt).defaulted(),
        field("net_busy", &Ship::net_busy).defaulted(),
        field("hook_busy", &Ship::hook_busy).defaulted(),
        field("closing", &Ship::closing).defaulted(),
        field("attack_plan", &Ship::attack_plan).defaulted(),
        field("ram_wait", &Ship::ram_wait).defaulted(),
        field("board_wait", &Ship::board_wait).defaulted(),
        field("firing", &Ship::firing).defaulted(),
        field("fire_times", &Ship::fire_times).defaulted(),
        field("items_ready", &Ship::items_ready).defaulted(),
        field("positions_ready", &Ship::positions_ready).defaulted(),
    };
};
// Keeps each including file from instantiating this large table's code again; the single
// definition is in the matching source file, and linking fails without it.
extern template struct JsonCompiled<Ship>;

} // namespace saltmarch
