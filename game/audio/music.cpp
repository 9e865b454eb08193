/*
 * Finds the music files and a SoundFont, builds a player for CD tracks or MIDI tunes, and keeps it
 * sounding. Opening a player claims a sink but queues nothing: sound begins with the first
 * `update_music`, which has to be called again and again on the main thread. Each call does
 * nothing while the sink still holds a source; otherwise a growing counter picks an item, which is
 * opened and appended. A CD track that fails is dropped alone, while a tune that fails empties the
 * whole MIDI list.
 */
#include "game/audio/music.hpp"

#include "formats/files.hpp"
#include "formats/folder_entries.hpp"
#include "formats/utf8.hpp"
#include "game/audio/music_detail.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace saltmarch {

namespace {

// Tried in this order; the first that is a regular file wins.
constexpr std::array<const char*, 6> kSoundFontPlaces = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",       "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",       "/usr/share/soundfonts/default.sf2",
    "/opt/homebrew/share/soundfonts/default.sf2", "/usr/local/share/soundfonts/default.sf2",
};

// `items` must not be empty, or the modulo divides by zero; both callers check first. The counter
// is reduced only on use: with 3 items and `next` at 4 the index is 1 and `next` becomes 5.
template <typename T>
std::size_t pick(std::vector<T>& items, std::uint64_t& next) {
    const auto i = static_cast<std::size_t>(next % items.size());
    ++next;
    return i;
}

void update_cd(CdTracks& cd) {
    // A track whose decoding failed on its thread is reported once it has
    // stopped, and leaves the list.
    if (cd.playing && cd.playing->failed.load(std::memory_order_acquire)) {
        if (cd.playing_index < cd.tracks.size()) {
            fmt::print(stderr, "music: {}: {}\n", display_path(cd.tracks[cd.playing_index]),
                       cd.playing->error);
            cd.tracks.erase(cd.tracks.begin() + static_cast<std::ptrdiff_t>(cd.playing_index));
        }
        cd.playing.reset();
    }
    if (!cd.sink.empty() || cd.tracks.empty()) return;
    const std::size_t i = pick(cd.tracks, cd.next);
    // Made anew for each track, so a failure flagged by an earlier decoder cannot be taken for
    // this one's.
    auto status = std::make_shared<TrackStatus>();
    auto source = open_cd_track(cd.tracks[i], status);
    if (!source) {
        fmt::print(stderr, "music: {}: {}\n", display_path(cd.tracks[i]), source.error().joined());
        // The call ends here, so one update opens at most one file; the next update tries another.
        cd.tracks.erase(cd.tracks.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    if (cd.sink.append(std::move(*source))) {
        cd.playing = std::move(status);
        cd.playing_index = i;
    }
}

void update_midi(MidiTunes& midi) {
    if (!midi.sink.empty() || midi.tunes.empty()) return;
    const std::size_t i = pick(midi.tunes, midi.next);
    auto tune = make_tune(midi.sound_font, midi.tunes[i]);
    if (!tune) {
        fmt::print(stderr, "music: {}\n", tune.error().joined());
        // `make_tune` fails on the synthesizer or the font, which every tune needs, so the others
        // are not tried and the player stays silent.
        midi.tunes.clear();
        return;
    }
    (void)midi.sink.append(std::move(*tune));
}

} // namespace

std::optional<std::uint32_t> track_number_of(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (!valid_utf8(name)) return std::nullopt;
    const std::string extension = ascii_lower(path.extension().string());
    if (extension != ".wav" && extension != ".flac" && extension != ".ogg") return std::nullopt;
    const std::string stem = path.stem().string();
    // Only the first run of digits in the stem counts: "Track02" gives 2, "Track12" gives 12 and
    // is refused, and "1 - Track 02" gives 1 and is refused too.
    const auto digit = std::ranges::find_if(stem, [](char c) { return c >= '0' && c <= '9'; });
    if (digit == stem.end()) return std::nullopt;
    const auto end = std::find_if(digit, stem.end(), [](char c) { return c < '0' || c > '9'; });
    std::uint32_t number = 0;
    // The end pointer is computed from `data()` because `end` may be the past-the-end iterator,
    // which must not be dereferenced. A number too large for 32 bits comes back as an error.
    const auto [ptr, error] = std::from_chars(&*digit, stem.data() + (end - stem.begin()), number);
    if (error != std::errc{}) return std::nullopt;
    if (number < 2 || number > 9) return std::nullopt;
    return number;
}

std::optional<std::filesystem::path>
find_soundfont(const std::optional<std::filesystem::path>& given) {
    // Returned without a look at the disk; a wrong path shows up when `load_sound_font` opens it.
    if (given) return given;
    for (const char* place : kSoundFontPlaces) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return std::filesystem::path(place);
    }
    return std::nullopt;
}

std::vector<std::pair<std::uint32_t, std::filesystem::path>>
collect_track_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files = collect_save_entries(folder);
    std::vector<std::pair<std::uint32_t, std::filesystem::path>> tracks;
    tracks.reserve(files.size());
    for (std::filesystem::path& path : files)
        if (const auto number = track_number_of(path))
            tracks.emplace_back(*number, std::move(path));
    return tracks;
}

std::vector<std::filesystem::path> list_cd_tracks(const std::filesystem::path& folder) {
    auto found = collect_track_files(folder);
    // Stability keeps listing order among equal numbers, which lets the loop below keep the first
    // listed: (3, a), (2, b), (3, c) becomes b, a. `last` can start at 0 because track numbers
    // start at 2.
    std::ranges::stable_sort(found, {}, [](const auto& track) { return track.first; });
    std::vector<std::filesystem::path> tracks;
    std::uint32_t last = 0;
    for (auto& [number, path] : found) {
        if (number == last) continue;
        last = number;
        tracks.push_back(std::move(path));
    }
    return tracks;
}

std::expected<MusicPlayer, ErrorChain> open_cd_music(Mixer& output,
                                                     std::vector<std::filesystem::path> tracks) {
    auto sink = output.create_sink();
    if (!sink) return std::unexpected(ErrorChain(sink.error()));
    return CdTracks{.tracks = std::move(tracks),
                    .sink = std::move(*sink),
                    .next = 0,
                    .playing = {},
                    .playing_index = 0};
}

std::expected<MusicPlayer, ErrorChain>
open_midi_music(Mixer& output, const std::filesystem::path& sound_font,
                const std::vector<std::filesystem::path>& tunes) {
    auto font = load_sound_font(sound_font);
    if (!font) return std::unexpected(std::move(font).error());
    std::vector<std::shared_ptr<const MidiFile>> parsed;
    for (const auto& path : tunes) {
        auto bytes = context_opening(read_file(path), path);
        // One unreadable or malformed tune fails the whole opening, unlike a CD track, which is
        // first opened when its turn comes.
        if (!bytes) return std::unexpected(std::move(bytes).error());
        auto midi = parse_midi(*bytes);
        if (!midi)
            return std::unexpected(
                ErrorChain(fmt::format("{}: {}", display_path(path), midi.error().display())));
        parsed.push_back(std::make_shared<const MidiFile>(std::move(*midi)));
    }
    auto sink = output.create_sink();
    if (!sink) return std::unexpected(ErrorChain(sink.error()));
    return MidiTunes{.tunes = std::move(parsed),
                     .sound_font = std::move(*font),
                     .sink = std::move(*sink),
                     .next = 0};
}

Sink& music_sink(MusicPlayer& player) {
    // The explicit `Sink&` matters: plain `auto` would return by value, and a sink cannot be
    // copied.
    return std::visit([](auto& p) -> Sink& { return p.sink; }, player);
}

void set_music_volume(MusicPlayer& player, float gain) {
    music_sink(player).set_volume(gain);
}

// The call that starts a tune takes longer than the rest, since `prefetched_source` renders the
// first half of its ring on the calling thread.
void update_music(MusicPlayer& player) {
    std::visit(
        [](auto& p) {
            // `p` is a reference, so its type is decayed before the comparison.
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, CdTracks>)
                update_cd(p);
            else
                update_midi(p);
        },
        player);
}

} // namespace saltmarch
