#pragma once
// Standard MIDI files of format 0 and 1: every track's channel messages
// merged into one list in time order, each at its time in microseconds from
// the tempo map, and the tune's length. System exclusive and meta events
// other than the tempo are read past.

#include "formats/bytes.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct MidiEvent {
    std::uint64_t micros = 0;
    // A channel message: status 0x80 to 0xEF, one or two data bytes.
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    bool operator==(const MidiEvent&) const = default;
};

struct MidiFile {
    std::uint16_t format = 0;
    // In time order; events of one time keep their track's order, lower
    // tracks first.
    std::vector<MidiEvent> events;
    // The time of the latest event of any track, end-of-track events included.
    std::uint64_t length_micros = 0;
};

Expected<MidiFile> parse_midi(Bytes bytes);

} // namespace saltmarch
