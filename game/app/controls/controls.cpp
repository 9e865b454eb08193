/*
 * Keeps a layered table of key bindings and turns the keys held in a frame into actions. Adding
 * and removing controls keeps the list sorted by layer and switches off the bindings that an
 * exclusive control covers, while suspending works through a separate counter. next_fired_action
 * is called repeatedly with one cursor until it gives no action, and stores in each control
 * whether its press has been given.
 */
#include "game/app/controls/controls.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// 0xB8 and 0x9D are 0x38 and 0x1D with the 0x80 of the E0 prefix.
constexpr std::array<std::uint8_t, 6> kModifierKeys{0x2A, 0x36, 0x38, 0xB8, 0x1D, 0x9D};

bool same_binding(const Control& c, std::uint8_t key, std::uint8_t modifier_key) {
    return c.key == key && c.modifier_key == modifier_key;
}

bool exclusive(const Control& c) {
    return (c.flags & kControlExclusive) != 0;
}

// The key is down, with its modifier key when it has one.
bool held(const KeyState& keys, std::uint8_t key, std::uint8_t modifier_key) {
    return keys[key] != 0 && (modifier_key == 0 || keys[modifier_key] != 0);
}

bool is_modifier(std::uint8_t key) {
    return std::ranges::find(kModifierKeys, key) != kModifierKeys.end();
}

} // namespace

bool operator==(const ControlAction& a, const ControlAction& b) {
    if (a.tag != b.tag) return false;
    if (a.tag <= 3 || a.tag == 6) return a.payload == b.payload;
    return true;
}

void add_control(ControlTable& table, std::uint8_t flags, std::uint8_t key,
                 std::uint8_t modifier_key, std::uint32_t layer, ControlAction press_action,
                 ControlAction release_action, const KeyState& keys) {
    table.changed = true;
    auto& list = table.controls;
    // With layers 0, 1, 1, 2 a new control of layer 1 lands at index 3, and everything from there
    // on lies above it.
    const auto at = std::ranges::upper_bound(list, layer, {}, &Control::layer);
    Control control{
        .press_action = press_action,
        .release_action = release_action,
        .layer = layer,
        .key = key,
        .modifier_key = modifier_key,
        .flags = flags,
        .down_at_start = held(keys, key, modifier_key),
    };
    control.enabled = std::none_of(at, list.end(), [&](const Control& above) {
        return exclusive(above) && same_binding(above, key, modifier_key);
    });
    // A control joining a suspended layer takes over its count, so that it stays silent until that
    // layer resumes; the first control of a layer starts live.
    if (at != list.begin() && std::prev(at)->layer == layer) {
        control.suspended = std::prev(at)->suspended;
    }
    auto placed = list.insert(at, control);
    if (!exclusive(control)) return;
    while (placed != list.begin()) {
        --placed;
        // Controls already switched off are passed over. The walk ends at the first exclusive one
        // it switches off, since that one has already covered those below it.
        if (!same_binding(*placed, key, modifier_key) || !placed->enabled) continue;
        placed->enabled = false;
        placed->fired = false;
        if (exclusive(*placed)) break;
    }
}

void remove_control(ControlTable& table, std::uint8_t key, std::uint8_t modifier_key,
                    const ControlAction& press_action, const KeyState& keys) {
    if (press_action.none()) return;
    auto& list = table.controls;
    auto found = std::ranges::find_if(list, [&](const Control& c) {
        return same_binding(c, key, modifier_key) && c.press_action == press_action;
    });
    if (found == list.end()) return;
    table.changed = true;
    const bool gave_key_away = exclusive(*found);
    auto below = list.erase(found);
    if (!gave_key_away) return;
    while (below != list.begin()) {
        --below;
        if (!same_binding(*below, key, modifier_key) || below->enabled) continue;
        below->enabled = true;
        below->fired = false;
        // A key still held from the removed control must come up before the uncovered one can
        // fire.
        below->down_at_start = held(keys, key, modifier_key);
        if (exclusive(*below)) break;
    }
}

// Counted, so two suspensions need two resumptions.
void suspend_controls(ControlTable& table) {
    for (Control& c : table.controls)
        ++c.suspended;
    table.changed = true;
}

void resume_controls(ControlTable& table) {
    for (Control& c : table.controls) {
        // A control added live after the suspension is at 0 and must not wrap round.
        if (c.suspended > 0) --c.suspended;
    }
    table.changed = true;
}

ControlAction next_fired_action(ControlTable& table, const KeyState& keys,
                                std::span<const std::uint8_t> repeat_keys, std::size_t& cursor) {
    const bool no_modifier =
        std::ranges::none_of(kModifierKeys, [&](std::uint8_t k) { return keys[k] != 0; });
    while (cursor < table.controls.size()) {
        Control& c = table.controls[cursor];
        ++cursor;
        // Skipped controls keep their state: one suspended after firing still gives its release
        // action once resumed with the key up.
        if (!c.enabled || c.suspended != 0 || c.key == 0) continue;
        // Releases are settled before modifiers are looked at, so letting go of the modifier first
        // does not lose the release action.
        if (keys[c.key] == 0) {
            c.down_at_start = false;
            if (!c.fired) continue;
            c.fired = false;
            if (!c.release_action.none()) return c.release_action;
            continue;
        }
        // Without a modifier of its own, a control fires only while no modifier key is down,
        // unless its key is itself one.
        const bool modifier_ok =
            c.modifier_key != 0 ? keys[c.modifier_key] != 0 : no_modifier || is_modifier(c.key);
        if (!modifier_ok) continue;
        if (!c.fired && !c.down_at_start) {
            // Set even with no press action, because the release depends on it.
            c.fired = true;
            if (!c.press_action.none()) return c.press_action;
            continue;
        }
        const bool repeats = (c.flags & kControlRepeat) != 0 &&
                             std::ranges::find(repeat_keys, c.key) != repeat_keys.end();
        if (c.fired && repeats && !c.press_action.none()) return c.press_action;
    }
    return {};
}

} // namespace saltmarch
