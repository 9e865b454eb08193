#pragma once
// The synthetic world's pictures, drawn by code (shapes.hpp): the game
// palette, the ships of every class in their side's colours, the buildings
// of every kind, the creatures, hazards and goods of the map, and the
// interface's frames. Everything is deterministic: the same call gives the
// same pixels.

#include "formats/image.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/shapes.hpp"

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

namespace saltmarch::test {

inline constexpr float kPi = std::numbers::pi_v<float>;

// Whether the picture's name begins so.
inline bool starts(std::string_view name, std::string_view prefix) {
    return name.starts_with(prefix);
}

// ---- the game palette ----

// Fifteen ramps of sixteen shades, dark (0) to light (15), at 16 × ramp;
// entries 240 to 247 are the shimmering sea, 248 to 255 single colours.
enum class Ramp : std::uint8_t {
    Grey,
    Wood,
    Sand,
    Grass,
    Sea,
    Red,
    Blue,
    Gold,
    Purple,
    Orange,
    Teal,
    Pink,
    Olive,
    Stone,
    Clay,
};
constexpr std::uint8_t shade(Ramp ramp, unsigned level) {
    return static_cast<std::uint8_t>(16 * static_cast<unsigned>(ramp) + (level & 15));
}
inline constexpr std::uint8_t kSailCloth = 248;
inline constexpr std::uint8_t kBright = 249;
inline constexpr std::uint8_t kCloud = 250;
inline constexpr std::uint8_t kCloudDark = 251;
inline constexpr std::uint8_t kInk = 252;
inline constexpr std::uint8_t kLime = 253;
inline constexpr std::uint8_t kShadowKey = 254;

// Every entry is a different colour.
Rgb palette_colour(std::uint8_t index);

// The ramp a side's ships and buildings are painted in: Greek red, orange,
// gold and pink by player; Persian blue, teal, purple and clay; nation 2
// green, barbarians olive, neutral grey.
Ramp side_ramp(std::uint32_t nation, std::uint32_t player);

// ---- ships ----

inline constexpr unsigned kShipClasses = 12;
// The 24 turning steps of a full circle; heading h is step 3h.
inline constexpr unsigned kShipAngles = 24;

enum class ShipPart : std::uint8_t { Hull, Oars, OarsSwept, Ram1, Ram2, Armour1, Armour2 };
// A 64 × 64 picture of the class at the step, centred on the ship; the
// hull carries the class's mark and a shadow.
SpritePicture ship_part(unsigned ship_class, unsigned angle, ShipPart part);
// Its sails (one bar a mast) in the side's colours.
SpritePicture ship_sails(unsigned ship_class, unsigned angle, Ramp side);
// Frame `frame` of 4 of the ship going down, in its nation's colours.
SpritePicture ship_sinking(unsigned ship_class, Ramp side, unsigned frame, std::uint32_t width,
                           std::uint32_t height);

// ---- buildings ----

// The finished building of type 50 to 65 (frame 0 to 3: its flag waves) in
// its nation's colours, or (stage 1, 2) its site going up, at the size the
// type's pictures have.
SpritePicture building_picture(std::uint32_t type, Ramp side, unsigned stage, unsigned frame,
                               std::uint32_t width, std::uint32_t height);
// A flag on its pole, frame 0 to 3, 16 × 24.
SpritePicture flag_picture(Ramp side, unsigned frame);

// ---- everything else on the map, by its entry name ----

// Frame `frame` of `frames` of the animation or picture family `name`
// (creatures, hazards, goods, weather, marks, fires and smoke), at the
// given frame size; `shadow` adds a shadow of index 254 where the family
// casts one.
SpritePicture named_picture(const std::string& name, unsigned frame, unsigned frames,
                            std::uint32_t width, std::uint32_t height, bool shadow);

// ---- the interface's small pictures ----

// The selection panel's picture of a ship class, 43 × 36: the ship seen
// from above on a dark ground inside a gold edge.
SpritePicture ship_slot(unsigned ship_class);
// A dark panel of that size inside a gold rim.
SpritePicture panel_picture(std::uint32_t width, std::uint32_t height);
// Mark `n` of a run of small marks (indicators, special marks): a diamond
// in a colour of its own.
SpritePicture mark_picture(unsigned n, std::uint32_t side);

// ---- the front end ----

// A menu button of style 0 to 3 (plain, plain, confirming, cancelling),
// lit or not, kMenuButtonWidth × kMenuButtonHeight, in game-palette
// indices the menu palettes share.
inline constexpr std::uint32_t kMenuButtonWidth = 148;
inline constexpr std::uint32_t kMenuButtonHeight = 36;
SpritePicture menu_button(unsigned style, bool lit);
// A check box, 16 × 16, ticked or not.
SpritePicture menu_check(bool ticked);

} // namespace saltmarch::test
