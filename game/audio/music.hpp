#pragma once
// The background music: CD tracks copied to files (WAV, FLAC or Ogg Vorbis,
// told apart by content) or General MIDI tunes rendered by a SoundFont
// synthesizer. A player holds its items and one sink, and appends the next
// item, cycling, whenever the sink has run empty.

#include "formats/midi.hpp"
#include "game/assets/error_chain.hpp"
#include "game/audio/mixer.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

// A parsed SoundFont, shared read-only by the synthesizers of every tune.
class SoundFont;
// What the decoder thread of one CD track tells the main thread.
struct TrackStatus;

struct CdTracks {
    std::vector<std::filesystem::path> tracks;
    Sink sink;
    std::uint64_t next = 0;
    // The track now playing, to report and remove if its decoding fails.
    std::shared_ptr<TrackStatus> playing;
    std::size_t playing_index = 0;
};

struct MidiTunes {
    std::vector<std::shared_ptr<const MidiFile>> tunes;
    std::shared_ptr<const SoundFont> sound_font;
    Sink sink;
    std::uint64_t next = 0;
};

using MusicPlayer = std::variant<CdTracks, MidiTunes>;

std::optional<std::filesystem::path>
find_soundfont(const std::optional<std::filesystem::path>& given);
// The track number of a file name (a wav, flac or ogg file, any case, with
// a number from 2 to 9), when it names a track at all.
std::optional<std::uint32_t> track_number_of(const std::filesystem::path& path);
// (track number, path) of each regular file of the folder whose name gives a
// track number, in listing order: Track02.FLAC and Track02.flac both.
std::vector<std::pair<std::uint32_t, std::filesystem::path>>
collect_track_files(const std::filesystem::path& folder);
// The CD tracks in play order: by track number, the first listed of each
// number kept; none when the folder cannot be listed.
std::vector<std::filesystem::path> list_cd_tracks(const std::filesystem::path& folder);

std::expected<MusicPlayer, ErrorChain> open_cd_music(Mixer& output,
                                                     std::vector<std::filesystem::path> tracks);
std::expected<MusicPlayer, ErrorChain>
open_midi_music(Mixer& output, const std::filesystem::path& sound_font,
                const std::vector<std::filesystem::path>& tunes);

Sink& music_sink(MusicPlayer& player);
void set_music_volume(MusicPlayer& player, float gain);
void update_music(MusicPlayer& player);

// A decoded CD track as a mixer source: decoded ahead on a thread of its own
// into a ring of at least half a second, read through an 8192-byte buffer.
std::expected<std::unique_ptr<Source>, ErrorChain>
open_cd_track(const std::filesystem::path& path, std::shared_ptr<TrackStatus> status = {});

// A tune as a mixer source, on a synthesizer of its own made from the shared
// SoundFont: 44 100 Hz, polyphony 64, reverb and chorus on. It plays to one
// second past the tune's length, ending at the first 1024-frame block
// boundary after that.
std::expected<std::unique_ptr<Source>, ErrorChain>
make_tune(std::shared_ptr<const SoundFont> sound_font, std::shared_ptr<const MidiFile> midi);

std::expected<std::shared_ptr<const SoundFont>, ErrorChain>
load_sound_font(const std::filesystem::path& path);

} // namespace saltmarch
