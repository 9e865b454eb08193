#pragma once
// Where the slots of a list of load entries lie on the object panel, and what
// of the load panel lies under a point. Panel coordinates: game pixels from
// the control bar's left edge and the window's top.

#include "game/scene/orders/cargo_lists.hpp"
#include "game/ui/panel_states.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

inline constexpr std::array<std::int64_t, 2> load_list_base{210, 404};

// An entry's slot with its top-left corner; a slot is 47 × 50.
struct LoadSlot {
    std::size_t entry = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const LoadSlot&) const = default;
};

bool has_head(std::span<const load_panel::Entry> entries);

// An icon of an information-panel list: its index and its place, panel
// pixels from the top of the object panel's list.
struct PanelIcon {
    std::size_t index = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const PanelIcon&) const = default;
};
// The shown entries from `first` on, at most `count` of them, four to a row:
// index i at (9 + 48 (i mod 4), 210 + 51 (i div 4)).
std::vector<PanelIcon> layout_panel_icons(std::span<const bool> shown, std::size_t first,
                                          std::size_t count);

std::vector<LoadSlot> load_slots(std::span<const load_panel::Entry> entries, std::uint8_t list,
                                 std::uint64_t scroll);

// The two lists, list i with its open heading.
std::array<std::vector<load_panel::Entry>, 2>
load_panel_pair(const Scene& scene, const std::array<ObjectId, 2>& holders,
                const CargoPanelState& state);

// Kind −1 nothing, 0 a slot, 1 discard, 2 end, 3 up arrow, 4 down arrow, 5
// the panel's background.
struct LoadHit {
    std::int8_t kind = -1;
    std::uint8_t list = 0;
    std::size_t entry = 0;
    bool operator==(const LoadHit&) const = default;
};

LoadHit load_panel_hit(const LoadPanel& panel, const std::array<std::uint64_t, 2>& scrolls,
                       std::int64_t x, std::int64_t y);

} // namespace saltmarch
