// The AVI walk, and the frames no encoder emits, built by the test writers.

#include "formats/avi.hpp"
#include "tests/support/avi_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

// The writers' specs are filled with only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using test::ByteList;
using test::RiffWriter;

using namespace std::string_view_literals;

// Checks the AVI parser and the Video 1 and Cinepak decoders on small files and frames put
// together piece by piece, with the expected pixels and samples worked out by hand. Parser cases
// build a RIFF file, parse it and look at the error or at the frames and audio found. Decoder
// cases go through Picture, which parses a generated AVI to obtain a decoder and then feeds frames
// straight to it. Pixels and codebooks stay in that decoder between calls, so the order of fill
// and decode matters, and a marker colour shows which pixels a frame left alone.
ByteList bytes_of(std::string_view text) {
    return ByteList(text.begin(), text.end());
}

// Closes both header lists before returning, so whatever the caller adds next lands at the top
// level of the file.
RiffWriter video_header(std::uint32_t width, std::uint32_t height, std::string_view codec) {
    RiffWriter riff;
    riff.begin_list("hdrl")
        .begin_list("strl")
        .chunk("strh", test::stream_header("vids"))
        .chunk("strf", test::video_format(width, height, codec))
        .end_list()
        .end_list();
    return riff;
}

// ---- Parsing

TEST(ParseAvi, RefusesWhatIsNotAPlayableVideo) {
    const auto plain = [](std::string_view codec) {
        return test::write_avi({.width = 8, .height = 8, .codec = std::string(codec)});
    };
    ByteList wave = plain("cvid");
    // Bytes 8 to 11 hold the form type, after the RIFF tag and the size.
    std::copy_n("WAVE", 4, wave.begin() + 8);
    // The codec tag occupies bytes 16 to 19 of the video format, so 19 bytes are one short. The
    // chunk claims 40, which shows that the length present counts and not the length claimed.
    ByteList short_format = RiffWriter()
                                .chunk("strh", test::stream_header("vids"))
                                .chunk_sized("strf", 40, ByteList(19, 0))
                                .finish();
    ByteList no_video = RiffWriter()
                            .chunk("strh", test::stream_header("auds"))
                            .chunk("strf", test::audio_format({}))
                            .chunk("01wb", ByteList(4, 0))
                            .finish();
    // With no stream header before it, a format is not tied to a video stream, even though its
    // contents describe one.
    ByteList format_before_header = RiffWriter()
                                        .chunk("strf", test::video_format(8, 8, "cvid"))
                                        .chunk("00dc", ByteList(10, 0))
                                        .finish();
    // 1.6 billion pixels for a file that was given no frames. It is built outside the table
    // because the expected message quotes its size.
    const ByteList huge = test::write_avi({.width = 40000, .height = 40000});
    struct Row {
        const char* label;
        ByteList file;
        std::string why;
    };
    // The sv literals keep the zero bytes of the size field, where a plain C string would end at
    // the first of them. The first row is 11 bytes, one short of a RIFF header with its form type.
    const Row rows[] = {
        {"shorter than a RIFF header", bytes_of("RIFF\4\0\0\0AVI"sv), "not a RIFF AVI file"},
        {"not RIFF", bytes_of("RIFX\4\0\0\0AVI "sv), "not a RIFF AVI file"},
        {"a RIFF file of another form", wave, "not a RIFF AVI file"},
        {"no stream at all", RiffWriter().finish(), "no video stream"},
        {"audio only", no_video, "no video stream"},
        {"video format before any stream header", format_before_header, "no video stream"},
        {"upper-case cinepak", plain("CVID"), "unsupported codec CVID"},
        {"another codec", plain("XVID"), "unsupported codec XVID"},
        {"zero width", test::write_avi({.width = 0, .height = 8}), "no video stream"},
        {"video format ending before its codec", short_format,
         "video stream format too short to hold its codec"},
        {"picture far larger than the file", huge,
         "picture of 40000 x 40000 is too large for a file of " + std::to_string(huge.size()) +
             " bytes"},
    };
    for (const auto& row : rows) {
        auto avi = parse_avi(row.file);
        ASSERT_FALSE(avi) << row.label;
        // The whole error is compared, so the wording of the messages is part of what is tested.
        EXPECT_EQ(avi.error(), FormatError::invalid("AVI", row.why)) << row.label;
    }
}

TEST(ParseAvi, CodecsAndFrameTime) {
    // Cinepak is matched in lower case only, as the refusal of CVID above shows, while Video 1 has
    // two tags, each taken in upper or lower case.
    const struct {
        const char* codec;
        VideoCodec expected;
    } rows[] = {{"cvid", VideoCodec::Cinepak},
                {"CRAM", VideoCodec::Video1},
                {"MSVC", VideoCodec::Video1},
                {"cram", VideoCodec::Video1},
                {"msvc", VideoCodec::Video1}};
    for (const auto& row : rows) {
        auto avi = parse_avi(test::write_avi({.width = 16, .height = 12, .codec = row.codec}));
        ASSERT_TRUE(avi) << row.codec;
        EXPECT_EQ(avi->codec, row.expected) << row.codec;
        EXPECT_EQ(avi->width, 16u);
        EXPECT_EQ(avi->height, 12u);
        // The writer's default, as the rows set no frame time.
        EXPECT_EQ(avi->micros_per_frame, 40000u);
    }
    // With no frame time given, the parser falls back to 66667 microseconds, about 15 frames a
    // second.
    auto without = parse_avi(test::write_avi({.micros_per_frame = std::nullopt}));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->micros_per_frame, 66667u);
}

TEST(ParseAvi, FindsFramesAndAudioInEveryList) {
    // Lengths 3, 4, 1 and 2 mix odd and even, so a missed pad byte would throw the walk off at the
    // next chunk.
    const ByteList a{1, 2, 3}, b{4, 5, 6, 7}, c{8}, d{9, 10};
    // Streams are numbered in the order of their headers, here 00 for video and 01 for audio. A
    // data chunk counts only when its number and its suffix agree on the kind, so none of the 0xEE
    // bytes may turn up in the results.
    RiffWriter riff;
    riff.begin_list("hdrl")
        .chunk("avih", test::avi_main_header(50000))
        .begin_list("strl")
        .chunk("strh", test::stream_header("vids"))
        .chunk("strf", test::video_format(4, 4, "cvid"))
        .end_list()
        .begin_list("strl")
        .chunk("strh", test::stream_header("auds"))
        .chunk("strf", test::audio_format({.channels = 0, .rate = 8000}))
        .end_list()
        .end_list()
        .chunk("00dc", a) // outside any list, odd size: a pad byte follows
        .begin_list("movi")
        .chunk("00db", b)
        .chunk("01wb", ByteList{0x34, 0x12, 0x78})
        .chunk("00wb", ByteList{0xEE}) // video stream, audio suffix
        .chunk("01dc", ByteList{0xEE}) // audio stream, video suffix
        .chunk("02dc", ByteList{0xEE}) // no such stream
        .begin_list("rec ")
        .chunk("00dc", c)
        .chunk("01wb", ByteList{0x56})
        .end_list()
        .chunk("JUNK", ByteList(5, 0))
        .end_list()
        .begin_list("odd ")
        .chunk("00dc", d)
        .end_list()
        .chunk("idx1", ByteList(16, 0));
    auto avi = parse_avi(riff.finish());
    ASSERT_TRUE(avi) << avi.error().display();
    EXPECT_EQ(avi->micros_per_frame, 50000u);
    ASSERT_EQ(avi->frames.size(), 4u);
    // Frames come out in file order whatever holds them: the top level, movi, the nested rec list
    // or a list of unknown type.
    const ByteList* expected[] = {&a, &b, &c, &d};
    for (std::size_t i = 0; i < 4; ++i) {
        auto frame = frame_bytes(*avi, i);
        ASSERT_TRUE(frame);
        EXPECT_EQ(ByteList(frame->begin(), frame->end()), *expected[i]) << "frame " << i;
    }
    EXPECT_FALSE(frame_bytes(*avi, 4));
    // The sample 0x5678 spans two chunks.
    ASSERT_TRUE(avi->audio);
    // The chunks 34 12 78 and 56 join up as 34 12 and 78 56, so the pad byte after the three-byte
    // chunk must not slip in between.
    EXPECT_EQ(*avi->audio, (std::vector<std::int16_t>{0x1234, 0x5678}));
    EXPECT_EQ(avi->audio_rate, 8000u);
    // The format said 0 channels, which is read as one.
    EXPECT_EQ(avi->audio_channels, 1);
}

TEST(ParseAvi, ChunksAreCutAtTheEndOfTheirList) {
    RiffWriter riff = video_header(4, 4, "cvid");
    // The chunk claims 1000 bytes but its list ends after 4. The walk resumes at the end of the
    // list, which is how the chunk behind it is still found as a frame.
    riff.begin_list("movi")
        .chunk_sized("00dc", 1000, ByteList{1, 2, 3, 4})
        .end_list()
        .chunk("00dc", ByteList{5, 6});
    ByteList file = riff.finish();
    file.push_back(0); // a trailing byte, too short for a chunk
    auto avi = parse_avi(file);
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->frames.size(), 2u);
    EXPECT_EQ(frame_bytes(*avi, 0)->size(), 4u);
    EXPECT_EQ((*frame_bytes(*avi, 1))[0], 5);

    // A frame chunk claiming more than the file holds ends with the file.
    ByteList cut = test::write_avi({.width = 4, .height = 4, .frames = {ByteList(12, 7)}});
    // The frame's 12 bytes end the file, so dropping 5 leaves 7.
    cut.resize(cut.size() - 5);
    auto truncated = parse_avi(cut);
    ASSERT_TRUE(truncated);
    ASSERT_EQ(truncated->frames.size(), 1u);
    EXPECT_EQ(frame_bytes(*truncated, 0)->size(), 7u);
}

TEST(ParseAvi, AudioSamples) {
    // 16-bit samples are little-endian: 01 80 is 0x8001, or -32767, and the lone 0x55 is dropped.
    // 8-bit samples are unsigned around 128 and are scaled by 256, so 0xFF gives (255 - 128) * 256
    // = 32512. A stream that is not PCM yields no samples, yet its channel count is still filled
    // in.
    const struct {
        const char* label;
        test::AudioFormat format;
        ByteList bytes;
        std::optional<std::vector<std::int16_t>> expected;
        std::uint16_t channels;
    } rows[] = {
        {"16-bit, odd trailing byte",
         {.channels = 2},
         {0x01, 0x80, 0xFF, 0x7F, 0x55},
         std::vector<std::int16_t>{-32767, 32767},
         2},
        {"8-bit",
         {.bits = 8},
         {0x00, 0x80, 0xFF, 0x81},
         std::vector<std::int16_t>{-32768, 0, 32512, 256},
         1},
        {"not PCM", {.tag = 2}, {0x01, 0x02}, std::nullopt, 1},
    };
    for (const auto& row : rows) {
        auto avi = parse_avi(test::write_avi(
            {.frames = {ByteList{}}, .audio = test::AviAudio{row.format, {row.bytes}}}));
        ASSERT_TRUE(avi) << row.label;
        EXPECT_EQ(avi->audio, row.expected) << row.label;
        EXPECT_EQ(avi->audio_channels, row.channels) << row.label;
    }
    // Without an audio stream the optional has no value, which is not the same as an empty list of
    // samples.
    auto silent = parse_avi(test::write_avi({}));
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->audio);
}

// ---- Video 1

struct Picture {
    // Must stay ahead of decoder: members are built in the order they are declared, and decoder is
    // constructed from avi.
    AviFile avi;
    VideoDecoder decoder;

    // Needs a size and codec that parse_avi accepts, as the result is dereferenced at once. Frames
    // passed to decode later need not be in the file.
    Picture(std::uint32_t width, std::uint32_t height, std::string_view codec)
        : avi(*parse_avi(
              test::write_avi({.width = width, .height = height, .codec = std::string(codec)}))),
          decoder(avi) {}

    void decode(const ByteList& frame) { decode_frame(decoder, frame); }
    // Rows count from the top and lie one after another without gaps, so (1, 2) in a picture 8
    // wide is index 17.
    std::uint32_t at(std::size_t x, std::size_t y) const {
        return decoder.pixels[y * decoder.width + x];
    }
    void fill(std::uint32_t value) {
        std::fill(decoder.pixels.begin(), decoder.pixels.end(), value);
    }
    // Every pixel of the rectangle has the value.
    ::testing::AssertionResult all(std::size_t x0, std::size_t y0, std::size_t x1, std::size_t y1,
                                   std::uint32_t value) const {
        // x1 and y1 are exclusive. The first wrong pixel ends the search and is named in the
        // message.
        for (std::size_t y = y0; y < y1; ++y) {
            for (std::size_t x = x0; x < x1; ++x) {
                if (at(x, y) != value) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is "
                           << fmt::format("{:06x}, not {:06x}", at(x, y), value);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

// No 15-bit colour widens to this: the top five bits of 0x12 are 2, which widens to 0x10. Nor is
// it a grey.
constexpr std::uint32_t kMark = 0x123456; // a pixel no frame wrote

TEST(Video1, SkipThenSolidBlock) {
    Picture p(8, 4, "CRAM");
    p.fill(kMark);
    // 0x8401 skips one block, its low ten bits being the count. 0x801F fills one block with the
    // 15-bit colour 0x001F, full blue.
    p.decode(test::Video1Writer().word(0x8401).word(0x801F).bytes());
    EXPECT_TRUE(p.all(0, 0, 4, 4, kMark));
    EXPECT_TRUE(p.all(4, 0, 8, 4, 0x0000FF));
}

TEST(Video1, BlockRowsFromTheBottomAndOnlyWholeBlocks) {
    // A 6 x 10 picture holds one whole block across and two down. The first block read covers rows
    // 4 to 7 and the second rows 0 to 3, so the spare rows 8 and 9 lie at the bottom and, like
    // columns 4 and 5, are left alone.
    Picture p(6, 10, "msvc");
    p.fill(kMark);
    using test::rgb555;
    p.decode(test::Video1Writer().fill(rgb555(31, 0, 0)).fill(rgb555(0, 31, 0)).bytes());
    EXPECT_TRUE(p.all(0, 4, 4, 8, 0xFF0000));
    EXPECT_TRUE(p.all(0, 0, 4, 4, 0x00FF00));
    EXPECT_TRUE(p.all(4, 0, 6, 10, kMark));
    EXPECT_TRUE(p.all(0, 8, 6, 10, kMark));

    // Three columns hold no whole block, so the two white fills draw nothing and the decoder's
    // initial black remains.
    Picture narrow(3, 8, "CRAM");
    narrow.decode(test::Video1Writer().fill(0x7FFF).fill(0x7FFF).bytes());
    EXPECT_TRUE(narrow.all(0, 0, 3, 8, 0));
}

TEST(Video1, ColourWidening) {
    // Each channel repeats its top three bits at the bottom: 16 gives 0x84, 1 gives 0x08 and 30
    // gives 0xF7.
    const struct {
        std::uint16_t word;
        std::uint32_t expected;
    } rows[] = {{0x0000, 0x000000},
                {0x7FFF, 0xFFFFFF},
                {test::rgb555(16, 1, 30), 0x8408F7},
                {test::rgb555(1, 2, 3), 0x081018}};
    for (const auto& row : rows) {
        // A flag word of 0 gives every pixel the second colour. It does not end the frame, since
        // the block's colours follow it.
        Picture p(4, 4, "CRAM");
        // The second colour of a two-colour block has bit 15 set: it is not colour.
        p.decode(
            test::Video1Writer().two(0, 0, static_cast<std::uint16_t>(row.word | 0x8000)).bytes());
        EXPECT_TRUE(p.all(0, 0, 4, 4, row.expected)) << std::hex << row.word;
    }
}

TEST(Video1, TwoAndEightColourBlocks) {
    const std::uint32_t a = 0xFF0000, b = 0x0000FF;
    Picture two(4, 4, "CRAM");
    // Pixel 0 is the bottom left one, pixel 7 the right end of the row above.
    two.decode(
        test::Video1Writer().two(0x0081, test::rgb555(31, 0, 0), test::rgb555(0, 0, 31)).bytes());
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 4; ++x) {
            // 0x0081 sets bits 0 and 7, and a set bit picks the first colour. Bits run left to
            // right and rows upwards, so bit 7 is x = 3 in row 7 / 4 = 1 from the bottom, which is
            // y = 2.
            const bool first = (x == 0 && y == 3) || (x == 3 && y == 2);
            EXPECT_EQ(two.at(x, y), first ? a : b) << x << "," << y;
        }
    }

    Picture eight(4, 4, "CRAM");
    // The words 1 to 8 lie within the lowest five bits, so the eight colours are eight different
    // shades of blue.
    std::array<std::uint16_t, 8> colours{};
    for (std::uint16_t i = 0; i < 8; ++i)
        colours[i] = static_cast<std::uint16_t>(i + 1);
    // Bits set on the bottom row only.
    eight.decode(test::Video1Writer().eight(0x000F, colours).bytes());
    const auto blue = [](std::uint32_t c5) { return (c5 << 3) | (c5 >> 2); };
    // The quarters take their pairs of colours in the order bottom left, bottom right, top left,
    // top right.
    const std::size_t quarter_at[4][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}};
    for (std::size_t q = 0; q < 4; ++q) {
        const auto [x0, y0] = std::pair{quarter_at[q][0], quarter_at[q][1]};
        for (std::size_t y = y0; y < y0 + 2; ++y) {
            for (std::size_t x = x0; x < x0 + 2; ++x) {
                // A set bit picks the first colour of the quarter's pair, and only row 3 has set
                // bits. Pixel (2, 3) in quarter 1 takes pick 2, the word 3, while (2, 2) takes
                // pick 3, the word 4. The top quarters show only their second colours.
                const std::size_t pick = q * 2 + (y == 3 ? 0 : 1);
                EXPECT_EQ(eight.at(x, y), blue(static_cast<std::uint32_t>(pick + 1)))
                    << x << "," << y;
            }
        }
    }
}

TEST(Video1, StopsWhereTheDataEnds) {
    using test::rgb555;
    // A zero word ends the frame only when nothing follows it; otherwise it is the flag word of a
    // two-colour block. A block that lacks some of its words is left wholly undrawn, not painted
    // in part.
    const struct {
        const char* label;
        ByteList frame;
        std::uint32_t second_block;
    } rows[] = {
        {"zero word as the last word", test::Video1Writer().fill(0).word(0).bytes(), kMark},
        {"zero word opening a block",
         test::Video1Writer().fill(0).word(0).word(0x1F).word(0x1F).bytes(), 0x0000FF},
        {"two-colour block without its second colour",
         test::Video1Writer().fill(0).word(1).word(0x1F).bytes(), kMark},
        {"eight-colour block cut short",
         [] {
             // Cuts off the last colour word, so seven of the eight remain.
             ByteList f = test::Video1Writer().fill(0).eight(1, {}).bytes();
             f.resize(f.size() - 2);
             return f;
         }(),
         kMark},
        {"a lone byte", ByteList{0x1F}, kMark},
        {"skip past the last block", test::Video1Writer().skip(1000).fill(0).bytes(), kMark},
    };
    for (const auto& row : rows) {
        Picture p(8, 4, "CRAM");
        p.fill(kMark);
        p.decode(row.frame);
        // Only the second block is checked, as the first is painted in some rows and not in
        // others.
        EXPECT_TRUE(p.all(4, 0, 8, 4, row.second_block)) << row.label;
    }
}

// ---- Cinepak

using test::CinepakBlock;
using test::CinepakEntry;
using test::CinepakStrip;
using test::Codebook;
using test::V1Block;
using test::V4Block;

// With U and V left at 0 the four pixels are plain grey of brightness y, the colour that grey()
// gives.
CinepakEntry flat(std::uint8_t y, std::int8_t u = 0, std::int8_t v = 0) {
    return {{y, y, y, y}, u, v};
}
// y must stay within 0 to 255, or it would spill into the next channel.
constexpr std::uint32_t grey(std::uint32_t y) {
    return y << 16 | y << 8 | y;
}

// count has to match the number of 4 x 4 blocks in the strip being painted, part blocks at the
// edges included.
std::vector<CinepakBlock> v1_blocks(std::size_t count, std::uint8_t index = 0) {
    return std::vector<CinepakBlock>(count, V1Block{index});
}

// A strip that loads a V1 codebook and paints every block with its entries.
CinepakStrip painted(std::uint16_t height, std::size_t blocks, std::vector<CinepakEntry> v1) {
    // Chunk 0x32 holds one V1 index per block and no flag bits. The indices are all 0, so only the
    // first entry of v1 shows. A strip 120 high in a picture 4 wide needs 30 blocks.
    return {
        height,
        {test::cinepak_codebook(Codebook::V1, v1), test::cinepak_vectors(0x32, v1_blocks(blocks))}};
}

TEST(Cinepak, EntryColours) {
    // Red is Y + 2V, green is Y - U/2 - V and blue is Y + 2U. For 100, 10, -20 that makes 60, 115
    // and 120, or 0x3C7378. With U = -3 the half is -1 and not -2, so green is 101. The clamped
    // row works out as -6, 328 and 450, held to 0, 255 and 255.
    const struct {
        const char* label;
        test::CinepakChunk codebook;
        std::uint32_t expected;
    } rows[] = {
        {"chroma", test::cinepak_codebook(Codebook::V1, {flat(100, 10, -20)}), 0x3C7378},
        {"U/2 rounds toward zero", test::cinepak_codebook(Codebook::V1, {flat(100, -3, 0)}),
         0x6465 << 8 | 0x5E},
        {"clamped", test::cinepak_codebook(Codebook::V1, {flat(250, 100, -128)}), 0x00FFFF},
        {"greyscale entry", test::cinepak_codebook(Codebook::V1, {flat(77)}, true), grey(77)},
    };
    for (const auto& row : rows) {
        Picture p(4, 4, "cvid");
        p.decode(test::cinepak_frame(
            0, 4, 4, {{4, {row.codebook, test::cinepak_vectors(0x32, v1_blocks(1))}}}));
        EXPECT_TRUE(p.all(0, 0, 4, 4, row.expected)) << row.label;
    }
}

TEST(Cinepak, V1AndV4BlockLayout) {
    Picture p(8, 4, "cvid");
    // Entry i holds the brightnesses 16i to 16i + 3, so a pixel tells both the entry it came from
    // (value / 16) and its place in that entry (value % 16).
    std::vector<CinepakEntry> book;
    for (std::uint8_t i = 0; i < 4; ++i) {
        const auto base = static_cast<std::uint8_t>(16 * i);
        book.push_back(
            {{base, static_cast<std::uint8_t>(base + 1), static_cast<std::uint8_t>(base + 2),
              static_cast<std::uint8_t>(base + 3)}});
    }
    p.decode(test::cinepak_frame(
        0, 8, 4,
        {{4,
          {test::cinepak_codebook(Codebook::V1, book), test::cinepak_codebook(Codebook::V4, book),
           test::cinepak_vectors(0x30, {V1Block{1}, V4Block{{0, 1, 2, 3}}})}}}));
    // A V1 block stretches one entry to 4 x 4, each of its values covering 2 x 2 pixels.
    const std::uint32_t v1[4][4] = {
        {16, 16, 17, 17}, {16, 16, 17, 17}, {18, 18, 19, 19}, {18, 18, 19, 19}};
    // A V4 block sets four entries beside each other at one pixel per value: top left, top right,
    // bottom left, bottom right.
    const std::uint32_t v4[4][4] = {
        {0, 1, 16, 17}, {2, 3, 18, 19}, {32, 33, 48, 49}, {34, 35, 50, 51}};
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 4; ++x) {
            EXPECT_EQ(p.at(x, y), grey(v1[y][x])) << "V1 " << x << "," << y;
            EXPECT_EQ(p.at(x + 4, y), grey(v4[y][x])) << "V4 " << x << "," << y;
        }
    }
}

// Each strip starts where the one before it ended; blocks reaching past the
// picture draw only what is inside it.
TEST(Cinepak, StripRows) {
    struct Band {
        // bottom is exclusive, so one band can start where the last one ended.
        std::size_t top, bottom;
        std::uint32_t value;
    };
    // The strip of 60 rows covers 120 to 179 and leaves the last 20 rows as they were. In the 6 x
    // 6 picture each strip needs two blocks across, the second half outside, and the second strip
    // covers rows 4 to 7, of which only 4 and 5 exist.
    const struct {
        const char* label;
        std::uint32_t width, height;
        std::vector<CinepakStrip> strips;
        std::vector<Band> bands;
    } rows[] = {
        {"60 rows after 120",
         4,
         200,
         {painted(120, 30, {flat(10)}), painted(60, 15, {flat(20)})},
         {{0, 120, grey(10)}, {120, 180, grey(20)}, {180, 200, kMark}}},
        {"part blocks at the right and the bottom",
         6,
         6,
         {painted(4, 2, {flat(10)}), painted(4, 2, {flat(20)})},
         {{0, 4, grey(10)}, {4, 6, grey(20)}}},
    };
    for (const auto& row : rows) {
        Picture p(row.width, row.height, "cvid");
        p.fill(kMark);
        p.decode(test::cinepak_frame(1, static_cast<std::uint16_t>(row.width),
                                     static_cast<std::uint16_t>(row.height), row.strips));
        for (const auto& band : row.bands) {
            EXPECT_TRUE(p.all(0, band.top, row.width, band.bottom, band.value)) << row.label;
        }
    }
}

TEST(Cinepak, CodebookSetsPerStrip) {
    // All the frames go to one decoder, because the codebooks kept from frame to frame are what is
    // tested. Reordering the calls changes the expected values.
    Picture p(4, 8, "cvid");
    // Paints with whatever set the strip already holds, which makes that set visible.
    const auto paint_only = [](std::uint16_t height) {
        return CinepakStrip{height, {test::cinepak_vectors(0x32, v1_blocks(1))}};
    };
    const auto load = [](std::uint8_t y) {
        return CinepakStrip{4,
                            {test::cinepak_codebook(Codebook::V1, {flat(y)}),
                             test::cinepak_vectors(0x32, v1_blocks(1))}};
    };
    // A first frame of one strip; the second strip's set, missing, starts as
    // a copy of the last set there is.
    p.decode(test::cinepak_frame(1, 4, 8, {load(10)}));
    p.decode(test::cinepak_frame(1, 4, 8, {load(20), paint_only(4)}));
    EXPECT_TRUE(p.all(0, 0, 4, 8, grey(20)));
    // Flag bit 0 set: each strip keeps its own set.
    p.decode(test::cinepak_frame(1, 4, 8, {load(30), paint_only(4)}));
    EXPECT_TRUE(p.all(0, 0, 4, 4, grey(30)));
    // Strip 1 still has the 20 copied during the frame before, so its copy is its own and does not
    // follow strip 0 to 30.
    EXPECT_TRUE(p.all(0, 4, 4, 8, grey(20)));
    // Flag bit 0 clear: strip 1 starts from strip 0's set.
    p.decode(test::cinepak_frame(0, 4, 8, {paint_only(4), paint_only(4)}));
    EXPECT_TRUE(p.all(0, 0, 4, 8, grey(30)));
    // ... and keeps it.
    p.decode(test::cinepak_frame(1, 4, 8, {load(40), paint_only(4)}));
    EXPECT_TRUE(p.all(0, 4, 4, 8, grey(30)));
}

TEST(Cinepak, SelectiveCodebookUpdates) {
    // Greyscale entries are stored without chroma and so are shorter, which moves every later
    // entry in the update; both lengths are tried.
    for (const bool grey_entries : {false, true}) {
        Picture p(16, 4, "cvid");
        std::vector<CinepakEntry> full;
        for (std::uint8_t i = 0; i < 40; ++i)
            full.push_back(flat(i));
        // An empty slot leaves its entry alone. The update's flags come 32 to a word, so entry 33
        // is reached only through the second word. Entries 0 and 34, beside the changed ones, must
        // keep their values.
        std::vector<std::optional<CinepakEntry>> update(40);
        update[1] = flat(101);
        update[33] = flat(133);
        p.decode(test::cinepak_frame(
            0, 16, 4,
            {{4,
              {test::cinepak_codebook(Codebook::V1, full, grey_entries),
               test::cinepak_codebook_update(Codebook::V1, update, grey_entries),
               test::cinepak_vectors(0x32, {V1Block{0}, V1Block{1}, V1Block{33}, V1Block{34}})}}}));
        const std::uint32_t expected[] = {0, 101, 133, 34};
        for (std::size_t b = 0; b < 4; ++b) {
            EXPECT_TRUE(p.all(4 * b, 0, 4 * b + 4, 4, grey(expected[b])))
                << "block " << b << (grey_entries ? " grey" : " colour");
        }
    }
}

TEST(Cinepak, InterFrameSkipsBlocksAcrossFlagWords) {
    // 48 blocks: skips, V1 and V4 blocks in a pattern whose flag bits run
    // over two words and split a block's pair of bits.
    Picture p(16, 48, "cvid");
    p.fill(kMark);
    std::vector<CinepakBlock> blocks;
    // A skip takes one flag bit and a coded block two, so three blocks use five bits and all 48
    // use 80. Blocks 0 to 18 fill bits 0 to 30, which splits the pair of block 19 between bits 31
    // and 32. Block 38 straddles bits 63 and 64 in the same way.
    for (std::size_t i = 0; i < 48; ++i) {
        if (i % 3 == 0)
            blocks.push_back(test::SkipBlock{});
        else if (i % 3 == 1)
            blocks.push_back(V1Block{1});
        else
            blocks.push_back(V4Block{{2, 2, 2, 2}});
    }
    // V1 blocks use entry 1 and V4 blocks entry 2, so the colour tells which kind was drawn.
    std::vector<CinepakEntry> book{flat(0), flat(11), flat(22)};
    p.decode(test::cinepak_frame(
        1, 16, 48,
        {{48,
          {test::cinepak_codebook(Codebook::V1, book), test::cinepak_codebook(Codebook::V4, book),
           test::cinepak_vectors(0x31, blocks)}}}));
    for (std::size_t i = 0; i < 48; ++i) {
        const std::uint32_t expected = i % 3 == 0 ? kMark : grey(i % 3 == 1 ? 11 : 22);
        // Blocks run left to right and then down, four to a row: block 19 is at (12, 16).
        const std::size_t x = (i % 4) * 4, y = (i / 4) * 4;
        EXPECT_TRUE(p.all(x, y, x + 4, y + 4, expected)) << "block " << i;
    }
}

TEST(Cinepak, ChunkAndStripRules) {
    const auto book = [](std::uint8_t y) {
        return test::cinepak_codebook(Codebook::V1, {flat(y)});
    };
    const auto vectors = test::cinepak_vectors(0x32, v1_blocks(1));
    // Sizes below the header's own are taken as the header alone.
    const test::CinepakChunk empty{0x20, {}, 0};
    // Here the 0 is the size of the strip itself, so its codebook and vectors fall outside it and
    // nothing is painted.
    CinepakStrip short_strip{4, {book(90), vectors}, 0};
    const auto frame = [](std::vector<test::CinepakChunk> chunks) {
        return test::cinepak_frame(0, 4, 4, {{4, std::move(chunks)}});
    };
    // The row with two frames needs the second: it brings no codebook of its own, so painting 70
    // and not 80 shows that the codebook behind the vectors was never loaded. The last row is 9
    // bytes, one short of the 10-byte frame header.
    const struct {
        const char* label;
        std::vector<ByteList> frames;
        std::uint32_t expected;
    } rows[] = {
        {"unknown chunk skipped",
         {frame({test::CinepakChunk{0x40, {1, 2, 3}, {}}, book(70), vectors})},
         grey(70)},
        {"chunks after the vectors ignored",
         {frame({book(70), vectors, book(80)}), frame({vectors})},
         grey(70)},
        {"chunk size 0", {frame({empty, book(70), vectors})}, grey(70)},
        {"strip size 0", {test::cinepak_frame(0, 4, 4, {short_strip})}, kMark},
        {"no strips", {test::cinepak_frame(0, 4, 4, {})}, kMark},
        {"shorter than a frame header", {ByteList(9, 0)}, kMark},
    };
    for (const auto& row : rows) {
        Picture p(4, 4, "cvid");
        p.fill(kMark);
        for (const auto& f : row.frames)
            p.decode(f);
        EXPECT_TRUE(p.all(0, 0, 4, 4, row.expected)) << row.label;
    }

    // A chunk claiming more than its strip holds ends with the strip: here it
    // swallows the strip's vectors, and the next strip is read where it is.
    auto long_book = book(60);
    // The largest value a 24-bit size field can hold.
    long_book.size_field = 0xFFFFFF;
    Picture p(4, 8, "cvid");
    p.fill(kMark);
    p.decode(test::cinepak_frame(1, 4, 8, {{4, {long_book, vectors}}, {4, {book(80), vectors}}}));
    EXPECT_TRUE(p.all(0, 0, 4, 4, kMark));
    EXPECT_TRUE(p.all(0, 4, 4, 8, grey(80)));
}

TEST(Cinepak, TruncatedFrameKeepsTheRest) {
    Picture p(16, 4, "cvid");
    p.fill(kMark);
    // The frame ends with one index byte for each of the four blocks, so losing two bytes leaves
    // blocks 0 and 1, the first eight columns.
    ByteList frame = test::cinepak_frame(0, 16, 4, {painted(4, 4, {flat(10)})});
    frame.resize(frame.size() - 2); // the last two blocks' indices
    p.decode(frame);
    EXPECT_TRUE(p.all(0, 0, 8, 4, grey(10)));
    EXPECT_TRUE(p.all(8, 0, 16, 4, kMark));
}

} // namespace
} // namespace saltmarch
