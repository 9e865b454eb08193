/*
 * Checks how the scene finds its pictures: the names built from class, nation and stage, the order
 * in which layers are drawn, the frame an object shows at a given time, and the loaders. The
 * loaders come in two forms, one reading the archive through the caches in SpriteTables and one
 * reading a table that load_tick_animations fills beforehand. Most later tests ask both for the
 * same name and demand equal results, so the archive serves as the measure for the table. The data
 * comes from a synthetic game world.
 */
#include "game/assets/picture_series.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ranges>
#include <string>

namespace saltmarch {
namespace {

TEST(Sprites, Names) {
    // The digits are the second argument, the type, the fourth, the third and the fifth: 1, 57, 1,
    // 2, 3. The name for type 50 below has no place for the third argument.
    EXPECT_EQ(building_sprite(57, 1, 2, 1, 3), "PTSPR_157123");
    EXPECT_EQ(building_sprite(50, 1, 0, 1, 3), "TSPR_15013");
    EXPECT_EQ(building_sprite(56, 3, 0, 1, 2), "SMSPR_312");
    // For type 56 the last digit is not simply the stage given: stage 1 gives 3 here, and stage 2
    // gives 2 above and 1 below.
    EXPECT_EQ(building_sprite(56, 3, 0, 0, 1), "SMSPR_303");
    EXPECT_EQ(building_sprite(56, 3, 0, 2, 2), "SMSPR_321");
    EXPECT_EQ(building_sprite(40, 1, 0, 1, 3), std::nullopt);
    EXPECT_EQ(walker_sprite_name(501, 6, 9), "MNTSPR_6");
    // The last argument does not always reach the name unchanged: 9 becomes 7 here, and the name
    // for 501 leaves it out.
    EXPECT_EQ(walker_sprite_name(500, 0, 9), "CLPSPR_07");
    EXPECT_EQ(walker_sprite_name(777, 2, 3), "AMZSPR_23");
    EXPECT_EQ(flyer_sprite_name(505), "DRGSPR_31");
    EXPECT_EQ(flyer_sprite_name(504), "HRPSPR_01");
    EXPECT_EQ(ship_sprite_name(0, 1, 0), "SHIP_A1100");
    // Class 0 is the letter A, and 30, past the end of the alphabet, stays at Z. In both ship
    // names the nation stands twice, then the player, then a 0.
    EXPECT_EQ(ship_sprite_name(30, 3, 2), "SHIP_Z3320");
    EXPECT_EQ(treasure_name(40), "Scroll of knowledge");
    EXPECT_EQ(treasure_name(22), "Magic sword for Hercules");
}

TEST(Sprites, ShipLayerMasks) {
    // The flags are packed by byte and the result has one bit for each layer to draw. 0x83 is
    // layers 0, 1 and 7; with the lowest flag bit set, layer 9 takes the place of 7. A 3 in the
    // second byte also swaps layer 1 for layer 2.
    EXPECT_EQ(ship_layer_mask(1U << 8), 0x83U);
    EXPECT_EQ(ship_layer_mask((1U << 8) | 1U), 0x203U);
    EXPECT_EQ(ship_layer_mask(2U << 8), 0x103U);
    EXPECT_EQ(ship_layer_mask((3U << 8) | 1U), 0x405U);
    EXPECT_EQ(ship_layer_mask((1U << 8) | (2U << 16) | (1U << 24)), 0x83U | 0x10U | 0x20U);
}

TEST(Sprites, DrawingOrder) {
    std::vector<CompositeCell> cells(6);
    // The depths are signed but kept in an unsigned field, so -1 is stored as 0xFFFFFFFF and must
    // be read back as signed to sort ahead of 0.
    const std::int32_t depths[] = {3, -1, 0, -2, -1, 3};
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i].value_c = static_cast<std::uint32_t>(depths[i]);
    // Negative depths come first, counting away from zero (-1, -1, -2), then the rest upwards (0,
    // 3, 3). Equal depths keep their order in the list: 1 before 4, and 0 before 5.
    EXPECT_EQ(drawing_order(cells), (std::vector<std::size_t>{1, 4, 3, 2, 0, 5}));
}

// Frame i holds a single part whose dx is i, so the dx read back tells which frame was chosen. No
// picture is needed for that.
Object animated(std::size_t frames, std::uint64_t period) {
    Object o{};
    o.frames.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
        o.frames[i] = {FramePart{nullptr, static_cast<std::int32_t>(i), 0}};
    o.frame_period = period;
    return o;
}

// Reading with at makes an empty frame throw and fail the test instead of reading past its end.
std::int32_t shown(const Object& o, std::uint64_t t) {
    return animation_frame(o, t).at(0).dx;
}

TEST(Sprites, AnimationFrames) {
    Object plain = animated(10, 40);
    // Time 400 over period 40 is frame 10, which wraps to 0 in a list of ten; time 120 gives frame
    // 3.
    EXPECT_EQ(shown(plain, 400), 0);
    EXPECT_EQ(shown(plain, 120), 3);
    // A fixed frame is a share of the list, 0.5 × 10 = 5, and it overrides the clock.
    plain.fixed_frame = 0.5F;
    EXPECT_EQ(shown(plain, 120), 5);
    EXPECT_TRUE(animation_frame(Object{}, 0).empty());
    Object zero = animated(3, 0);
    // A period of 0 must not divide by zero. It acts here like a period of 1: 4 modulo 3 is 1.
    EXPECT_EQ(shown(zero, 4), 1);

    // Four frames are too few to hold a set for each heading, so the heading is left out and time
    // alone picks the frame.
    Object small = animated(4, 100);
    small.ship = Ship{};
    small.ship->heading = 2;
    for (std::uint64_t t : {0, 100, 200, 300})
        EXPECT_EQ(shown(small, t), static_cast<std::int32_t>(t / 100));

    // The expected numbers divide the 152 frames into blocks: under way from 0, turning from 32,
    // standing from 56 and furling from 88. The fields are set one after another and not cleared,
    // so the test also fixes which wins: a path over standing, furl over a path, and rotation over
    // all of these.
    Object big = animated(152, 120);
    big.ship = Ship{};
    big.ship->heading = 3;
    big.ship->rock = 7;
    EXPECT_EQ(shown(big, 0), 4 * 3 + 3 + 56);
    big.ship->path = {{0.0F, 0.0F}};
    // Under way there are four frames to a heading, picked by time: 240 / 120 = 2, so 12 + 2 = 14.
    EXPECT_EQ(shown(big, 240), 4 * 3 + 2);
    big.ship->furl = 2.5F;
    EXPECT_EQ(shown(big, 0), 8 * 3 + 2 + 88);
    big.ship->furl = 5.0F;
    EXPECT_EQ(shown(big, 0), 8 * 3 + 3 + 92);
    big.ship->rotation = 30;
    // The turning block has 24 frames, 32 to 55, so rotation 30 wraps to 6.
    EXPECT_EQ(shown(big, 0), 32 + 6);
    // A frame past the end of the list shows its last frame.
    Object short_list = animated(90, 120);
    short_list.ship = Ship{};
    short_list.ship->ram_hit = RamHit{};
    short_list.ship->ram_hit->frame = 200;
    EXPECT_EQ(shown(short_list, 0), 89);
}

TEST(Sprites, LoadersOfTheSyntheticWorld) {
    test::SyntheticGame game;
    SpriteTables sprites;
    auto amber = load_animation(game.data, sprites, "AMBER_");
    ASSERT_TRUE(amber);
    EXPECT_EQ(amber->size(), 8U);
    // A name the archive lacks is a success with no frames, not an error, and it is remembered in
    // the cache like any other.
    auto missing = load_animation(game.data, sprites, "NO_SUCH_");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
    EXPECT_TRUE(sprites.sequences.contains("NO_SUCH_"));
    auto ship = load_ship_frames(game.data, sprites, 2, 1, 0, (1U << 8) | (1U << 16));
    ASSERT_TRUE(ship);
    ASSERT_EQ(ship->size(), 88U);
    // The second flag byte alone gives three layers, 0x83, and the third byte adds the fourth
    // part.
    EXPECT_EQ((*ship)[0].size(), 4U);
    auto piece = load_composite_layer(game.data, sprites, "MOST0_", 5);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->size(), 18U);
    ASSERT_EQ((*piece)[0].size(), 1U);
    auto flyer = load_flyer_frames(game.data, sprites, "DRGSPR_31");
    ASSERT_TRUE(flyer);
    ASSERT_FALSE(flyer->empty());
    // The shadow first, then the dragon.
    EXPECT_EQ((*flyer)[0].size(), 2U);
    auto set = load_sprite(game.data, sprites, "GULLSPR", true, 38, 0);
    ASSERT_TRUE(set);
    // The cache key joins the name with the options it was read with, so one name read with other
    // options is kept apart.
    EXPECT_TRUE(sprites.sprite_sets.contains({"GULLSPR", 0x200U | 38U}));
}

TEST(Sprites, TickTableGivesWhatTheArchiveGives) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const auto table = load_tick_animations(game.data, sprites);
    ASSERT_NE(table, nullptr);
    struct Row {
        const char* name;
        std::size_t frames;
    };
    const Row rows[] = {
        {"CSTLSEASPR_13", 4}, // a castle
        {"cstlseaspr_13", 4}, // names match as the archive's do, in any case
        {"SHIP_A1001", 4},    // a sinking
        {"UMON010", 4},       // a sea monster
        {"WHALE_13", 4},      // a leviathan under water
        {"UMON999", 0},       // a name of the families the archive lacks
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto from_table = load_animation(*table, row.name);
        auto from_archive = load_animation(game.data, sprites, row.name);
        ASSERT_TRUE(from_table);
        ASSERT_TRUE(from_archive);
        // The count is checked beside the comparison because two empty results would also be
        // equal.
        EXPECT_EQ(from_table->size(), row.frames);
        EXPECT_EQ(*from_table, *from_archive);
    }
    for (std::uint32_t mask : {1U, 3U, 15U}) {
        auto from_table = load_composite_masked(*table, "WHALE_02", mask);
        auto from_archive = load_composite_masked(game.data, sprites, "WHALE_02", mask);
        ASSERT_TRUE(from_table && from_archive);
        EXPECT_EQ(from_table->size(), 4U);
        EXPECT_EQ(*from_table, *from_archive);
    }
    auto layer = load_composite_layer(*table, "WHALE_02", 0);
    auto archive_layer = load_composite_layer(game.data, sprites, "WHALE_02", 0);
    ASSERT_TRUE(layer && archive_layer);
    EXPECT_EQ(*layer, *archive_layer);
    // Only the tick's families are read: the gulls' pictures are the set-up's.
    auto gulls = load_animation(*table, "GULLSPR");
    ASSERT_TRUE(gulls);
    EXPECT_TRUE(gulls->empty());
    EXPECT_TRUE(table->sequences.contains("CSTLSEASPR_13"));
    // Asking the table for a missing name leaves no entry behind, unlike the cache in
    // SpriteTables.
    EXPECT_FALSE(table->sequences.contains("GULLSPR"));
}

// The table made with one scene goes to every later scene made through the
// same caches; one that met a read error is not kept, so that the next scene
// reads the archive again.
TEST(Sprites, TheTickTableIsKeptForTheNextSceneUnlessAReadFailed) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const auto first = load_tick_animations(game.data, sprites);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sprites.tick_table, first);
    EXPECT_EQ(load_tick_animations(game.data, sprites), first);
    ASSERT_FALSE(first->pictures.empty());

    // The same world with the bytes of one of the table's pictures spoilt.
    const std::string spoilt = first->pictures.begin()->first;
    const ArchiveEntry* entry = find_entry(game.data.objects, spoilt, EntryKind::Sprite);
    ASSERT_NE(entry, nullptr);
    test::TempDir dir;
    // The damage is done to a private copy, as the shared world serves other tests too. The entry
    // found in the first world still gives the right offset, because the copy has the same bytes.
    std::filesystem::copy(test::shared_world(), dir.path(),
                          std::filesystem::copy_options::recursive);
    {
        // Opening for reading as well as writing keeps the rest of the file; writing alone would
        // empty it. The block closes the file, so the bytes are on disk before the world is opened
        // again.
        std::fstream file(dir.path() / "data" / "objects.dkd",
                          std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file);
        file.seekp(entry->offset);
        // The garbage is exactly as long as the stored entry, so its neighbours stay whole and one
        // picture alone fails to read.
        const std::string garbage(entry->stored_size, '\xFF');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    auto broken = open_game_data(dir.path());
    ASSERT_TRUE(broken);
    SpriteTables fresh;
    const auto met_error = load_tick_animations(*broken, fresh);
    ASSERT_NE(met_error, nullptr);
    ASSERT_TRUE(met_error->pictures.contains(spoilt));
    EXPECT_FALSE(met_error->pictures.at(spoilt).has_value());
    EXPECT_EQ(fresh.tick_table, nullptr);
    // The failed table is still held here, so a new one cannot turn up at the same address and
    // pass for it.
    EXPECT_NE(load_tick_animations(*broken, fresh), met_error);
}

// A building takes its frames anew on every hit it survives, and a shot or
// a walker its animation whenever one starts, from the frames the table
// made once: for every building name and every sequence they are what the
// archive gives, in any case of the name.
TEST(Sprites, TheTableKeepsFramesAsTheArchiveGivesThem) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const auto table = load_tick_animations(game.data, sprites);
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->building_frames.empty());
    std::size_t kept = 0;
    for (const auto& [name, composite] : table->composites) {
        if (!composite || !*composite) continue;
        const bool building =
            std::ranges::any_of(std::views::iota(50U, 66U), [&](std::uint32_t type) {
                // A type without a prefix gets "-" to compare with. An empty string would not do,
                // since every name starts with it and would count as a building's.
                return name.starts_with(building_sprite_prefix(type).value_or("-"));
            });
        SCOPED_TRACE(name);
        EXPECT_EQ(table->building_frames.contains(name), building);
        if (!building) continue;
        ++kept;
        auto archive = load_frames(game.data, sprites, name);
        ASSERT_TRUE(archive);
        EXPECT_EQ(table->building_frames.at(name), *archive);
        std::string lower = name;
        std::ranges::transform(lower, lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto from_table = load_frames(*table, lower);
        ASSERT_TRUE(from_table);
        EXPECT_EQ(*from_table, *archive);
    }
    // The loop starts from the composites, so equal counts are what rule out building frames kept
    // under a name that has no composite.
    EXPECT_EQ(kept, table->building_frames.size());
    // Every sequence's frames as well, as the archive gives them.
    ASSERT_EQ(table->sequence_frames.size(), table->sequences.size());
    for (const auto& [name, frames] : table->sequence_frames) {
        SCOPED_TRACE(name);
        auto archive = load_animation(game.data, sprites, name);
        ASSERT_TRUE(archive);
        EXPECT_EQ(frames, *archive);
    }
    for (std::uint32_t stage = 1; stage <= 3; ++stage) {
        const std::string town = building_sprite(50, 1, 0, 1, stage).value();
        auto from_table = load_frames(*table, town);
        auto archive = load_frames(game.data, sprites, town);
        ASSERT_TRUE(from_table && archive);
        EXPECT_EQ(*from_table, *archive) << town;
    }
}

// The looks of what the tick makes: a flyer with its shadows (read with
// their own options), a chest, a ship of a class, nation and player, a
// building, a fire mask and a creature's hit masks.
TEST(Sprites, TickTableHoldsTheLooksOfWhatTheTickMakes) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const auto table = load_tick_animations(game.data, sprites);
    auto flyer = load_flyer_frames(*table, "DRGSPR_31");
    auto archive_flyer = load_flyer_frames(game.data, sprites, "DRGSPR_31");
    ASSERT_TRUE(flyer && archive_flyer);
    ASSERT_FALSE(flyer->empty());
    EXPECT_EQ((*flyer)[0].size(), 2U) << "the shadow and the dragon";
    EXPECT_EQ(*flyer, *archive_flyer);
    EXPECT_EQ(treasure_sprite(*table, 1, 1), treasure_sprite(game.data, sprites, 1, 1));
    // Without this, two empty looks would pass as equal.
    EXPECT_FALSE(treasure_sprite(*table, 1, 1).empty());
    for (std::uint32_t flags : {0x100U, 0x201U, 0x1010300U}) {
        auto ship = load_ship_frames(*table, 3, 1, 0, flags);
        auto archive_ship = load_ship_frames(game.data, sprites, 3, 1, 0, flags);
        ASSERT_TRUE(ship && archive_ship);
        EXPECT_FALSE(ship->empty());
        EXPECT_EQ(*ship, *archive_ship);
    }
    auto yard = load_ship_animation(*table, 3, 1, false);
    auto archive_yard = load_ship_animation(game.data, sprites, 3, 1, false);
    ASSERT_TRUE(yard && archive_yard);
    EXPECT_EQ(*yard, *archive_yard);
    const std::string town = building_sprite(50, 1, 0, 1, 3).value();
    auto frames = load_frames(*table, town);
    auto archive_frames = load_frames(game.data, sprites, town);
    ASSERT_TRUE(frames && archive_frames);
    EXPECT_FALSE(frames->empty());
    EXPECT_EQ(*frames, *archive_frames);
    auto flag = load_flag_pictures(*table, "FLAGSPR_10");
    auto archive_flag = load_flag_pictures(game.data, sprites, "FLAGSPR_10");
    ASSERT_TRUE(flag && archive_flag);
    // The outer result tells whether the read worked and the inner one whether there is a picture.
    // Both must hold before the two flags can be compared.
    ASSERT_TRUE(flag->has_value());
    EXPECT_EQ(**flag, **archive_flag);
    EXPECT_TRUE(loaded_mask(*table, "cstlseamsk_12").has_value());
    EXPECT_FALSE(loaded_mask(*table, "CSTLSEAMSK_11").has_value());
    const FrameSet whale = find_frame_set(*table, "WHALEM_00");
    ASSERT_NE(whale, nullptr);
    // This compares pointers, not contents: the table and the caches share one frame set.
    EXPECT_EQ(whale, find_frame_set(sprites, "WHALEM_00"));
    EXPECT_EQ(find_frame_set(*table, "NOSUCHM_00"), nullptr);
}

} // namespace
} // namespace saltmarch
