// The background music as the settings choose it: the CD tracks copied into
// the data folder, else the MIDI tunes on a SoundFont.

#include "game/app/app.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

namespace saltmarch {

namespace {

// The volume is set while the player is still a local, so the first sound already has it. Muting
// passes 0 and leaves media.music_gain as it was. The titles are replaced in the same call so that
// they belong to the stored player.
void take_player(Media& media, MusicPlayer player, std::vector<std::string> titles) {
    set_music_volume(player, media.muted ? 0.0F : media.music_gain);
    media.music_player = std::make_unique<MusicPlayer>(std::move(player));
    media.music_titles = std::move(titles);
}

// True when the CD player took over.
bool start_cd_music(Media& media, const GameData& data, const std::filesystem::path& data_folder,
                    std::ostream& err) {
    const std::filesystem::path folder =
        media.cd_audio_dir ? *media.cd_audio_dir : data_folder / "cdaudio";
    std::vector<std::filesystem::path> tracks = list_cd_tracks(folder);
    // An empty folder is no error: nothing is printed, and start_music goes on to the MIDI tunes.
    if (tracks.empty()) return false;
    const auto label_entry = data.strings.find(142);
    const std::string label = label_entry != data.strings.end() ? label_entry->second : "Track ";
    std::vector<std::string> titles;
    titles.reserve(tracks.size());
    // The numbers come from the position in the list, not from file names, and begin at 2: three
    // tracks are titled 2, 3 and 4. This loop has to run before the tracks are moved into
    // open_cd_music.
    for (std::size_t n = 2; n <= tracks.size() + 1; ++n)
        titles.push_back(fmt::format("{}{}", label, n));
    auto player = open_cd_music(*media.audio->handle, std::move(tracks));
    if (!player) {
        fmt::print(err, "no CD music: {}\n", player.error().joined());
        return false;
    }
    take_player(media, std::move(*player), std::move(titles));
    return true;
}

} // namespace

// The tunes come back in the order of their numbers and a missing one leaves no gap: with only 1
// and 3 present the result has two entries.
std::vector<std::filesystem::path> find_tunes(const std::filesystem::path& sound_folder) {
    std::vector<std::filesystem::path> found;
    for (std::uint32_t n = 1; n <= 4; ++n)
        if (auto path = midi_tune_path(sound_folder, n)) found.push_back(std::move(*path));
    return found;
}

std::vector<std::string> tune_titles(const std::vector<std::filesystem::path>& tunes) {
    std::vector<std::string> titles;
    titles.reserve(tunes.size());
    for (const auto& tune : tunes) {
        if (!tune.has_filename()) continue;
        titles.push_back(display_path(tune.stem()));
    }
    return titles;
}

void start_music(Media& media, const GameSession& game, const GameData& data,
                 const std::filesystem::path& data_folder, std::ostream& err) {
    // The running player goes first, its sink leaving the mixer with it.
    media.music_player.reset();
    // Cleared before the early returns, so silence, a missing audio device or a failed start
    // leaves no titles behind.
    media.music_titles.clear();
    if (!media.audio) return;
    const Music choice = game.panels.music;
    if (choice == Music::None) return;
    // Any choice but None and Midi tries the CD tracks first and falls through to MIDI when they
    // can't be played.
    if (choice != Music::Midi && start_cd_music(media, data, data_folder, err)) return;
    const auto sound_font = find_soundfont(media.soundfont_path);
    if (!sound_font) {
        fmt::print(err, "no music: give a General MIDI SoundFont with --soundfont\n");
        return;
    }
    const std::vector<std::filesystem::path> tunes = find_tunes(data_folder / "sound");
    auto player = open_midi_music(*media.audio->handle, *sound_font, tunes);
    if (!player) {
        fmt::print(err, "no music: {}\n", player.error().joined());
        return;
    }
    take_player(media, std::move(*player), tune_titles(tunes));
}

} // namespace saltmarch
