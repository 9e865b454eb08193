#pragma once
// The scene's small strong types declared to the record engine: each is
// written and read as the number it holds.

#include "game/json/json_codecs.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

namespace saltmarch {

template <>
struct JsonWrapper<ObjectId> {
    static constexpr auto member = &ObjectId::value;
};

template <>
struct JsonWrapper<RngState> {
    static constexpr auto member = &RngState::value;
};

} // namespace saltmarch
