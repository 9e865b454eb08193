/*
 * Describes a single win or lose condition as plain data: a variant with one small struct for each
 * kind of test, holding just the numbers that kind needs, such as a hero, a treasure kind or a
 * rectangle of cells. Nothing is evaluated here; code that checks a goal asks the variant which
 * kind it holds and reads that struct. Every type compares by value, so whole goal lists can be
 * compared too.
 */
#pragma once
// One test of a mission's goal lists. The outcome checks evaluate them; the
// set-up builds the victory list of a campaign mission.

#include <cstdint>
#include <variant>

namespace saltmarch {

// Cells x0 to x1 and y0 to y1, all inclusive.
struct GoalRect {
    // Both x bounds come before the y bounds, unlike the x, y, w, h of a CellRect. As the bounds
    // are inclusive, the default is the single cell (0, 0) and not an empty area.
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    bool operator==(const GoalRect&) const = default;
};

namespace goal_test_variants {

struct Standard {
    // Position in the standard goal table, 0 to 10; 0 is "Kill all enemies".
    std::uint64_t index = 0;
    bool operator==(const Standard&) const = default;
};
struct HeroJoined {
    std::uint8_t hero = 0;
    bool operator==(const HeroJoined&) const = default;
};
// Carries the same number as HeroJoined and HeroKept, yet goals of different kinds never compare
// equal, because a variant compares the kind before the contents.
struct HeroHeld {
    std::uint8_t hero = 0;
    bool operator==(const HeroHeld&) const = default;
};
struct HeroKept {
    std::uint8_t hero = 0;
    bool operator==(const HeroKept&) const = default;
};
struct TreasureAboard {
    std::uint8_t kind = 0;
    bool operator==(const TreasureAboard&) const = default;
};
struct TreasureAtSettlement {
    // The campaign lists set this together with `rect`; the default leaves it false beside a
    // one-cell rectangle.
    bool in_rect = false;
    GoalRect rect{};
    std::uint8_t kind = 0;
    bool operator==(const TreasureAtSettlement&) const = default;
};
struct TreasureKept {
    std::uint8_t kind = 0;
    bool operator==(const TreasureKept&) const = default;
};
struct TreasureDelivered {
    std::uint8_t kind = 0;
    bool operator==(const TreasureDelivered&) const = default;
};
struct SettlementIn {
    GoalRect rect{};
    bool operator==(const SettlementIn&) const = default;
};
struct HeroesGathered {
    GoalRect rect{};
    bool operator==(const HeroesGathered&) const = default;
};
// Without fields, the kind itself is the whole condition, and two of them are always equal.
struct HasArgo {
    bool operator==(const HasArgo&) const = default;
};
struct KeepsArgo {
    bool operator==(const KeepsArgo&) const = default;
};
struct ArgoIn {
    GoalRect rect{};
    bool operator==(const ArgoIn&) const = default;
};
struct ArgoCarriesHeroes {
    bool operator==(const ArgoCarriesHeroes&) const = default;
};
struct RivalsBeaten {
    // False in the list of campaign mission 4, true in that of mission 13.
    bool any_building = false;
    bool operator==(const RivalsBeaten&) const = default;
};
struct CastlesCleared {
    GoalRect rect{};
    bool operator==(const CastlesCleared&) const = default;
};
struct ShipUntilWoken {
    bool operator==(const ShipUntilWoken&) const = default;
};
struct SettlementOnceWoken {
    GoalRect rect{};
    bool operator==(const SettlementOnceWoken&) const = default;
};
struct StraitOpen {
    bool operator==(const StraitOpen&) const = default;
};

} // namespace goal_test_variants

// The alternatives are defined outside and only aliased here: the default member initialisers of a
// nested struct cannot be used until the enclosing class is complete, which is too late for the
// variant member.
struct GoalTest {
    using Standard = goal_test_variants::Standard;
    using HeroJoined = goal_test_variants::HeroJoined;
    using HeroHeld = goal_test_variants::HeroHeld;
    using HeroKept = goal_test_variants::HeroKept;
    using TreasureAboard = goal_test_variants::TreasureAboard;
    using TreasureAtSettlement = goal_test_variants::TreasureAtSettlement;
    using TreasureKept = goal_test_variants::TreasureKept;
    using TreasureDelivered = goal_test_variants::TreasureDelivered;
    using SettlementIn = goal_test_variants::SettlementIn;
    using HeroesGathered = goal_test_variants::HeroesGathered;
    using HasArgo = goal_test_variants::HasArgo;
    using KeepsArgo = goal_test_variants::KeepsArgo;
    using ArgoIn = goal_test_variants::ArgoIn;
    using ArgoCarriesHeroes = goal_test_variants::ArgoCarriesHeroes;
    using RivalsBeaten = goal_test_variants::RivalsBeaten;
    using CastlesCleared = goal_test_variants::CastlesCleared;
    using ShipUntilWoken = goal_test_variants::ShipUntilWoken;
    using SettlementOnceWoken = goal_test_variants::SettlementOnceWoken;
    using StraitOpen = goal_test_variants::StraitOpen;

    // Standard comes first, so a default GoalTest is a valid Standard test with index 0.
    // Reordering the list would change that default and each kind's variant index.
    std::variant<Standard, HeroJoined, HeroHeld, HeroKept, TreasureAboard, TreasureAtSettlement,
                 TreasureKept, TreasureDelivered, SettlementIn, HeroesGathered, HasArgo, KeepsArgo,
                 ArgoIn, ArgoCarriesHeroes, RivalsBeaten, CastlesCleared, ShipUntilWoken,
                 SettlementOnceWoken, StraitOpen>
        value;
    bool operator==(const GoalTest&) const = default;
};

} // namespace saltmarch
