// Standard MIDI files from the test writer: timing through the tempo map,
// running status, merged tracks, and every length checked against the file.

#include "formats/midi.hpp"
#include "tests/support/midi_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

using test::midi_file;
using test::MidiTrack;

TEST(Midi, FormatZeroWithRunningStatusAndTheDefaultTempo) {
    // With 96 ticks a quarter and the default 500000 microseconds a quarter, 96 ticks last half a
    // second. The second event has no status byte and reuses 0x90. 0xC0 takes one data byte, so
    // its second value is reported as 0. The deltas add up to 288 ticks, or three quarters, which
    // gives the length of 1500000.
    const auto bytes = midi_file(0, 96,
                                 {MidiTrack()
                                      .event(96, {0x90, 60, 100})
                                      .event(48, {62, 90})
                                      .event(0, {0xC0, 5})
                                      .event(48, {0x80, 60, 0})
                                      .end(96)});
    const auto midi = parse_midi(bytes);
    ASSERT_TRUE(midi) << midi.error().display();
    const std::vector<MidiEvent> expected{{500000, 0x90, 60, 100},
                                          {750000, 0x90, 62, 90},
                                          {750000, 0xC0, 5, 0},
                                          {1000000, 0x80, 60, 0}};
    EXPECT_EQ(midi->events, expected);
    EXPECT_EQ(midi->length_micros, 1500000u);
}

TEST(Midi, FormatOneMergesTracksThroughOneTempoMap) {
    // The tempo changes sit in the first track but apply to the other two. Ticks 0 to 192 last
    // 1000000 microseconds, and later ticks run twice as fast, so tick 288 falls at 1000000 +
    // 250000. The system exclusive message in the third track yields no event, yet its delta of
    // 240 still counts for the event after it.
    const auto bytes = midi_file(
        1, 96,
        {MidiTrack().tempo(0, 500000).tempo(192, 250000).end(0),
         MidiTrack().event(96, {0x91, 64, 80}).event(192, {0x81, 64, 0}).end(0),
         MidiTrack().event(0xF0, {0xF0, 0x02, 0x01, 0xF7}).event(0, {0xB2, 7, 100}).end(2000)});
    const auto midi = parse_midi(bytes);
    ASSERT_TRUE(midi) << midi.error().display();
    // Tick 240 (0xF0) is 48 ticks past the change to a quarter of 250 ms.
    const std::vector<MidiEvent> expected{
        {500000, 0x91, 64, 80}, {1125000, 0xB2, 7, 100}, {1250000, 0x81, 64, 0}};
    EXPECT_EQ(midi->events, expected);
    // The last end of track: tick 2240 = 192 + 2048 ticks at 250 ms a quarter.
    EXPECT_EQ(midi->length_micros, 1000000u + 2048u * 250000u / 96u);
}

TEST(Midi, TimeCodeDivisionCountsTicksPerSecond) {
    // 25 frames of 40 ticks: 1000 ticks a second, whatever the tempo says.
    const auto bytes =
        midi_file(0, 0xE728, {MidiTrack().tempo(0, 100000).event(500, {0x90, 60, 1}).end(0)});
    const auto midi = parse_midi(bytes);
    ASSERT_TRUE(midi);
    ASSERT_EQ(midi->events.size(), 1u);
    // 0xE7 as a signed byte is -25, which selects time code, and 0x28 is 40 ticks a frame. At 1000
    // ticks a second, 500 ticks are half a second.
    EXPECT_EQ(midi->events[0].micros, 500000u);
}

TEST(Midi, HugeTimesSaturateInsteadOfWrapping) {
    // Both numbers are the largest their encodings hold: three bytes for the tempo and four 7-bit
    // groups for a delta. With a division of 1, a tick lasts a whole quarter.
    MidiTrack track;
    track.tempo(0, 0xFFFFFF);
    // 5000 deltas of 2^28 ticks at 2^24 microseconds a tick pass 2^64.
    for (int i = 0; i < 5000; ++i)
        track.event(0x0FFFFFFF, {0x90, 60, 1});
    const auto midi = parse_midi(midi_file(0, 1, {track.end(0x0FFFFFFF)}));
    ASSERT_TRUE(midi);
    // A wrapped time would be smaller than the one before it, so checking the order catches
    // overflow at whichever event it happens.
    for (std::size_t i = 1; i < midi->events.size(); ++i)
        EXPECT_LE(midi->events[i - 1].micros, midi->events[i].micros);
    EXPECT_EQ(midi->length_micros, UINT64_MAX);
}

TEST(Midi, BrokenFilesAreRefusedWithTheirReason) {
    const auto good = midi_file(0, 96, {MidiTrack().event(0, {0x90, 60, 1}).end()});
    // Copies the good file with one byte replaced. In the header, byte 7 is the low byte of its
    // length, byte 9 that of the format and byte 13 that of the division.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Row {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    std::vector<std::uint8_t> cut = good;
    // The track's stored length stays the same, so it now reaches three bytes past the end of the
    // file.
    cut.resize(cut.size() - 3);
    // The broken tracks are left without an end event, so the bad bytes come last and nothing
    // after them can hide the error. A meta event clears the running status, which is why the bare
    // 61, 1 fails even though 0x90 came earlier. In the five-byte number, four bytes in a row have
    // the top bit set, which asks for yet another byte.
    const Row rows[] = {
        {"no header", {'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, "no MThd header"},
        {"a header longer than the file", with(7, 0xFF),
         "a header length that does not fit the file"},
        {"format 2", with(9, 2), "only formats 0 and 1 are played"},
        {"division 0", with(13, 0), "a time division of zero"},
        {"a chunk past the end", cut, "a chunk runs past the end of the file"},
        {"running status first", midi_file(0, 96, {MidiTrack().event(0, {60, 1})}),
         "a running status with no status before it"},
        {"running status after a meta event",
         midi_file(
             0, 96,
             {MidiTrack().event(0, {0x90, 60, 1}).event(0, {0xFF, 0x01, 0}).event(0, {61, 1})}),
         "a running status with no status before it"},
        {"a five-byte number",
         midi_file(0, 96, {MidiTrack().event(0, {0xFF, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01})}),
         "a variable-length number longer than four bytes"},
        {"a meta event past its track",
         midi_file(0, 96, {MidiTrack().event(0, {0xFF, 0x01, 0x10, 'a'})}),
         "an event runs past the end of its track"},
        {"a message cut short", midi_file(0, 96, {MidiTrack().event(0, {0x90, 60})}),
         "a track ends inside an event"},
        {"a data byte above 127", midi_file(0, 96, {MidiTrack().event(0, {0x90, 60, 0xC0})}),
         "a data byte above 127"},
        {"no track", midi_file(0, 96, {}), "no track"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto midi = parse_midi(row.bytes);
        ASSERT_FALSE(midi);
        EXPECT_EQ(midi.error(), FormatError::invalid("MIDI file", row.why));
    }
}

TEST(Midi, UnknownChunksAreSkippedAndATrackWithoutItsEndEndsWithItsBytes) {
    auto bytes = midi_file(0, 96, {MidiTrack().event(96, {0x90, 60, 1})});
    const std::vector<std::uint8_t> extra{'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
    // The header chunk is 8 + 6 = 14 bytes long, so the unknown chunk lands between it and the
    // track. The parser has to step over it by its stored length of 2.
    bytes.insert(bytes.begin() + 14, extra.begin(), extra.end());
    const auto midi = parse_midi(bytes);
    ASSERT_TRUE(midi) << midi.error().display();
    EXPECT_EQ(midi->events.size(), 1u);
    // Without an end event the track's length is the time of its last event, 96 ticks or half a
    // second.
    EXPECT_EQ(midi->length_micros, 500000u);
}

} // namespace
} // namespace saltmarch
