#pragma once
// The system's events as the window's: one poll's SDL events in, the
// window events out. Kept apart from the window so that it can be fed with
// made events.

#include "game/platform/window_events.hpp"

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace saltmarch {

// The W3C `code` name of the key, empty for one the table lacks.
std::string_view key_code_name(SDL_Scancode scancode);

// Shift, Control, Alt and Super, either side, as the window's bits.
std::uint32_t modifier_bits(std::uint16_t sdl_modifiers);

// Frame-buffer pixels per window unit, across and down.
struct PixelRatio {
    double x = 1;
    double y = 1;
};

class SdlEventTranslator {
public:
    // A key's text is the text event that follows its press in the same
    // poll; a text event after anything else is nobody's and is dropped.
    std::vector<WindowEvent> translate(std::span<const SDL_Event> events, PixelRatio ratio);

    std::uint32_t modifiers() const { return modifiers_; }

private:
    void note_modifiers(std::uint16_t sdl_modifiers, std::vector<WindowEvent>& out);

    std::uint32_t modifiers_ = 0;
};

} // namespace saltmarch
