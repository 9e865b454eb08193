#pragma once
// The small enumerations that orders and saved records carry. The order of the
// enumerators is their variant index in the saved and message forms.

#include <cstdint>
#include <variant>

#include "game/scene/ids.hpp"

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
struct UpgradeKind {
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

    std::variant<Weapons, Ram, Armour, Speed, Arms, Rate, Reach, Special, ArmourKind, RamKind>
        value;
    bool operator==(const UpgradeKind&) const = default;
};

enum class Resource : std::uint8_t { Amber, Fish, Leviathan };

enum class Outcome : std::uint8_t { Victory, Defeat };

// The stage of a boarding link.
enum class GrappleStage : std::uint8_t { Pull, Furl, Lie, Plank, Fight, Retract, Leave };

// The stage of a loading run.
enum class LoadRunStage : std::uint8_t { Hook, Pull, Furl, Plank, Linked, PlankUp, Back };

// Where the hook of a loading run is.
enum class HookFlight : std::uint8_t { Free, Flying, Taken };

// The stage of a ramming run.
enum class RamStage : std::uint8_t { Charge, Impact, Back };

// Where a hero carried into the next mission waits.
struct HeroPlace {
    struct Cell {
        saltmarch::Cell cell;
        bool operator==(const Cell&) const = default;
    };
    struct Argo {
        bool operator==(const Argo&) const = default;
    };

    std::variant<Cell, Argo> value;
    bool operator==(const HeroPlace&) const = default;
};

// What a boarding plank carries; amber is all it ever does.
enum class PlankActivity : std::uint8_t { Amber };

} // namespace saltmarch
