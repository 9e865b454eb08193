/*
 * Describes the saved form of a script's brain in two ways. Small entries are `JsonTuple`s, listed
 * by member alone, while the fleets, repair orders, spell queues and the brain itself are
 * `JsonRecord`s with named fields. Marks on the fields carry the compatibility rules: a defaulted
 * one may be missing, and one marked as not written is read but left out of new saves. Members
 * that need a form of their own name a codec.
 */
#pragma once
// The saved form of the mission script's brain, its fleets and their orders,
// and the spell queues older saves hold.

#include "game/json/json_record.hpp"
#include "game/saved/computer_json.hpp"
#include "game/saved/fleet_task_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/job_json.hpp"
#include "game/scene/script/brain.hpp"

#include <string_view>
#include <tuple>

namespace saltmarch {

template <>
struct JsonTuple<FleetShipAsk> {
    // No keys are given, so position alone tells the values apart: swapping the two members would
    // still read old saves but put the fleet number in `code`.
    static constexpr auto members = std::tuple{&FleetShipAsk::fleet, &FleetShipAsk::code};
};

template <>
struct JsonTuple<FleetShipBuild> {
    // The fleet comes last here, though it is first in `FleetShipAsk`. Yard 4, code 2 and fleet 1
    // go in the order 4, 2, 1.
    static constexpr auto members =
        std::tuple{&FleetShipBuild::yard, &FleetShipBuild::code, &FleetShipBuild::fleet};
};

template <>
struct JsonTuple<FleetNotice> {
    static constexpr auto members =
        std::tuple{&FleetNotice::ship, &FleetNotice::code, &FleetNotice::parameter};
};

template <>
struct JsonTuple<CastTry> {
    // An ask is kept together with its count of tries, in that order.
    static constexpr auto members = std::tuple{&CastTry::ask, &CastTry::tries};
};

template <>
struct JsonRecord<RepairOrder> {
    static constexpr std::string_view name = "RepairOrder";
    // This table has to precede `Fleet`, whose `repair` field holds such an order.
    static constexpr auto fields = std::tuple{
        field("dock", &RepairOrder::dock),
        field("yard", &RepairOrder::yard),
        field("elapsed", &RepairOrder::elapsed),
        field("mended", &RepairOrder::mended),
    };
};
extern template struct JsonCompiled<RepairOrder>;

// `area` and `paused_at` may be left out of the object form only; the
// sixteen fields from `attacked_by` on (but `vars`) may be left out of both.
template <>
struct JsonRecord<Fleet> {
    static constexpr std::string_view name = "Fleet";
    // Both rectangles go through `RectCodec`, `area` wrapped in `OptionalOf` because it may hold
    // none, so the two share one form. `vars` stands among the defaulted fields without being one
    // itself. Keep the order of the list, since the saved form that is not an object has no keys
    // to go by.
    static constexpr auto fields = std::tuple{
        field("ships", &Fleet::ships),
        field("state", &Fleet::state),
        field("previous", &Fleet::previous),
        field("started", &Fleet::started),
        field("since", &Fleet::since),
        field<OptionalOf<CellRect, RectCodec>>("area", &Fleet::area),
        field("point", &Fleet::point),
        field("paused_at", &Fleet::paused_at),
        field("attacked_by", &Fleet::attacked_by).defaulted(),
        field<RectCodec>("last_area", &Fleet::last_area).defaulted(),
        field("vars", &Fleet::vars),
        field("repair", &Fleet::repair).defaulted(),
        field("joined", &Fleet::joined).defaulted(),
        field("move_order", &Fleet::move_order).defaulted(),
        field("elapsed", &Fleet::elapsed).defaulted(),
        field("span", &Fleet::span).defaulted(),
        field("behaviour", &Fleet::behaviour).defaulted(),
        field("block", &Fleet::block).defaulted(),
        field("founding", &Fleet::founding).defaulted(),
        field("treasure", &Fleet::treasure).defaulted(),
        field("notices", &Fleet::notices).defaulted(),
        field("attack", &Fleet::attack).defaulted(),
        field("ordered", &Fleet::ordered).defaulted(),
        field("build", &Fleet::build).defaulted(),
        field("player", &Fleet::player).defaulted(),
    };
};
extern template struct JsonCompiled<Fleet>;

template <>
struct JsonRecord<CastQueue> {
    static constexpr std::string_view name = "CastQueue";
    // `Brain` reads these queues through `casts` but does not write them, so this table serves
    // saves that already hold them and its keys must stay as they are.
    static constexpr auto fields = std::tuple{
        field("last", &CastQueue::last),
        field("started", &CastQueue::started),
        field("woken", &CastQueue::woken),
        field("entries", &CastQueue::entries),
    };
};
extern template struct JsonCompiled<CastQueue>;

template <>
struct JsonRecord<Brain> {
    static constexpr std::string_view name = "Brain";
    // `jobs` and `casts` are read and not written, so loading a save and saving it again drops
    // them from the file; whatever needs them has to use them after loading. `layout` records
    // which numbering of the fleets the save uses, and `upgrade_brain_layout` compares it to
    // decide whether fleets must be inserted.
    static constexpr auto fields = std::tuple{
        field("mission", &Brain::mission),
        field("tick", &Brain::tick),
        field("fleets", &Brain::fleets),
        field("requests", &Brain::requests),
        field("building", &Brain::building),
        field("served", &Brain::served).defaulted(),
        field("difficulty", &Brain::difficulty).defaulted(),
        field("jobs", &Brain::jobs).not_written(),
        field("casts", &Brain::casts).not_written(),
        field("lands", &Brain::lands).defaulted(),
        field("side", &Brain::side).defaulted(),
        field("watch", &Brain::watch).defaulted(),
        field("joined", &Brain::joined).defaulted(),
        field("argus_came", &Brain::argus_came).defaulted(),
        field("gone", &Brain::gone).defaulted(),
        field("landed", &Brain::landed).defaulted(),
        field("yards", &Brain::yards).defaulted(),
        field("rng", &Brain::rng).defaulted(),
        field("fleet_rng", &Brain::fleet_rng).defaulted(),
        field("layout", &Brain::layout).defaulted(),
        field("fields", &Brain::fields).defaulted(),
    };
};
extern template struct JsonCompiled<Brain>;

} // namespace saltmarch
