#pragma once
// The front-end screens' own sound: the menu music loop, and on the briefing
// screen a background loop and a narration chosen by the player's side and
// the campaign mission. Decided once a frame; while a loop sounds, the music
// is paused.

#include "formats/archive.hpp"
#include "game/audio/audio.hpp"
#include "game/settings/config.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace saltmarch {

using CueClock = std::chrono::steady_clock;

inline constexpr std::uint8_t kGameViewScreen = 255;
inline constexpr std::uint8_t kBriefingScreen = 3;

enum class NarrationStage : std::uint8_t { Waiting = 0, Due = 1, Done = 3 };

struct CueState {
    std::optional<std::string> current;
    std::optional<Sink> sink;
    std::optional<CueClock::time_point> narration_timer;
    NarrationStage stage = NarrationStage::Waiting;
    bool menu_music_unavailable = false;
    // Loops that failed to load during this visit of the briefing screen:
    // they are tried again every frame but reported once.
    std::set<std::string, std::less<>> reported;
};

struct CueInputs {
    std::uint8_t screen = 0;
    bool game_in_progress = false;
    bool video_playing = false;
    Music music = Music::Cd;
    // Bit k: side k is played by the player.
    std::uint8_t side_mask = 0;
    std::optional<std::uint32_t> campaign_number;
    const Archive* sounds = nullptr;
    const Archive* briefing = nullptr;
    Audio* audio = nullptr;
    // The music player's sink, paused while a cue sounds.
    Sink* music_sink = nullptr;
    CueClock::time_point now{};
};

// FON2_07, VOICE2_07: the prefix, the side, the mission in two digits or more.
std::string cue_name(std::string_view prefix, std::uint32_t side, std::uint32_t mission);

void update_background_cue(CueState& state, const CueInputs& in);
// What a starting film does: the cue stops and the music goes on.
void stop_background_cue(CueState& state, Sink* music);

} // namespace saltmarch
