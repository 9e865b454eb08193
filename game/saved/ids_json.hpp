#pragma once
// The object id declared to the record engine: written and read as the
// number it holds.

#include "game/json/json_codecs.hpp"
#include "game/scene/ids.hpp"

namespace saltmarch {

template <>
struct JsonWrapper<ObjectId> {
    static constexpr auto member = &ObjectId::value;
};

} // namespace saltmarch
