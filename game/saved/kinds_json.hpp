#pragma once
// The JSON forms of the small enumerations that orders and saved records
// carry, and of Cargo. Orders carry five of them (spell, temple, upgrade,
// resource, cargo) in the same form in saved games and in messages. The
// stages of boarding, loading and ramming runs are declared with the ship
// records that hold them (ship_parts_json.hpp), Resource in resource_json.hpp.

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/ship_parts_json.hpp"
#include "game/scene/cargo.hpp"
#include "game/scene/kinds.hpp"

namespace saltmarch {

template <>
struct JsonEnum<SpellKind> {
    static constexpr std::string_view name = "SpellKind";
    static constexpr auto names = saved_enum_names::spell_kind;
};

template <>
struct JsonEnum<TempleKind> {
    static constexpr std::string_view name = "TempleKind";
    static constexpr auto names = saved_enum_names::temple_kind;
};

template <>
struct JsonEnum<Outcome> {
    static constexpr std::string_view name = "Outcome";
    static constexpr auto names = saved_enum_names::outcome;
};

template <>
struct JsonEnum<PlankActivity> {
    static constexpr std::string_view name = "PlankActivity";
    static constexpr auto names = saved_enum_names::plank_activity;
};

template <>
struct JsonEnum<decltype(UpgradeKind::value)> {
    using U = UpgradeKind;
    static constexpr std::string_view name = "UpgradeKind";
    static constexpr auto variants = std::tuple{
        unit_variant<U::Weapons>("Weapons"),
        unit_variant<U::Ram>("Ram"),
        unit_variant<U::Armour>("Armour"),
        unit_variant<U::Speed>("Speed"),
        newtype_variant("Arms", &U::Arms::item),
        newtype_variant("Rate", &U::Rate::item),
        newtype_variant("Reach", &U::Reach::item),
        newtype_variant("Special", &U::Special::item),
        newtype_variant("ArmourKind", &U::ArmourKind::item),
        newtype_variant("RamKind", &U::RamKind::item),
    };
};
extern template struct JsonCompiled<decltype(UpgradeKind::value)>;

template <>
struct JsonEnum<decltype(Cargo::value)> {
    static constexpr std::string_view name = "Cargo";
    static constexpr auto variants = std::tuple{
        tuple_variant("Unit", &Cargo::Unit::item, &Cargo::Unit::piece),
        newtype_variant("Armour", &Cargo::Armour::kind),
        newtype_variant("Ram", &Cargo::Ram::kind),
        struct_variant("Treasure", field("index", &Cargo::Treasure::index),
                       field("kind", &Cargo::Treasure::kind)),
        newtype_variant("Hero", &Cargo::Hero::hero),
        unit_variant<Cargo::Goods>("Goods"),
    };
};
extern template struct JsonCompiled<decltype(Cargo::value)>;

template <>
struct JsonEnum<decltype(HeroPlace::value)> {
    static constexpr std::string_view name = "HeroPlace";
    static constexpr auto variants = std::tuple{
        newtype_variant("Cell", &HeroPlace::Cell::cell),
        unit_variant<HeroPlace::Argo>("Argo"),
    };
};
extern template struct JsonCompiled<decltype(HeroPlace::value)>;

} // namespace saltmarch
