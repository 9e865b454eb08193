/*
 * Checks check_value against two other ways of computing the same hash: a Python program written
 * as text and piped to python3, and a byte list typed by hand. Both hash the scene's bytes with
 * 64-bit FNV-1a, so a change to the field order, width or padding in check_value has to be made in
 * python_check too. The last test works from the other side: it changes one field at a time and
 * asks whether the value moves, which pins down the fields that count and the ones left out.
 */
#include "game/scene/turn.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace saltmarch {
namespace {

// The same layout written independently with Python's struct module: 8-byte
// little-endian words for objects, the acting purse and rng, 4-byte words
// (second key half, first, fish, amber) for the purse map.
std::uint64_t python_check(const Scene& scene) {
    std::string program = "import struct,sys\nb=b''\n";
    // Floats travel as the decimal text of their bit pattern, so printing and parsing cannot round
    // them.
    auto number = [](std::uint64_t value) { return std::to_string(value); };
    for (const Object& object : scene.objects) {
        float hull = object.combat ? object.combat->hull : 0.0F;
        program += "b+=struct.pack('<Q'," + number(object.id.value) + ")\n";
        program += "b+=struct.pack('<f',struct.unpack('<f',struct.pack('<I'," +
                   number(std::bit_cast<std::uint32_t>(object.x)) + "))[0])+bytes(4)\n";
        program += "b+=struct.pack('<f',struct.unpack('<f',struct.pack('<I'," +
                   number(std::bit_cast<std::uint32_t>(object.y)) + "))[0])+bytes(4)\n";
        // An object without combat still fills its eight bytes, with zeros, so the objects after
        // it keep their offsets.
        program += object.combat
                       ? "b+=struct.pack('<f',struct.unpack('<f',struct.pack('<I'," +
                             number(std::bit_cast<std::uint32_t>(hull)) + "))[0])+bytes(4)\n"
                       : "b+=bytes(8)\n";
    }
    // Amber comes before fish here, but each purse in the map is written fish first.
    program += "b+=struct.pack('<QQ'," + number(scene.sides.amber) + "," +
               number(scene.sides.fish) + ")\n";
    for (const auto& [side, purse] : scene.sides.purses)
        program += "b+=struct.pack('<IIII'," + number(side.player) + "," + number(side.nation) +
                   "," + number(purse.fish) + "," + number(purse.amber) + ")\n";
    program += "b+=struct.pack('<Q'," + number(scene.tick.rng.value) + ")\n";
    // Python integers do not overflow, so the modulo stands in for the wrap of std::uint64_t.
    program += "h=0xcbf29ce484222325\n"
               "for c in b: h=((h^c)*0x100000001b3)%(1<<64)\n"
               "print(len(b), h)\n";
    auto output = test::run_tool("python3 -", program);
    EXPECT_TRUE(output.has_value());
    // EXPECT_TRUE has already recorded the failure; ASSERT_TRUE cannot be used in a function that
    // returns a value.
    if (!output) return 0;
    auto space = output->find(' ');
    return std::stoull(output->substr(space + 1));
}

TEST(CheckValue, EmptySceneCoversThePurseAndRngOnly) {
    Scene scene{};
    // Four different bytes make the byte order visible: 0x01020304 must be hashed as 4, 3, 2, 1.
    // The rng is left alone, so the last word also pins its starting value, 0x12345678.
    scene.sides.amber = 0x01020304;
    scene.sides.fish = 7;
    // Written out by hand: 24 bytes.
    const std::uint8_t bytes[24] = {4, 3, 2, 1, 0,    0,    0,    0,    7, 0, 0, 0,
                                    0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ULL;
    EXPECT_EQ(check_value(scene), h);
    EXPECT_EQ(check_value(scene), python_check(scene));
}

TEST(CheckValue, SmallSceneAgreesWithAnIndependentHash) {
    Scene scene = test::hand_built_scene(10, 6, 6);
    // Covers the cases that are easy to get wrong: the zero word for a missing combat part, a
    // negative float, and values above 2^31 that a signed conversion would spoil.
    scene.objects[2].combat.reset();
    scene.objects[3].x = -17.25F;
    scene.sides.purses[{2, 5}] = {0xA0B0C0D0, 0x11};
    scene.tick.rng = RngState{0xDEADBEEF};
    EXPECT_EQ(check_value(scene), python_check(scene));
}

TEST(CheckValue, OnlyTheHashedFieldsCount) {
    const Scene base = test::hand_built_scene(10, 6, 6);
    const std::uint64_t check = check_value(base);

    // All of these may differ between two scenes that still count as equal.
    Scene same = base;
    same.objects[0].combat->max_hull += 1.0F;
    same.sides.research_levels[{1, 0}] = Levels{};
    same.tick.gull_rng.value += 1;
    same.tick.clock = 5.0F;
    EXPECT_EQ(check_value(same), check);

    struct Change {
        const char* label;
        void (*apply)(Scene&);
    };
    // The changes are as small as possible, often a single bit, so a hash that rounded a float or
    // dropped the top bits would be caught. They rely on the scene having combat on its second
    // object and at least one entry in the purse map.
    const Change changes[] = {
        {"id", [](Scene& s) { s.objects[1].id = ObjectId{s.objects[1].id.value ^ 1U << 31}; }},
        {"x",
         [](Scene& s) {
             s.objects[1].x =
                 std::bit_cast<float>(std::bit_cast<std::uint32_t>(s.objects[1].x) ^ 1U);
         }},
        {"y", [](Scene& s) { s.objects[1].y = -s.objects[1].y; }},
        {"hull",
         [](Scene& s) {
             s.objects[1].combat->hull =
                 std::bit_cast<float>(std::bit_cast<std::uint32_t>(s.objects[1].combat->hull) ^ 1U);
         }},
        {"amber", [](Scene& s) { s.sides.amber ^= 1U; }},
        {"fish", [](Scene& s) { s.sides.fish ^= 1U << 20; }},
        {"purse map", [](Scene& s) { s.sides.purses.begin()->second.fish ^= 1U; }},
        {"rng", [](Scene& s) { s.tick.rng.value ^= 1U << 31; }},
        {"order", [](Scene& s) { std::swap(s.objects[0], s.objects[1]); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        // Each change starts from a fresh copy, so one cannot hide or undo another.
        Scene changed = base;
        change.apply(changed);
        EXPECT_NE(check_value(changed), check);
    }
}

} // namespace
} // namespace saltmarch
