/*
 * Describes each record once, as a list of keys and member pointers from which JsonCompiled makes
 * the codec. The order of a list is part of the saved form, because a record can also be read from
 * an array, where a field is known only by its place. The enumerations stand ahead of the records,
 * since C++ wants a specialization declared before anything instantiates it. The extern lines
 * spare each including unit from compiling the codecs again.
 */
#pragma once
// The saved form of the fleet-task blocks that computer flotillas, mission
// fleets and the human player's group commands share, and of their moves.

#include "game/json/json_record.hpp"
#include "game/saved/found_block_json.hpp"
#include "game/saved/guard_block_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/computer/attack_block.hpp"
#include "game/scene/computer/dock_block.hpp"
#include "game/scene/computer/move_order.hpp"
#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/guard_block.hpp"

#include <string_view>
#include <tuple>

namespace saltmarch {

// Rectangles are tuples in the saved form ("a tuple of size 4").
using RectCodec = AsTuple<CellRect>;

// As tol comes last and is defaulted, an array of two entries, [to, slots], still reads, and tol
// takes its default.
template <>
struct JsonRecord<MoveOrder> {
    static constexpr std::string_view name = "MoveOrder";
    static constexpr auto fields = std::tuple{
        field("to", &MoveOrder::to),
        field("slots", &MoveOrder::slots),
        field("tol", &MoveOrder::tol).defaulted(),
    };
};
extern template struct JsonCompiled<MoveOrder>;

// These enumerations list no names of their own; their saved form comes wholly from the
// NumberedEnum base.
template <>
struct JsonEnum<DockShipState> : NumberedEnum {};
template <>
struct JsonEnum<DockMode> : NumberedEnum {};
template <>
struct JsonEnum<HuntState> : NumberedEnum {};
template <>
struct JsonEnum<HuntStatus> : NumberedEnum {};

template <>
struct JsonRecord<DockRec> {
    static constexpr std::string_view name = "DockRec";
    static constexpr auto fields = std::tuple{
        field("ship", &DockRec::ship), field("dock", &DockRec::dock),
        field("cell", &DockRec::cell), field("x", &DockRec::x),
        field("y", &DockRec::y),       field("state", &DockRec::state),
    };
};
extern template struct JsonCompiled<DockRec>;

// The area goes through RectCodec and is written as x, y, width, height: a box at x 3, y 4, ten
// wide and five high becomes [3,4,10,5].
template <>
struct JsonRecord<DockBlock> {
    static constexpr std::string_view name = "DockBlock";
    static constexpr auto fields = std::tuple{
        field("dock", &DockBlock::dock),   field("berth", &DockBlock::berth),
        field("hand", &DockBlock::hand),   field<RectCodec>("area", &DockBlock::area),
        field("mode", &DockBlock::mode),   field("ships", &DockBlock::ships),
        field("docks", &DockBlock::docks),
    };
};
extern template struct JsonCompiled<DockBlock>;

// Here x and y come before cell, while DockRec has them after it, so the places in one record's
// array say nothing about the other's.
template <>
struct JsonRecord<TreasureRec> {
    static constexpr std::string_view name = "TreasureRec";
    static constexpr auto fields = std::tuple{
        field("ship", &TreasureRec::ship), field("x", &TreasureRec::x),
        field("y", &TreasureRec::y),       field("target", &TreasureRec::target),
        field("cell", &TreasureRec::cell), field("state", &TreasureRec::state),
        field("kind", &TreasureRec::kind),
    };
};
extern template struct JsonCompiled<TreasureRec>;

template <>
struct JsonRecord<TreasureTarget> {
    static constexpr std::string_view name = "TreasureTarget";
    static constexpr auto fields = std::tuple{
        field("id", &TreasureTarget::id),
        field("kind", &TreasureTarget::kind),
        field("cell", &TreasureTarget::cell),
    };
};
extern template struct JsonCompiled<TreasureTarget>;

// The two defaulted fields close the list, so an array may stop after targets (five entries) or
// after ports (six). An array that gives manager must still hold a place for ports before it.
template <>
struct JsonRecord<TreasureBlock> {
    static constexpr std::string_view name = "TreasureBlock";
    static constexpr auto fields = std::tuple{
        field<RectCodec>("area", &TreasureBlock::area),
        field("kinds", &TreasureBlock::kinds),
        field("status", &TreasureBlock::status),
        field("ships", &TreasureBlock::ships),
        field("targets", &TreasureBlock::targets),
        field("ports", &TreasureBlock::ports).defaulted(),
        field("manager", &TreasureBlock::manager).defaulted(),
    };
};
extern template struct JsonCompiled<TreasureBlock>;

// No field is defaulted, so an array needs a place for all four; one that stops after flags is too
// short.
template <>
struct JsonRecord<AttackBlock> {
    static constexpr std::string_view name = "AttackBlock";
    static constexpr auto fields = std::tuple{
        field<RectCodec>("area", &AttackBlock::area),
        field("target", &AttackBlock::target),
        field("flags", &AttackBlock::flags),
        field("freed", &AttackBlock::freed),
    };
};
extern template struct JsonCompiled<AttackBlock>;

} // namespace saltmarch
