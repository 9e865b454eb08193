/*
 * Builds the bytes of sound entries for tests and takes a RIFF WAV file apart into the pieces such
 * an entry needs. An entry made from a spec and one made from WAV chunks both end in entry_of,
 * which alone fixes the layout. Samples travel as raw bytes, so 16-bit values go through s16_bytes
 * first.
 */
#include "tests/support/sound_writer.hpp"

#include "formats/try.hpp"
#include "tests/support/le_bytes.hpp"

#include <string_view>

namespace saltmarch::test {

namespace {

constexpr std::size_t kFormatSize = 18; // the wave format with its extra-size word

std::vector<std::uint8_t> entry_of(std::span<const std::uint8_t> format, std::uint32_t data_length,
                                   std::span<const std::uint8_t> samples) {
    LeBytes out;
    // A 16-byte format gains two bytes and a longer one loses its tail, so the length is at offset
    // 18 whatever came in.
    out.append(format).size_to(kFormatSize, 0).u32(data_length).fill(4).append(samples);
    return out.bytes;
}

} // namespace

std::vector<std::uint8_t> sound_entry(const SoundEntrySpec& given) {
    const auto length =
        given.data_length.value_or(static_cast<std::uint32_t>(given.sample_bytes.size()));
    return entry_of(audio_format(given.format), length, given.sample_bytes);
}

std::vector<std::uint8_t> s16_bytes(std::span<const std::int16_t> samples) {
    LeBytes out;
    // The cast keeps the bit pattern: -1000 becomes 0xFC18, stored as 18 FC.
    for (std::int16_t s : samples)
        out.u16(static_cast<std::uint16_t>(s));
    return out.bytes;
}

Expected<WavChunks> wav_chunks(Bytes wav) {
    ByteReader r(wav, "WAV file");
    SALTMARCH_TRY(Bytes riff, r.take(4));
    SALTMARCH_TRY(auto riff_size, r.read_u32());
    (void)riff_size;
    SALTMARCH_TRY(Bytes wave, r.take(4));
    const auto is = [](Bytes b, std::string_view tag) {
        return std::string_view(reinterpret_cast<const char*>(b.data()), b.size()) == tag;
    };
    if (!is(riff, "RIFF") || !is(wave, "WAVE")) return invalid("WAV file", "not RIFF WAVE");
    WavChunks out;
    bool have_format = false, have_data = false;
    // Until both chunks are found a repeated one replaces the earlier; after that nothing more is
    // read. A tail under 8 bytes cannot hold an id and a size.
    while (r.remaining() >= 8 && !(have_format && have_data)) {
        SALTMARCH_TRY(Bytes id, r.take(4));
        SALTMARCH_TRY(auto size, r.read_u32());
        SALTMARCH_TRY(Bytes body, r.take(size));
        // RIFF pads odd chunks without counting the pad: size 5 takes 6 bytes. The last chunk may
        // lack it.
        if (size % 2 == 1 && r.remaining() > 0) r.position += 1;
        if (is(id, "fmt ")) {
            out.format.assign(body.begin(), body.end());
            have_format = true;
        } else if (is(id, "data")) {
            out.data.assign(body.begin(), body.end());
            have_data = true;
        }
    }
    if (!have_format || !have_data) return invalid("WAV file", "missing chunk");
    return out;
}

std::vector<std::uint8_t> sound_entry_from_wav(const WavChunks& wav) {
    return entry_of(wav.format, static_cast<std::uint32_t>(wav.data.size()), wav.data);
}

// The empty data length makes sound_entry count bytes, not samples: three samples store 6.
EntryData sound_archive_entry(std::string name, std::span<const std::int16_t> samples,
                              std::uint32_t rate, std::uint16_t channels) {
    return {.name = std::move(name),
            .type_code = 2,
            .bytes =
                sound_entry({.format = {.tag = 1, .channels = channels, .rate = rate, .bits = 16},
                             .data_length = {},
                             .sample_bytes = s16_bytes(samples)})};
}

} // namespace saltmarch::test
