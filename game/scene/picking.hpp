#pragma once
// The object under a map point, found on the pictures as drawn: a point hits
// an object where it falls on an opaque pixel of the picture it shows.
// Flying creatures and treasures win over what lies beneath; large, mostly
// transparent zones are tried last.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// The id of the object under map point (x, y) at animation time `time`.
std::optional<ObjectId> object_at(const Scene& scene, float x, float y, std::uint64_t time);

// Whether the whole-pixel point lies on the ship at that index.
bool hits_object(const std::vector<Object>& objects, std::size_t index, std::int32_t x,
                 std::int32_t y);

// The neighbours of a cell tried after it, a clockwise arc with the cells
// beyond a map's edge left out, by where the cell lies.
enum class CellPlace : std::uint8_t {
    Inside,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    BottomLeft,
    TopRight,
    BottomRight,
};
std::span<const Cell> neighbour_order(CellPlace place);
CellPlace cell_place(std::int64_t x, std::int64_t y, std::uint32_t width, std::uint32_t height);

} // namespace saltmarch
