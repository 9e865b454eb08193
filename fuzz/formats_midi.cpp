/*
 * Parses arbitrary bytes as MIDI and checks the event count and times.
 */
#include "formats/midi.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace saltmarch;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto midi = parse_midi({data, size});
    if (!midi) return 0;
    // Every event takes at least two bytes of the file.
    if (midi->events.size() > size) std::abort();
    // Times may repeat but not go back, and none may lie beyond the stated length.
    for (std::size_t i = 1; i < midi->events.size(); ++i)
        if (midi->events[i].micros < midi->events[i - 1].micros ||
            midi->events[i].micros > midi->length_micros)
            std::abort();
    return 0;
}
