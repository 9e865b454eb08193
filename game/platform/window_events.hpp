#pragma once
// What the window tells the game, once translated from the system's events:
// physical keys by their W3C UI Events `code` names, the text a key
// produced, the four modifier bits, pointer positions in frame-buffer
// pixels, buttons, wheel steps, pinches and the window's own changes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace saltmarch {

namespace window_modifier {
inline constexpr std::uint32_t shift = 0x4;
inline constexpr std::uint32_t control = 0x20;
inline constexpr std::uint32_t alt = 0x100;
inline constexpr std::uint32_t super = 0x800;
} // namespace window_modifier

enum class MouseButton : std::uint8_t { Left, Right, Middle };

namespace window_events {

struct Resized {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Resized&) const = default;
};
struct CloseRequested {
    bool operator==(const CloseRequested&) const = default;
};
struct FocusChanged {
    bool focused = false;
    bool operator==(const FocusChanged&) const = default;
};
struct RedrawRequested {
    bool operator==(const RedrawRequested&) const = default;
};
struct Key {
    // A name of the fixed table of codes, or empty for a key it lacks.
    std::string_view code;
    // The window layer's number of the physical key: its USB HID usage.
    std::uint32_t number = 0;
    // UTF-8, as the system composed it.
    std::optional<std::string> text;
    bool pressed = false;
    bool repeat = false;
    bool operator==(const Key&) const = default;
};
struct ModifiersChanged {
    std::uint32_t modifiers = 0;
    bool operator==(const ModifiersChanged&) const = default;
};
struct PointerMoved {
    double x = 0;
    double y = 0;
    bool operator==(const PointerMoved&) const = default;
};
struct PointerLeft {
    bool operator==(const PointerLeft&) const = default;
};
struct Button {
    MouseButton button = MouseButton::Left;
    bool pressed = false;
    bool operator==(const Button&) const = default;
};
// Positive away from the user.
struct WheelLines {
    float lines = 0;
    bool operator==(const WheelLines&) const = default;
};
struct WheelPixels {
    double pixels = 0;
    bool operator==(const WheelPixels&) const = default;
};
struct Pinch {
    double delta = 0;
    bool operator==(const Pinch&) const = default;
};

} // namespace window_events

using WindowEvent =
    std::variant<window_events::Resized, window_events::CloseRequested, window_events::FocusChanged,
                 window_events::RedrawRequested, window_events::Key,
                 window_events::ModifiersChanged, window_events::PointerMoved,
                 window_events::PointerLeft, window_events::Button, window_events::WheelLines,
                 window_events::WheelPixels, window_events::Pinch>;

} // namespace saltmarch
