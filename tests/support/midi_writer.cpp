/*
 * Writes Standard MIDI Files byte for byte: a MidiTrack collects delta times and raw event bytes,
 * and midi_file wraps the finished tracks in chunks with big-endian lengths. Events are not
 * checked, and an end event is present only if the caller adds one.
 */
#include "tests/support/midi_writer.hpp"

namespace saltmarch::test {

namespace {

// Highest byte first; bits above the given byte count are dropped.
void put_be(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

// Seven bits per byte, highest group first, with the top bit set on all but the last: 200 becomes
// 0x81 0x48, and 0 is the single byte 0x00.
std::vector<std::uint8_t> midi_number(std::uint32_t value) {
    std::vector<std::uint8_t> groups{static_cast<std::uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return groups;
}

MidiTrack& MidiTrack::event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
    const auto number = midi_number(delta);
    bytes_.insert(bytes_.end(), number.begin(), number.end());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

MidiTrack& MidiTrack::tempo(std::uint32_t delta, std::uint32_t micros_per_quarter) {
    // The tempo takes three bytes, so 500000 is written as 07 A1 20.
    return event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micros_per_quarter >> 16),
                         static_cast<std::uint8_t>(micros_per_quarter >> 8),
                         static_cast<std::uint8_t>(micros_per_quarter)});
}

MidiTrack& MidiTrack::end(std::uint32_t delta) {
    return event(delta, {0xFF, 0x2F, 0x00});
}

std::vector<std::uint8_t> midi_file(std::uint16_t format, std::uint16_t division,
                                    const std::vector<MidiTrack>& tracks) {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    // The 6 counts the three two-byte fields that follow.
    put_be(out, 6, 4);
    put_be(out, format, 2);
    put_be(out, static_cast<std::uint32_t>(tracks.size()), 2);
    put_be(out, division, 2);
    for (const MidiTrack& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put_be(out, static_cast<std::uint32_t>(track.bytes().size()), 4);
        out.insert(out.end(), track.bytes().begin(), track.bytes().end());
    }
    return out;
}

} // namespace saltmarch::test
