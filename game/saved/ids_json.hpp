#pragma once
// The scene's small strong types declared to the record engine: ids and
// generator states are written and read as the number they hold, the
// coordinate structs, sides and purses as bare arrays ([x,y], [nation,player],
// [amber,fish]), as the pairs they once were.

#include "game/json/json_codecs.hpp"
#include "game/json/json_record.hpp"
#include "game/scene/geometry.hpp"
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

template <>
struct JsonTuple<Cell> {
    static constexpr auto members = std::tuple{&Cell::x, &Cell::y};
};

template <>
struct JsonTuple<Point> {
    static constexpr auto members = std::tuple{&Point::x, &Point::y};
};

template <>
struct JsonTuple<Pixel> {
    static constexpr auto members = std::tuple{&Pixel::x, &Pixel::y};
};

template <>
struct JsonTuple<Side> {
    static constexpr auto members = std::tuple{&Side::nation, &Side::player};
};

template <>
struct JsonTuple<Purse> {
    static constexpr auto members = std::tuple{&Purse::amber, &Purse::fish};
};

} // namespace saltmarch
