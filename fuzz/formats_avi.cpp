// Any bytes through the AVI walk, then every frame through its decoder.

#include "formats/avi.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto avi = saltmarch::parse_avi(std::vector<std::uint8_t>(data, data + size));
    if (!avi) return 0;
    saltmarch::VideoDecoder decoder(*avi);
    for (std::size_t i = 0; auto frame = saltmarch::frame_bytes(*avi, i); ++i) {
        saltmarch::decode_frame(decoder, *frame);
    }
    // The same frames drawn by the other codec: the fuzzer then reaches both
    // decoders from every input.
    decoder.codec = decoder.codec == saltmarch::VideoCodec::Cinepak
                        ? saltmarch::VideoCodec::Video1
                        : saltmarch::VideoCodec::Cinepak;
    for (std::size_t i = 0; auto frame = saltmarch::frame_bytes(*avi, i); ++i) {
        saltmarch::decode_frame(decoder, *frame);
    }
    return 0;
}
