#pragma once
// The scene's small strong types declared to the record engine: ids and
// generator states are written and read as the number they hold, the
// coordinate structs, sides and purses as bare arrays ([x,y], [nation,player],
// [amber,fish]), as the pairs they once were; a cell rectangle as the array
// [x,y,w,h] it once was, or by its corners or spans where a record keeps
// those.

#include "game/json/json_codecs.hpp"
#include "game/json/json_record.hpp"
#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <string>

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

template <>
struct JsonArrayForm<CellRect> {
    static constexpr std::array<std::int32_t, 4> to(const CellRect& r) {
        return {r.x, r.y, r.w, r.h};
    }
    static constexpr CellRect from(const std::array<std::int32_t, 4>& a) {
        return CellRect::from_size(a[0], a[1], a[2], a[3]);
    }
};

// The tuple [x0, y0, x1, y1] of a rectangle's corners, both included.
struct CornersTuple {
    using Corners = std::array<std::int32_t, 4>;
    static void write(JsonWriter& out, const CellRect& r) {
        AsTuple<Corners>::write(out, Corners{r.x, r.y, r.last_x(), r.last_y()});
    }
    static JsonResult<void> read(JsonReader& in, CellRect& r) {
        Corners c{r.x, r.y, r.last_x(), r.last_y()};
        JsonResult<void> result = AsTuple<Corners>::read(in, c);
        if (result) r = CellRect::from_corners(c[0], c[1], c[2], c[3]);
        return result;
    }
    static std::string expected() { return AsTuple<Corners>::expected(); }
};

// A creature's range: the tuple [first column, last column, first row, last
// row].
struct SpansTuple {
    using Spans = std::array<std::int32_t, 4>;
    static void write(JsonWriter& out, const CellRect& r) {
        AsTuple<Spans>::write(out, Spans{r.x, r.last_x(), r.y, r.last_y()});
    }
    static JsonResult<void> read(JsonReader& in, CellRect& r) {
        Spans s{r.x, r.last_x(), r.y, r.last_y()};
        JsonResult<void> result = AsTuple<Spans>::read(in, s);
        if (result) r = CellRect::from_corners(s[0], s[2], s[1], s[3]);
        return result;
    }
    static std::string expected() { return AsTuple<Spans>::expected(); }
};

} // namespace saltmarch
