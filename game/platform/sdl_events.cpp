/*
 * Turns a span of SDL events into window events, keeping their order. translate walks the span and
 * passes window events on to translate_window_event; a key event first goes through note_modifiers
 * and then takes its name from the key table. Positions and sizes are multiplied by the ratio
 * given with the call, so the receiver gets frame-buffer pixels. The one state kept between calls
 * is the set of modifier bits last reported; a key press and its text are not joined across two
 * calls. Event types without a case add nothing.
 */
#include "game/platform/sdl_events.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace saltmarch {

namespace {

struct KeyCode {
    SDL_Scancode scancode;
    std::string_view code;
};

// Scancodes stand for the position of a key, not the letter printed on it, so KeyA stays the same
// physical key under another layout. key_code_name takes the first match from the top, so a
// scancode belongs here once, while two scancodes may share a name.
constexpr KeyCode key_codes[] = {
    {SDL_SCANCODE_A, "KeyA"},
    {SDL_SCANCODE_B, "KeyB"},
    {SDL_SCANCODE_C, "KeyC"},
    {SDL_SCANCODE_D, "KeyD"},
    {SDL_SCANCODE_E, "KeyE"},
    {SDL_SCANCODE_F, "KeyF"},
    {SDL_SCANCODE_G, "KeyG"},
    {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_I, "KeyI"},
    {SDL_SCANCODE_J, "KeyJ"},
    {SDL_SCANCODE_K, "KeyK"},
    {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_M, "KeyM"},
    {SDL_SCANCODE_N, "KeyN"},
    {SDL_SCANCODE_O, "KeyO"},
    {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_Q, "KeyQ"},
    {SDL_SCANCODE_R, "KeyR"},
    {SDL_SCANCODE_S, "KeyS"},
    {SDL_SCANCODE_T, "KeyT"},
    {SDL_SCANCODE_U, "KeyU"},
    {SDL_SCANCODE_V, "KeyV"},
    {SDL_SCANCODE_W, "KeyW"},
    {SDL_SCANCODE_X, "KeyX"},
    {SDL_SCANCODE_Y, "KeyY"},
    {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_1, "Digit1"},
    {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"},
    {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"},
    {SDL_SCANCODE_7, "Digit7"},
    {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"},
    {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    // The key beside Enter on a European keyboard: the same code as above.
    {SDL_SCANCODE_NONUSHASH, "Backslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_KP_EQUALS, "NumpadEqual"},
    {SDL_SCANCODE_KP_COMMA, "NumpadComma"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"},
    {SDL_SCANCODE_INTERNATIONAL1, "IntlRo"},
    {SDL_SCANCODE_INTERNATIONAL3, "IntlYen"},
    {SDL_SCANCODE_LANG1, "Lang1"},
    {SDL_SCANCODE_LANG2, "Lang2"},
    {SDL_SCANCODE_APPLICATION, "ContextMenu"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"},
    {SDL_SCANCODE_LSHIFT, "ShiftLeft"},
    {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_LGUI, "MetaLeft"},
    {SDL_SCANCODE_RCTRL, "ControlRight"},
    {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_RALT, "AltRight"},
    {SDL_SCANCODE_RGUI, "MetaRight"},
};

// A window unit's position in frame-buffer pixels.
double scaled(Sint32 value, double ratio) {
    return static_cast<double>(value) * ratio;
}

std::uint32_t scaled_size(Sint32 value, double ratio) {
    const double v = static_cast<double>(value) * ratio;
    // Negated so that NaN gives 0 as well; converting NaN or a negative number to an unsigned
    // integer is undefined.
    if (!(v > 0)) return 0;
    // A double beyond the 32-bit maximum has no defined conversion either, so it is clamped before
    // the cast.
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    // Halves round up: 333 units at 1.5 make 499.5 and become 500, while 801 at 1.25 make 1001.25
    // and become 1001.
    return static_cast<std::uint32_t>(v + 0.5);
}

// Other buttons, such as the side ones, give an empty result, which makes translate drop both
// their press and their release.
std::optional<MouseButton> button_of(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

void translate_window_event(const SDL_WindowEvent& event, PixelRatio ratio,
                            std::vector<WindowEvent>& out) {
    switch (event.event) {
    // SDL sends this for a change of size by the user or by a call of the program.
    // SDL_WINDOWEVENT_RESIZED comes in addition for outside changes, so handling it too would
    // report one resize twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.emplace_back(window_events::Resized{scaled_size(event.data1, ratio.x),
                                                scaled_size(event.data2, ratio.y)});
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.emplace_back(window_events::CloseRequested{});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.emplace_back(window_events::FocusChanged{true});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.emplace_back(window_events::FocusChanged{false});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        out.emplace_back(window_events::RedrawRequested{});
        break;
    case SDL_WINDOWEVENT_LEAVE:
        out.emplace_back(window_events::PointerLeft{});
        break;
    default:
        break;
    }
}

} // namespace

std::string_view key_code_name(SDL_Scancode scancode) {
    for (const KeyCode& key : key_codes)
        if (key.scancode == scancode) return key.code;
    return {};
}

// Each KMOD mask holds the left and the right bit, so one side is enough: KMOD_LSHIFT | KMOD_RCTRL
// gives shift | control. Caps Lock and Num Lock are not tested, so switching them changes no bits.
std::uint32_t modifier_bits(std::uint16_t sdl_modifiers) {
    std::uint32_t bits = 0;
    if (sdl_modifiers & KMOD_SHIFT) bits |= window_modifier::shift;
    if (sdl_modifiers & KMOD_CTRL) bits |= window_modifier::control;
    if (sdl_modifiers & KMOD_ALT) bits |= window_modifier::alt;
    if (sdl_modifiers & KMOD_GUI) bits |= window_modifier::super;
    return bits;
}

// Reports only a change against the last state seen, which outlives the call: holding Shift
// through its repeats gives one ModifiersChanged at the press and one at the release.
void SdlEventTranslator::note_modifiers(std::uint16_t sdl_modifiers,
                                        std::vector<WindowEvent>& out) {
    const std::uint32_t bits = modifier_bits(sdl_modifiers);
    if (bits == modifiers_) return;
    modifiers_ = bits;
    out.emplace_back(window_events::ModifiersChanged{bits});
}

std::vector<WindowEvent> SdlEventTranslator::translate(std::span<const SDL_Event> events,
                                                       PixelRatio ratio) {
    std::vector<WindowEvent> out;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& event = events[i];
        switch (event.type) {
        case SDL_QUIT:
            // SDL by default adds SDL_QUIT when the last window is closed, so one close can yield
            // two CloseRequested events.
            out.emplace_back(window_events::CloseRequested{});
            break;
        case SDL_WINDOWEVENT:
            translate_window_event(event.window, ratio, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The state the key leaves behind comes before the key, so that a
            // press of Alt is seen as held by the key that follows it.
            note_modifiers(event.key.keysym.mod, out);
            const SDL_Scancode scancode = event.key.keysym.scancode;
            // A key that the table lacks is still reported, with an empty name and its scancode
            // number to tell it apart.
            window_events::Key key{key_code_name(scancode), static_cast<std::uint32_t>(scancode),
                                   std::nullopt, event.type == SDL_KEYDOWN, event.key.repeat != 0};
            // Looks one event ahead and only within this span. A repeat counts as a press too, so
            // it can carry its own text; a release has none.
            if (key.pressed && i + 1 < events.size() && events[i + 1].type == SDL_TEXTINPUT) {
                const char* text = events[i + 1].text.text;
                // SDL keeps the text in a fixed array, and strnlen stops at its end should no
                // terminator come first.
                key.text = std::string(text, strnlen(text, sizeof events[i + 1].text.text));
                // The text is used up here; otherwise the loop would visit it again as an event of
                // its own.
                ++i;
            }
            out.emplace_back(std::move(key));
            break;
        }
        case SDL_MOUSEMOTION:
            out.emplace_back(window_events::PointerMoved{scaled(event.motion.x, ratio.x),
                                                         scaled(event.motion.y, ratio.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (auto button = button_of(event.button.button))
                out.emplace_back(window_events::Button{*button, event.type == SDL_MOUSEBUTTONDOWN});
            break;
        case SDL_MOUSEWHEEL: {
            // Whole notches, or the fractions a smooth wheel reports.
            float lines = event.wheel.preciseY;
            if (lines == 0 && event.wheel.y != 0) lines = static_cast<float>(event.wheel.y);
            // SDL marks a reversed wheel (natural scrolling) as flipped; negating gives the sign
            // the same meaning either way, so 1 line becomes -1.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
            // A purely sideways scroll leaves zero lines and so yields no event.
            if (lines != 0) out.emplace_back(window_events::WheelLines{lines});
            break;
        }
        case SDL_MULTIGESTURE:
            // A turn of the fingers without a change of their distance is no pinch.
            if (event.mgesture.dDist != 0)
                out.emplace_back(window_events::Pinch{static_cast<double>(event.mgesture.dDist)});
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace saltmarch
