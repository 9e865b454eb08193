/*
 * Defines each order as a plain value record and gathers the records into one std::variant, which
 * Order wraps. A caller fills in a record and converts it to Order; the variant's index then tells
 * which kind it is and so which fields can be read. The records only hold and compare data:
 * nothing here checks that an id exists, that a position lies on the map or that a number is in
 * range. Several kinds have identical fields, so only the kind separates their meanings.
 */
#pragma once
// A player's command: the one way a player, a computer opponent or a script
// changes the game, and the unit that multiplayer sends. The variant index is
// the order's kind on the wire and in saved games, so the order of the
// variants below is part of both formats.
//
// Points (`a`, `b`, and `x`/`y` of Move, MoveKeep, Waypoint and Scout) are map
// pixels; `cx`/`cy` and the `x`/`y` of the group moves are map cells.

#include "game/scene/cargo.hpp"
#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace saltmarch {

// The variants live outside `Order` and are named into it below: nested
// structs with default member initialisers are not yet default-constructible
// inside the class that holds the std::variant of them. Every scene
// enumeration with data is laid out this way.
namespace order_variants {

// First in the variant, which also makes it what a default-made Order holds. An order left at its
// defaults therefore looks like a Move that names no ship.
struct Move {
    ObjectId ship = no_object;
    float x = 0;
    float y = 0;
    bool operator==(const Move&) const = default;
};

// Has the same fields as Move, Waypoint and Scout. Only the type tells the four apart, so code
// that carries the fields over from one to another changes the order's meaning by the type it
// picks.
struct MoveKeep {
    ObjectId ship = no_object;
    float x = 0;
    float y = 0;
    bool operator==(const MoveKeep&) const = default;
};

struct Waypoint {
    ObjectId ship = no_object;
    float x = 0;
    float y = 0;
    bool operator==(const Waypoint&) const = default;
};

struct Stop {
    ObjectId id = no_object;
    bool operator==(const Stop&) const = default;
};

// The list is kept as given: nothing here sorts it, drops duplicates or refuses an empty one.
// Comparison goes element by element, so ships {3, 5} and {5, 3} make unequal orders.
struct KeepGroup {
    std::vector<ObjectId> ships;
    bool operator==(const KeepGroup&) const = default;
};

struct NewGroup {
    std::vector<ObjectId> ships;
    bool operator==(const NewGroup&) const = default;
};

// `member` comes before `ship` and both have the same type, so swapping them in a positional
// initialiser still compiles. Ids 7 and 9, given in that order, make 7 the member and 9 the ship.
struct JoinGroup {
    ObjectId member = no_object;
    ObjectId ship = no_object;
    bool operator==(const JoinGroup&) const = default;
};

struct LeaveGroup {
    ObjectId ship = no_object;
    bool operator==(const LeaveGroup&) const = default;
};

// Names neither an object nor a player, so whose setting it concerns has to be known from outside
// the record.
struct DefaultArming {
    bool on = false;
    bool operator==(const DefaultArming&) const = default;
};

struct Attack {
    ObjectId ship = no_object;
    ObjectId target = no_object;
    bool operator==(const Attack&) const = default;
};

// With `board` false this holds no more than an Attack on the same target does, yet the two never
// compare equal as orders, because their kinds differ.
struct Close {
    ObjectId ship = no_object;
    ObjectId target = no_object;
    bool board = false;
    bool operator==(const Close&) const = default;
};

struct Behaviour {
    ObjectId ship = no_object;
    std::uint8_t command = 0;
    bool operator==(const Behaviour&) const = default;
};

// Where Behaviour has a single command byte, this has a byte and three 32-bit words. The words
// share a type, so a positional initialiser must keep to players, classes, third; a mix-up would
// compile.
struct BehaviourCommand {
    ObjectId ship = no_object;
    std::uint8_t sub = 0;
    std::uint32_t players = 0;
    std::uint32_t classes = 0;
    std::uint32_t third = 0;
    bool operator==(const BehaviourCommand&) const = default;
};

struct Scout {
    ObjectId ship = no_object;
    float x = 0;
    float y = 0;
    bool operator==(const Scout&) const = default;
};

// The position is in whole cells, unlike the float pixels of Scout, so a pixel position has to be
// converted before it is stored here.
struct Patrol {
    std::vector<ObjectId> ships;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Patrol&) const = default;
};

// Nothing puts the two points in order, so a reader can't assume which one has the smaller
// coordinates. The same pair swapped makes an unequal order.
struct Zone {
    ObjectId ship = no_object;
    Point a{};
    Point b{};
    bool attack = false;
    bool operator==(const Zone&) const = default;
};

struct GatherZone {
    ObjectId ship = no_object;
    Point a{};
    Point b{};
    // No value here means "unset": a default-made record already names Amber, so a caller that
    // wants another resource has to say so.
    Resource resource = Resource::Amber;
    bool operator==(const GatherZone&) const = default;
};

struct Convoy {
    ObjectId ship = no_object;
    Point a{};
    Point b{};
    bool operator==(const Convoy&) const = default;
};

// `prio`, `port` and `keys` take the defaults that a record leaving them out
// reads as.
struct Unload {
    ObjectId ship = no_object;
    ObjectId port = no_object;
    // The default is not zero, so a zeroed field and one left out differ: Unload{} has 75, and a
    // stored 0 stays 0.
    std::uint8_t prio = 75;
    bool operator==(const Unload&) const = default;
};

struct Gather {
    ObjectId ship = no_object;
    ObjectId deposit = no_object;
    // Once read, a port left out and a port written as no_object are the same value and can't be
    // told apart.
    ObjectId port = no_object;
    bool operator==(const Gather&) const = default;
};

struct ZoneWaypoint {
    std::vector<ObjectId> ships;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ZoneWaypoint&) const = default;
};

struct ShiftMove {
    std::vector<ObjectId> ships;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ShiftMove&) const = default;
};

struct FleetMove {
    std::vector<ObjectId> ships;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const FleetMove&) const = default;
};

// A ship list does not settle the unit of the position: the points here are pixels, while
// FleetMove, which also has a list, gives cells.
struct AttackZone {
    std::vector<ObjectId> ships;
    Point a{};
    Point b{};
    bool operator==(const AttackZone&) const = default;
};

struct GuardZone {
    std::vector<ObjectId> ships;
    Point a{};
    Point b{};
    bool operator==(const GuardZone&) const = default;
};

// `command` and `keys` are both single bytes and stand side by side, so take care with positional
// initialisers. A `keys` of 0 may have been stored as 0 or left out of the record.
struct FleetAttack {
    std::vector<ObjectId> ships;
    ObjectId target = no_object;
    std::uint8_t command = 0;
    std::uint8_t keys = 0;
    bool operator==(const FleetAttack&) const = default;
};

// `code` is a single byte, where Found has a 32-bit class_id, so the two fields can't be copied
// into each other without regard to their size.
struct FleetFound {
    std::vector<ObjectId> ships;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t code = 0;
    std::uint8_t keys = 0;
    bool operator==(const FleetFound&) const = default;
};

struct GatherAt {
    std::vector<ObjectId> ships;
    ObjectId deposit = no_object;
    std::uint8_t keys = 0;
    bool operator==(const GatherAt&) const = default;
};

struct GatherArea {
    std::vector<ObjectId> ships;
    Point a{};
    Point b{};
    Resource resource = Resource::Amber;
    bool operator==(const GatherArea&) const = default;
};

// `range` holds 0 to 255. A larger number assigned to it wraps round instead of stopping at the
// top: 300 becomes 300 - 256 = 44. Limit the value before storing it.
struct Follow {
    ObjectId ship = no_object;
    ObjectId ward = no_object;
    std::uint8_t range = 0;
    bool operator==(const Follow&) const = default;
};

struct ClearBlow {
    ObjectId ship = no_object;
    bool operator==(const ClearBlow&) const = default;
};

struct Remember {
    ObjectId ship = no_object;
    Cell cell{};
    bool operator==(const Remember&) const = default;
};

struct Take {
    ObjectId ship = no_object;
    ObjectId target = no_object;
    bool operator==(const Take&) const = default;
};

// The class comes after the cell here but before it in PlaceBuilding. Following the first id, the
// numbers 10, 12, 7 mean cell 10, 12 and class 7 here, while PlaceBuilding would take them as
// class 10 at cell 12, 7.
struct Found {
    ObjectId ship = no_object;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::uint32_t class_id = 0;
    bool operator==(const Found&) const = default;
};

struct Repair {
    ObjectId ship = no_object;
    ObjectId dock = no_object;
    bool operator==(const Repair&) const = default;
};

struct Sell {
    ObjectId ship = no_object;
    ObjectId dock = no_object;
    bool operator==(const Sell&) const = default;
};

struct Mend {
    ObjectId site = no_object;
    ObjectId target = no_object;
    bool operator==(const Mend&) const = default;
};

struct LoadCrew {
    ObjectId ship = no_object;
    bool operator==(const LoadCrew&) const = default;
};

// The site comes before the ship, unlike the many kinds that open with the ship. Both are ids of
// one type, so the compiler won't notice a swap.
struct LoadItem {
    ObjectId site = no_object;
    ObjectId ship = no_object;
    std::uint8_t item = 0;
    bool operator==(const LoadItem&) const = default;
};

struct LoadObject {
    ObjectId ship = no_object;
    ObjectId target = no_object;
    bool operator==(const LoadObject&) const = default;
};

// The cargo is stored in the order itself and takes part in the comparison, so two transfers
// between the same objects are equal only if their cargo is too. Swapping `from` and `to` gives a
// different order.
struct Transfer {
    ObjectId from = no_object;
    ObjectId to = no_object;
    Cargo cargo;
    bool operator==(const Transfer&) const = default;
};

struct Discard {
    ObjectId holder = no_object;
    Cargo cargo;
    bool operator==(const Discard&) const = default;
};

struct EndLoad {
    ObjectId id = no_object;
    bool operator==(const EndLoad&) const = default;
};

struct SellItem {
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const SellItem&) const = default;
};

struct SellFitting {
    ObjectId site = no_object;
    bool ram = false;
    std::uint8_t level = 0;
    bool operator==(const SellFitting&) const = default;
};

struct SellObject {
    ObjectId site = no_object;
    ObjectId target = no_object;
    bool operator==(const SellObject&) const = default;
};

struct SellTown {
    ObjectId site = no_object;
    bool operator==(const SellTown&) const = default;
};

struct RepairStock {
    ObjectId workshop = no_object;
    bool operator==(const RepairStock&) const = default;
};

struct SelfMend {
    ObjectId id = no_object;
    bool operator==(const SelfMend&) const = default;
};

struct StructureShip {
    ObjectId site = no_object;
    std::uint8_t kind = 0;
    bool operator==(const StructureShip&) const = default;
};

// Has the same single field as Stop but its own place in the variant, 50 against 3, so the two are
// distinct on the wire and in saved games.
struct Halt {
    ObjectId id = no_object;
    bool operator==(const Halt&) const = default;
};

struct FortBehaviour {
    ObjectId site = no_object;
    std::uint8_t sub = 0;
    bool operator==(const FortBehaviour&) const = default;
};

struct FortRepair {
    ObjectId site = no_object;
    bool operator==(const FortRepair&) const = default;
};

struct FortCast {
    ObjectId site = no_object;
    SpellKind spell = SpellKind::Wind;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    // An empty target means that the order names none. That is not the same as a target of
    // no_object: the two compare unequal. The cell is present in either case.
    std::optional<ObjectId> target;
    bool operator==(const FortCast&) const = default;
};

// The spell is a plain 32-bit number here, while FortCast holds a SpellKind, so code that handles
// both has to convert between the two.
struct ShipCast {
    ObjectId ship = no_object;
    std::uint32_t spell = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::optional<ObjectId> target;
    bool operator==(const ShipCast&) const = default;
};

struct BuildShip {
    ObjectId site = no_object;
    std::uint8_t kind = 0;
    bool operator==(const BuildShip&) const = default;
};

// BuildShip with two flags added. Both start false, so a caller that wants either one must set it,
// and `pay` comes before `arm` in a positional initialiser.
struct YardShip {
    ObjectId site = no_object;
    std::uint8_t kind = 0;
    bool pay = false;
    bool arm = false;
    bool operator==(const YardShip&) const = default;
};

struct TownMend {
    ObjectId site = no_object;
    ObjectId target = no_object;
    bool operator==(const TownMend&) const = default;
};

// The cell is always present, but the rectangle and the ship may be empty, independently of each
// other. Test each one before reading it, since dereferencing an empty std::optional is undefined.
struct TownSpell {
    ObjectId site = no_object;
    std::uint32_t kind = 0;
    Cell cell{};
    std::optional<CellRect> rect;
    std::optional<ObjectId> ship;
    std::uint32_t discount = 0;
    bool operator==(const TownSpell&) const = default;
};

// Carries its owner in the record, where Research gives only the site and the upgrade. `upgrade`
// has no initialiser here, so its starting value is whatever default construction of UpgradeKind
// gives.
struct TownStudy {
    ObjectId site = no_object;
    Side owner{};
    UpgradeKind upgrade;
    bool operator==(const TownStudy&) const = default;
};

struct TownLearn {
    ObjectId site = no_object;
    Side owner{};
    TempleKind temple = TempleKind::Sea;
    bool operator==(const TownLearn&) const = default;
};

struct TownBerths {
    ObjectId site = no_object;
    Side owner{};
    bool operator==(const TownBerths&) const = default;
};

struct BuildArgo {
    ObjectId site = no_object;
    bool operator==(const BuildArgo&) const = default;
};

// The site and the kind are all there is to go by: nothing in the record could tell two ships of
// one kind at one site apart. CancelTrain is the same with its item.
struct CancelShip {
    ObjectId site = no_object;
    std::uint8_t kind = 0;
    bool operator==(const CancelShip&) const = default;
};

struct Train {
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const Train&) const = default;
};

struct CancelTrain {
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const CancelTrain&) const = default;
};

// Repeats the three fields of Refit in the same order, so the level is part of what the order
// names, and a different level makes a different order.
struct CancelRefit {
    ObjectId smithy = no_object;
    UpgradeKind upgrade;
    std::uint8_t level = 0;
    bool operator==(const CancelRefit&) const = default;
};

struct Refit {
    ObjectId smithy = no_object;
    UpgradeKind upgrade;
    std::uint8_t level = 0;
    bool operator==(const Refit&) const = default;
};

struct Research {
    ObjectId site = no_object;
    UpgradeKind upgrade;
    bool operator==(const Research&) const = default;
};

struct Upgrade {
    ObjectId id = no_object;
    bool operator==(const Upgrade&) const = default;
};

struct PlaceBuilding {
    ObjectId site = no_object;
    std::uint32_t class_id = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    // Optional so that "no facing given" stays apart from facing 0; the two compare unequal.
    std::optional<std::uint32_t> facing;
    bool operator==(const PlaceBuilding&) const = default;
};

// The site is optional and comes second, so an order without one can be written from the temple
// alone. CastFlame has an optional site too, and there it is the only field.
struct LearnSpell {
    TempleKind temple = TempleKind::Sea;
    std::optional<ObjectId> site;
    bool operator==(const LearnSpell&) const = default;
};

struct CastFlame {
    std::optional<ObjectId> site;
    bool operator==(const CastFlame&) const = default;
};

// Like CastOn, CastArea and CastHazard, this records no ship, site or player, so who casts has to
// be known from outside the order.
struct CastWind {
    std::uint32_t direction = 0;
    bool operator==(const CastWind&) const = default;
};

struct CastOn {
    SpellKind spell = SpellKind::Wind;
    ObjectId target = no_object;
    bool operator==(const CastOn&) const = default;
};

struct CastArea {
    SpellKind spell = SpellKind::Wind;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const CastArea&) const = default;
};

// Field for field the same as CastArea; index 76 against 75 is what separates them. It is the last
// kind, so a new one goes after it to leave the existing numbers alone.
struct CastHazard {
    SpellKind spell = SpellKind::Wind;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const CastHazard&) const = default;
};

// The kinds in their wire order.
using Variant = std::variant<
    Move, MoveKeep, Waypoint, Stop, KeepGroup, NewGroup, JoinGroup, LeaveGroup, DefaultArming,
    Attack, Close, Behaviour, BehaviourCommand, Scout, Patrol, Zone, GatherZone, Convoy, Unload,
    Gather, ZoneWaypoint, ShiftMove, FleetMove, AttackZone, GuardZone, FleetAttack, FleetFound,
    GatherAt, GatherArea, Follow, ClearBlow, Remember, Take, Found, Repair, Sell, Mend, LoadCrew,
    LoadItem, LoadObject, Transfer, Discard, EndLoad, SellItem, SellFitting, SellObject, SellTown,
    RepairStock, SelfMend, StructureShip, Halt, FortBehaviour, FortRepair, FortCast, ShipCast,
    BuildShip, YardShip, TownMend, TownSpell, TownStudy, TownLearn, TownBerths, BuildArgo,
    CancelShip, Train, CancelTrain, CancelRefit, Refit, Research, Upgrade, PlaceBuilding,
    LearnSpell, CastFlame, CastWind, CastOn, CastArea, CastHazard>;

// The general case: false whenever the second argument is not a std::variant. The specialisation
// below takes over when it is one.
template <typename Kind, typename V>
inline constexpr bool is_kind = false;
// Compares the type with each alternative in turn and is true at the first exact match. Stop
// matches the fourth one; int matches none, and neither does `const Stop`, since std::is_same
// counts the qualifier. An empty variant list would give false.
template <typename Kind, typename... Kinds>
inline constexpr bool is_kind<Kind, std::variant<Kinds...>> = (std::is_same_v<Kind, Kinds> || ...);

} // namespace order_variants

// Wraps the variant in a struct so that the special members can be declared here and defined
// elsewhere, which a bare alias would not allow. A new kind needs its struct, a place at the end
// of the variant, an alias below, and its instantiation and the raised count in order.cpp.
struct Order {
    using Variant = order_variants::Variant;
    using Move = order_variants::Move;
    using MoveKeep = order_variants::MoveKeep;
    using Waypoint = order_variants::Waypoint;
    using Stop = order_variants::Stop;
    using KeepGroup = order_variants::KeepGroup;
    using NewGroup = order_variants::NewGroup;
    using JoinGroup = order_variants::JoinGroup;
    using LeaveGroup = order_variants::LeaveGroup;
    using DefaultArming = order_variants::DefaultArming;
    using Attack = order_variants::Attack;
    using Close = order_variants::Close;
    using Behaviour = order_variants::Behaviour;
    using BehaviourCommand = order_variants::BehaviourCommand;
    using Scout = order_variants::Scout;
    using Patrol = order_variants::Patrol;
    using Zone = order_variants::Zone;
    using GatherZone = order_variants::GatherZone;
    using Convoy = order_variants::Convoy;
    using Unload = order_variants::Unload;
    using Gather = order_variants::Gather;
    using ZoneWaypoint = order_variants::ZoneWaypoint;
    using ShiftMove = order_variants::ShiftMove;
    using FleetMove = order_variants::FleetMove;
    using AttackZone = order_variants::AttackZone;
    using GuardZone = order_variants::GuardZone;
    using FleetAttack = order_variants::FleetAttack;
    using FleetFound = order_variants::FleetFound;
    using GatherAt = order_variants::GatherAt;
    using GatherArea = order_variants::GatherArea;
    using Follow = order_variants::Follow;
    using ClearBlow = order_variants::ClearBlow;
    using Remember = order_variants::Remember;
    using Take = order_variants::Take;
    using Found = order_variants::Found;
    using Repair = order_variants::Repair;
    using Sell = order_variants::Sell;
    using Mend = order_variants::Mend;
    using LoadCrew = order_variants::LoadCrew;
    using LoadItem = order_variants::LoadItem;
    using LoadObject = order_variants::LoadObject;
    using Transfer = order_variants::Transfer;
    using Discard = order_variants::Discard;
    using EndLoad = order_variants::EndLoad;
    using SellItem = order_variants::SellItem;
    using SellFitting = order_variants::SellFitting;
    using SellObject = order_variants::SellObject;
    using SellTown = order_variants::SellTown;
    using RepairStock = order_variants::RepairStock;
    using SelfMend = order_variants::SelfMend;
    using StructureShip = order_variants::StructureShip;
    using Halt = order_variants::Halt;
    using FortBehaviour = order_variants::FortBehaviour;
    using FortRepair = order_variants::FortRepair;
    using FortCast = order_variants::FortCast;
    using ShipCast = order_variants::ShipCast;
    using BuildShip = order_variants::BuildShip;
    using YardShip = order_variants::YardShip;
    using TownMend = order_variants::TownMend;
    using TownSpell = order_variants::TownSpell;
    using TownStudy = order_variants::TownStudy;
    using TownLearn = order_variants::TownLearn;
    using TownBerths = order_variants::TownBerths;
    using BuildArgo = order_variants::BuildArgo;
    using CancelShip = order_variants::CancelShip;
    using Train = order_variants::Train;
    using CancelTrain = order_variants::CancelTrain;
    using CancelRefit = order_variants::CancelRefit;
    using Refit = order_variants::Refit;
    using Research = order_variants::Research;
    using Upgrade = order_variants::Upgrade;
    using PlaceBuilding = order_variants::PlaceBuilding;
    using LearnSpell = order_variants::LearnSpell;
    using CastFlame = order_variants::CastFlame;
    using CastWind = order_variants::CastWind;
    using CastOn = order_variants::CastOn;
    using CastArea = order_variants::CastArea;
    using CastHazard = order_variants::CastHazard;

    // Every kind converts to an order (`Order{Order::Move{...}}`). The
    // variant's copy, comparison and destruction visit all of its kinds: they
    // are compiled once, in order.cpp, not in every unit that passes an order.
    Order();
    // Not explicit, so a record can be passed straight to a function that takes an Order. The
    // constraint turns other types away at compile time; without it an int would match this
    // declaration and fail only at link, as the body is not in the header.
    template <typename Kind>
        requires order_variants::is_kind<Kind, Variant>
    Order(Kind kind);
    Order(const Order& other);
    // Being noexcept lets a std::vector of orders move its elements when it grows, where it would
    // otherwise copy each one along with its ship list.
    Order(Order&& other) noexcept;
    Order& operator=(const Order& other);
    Order& operator=(Order&& other) noexcept;
    ~Order();

    // Its index() is the number that the wire and saved games use: 0 for Move, 1 for MoveKeep, up
    // to 76. A kind inserted after Move would take 1, push MoveKeep to 2 and shift every kind
    // behind it, so older saves would be read as the wrong orders.
    Variant value;

    bool operator==(const Order& other) const;
};

} // namespace saltmarch
