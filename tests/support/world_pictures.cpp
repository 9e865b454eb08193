/*
 * Paints the sprites of the synthetic world in code: ships, buildings, flags, menu pieces, panels
 * and marks, along with the 256-colour palette behind them. Each picture function makes its own
 * Drawing, paints it from back to front with palette indices and returns its sprite, so the order
 * of the calls decides what stays visible. A ship comes as separate pictures for hull, fittings
 * and sails, which share one centre and one angle and so line up when laid over each other.
 * Buildings go through Sketch, a set of small helpers that borrows the Drawing. The only shared
 * state is the constant tables and the palette, which is built at its first use.
 */
#include "tests/support/world_pictures.hpp"

#include "game/scene/economy/research.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace saltmarch::test {

namespace {

// ---- palette ----

struct Base {
    // The colour at shade 9 of a ramp; the other shades are darker or lighter versions of it.
    std::uint8_t r, g, b;
};
// Indexed by palette index / 16. Moving a row recolours everything drawn with that ramp. Row 0
// only holds the place of the greys, as computed_colour returns before reading it.
constexpr std::array<Base, 15> kRampBases{{
    {0, 0, 0},       // greys: their own rule
    {150, 95, 45},   // wood
    {225, 200, 140}, // sand
    {80, 150, 60},   // grass
    {30, 95, 175},   // sea
    {210, 40, 35},   // red
    {45, 75, 215},   // blue
    {235, 190, 45},  // gold
    {145, 60, 190},  // purple
    {240, 125, 30},  // orange
    {35, 175, 170},  // teal
    {225, 85, 170},  // pink
    {115, 125, 40},  // olive
    {165, 155, 140}, // stone
    {195, 95, 60},   // clay
}};

// Shades 0 to 9 scale the base from a tenth up to its full value, and 10 to 15 move it towards
// white by sevenths. A base of 150 gives 15 at shade 0, 150 at shade 9 and 150 + 105 * 6 / 7 = 240
// at shade 15. Shade 15 stops a seventh short, so a ramp with a coloured base never ends in pure
// white.
std::uint8_t level_of(std::uint8_t base, unsigned s) {
    if (s < 10) return static_cast<std::uint8_t>(base * (s + 1) / 10);
    return static_cast<std::uint8_t>(base + (255 - base) * (s - 9) / 7);
}

// Splits the index range into four blocks: greys below 16, fourteen ramps of 16 shades up to 239,
// a run of eight sea-like blues up to 247, and eight single colours. The tests run in rising
// order, so each block relies on the earlier ones having returned.
Rgb computed_colour(std::uint8_t index) {
    if (index < 16) {
        // The step of 17 spreads 16 greys over the whole range: index 0 gives 0 and index 15 gives
        // 255.
        const auto v = static_cast<std::uint8_t>(17 * index);
        return {v, v, v};
    }
    if (index < 240) {
        // Index 57 is row 3, shade 9, which is the grass base itself: 80, 150, 60.
        const Base& b = kRampBases[index / 16];
        const unsigned s = index % 16;
        return {level_of(b.r, s), level_of(b.g, s), level_of(b.b, s)};
    }
    // k runs from 0 to 7, so the blues climb evenly from 20, 80, 170 to 34, 115, 205.
    if (index < 248) {
        const unsigned k = index - 240u;
        return {static_cast<std::uint8_t>(20 + 2 * k), static_cast<std::uint8_t>(80 + 5 * k),
                static_cast<std::uint8_t>(170 + 5 * k)};
    }
    constexpr std::array<Rgb, 8> singles{{{245, 238, 215},
                                          {255, 255, 240},
                                          {235, 238, 245},
                                          {200, 205, 215},
                                          {12, 10, 8},
                                          {240, 245, 230},
                                          {40, 40, 48},
                                          {252, 252, 255}}};
    return singles[index - 248u];
}

// The function-local static is filled once, at the first call, and later calls return the same
// array. If filling throws, the static stays uninitialised and the next call tries again.
const std::array<Rgb, 256>& palette() {
    static const std::array<Rgb, 256> colours = [] {
        std::array<Rgb, 256> out{};
        for (unsigned i = 0; i < 256; ++i)
            out[i] = computed_colour(static_cast<std::uint8_t>(i));
        // Compares every pair once, since j stays below i. With no repeats, a colour leads back to
        // exactly one index, so a change to a base or a single colour that collides with another
        // entry stops here instead of blurring two indices.
        for (unsigned i = 0; i < 256; ++i)
            for (unsigned j = 0; j < i; ++j)
                if (out[i].red == out[j].red && out[i].green == out[j].green &&
                    out[i].blue == out[j].blue)
                    throw std::logic_error("the world palette repeats a colour");
        return out;
    }();
    return colours;
}

// ---- ships ----

enum class Mark : std::uint8_t {
    None,
    Crates,
    Crown,
    Catapult,
    Planks,
    Eyes,
    Ballista,
    Archers,
    FirePots,
    LimePots,
    FireRam,
    Skull
};

// Sizes are in pixels of the 64 by 64 ship picture. `oars` counts one side only: a value of 4
// draws eight oars.
struct ShipLook {
    float length, beam;
    unsigned masts, oars;
    Mark mark;
};
// Indexed by ship class, so the order of the rows is fixed. Row 11 is also tested by number in the
// drawing functions, which give that class grey wood and dark sails; it has to stay at that
// position.
constexpr std::array<ShipLook, kShipClasses> kShipLooks{{
    {30, 12, 1, 2, Mark::None},     // Boat
    {40, 19, 1, 0, Mark::Crates},   // Merchant
    {52, 18, 2, 6, Mark::Crown},    // Royal Ship
    {46, 16, 1, 4, Mark::Catapult}, // Bomber
    {46, 16, 1, 4, Mark::Planks},   // Boarder
    {46, 14, 1, 5, Mark::Eyes},     // Rammer
    {50, 16, 2, 5, Mark::Ballista}, // Ship Killer
    {50, 17, 2, 5, Mark::Archers},  // Men Killer
    {44, 16, 1, 4, Mark::FirePots}, // Fire Ship
    {46, 16, 1, 4, Mark::LimePots}, // Quick Lime Ship
    {46, 14, 1, 5, Mark::FireRam},  // Fire Rammer
    {50, 16, 2, 5, Mark::Skull},    // Ship of the Dead
}};

constexpr Point2 kCentre{32.0F, 32.0F};

// Wraps the step, so a step of kShipAngles is the same heading as step 0. The step becomes a float
// before the division, which keeps the fractions of a turn.
float angle_of(unsigned step) {
    return static_cast<float>(step % kShipAngles) * 2.0F * kPi / kShipAngles;
}

std::vector<Point2> hull_outline(float a, float length, float beam, Point2 centre = kCentre) {
    const float l = length / 2, b = beam / 2;
    const std::array<std::pair<float, float>, 9> local{{{l, 0},
                                                        {l * 0.55F, b * 0.85F},
                                                        {0, b},
                                                        {-l * 0.7F, b * 0.9F},
                                                        {-l, b * 0.55F},
                                                        {-l, -b * 0.55F},
                                                        {-l * 0.7F, -b * 0.9F},
                                                        {0, -b},
                                                        {l * 0.55F, -b * 0.85F}}};
    std::vector<Point2> out;
    for (const auto& [f, r] : local)
        out.push_back(turned(centre, a, f, r));
    return out;
}

// Adds the emblem that tells classes with similar hulls apart. Positions are given along and
// across the ship, so the emblem turns with it. Where two dots share a spot the larger is drawn
// first, as the smaller would vanish under it.
void draw_mark(Drawing& d, float a, const ShipLook& look) {
    const float l = look.length / 2;
    const auto at = [&](float f, float r) { return turned(kCentre, a, f, r); };
    const auto dot = [&](float f, float r, float radius, std::uint8_t index) {
        const Point2 p = at(f, r);
        d.ellipse(p.x, p.y, radius, radius, index);
    };
    // Both anchors scale with the ship and lie inside its ends: a length of 46 gives a stern of
    // -14.26 and a bow of 12.65.
    const float stern = -l * 0.62F, bow = l * 0.55F;
    switch (look.mark) {
    case Mark::None:
        dot(stern, 0, 1.5F, shade(Ramp::Sand, 12));
        break;
    case Mark::Crates:
        for (float r : {-4.0F, 4.0F})
            d.polygon({at(stern - 3, r - 3), at(stern + 3, r - 3), at(stern + 3, r + 3),
                       at(stern - 3, r + 3)},
                      shade(Ramp::Gold, 5));
        dot(bow - 2, 0, 2.5F, shade(Ramp::Clay, 7));
        break;
    case Mark::Crown:
        dot(stern, 0, 4.0F, shade(Ramp::Gold, 5));
        dot(stern, 0, 2.5F, shade(Ramp::Gold, 13));
        dot(bow, 0, 2.0F, shade(Ramp::Gold, 11));
        break;
    case Mark::Catapult:
        dot(bow - 2, 0, 3.5F, shade(Ramp::Grey, 3));
        d.line(at(bow - 2, 0), at(bow - 9, 3), 1.5F, shade(Ramp::Wood, 3));
        dot(bow - 9, 3, 1.5F, shade(Ramp::Grey, 10));
        break;
    case Mark::Planks:
        // The planks start on deck and reach 5 pixels past the side. With a beam of 16 they run
        // from 4.8 to 13 off the centre line.
        for (float r : {-1.0F, 1.0F})
            d.line(at(bow - 4, r * look.beam * 0.3F), at(bow - 1, r * (look.beam / 2 + 5)), 2.0F,
                   shade(Ramp::Sand, 9));
        break;
    case Mark::Eyes:
        for (float r : {-2.5F, 2.5F}) {
            dot(bow, r, 1.8F, kBright);
            dot(bow, r, 0.8F, kInk);
        }
        break;
    case Mark::Ballista:
        d.line(at(bow + 2, -4), at(bow - 5, 4), 1.6F, shade(Ramp::Red, 3));
        d.line(at(bow + 2, 4), at(bow - 5, -4), 1.6F, shade(Ramp::Red, 3));
        break;
    case Mark::Archers:
        // Three places along the hull on both sides give six archers, each 2.5 pixels inside the
        // rail.
        for (float f : {-0.45F, -0.15F, 0.15F})
            for (float r : {-1.0F, 1.0F})
                dot(l * f, r * (look.beam / 2 - 2.5F), 1.6F, shade(Ramp::Red, 9));
        break;
    case Mark::FirePots:
        dot(stern, 0, 3.0F, shade(Ramp::Orange, 9));
        dot(stern, 0, 1.5F, shade(Ramp::Gold, 14));
        dot(bow - 1, 0, 2.5F, shade(Ramp::Orange, 9));
        break;
    case Mark::LimePots:
        for (float r : {-3.0F, 3.0F}) {
            dot(stern, r, 2.6F, shade(Ramp::Grey, 8));
            dot(stern, r, 1.8F, kLime);
        }
        break;
    case Mark::FireRam:
        dot(bow - 2, 0, 3.0F, shade(Ramp::Orange, 9));
        dot(bow - 2, 0, 1.5F, shade(Ramp::Gold, 14));
        for (float r : {-2.5F, 2.5F})
            dot(stern, r, 1.5F, kBright);
        break;
    case Mark::Skull:
        dot(stern, 0, 3.8F, kBright);
        dot(stern - 1.5F, -1.5F, 1.0F, kInk);
        dot(stern - 1.5F, 1.5F, 1.0F, kInk);
        break;
    }
}

// Nested outlines from dark to light make the rim, the planking and the deck, and the emblem goes
// on last. `ship_class` indexes the table directly, so the caller must have reduced it below
// kShipClasses, as ship_part does. The shadow's offset is added to the centre and not turned, so
// it falls the same way on every heading.
void draw_hull(Drawing& d, unsigned ship_class, float a) {
    const ShipLook& look = kShipLooks[ship_class];
    const bool dead = ship_class == 11;
    const Ramp wood = dead ? Ramp::Grey : Ramp::Wood;
    // The shadow falls to the south-east, under the hull.
    d.polygon(hull_outline(a, look.length, look.beam, {kCentre.x + 2, kCentre.y + 3}), kShadowKey);
    d.polygon(hull_outline(a, look.length, look.beam), shade(wood, dead ? 1 : 2));
    // Taking 3 off the length and the beam leaves about 1.5 pixels of the dark outline showing as
    // a rim.
    d.polygon(hull_outline(a, look.length - 3, look.beam - 3), shade(wood, dead ? 3 : 6));
    d.polygon(hull_outline(a, look.length * 0.72F, look.beam * 0.62F), shade(wood, dead ? 5 : 9));
    d.line(turned(kCentre, a, -look.length * 0.3F, 0), turned(kCentre, a, look.length * 0.3F, 0),
           1.0F, shade(wood, dead ? 4 : 7));
    draw_mark(d, a, look);
}

// Gives the masts as forward offsets from the centre. One mast stands slightly ahead of the
// middle; any other count yields two, so a length of 50 puts them at 10 and -8.
std::vector<float> mast_positions(const ShipLook& look) {
    if (look.masts == 1) return {look.length * 0.06F};
    return {look.length * 0.2F, -look.length * 0.16F};
}

} // namespace

// The first call builds the palette and throws std::logic_error if two entries are equal. A
// uint8_t covers exactly the 256 entries, so no index is out of range.
Rgb palette_colour(std::uint8_t index) {
    return palette()[index];
}

// Nations 1 and 3 have four ramps each, chosen by player modulo 4: player 5 of nation 1 gets the
// same orange as player 1. Nations 2 and 4 have one ramp whatever the player, and other numbers
// fall back to grey.
Ramp side_ramp(std::uint32_t nation, std::uint32_t player) {
    constexpr std::array<Ramp, 4> greek{Ramp::Red, Ramp::Orange, Ramp::Gold, Ramp::Pink};
    constexpr std::array<Ramp, 4> persian{Ramp::Blue, Ramp::Teal, Ramp::Purple, Ramp::Clay};
    switch (nation) {
    case 1:
        return greek[player % 4];
    case 3:
        return persian[player % 4];
    case 2:
        return Ramp::Grass;
    case 4:
        return Ramp::Olive;
    default:
        return Ramp::Grey;
    }
}

// Draws one layer of a ship on an otherwise empty picture. The class and the angle both wrap, so
// out-of-range values repeat earlier pictures instead of reading past the table.
SpritePicture ship_part(unsigned ship_class, unsigned angle, ShipPart part) {
    Drawing d(64, 64);
    const ShipLook& look = kShipLooks[ship_class % kShipClasses];
    const float a = angle_of(angle);
    const float l = look.length / 2, b = look.beam / 2;
    const auto at = [&](float f, float r) { return turned(kCentre, a, f, r); };
    switch (part) {
    case ShipPart::Hull:
        draw_hull(d, ship_class % kShipClasses, a);
        break;
    case ShipPart::Oars:
    case ShipPart::OarsSwept: {
        // Moves only the blade end of the oar, 3 pixels forward or 2 aft, so that alternating the
        // two parts looks like rowing.
        const float sweep = part == ShipPart::OarsSwept ? 3.0F : -2.0F;
        for (unsigned n = 0; n < look.oars; ++n) {
            // Spaces the oars evenly over the middle 90 % of the hull. Four oars on a length of 46
            // stand at -10.35, -3.45, 3.45 and 10.35. A single oar needs its own case because the
            // divisor would be zero; with no oars the loop is skipped and the picture stays empty.
            const float f = look.oars == 1 ? 0.0F
                                           : -l * 0.45F + l * 0.9F * static_cast<float>(n) /
                                                              static_cast<float>(look.oars - 1);
            for (float side : {-1.0F, 1.0F})
                d.line(at(f, side * (b - 1)), at(f + sweep, side * (b + 7)), 1.3F,
                       shade(Ramp::Wood, 4));
        }
        break;
    }
    case ShipPart::Ram1:
    case ShipPart::Ram2: {
        const bool big = part == ShipPart::Ram2;
        const float reach = big ? 10.0F : 6.0F, w = big ? 4.0F : 3.0F;
        // The base starts 3 pixels inside the bow so that no gap opens between ram and hull. The
        // lighter triangle drawn next leaves this one as its edge.
        d.polygon({at(l - 3, -w), at(l + reach, 0), at(l - 3, w)}, shade(Ramp::Gold, 3));
        d.polygon({at(l - 2, -w + 1.2F), at(l + reach - 2, 0), at(l - 2, w - 1.2F)},
                  shade(Ramp::Gold, big ? 9 : 7));
        break;
    }
    case ShipPart::Armour1:
    case ShipPart::Armour2: {
        const bool heavy = part == ShipPart::Armour2;
        for (float side : {-1.0F, 1.0F}) {
            d.line(at(-l * 0.55F, side * (b - 1)), at(l * 0.4F, side * (b - 1)),
                   heavy ? 3.0F : 2.0F, shade(Ramp::Stone, heavy ? 11 : 8));
            // The studs go on after the band, as it would otherwise cover them.
            if (heavy)
                for (float f : {-0.4F, -0.1F, 0.2F}) {
                    const Point2 p = at(l * f, side * (b - 1));
                    d.ellipse(p.x, p.y, 0.9F, 0.9F, shade(Ramp::Grey, 4));
                }
        }
        break;
    }
    }
    return d.sprite();
}

// Draws every mast's sail and the stern pennant as a layer to lie over the hull. For each mast the
// order is dark edge, cloth, stripe, mast head, each partly covering the one before.
SpritePicture ship_sails(unsigned ship_class, unsigned angle, Ramp side) {
    Drawing d(64, 64);
    const ShipLook& look = kShipLooks[ship_class % kShipClasses];
    const float a = angle_of(angle);
    const bool dead = ship_class % kShipClasses == 11;
    // The sail is wider than the hull: a beam of 16 gives a half width of 15.6 against the hull's
    // 8. Two-masted ships get thinner sails.
    const float half = look.beam * 0.85F + 2, t = look.masts == 2 ? 3.0F : 4.0F;
    const auto at = [&](float f, float r) { return turned(kCentre, a, f, r); };
    for (const float f : mast_positions(look)) {
        // The cloth bellies forward in the wind.
        const std::vector<Point2> sail{at(f - t, -half), at(f + t, -half), at(f + t + 2.5F, 0),
                                       at(f + t, half),  at(f - t, half),  at(f - t + 2.0F, 0)};
        d.polygon(sail, shade(side, 3));
        const std::vector<Point2> inner{at(f - t + 1, -half + 1.2F), at(f + t - 0.6F, -half + 1.2F),
                                        at(f + t + 1.6F, 0),         at(f + t - 0.6F, half - 1.2F),
                                        at(f - t + 1, half - 1.2F),  at(f - t + 2.6F, 0)};
        // Class 11 has near-black cloth, but its edge, stripe and pennant keep the side's ramp, so
        // the owner can still be told.
        d.polygon(inner, dead ? shade(Ramp::Grey, 2) : shade(side, 9));
        d.line(at(f + 0.8F, -half + 1.5F), at(f + 0.8F, half - 1.5F), 1.4F,
               dead ? shade(side, 9) : shade(side, 13));
        const Point2 mast = at(f - 0.5F, 0);
        d.ellipse(mast.x, mast.y, 1.6F, 1.6F, shade(Ramp::Wood, 3));
    }
    // A pennant at the stern in the side's colour.
    const float l = look.length / 2;
    d.polygon({at(-l + 1, -1.2F), at(-l - 5, 0), at(-l + 1, 1.2F)}, shade(side, 11));
    return d.sprite();
}

// Draws the whole wreck in one picture, not in layers, and takes no heading: each sinking starts
// at angle 0. The sizes are in pixels and ignore `width` and `height`, which only set the canvas
// and its centre. The widest foam, in frame 3, has radii of 25 and 19, so it needs a canvas of at
// least 50 by 38.
SpritePicture ship_sinking(unsigned ship_class, Ramp side, unsigned frame, std::uint32_t width,
                           std::uint32_t height) {
    Drawing d(width, height);
    const ShipLook& look = kShipLooks[ship_class % kShipClasses];
    const Point2 c{static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    // Frames repeat after four, which keeps k between 0 and 3 and the shrink factor below
    // positive.
    const float k = static_cast<float>(frame % 4);
    // Rings of foam widen as the hull goes under.
    d.ellipse(c.x, c.y, 10 + 5 * k, 7 + 4 * k, shade(Ramp::Sea, 13));
    d.ellipse(c.x, c.y, 8 + 5 * k, 5 + 4 * k, shade(Ramp::Sea, 7));
    // The hull turns and shrinks together, from full size to 0.34 of it in frame 3. The narrowest
    // beam, 12, is then 4.08, so the inner outline, 3 smaller, still has a positive width;
    // stronger shrinking could turn it inside out.
    const float a = 0.35F * k, shrink = 1.0F - 0.22F * k;
    d.polygon(hull_outline(a, look.length * shrink, look.beam * shrink, c), shade(Ramp::Wood, 2));
    d.polygon(hull_outline(a, look.length * shrink - 3, look.beam * shrink - 3, c),
              shade(Ramp::Wood, 6));
    // The extra quarter turn lays this line across the hull. It is twice the beam long and stands
    // for the sail in the side's colour.
    const Point2 m0 = turned(c, a + kPi / 2, -look.beam * shrink, 0);
    const Point2 m1 = turned(c, a + kPi / 2, look.beam * shrink, 0);
    d.line(m0, m1, 3.0F, shade(side, 9));
    return d.sprite();
}

// ---- buildings ----

namespace {

// A front view seen from a little above: walls, a roof, a door.
struct Sketch {
    // A reference, so a Sketch must not outlive the Drawing it was made with.
    Drawing& d;
    Ramp side;

    // On the plot a shadow is darker earth; beyond it the map's shadow.
    void shadow(float x, float y, float w, float h) {
        // Call this before drawing the wall of the same size. The wall then hides all but a strip
        // 6 pixels wide on the right and 3 below. The plot must already be painted for its darker
        // earth to apply.
        d.polygon_over(
            {{x + 4, y + 4}, {x + w + 6, y + 4}, {x + w + 6, y + h + 3}, {x + 4, y + h + 3}},
            shade(Ramp::Sand, 4), kShadowKey);
    }
    // The face is inset by one pixel, so the first rectangle remains as a border.
    void wall(float x, float y, float w, float h, std::uint8_t face, std::uint8_t edge) {
        d.rect(x, y, w, h, edge);
        d.rect(x + 1, y + 1, w - 2, h - 2, face);
    }
    // A pitched roof over a wall of that width whose top is at y.
    void roof(float x, float y, float w, float rise, std::uint8_t face, std::uint8_t edge) {
        // The eaves overhang the wall by 2 pixels on each side, and the face stops 2 below the
        // peak so that the edge colour shows along the slopes. Draw the roof after its wall, since
        // the strip of side colour covers the seam.
        d.polygon({{x - 2, y + 1}, {x + w / 2, y - rise}, {x + w + 2, y + 1}}, edge);
        d.polygon({{x, y}, {x + w / 2, y - rise + 2}, {x + w, y}}, face);
        // The side's colour along the eaves.
        d.rect(x - 1, y - 1, w + 2, 2, shade(side, 9));
    }
    void door(float x, float y, float w, float h) {
        d.rect(x, y, w, h, shade(Ramp::Wood, 2));
        // Centred on the door's top edge: the upper half forms an arch and the lower half merges
        // into the door of the same colour.
        d.ellipse(x + w / 2, y, w / 2, w / 3, shade(Ramp::Wood, 2));
    }
    void window(float x, float y) { d.rect(x, y, 3, 3, shade(Ramp::Grey, 2)); }
    void columns(float x, float y, float w, float h, unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            // Divides the width into n equal bays and centres a column in each. The temple's 54
            // pixels with 5 columns make bays of 10.8, the first column at 5.4.
            const float cx = x + w * (static_cast<float>(i) + 0.5F) / static_cast<float>(n);
            d.rect(cx - 1.5F, y, 3, h, shade(Ramp::Stone, 14));
            d.rect(cx + 0.5F, y, 1, h, shade(Ramp::Stone, 9));
        }
    }
    void crenels(float x, float y, float w, std::uint8_t index) {
        // Teeth and gaps are 3 pixels each, and a tooth is drawn only if it fits whole. A tower 20
        // wide gets three, at 0, 6 and 12, because one at 18 would stick out.
        for (float cx = x; cx + 3 <= x + w; cx += 6)
            d.rect(cx, y - 3, 3, 3, index);
    }
    void flag(float x, float y, unsigned frame) {
        d.line({x, y}, {x, y + 16}, 1.2F, shade(Ramp::Wood, 2));
        // Only the parity of the frame counts. The wave moves the cloth's upper and lower corners
        // in opposite directions, so its height at x + 9 is 2 on even frames and 6 on odd ones.
        const float wave = frame % 2 == 0 ? 1.0F : -1.0F;
        d.polygon({{x + 1, y},
                   {x + 9, y + 1 + wave},
                   {x + 12, y + 3},
                   {x + 9, y + 5 - wave},
                   {x + 1, y + 6}},
                  shade(side, 9));
        d.line({x + 2, y + 3}, {x + 10, y + 3}, 1.0F, shade(side, 13));
    }
    // The roof rises by 0.6 of the wall's height, above y, so leave that room over the house: a
    // height of 22 needs 13.2 more.
    void house(float x, float y, float w, float h, std::uint8_t roof_face) {
        shadow(x, y, w, h);
        wall(x, y, w, h, shade(Ramp::Stone, 13), shade(Ramp::Stone, 6));
        roof(x, y, w, h * 0.6F, roof_face, shade(Ramp::Clay, 3));
        door(x + w / 2 - 2, y + h - 6, 4, 6);
        window(x + 2, y + 3);
        window(x + w - 5, y + 3);
    }
    void temple(float x, float y, float w, float h, std::uint8_t pediment) {
        shadow(x, y, w, h);
        d.rect(x - 2, y + h - 3, w + 4, 3, shade(Ramp::Stone, 8));
        d.rect(x, y, w, h - 3, shade(Ramp::Stone, 11));
        // The columns fill the space between the eaves, which end at y + 2, and the top of the
        // base step at y + h - 3.
        columns(x + 1, y + 2, w - 2, h - 5, 5);
        roof(x, y + 1, w, 10, pediment, shade(Ramp::Stone, 5));
    }
    // Unlike the other helpers this one is placed by its middle and its ground line, and `r` is
    // half the wall's width. With r = 16 the wall is 12.8 high and the roof runs from 11.2 to 32
    // above the ground, overlapping the wall so that no gap shows.
    void hut(float cx, float base, float r) {
        d.ellipse(cx + 3, base + 1, r + 1, r * 0.45F, shade(Ramp::Sand, 4));
        d.rect(cx - r, base - r * 0.8F, 2 * r, r * 0.8F, shade(Ramp::Wood, 6));
        d.polygon(
            {{cx - r - 2, base - r * 0.7F}, {cx, base - r * 2.0F}, {cx + r + 2, base - r * 0.7F}},
            shade(Ramp::Gold, 5));
        d.line({cx - r, base - r * 0.75F}, {cx + r, base - r * 0.75F}, 1.2F, shade(side, 8));
        d.rect(cx - 2, base - 5, 4, 5, shade(Ramp::Wood, 2));
    }
    void palisade(float x, float y, float w) {
        // Stakes 2 wide stand every 3 pixels, and their tips rise 2 above y.
        for (float px = x; px + 2 <= x + w; px += 3) {
            d.rect(px, y, 2, 8, shade(Ramp::Wood, 4));
            d.polygon({{px, y}, {px + 1, y - 2}, {px + 2, y}}, shade(Ramp::Wood, 4));
        }
    }
    void tower(float x, float y, float w, float h) {
        shadow(x, y, w, h);
        wall(x, y, w, h, shade(Ramp::Stone, 9), shade(Ramp::Stone, 4));
        crenels(x, y, w, shade(Ramp::Stone, 9));
        d.rect(x + w / 2 - 1.5F, y + 5, 3, 5, shade(Ramp::Grey, 2));
    }
};

// Each kind's sign: what a passer-by would read it by.
void sign(Drawing& d, std::uint32_t type, float cx, float cy) {
    // Takes the centre of the sign. Types other than 55 to 62 have none and draw nothing.
    switch (type) {
    case 55: // workshop: a wheel
        d.ellipse(cx, cy, 5, 5, shade(Ramp::Grey, 5));
        d.ellipse(cx, cy, 3, 3, shade(Ramp::Grey, 11));
        d.ellipse(cx, cy, 1.2F, 1.2F, shade(Ramp::Grey, 3));
        break;
    case 56: // smithy: an anvil
        d.polygon({{cx - 6, cy - 2},
                   {cx + 6, cy - 2},
                   {cx + 3, cy + 1},
                   {cx + 3, cy + 4},
                   {cx - 3, cy + 4},
                   {cx - 3, cy + 1}},
                  shade(Ramp::Grey, 3));
        break;
    case 57: // port: an anchor
        d.line({cx, cy - 5}, {cx, cy + 4}, 1.6F, shade(Ramp::Blue, 4));
        d.line({cx - 3, cy - 3}, {cx + 3, cy - 3}, 1.4F, shade(Ramp::Blue, 4));
        d.line({cx - 4, cy + 2}, {cx, cy + 5}, 1.4F, shade(Ramp::Blue, 4));
        d.line({cx + 4, cy + 2}, {cx, cy + 5}, 1.4F, shade(Ramp::Blue, 4));
        break;
    case 58:
    case 59: // yards: a hammer
        d.line({cx - 4, cy + 4}, {cx + 2, cy - 2}, 1.6F, shade(Ramp::Wood, 4));
        d.line({cx - 1, cy - 5}, {cx + 5, cy + 1}, 3.0F, shade(Ramp::Grey, 4));
        break;
    case 60: // sage school: a scroll
        d.rect(cx - 5, cy - 3, 10, 6, shade(Ramp::Sand, 13));
        d.ellipse(cx - 5, cy, 1.5F, 3.5F, shade(Ramp::Sand, 7));
        d.ellipse(cx + 5, cy, 1.5F, 3.5F, shade(Ramp::Sand, 7));
        d.line({cx - 3, cy - 1}, {cx + 3, cy - 1}, 0.8F, shade(Ramp::Grey, 4));
        d.line({cx - 3, cy + 1}, {cx + 2, cy + 1}, 0.8F, shade(Ramp::Grey, 4));
        break;
    case 61: // temple of the sea: a trident
        d.line({cx, cy - 6}, {cx, cy + 6}, 1.4F, shade(Ramp::Teal, 5));
        d.line({cx - 4, cy - 2}, {cx + 4, cy - 2}, 1.4F, shade(Ramp::Teal, 5));
        for (float x : {cx - 4, cx, cx + 4})
            d.line({x, cy - 2}, {x, cy - 6}, 1.4F, shade(Ramp::Teal, 5));
        break;
    case 62: // temple of war: a sword
        d.line({cx, cy - 7}, {cx, cy + 3}, 2.0F, shade(Ramp::Grey, 13));
        d.line({cx - 4, cy + 3}, {cx + 4, cy + 3}, 1.6F, shade(Ramp::Gold, 6));
        d.line({cx, cy + 3}, {cx, cy + 6}, 1.6F, shade(Ramp::Wood, 3));
        break;
    default:
        break;
    }
}

void finished_building(Drawing& d, std::uint32_t type, Ramp side, unsigned frame) {
    // The Sketch paints straight into the caller's drawing, so its calls and the direct calls on d
    // mix in one painting order.
    Sketch s{d, side};
    const auto w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
    // Every building stands on its trodden plot, which covers the picture's
    // middle, where a click on the building lands.
    d.ellipse(w / 2, h * 0.58F, w * 0.44F, h * 0.34F, shade(Ramp::Sand, 5));
    d.ellipse(w / 2, h * 0.56F, w * 0.41F, h * 0.3F, shade(Ramp::Sand, 7));
    // Most positions for types 50 to 62 are fixed pixels that do not scale with the canvas. The
    // settlement and the town need a picture about twice as wide as the workshops and temples: the
    // town's right-hand house ends at 122, while the workshop's flag ends at 60.
    switch (type) {
    case 50: // settlement: three houses
        s.house(16, 40, 30, 22, shade(Ramp::Clay, 8));
        s.house(70, 34, 34, 24, shade(Ramp::Clay, 7));
        s.house(38, 64, 36, 22, shade(Ramp::Clay, 9));
        s.flag(100, 60, frame);
        break;
    case 51: // town: houses round a hall with columns
        s.house(6, 50, 26, 20, shade(Ramp::Clay, 8));
        s.house(96, 50, 26, 20, shade(Ramp::Clay, 7));
        s.temple(36, 36, 56, 34, shade(side, 7));
        s.house(50, 72, 28, 18, shade(Ramp::Clay, 9));
        s.flag(60, 4, frame);
        break;
    case 52:
    case 53:
    case 54: { // fortresses: one, two or three towers and their walls
        // Types 52, 53 and 54 give one, two and three towers. A new fortress type has to keep this
        // run unbroken.
        const unsigned towers = type - 51;
        s.shadow(10, 40, w - 20, 40);
        s.wall(10, 44, w - 20, 36, shade(Ramp::Stone, 8), shade(Ramp::Stone, 4));
        s.crenels(10, 44, w - 20, shade(Ramp::Stone, 8));
        d.rect(w / 2 - 6, 62, 12, 18, shade(Ramp::Wood, 3));
        for (unsigned t = 0; t < towers; ++t) {
            // Places the first tower 6 pixels from the left edge and the last 6 from the right. At
            // a width of 128, three towers stand at 6, 54 and 102. One tower is centred
            // separately, since towers - 1 would be a zero divisor.
            const float tx =
                towers == 1 ? w / 2 - 10
                            : 6 + (w - 32) * static_cast<float>(t) / static_cast<float>(towers - 1);
            s.tower(tx, 22, 20, 44);
            d.rect(tx + 2, 30, 16, 3, shade(side, 9));
        }
        s.flag(w / 2 - 1, 2, frame);
        break;
    }
    case 55: // workshop: a timber shed
        s.shadow(8, 26, 46, 30);
        s.wall(8, 26, 46, 30, shade(Ramp::Wood, 9), shade(Ramp::Wood, 3));
        s.roof(8, 26, 46, 14, shade(Ramp::Wood, 5), shade(Ramp::Wood, 2));
        d.rect(14, 38, 14, 18, shade(Ramp::Wood, 3));
        sign(d, type, 42, 42);
        s.flag(48, 2, frame);
        break;
    case 56: // smithy: stone, a chimney, an anvil
        s.shadow(8, 28, 46, 28);
        // The chimney comes before the wall and the roof, which hide its foot.
        d.rect(40, 8, 7, 20, shade(Ramp::Stone, 5));
        d.ellipse(44, 6, 4, 3, shade(Ramp::Grey, 9));
        s.wall(8, 28, 46, 28, shade(Ramp::Stone, 10), shade(Ramp::Stone, 4));
        s.roof(8, 28, 46, 12, shade(Ramp::Grey, 6), shade(Ramp::Grey, 3));
        s.door(14, 44, 8, 12);
        // The glow of the forge goes in before the anvil, so the dark anvil stands out against it.
        d.ellipse(38, 44, 6, 4, shade(Ramp::Orange, 10));
        sign(d, type, 38, 45);
        s.flag(10, 2, frame);
        break;
    case 57: // port: a pier into the water and a store
        d.rect(30, 40, 34, 10, shade(Ramp::Wood, 8));
        for (float x = 32; x < 64; x += 5)
            d.line({x, 40}, {x, 50}, 0.8F, shade(Ramp::Wood, 4));
        // Drawn after the pier, so the store covers the pier's landward end.
        s.house(6, 26, 26, 22, shade(side, 7));
        sign(d, type, 48, 24);
        s.flag(52, 2, frame);
        break;
    case 58:
    case 59: { // yards: a hull on its slip, the dock with a crane
        const bool dock = type == 59;
        d.rect(6, 44, 52, 8, shade(Ramp::Stone, 7));
        for (float x = 12; x < 52; x += 6)
            d.polygon({{x, 46}, {x + 2, 30}, {x + 4, 46}}, shade(Ramp::Wood, 6));
        d.line({10, 44}, {54, 44}, 2.0F, shade(Ramp::Wood, 4));
        if (dock) {
            d.line({54, 50}, {54, 8}, 2.0F, shade(Ramp::Wood, 3));
            d.line({54, 8}, {30, 12}, 2.0F, shade(Ramp::Wood, 3));
            d.line({32, 12}, {32, 26}, 0.8F, shade(Ramp::Grey, 3));
        }
        s.shadow(4, 18, 18, 16);
        s.wall(4, 18, 18, 16, shade(Ramp::Wood, 9), shade(Ramp::Wood, 3));
        s.roof(4, 18, 18, 8, shade(side, 7), shade(Ramp::Wood, 2));
        sign(d, type, 13, 28);
        // The dock's flag moves left because of the crane: from 40 its cloth ends at 52, short of
        // the post at 54, whereas from 48 it would reach 60.
        s.flag(dock ? 40 : 48, 2, frame);
        break;
    }
    case 60: // sage school: a dome over columns, a scroll
        s.temple(8, 26, 48, 30, shade(Ramp::Stone, 12));
        // Drawn over the finished temple so that the dome hides the peak of its pediment.
        d.ellipse(32, 18, 12, 8, shade(Ramp::Sea, 10));
        d.rect(20, 18, 24, 4, shade(side, 9));
        sign(d, type, 32, 50);
        s.flag(52, 2, frame);
        break;
    case 61: // temple of the sea
        s.temple(8, 24, 48, 32, shade(Ramp::Teal, 10));
        sign(d, type, 32, 18);
        s.flag(52, 2, frame);
        break;
    case 62: // temple of war
        s.temple(8, 24, 48, 32, shade(Ramp::Red, 6));
        sign(d, type, 32, 18);
        s.flag(52, 2, frame);
        break;
    case 63: // barbarian hut behind a fence
        // The barbarian types measure heights up from the bottom edge and stretch the fence with
        // the width, so they follow the canvas more closely than the types above.
        s.palisade(6, h - 16, w - 12);
        s.hut(w / 2, h - 18, 16);
        s.flag(w - 18, 10, frame);
        break;
    case 64: // barbarian camp: two huts and a fire
        s.palisade(4, h - 14, w - 8);
        s.hut(28, h - 20, 14);
        s.hut(68, h - 24, 14);
        d.ellipse(48, h - 8, 5, 3, shade(Ramp::Orange, 10));
        d.ellipse(48, h - 9, 2, 2, shade(Ramp::Gold, 14));
        s.flag(w - 14, 6, frame);
        break;
    // Also catches every type number not listed above, so an unknown type yields a stronghold and
    // not an empty picture.
    default: // barbarian stronghold: three huts and a totem
        s.palisade(2, h - 12, w - 4);
        s.hut(20, h - 16, 12);
        s.hut(48, h - 26, 16);
        s.hut(76, h - 16, 12);
        d.rect(w - 10, 12, 4, 30, shade(Ramp::Wood, 4));
        d.ellipse(w - 8, 14, 4, 4, kBright);
        s.flag(4, 4, frame);
        break;
    }
}

} // namespace

// Stages 3 and up show the finished building, stage 2 the walls and scaffolding, and 0 and 1 the
// footings. The unfinished stages scale with the canvas and depend on neither type, side nor
// frame, so all buildings of one size look alike until they are done.
SpritePicture building_picture(std::uint32_t type, Ramp side, unsigned stage, unsigned frame,
                               std::uint32_t width, std::uint32_t height) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (stage >= 3) {
        finished_building(d, type, side, frame);
        return d.sprite();
    }
    Sketch s{d, side};
    // Going up: the footings laid out, then walls in scaffolding.
    d.rect(w * 0.12F, h * 0.45F, w * 0.76F, h * 0.45F, shade(Ramp::Sand, 6));
    d.rect(w * 0.12F + 2, h * 0.45F + 2, w * 0.76F - 4, h * 0.45F - 4, shade(Ramp::Sand, 10));
    if (stage == 2) {
        s.wall(w * 0.18F, h * 0.4F, w * 0.64F, h * 0.4F, shade(Ramp::Stone, 12),
               shade(Ramp::Stone, 6));
        // The poles start above the wall's top and end below its foot, so the scaffold stands in
        // front of it. A width of 64 gives six poles, from 11.52 to 51.52.
        for (float x = w * 0.18F; x <= w * 0.82F; x += 8)
            d.line({x, h * 0.3F}, {x, h * 0.85F}, 1.2F, shade(Ramp::Wood, 5));
        d.line({w * 0.15F, h * 0.35F}, {w * 0.85F, h * 0.35F}, 1.2F, shade(Ramp::Wood, 5));
    } else {
        for (float x = w * 0.2F; x < w * 0.8F; x += 10)
            d.rect(x, h * 0.55F, 6, 4, shade(Ramp::Stone, 9));
        d.rect(w * 0.25F, h * 0.75F, w * 0.3F, 3, shade(Ramp::Wood, 6));
    }
    return d.sprite();
}

// The flag fits its canvas: from (2, 2) the pole ends at y = 18 and the cloth at x = 14.
SpritePicture flag_picture(Ramp side, unsigned frame) {
    Drawing d(16, 24);
    Sketch{d, side}.flag(2, 2, frame);
    return d.sprite();
}

// Styles 2 and 3 are green and red, and any other is gold, with style 1 one shade darker.
SpritePicture menu_button(unsigned style, bool lit) {
    const Ramp ramp = style == 2 ? Ramp::Grass : style == 3 ? Ramp::Red : Ramp::Gold;
    // Ranges from 3 to 7, so body - 2 below cannot wrap under zero and body + 3 stays at 10 or
    // less, inside the ramp.
    const unsigned body = (style == 1 ? 3 : 4) + (lit ? 3 : 0);
    Drawing d(kMenuButtonWidth, kMenuButtonHeight);
    const auto w = static_cast<float>(kMenuButtonWidth), h = static_cast<float>(kMenuButtonHeight);
    // Three overlapping rectangles make a raised edge: the light one remains visible along the top
    // and left, the dark one along the right and bottom.
    d.rect(0, 0, w, h, shade(ramp, 12));
    d.rect(1, 1, w - 1, h - 1, shade(Ramp::Grey, 1));
    d.rect(1, 1, w - 2, h - 2, shade(ramp, body));
    d.rect(4, 4, w - 8, 1, shade(ramp, body + 3));
    d.rect(4, h - 5, w - 8, 1, shade(ramp, body - 2));
    return d.sprite();
}

SpritePicture menu_check(bool ticked) {
    Drawing d(16, 16);
    d.rect(0, 0, 16, 16, shade(Ramp::Gold, 9));
    d.rect(2, 2, 12, 12, shade(Ramp::Grey, 1));
    if (ticked) {
        d.line({4, 8}, {7, 12}, 2.0F, shade(Ramp::Gold, 12));
        d.line({7, 12}, {12, 3}, 2.0F, shade(Ramp::Gold, 12));
    }
    return d.sprite();
}

// A small side view of the class for a 43 by 36 slot, with the bow to the right. No side is passed
// in, so the sails are red for everybody.
SpritePicture ship_slot(unsigned ship_class) {
    Drawing d(43, 36);
    const ShipLook& look = kShipLooks[ship_class % kShipClasses];
    const bool dead = ship_class % kShipClasses == 11;
    const Ramp wood = dead ? Ramp::Grey : Ramp::Wood;
    d.rect(0, 0, 43, 36, shade(Ramp::Gold, 6));
    d.rect(1, 1, 41, 34, shade(Ramp::Sea, 2));
    const Point2 c{21.5F, 18.0F};
    // At this scale the longest hull, 52, becomes 36.4 and fits inside the 41 pixels within the
    // frame.
    constexpr float k = 0.7F;
    d.polygon(hull_outline(0, look.length * k, look.beam * k, c), shade(wood, 2));
    d.polygon(hull_outline(0, look.length * k - 2, look.beam * k - 2, c), shade(wood, 7));
    const float half = (look.beam * 0.85F + 2) * k;
    for (const float f : mast_positions(look)) {
        d.rect(c.x + f * k - 1.5F, c.y - half, 3, 2 * half, shade(Ramp::Red, 9));
        d.rect(c.x + f * k - 0.5F, c.y - half, 1, 2 * half, shade(Ramp::Red, 13));
    }
    return d.sprite();
}

// Leaves a gold line and a dark line, one pixel each, around the field. Both sides must be more
// than 4 for any field to remain.
SpritePicture panel_picture(std::uint32_t width, std::uint32_t height) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    d.rect(0, 0, w, h, shade(Ramp::Gold, 9));
    d.rect(1, 1, w - 2, h - 2, shade(Ramp::Wood, 1));
    d.rect(2, 2, w - 4, h - 4, shade(Ramp::Sea, 2));
    return d.sprite();
}

// Gives twelve different diamonds: n modulo 6 picks the ramp, and each further group of six
// switches between the darker and the brighter fill. So n = 7 is a bright red, and n = 12 repeats
// n = 0.
SpritePicture mark_picture(unsigned n, std::uint32_t side) {
    constexpr std::array<Ramp, 6> ramps{Ramp::Gold, Ramp::Red,    Ramp::Grass,
                                        Ramp::Teal, Ramp::Purple, Ramp::Orange};
    Drawing d(side, side);
    // The half pixel keeps the tips inside the canvas. The inner diamond is 1.5 smaller, so `side`
    // must be more than 4 for it to have any size.
    const float c = static_cast<float>(side) / 2, r = c - 0.5F;
    d.polygon({{c, c - r}, {c + r, c}, {c, c + r}, {c - r, c}}, shade(ramps[n % 6], 3));
    d.polygon({{c, c - r + 1.5F}, {c + r - 1.5F, c}, {c, c + r - 1.5F}, {c - r + 1.5F, c}},
              shade(ramps[n % 6], n / 6 % 2 == 0 ? 10 : 13));
    return d.sprite();
}

} // namespace saltmarch::test
