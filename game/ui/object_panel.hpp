#pragma once
// The object panel of the control bar: what the selection shows (one
// object's load entries, a group's icons or nothing) and how each form is
// drawn. Bar positions are game pixels from the bar's left edge.

#include "game/scene/ids.hpp"
#include "game/scene/orders/cargo_lists.hpp"
#include "game/ui/interface_parts.hpp"
#include "game/ui/panel_states.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace saltmarch {

struct Scene;
struct Image;
struct GroupPanelImages;
struct LoadPanelImages;

struct NothingSelected {
    bool operator==(const NothingSelected&) const = default;
};
struct GroupSelected {
    std::vector<ObjectId> ids;
    bool operator==(const GroupSelected&) const = default;
};
struct OneSelected {
    ObjectId id = no_object;
    std::vector<load_panel::Entry> entries;
    bool operator==(const OneSelected&) const = default;
};
using PanelContent = std::variant<NothingSelected, GroupSelected, OneSelected>;

PanelContent selection_panel(const Scene& scene, std::span<const ObjectId> ids,
                             const GroupPanelState& state);

// The small slot picture's number; `base` is 13 for a Persian holder, else 10.
std::uint32_t slot_icon(const load_panel::Entry& entry, std::uint32_t base);

// The marks of an entry from its flags, in drawing order.
std::vector<std::uint8_t> slot_marks(std::uint8_t flags);

struct IconPlace {
    std::uint64_t index = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const IconPlace&) const = default;
};
std::vector<IconPlace> group_icon_layout(std::uint64_t first, std::uint64_t end,
                                         std::uint64_t columns);

// The first shown icon and the end of the shown icons of a group of n, and
// the largest first row.
struct GroupWindow {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    std::uint64_t columns = 4;
    std::uint64_t largest_first = 0;
    bool operator==(const GroupWindow&) const = default;
};
GroupWindow group_window(std::uint64_t n, std::uint64_t first_shown);

// One group icon: its frame with the portrait pasted in and a life bar.
void draw_group_icon(const GroupPanelImages& images, Canvas& canvas, const PanelOrigin& bar,
                     std::int64_t x, std::int64_t y, const Image* portrait, std::int64_t life,
                     std::span<const std::uint32_t> colours, bool pressed);

// The thumb's offset along a track: (track − knob) × min(v, M) / M, never
// below 0, a divisor of 1 when M is 0.
std::int64_t thumb_offset(std::int64_t track, std::int64_t knob, std::uint64_t value,
                          std::uint64_t maximum);

void draw_panel_scroll_bar(const GroupPanelImages& group, Canvas& canvas, const PanelOrigin& bar,
                           const LoadPanelImages& load, bool for_group, std::uint64_t value,
                           std::uint64_t maximum, std::uint8_t pressed_kind);

// The chosen slot's big picture with its description; none without the
// big slot background.
std::optional<Image> compose_big_slot(const GroupPanelImages& images, const Image* picture,
                                      std::string_view description);

// The lines of a big slot's description, each with its width, as laid out in
// the 80-pixel block.
struct SlotLine {
    std::string text;
    std::int64_t width = 0;
    bool operator==(const SlotLine&) const = default;
};
std::vector<SlotLine> big_slot_lines(const TextFont& font, std::string_view description);

} // namespace saltmarch
