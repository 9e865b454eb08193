#pragma once
// The summary of one map object that the strip below the view shows (its
// condition, firepower, boarding strength, experience, cargo or weapon room,
// and a hero and treasure it holds) and the drawing of that strip.

#include "game/assets/info_pictures.hpp"
#include "game/render/canvas.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace saltmarch {

struct Scene;
struct Object;

// An absent field has no cell in the strip.
struct ObjectInfo {
    // Percent, 0 to 100.
    std::optional<std::uint8_t> life{};
    // Firepower, and firepower weighted by the weapons' second value.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fire{};
    std::optional<std::uint16_t> board{};
    // Experience and its maximum, 100.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> experience{};
    // Load and capacity.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> cargo{};
    // A fort's used and available weapon slots, or a deposit's fill and 100.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> volume{};
    // The hero held, 9 for more than one.
    std::optional<std::uint8_t> hero{};
    bool treasure = false;

    bool operator==(const ObjectInfo&) const = default;
};

// None for an object the strip shows nothing of (then the strip keeps what
// it showed); a record without fields for one it shows no cell of.
std::optional<ObjectInfo> object_info(const Scene& scene, const Object& object);

// The strip for `variant` (0 with the control bar, 1 full field) with its top
// left at (x, y), `scale` canvas pixels a strip pixel. Nothing without that
// variant's background.
void draw_info_strip(const InfoPanelPictures& pictures, Canvas& canvas, float x, float y,
                     float scale, const ObjectInfo& info, std::uint8_t variant);

// A bar of a cell: its top row, length and upper and lower fill.
struct InfoBar {
    std::int64_t row = 0;
    std::int64_t length = 0;
    std::pair<std::uint32_t, std::uint32_t> fill{};
};

// Cell `cell` (0 life ... 5 volume) at the running x into the strip; the
// running x moves on by 78.
void draw_info_cell(const InfoPanelPictures& pictures, std::int64_t& x, Image& strip,
                    std::size_t cell, std::span<const InfoBar> bars);

// The length of a bar of value v against a maximum (0 when the maximum is 0),
// at most 67; and of the firepower and boarding bars, whose length grows with
// the square root of the value up to its cap.
std::int64_t info_bar_length(std::uint64_t value, std::uint64_t maximum);
std::int64_t info_root_length(std::uint64_t value, std::uint64_t cap);

} // namespace saltmarch
