/*
 * Checks how a sound entry, a format header followed by raw samples, becomes signed 16-bit samples
 * with a rate and a channel count. Hand-built entries try the length rules and the refused
 * formats, and files written by sox then give an independent answer to compare with. The last
 * block loads sounds by name from an archive, where a missing sound is an empty result and a
 * broken one an error.
 */
#include "formats/files.hpp"
#include "formats/sound.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::SoundEntrySpec;

TEST(Sound, SamplesFromTheHeaderAndTheBytesThere) {
    struct Row {
        const char* label;
        SoundEntrySpec given;
        // SIZE_MAX leaves the entry whole. The loop cuts only when this is below the entry's size,
        // since resize would otherwise add zero bytes.
        std::size_t cut_to = SIZE_MAX;
        std::vector<std::int16_t> samples;
        std::uint16_t channels = 1;
    };
    // An 8-bit sample v becomes (v - 128) * 256, so 0xFF gives 127 * 256 = 32512 and 0x7F gives
    // -256. The smaller of the stored length and the bytes present decides how much is read: 1000
    // over two bytes gives two samples, 1 gives one. Half a 16-bit sample at the end is dropped.
    // Entries of 22 or 24 bytes are valid but hold no samples, although their stored length is 9.
    const std::vector<Row> rows = {
        {"8-bit is unsigned around 0x80",
         {{1, 1, 11025, 8}, {}, {0x00, 0x80, 0xFF, 0x7F}},
         SIZE_MAX,
         {-32768, 0, 32512, -256}},
        {"16-bit is signed little-endian",
         {{1, 1, 22050, 16}, {}, test::s16_bytes(std::vector<std::int16_t>{-32768, 32767, -1, 1})},
         SIZE_MAX,
         {-32768, 32767, -1, 1}},
        {"a stored length beyond the entry keeps what is there",
         {{1, 1, 8000, 8}, 1000, {0x81, 0x82}},
         SIZE_MAX,
         {256, 512}},
        {"a stored length below the entry's bytes is the end",
         {{1, 1, 8000, 8}, 1, {0x81, 0x82}},
         SIZE_MAX,
         {256}},
        {"16-bit stereo with 5 bytes drops the odd one",
         {{1, 2, 8000, 16}, {}, {1, 0, 2, 0, 3}},
         SIZE_MAX,
         {1, 2},
         2},
        {"a 24-byte entry has no samples", {{1, 1, 8000, 8}, 9, {}}, 24, {}},
        {"22 bytes: a whole header and nothing more", {{1, 1, 8000, 8}, 9, {}}, 22, {}},
        {"0 channels plays as mono", {{1, 0, 8000, 8}, {}, {0x80}}, SIZE_MAX, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto entry = test::sound_entry(row.given);
        if (row.cut_to < entry.size()) entry.resize(row.cut_to);
        const auto sound = decode_sound(entry);
        ASSERT_TRUE(sound) << sound.error().debug();
        EXPECT_EQ(sound->samples, row.samples);
        EXPECT_EQ(sound->sample_rate, row.given.format.rate);
        EXPECT_EQ(sound->channels, row.channels);
    }
}

TEST(Sound, HeaderErrors) {
    struct Row {
        const char* label;
        SoundEntrySpec given;
        std::size_t cut_to;
        const char* why;
    };
    // 21 bytes are refused here and 22 accepted above, so the header takes 22. Format tag 1 is
    // PCM; the extensible tag 0xFFFE is refused even with 16-bit samples. The rows with odd sample
    // sizes use tag 1, so it is the size that fails them.
    const std::vector<Row> rows = {
        {"21 bytes", {}, 21, "truncated header"},
        {"empty", {}, 0, "truncated header"},
        {"a-law", {{6, 1, 8000, 8}, {}, {}}, SIZE_MAX, "not PCM"},
        {"extensible", {{0xFFFE, 1, 8000, 16}, {}, {}}, SIZE_MAX, "not PCM"},
        {"12 bits", {{1, 1, 8000, 12}, {}, {}}, SIZE_MAX, "unsupported sample size"},
        {"24 bits", {{1, 1, 8000, 24}, {}, {}}, SIZE_MAX, "unsupported sample size"},
        {"0 bits", {{1, 1, 8000, 0}, {}, {}}, SIZE_MAX, "unsupported sample size"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto entry = test::sound_entry(row.given);
        if (row.cut_to < entry.size()) entry.resize(row.cut_to);
        const auto sound = decode_sound(entry);
        ASSERT_FALSE(sound);
        EXPECT_EQ(sound.error(), FormatError::invalid("sound", row.why));
    }
}

// sox writes the WAV file; its format chunk is the entry's header and its data
// chunk the samples. sox itself then says what the samples are as 16-bit.
TEST(Sound, DecodesWhatSoxWrote) {
    // A missing sox fails this test; it is not skipped.
    ASSERT_TRUE(path_exists("/usr/bin/sox")) << "sox is missing (scripts/install-deps)";
    test::TempDir dir;
    struct Row {
        const char* encoding;
        int bits;
        int channels;
        std::uint32_t rate;
    };
    const std::vector<Row> rows = {
        {"unsigned-integer", 8, 1, 11025},
        {"unsigned-integer", 8, 2, 22050},
        {"signed-integer", 16, 1, 22050},
        {"signed-integer", 16, 2, 44100},
    };
    for (const Row& row : rows) {
        const std::string label = fmt::format("{} bits, {} channels", row.bits, row.channels);
        SCOPED_TRACE(label);
        // Bits and channels together differ in each row, so no row overwrites another's files.
        const auto wav = dir / fmt::format("s{}_{}.wav", row.bits, row.channels);
        const auto raw = dir / fmt::format("s{}_{}.raw", row.bits, row.channels);
        // Two tones and a sweep, loud enough to reach both ends of the range.
        ASSERT_EQ(test::run_command(fmt::format(
                      "/usr/bin/sox -D -n -r {} -c {} -b {} -e {} '{}' synth 0.05 sine 440 "
                      "sine 300-3000 gain -1",
                      row.rate, row.channels, row.bits, row.encoding, wav.string())),
                  0);
        // Writes bare signed 16-bit little-endian samples, the form the decoder has to match. -D
        // turns off dither, whose added noise could break the exact comparison below.
        ASSERT_EQ(test::run_command(
                      fmt::format("/usr/bin/sox -D '{}' -t raw -e signed-integer -b 16 -L '{}'",
                                  wav.string(), raw.string())),
                  0);
        const auto wav_bytes = read_file(wav);
        const auto raw_bytes = read_file(raw);
        ASSERT_TRUE(wav_bytes && raw_bytes);
        const auto chunks = test::wav_chunks(*wav_bytes);
        ASSERT_TRUE(chunks) << chunks.error().debug();

        const auto sound = decode_sound(test::sound_entry_from_wav(*chunks));
        ASSERT_TRUE(sound) << sound.error().debug();
        EXPECT_EQ(sound->sample_rate, row.rate);
        EXPECT_EQ(sound->channels, row.channels);
        std::vector<std::int16_t> want;
        for (std::size_t i = 0; i + 1 < raw_bytes->size(); i += 2) {
            want.push_back(static_cast<std::int16_t>(le16(raw_bytes->data() + i)));
        }
        // Without this check, an empty sox output and an empty decode would compare equal.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(sound->samples, want);
    }
}

// The same refusal as for the hand-built A-law row, but with a header that sox wrote itself.
TEST(Sound, SoxALawIsNotPcm) {
    test::TempDir dir;
    const auto wav = dir / "alaw.wav";
    ASSERT_EQ(test::run_command(fmt::format(
                  "/usr/bin/sox -n -r 8000 -c 1 -e a-law '{}' synth 0.01 sine 440", wav.string())),
              0);
    const auto bytes = read_file(wav);
    ASSERT_TRUE(bytes);
    const auto chunks = test::wav_chunks(*bytes);
    ASSERT_TRUE(chunks) << chunks.error().debug();
    const auto sound = decode_sound(test::sound_entry_from_wav(*chunks));
    ASSERT_FALSE(sound);
    EXPECT_EQ(sound.error(), FormatError::invalid("sound", "not PCM"));
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

TEST(SoundArchive, LoadsSoundEntriesByName) {
    test::TempDir dir;
    constexpr std::uint8_t kSoundCode = 2;
    // SPLASH and BELL hold the same bytes, so only the type code can explain why one loads and the
    // other does not.
    const auto splash = test::sound_entry({{1, 1, 11025, 8}, {}, {0x80, 0x90}});
    test::ArchiveLayout layout;
    // LOST also holds a valid sound, so its error comes from reading the archive and not from
    // decoding.
    layout.tamper = [](test::IndexRecord& r) {
        if (r.name == "LOST") r.stored_size = 0x7FFFFFFF;
    };
    test::write_archive(dir / "sounds",
                        {{.name = "SPLASH", .type_code = kSoundCode, .bytes = splash},
                         {.name = "BELL", .type_code = 0, .bytes = splash},
                         {.name = "MUTE",
                          .type_code = kSoundCode,
                          .bytes = test::sound_entry({{2, 1, 8000, 8}, {}, {}})},
                         {.name = "LOST", .type_code = kSoundCode, .bytes = splash}},
                        layout);
    const auto archive = open_archive(dir / "sounds");
    ASSERT_TRUE(archive) << archive.error().debug();

    // The result has two layers: the outer says whether reading worked, the inner whether there is
    // such a sound, and both are checked before **found. The lower-case name finds SPLASH, so the
    // lookup ignores case.
    const auto found = load_sound(*archive, "splash");
    ASSERT_TRUE(found && *found);
    // 0x80 decodes to 0 and 0x90 to (144 - 128) * 256 = 0x1000.
    EXPECT_EQ(**found, (SoundData{{0, 0x1000}, 11025, 1}));
    // Only Sound entries are sounds.
    EXPECT_EQ(load_sound(*archive, "BELL").value(), std::nullopt);
    EXPECT_EQ(load_sound(*archive, "NONE").value(), std::nullopt);
    // A sound that is there but cannot be decoded gives an error, not nullopt.
    EXPECT_EQ(load_sound(*archive, "MUTE").error(), FormatError::invalid("sound", "not PCM"));
    EXPECT_EQ(load_sound(*archive, "LOST").error(),
              FormatError::invalid("archive entry", "LOST lies outside the data file"));
}

} // namespace
} // namespace saltmarch
