/*
 * Checks that the synthetic game world opens through the engine's own readers and holds what it is
 * meant to hold. Tests on a SyntheticGame follow archive entries through to decoded missions,
 * pictures, masks and fonts, and compare them with the texts and tables they should match. Some
 * tests build a tiny mission from a text map so that single cells and record fields can be
 * predicted. Others write worlds into temporary directories, by linking, by writing anew or by
 * running the command-line tool, and compare the resulting files.
 */
#include "formats/anim.hpp"
#include "formats/font.hpp"
#include "formats/map.hpp"
#include "formats/mask_bit.hpp"
#include "formats/mission.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/text.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

// Takes each shipped mission's text as the expected result and reads the same mission back through
// the engine: terrain, objects and sides.
TEST(SyntheticWorld, EveryShippedMissionListsOpensAndHoldsItsMap) {
    const test::SyntheticGame game;
    const auto shipped = test::shipped_missions();
    std::vector<std::string> names;
    // The names keep the order in which the shipped missions are walked, and the listing must
    // match that order too, not just the set of names.
    for (const auto& [name, text] : shipped)
        names.push_back(name);
    const auto listed = list_missions(game.data);
    ASSERT_TRUE(listed) << listed.error().display();
    EXPECT_EQ(*listed, names);

    for (const auto& [name, text] : shipped) {
        SCOPED_TRACE(name);
        const auto archive = open_mission(game.data, name);
        ASSERT_TRUE(archive) << archive.error().display();
        const auto grid = load_terrain_map(*archive, name);
        ASSERT_TRUE(grid) << grid.error().display();
        // One character is one cell, so the first row's length is the width and the number of rows
        // is the height.
        EXPECT_EQ(grid->width, text.map[0].size());
        EXPECT_EQ(grid->height, text.map.size());

        // Each map character that has an entry in the mission's things places one object. The
        // record count must equal the number of such characters, so a shipped mission has no
        // records beyond those its map places.
        std::size_t letters = 0;
        for (const std::string& row : text.map) {
            for (char c : row)
                letters += text.things.contains(c) ? 1 : 0;
        }
        const auto records = object_records(*archive);
        ASSERT_TRUE(records) << records.error().display();
        EXPECT_EQ(records->size(), letters);
        // A class the engine does not recognise falls into the Other alternative; none may occur
        // in a shipped mission.
        for (const ObjectRecord& r : *records) {
            EXPECT_FALSE(
                std::holds_alternative<ObjectKind::Other>(object_kind_of(r.class_id).value))
                << r.class_id;
        }
        const auto sides = mission_descriptors(*archive);
        ASSERT_TRUE(sides) << sides.error().display();
        EXPECT_EQ(sides->size(), text.sides.size());
        EXPECT_EQ(sides->front().state, 0) << "the first side is played";
    }
}

TEST(SyntheticWorld, ShippedMissionsAreWhatTheirNamesPromise) {
    const auto shipped = test::shipped_missions();
    const test::MissionText& large = shipped.at("large");
    EXPECT_EQ(large.map.size(), 128u);
    // Counts placed objects, not kinds: a letter used ten times on the map adds ten.
    std::size_t objects = 0;
    for (const std::string& row : large.map) {
        for (char c : row)
            objects += large.things.contains(c) ? 1 : 0;
    }
    // A lower bound, so more objects can be added to the large map without changing this test.
    EXPECT_GE(objects, 300u);

    // The set drops repeats, so this checks which nations take part, not how many sides there are.
    std::set<std::uint32_t> nations;
    for (const test::DescriptorSpec& d : shipped.at("miss004").sides)
        nations.insert(d.nation);
    EXPECT_EQ(nations, (std::set<std::uint32_t>{0, 1, 2, 3, 4}));

    // Each side of two_sides has a town, a port, amber near it and ships.
    std::map<std::uint32_t, std::set<std::uint32_t>> classes_by_nation;
    const test::MissionText& two = shipped.at("two_sides");
    for (const std::string& row : two.map) {
        for (char c : row) {
            if (!two.things.contains(c)) continue;
            const test::Thing& t = two.things.at(c);
            // Ships keep their nation in word 5, buildings in word 2.
            const std::size_t word = t.class_id >= 200 ? 5 : 2;
            // A missing word counts as nation 0. Class 400 is above 200, so word 5 is read for it
            // as well, and the last check expects it under nation 0.
            const std::uint32_t nation = t.words.contains(word) ? t.words.at(word) : 0;
            classes_by_nation[nation].insert(t.class_id);
        }
    }
    // The sets must match exactly, so an extra class fails as surely as a missing one. A nation
    // that placed nothing reads as an empty set and fails the comparison in the ordinary way.
    EXPECT_EQ(classes_by_nation[1], (std::set<std::uint32_t>{50, 57, 200, 201, 202}));
    EXPECT_EQ(classes_by_nation[3], (std::set<std::uint32_t>{50, 57, 200, 201, 202}));
    EXPECT_EQ(classes_by_nation[0], (std::set<std::uint32_t>{400}));
}

// Each map character puts its tile sets, and so its terrain codes, on the
// layers the scene reads them from.
TEST(SyntheticWorld, MapCharactersGiveTheirTerrain) {
    // The ship stands on the last of seven characters. Its cell must read like the plain sea of
    // the first one, since a letter adds an object and leaves open sea below it.
    const test::SyntheticGame game(test::MissionText{
        .map = {"~,-.^#S"},
        .things = {{'S', test::ship(0, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    });
    const Archive mission = game.open(game.mission);
    const auto grid = load_terrain_map(mission, game.mission);
    ASSERT_TRUE(grid) << grid.error().display();
    ASSERT_EQ(grid->layers, 7u);
    // Gives the terrain code of a cell on one layer. Layers are stored one after another, and the
    // index can leave out the height only because this map has a single row. The cell's high byte
    // is the tile set's id and the low four bits of that set's record byte 4 are the code. An id
    // without a set gives -1, which matches no expected value.
    const auto code = [&](std::uint32_t x, std::uint32_t layer) -> int {
        const std::uint16_t cell = grid->cells[x + layer * grid->width];
        if (cell == 0) return 0;
        const TileSet* set =
            tile_set_by_id(game.data.tile_sets, static_cast<std::uint8_t>(cell >> 8));
        return set == nullptr ? -1 : set->record[4] & 15;
    };
    struct Want {
        int layer0, layer1, layer6;
    };
    // One row per map character, in map order. For example the second character, the comma, has
    // code 1 on layer 0 and code 3 on layer 1, while the fifth, the caret, has code 8 on both
    // layer 0 and layer 6.
    const Want want[] = {{1, 0, 0}, {1, 3, 0}, {7, 0, 0}, {8, 0, 0},
                         {8, 0, 8}, {1, 5, 0}, {1, 0, 0}};
    for (std::uint32_t x = 0; x < 7; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(code(x, 0), want[x].layer0);
        EXPECT_EQ(code(x, 1), want[x].layer1);
        EXPECT_EQ(code(x, 6), want[x].layer6);
    }
    // A cell of 1 has a high byte of 0, so plain sea belongs to tile set 0, and the low byte keeps
    // the cell from being taken for an empty one.
    EXPECT_EQ(grid->cells[0], 1) << "plain sea is the value 1";
}

TEST(SyntheticWorld, RecordsPutObjectsOnTheirLetters) {
    // Counting from 0, the ship is at column 1 of row 1, P at column 3 of row 1 and T at column 3
    // of row 2. The raw record has no place on the map.
    const test::SyntheticGame game(test::MissionText{
        .map = {"~~..", "~S.P", "~~.T"},
        .things = {{'S', test::ship(2, {3, 1})},
                   {'P', test::building(57, {3, 1}, 4)},
                   {'T', test::building(51, {3, 1})}},
        .records = {{705, 0, 0, 0, 1, 2}},
    });
    const auto records = object_records(game.open("test"));
    ASSERT_TRUE(records);
    // Three letters and one raw record. The letters come first, row by row and left to right, and
    // the raw record follows them.
    ASSERT_EQ(records->size(), 4u);
    const ObjectRecord& s = (*records)[0];
    EXPECT_EQ(s.id, 1u);
    // The ship's class number 2 gives the class id 202, and field 7 below still holds the bare 2.
    EXPECT_EQ(s.class_id, 202u);
    EXPECT_EQ(s.fields.size(), 16u);
    EXPECT_EQ(s.fields[5], 3u);  // nation
    EXPECT_EQ(s.fields[6], 1u);  // player
    EXPECT_EQ(s.fields[7], 2u);  // class
    // The cell comes from the letter's place on the map; the test passes no coordinates to the
    // ship.
    EXPECT_EQ(s.fields[9], 1u);  // cell x
    EXPECT_EQ(s.fields[10], 1u); // cell y
    const ObjectRecord& p = (*records)[1];
    EXPECT_EQ(p.class_id, 57u);
    EXPECT_EQ(p.fields[5], 3u);
    EXPECT_EQ(p.fields[6], 1u);
    // For a building this field holds the last argument given above, whereas for a ship the same
    // index holds the cell's y. The meaning of a field depends on the class.
    EXPECT_EQ(p.fields[10], 4u); // facing west
    // Record length depends on the class too: 61 fields here against 16 for the ship.
    EXPECT_EQ((*records)[2].fields.size(), 61u);
    // Ids count from 1 across letters and raw records alike, so the raw record takes the next one.
    // Its first word is its class id.
    EXPECT_EQ((*records)[3].id, 4u);
    EXPECT_EQ((*records)[3].class_id, 705u);
}

TEST(SyntheticWorld, BadTextIsRefused) {
    // The three bad texts are rows of unequal length, a letter that nothing defines, and a map
    // without rows.
    EXPECT_THROW(test::mission_from_text({.map = {"~~~", "~~"}}), std::invalid_argument);
    EXPECT_THROW(test::mission_from_text({.map = {"~Q~"}}), std::invalid_argument);
    EXPECT_THROW(test::mission_from_text({.map = {}}), std::invalid_argument);
}

// Every animation of objects.dkx resolves to pictures that exist and load;
// the names below are the ones the object creation and the scene set-up ask
// for by their own examples.
TEST(SyntheticWorld, ObjectAnimationsResolveToPictures) {
    const test::SyntheticGame game;
    const Archive& objects = game.data.objects;
    // The flag is set for pictures from the objects archive; the test of map pictures clears it to
    // read from maplib.
    SpriteCache cache{.objects = true};
    std::size_t sprites = 0;
    for (const ArchiveEntry& e : objects.entries()) {
        SCOPED_TRACE(e.name);
        std::vector<std::string> pictures;
        // A sequence gives its frames by name. Their number must equal the stored frame count, so
        // a frame that cannot be named is noticed here before any picture is loaded.
        if (e.kind == EntryKind::Sequence) {
            const auto bytes = read_entry(objects, e);
            ASSERT_TRUE(bytes);
            const auto sequence = read_sequence(*bytes, e);
            ASSERT_TRUE(sequence);
            pictures = sequence_frames(*sequence, objects);
            ASSERT_EQ(pictures.size(), sequence->frame_count);
        } else if (e.kind == EntryKind::Composite) {
            const auto bytes = read_entry(objects, e);
            ASSERT_TRUE(bytes);
            const auto composite = decode_composite(*bytes, e);
            ASSERT_TRUE(composite) << composite.error().display();
            // A composite without rows would give no pictures and pass the loop below unnoticed.
            ASSERT_GT(composite->rows, 0u);
            for (const CompositeCell& cell : composite->cells)
                pictures.push_back(cell.sprite_name);
        } else if (e.kind == EntryKind::Mask || e.kind == EntryKind::other(11)) {
            // The fire masks and the creatures' mask sets are pictures of
            // their own, not animations.
            continue;
        } else {
            // Whatever is left must be a plain sprite, so an entry of a new kind fails here and
            // has to be dealt with. Sprites are only counted; they are loaded when an animation
            // names them.
            ASSERT_EQ(e.kind, EntryKind::Sprite);
            ++sprites;
            continue;
        }
        for (const std::string& name : pictures) {
            // Two things are checked: that the load did not fail, and that it found a picture.
            const auto image = cached_sprite(cache, game.data, name);
            ASSERT_TRUE(image && image->has_value()) << name;
        }
    }
    // The cache gains an entry for each distinct name the animations ask for. A sprite that no
    // animation uses raises the count but not the cache, so the two numbers differ.
    EXPECT_EQ(cache.entries.size(), sprites) << "every sprite belongs to an animation";

    const std::pair<const char*, EntryKind> asked[] = {
        {"SHIP_A1100", EntryKind::Composite},     {"SHIP_L3330", EntryKind::Composite},
        {"TSPR_15013", EntryKind::Composite},     {"SMSPR_312", EntryKind::Composite},
        {"PTSPR_157123", EntryKind::Composite},   {"FLAGSPR_31", EntryKind::Composite},
        {"CSTLSEASPR_13", EntryKind::Sequence},   {"CSTLWARSPR_13", EntryKind::Sequence},
        {"DNIDSPR", EntryKind::Sequence},         {"CLPFSPR_413", EntryKind::Composite},
        {"HHOUSE3SPR_013", EntryKind::Composite}, {"AMBER_", EntryKind::Sequence},
        {"FISH_12", EntryKind::Sequence},         {"WHALE_00", EntryKind::Composite},
        {"CLPSPR_00", EntryKind::Sequence},       {"MNTSPR_03", EntryKind::Sequence},
        {"AMZSPR_6", EntryKind::Sequence},        {"HRPSPR_01", EntryKind::Sequence},
        {"HRPSPR_01S", EntryKind::Sequence},      {"DRGSPR_31S", EntryKind::Sequence},
        {"GORG1", EntryKind::Sequence},           {"UMON310", EntryKind::Sequence},
        {"SIRENA", EntryKind::Sequence},          {"WHIRLSPR_1", EntryKind::Sequence},
        {"MREEF2SPR_1", EntryKind::Sequence},     {"VOLCANOLAVA03", EntryKind::Sequence},
        {"TREAS27", EntryKind::Sequence},         {"SKARB11", EntryKind::Sequence},
        {"SHEEP_31", EntryKind::Sequence},        {"SETKA_3", EntryKind::Sequence},
        {"MOST0_", EntryKind::Composite},         {"TRAKS14", EntryKind::Sequence},
        {"GULLSHD_SPR", EntryKind::Sequence},     {"ASTAR_", EntryKind::Sequence},
        {"WMOST_", EntryKind::Sequence},          {"LNDSPR_7", EntryKind::Sequence},
    };
    // The kind is part of the lookup: a composite stored where a sequence is expected counts as
    // missing.
    for (const auto& [name, kind] : asked)
        EXPECT_NE(find_entry(objects, name, kind), nullptr) << name;
    const ArchiveEntry* fleece = find_entry(objects, "TREAS16", EntryKind::Sequence);
    ASSERT_NE(fleece, nullptr);
    // Frames are numbered from 0, so playing up to frame 59 takes a count of 60.
    EXPECT_EQ(fleece->param_a, 60) << "the story items play frames 30 to 59";
}

TEST(SyntheticWorld, MapPicturesOverlaysAndMarkers) {
    const test::SyntheticGame game;
    SpriteCache maplib{.objects = false};
    for (const test::WorldTileSet& set : test::kWorldTileSets) {
        // Drops the two-character prefix so that the small picture's name can be built from the
        // large one's. A set named b_sea00_ gives b_sea00_001 and s_sea00_001 for tile 1; tiles
        // count from 1, not 0.
        const std::string rest = std::string(set.name).substr(2);
        for (unsigned tile = 1; tile <= set.tiles; ++tile) {
            for (const std::string& name :
                 {fmt::format("{}{:03}", set.name, tile), fmt::format("s_{}{:03}", rest, tile)}) {
                const auto image = cached_sprite(maplib, game.data, name);
                ASSERT_TRUE(image && image->has_value()) << name;
            }
        }
    }
    // The open sea stays live; the shelf ground is its bitmap.
    const auto sea = cached_sprite(maplib, game.data, "b_sea00_001");
    ASSERT_TRUE(sea && sea->has_value());
    // The pixel must still hold the flag and the number of an animated palette entry. Had it been
    // turned into a fixed colour, the sea could not change with the palette.
    EXPECT_EQ((**sea)->pixels[0], kPaletteEntry | test::kAnimatedEntries[0]);
    EXPECT_NE(find_entry(game.data.maplib, "b_shelf_017", EntryKind::Bitmap), nullptr);

    for (const char* name : {"0OBL_BIG", "0OBL_SM", "1OBL_BIG", "1OBL_SM"})
        EXPECT_NE(find_entry(game.data.maplib, name, EntryKind::Sprite), nullptr) << name;
    // The large mission names cloud 1; the others name none.
    const Archive large = game.open("large");
    const ArchiveEntry* cloud = find_entry(large, "N_CLOUD", EntryKind::Record);
    ASSERT_NE(cloud, nullptr);
    // The record is the number 1 as four bytes, lowest byte first.
    EXPECT_EQ(*read_entry(large, *cloud), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(find_entry(game.open("two_sides"), "N_CLOUD", EntryKind::Record), nullptr);
    for (const char* stem : {"b_DARK", "b_FOG", "s_DARK", "s_FOG"}) {
        for (unsigned n = 0; n < 16; ++n) {
            const std::string name = fmt::format("{}{:02}", stem, n);
            const ArchiveEntry* entry = find_entry(game.data.maplib, name, EntryKind::Mask);
            ASSERT_NE(entry, nullptr) << name;
            // The pictures with the b prefix are 64 pixels square and those with the s prefix 8,
            // and the four corner positions below are worked out from this.
            const std::uint32_t side = stem[0] == 'b' ? 64 : 8;
            EXPECT_EQ(entry->param_a, side);
            // Code n's bits name its seen corners (top-left 1, top-right 2,
            // bottom-left 4, bottom-right 8); the mask covers the others.
            const auto mask = decode_mask(*read_entry(game.data.maplib, *entry), side, side);
            // Code 5 is 1 + 4, so the top-left and bottom-left corners are seen and clear, while
            // the two right corners are covered. Code 0 covers all four corners and code 15 none.
            ASSERT_TRUE(mask);
            for (const auto& [x, y, corner] :
                 {std::tuple{0U, 0U, 1U}, std::tuple{side - 1, 0U, 2U},
                  std::tuple{0U, side - 1, 4U}, std::tuple{side - 1, side - 1, 8U}})
                EXPECT_EQ(mask_bit(*mask, side, x, y), (n & corner) == 0) << name << " " << corner;
        }
    }
    // Mask sets for the flyers and the leviathan: an index entry of raw type
    // 11 naming a stem and a count, over masks opaque in their left half.
    for (const auto& [set, stem, count] :
         {std::tuple{"HRPSPR_03M", "FLYM96_", 4}, std::tuple{"HRPSPR_4M", "FLYM48_", 64},
          std::tuple{"HRPSPR_57M", "FLYM48_", 8}, std::tuple{"DRGSPR_52M", "FLYM96_", 20},
          std::tuple{"WHALEM_07", "WHALEMSK_", 4}, std::tuple{"WHALEM_23", "WHALEMSK_", 6}}) {
        // The same stem can serve several sets with different counts: FLYM48_ is used for 64 masks
        // by one set and for 8 by another.
        SCOPED_TRACE(set);
        const ArchiveEntry* index = find_entry(game.data.objects, set, EntryKind::other(11));
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->param_a, count);
        const auto bytes = read_entry(game.data.objects, *index);
        ASSERT_TRUE(bytes);
        // The last byte is the terminator and is left out of the comparison; the stem must fill
        // everything before it.
        EXPECT_EQ(std::string(bytes->begin(), bytes->end() - 1), stem);
        // Numbering starts at 0, so a set of 64 ends with mask 63. Only this last mask is looked
        // up and decoded.
        const ArchiveEntry* last =
            find_entry(game.data.objects, fmt::format("{}{:02}", stem, count - 1), EntryKind::Mask);
        ASSERT_NE(last, nullptr);
        const auto mask =
            decode_mask(*read_entry(game.data.objects, *last), last->param_a, last->param_b);
        ASSERT_TRUE(mask);
        // The two columns on either side of the middle are tested, in the bottom and the top row.
        // In a mask 96 wide, column 47 is the last opaque one and column 48 the first clear one.
        EXPECT_TRUE(mask_bit(*mask, mask->width, mask->width / 2 - 1, mask->height - 1));
        EXPECT_FALSE(mask_bit(*mask, mask->width, mask->width / 2, 0));
    }

    // This archive is optional in the game data, so its presence is asserted before it is
    // dereferenced.
    ASSERT_TRUE(game.data.controlm.has_value());
    const Archive& controlm = *game.data.controlm;
    for (const char* name : {"WPAMBER", "WPFISH", "WPWHALE", "WPREPAIR", "WPBOARD", "WPRAM",
                             "WPFIRE", "WPLOAD", "WPTREAS", "WPMOVE"}) {
        SCOPED_TRACE(name);
        const ArchiveEntry* marker = find_entry(controlm, name, EntryKind::Composite);
        ASSERT_NE(marker, nullptr);
        const auto composite = decode_composite(*read_entry(controlm, *marker), *marker);
        ASSERT_TRUE(composite);
        // Only the first group of the marker is followed, and the sprites it names must be in the
        // same archive as the marker.
        for (const CompositeCell& cell : group_frames(*composite, 0))
            EXPECT_NE(find_entry(controlm, cell.sprite_name, EntryKind::Sprite), nullptr);
    }
    for (const char* name : {"LMAP8X8", "LMAP16X16"})
        EXPECT_NE(find_entry(controlm, name, EntryKind::Sprite), nullptr) << name;
    ASSERT_TRUE(game.data.sounds.has_value());
    EXPECT_NE(find_entry(*game.data.sounds, "109", EntryKind::Sound), nullptr);
}

TEST(SyntheticWorld, LeavesOutWhatATestAsks) {
    // One name each of a sequence, a composite and a sprite, so leaving out is tried on all three
    // kinds.
    const test::SyntheticGame game({.left_out = {"GORG1", "SHIP_A1100", "FLAG_0"}});
    const Archive& objects = game.data.objects;
    EXPECT_EQ(find_entry(objects, "GORG1", EntryKind::Sequence), nullptr);
    EXPECT_EQ(find_entry(objects, "SHIP_A1100", EntryKind::Composite), nullptr);
    EXPECT_EQ(find_entry(objects, "FLAG_0", EntryKind::Sprite), nullptr);
    // The frames of a left-out animation are still there, and nothing else is gone.
    EXPECT_NE(find_entry(objects, "GORG100", EntryKind::Sprite), nullptr);
    // This name differs from the left-out ship in one digit, and GORG100 above begins with the
    // left-out GORG1. Both must stay, so names are matched whole and not by their beginning.
    EXPECT_NE(find_entry(objects, "SHIP_A1110", EntryKind::Composite), nullptr);
    // The name list covers the full world, so exactly three entries may be missing from this one.
    EXPECT_EQ(objects.entries().size() + 3, test::object_entry_names().size());
}

// A world that leaves whole files or folders out is linked from the shared
// world's files: it holds the folders and the bytes of the world written
// anew with the same options, and nothing more. The two rows reach every
// part a world can leave out whole.
TEST(SyntheticWorld, AWorldLinkedLessItsPartsIsTheWorldWrittenSo) {
    // Maps each path below the root to its contents. Folders are listed with a fixed word, so an
    // empty or missing folder shows up in the comparison as well.
    const auto files = [](const fs::path& root) {
        std::map<fs::path, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path name = entry.path().lexically_relative(root);
            found[name] = entry.is_directory() ? "folder" : test::file_text(entry.path());
        }
        return found;
    };
    const std::vector<test::WorldOptions> rows = {
        {.media = false},
        {.left_out = {"harrow.exe", "id_cd.dsk"},
         .controlm = false,
         .sounds = false,
         .missions = false},
    };
    for (const test::WorldOptions& options : rows) {
        test::TempDir dir;
        // The first world is the one made of links, the second is written file by file from the
        // same options and serves as the expected result.
        test::world_to_write_in(dir / "linked", options);
        test::write_world(dir / "written", options);
        // A regular file here would mean that something was copied or written instead of linked.
        // The walk does not enter linked folders, so a folder that was itself a link would lack
        // its contents in the comparison below.
        for (const auto& entry : fs::recursive_directory_iterator(dir / "linked"))
            EXPECT_TRUE(entry.is_directory() || entry.is_symlink()) << entry.path();
        const auto linked = files(dir / "linked"), written = files(dir / "written");
        // The names are compared on their own first, because a mismatch in them can be printed in
        // full and shows which paths differ.
        std::set<fs::path> linked_names, written_names;
        for (const auto& [name, bytes] : linked)
            linked_names.insert(name);
        for (const auto& [name, bytes] : written)
            written_names.insert(name);
        EXPECT_EQ(linked_names, written_names);
        // Compared whole, never printed: a world file is megabytes long.
        EXPECT_TRUE(linked == written);
    }
}

TEST(SyntheticWorld, ToolWritesAWorldTheEngineOpens) {
    test::TempDir dir;
    const fs::path world = dir / "world";
    // The tool is run from the build directory, so it must have been built before this test runs.
    const std::string tool =
        std::string(SALTMARCH_BINARY_DIR) + "/tests/support/make_synthetic_world";
    // The quotes keep a path with spaces in one piece, and a result of 0 means the tool ran and
    // reported success.
    ASSERT_EQ(std::system(fmt::format("'{}' '{}' >/dev/null", tool, world.string()).c_str()), 0);
    const auto data = open_game_data(world);
    ASSERT_TRUE(data) << data.error().display();
    const auto listed = list_missions(*data);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), test::shipped_missions().size());
    // Without a target directory the tool must report failure. Its error output is discarded too,
    // since a complaint is expected.
    EXPECT_NE(std::system(fmt::format("'{}' >/dev/null 2>&1", tool).c_str()), 0);
}

// Two runs of the tool write the same files, byte for byte: the fonts drawn
// by FreeType and every picture are made afresh each time.
TEST(SyntheticWorld, TwoRunsOfTheToolWriteTheSameBytes) {
    test::TempDir dir;
    const std::string tool =
        std::string(SALTMARCH_BINARY_DIR) + "/tests/support/make_synthetic_world";
    const fs::path first = dir / "first", second = dir / "second";
    // Each run gets a directory of its own, so the second cannot reuse or overwrite files of the
    // first.
    for (const fs::path& world : {first, second})
        ASSERT_EQ(std::system(fmt::format("'{}' '{}' >/dev/null", tool, world.string()).c_str()),
                  0);
    const auto files = [](const fs::path& root) {
        std::set<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), root));
        return found;
    };
    const std::set<fs::path> written = files(first);
    // Comparing the names first catches a file that only the second run wrote; the loop below
    // walks the first run's files alone.
    EXPECT_EQ(files(second), written);
    std::uintmax_t total = 0;
    for (const fs::path& file : written) {
        SCOPED_TRACE(file.string());
        // Compared whole, never printed: a world file is megabytes long.
        EXPECT_TRUE(test::file_text(first / file) == test::file_text(second / file));
        // Only the first world is added up, so the limit below applies to one world and not to
        // both.
        total += fs::file_size(first / file);
    }
    // Small enough to copy for every test that plays in a world of its own.
    EXPECT_LT(total, 12'000'000u);
}

// Every font the menus and the interface load by name holds the printable
// Latin-1 characters, in atlases of the entry's own, and is tall enough to
// read and short enough for the rows it is set in.
TEST(SyntheticWorld, TheFontsHoldTheLatin1Characters) {
    const test::SyntheticGame game;
    // The menus flag picks the archive: controlm for menu fonts, controlg for the others. Both
    // height limits are themselves allowed.
    struct FontCase {
        bool menus;
        const char* name;
        std::size_t atlases;
        std::uint16_t least_height, most_height;
    };
    const FontCase cases[] = {
        {true, "0S_FNT_LH", 4, 20, 30},     {true, "0S_FNT_BH", 4, 15, 24},
        {true, "0S_FNT_BS", 4, 15, 24},     {true, "0S_FNT_MH", 4, 12, 18},
        {true, "0S_FNT_MS", 4, 12, 18},     {true, "0S_FNT_SH", 4, 10, 16},
        {true, "0S_FNT_SS", 4, 10, 16},     {false, "NUMBER_FONT", 1, 9, 14},
        {false, "MONEY_FONT", 1, 12, 24},   {false, "FISH_FONT", 1, 12, 24},
        {false, "BUT_FONT", 2, 12, 18},     {false, "MESS_FONT", 1, 12, 20},
        {false, "0SYSTEM_FONT", 8, 12, 20}, {false, "0INT_FONT", 2, 11, 18},
        {false, "0LITTLE_FONT", 2, 9, 14},  {false, "0HELP_FONT", 1, 11, 18},
        {false, "BSLT_FONT", 1, 9, 14},     {false, "0IND_FONT", 1, 10, 16},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Archive& archive = c.menus ? *game.data.controlm : game.data.controlg;
        const auto bytes = load_entry(archive, c.name, EntryKind::Font);
        ASSERT_TRUE(bytes) << bytes.error().display();
        const auto font = decode_font(*bytes);
        ASSERT_TRUE(font) << font.error().display();
        EXPECT_EQ(font->atlas_offsets.size(), c.atlases);
        // The font's header word is what is compared with the height limits.
        EXPECT_GE(font->header_word, c.least_height);
        EXPECT_LE(font->header_word, c.most_height);
        // The counter is wider than a byte, since a byte could never reach 256 and the loop would
        // not end. Codes 127 to 159 are control characters and are skipped, which leaves 95
        // characters below them and 96 above.
        for (unsigned code = 32; code < 256; ++code) {
            if (code >= 127 && code < 160) continue;
            const auto glyph = font->glyphs.find(static_cast<std::uint8_t>(code));
            // This has to stop the test, because the next line reads through the iterator.
            ASSERT_NE(glyph, font->glyphs.end()) << "no glyph " << code;
            EXPECT_GT(glyph->second.width, 0u) << code;
        }
        // The space comes first: a character without a glyph advances as far.
        EXPECT_EQ(font->missing_glyph_width, font->glyphs.at(' ').width);
        // Tells a proportional font from one whose characters all share one width.
        EXPECT_LT(font->glyphs.at('i').width, font->glyphs.at('W').width);
        // The atlases share one glyph table, so each rectangle has to fit, and hold ink, in every
        // atlas of the font.
        for (std::uint32_t a = 0; a < c.atlases; ++a) {
            const auto atlas = font_atlas(*font, *bytes, a);
            ASSERT_TRUE(atlas) << atlas.error().display();
            // Every glyph's rectangle lies inside the atlas and holds ink,
            // but for the space's.
            for (const auto& [code, g] : font->glyphs) {
                // A rectangle may touch the right or bottom edge, as its end is exclusive: x 90
                // with width 10 fits an atlas 100 wide. These checks stop the test on failure,
                // which keeps the pixel loop below inside the atlas.
                ASSERT_LE(std::uint32_t{g.x} + g.width, atlas->width) << int{code};
                ASSERT_LE(std::uint32_t{g.y} + g.height, atlas->height) << int{code};
                // Ink is any pixel whose index differs from the font's transparent one, whatever
                // its shade.
                std::size_t ink = 0;
                for (std::uint32_t y = g.y; y < std::uint32_t{g.y} + g.height; ++y)
                    for (std::uint32_t x = g.x; x < std::uint32_t{g.x} + g.width; ++x)
                        ink += atlas->pixels[std::size_t{y} * atlas->width + x] !=
                                       font->transparent_index
                                   ? 1
                                   : 0;
                // Code 160 is the no-break space, which has a width like the space and must be
                // just as empty.
                if (code == ' ' || code == 160)
                    EXPECT_EQ(ink, 0u) << int{code};
                else
                    EXPECT_GT(ink, 0u) << int{code};
            }
        }
    }
}

} // namespace
} // namespace saltmarch
