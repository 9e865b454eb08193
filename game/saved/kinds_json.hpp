#pragma once
// The small enumerations and bare-array structs that the world, creature and
// economy records hold, declared to the record engine.

#include "game/saved/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/building_effects.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/resource.hpp"
#include "game/scene/struck.hpp"

namespace saltmarch {

template <>
struct JsonEnum<Resource> {
    static constexpr std::string_view name = "Resource";
    static constexpr auto names = saved_enum_names::resource;
};

template <>
struct JsonEnum<SpellKind> {
    static constexpr std::string_view name = "SpellKind";
    static constexpr auto names = saved_enum_names::spell_kind;
};

template <>
struct JsonEnum<PlankActivity> {
    static constexpr std::string_view name = "PlankActivity";
    static constexpr auto names = saved_enum_names::plank_activity;
};

using UpgradeVariant = decltype(UpgradeKind::value);
template <>
struct JsonEnum<UpgradeVariant> {
    static constexpr std::string_view name = "UpgradeKind";
    static constexpr auto variants = std::tuple{
        unit_variant<UpgradeKind::Weapons>("Weapons"),
        unit_variant<UpgradeKind::Ram>("Ram"),
        unit_variant<UpgradeKind::Armour>("Armour"),
        unit_variant<UpgradeKind::Speed>("Speed"),
        newtype_variant("Arms", &UpgradeKind::Arms::item),
        newtype_variant("Rate", &UpgradeKind::Rate::item),
        newtype_variant("Reach", &UpgradeKind::Reach::item),
        newtype_variant("Special", &UpgradeKind::Special::item),
        newtype_variant("ArmourKind", &UpgradeKind::ArmourKind::item),
        newtype_variant("RamKind", &UpgradeKind::RamKind::item),
    };
};

using HeroPlaceVariant = decltype(HeroPlace::value);
template <>
struct JsonEnum<HeroPlaceVariant> {
    static constexpr std::string_view name = "HeroPlace";
    static constexpr auto variants = std::tuple{
        newtype_variant("Cell", &HeroPlace::Cell::cell),
        unit_variant<HeroPlace::Argo>("Argo"),
    };
};

using StruckVariant = decltype(Struck::value);
template <>
struct JsonEnum<StruckVariant> {
    static constexpr std::string_view name = "Struck";
    static constexpr auto variants = std::tuple{
        struct_variant("Blow", field("points", &Struck::Blow::points),
                       field("by", &Struck::Blow::by)),
        unit_variant<Struck::Death>("Death"),
    };
};

// An enumeration kept as a struct around its variant is written as the
// variant itself.
template <typename Wrapper>
struct WrappedVariant {
    using Inner = decltype(Wrapper::value);
    static void write(JsonWriter& out, const Wrapper& value) {
        JsonCodec<Inner>::write(out, value.value);
    }
    static JsonResult<void> read(JsonReader& in, Wrapper& value) {
        return JsonCodec<Inner>::read(in, value.value);
    }
    static std::string expected() { return JsonCodec<Inner>::expected(); }
};

template <>
struct JsonCodec<UpgradeKind> : WrappedVariant<UpgradeKind> {};
template <>
struct JsonCodec<HeroPlace> : WrappedVariant<HeroPlace> {};
template <>
struct JsonCodec<Struck> : WrappedVariant<Struck> {};

template <>
struct JsonTuple<PathStep> {
    static constexpr auto members = std::tuple{&PathStep::x, &PathStep::y, &PathStep::dir};
};

template <>
struct JsonTuple<BurnPicture> {
    static constexpr auto members =
        std::tuple{&BurnPicture::x, &BurnPicture::y, &BurnPicture::frame, &BurnPicture::tick};
};

// Boxes of cells are tuples in the saved form, optional or not.
using QuadCodec = AsTuple<CellQuad>;
using OptionalQuadCodec = OptionalOf<CellQuad, QuadCodec>;

} // namespace saltmarch
