/*
 * Turns a sound entry into signed 16-bit samples, either from bytes in hand or by name from an
 * archive. load_sound finds and reads the entry, then passes it to decode_sound, and a failure in
 * either step goes up to the caller.
 */
#include "formats/sound.hpp"

#include "formats/try.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::string_view kSoundFile = "sound";
constexpr std::size_t kHeaderRead = 22; // the data length at 18 is the last value read
constexpr std::size_t kSamplesAt = 26;

} // namespace

Expected<SoundData> decode_sound(Bytes entry) {
    if (entry.size() < kHeaderRead) return invalid(kSoundFile, "truncated header");
    const std::uint8_t* h = entry.data();
    if (le16(h) != 1) return invalid(kSoundFile, "not PCM");
    const std::uint16_t bits = le16(h + 14);
    if (bits != 8 && bits != 16) return invalid(kSoundFile, "unsupported sample size");

    SoundData sound;
    sound.channels = std::max<std::uint16_t>(le16(h + 2), 1);
    sound.sample_rate = le32(h + 4);
    // The stored length may claim more than the entry holds; only what is
    // there is played.
    const std::size_t length = entry.size() < kSamplesAt ? 0 : entry.size() - kSamplesAt;
    // With 126 bytes in the entry and a stored length of 400, 100 bytes are taken. An entry of 22
    // to 25 bytes passes the header check and gives no samples.
    const Bytes data = entry.subspan(std::min(kSamplesAt, entry.size()),
                                     std::min<std::size_t>(le32(h + 18), length));
    if (bits == 8) {
        sound.samples.reserve(data.size());
        for (std::uint8_t x : data) {
            // 8-bit samples are unsigned around 0x80; flipping the top bit centres them on 0, so
            // 0x80 gives 0, 0x00 gives -32768 and 0xFF gives 32512.
            sound.samples.push_back(static_cast<std::int16_t>((x ^ 0x80) << 8));
        }
    } else {
        sound.samples.reserve(data.size() / 2);
        // An odd last byte is half a sample and is dropped.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            sound.samples.push_back(static_cast<std::int16_t>(le16(data.data() + i)));
        }
    }
    return sound;
}

Expected<std::optional<SoundData>> load_sound(const Archive& archive, std::string_view name) {
    const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Sound);
    if (!entry) return std::nullopt;
    SALTMARCH_TRY(auto bytes, read_entry(archive, *entry));
    SALTMARCH_TRY(auto sound, decode_sound(bytes));
    return sound;
}

} // namespace saltmarch
