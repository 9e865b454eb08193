#pragma once
// The sound's and films' part of the application record: the sound device,
// the music, the background cue and surf, and the films waiting or playing.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

class Sink;
struct Audio;
struct CdTracks;
struct CueState;
struct MidiTunes;
struct Video;
using MusicPlayer = std::variant<CdTracks, MidiTunes>;

struct Media {
    Media();
    Media(Media&&) noexcept;
    Media& operator=(Media&&) noexcept;
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;
    ~Media();

    std::unique_ptr<Audio> audio;
    bool muted = false;
    std::unique_ptr<MusicPlayer> music_player;
    std::vector<std::string> music_titles{};
    float music_gain = 0.5F;
    std::optional<std::filesystem::path> soundfont_path{};
    std::optional<std::filesystem::path> cd_audio_dir{};
    // The background cue: its name and sink live in the cue's state.
    std::unique_ptr<CueState> cue;
    std::unique_ptr<Sink> surf_sound;
    bool surf_failed = false;
    std::deque<std::filesystem::path> intro_videos{};
    std::unique_ptr<Video> playing_video;
};

} // namespace saltmarch
