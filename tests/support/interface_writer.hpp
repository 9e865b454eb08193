#pragma once
// The interface archive's entries the interface loads by name: the fourteen
// required pictures and fonts and a few optional sets. A panel's frame
// picture is drawn in dark wood (kFrameBody) with a black hole (index 0) and
// may have a gold rim (kFrameRim) round the hole (or, without one, just
// inside its edge); a small frame is a bronze button round a black face; the
// fonts hold glyphs 'A' (5 wide) and 'B' (6 wide) in two atlases. Their
// colour tables are the game palette's with index 0 black (frame_colours).

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch::test {

// Width and height of the small frame pictures (buttons, arrows, slots),
// and the border round their hole.
inline constexpr std::uint16_t kFrameWidth = 40;
inline constexpr std::uint16_t kFrameHeight = 30;
inline constexpr std::uint16_t kFrameBorder = 4;

// The palette index of a frame picture's body and of its rim: dark wood and
// gold; a button's body, lit and dark edges: bronze, light gold, near black.
inline constexpr std::uint8_t kFrameBody = 18;
inline constexpr std::uint8_t kFrameRim = 121;
inline constexpr std::uint8_t kButtonBody = 116;
inline constexpr std::uint8_t kButtonLit = 124;
inline constexpr std::uint8_t kButtonDark = 17;

// The question box: its background (a face of kMessageFace inside a gold
// rim) and the buttons its answers are drawn on, at the places the box
// puts them.
inline constexpr std::uint16_t kMessageWidth = 205;
inline constexpr std::uint16_t kMessageHeight = 197;
inline constexpr std::uint8_t kMessageFace = 66;
inline constexpr std::uint16_t kMessageButtonWidth = 90;
inline constexpr std::uint16_t kMessageButtonHeight = 36;

struct FrameHole {
    std::uint16_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const FrameHole&, const FrameHole&) = default;
};

// A required picture of the game screen at the size the screen is laid out
// for, with the hole the view, the overview or a panel shows through.
struct InterfacePicture {
    const char* name;
    std::uint16_t width, height;
    FrameHole hole;
};
inline constexpr std::array<InterfacePicture, 9> kInterfacePictures{{
    {"0GAME_FIELD", 592, 600, {10, 12, 570, 576}},
    {"0GAME_FIELD_FS", 800, 600, {16, 8, 768, 552}},
    {"0BKGND_LMAPA", 200, 200, {4, 2, 192, 192}},
    {"0COBJ_BKMAIN", 202, 160, {4, 4, 194, 152}},
    {"0GAME_BKMONEY", 106, 73, {}},
    {"0GAME_MEDIT", 485, 32, {4, 4, 477, 24}},
    {"0GAME_MEDIT_FS", 693, 32, {4, 4, 685, 24}},
    {"0GAME_CTRLBAR", 208, 600, {}},
    {"0GAME_ROSEWIND", 104, 73, {}},
}};
// The entry of `kInterfacePictures` by its name; the first when none is.
const InterfacePicture& interface_picture(const std::string& name);

// The Bitmap of a frame picture: its own palette has index 0 black. The
// small ones have no rim; the large ones a rim of 3 and are stored
// compressed, as the archive may store any entry.
EntryData frame_bitmap(std::string name);
EntryData frame_bitmap(std::string name, std::uint16_t width, std::uint16_t height, FrameHole hole,
                       std::uint8_t rim, bool compressed);
// The colour table of the frame pictures.
std::vector<Rgb> frame_colours();
// MESS_BKGND and the three buttons' series MESS_BUT01, 11 and 12 (pictures
// 00 to 02, 01 held down).
std::vector<EntryData> message_box_entries();
// A Font entry of `atlases` atlases (1 or more).
EntryData interface_font(std::string name, std::size_t atlases = 2);

// The fourteen required entries, in the order they are looked for, and the
// optional wind arrows, special buttons, message and system fonts, the money
// sequence, load, group and side panel pictures, INT_FONT and the frames
// CBUT_STOP_00 to _01.
std::vector<EntryData> interface_entries();

} // namespace saltmarch::test
