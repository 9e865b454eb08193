/*
 * Draws the faces of the command buttons and returns them as bitmap entries, two per series: frame
 * 00 in colour for a button that can be pressed and frame 01 in grey for one that cannot. A series
 * name is first matched to a sign, then the face is painted as a bevelled square with the sign on
 * top, and the finished pixels are packed with the shared colour table. Plain series get their
 * sign from words in the name, while nation and monster series have it chosen by the caller.
 * Together they make 77 + 2 * 27 + 3 = 134 series, or 268 entries.
 */
#include "tests/support/command_faces.hpp"

#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/shapes.hpp"
#include "tests/support/world_pictures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace saltmarch::test {

namespace {

// The count is part of the type, so change it along with the list: too small does not compile, and
// too large leaves empty names at the end that would still become series.
constexpr std::array<std::string_view, 77> kPlainSeries{
    "CBUT_AMBER",        "CBUT_BEHAMBERZONE", "CBUT_BEHAZONE",    "CBUT_BEHCONVEY",
    "CBUT_BEHFAGR",      "CBUT_BEHFGUARD",    "CBUT_BEHFISHZONE", "CBUT_BEHGUARDBRD",
    "CBUT_BEHGUARDRAM",  "CBUT_BEHGZONE",     "CBUT_BEHMAIN",     "CBUT_BEHPATROL",
    "CBUT_BEHRAID",      "CBUT_BEHSAGR",      "CBUT_BEHSCOUT",    "CBUT_BEHSGUARD",
    "CBUT_BEHWHALEZONE", "CBUT_BLDBALIST",    "CBUT_BLDBIGKAT",   "CBUT_BLDGASTR",
    "CBUT_BLDONAGR",     "CBUT_BLDSMALKAT",   "CBUT_BLDTRANS",    "CBUT_BOARD",
    "CBUT_BREAK",        "CBUT_BUILDGRG",     "CBUT_BUILDGRS",    "CBUT_FIRE",
    "CBUT_FISH",         "CBUT_FLAME",        "CBUT_GETMAGIC",    "CBUT_GHOST",
    "CBUT_HGORG",        "CBUT_LIGHTNING",    "CBUT_LOAD",        "CBUT_MOVE",
    "CBUT_PROTMAGIC",    "CBUT_PROTWEAPON",   "CBUT_RAM",         "CBUT_REPARMING",
    "CBUT_REPGRND",      "CBUT_REPSHIP",      "CBUT_SELL",        "CBUT_SELLFISH",
    "CBUT_SELLTOWN",     "CBUT_SLIGHTNING",   "CBUT_SREEF",       "CBUT_STOP",
    "CBUT_TORNADO",      "CBUT_TREAS",        "CBUT_UNLOAD",      "CBUT_UPARMING",
    "CBUT_UPARMOR",      "CBUT_UPARMORM",     "CBUT_UPARMORS",    "CBUT_UPARMORW",
    "CBUT_UPDEAD",       "CBUT_UPFRAM",       "CBUT_UPGARMINGM1", "CBUT_UPGARMINGM2",
    "CBUT_UPGARMINGM3",  "CBUT_UPGARMINGS1",  "CBUT_UPGARMINGS2", "CBUT_UPGARMINGS3",
    "CBUT_UPGARMINGW1",  "CBUT_UPGARMINGW2",  "CBUT_UPGARMINGW3", "CBUT_UPGFIRE",
    "CBUT_UPQLIME",      "CBUT_UPRAM",        "CBUT_UPRAMM",      "CBUT_UPRAMS",
    "CBUT_UPRAMW",       "CBUT_VIEWMAP",      "CBUT_WHALE",       "CBUT_WHIRL",
    "CBUT_WIND",
};

// "CBUT_BLD" + the nation's digit (1 Greek, 3 Persian) + these.
constexpr std::array<std::string_view, 27> kNationSeries{
    "ARGO",  "BERTH",  "BOARDER", "BOAT",  "BOMBER", "DART",    "DOCK",    "FORTM",  "FORTS",
    "FORTW", "KSHIP",  "MKILL",   "ONION", "RAMMER", "SCHOOL",  "SKILL",   "SMITHY", "SPEC1",
    "SPEC2", "STUDIO", "SWORD",   "TOWN",  "TRADE",  "UPGDOCK", "UPGTOWN", "WAR",    "WATER",
};
// The nation series that build ships; the others are buildings.
constexpr std::array<std::string_view, 9> kShipSeries{
    "ARGO", "BOARDER", "BOAT", "BOMBER", "DART", "KSHIP", "RAMMER", "TRADE", "WAR",
};

// Many series share one sign. Hull is never chosen from a plain name, only for the ship series. A
// new sign needs its own case in draw_sign, which has no default and would otherwise leave the
// face blank.
enum class Sign : std::uint8_t {
    Move,
    Stop,
    Break,
    Fire,
    Board,
    Ram,
    Load,
    Unload,
    Mend,
    House,
    Hull,
    Coin,
    Fish,
    Amber,
    Wave,
    Chest,
    Pennant,
    Raise,
    Star,
    Eye,
};

bool has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The sign of a plain series, by the words its name holds; the first
// that fits wins.
Sign plain_sign(std::string_view name) {
    struct Rule {
        std::string_view part;
        Sign sign;
    };
    // Order matters, because a part may sit inside a longer one: UNLOAD must precede LOAD,
    // SELLFISH must precede SELL, and BEHFISH must precede BEH. CBUT_BEHGUARDRAM stops at BEH and
    // gets the Pennant, never reaching RAM, while CBUT_UPRAMS meets UPRAM before the general UP
    // and gets the Ram. Put a new special case above the general part it contains.
    constexpr Rule rules[] = {
        {"BEHAMBER", Sign::Amber}, {"BEHFISH", Sign::Fish},  {"BEHWHALE", Sign::Wave},
        {"BEH", Sign::Pennant},    {"SELLFISH", Sign::Fish}, {"SELL", Sign::Coin},
        {"UPGFIRE", Sign::Fire},   {"UPRAM", Sign::Ram},     {"UPFRAM", Sign::Ram},
        {"UP", Sign::Raise},       {"REP", Sign::Mend},      {"BUILD", Sign::House},
        {"BLD", Sign::House},      {"UNLOAD", Sign::Unload}, {"LOAD", Sign::Load},
        {"MOVE", Sign::Move},      {"STOP", Sign::Stop},     {"BREAK", Sign::Break},
        {"FIRE", Sign::Fire},      {"FLAME", Sign::Fire},    {"BOARD", Sign::Board},
        {"RAM", Sign::Ram},        {"FISH", Sign::Fish},     {"AMBER", Sign::Amber},
        {"WHALE", Sign::Wave},     {"WHIRL", Sign::Wave},    {"TREAS", Sign::Chest},
        {"VIEWMAP", Sign::Eye},
    };
    for (const Rule& rule : rules)
        if (has(name, rule.part)) return rule.sign;
    // Names that hold none of the parts, such as CBUT_GHOST or CBUT_WIND, end here, so an
    // unmatched name still gets a drawable sign.
    return Sign::Star;
}

// The sign in its ink on the face, about the point (24.5, 20).
void draw_sign(Drawing& d, Sign sign, bool ready) {
    // On a grey face the ramp is ignored and the levels collapse to two: above 8 becomes 11, the
    // rest 6. The coin's gold 9 and 13 both turn into grey 11, while its slot at 7 becomes 6 and
    // stays visible. A sign therefore needs levels on both sides of 8 to keep inner detail when it
    // is grey.
    const auto ink = [&](Ramp ramp, unsigned level) {
        return ready ? shade(ramp, level) : shade(Ramp::Grey, level > 8 ? 11 : 6);
    };
    // The offsets below are fixed pixels from this point, so the signs do not scale or recentre if
    // kCommandFaceSide changes.
    constexpr float cx = 24.5F, cy = 20.0F;
    switch (sign) {
    case Sign::Move:
        d.rect(cx - 12, cy - 3, 14, 6, ink(Ramp::Grey, 15));
        d.polygon({{cx + 2, cy - 9}, {cx + 13, cy}, {cx + 2, cy + 9}}, ink(Ramp::Grey, 15));
        break;
    case Sign::Stop:
        d.rect(cx - 9, cy - 9, 18, 18, ink(Ramp::Red, 9));
        d.rect(cx - 6, cy - 6, 12, 12, ink(Ramp::Red, 12));
        break;
    case Sign::Break:
        d.line({cx - 9, cy - 9}, {cx + 9, cy + 9}, 4, ink(Ramp::Red, 11));
        d.line({cx + 9, cy - 9}, {cx - 9, cy + 9}, 4, ink(Ramp::Red, 11));
        break;
    case Sign::Fire:
        d.ellipse(cx, cy + 3, 8, 9, ink(Ramp::Orange, 9));
        d.polygon({{cx - 7, cy + 1}, {cx, cy - 13}, {cx + 7, cy + 1}}, ink(Ramp::Orange, 9));
        d.ellipse(cx, cy + 5, 4, 5, ink(Ramp::Gold, 14));
        break;
    case Sign::Board:
        d.line({cx, cy - 11}, {cx, cy + 6}, 3, ink(Ramp::Grey, 13));
        d.line({cx - 9, cy + 2}, {cx, cy + 10}, 3, ink(Ramp::Grey, 13));
        d.line({cx + 9, cy + 2}, {cx, cy + 10}, 3, ink(Ramp::Grey, 13));
        d.rect(cx - 5, cy - 11, 10, 3, ink(Ramp::Grey, 13));
        break;
    case Sign::Ram:
        d.polygon({{cx - 12, cy - 7}, {cx + 12, cy}, {cx - 12, cy + 7}}, ink(Ramp::Grey, 13));
        d.rect(cx - 12, cy - 2, 8, 4, ink(Ramp::Wood, 6));
        break;
    case Sign::Load:
    case Sign::Unload: {
        d.rect(cx - 10, cy - 1, 20, 12, ink(Ramp::Wood, 9));
        d.rect(cx - 8, cy + 1, 16, 8, ink(Ramp::Wood, 6));
        const bool up = sign == Sign::Load;
        // y grows downwards. Load puts the tip at 7 and the base at 15, so the arrow points up;
        // Unload puts the tip at 18 and the base at 10, so it points down and stops just above the
        // crate's top edge at 19.
        const float tip = up ? cy - 13 : cy - 2, base = up ? cy - 5 : cy - 10;
        d.polygon({{cx - 6, base}, {cx + 6, base}, {cx, tip}}, ink(Ramp::Grass, 12));
        break;
    }
    case Sign::Mend:
        d.line({cx - 8, cy + 10}, {cx + 4, cy - 4}, 3, ink(Ramp::Wood, 9));
        d.polygon({{cx - 2, cy - 12}, {cx + 12, cy + 2}, {cx + 8, cy + 6}, {cx - 6, cy - 8}},
                  ink(Ramp::Grey, 13));
        break;
    case Sign::House:
        d.rect(cx - 9, cy - 2, 18, 13, ink(Ramp::Grey, 15));
        d.polygon({{cx - 12, cy - 1}, {cx, cy - 12}, {cx + 12, cy - 1}}, ink(Ramp::Red, 9));
        d.rect(cx - 2, cy + 4, 4, 7, ink(Ramp::Wood, 5));
        break;
    case Sign::Hull:
        d.polygon({{cx - 13, cy + 3}, {cx + 13, cy + 3}, {cx + 8, cy + 10}, {cx - 9, cy + 10}},
                  ink(Ramp::Wood, 8));
        d.rect(cx - 1, cy - 13, 2, 16, ink(Ramp::Wood, 5));
        d.polygon({{cx + 1, cy - 12}, {cx + 11, cy + 1}, {cx + 1, cy + 1}}, ink(Ramp::Grey, 15));
        break;
    case Sign::Coin:
        d.ellipse(cx, cy, 10, 10, ink(Ramp::Gold, 9));
        d.ellipse(cx, cy, 7, 7, ink(Ramp::Gold, 13));
        d.rect(cx - 1, cy - 5, 2, 10, ink(Ramp::Gold, 7));
        break;
    case Sign::Fish:
        d.ellipse(cx - 2, cy, 10, 5, ink(Ramp::Teal, 11));
        d.polygon({{cx + 6, cy}, {cx + 13, cy - 6}, {cx + 13, cy + 6}}, ink(Ramp::Teal, 11));
        // The eye uses level 0, which becomes grey 6 on a grey face and still shows against the
        // body's 11.
        d.ellipse(cx - 7, cy - 1, 1.5F, 1.5F, ink(Ramp::Grey, 0));
        break;
    case Sign::Amber:
        d.polygon({{cx, cy - 11}, {cx + 9, cy}, {cx, cy + 11}, {cx - 9, cy}},
                  ink(Ramp::Orange, 10));
        d.polygon({{cx, cy - 6}, {cx + 4, cy}, {cx, cy + 1}, {cx - 4, cy}}, ink(Ramp::Gold, 15));
        break;
    case Sign::Wave:
        // Two zigzags 8 pixels apart: the troughs lie at y 16 and 24, the crests 4 higher at 12
        // and 20.
        for (int k = 0; k < 2; ++k) {
            const float y = cy - 4 + 8.0F * static_cast<float>(k);
            d.line({cx - 12, y}, {cx - 6, y - 4}, 3, ink(Ramp::Sea, 12));
            d.line({cx - 6, y - 4}, {cx, y}, 3, ink(Ramp::Sea, 12));
            d.line({cx, y}, {cx + 6, y - 4}, 3, ink(Ramp::Sea, 12));
            d.line({cx + 6, y - 4}, {cx + 12, y}, 3, ink(Ramp::Sea, 12));
        }
        break;
    case Sign::Chest:
        d.rect(cx - 11, cy - 4, 22, 14, ink(Ramp::Wood, 7));
        d.ellipse(cx, cy - 4, 11, 6, ink(Ramp::Wood, 9));
        d.rect(cx - 11, cy - 1, 22, 2, ink(Ramp::Gold, 13));
        d.rect(cx - 2, cy - 2, 4, 5, ink(Ramp::Gold, 13));
        break;
    case Sign::Pennant:
        d.rect(cx - 9, cy - 12, 2, 24, ink(Ramp::Wood, 5));
        d.polygon({{cx - 7, cy - 12}, {cx + 12, cy - 6}, {cx - 7, cy}}, ink(Ramp::Blue, 11));
        break;
    case Sign::Raise:
        // Two chevrons stacked 9 pixels apart, with feet at y 18 and 27 and tips at 9 and 18, so
        // the lower tip is level with the upper feet.
        for (int k = 0; k < 2; ++k) {
            const float y = cy - 2 + 9.0F * static_cast<float>(k);
            d.line({cx - 10, y}, {cx, y - 9}, 4, ink(Ramp::Grass, 12));
            d.line({cx, y - 9}, {cx + 10, y}, 4, ink(Ramp::Grass, 12));
        }
        break;
    case Sign::Star: {
        std::vector<Point2> star;
        // Ten corners, 0.6283 radians (36 degrees) apart, starting a quarter turn from zero. Even
        // corners lie 12 from the centre and odd ones 5, which gives five points with notches
        // between them.
        for (int k = 0; k < 10; ++k) {
            const float r = k % 2 == 0 ? 12.0F : 5.0F;
            const float a = -1.5708F + 0.6283F * static_cast<float>(k);
            star.push_back(turned({cx, cy}, -a, r, 0));
        }
        d.polygon(star, ink(Ramp::Purple, 12));
        break;
    }
    case Sign::Eye:
        d.ellipse(cx, cy, 12, 7, ink(Ramp::Grey, 15));
        d.ellipse(cx, cy, 5, 5, ink(Ramp::Blue, 8));
        d.ellipse(cx, cy, 2, 2, ink(Ramp::Grey, 0));
        break;
    }
}

// A bronze face lit along the top and left, with its sign; in grey when
// the button cannot be pressed.
Drawing face(Sign sign, bool ready) {
    constexpr auto side = static_cast<float>(kCommandFaceSide);
    Drawing d(kCommandFaceSide, kCommandFaceSide);
    // Three squares painted over one another, so their order makes the bevel. The second starts at
    // 1 and leaves the light colour in the top row and left column; the third is one pixel smaller
    // and leaves the dark colour in the bottom row and right column.
    d.rect(0, 0, side, side, ready ? kButtonLit : shade(Ramp::Grey, 12));
    d.rect(1, 1, side - 1, side - 1, ready ? kButtonDark : shade(Ramp::Grey, 3));
    d.rect(1, 1, side - 2, side - 2, ready ? kButtonBody : shade(Ramp::Grey, 8));
    draw_sign(d, sign, ready);
    return d;
}

// Appends the two frames in order. CBUT_STOP becomes CBUT_STOP_00, drawn ready, and CBUT_STOP_01,
// drawn grey; the number is padded to two digits. The pixels are indices into the colours stored
// beside them, so the two must stay matched.
void add_series(std::vector<EntryData>& out, const std::string& series, Sign sign) {
    for (unsigned frame = 0; frame < 2; ++frame) {
        const Drawing d = face(sign, frame == 0);
        out.push_back(bitmap_entry(fmt::format("{}_{:02}", series, frame),
                                   {.width = static_cast<std::int32_t>(d.width()),
                                    .height = static_cast<std::int32_t>(d.height()),
                                    .colours = frame_colours(),
                                    .pixels = d.indices()},
                                   true));
    }
}

} // namespace

std::vector<EntryData> command_face_entries() {
    std::vector<EntryData> out;
    for (const std::string_view name : kPlainSeries)
        add_series(out, std::string(name), plain_sign(name));
    for (const char nation : {'1', '3'}) {
        for (const std::string_view name : kNationSeries) {
            // Compares the whole suffix, not a part of it. plain_sign would not do here:
            // CBUT_BLD1ARGO holds BLD and would come out as a House, whereas this test makes it a
            // Hull. CBUT_BLD3DOCK is not in the ship list and stays a House. A new ship must be
            // added to both lists.
            const bool ship =
                std::find(kShipSeries.begin(), kShipSeries.end(), name) != kShipSeries.end();
            add_series(out, fmt::format("CBUT_BLD{}{}", nation, name),
                       ship ? Sign::Hull : Sign::House);
        }
    }
    // The sign is given outright, since no rule in plain_sign matches these names and they would
    // fall through to the Star.
    for (const char monster : {'1', '2', '3'})
        add_series(out, fmt::format("CBUT_MONSTER{}", monster), Sign::Eye);
    return out;
}

} // namespace saltmarch::test
