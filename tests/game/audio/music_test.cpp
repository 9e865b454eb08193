// CD tracks made by ffmpeg and MIDI tunes from the test writer, through the
// product's players and mixer; FluidSynth's own program renders the same
// tunes for comparison.

#include "formats/files.hpp"
#include "game/audio/music.hpp"
#include "tests/game/audio/mix_thread.hpp"
#include "tests/support/audio_measure.hpp"
#include "tests/support/midi_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace saltmarch {
namespace {

const std::filesystem::path kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

void touch(const std::filesystem::path& path) {
    ASSERT_TRUE(write_file(path, std::vector<std::uint8_t>{0}));
}

TEST(CdTracks, OnlyNumbersTwoToNineOfTheThreeKindsAreTracks) {
    test::TempDir dir;
    for (const char* name :
         {"Track02.wav", "track03.FLAC", "Track03.ogg", "Track01.wav", "Track10.wav", "Intro.wav",
          "track4.txt", "Track99999999999.wav", "x9y8.Ogg", "Track05"})
        touch(dir / name);
    // Of the two files numbered 3 the first by name (bytes, capitals first)
    // plays, whatever order the system keeps them in.
    const auto tracks = list_cd_tracks(dir.path());
    std::vector<std::string> names;
    for (const auto& path : tracks)
        names.push_back(path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Track02.wav", "Track03.ogg", "x9y8.Ogg"}));
    EXPECT_TRUE(list_cd_tracks(dir / "missing").empty());
}

TEST(CdTracks, TrackFilesAreRegularFilesKnownByExtensionInAnyCaseAndByNumber) {
    test::TempDir dir;
    for (const char* name : {"Track02.FLAC", "Track02.flac", "track3.Ogg", "Intro.wav",
                             "Track04.mp3", "Track06.wav.txt"})
        touch(dir / name);
    // A folder named like a track is no track, nor a link to one; a link to
    // a file is the file's track, a link to nothing none.
    std::filesystem::create_directories(dir / "Track05.wav");
    std::filesystem::create_directory_symlink(dir / "Track05.wav", dir / "Track06.ogg");
    std::filesystem::create_symlink(dir / "Intro.wav", dir / "Track07.flac");
    std::filesystem::create_symlink(dir / "gone.wav", dir / "Track08.wav");
    const auto tracks = collect_track_files(dir.path());
    const std::vector<std::pair<std::uint32_t, std::filesystem::path>> expected{
        {2, dir / "Track02.FLAC"},
        {2, dir / "Track02.flac"},
        {7, dir / "Track07.flac"},
        {3, dir / "track3.Ogg"}};
    EXPECT_EQ(tracks, expected);
    // The player keeps one track of each number, the first by name.
    const auto played = list_cd_tracks(dir.path());
    EXPECT_EQ(played, (std::vector<std::filesystem::path>{dir / "Track02.FLAC", dir / "track3.Ogg",
                                                          dir / "Track07.flac"}));
    EXPECT_TRUE(collect_track_files(dir / "missing").empty());
}

TEST(SoundFonts, AGivenPathIsKeptAndOtherwiseTheFirstInstalledOne) {
    EXPECT_EQ(find_soundfont(std::filesystem::path("/nowhere/x.sf2")),
              std::filesystem::path("/nowhere/x.sf2"));
    EXPECT_EQ(find_soundfont(std::nullopt), kSoundFont);
}

// A sine made by ffmpeg in the given container.
std::filesystem::path ffmpeg_tone(const test::TempDir& dir, const std::string& name, int hz,
                                  double seconds, const char* codec = "") {
    const auto path = dir / name;
    EXPECT_TRUE(
        test::run_ffmpeg(fmt::format("-f lavfi -i sine=frequency={}:sample_rate=44100:duration={} "
                                     "-ac 2 {} {}",
                                     hz, seconds, codec, path.string())));
    return path;
}

std::vector<float> play_through(Mixer& mixer, std::unique_ptr<Source> source, std::size_t frames) {
    auto sink = mixer.create_sink();
    EXPECT_TRUE(sink);
    EXPECT_TRUE(sink->append(std::move(source)));
    return test::mix_on_thread(mixer, frames, std::chrono::milliseconds(10));
}

TEST(CdTracks, AWavAndItsFlacAndOggCopiesGiveOneTone) {
    test::TempDir dir;
    const auto wav = ffmpeg_tone(dir, "t.wav", 440, 2.0, "-c:a pcm_s16le");
    const auto raw = dir / "t.raw";
    ASSERT_TRUE(test::run_ffmpeg(fmt::format("-i {} -f f32le {}", wav.string(), raw.string())));
    const auto theirs = test::measure_audio(test::read_f32_file(raw.string()));
    ASSERT_TRUE(theirs);
    struct Row {
        const char* name;
        const char* codec;
        double tolerance;
    };
    for (const Row row : {Row{"t.wav", "", 0.0001}, Row{"t.flac", "-c:a flac", 0.0001},
                          Row{"t.ogg", "-c:a libvorbis -q:a 6", 0.002}}) {
        SCOPED_TRACE(row.name);
        const auto path =
            row.codec[0] == '\0' ? wav : ffmpeg_tone(dir, row.name, 440, 2.0, row.codec);
        auto source = open_cd_track(path);
        ASSERT_TRUE(source) << source.error().joined();
        auto mixer = Mixer::make();
        const auto out = play_through(*mixer, std::move(*source), 2 * 44100);
        const auto m = test::measure_audio(out);
        ASSERT_TRUE(m);
        EXPECT_NEAR(m->peak.left, 440.0, 1.0);
        EXPECT_NEAR(m->peak.right, 440.0, 1.0);
        EXPECT_NEAR(m->rms.left, theirs->rms.left, row.tolerance);
        EXPECT_NEAR(m->rms.right, theirs->rms.right, row.tolerance);
        // No gap before the first sample: the sine starts at 0, then rises.
        EXPECT_EQ(m->first_sound.left, 1.0);
    }
}

// The strongest frequency of each stretch the player filled, in order.
std::vector<int> played_tones(MusicPlayer& player, Mixer& mixer, int stretches) {
    std::vector<int> tones;
    for (int frame = 0; frame < 40 && static_cast<int>(tones.size()) < stretches; ++frame) {
        update_music(player);
        if (music_sink(player).empty()) continue;
        const auto out = test::mix_on_thread(mixer, 4410 + 2048, std::chrono::milliseconds(10));
        const auto m = test::measure_audio(std::span(out).subspan(0, 2 * 4000));
        EXPECT_TRUE(m);
        tones.push_back(static_cast<int>(std::lround(m->peak.left / 100.0) * 100));
        EXPECT_TRUE(music_sink(player).empty());
    }
    return tones;
}

TEST(CdTracks, AnUnreadableTrackIsReportedOnceAndLeavesTheList) {
    test::TempDir dir;
    const auto a = dir / "a.wav";
    ASSERT_TRUE(write_file(a, std::vector<std::uint8_t>(100, 7)));
    const auto b = ffmpeg_tone(dir, "b.wav", 1000, 0.1);
    const auto c = ffmpeg_tone(dir, "c.wav", 3000, 0.1);
    auto mixer = Mixer::make();
    auto player = open_cd_music(*mixer, {a, b, c});
    ASSERT_TRUE(player);
    testing::internal::CaptureStderr();
    const auto tones = played_tones(*player, *mixer, 3);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tones, (std::vector<int>{3000, 1000, 3000}));
    EXPECT_EQ(printed.rfind("music: " + a.string() + ": decoding: ", 0), 0u) << printed;
    EXPECT_EQ(std::ranges::count(printed, '\n'), 1);
    EXPECT_EQ(std::get<CdTracks>(*player).tracks.size(), 2u);

    auto lonely = open_cd_music(*mixer, {a});
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        update_music(*lonely);
    EXPECT_EQ(std::ranges::count(testing::internal::GetCapturedStderr(), '\n'), 1);
    EXPECT_TRUE(music_sink(*lonely).empty());
}

TEST(MidiTunes, OpeningReportsWhatFailed) {
    test::TempDir dir;
    auto mixer = Mixer::make();
    const auto missing = dir / "none.sf2";
    auto no_font = open_midi_music(*mixer, missing, {});
    ASSERT_FALSE(no_font);
    EXPECT_EQ(no_font.error().plain(), "opening " + missing.string());

    const auto broken = dir / "broken.mid";
    ASSERT_TRUE(write_file(broken, std::vector<std::uint8_t>{'M', 'T', 'h', 'd'}));
    auto bad_tune = open_midi_music(*mixer, kSoundFont, {broken});
    ASSERT_FALSE(bad_tune);
    EXPECT_EQ(bad_tune.error().joined(), broken.string() + ": invalid MIDI file: no MThd header");
    auto absent = open_midi_music(*mixer, kSoundFont, {dir / "absent.mid"});
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().plain(), "opening " + (dir / "absent.mid").string());
}

std::shared_ptr<const MidiFile> tune_of(const std::vector<std::uint8_t>& bytes) {
    auto midi = parse_midi(bytes);
    EXPECT_TRUE(midi) << midi.error().display();
    return std::make_shared<const MidiFile>(std::move(*midi));
}

// Every frame of a source, pulled at about twice a device's pace so that the
// thread rendering ahead never falls behind.
std::vector<float> drain(Source& source) {
    std::vector<float> out;
    float left = 0.0f;
    float right = 0.0f;
    while (source.next(left, right) && out.size() < 2'000'000) {
        out.push_back(left);
        out.push_back(right);
        // A little slower than the tune plays (1,024 frames are 23 ms), so the
        // producer thread stays ahead even on a loaded machine: a ring it has
        // not filled yet plays silence, which a comparison would take for a fault.
        if (out.size() % 2048 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return out;
}

TEST(MidiTunes, AnEmptyTuneEndsAfterOneSecondAtABlockBoundary) {
    const auto font = load_sound_font(kSoundFont);
    ASSERT_TRUE(font) << font.error().joined();
    auto tune = make_tune(*font, tune_of(test::midi_file(0, 96, {test::MidiTrack().end()})));
    ASSERT_TRUE(tune);
    EXPECT_EQ(drain(**tune).size(), 2u * 45'056u);
}

// Three notes apart, a tempo change at the second and running status
// throughout (a note-on of velocity 0 ends a note). FluidSynth's player
// rounds the time to the nearest tick and sends an event up to half a tick
// early, where ours keeps each event's exact time: 480 ticks a quarter keep
// that half tick under 64 frames.
std::vector<std::uint8_t> two_notes() {
    return test::midi_file(1, 480,
                           {test::MidiTrack().tempo(0, 500000).tempo(480, 250000).end(),
                            test::MidiTrack()
                                .event(0, {0xC0, 0})
                                .event(120, {0x90, 60, 100})
                                .event(240, {60, 0})
                                .event(120, {62, 100})
                                .event(240, {62, 0})
                                .event(480, {67, 110})
                                .event(240, {67, 0})
                                .end(240)});
}

std::vector<float> render_tune(const std::shared_ptr<const SoundFont>& font,
                               std::shared_ptr<const MidiFile> midi) {
    auto tune = make_tune(font, std::move(midi));
    EXPECT_TRUE(tune);
    return drain(**tune);
}

// Where a note starting near `expected` (a frame) is first heard: the first
// 64-frame block from 512 frames before it that is four times as loud as the
// block there.
std::size_t onset(std::span<const float> stereo, std::size_t expected) {
    const auto energy = [&](std::size_t at) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + 64 && 2 * i + 1 < stereo.size(); ++i)
            sum += stereo[2 * i] * stereo[2 * i];
        return sum;
    };
    const std::size_t from = expected - 512;
    const double before = energy(from);
    for (std::size_t at = from; at < expected + 4096; at += 64)
        if (energy(at) > 4.0 * before + 1e-5) return at;
    return 0;
}

TEST(MidiTunes, ATuneSoundsAsFluidSynthsOwnPlayerRendersIt) {
    test::TempDir dir;
    const auto mid = dir / "two.mid";
    ASSERT_TRUE(write_file(mid, two_notes()));
    const auto theirs_path = dir / "theirs.raw";
    ASSERT_EQ(test::run_command(
                  fmt::format("fluidsynth -ni -q -F '{}' -O float -r 44100 -o synth.polyphony=64 "
                              "'{}' '{}' >/dev/null 2>&1",
                              theirs_path.string(), kSoundFont.string(), mid.string())),
              0);
    const auto theirs = test::read_f32_file(theirs_path.string());
    const auto font = load_sound_font(kSoundFont);
    ASSERT_TRUE(font);
    const auto ours = render_tune(*font, tune_of(two_notes()));
    ASSERT_GT(theirs.size(), 2u * 44100);

    const std::size_t frames = std::min(ours.size(), theirs.size()) / 2 / 1024 * 1024;
    const auto our_m = test::measure_audio(std::span(ours).subspan(0, 2 * frames), 1024);
    const auto their_m = test::measure_audio(std::span(theirs).subspan(0, 2 * frames), 1024);
    ASSERT_TRUE(our_m && their_m);
    ASSERT_EQ(our_m->blocks.size(), their_m->blocks.size());
    for (std::size_t i = 0; i < our_m->blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const double a = our_m->blocks[i].left;
        const double b = their_m->blocks[i].left;
        EXPECT_NEAR(a, b, 0.15 * std::max(a, b) + 1e-3);
    }
    // The three note-ons through the tempo change
    for (const std::size_t note : {5512u, 22050u, 38587u}) {
        // (ticks 24, 96 and 240)
        SCOPED_TRACE(note);
        const std::size_t our_onset = onset(ours, note);
        const std::size_t their_onset = onset(theirs, note);
        EXPECT_GT(our_onset, 0u);
        EXPECT_LE(std::abs(static_cast<long>(our_onset) - static_cast<long>(their_onset)), 64);
    }
}

TEST(MidiTunes, ASharedFontRendersWhatAFontOfItsOwnRenders) {
    const auto shared = load_sound_font(kSoundFont);
    const auto own = load_sound_font(kSoundFont);
    ASSERT_TRUE(shared && own);
    const auto midi = tune_of(two_notes());
    // A second tune on the shared font first: it must not change the first.
    const auto first = render_tune(*shared, midi);
    const auto again = render_tune(*shared, midi);
    const auto alone = render_tune(*own, midi);
    EXPECT_EQ(first, alone);
    EXPECT_EQ(again, alone);
}

TEST(MidiTunes, ThePlayerCyclesThroughItsTunes) {
    test::TempDir dir;
    const auto one = dir / "one.mid";
    const auto two = dir / "two.mid";
    ASSERT_TRUE(write_file(
        one, test::midi_file(0, 96, {test::MidiTrack().event(0, {0x90, 72, 100}).end(48)})));
    ASSERT_TRUE(write_file(two, test::midi_file(0, 96, {test::MidiTrack().end()})));
    auto mixer = Mixer::make();
    auto player = open_midi_music(*mixer, kSoundFont, {one, two});
    ASSERT_TRUE(player) << player.error().joined();
    auto& midi = std::get<MidiTunes>(*player);
    for (std::uint64_t round = 1; round <= 3; ++round) {
        update_music(*player);
        EXPECT_EQ(midi.next, round);
        EXPECT_FALSE(music_sink(*player).empty());
        update_music(*player);
        EXPECT_EQ(midi.next, round);
        test::mix_on_thread(*mixer, 2 * 44100, std::chrono::milliseconds(10));
        EXPECT_TRUE(music_sink(*player).empty());
    }
    set_music_volume(*player, 0.25f);
    EXPECT_EQ(music_sink(*player).volume(), 0.25f);
}

} // namespace
} // namespace saltmarch
