#pragma once
// The pieces the world and creature records share, declared to the record
// engine: the queued blows of a walker, path steps, fire pictures, and the
// boxes of cells that the saved form writes as tuples.

#include "game/saved/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/tagged_json.hpp"
#include "game/scene/building_effects.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/struck.hpp"

namespace saltmarch {

template <>
struct JsonEnum<decltype(Struck::value)> {
    static constexpr std::string_view name = "Struck";
    static constexpr auto variants = std::tuple{
        struct_variant("Blow", field("points", &Struck::Blow::points),
                       field("by", &Struck::Blow::by)),
        unit_variant<Struck::Death>("Death"),
    };
};
static_assert(declares_names<Struck>(saved_enum_names::struck));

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
