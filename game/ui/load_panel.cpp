/*
 * Places the entries of the two load lists on the panel and finds what lies under a point. Hit
 * testing asks the same slot layout for its rectangles, so a change to the layout moves the
 * clickable areas with it. The layout depends on whether the list starts with a head entry and on
 * how many entries follow it. Scroll positions come from the caller and are limited here without
 * being written back.
 */
#include "game/ui/load_panel.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

bool has_head(std::span<const load_panel::Entry> entries) {
    return !entries.empty() && (entries.front().flags & 0x10U) != 0;
}

std::vector<LoadSlot> load_slots(std::span<const load_panel::Entry> entries, std::uint8_t list,
                                 std::uint64_t scroll) {
    // Masking with 1 keeps the index inside the two-element table for any list number.
    const std::int64_t b = load_list_base[list & 1U];
    const std::uint64_t n = entries.size();
    std::vector<LoadSlot> slots;
    if (has_head(entries)) {
        slots.push_back({0, 9, b + 102});
        const std::uint64_t m = n - 1;
        // Up to nine entries after the head fit a grid of three by three. Entry 5 has j = 4 and so
        // lies at x = 105, y = b + 51.
        if (n <= 10) {
            for (std::uint64_t j = 0; j < m; ++j) {
                slots.push_back({j + 1, 57 + 48 * static_cast<std::int64_t>(j % 3),
                                 b + 51 * static_cast<std::int64_t>(j / 3)});
            }
            return slots;
        }
        // Here m is at least 10, so the subtraction cannot wrap. The limit rounds m up to whole
        // rows of two: with m = 11 it is 6, and the last view shows entries 7 to 11.
        const std::uint64_t t = std::min<std::uint64_t>(scroll, 2 * ((m + 1) / 2) - 6);
        for (std::uint64_t e = t + 1, k = 0; e <= std::min<std::uint64_t>(m, t + 6); ++e, ++k) {
            slots.push_back({e, k % 2 == 0 ? 62 : 115, b + 51 * static_cast<std::int64_t>(k / 2)});
        }
        return slots;
    }
    // The plain layout is the panel's icon grid with its first place left
    // empty: entry i takes grid place i + 1, an entry without flags none, and
    // only the first eleven entries are placed. The second list is the same
    // grid lower down.
    std::array<bool, 12> shown{};
    const std::size_t placed = std::min<std::size_t>(entries.size(), shown.size() - 1);
    for (std::size_t i = 0; i < placed; ++i)
        shown[i + 1] = entries[i].flags != 0;
    const std::vector<PanelIcon> icons = layout_panel_icons(shown, 1, shown.size() - 1);
    slots.reserve(icons.size());
    // The icon index is a grid place, one more than the entry's index. The grid is laid out from
    // the first list's base, which is swapped for b here: entry 0 of the second list lands at (57,
    // 404).
    for (const PanelIcon& icon : icons)
        slots.push_back({icon.index - 1, icon.x, icon.y - load_list_base[0] + b});
    return slots;
}

std::vector<PanelIcon> layout_panel_icons(std::span<const bool> shown, std::size_t first,
                                          std::size_t count) {
    std::vector<PanelIcon> icons;
    icons.reserve(std::min(count, shown.size()));
    // Hidden indexes leave a gap in the grid, since the place follows the index, but they do not
    // use up `count`.
    for (std::size_t index = first; index < shown.size() && icons.size() < count; ++index) {
        if (!shown[index]) continue;
        const auto i = static_cast<std::int64_t>(index);
        icons.push_back({index, 9 + 48 * (i % 4), 210 + 51 * (i / 4)});
    }
    return icons;
}

std::array<std::vector<load_panel::Entry>, 2>
load_panel_pair(const Scene& scene, const std::array<ObjectId, 2>& holders,
                const CargoPanelState& state) {
    std::array<std::vector<load_panel::Entry>, 2> lists;
    for (std::size_t i = 0; i < 2; ++i) {
        const OpenHeading& h = state.headings[i];
        std::optional<load_panel::FolderKey> open;
        if (h.open) open = load_panel::FolderKey{h.cat, h.sub};
        lists[i] = load_panel::load_lists(scene, holders[i], open);
    }
    return lists;
}

LoadHit load_panel_hit(const LoadPanel& panel, const std::array<std::uint64_t, 2>& scrolls,
                       std::int64_t x, std::int64_t y) {
    // Ranges exclude their upper end, so a slot covers exactly 47 × 50 pixels.
    const auto within = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return v >= lo && v < hi;
    };
    if (within(y, 365, 399)) {
        if (within(x, 4, 104)) return {1, 0, 0};
        if (within(x, 105, 205)) return {2, 0, 0};
    }
    for (std::uint8_t list = 0; list < 2; ++list) {
        const auto& entries = panel.lists[list];
        for (const LoadSlot& s : load_slots(entries, list, scrolls[list])) {
            if (within(x, s.x, s.x + 47) && within(y, s.y, s.y + 50)) return {0, list, s.entry};
        }
        // This must stay the same condition that selects the scrolling layout in load_slots. The
        // three-column grid reaches x = 200 and would share these pixels with the arrows.
        if (entries.size() > 10 && has_head(entries) && within(x, 172, 194)) {
            const std::int64_t b = load_list_base[list];
            if (within(y, b + 6, b + 28)) return {3, list, 0};
            if (within(y, b + 124, b + 146)) return {4, list, 0};
        }
    }
    // Tested last because this area encloses the buttons, slots and arrows above.
    if (within(x, 0, 208) && within(y, 206, 558)) return {5, 0, 0};
    return {};
}

} // namespace saltmarch
