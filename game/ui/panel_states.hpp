#pragma once
// What the mouse commands keep of the object panel between frames, and the
// load panel's two lists as the lookup of a loading partner gives them. The
// drawing reads these; it never keeps them.

#include "game/scene/ids.hpp"
#include "game/scene/orders/cargo_lists.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// A heading of a slot list opened to show what it holds.
struct OpenHeading {
    bool open = false;
    std::uint8_t cat = 0;
    std::uint8_t sub = 0;
    bool operator==(const OpenHeading&) const = default;
};

// Kind 1 a group icon, 2 the up arrow, 3 the down arrow; 0 nothing.
struct PanelControl {
    std::uint8_t kind = 0;
    std::uint64_t index = 0;
    bool operator==(const PanelControl&) const = default;
};

struct GroupPanelState {
    std::optional<std::uint64_t> chosen_slot{};
    PanelControl pressed{};
    // The first shown icon of a group or slot of a list.
    std::uint64_t first_shown = 0;
    OpenHeading heading{};
    bool operator==(const GroupPanelState&) const = default;
};

// The load panel's pressed element: 1 discard, 2 end, 3 up, 4 down, 0 a slot.
struct CargoControl {
    std::int8_t kind = -1;
    std::uint8_t list = 0;
    std::uint64_t entry = 0;
    bool operator==(const CargoControl&) const = default;
};

struct CargoPanelState {
    std::array<std::uint64_t, 2> scroll{};
    std::array<OpenHeading, 2> headings{};
    std::uint8_t chosen_list = 0;
    std::uint64_t chosen_entry = 0;
    ObjectId owner = no_object;
    bool operator==(const CargoPanelState&) const = default;
};

// List 0 is the focus object's, list 1 its partner's.
struct LoadPanel {
    std::array<std::vector<load_panel::Entry>, 2> lists{};
    std::array<ObjectId, 2> holders{};
    bool operator==(const LoadPanel&) const = default;
};

} // namespace saltmarch
