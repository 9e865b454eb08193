#pragma once
// The twelve buttons of the command panel for the focus object and the
// panel's page: which button stands in each slot, whether it can be pressed,
// its price, its progress and its queued count. Reads the scene only.

#include <array>
#include <cstdint>

namespace saltmarch {

struct Object;
struct Scene;

enum class SlotState : std::uint8_t { Ready, InProgress, Empty };

struct CommandSlot {
    SlotState state = SlotState::Empty;
    // The share of the work done, for InProgress.
    float progress = 0.0F;
    std::uint32_t count = 0;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    bool enabled = false;
    // The setting the button toggles, 1 when on.
    std::uint8_t mark = 0;
    // The button closes the page it opened: no price, its own tooltip.
    bool cancel = false;
    std::uint8_t id = 0;
    bool operator==(const CommandSlot&) const = default;
};

inline constexpr std::size_t command_slot_count = 12;
using CommandSlots = std::array<CommandSlot, command_slot_count>;

// The panel's pages.
enum class PanelPage : std::uint8_t {
    Main = 0,
    Structures = 1,
    Wind = 2,
    WeaponResearch = 3,
    Behaviour = 4,
    GatheringZones = 5,
    Found = 6,
};

CommandSlots command_slots(const Scene& scene, const Object& object, std::uint8_t page);

} // namespace saltmarch
