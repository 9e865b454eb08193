#pragma once
// The game's own animated mouse cursors: one animation per kind in controlm,
// found once per (kind, variant) and kept for the program's lifetime, and
// what the cursor drawing needs besides: hot spots, the frame shown at a
// time and the fallback to the standard cursor.

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/geometry.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct Canvas;

struct CursorKindInfo {
    std::string_view stem;
    // Whether "G" or "N" follows the stem.
    bool lettered = true;
    // From the pointer to the picture's top-left corner, in picture pixels.
    Pixel hot_spot{};
};

// By kind number: the kinds the application shows.
extern const std::array<CursorKindInfo, 21> cursor_kinds;

// A kind's frames in order, shared and never changed.
using CursorFrames = std::shared_ptr<const std::vector<Image>>;

// Filled on demand; entries are never removed.
struct CursorSet {
    std::map<std::pair<std::uint8_t, bool>, CursorFrames> entries{};
};

// The frames of (kind, variant), possibly none; a kind past the table loads
// kind 0's frames. Never fails: a missing controlm or picture gives fewer
// frames.
CursorFrames cursor_frames(CursorSet& set, const GameData& data, std::uint8_t kind, bool variant);

// Whether kind 0 without the variant has a frame.
bool has_standard_cursor(CursorSet& set, const GameData& data);

// The hot spot of a kind; (0, 0) past the table.
Pixel cursor_hot_spot(std::uint8_t kind);

// The frame shown `millis` after start: each stays 100 ms, and the
// animation loops; null for no frames.
const Image* cursor_frame_at(const std::vector<Image>& frames, std::uint64_t millis);

// The picture the pointer shows: the wanted kind's frame, else the standard
// cursor's; null when neither has frames.
const Image* shown_cursor(CursorSet& set, const GameData& data, std::uint8_t kind, bool variant,
                          std::uint64_t millis);

// The canvas pixels a cursor covered, as they were before it was drawn.
struct CoveredPixels {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels{};
};

// Draws the shown cursor at the pointer, its hot spot and picture scaled by
// the zoom; what it covered is kept in `covered`, when given, for
// `uncover`.
void draw_cursor(Canvas& canvas, CursorSet& set, const GameData& data, std::uint8_t kind,
                 bool variant, std::uint64_t millis, Pixel pointer, float zoom,
                 CoveredPixels* covered = nullptr);

// Puts back what the cursor covered, so that the canvas again holds the
// frame without it; nothing for a rectangle the canvas no longer holds.
void uncover(Canvas& canvas, CoveredPixels& covered);

} // namespace saltmarch
