#pragma once
// The keys the front-end screens bind for one frame: a table of controls in
// layers, each giving an action when its key goes down (again on automatic
// repetitions when it repeats) and another when it comes up. An exclusive
// control takes its key from the controls below it until it is removed.
// Keys are PC scan codes, 0x80 added for the keys sent with the E0 prefix.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace saltmarch {

// What a control gives; the screens that register controls give the tags
// their meaning. Tag 255 is no action.
struct ControlAction {
    static constexpr std::uint8_t kNone = 255;
    std::uint8_t tag = kNone;
    // A text (tags 0 to 2, a string of the program's own), a command byte
    // (tag 3) or a number (tag 6); nothing for the others.
    std::variant<std::monostate, std::string_view, std::uint8_t, std::int32_t> payload{};

    static ControlAction text(std::uint8_t tag, std::string_view text) { return {tag, text}; }
    static ControlAction command(std::uint8_t byte) { return {3, byte}; }
    static ControlAction number(std::int32_t n) { return {6, n}; }
    static ControlAction plain(std::uint8_t tag) { return {tag, std::monostate{}}; }

    bool none() const { return tag == kNone; }
    // The payload counts only where the tag carries one.
    friend bool operator==(const ControlAction& a, const ControlAction& b);
};

inline constexpr std::uint8_t kControlRepeat = 0x01;
inline constexpr std::uint8_t kControlExclusive = 0x02;

struct Control {
    ControlAction press_action{};
    ControlAction release_action{};
    std::uint32_t layer = 0;
    std::uint32_t suspended = 0;
    std::uint8_t key = 0;
    std::uint8_t modifier_key = 0;
    std::uint8_t flags = 0;
    bool enabled = true;
    bool fired = false;
    // Down when the control was added: it must come up before it fires.
    bool down_at_start = false;
};

struct ControlTable {
    // Sorted by layer; a new control goes after those of its layer.
    std::vector<Control> controls;
    bool changed = false;
};

// 1 for each scan code that is down.
using KeyState = std::array<std::uint8_t, 256>;

void add_control(ControlTable& table, std::uint8_t flags, std::uint8_t key,
                 std::uint8_t modifier_key, std::uint32_t layer, ControlAction press_action,
                 ControlAction release_action, const KeyState& keys);
// Removes the first control from the bottom with that key, modifier key and
// press action; none matches no control.
void remove_control(ControlTable& table, std::uint8_t key, std::uint8_t modifier_key,
                    const ControlAction& press_action, const KeyState& keys);
void suspend_controls(ControlTable& table);
void resume_controls(ControlTable& table);

// The next action that fires from `cursor` on, which moves past every
// control looked at; none once the end of the table is reached. Repetitions
// are this frame's automatic key repetitions.
ControlAction next_fired_action(ControlTable& table, const KeyState& keys,
                                std::span<const std::uint8_t> repeat_keys, std::size_t& cursor);

} // namespace saltmarch
