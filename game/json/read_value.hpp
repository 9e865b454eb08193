#pragma once
// One value read by its codec into a fresh record: the shape of every
// named read_*_fields entry point.

#include "game/json/json_codecs.hpp"

namespace saltmarch {

template <typename T, typename Codec = JsonCodec<T>>
JsonResult<T> read_value(JsonReader& in) {
    T value{};
    SALTMARCH_CHECK(Codec::read(in, value));
    return value;
}

} // namespace saltmarch
