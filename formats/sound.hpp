#pragma once
// Sound effects: `Sound` entries of the sounds archive, a small PCM wave header
// followed by the samples, decoded to signed 16-bit samples.

#include "formats/archive.hpp"
#include "formats/bytes.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {

struct SoundData {
    // Interleaved by channel.
    std::vector<std::int16_t> samples;
    std::uint32_t sample_rate = 0;
    // Never 0: a stored 0 plays as mono.
    std::uint16_t channels = 1;
    bool operator==(const SoundData&) const = default;
};

Expected<SoundData> decode_sound(Bytes entry);
// None when the archive has no sound of that name.
Expected<std::optional<SoundData>> load_sound(const Archive& archive, std::string_view name);

} // namespace saltmarch
