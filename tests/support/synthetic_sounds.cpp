// Apart from the world's pictures: the sound writer's RIFF pieces and the
// sprite writer's row codes share names.
#include "tests/support/sound_writer.hpp"
#include "tests/support/synthetic_world.hpp"

namespace saltmarch::test {

std::vector<std::uint8_t> world_sound() {
    const std::int16_t samples[] = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
    return sound_entry({.format = {}, .data_length = {}, .sample_bytes = s16_bytes(samples)});
}

} // namespace saltmarch::test
