#pragma once
// The sounds the scene's ticks asked for in one frame, heard from the centre
// of the map view with the settings' switches; and the surf under the game.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct Media;
struct ScreenLayout;
struct SoundEvent;

// 0 report, 1 battle, 2 ambient, 3 always heard.
std::uint8_t sound_category(std::string_view name);

// Whether the name falls with the distance in cells by the game's own table.
bool cell_attenuated(std::string_view name);

struct HeardSound {
    float gain = 1.0F;
    std::int32_t pan = 0;
    bool operator==(const HeardSound&) const = default;
};

// How the event is heard from the centre of the map view laid out so; none:
// not at all.
std::optional<HeardSound> hear_sound(const GameSession& game, const ScreenLayout& layout,
                                     const SoundEvent& event);

// The cell at the centre of the map view, that sounds are heard from.
Cell listening_cell(const GameSession& game, const ScreenLayout& layout);

// Takes the scene's sound events and plays what is heard from the map view
// of the frame's layout.
void play_frame_sounds(Media& media, GameSession& game, const GameData& data,
                       const ScreenLayout& layout);

// Starts, keeps or stops the surf.
void update_surf(Media& media, const GameSession& game, const FrontEnd& front, const GameData& data,
                 bool video_playing);

} // namespace saltmarch
