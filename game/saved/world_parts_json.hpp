#pragma once
// The pieces the world and creature records share, declared to the record
// engine: the queued blows of a walker, path steps, fire pictures, and the
// boxes of cells that the saved form writes as tuples.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/struck_json.hpp"
#include "game/scene/cell_rect.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/path_step.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace saltmarch {

template <>
struct JsonTuple<PathStep> {
    static constexpr auto members = std::tuple{&PathStep::x, &PathStep::y, &PathStep::dir};
};

template <>
struct JsonTuple<BurnPicture> {
    static constexpr auto members =
        std::tuple{&BurnPicture::x, &BurnPicture::y, &BurnPicture::frame, &BurnPicture::tick};
};

// A walker's area is the tuple [x, y, w, h], optional; a creature's range is
// saved by its spans (SpansTuple).
using OptionalRectCodec = OptionalOf<CellRect, AsTuple<CellRect>>;

} // namespace saltmarch
