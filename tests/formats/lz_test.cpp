/*
 * Checks lz_decompress from three sides: streams written out by hand, streams assembled item by
 * item with LzWriter, and streams from the test compressor. The hand-made ones pin the byte layout
 * and the errors, and the others compare the output with a string or buffer built separately.
 * Success gives the bytes and the count of input consumed, which lets callers notice leftover
 * data. The second argument is a capacity hint and does not limit the output.
 */
#include "formats/lz.hpp"
#include "tests/support/lz_writer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using ByteList = std::vector<std::uint8_t>;

// One row of the table. A null why marks a stream that must decode, and a set one gives the
// expected error text, in which case output and consumed are ignored.
struct StreamCase {
    const char* label;
    ByteList input;
    ByteList output; // when the stream decodes
    std::size_t consumed;
    const char* why; // when it fails
};

TEST(Lz, HandMadeStreams) {
    // Control words are 16 bits, low byte first, and flags are taken from the lowest bit up. In
    // the first row 0x0005 gives flags 1, then 0,1: the literal 0x41, then a long item whose three
    // zero bytes mean the end. That is 2 + 1 + 3 = 6 bytes consumed, and a byte after them does
    // not change the count.
    const std::vector<StreamCase> cases = {
        {"literal then end", {0x05, 0x00, 0x41, 0x00, 0x00, 0x00}, {0x41}, 6, nullptr},
        {"trailing bytes ignored", {0x05, 0x00, 0x41, 0x00, 0x00, 0x00, 0xAA}, {0x41}, 6, nullptr},
        {"one byte", {0x05}, {}, 0, "unexpected end of input"},
        {"no end item", {0x01, 0x00, 0x41}, {}, 0, "unexpected end of input"},
        {"half a control word left", {0x03, 0x00, 0x41, 0x42}, {}, 0, "unexpected end of input"},
        // flags 0,0,0,0: short match length 2 distance 256 - 0xFF = 1, with no output yet
        {"match before output",
         {0x00, 0x00, 0xFF},
         {},
         0,
         "match distance 1 exceeds output length 0"},
        // flags 1, 0,1: literal, then a long match of distance 8192
        {"distance 8192 too far",
         {0x05, 0x00, 0x41, 0x00, 0x03},
         {},
         0,
         "match distance 8192 exceeds output length 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto got = lz_decompress(c.input, 16);
        if (c.why) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(), FormatError::invalid("LZ stream", c.why));
        } else {
            ASSERT_TRUE(got) << got.error().display();
            EXPECT_EQ(got->bytes, c.output);
            EXPECT_EQ(got->consumed, c.consumed);
        }
    }
}

TEST(Lz, ItemsDecodeAsWritten) {
    // Each item kind, an overlapping copy and a copy from the very first byte.
    test::LzWriter w;
    w.literal('a');
    w.short_match(1, 5); // aaaaa: distance 1 repeats the last byte
    w.literal('b');
    // The output is 7 bytes long here, so distance 7 is the furthest allowed. Length 9 is greater
    // than the distance, so the last two bytes copy ones this same match has just written.
    w.long_match_inline(7, 9);      // from the first byte, overlapping
    w.long_match_extended(16, 256); // extra-byte length
    w.long_match_extended(2, 2);    // the shortest extended length
    w.end();
    // The hint of 0 is far below the 274 bytes produced, so the output has to grow past it.
    auto got = lz_decompress(std::move(w).finish(), 0);
    ASSERT_TRUE(got) << got.error().display();

    std::string want = "aaaaaab";
    // Appends one byte at a time, so each read can see bytes added by the same loop. Copying a
    // whole substring would be wrong whenever the length exceeds the distance.
    for (int i = 0; i < 9; ++i)
        want += want[want.size() - 7];
    for (int i = 0; i < 256; ++i)
        want += want[want.size() - 16];
    for (int i = 0; i < 2; ++i)
        want += want[want.size() - 2];
    EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), want);
}

TEST(Lz, ControlWordAtEveryBoundary) {
    // A run of literals shifts every later item by one flag bit, so across the
    // offsets each item kind has its bits (and its data) straddle a refill.
    for (int lead = 0; lead < 16; ++lead) {
        SCOPED_TRACE(lead);
        test::LzWriter w;
        std::string want;
        for (int i = 0; i < lead; ++i)
            w.literal('x'), want += 'x';
        // Five different letters give the matches below enough history even when lead is 0, and
        // make a wrong distance show up in the output.
        for (char c : std::string("vwxyz"))
            w.literal(static_cast<std::uint8_t>(c)), want += c;
        // A round uses 4 + 2 + 2 + 1 = 9 flag bits, so eight rounds use 72 and cross several
        // control words. As 9 is not a divisor of 16, the items also drift against the word
        // boundary from round to round.
        for (int round = 0; round < 8; ++round) {
            w.short_match(2, 3);
            for (int i = 0; i < 3; ++i)
                want += want[want.size() - 2];
            w.long_match_inline(3, 4);
            for (int i = 0; i < 4; ++i)
                want += want[want.size() - 3];
            w.long_match_extended(5, 20);
            for (int i = 0; i < 20; ++i)
                want += want[want.size() - 5];
            w.literal('z'), want += 'z';
        }
        w.end();
        auto stream = std::move(w).finish();
        auto got = lz_decompress(stream, want.size());
        ASSERT_TRUE(got) << got.error().display();
        EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), want);
        EXPECT_EQ(got->consumed, stream.size());
    }
}

TEST(Lz, SixteenthBitBeforeLiteralByte) {
    // Sixteen literals: the seventeenth item's control word comes before the
    // sixteenth literal's byte.
    test::LzWriter w;
    for (int i = 0; i < 16; ++i)
        w.literal(static_cast<std::uint8_t>('A' + i));
    w.end();
    auto stream = std::move(w).finish();
    ASSERT_GE(stream.size(), 2 + 15 + 2u);
    // Expected layout: the control word in bytes 0 and 1, the letters A to O in bytes 2 to 16, the
    // next control word in bytes 17 and 18, and P in byte 19. A decoder that fetches the next word
    // only when it needs another flag would take 0x02 for the sixteenth letter.
    EXPECT_EQ(stream[0], 0xFF);
    EXPECT_EQ(stream[1], 0xFF);
    EXPECT_EQ(stream[2 + 15], 0x02); // next word: flags 0,1 of the end item
    EXPECT_EQ(stream[2 + 15 + 2], 'P');
    auto got = lz_decompress(stream, 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), "ABCDEFGHIJKLMNOP");
}

TEST(Lz, CompressorRoundTrips) {
    // The standard fixes this generator's output for a given seed, so the inputs are the same on
    // each run and platform.
    std::mt19937 rng(7);
    struct Data {
        const char* label;
        ByteList bytes;
    };
    std::vector<Data> inputs;
    inputs.push_back({"empty", {}});
    // Noise offers few matches, so this input mostly exercises literals.
    ByteList random(50000);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(rng());
    inputs.push_back({"random", random});
    ByteList runs;
    while (runs.size() < 70000) {
        const auto value = static_cast<std::uint8_t>(rng() % 4);
        // The + 1 rules out empty runs. Lengths reach 600, more than the 256 bytes of the longest
        // match written above, so long runs have to be split.
        runs.insert(runs.end(), rng() % 600 + 1, value);
    }
    inputs.push_back({"runs", runs});
    ByteList text;
    const std::string words[] = {"trireme ", "amber ", "fish ", "harbour ", "oar "};
    while (text.size() < 40000) {
        const auto& word = words[rng() % 5];
        text.insert(text.end(), word.begin(), word.end());
        // A stray byte after about one word in seven breaks up the repeats, so matches of varied
        // length mix with literals.
        if (rng() % 7 == 0) text.push_back(static_cast<std::uint8_t>(rng()));
    }
    inputs.push_back({"text", text});
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.label);
        const auto stream = test::lz_compress(in.bytes);
        auto got = lz_decompress(stream, in.bytes.size());
        ASSERT_TRUE(got) << got.error().display();
        EXPECT_EQ(got->bytes, in.bytes);
        EXPECT_EQ(got->consumed, stream.size());
    }
}

TEST(Lz, HugeCapacityHintIsNotTrusted) {
    const ByteList stream = {0x05, 0x00, 0x41, 0x00, 0x00, 0x00};
    auto got = lz_decompress(stream, SIZE_MAX);
    ASSERT_TRUE(got);
    // Reserving SIZE_MAX bytes would throw, so the hint must be capped by the input size. For this
    // 6-byte stream the limit is 6 * 128 = 768 bytes.
    EXPECT_LE(got->bytes.capacity(), stream.size() * 128);
}

} // namespace
} // namespace saltmarch
