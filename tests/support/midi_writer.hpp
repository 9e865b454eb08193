#pragma once
// Standard MIDI files for the tests: a header and tracks of events written
// byte for byte, so that a test can leave out a status byte (running status)
// or write a broken length.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace saltmarch::test {

class MidiTrack {
public:
    // A delta time then the event's bytes as given.
    MidiTrack& event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
    MidiTrack& tempo(std::uint32_t delta, std::uint32_t micros_per_quarter);
    MidiTrack& end(std::uint32_t delta = 0);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A variable-length number as the format writes it.
std::vector<std::uint8_t> midi_number(std::uint32_t value);

std::vector<std::uint8_t> midi_file(std::uint16_t format, std::uint16_t division,
                                    const std::vector<MidiTrack>& tracks);

} // namespace saltmarch::test
