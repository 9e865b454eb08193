#pragma once
// The small enumerations that orders and saved records carry. The order of the
// enumerators is their variant index in the saved and message forms. The
// stages of boarding, loading and ramming runs and `Resource` live with the
// records that hold them; they are included here so that one header brings
// every small enumeration.

#include "game/scene/combat/grapple.hpp"
#include "game/scene/combat/ram_run.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/movement/load_run.hpp"
#include "game/scene/resource.hpp"

#include <cstdint>
#include <variant>

namespace saltmarch {

enum class SpellKind : std::uint8_t {
    Wind,
    Reef,
    Whirlpool,
    Waterspout,
    Monster,
    ViewMap,
    Lightning,
    Fireball,
    Flame,
    Phantom,
    ProtectWeapons,
    ProtectMagic,
};

enum class TempleKind : std::uint8_t { Sea, War };

// A research or refit kind. The number of the grouped kinds picks the item
// within that kind's group of research levels (three each, four for Special).
namespace upgrade_kind_variants {

struct Weapons {
    bool operator==(const Weapons&) const = default;
};

struct Ram {
    bool operator==(const Ram&) const = default;
};

struct Armour {
    bool operator==(const Armour&) const = default;
};

struct Speed {
    bool operator==(const Speed&) const = default;
};

struct Arms {
    std::uint8_t item = 0;
    bool operator==(const Arms&) const = default;
};

struct Rate {
    std::uint8_t item = 0;
    bool operator==(const Rate&) const = default;
};

struct Reach {
    std::uint8_t item = 0;
    bool operator==(const Reach&) const = default;
};

struct Special {
    std::uint8_t item = 0;
    bool operator==(const Special&) const = default;
};

struct ArmourKind {
    std::uint8_t item = 0;
    bool operator==(const ArmourKind&) const = default;
};

struct RamKind {
    std::uint8_t item = 0;
    bool operator==(const RamKind&) const = default;
};

} // namespace upgrade_kind_variants

struct UpgradeKind {
    using Weapons = upgrade_kind_variants::Weapons;
    using Ram = upgrade_kind_variants::Ram;
    using Armour = upgrade_kind_variants::Armour;
    using Speed = upgrade_kind_variants::Speed;
    using Arms = upgrade_kind_variants::Arms;
    using Rate = upgrade_kind_variants::Rate;
    using Reach = upgrade_kind_variants::Reach;
    using Special = upgrade_kind_variants::Special;
    using ArmourKind = upgrade_kind_variants::ArmourKind;
    using RamKind = upgrade_kind_variants::RamKind;

    std::variant<Weapons, Ram, Armour, Speed, Arms, Rate, Reach, Special, ArmourKind, RamKind>
        value;
    bool operator==(const UpgradeKind&) const = default;
};

enum class Outcome : std::uint8_t { Victory, Defeat };

// Where a hero carried into the next mission waits.
namespace hero_place_variants {

struct Cell {
    saltmarch::Cell cell{};
    bool operator==(const Cell&) const = default;
};

struct Argo {
    bool operator==(const Argo&) const = default;
};

} // namespace hero_place_variants

struct HeroPlace {
    using Cell = hero_place_variants::Cell;
    using Argo = hero_place_variants::Argo;

    std::variant<Cell, Argo> value;
    bool operator==(const HeroPlace&) const = default;
};

// What a boarding plank carries; amber is all it ever does.
enum class PlankActivity : std::uint8_t { Amber };

} // namespace saltmarch
