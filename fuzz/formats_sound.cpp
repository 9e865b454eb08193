/*
 * Decodes arbitrary bytes and requires nonzero channels and no more samples than input bytes.
 */
#include "formats/sound.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace saltmarch;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sound = decode_sound({data, size});
    if (sound && (sound->channels == 0 || sound->samples.size() > size)) std::abort();
    return 0;
}
