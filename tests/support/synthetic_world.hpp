#pragma once
// A whole, small game world made by our own writers: the data folder the
// engine opens at start-up (maplib with palette, palette animation, tile sets,
// tiles and overlays; the objects, interface, cursor and sound archives) and
// missions described as ASCII maps, so a test reads like the scene it needs.
//
//   test::MissionText m{
//       .map = {"~~~~~~",
//               "~S~~..",
//               "~~~-.T"},
//       .things = {{'S', test::ship(1, {1, 0})}, {'T', test::building(50, {1, 0})}},
//       .sides = {test::human_side({1, 0}, 1500, 300)},
//   };
//   test::write_world(dir);
//   test::write_mission(dir, "test", m);

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/mission_builder.hpp"
#include "tests/support/mission_writer.hpp"
#include "tests/support/text_map.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace saltmarch::test {

// The tile-set ids of the world's library and the terrain code each gives.
struct WorldTileSet {
    std::uint8_t id = 0;
    const char* name = "";
    std::uint8_t shape = 0; // 0 plain, 4 a shaped set of 44 tiles
    std::uint8_t code = 0;  // terrain code (low four bits of the terrain value)
    std::uint8_t tiles = 1; // tiles 1..tiles exist
};
inline constexpr WorldTileSet kWorldTileSets[] = {
    {0, "b_sea00_", 0, 1, 1},   // open sea: cell value 1 is plain sea
    {1, "b_sea01_", 0, 1, 1},   // a second open-sea set on the same ground
    {2, "b_shelf_", 0, 7, 17},  // shelf water along the coast
    {3, "b_land00_", 4, 8, 44}, // land, with the coast shapes digging needs
    {4, "b_shoal_", 0, 3, 1},   // layer 1: shallows
    {5, "b_swirl_", 0, 4, 1},   // layer 1: under a whirlpool
    {6, "b_reef_", 0, 5, 1},    // layer 1: reef rock
    // The beach sets: land whose tiles tell the shore a ship lands on or
    // berths against.
    {7, "b_beach0_", 4, 8, 44},
    {8, "b_beach1_", 4, 8, 44},
    {9, "b_beach2_", 4, 8, 44},
    {10, "b_spout_", 0, 6, 1}, // layer 1: under a waterspout
    {11, "b_rock_", 0, 8, 1},  // layer 6: rock on land
};

// The frames of a finished Shipyard's or Dock's pictures (mode 1), more
// than ten as the game's full sets have; every other building set has 4.
inline constexpr std::uint16_t kFullYardFrames = 12;

// The game palette (palette_colour of world_pictures.hpp): ramps of wood,
// sand, grass, sea, the sides' colours and stone, every entry different;
// the palette animation cycles these entries of the sea.
Rgb world_colour(std::uint8_t index);
inline constexpr std::uint8_t kAnimatedEntries[] = {240, 241, 242, 243, 244, 245, 246, 247};

// controlm's front end: the backgrounds "0M_BKGND_00" to "05" (800 × 600,
// stored compressed), each with a palette of its own, colour i of
// background k menu_colour(k, i) (entries 1 to 5 the fonts' inks of
// world_fonts.hpp), pixel (x, y) menu_background_index(k, x, y);
// the buttons (menu_button) and the check boxes (menu_check) drawn; the
// other named pictures drawn by menu_picture (menu_pictures.hpp), except
// "0MP_MAP", a Bitmap alone; the flag sprites of menu_flag_names(), each
// drawn by menu_flag;
// the fonts "0S_FNT_LH" to "0S_FNT_SS" with four atlases (world_menu_fonts);
// the Bitmap "0LOADING". The folder also holds id_cd.dsk (world_table_titles),
// unless "id_cd.dsk" is left out.
// The menu palettes are the game palette's but for the fonts' inks and the
// 35 entries from kMenuShades on, each background's own tint.
inline constexpr std::uint8_t kMenuShades = 200;
Rgb menu_colour(std::uint8_t background, std::uint8_t index);
inline constexpr std::uint32_t kMenuBackgroundWidth = 800;
inline constexpr std::uint32_t kMenuBackgroundHeight = 600;
// A tint deepening from top to bottom over 25 colours, two light lines and
// low waves: indices 200 to 234.
std::uint8_t menu_background_index(std::uint8_t background, std::uint32_t x, std::uint32_t y);
// "M_FLAGS000" to "M_FLAGS159": every flag a seat can show.
inline constexpr unsigned kMenuFlags = 160;
std::vector<std::string> menu_flag_names();
// A small font for the menus' loader tests: glyphs for the codes 32 to 126,
// 4 pixels apart, 5 to 7 high; a text's width is 4 a character (the space 3)
// and the spacing between.
EntryData menu_font_entry(std::string name, unsigned atlases);
// Mask 0x01 and the title "Aegean".
std::vector<std::uint8_t> world_table_titles();

struct WorldOptions {
    // Entry names (of any archive and kind) that are not written.
    std::set<std::string> left_out{};
    bool controlm = true;
    // sound/sounds.dkx, with "mus_menu" and "prib3" among its sounds.
    bool sounds = true;
    // The tune sound/harrow1.mid (with the sounds), the briefing archive
    // video/tasks.dkx (FON000, FON0_00, VOICE0_00, FON0_01, VOICE0_01) and
    // video/mis000.avi, MIS005.AVI and OUTRO0.AVI, a film of two frames with
    // sound.
    bool media = true;
    // The named missions of shipped_missions().
    bool missions = true;
};

// The data folder, with harrow.exe (world_executable) unless "harrow.exe"
// is left out.
void write_world(const std::filesystem::path& dir, const WorldOptions& options = {});

// The strings of the world's harrow.exe by number, ASCII only: the
// confirmation boxes (13 to 20), the difficulty names (106 to 108), the load
// panel's hover texts (400, 401), the information strip's labels (970 to
// 975), the best-players titles (1038 to 1045), two stories (2103, 2119) and
// the date order (10000, month first).
const std::map<std::uint32_t, std::string>& world_strings();
// A PE executable whose string table holds world_strings().
std::vector<std::uint8_t> world_executable();

// The bytes of every Sound entry of the world (named "0" to "199"): a short
// 16-bit mono tone.
std::vector<std::uint8_t> world_sound();
// The entries of video/tasks.dkx, the film video/mis000.avi and the tune
// sound/harrow1.mid.
std::vector<EntryData> world_briefing_entries();
std::vector<std::uint8_t> world_film();
std::vector<std::uint8_t> world_tune();

// The names of every sprite, sequence and composite objects.dkx holds, for
// tests that leave some out or check that the scene asks for nothing else.
std::vector<std::string> object_entry_names();

// ---- Missions ----

struct Owner {
    std::uint32_t nation = 1;
    std::uint32_t player = 0;
};

// One object letter: the record of an object standing on the letter's cell.
struct Thing {
    std::uint32_t class_id = 0;
    // Record words by index (word 0 and the cell words are set from the map).
    std::map<std::size_t, std::uint32_t> words{};
    // The record has at least this many words.
    std::size_t length = 0;
    // The terrain under it; 0: sea for what floats, land for the rest.
    char ground = 0;
};

// Ship class 0..11 (Boat .. Ship of the Dead), full hull, every command.
Thing ship(std::uint32_t ship_class, Owner side);
// Building type 50..65; `level` is word 10 (a port's facing 0..8).
Thing building(std::uint32_t type, Owner side, std::uint32_t level = 0);
Thing amber(std::int32_t amount = 10, std::uint32_t regrows = 0);
Thing fish(std::int32_t amount = 10);
Thing whales(std::uint32_t amount = 5);
Thing treasure(std::uint32_t kind, std::uint32_t param = 0, std::uint32_t amount = 0);
Thing sheep(std::uint32_t count = 3);
// Any other class id placed with placed_record's cell words.
Thing thing(std::uint32_t class_id, std::map<std::size_t, std::uint32_t> words = {},
            std::size_t length = 0);

DescriptorSpec human_side(Owner side, std::uint32_t amber = 0, std::uint32_t fish = 0);
DescriptorSpec computer_side(Owner side, std::uint32_t amber = 0, std::uint32_t fish = 0);

struct MissionText {
    // Rows of equal length, top row first, in the legend of text_map.hpp;
    // every other character is a letter of `things`.
    std::vector<std::string> map{};
    std::map<char, Thing> things{};
    std::vector<DescriptorSpec> sides{};
    // The CONDITIONS words; empty leaves the entry out.
    std::vector<std::uint32_t> conditions{1};
    std::vector<ViewRow> views{};
    std::vector<std::string> briefing{};
    std::vector<std::uint32_t> heroes{};
    // Whole records that stand on no letter; they take the ids after the
    // letters' ids.
    std::vector<std::vector<std::uint32_t>> records{};
    // The HEAD_CUST words; empty leaves the entry out.
    std::vector<std::uint32_t> custom_header{};
    // The LIST_OBJ items; empty leaves the entry out.
    std::vector<ListedObjectSpec> listed{};
    // The N_CLOUD record's cloud number; none leaves the record out.
    std::optional<std::uint32_t> cloud{};
    // Plain land beside water gets its coast tiles (map_cells).
    bool coast = false;
    // With coast, the coast tiles are the first beach set's, also under the
    // objects on land: ships land on them and berth against them.
    bool beaches = false;
};

// The ids go 1, 2, ... over the letters in reading order, then `records`.
// Throws std::invalid_argument for ragged rows, an unknown letter or a
// letter of `things` that the legend holds as a ground.
MissionBuilder mission_from_text(const MissionText& text);
// With coast, the plain land cells beside water ('.' letters) take the land
// tile whose shore faces that water, where yards and moorages are planned;
// with beaches too, every land cell beside water (objects' cells as well)
// takes that shape from the first beach set.
std::vector<std::uint16_t> map_cells(const std::vector<std::string>& rows,
                                     const std::map<char, Thing>& things, bool coast = false,
                                     bool beaches = false);
void write_mission(const std::filesystem::path& dir, const std::string& name,
                   const MissionText& text);

// Islands of 7 × 7 cells every 16 cells on a side × side sea (side at least
// 16): the western half Greek, the eastern Persian, each island with a town
// or a smithy, a port and three ships around it, amber and fish between. At
// 128 it has 64 islands and 384 objects.
MissionText island_grid(std::uint16_t side);
// island_grid with beaches along its coast: each port and amber deposit
// lies on the beach of its island's east side, inside the shelf, where
// boats land for the amber and berth to unload.
MissionText beach_island_grid(std::uint16_t side);

// The missions every world ships, by archive name:
//   empty_sea  16 × 16 cells of open sea, one Greek side, no objects;
//   two_sides  a Greek and a Persian island, each with a town, a port, amber
//              at sea and ships;
//   battle01   two_sides under a battle's name, the map hosted by default,
//              with two free descriptors more, of nation 2 and of nation 4:
//              three of its four seats can be played;
//   miss004    a campaign-named mission with a descriptor for every nation;
//   miss005    the same map as the campaign mission after it;
//   miss002, miss003, miss006 to miss013
//              the scripts' campaign maps (campaign_maps.hpp), each with a
//              title, a description and its goals;
//   large      island_grid(128) under cloud number 1 with its coast tiled,
//              for benchmarks and the computer players' match;
// and front_end_missions().
std::map<std::string, MissionText> shipped_missions();

// The missions the front end starts and lists:
//   miss000    the campaign's first mission, 24 × 24, a Greek town and fleet
//              against barbarian ships;
//   miss001    the second, 30 × 20, barbarian camps and a hero's house;
//   single01   a custom mission of three sides (Greek, Persian, nation 2),
//              header (1, 0, 4): the Human seat fixed at the Greek side;
//              titled "A lone voyage" in quotes; its object list marks the
//              two towns (size 4), the Greek boat (key colour 1), and holds
//              a Persian boat of type 0 and a hidden object of nation 2.
std::map<std::string, MissionText> front_end_missions();

// The preview's marker sheets of controlm, the Bitmaps "LMAP8X8" and
// "LMAP16X16": kMarkerFrames square frames of 8 and 16 pixels in a column,
// each framed in palette index 1 around index 20 + its frame number
// (marker_index), their colour table the game palette's (world_colour).
inline constexpr std::uint32_t kMarkerFrames = 20;
std::uint8_t marker_index(std::uint32_t side, std::uint32_t frame, std::uint32_t x,
                          std::uint32_t y);
std::vector<EntryData> world_marker_sheets();

} // namespace saltmarch::test
