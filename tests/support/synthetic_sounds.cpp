// Apart from the world's pictures: the sound writer's RIFF pieces and the
// sprite writer's row codes share names. The world's sounds, films and tunes.
#include "tests/support/avi_writer.hpp"
#include "tests/support/midi_writer.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/synthetic_world.hpp"

namespace saltmarch::test {

std::vector<std::uint8_t> world_sound() {
    const std::int16_t samples[] = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
    return sound_entry({.format = {}, .data_length = {}, .sample_bytes = s16_bytes(samples)});
}

// The briefing archive: the loops and narrations of side 0, a custom
// mission's and the loop any briefing falls back on.
std::vector<EntryData> world_briefing_entries() {
    std::vector<EntryData> out;
    for (const char* name : {"FON000", "FON0_00", "VOICE0_00", "FON0_01", "VOICE0_01"})
        out.push_back({.name = name, .type_code = 2, .bytes = world_sound()});
    return out;
}

// A film of two 8 x 8 Video 1 frames with a short PCM sound.
std::vector<std::uint8_t> world_film() {
    AviMovie movie{.width = 8,
                   .height = 8,
                   .codec = "CRAM",
                   .micros_per_frame = 100000,
                   .frames = {},
                   .audio = {}};
    for (std::uint16_t green : {std::uint16_t{10}, std::uint16_t{20}}) {
        Video1Writer frame;
        for (int block = 0; block < 4; ++block)
            frame.fill(rgb555(0, green, 0));
        movie.frames.push_back(frame.bytes());
    }
    const std::int16_t samples[] = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
    movie.audio = AviAudio{.format = {}, .chunks = {s16_bytes(samples)}};
    return write_avi(movie);
}

// A tune of two notes in running status, ended after a tempo change.
std::vector<std::uint8_t> world_tune() {
    return midi_file(0, 96,
                     {MidiTrack()
                          .event(0, {0x90, 60, 100})
                          .event(0, {64, 100})
                          .tempo(96, 250000)
                          .event(96, {0x80, 60, 0})
                          .event(0, {64, 0})
                          .end()});
}

} // namespace saltmarch::test
