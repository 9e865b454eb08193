#include "tests/support/synthetic_world.hpp"

#include "game/app/menus/menu_names.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/campaign_maps.hpp"
#include "tests/support/command_faces.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/menu_pictures.hpp"
#include "tests/support/panel_pages.hpp"
#include "tests/support/world_fonts.hpp"
#include "tests/support/world_pictures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace saltmarch::test {

namespace fs = std::filesystem;

namespace {

// ---- Pictures ----

// A picture of one index with a transparent top-left pixel; with `shadow`
// its bottom row is index 254, the objects' shadow key.
SpritePicture solid(std::uint32_t width, std::uint32_t height, std::uint8_t index,
                    bool shadow = false) {
    SpritePicture p;
    p.header.frame_width = width;
    p.header.frame_height = height;
    p.header.box_width = static_cast<std::uint16_t>(width);
    p.header.box_height = static_cast<std::uint16_t>(height);
    p.pixels.assign(std::size_t{width} * height, index);
    p.mask.assign(p.pixels.size(), 1);
    p.mask[0] = 0;
    if (shadow) std::fill(p.pixels.end() - width, p.pixels.end(), std::uint8_t{254});
    return p;
}

// The ground's colour by tile set: sea, shelf water, grass, shallows,
// the dark water of a whirlpool, reef rock, sand, rock; the shelf's tiles
// two shades apart, so that the 17th (the drawn bitmap) stands out.
std::uint8_t tile_index(std::uint8_t set, const std::string& name) {
    switch (set) {
    case 0:
    case 1:
        return shade(Ramp::Sea, 8);
    case 2:
        return name == "b_shelf_017" ? shade(Ramp::Sea, 11) : shade(Ramp::Sea, 9);
    case 3:
        return shade(Ramp::Grass, 7);
    case 4:
        return shade(Ramp::Sand, 11);
    case 5:
        return shade(Ramp::Sea, 5);
    case 6:
        return shade(Ramp::Stone, 6);
    case 7:
    case 8:
    case 9:
        return shade(Ramp::Sand, static_cast<unsigned>(12 - (set - 7)));
    case 10:
        return shade(Ramp::Sea, 6);
    default:
        return shade(Ramp::Stone, 8);
    }
}

BitmapSpec bitmap_of(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
    BitmapSpec b;
    b.width = static_cast<std::int32_t>(width);
    b.height = -static_cast<std::int32_t>(height);
    for (unsigned i = 0; i < 256; ++i)
        b.colours.push_back(world_colour(static_cast<std::uint8_t>(i)));
    b.pixels = std::move(pixels);
    return b;
}

// Entries of one archive; an entry of a name and kind already there is not
// written twice.
class Content {
public:
    void add(EntryData entry) {
        if (!seen_.insert({entry.name, entry.type_code}).second) return;
        entries_.push_back(std::move(entry));
    }
    bool has(const std::string& name, std::uint8_t type_code) const {
        return seen_.contains({name, type_code});
    }
    void sprite(const std::string& name, const SpritePicture& picture) {
        if (!has(name, 6)) add(sprite_entry(name, picture));
    }
    // A Sequence entry whose frames are sprites named after it, drawn as
    // what the name shows.
    void sequence(const std::string& name, std::uint16_t frames, std::uint32_t width,
                  std::uint32_t height, bool shadow = true) {
        add(sequence_entry(name, name, frames));
        for (std::uint16_t f = 0; f < frames; ++f) {
            const std::string frame = fmt::format("{}{:02}", name, f);
            if (!has(frame, 6))
                sprite(frame, named_picture(name, f, frames, width, height, shadow));
        }
    }
    // A picture of the family its name gives.
    void named(const std::string& name, std::uint32_t width, std::uint32_t height,
               unsigned frame = 0) {
        if (!has(name, 6)) sprite(name, named_picture(name, frame, 1, width, height, true));
    }
    // A Composite of `frames` rows of the given parts (one column each).
    void composite(const std::string& name, std::uint16_t frames,
                   const std::vector<CellSpec>& parts) {
        std::vector<CellSpec> cells;
        for (std::uint16_t f = 0; f < frames; ++f)
            cells.insert(cells.end(), parts.begin(), parts.end());
        add(composite_entry(name, static_cast<std::uint16_t>(parts.size()), frames, cells));
    }

    // A mask set: its index entry (raw type 11) names the stem and holds the
    // count; the masks are named after the stem.
    void mask_set(const std::string& name, const std::string& stem, std::uint16_t count) {
        std::vector<std::uint8_t> bytes(stem.begin(), stem.end());
        bytes.push_back(0);
        add(EntryData{.name = name, .type_code = 11, .bytes = bytes, .param_a = count});
    }
    // Masks stem00 … of a picture size, opaque in the left half only, so a
    // hit test can tell them from the picture's box.
    void half_masks(const std::string& stem, std::uint16_t count, std::uint16_t width,
                    std::uint16_t height) {
        std::vector<std::uint8_t> opaque(std::size_t{width} * height, 0);
        for (std::size_t i = 0; i < opaque.size(); ++i)
            opaque[i] = i % width < width / 2u ? 1 : 0;
        for (std::uint16_t n = 0; n < count; ++n)
            add(mask_entry(fmt::format("{}{:02}", stem, n), width, height, opaque));
    }

    const std::vector<EntryData>& entries() const { return entries_; }

private:
    std::set<std::pair<std::string, std::uint8_t>> seen_;
    std::vector<EntryData> entries_;
};

// ---- maplib ----

void add_maplib(Content& out) {
    out.add(bitmap_entry("PALETTE", bitmap_of(1, 1, {0})));
    std::vector<CycleSpec> cycles;
    for (std::uint8_t i : kAnimatedEntries) {
        cycles.push_back({.palette_index = i,
                          .ticks_per_step = 4,
                          .colours = {world_colour(i), {0, 0, 200}, {0, 80, 220}}});
    }
    out.add(palette_animation_entry("ANIM_PALETTE", cycles));

    std::vector<TileSetSpec> sets;
    for (const WorldTileSet& set : kWorldTileSets) {
        sets.push_back(
            {.id = set.id, .name = set.name, .fill = 0, .shape = set.shape, .terrain = set.code});
    }
    out.add(tile_set_library_entry("b_ALIB", sets));

    // The open-sea ground shimmers: its bitmap paints the animated entries
    // in the game's own colours, so they stay live.
    std::vector<std::uint8_t> sea(64 * 64);
    for (std::size_t i = 0; i < sea.size(); ++i)
        sea[i] = kAnimatedEntries[(i / 64 + i % 64) % 8];
    out.add(bitmap_entry("b_sea00_001", bitmap_of(64, 64, sea)));
    std::vector<std::uint8_t> small_sea(8 * 8, kAnimatedEntries[0]);
    out.add(bitmap_entry("s_sea00_001", bitmap_of(8, 8, small_sea)));
    // The shelf ground exists as both forms, and the bitmap is the one drawn.
    out.add(
        bitmap_entry("b_shelf_017",
                     bitmap_of(64, 64, std::vector<std::uint8_t>(64 * 64, shade(Ramp::Sea, 10)))));
    for (const WorldTileSet& set : kWorldTileSets) {
        const std::string rest = std::string(set.name).substr(2);
        for (unsigned tile = 1; tile <= set.tiles; ++tile) {
            const std::string name = fmt::format("{}{:03}", set.name, tile);
            const std::string small = fmt::format("s_{}{:03}", rest, tile);
            if (!out.has(name, 1) || name == "b_shelf_017")
                out.sprite(name, solid(64, 64, tile_index(set.id, name)));
            if (!out.has(small, 1)) out.sprite(small, solid(8, 8, tile_index(set.id, name)));
        }
    }

    out.named("0OBL_BIG", 128, 64);
    out.named("0OBL_SM", 16, 8);
    // The clouds of cloud number 1, which the large mission names.
    out.named("1OBL_BIG", 128, 128);
    out.named("1OBL_SM", 8, 16);
    for (unsigned n = 0; n < 16; ++n) {
        // The bits of code n name the cell's seen corners; its mask covers
        // the others, so 15 is clear and 0 wholly covered, as in the game.
        const auto mask = [n](std::uint16_t side) {
            std::vector<std::uint8_t> opaque(std::size_t{side} * side);
            for (std::uint16_t y = 0; y < side; ++y) {
                for (std::uint16_t x = 0; x < side; ++x) {
                    const unsigned corner = (x < side / 2 ? 0u : 1u) + (y < side / 2 ? 0u : 2u);
                    opaque[x + std::size_t{y} * side] = ((n >> corner) & 1) == 0 ? 1 : 0;
                }
            }
            return opaque;
        };
        out.add(mask_entry(fmt::format("b_DARK{:02}", n), 64, 64, mask(64)));
        out.add(mask_entry(fmt::format("b_FOG{:02}", n), 64, 64, mask(64)));
        out.add(mask_entry(fmt::format("s_DARK{:02}", n), 8, 8, mask(8)));
        out.add(mask_entry(fmt::format("s_FOG{:02}", n), 8, 8, mask(8)));
    }
}

// ---- objects ----

constexpr std::uint32_t kBuildingTypes[] = {50, 51, 52, 53, 54, 55, 56, 57,
                                            58, 59, 60, 61, 62, 63, 64, 65};

struct BuildingName {
    const char* prefix;
    bool type;
    bool level;
};

BuildingName building_name(std::uint32_t type) {
    switch (type) {
    case 50:
    case 51:
        return {"TSPR_", true, false};
    case 52:
        return {"FORTSSPR_", false, false};
    case 53:
        return {"FORTSPR_", false, false};
    case 54:
        return {"FORTBSPR_", false, false};
    case 55:
        return {"STSPR_", false, false};
    case 56:
        return {"SMSPR_", false, false};
    case 57:
        return {"PTSPR_", true, true};
    case 58:
    case 59:
        return {"DKSPR_", true, true};
    case 60:
        return {"SLSPR_", false, false};
    case 61:
        return {"TSSPR_", false, false};
    case 62:
        return {"TWSPR_", false, false};
    case 63:
        return {"BARBSSPR_", false, false};
    case 64:
        return {"BARBSPR_", true, true};
    default:
        return {"BARBBSPR_", false, false};
    }
}

std::pair<std::uint32_t, std::uint32_t> building_size(std::uint32_t type) {
    if (type <= 51) return {128, 96};
    if (type <= 54) return {96, 96};
    if (type >= 63) return {96, 80};
    return {64, 64};
}

void add_buildings(Content& out) {
    for (std::uint32_t type : kBuildingTypes) {
        const auto [w, h] = building_size(type);
        // The sites going up, then the finished building by nation.
        for (unsigned stage = 1; stage <= 2; ++stage)
            out.sprite(fmt::format("BLD{}S{}", type, stage),
                       building_picture(type, Ramp::Grey, stage, 0, w, h));
        for (std::uint32_t nation = 0; nation <= 4; ++nation)
            for (unsigned f = 0; f < 4; ++f)
                out.sprite(fmt::format("BLD{}_{}{}", type, nation, f),
                           building_picture(type, side_ramp(nation, 0), 3, f, w, h));
        const BuildingName n = building_name(type);
        const std::vector<std::uint32_t> levels =
            n.level ? std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                    : std::vector<std::uint32_t>{0};
        for (std::uint32_t nation = 0; nation <= 4; ++nation) {
            for (std::uint32_t level : levels) {
                // Mode 0 shows stage 3, mode 1 stages 1 to 3, other modes stage 1.
                for (const auto& [mode, stage] : {std::pair{0, 3}, std::pair{1, 1}, std::pair{1, 2},
                                                  std::pair{1, 3}, std::pair{2, 1}}) {
                    std::string name = fmt::format("{}{}", n.prefix, nation);
                    if (n.type) name += fmt::format("{:2}", type);
                    name += fmt::format("{}", mode);
                    if (n.level) name += fmt::format("{}", level);
                    name += fmt::format("{}", stage);
                    // A finished yard's full set has more than ten frames,
                    // as the game's have: with fewer a yard launches nothing.
                    const bool full = mode == 1 && (type == 58 || type == 59);
                    const std::uint16_t frames = full ? kFullYardFrames : 4;
                    std::vector<CellSpec> cells;
                    for (std::uint16_t f = 0; f < frames; ++f)
                        cells.push_back({stage == 3 ? fmt::format("BLD{}_{}{}", type, nation, f % 4)
                                                    : fmt::format("BLD{}S{}", type, stage),
                                         0, 0, 0});
                    out.add(composite_entry(name, 1, frames, cells));
                }
            }
        }
    }
    // The neutral flag is FLAG_0; the others by side and frame.
    out.sprite("FLAG_0", flag_picture(side_ramp(0, 0), 0));
    for (std::uint32_t nation = 0; nation <= 3; ++nation) {
        for (std::uint32_t player = 0; player <= 3; ++player) {
            std::vector<CellSpec> cells;
            for (unsigned f = 0; f < 4; ++f) {
                const std::string name = nation == 0 && player == 0 && f == 0
                                             ? std::string("FLAG_0")
                                             : fmt::format("FLAG_{}{}_{}", nation, player, f);
                out.sprite(name, flag_picture(side_ramp(nation, player), f));
                cells.push_back({name, 0, 0, 0});
            }
            out.add(composite_entry(fmt::format("FLAGSPR_{}{}", nation, player), 1, 4, cells));
        }
    }
}

// A ship's 88 frames: sailing (4 a heading), the 24 turning steps, then
// lying still (4 a heading), as the ships' animation picks them. Each frame
// holds the eleven parts by position: hull; oars for the first two hull
// stages and for the third; rams 1 and 2; armour 1 and 2; sails for stages
// 1 and 2, then the same two for the alternative rigging.
std::vector<CellSpec> ship_cells(char letter, const std::string& sails) {
    std::vector<CellSpec> cells;
    const auto frame = [&](unsigned angle, bool swept, std::int32_t dy) {
        const std::string a = fmt::format("{:02}", angle);
        const std::string oars = fmt::format("SHP{}O{}{}", letter, swept ? 'b' : 'a', a);
        const std::array<std::string, 11> parts{fmt::format("SHP{}H{}", letter, a),
                                                oars,
                                                oars,
                                                fmt::format("SHP{}R{}", letter, a),
                                                fmt::format("SHP{}Q{}", letter, a),
                                                fmt::format("SHP{}M{}", letter, a),
                                                fmt::format("SHP{}N{}", letter, a),
                                                sails + a,
                                                sails + a,
                                                sails + a,
                                                sails + a};
        for (std::size_t p = 0; p < parts.size(); ++p)
            cells.push_back({parts[p], 0, dy, static_cast<std::int32_t>(p)});
    };
    for (unsigned heading = 0; heading < 8; ++heading)
        for (unsigned step = 0; step < 4; ++step)
            frame(3 * heading, step % 2 == 1, 0);
    for (unsigned r = 0; r < kShipAngles; ++r)
        frame(r, false, 0);
    // Still water rocks the ship a pixel up and down.
    for (unsigned heading = 0; heading < 8; ++heading)
        for (const std::int32_t dy : {0, 1, 0, -1})
            frame(3 * heading, false, dy);
    return cells;
}

void add_ships(Content& out) {
    constexpr std::uint16_t kParts = 11;
    constexpr std::uint16_t kFrames = 88;
    for (std::uint32_t c = 0; c < kShipClasses; ++c) {
        const char letter = static_cast<char>('A' + c);
        for (unsigned a = 0; a < kShipAngles; ++a) {
            const auto part = [&](char code, ShipPart p) {
                out.sprite(fmt::format("SHP{}{}{:02}", letter, code, a), ship_part(c, a, p));
            };
            part('H', ShipPart::Hull);
            out.sprite(fmt::format("SHP{}Oa{:02}", letter, a), ship_part(c, a, ShipPart::Oars));
            // Only a ship under way sweeps its oars, on its eight headings.
            if (a % 3 == 0)
                out.sprite(fmt::format("SHP{}Ob{:02}", letter, a),
                           ship_part(c, a, ShipPart::OarsSwept));
            part('R', ShipPart::Ram1);
            part('Q', ShipPart::Ram2);
            part('M', ShipPart::Armour1);
            part('N', ShipPart::Armour2);
        }
        for (const auto& [nation, players] :
             {std::pair{0u, 1u}, std::pair{1u, 4u}, std::pair{3u, 4u}, std::pair{4u, 1u}}) {
            for (std::uint32_t player = 0; player < players; ++player) {
                const std::string sails = fmt::format("SHP{}S{}{}", letter, nation, player);
                for (unsigned a = 0; a < kShipAngles; ++a)
                    out.sprite(fmt::format("{}{:02}", sails, a),
                               ship_sails(c, a, side_ramp(nation, player)));
                out.add(
                    composite_entry(fmt::format("SHIP_{}{}{}{}0", letter, nation, nation, player),
                                    kParts, kFrames, ship_cells(letter, sails)));
            }
        }
        // The sinking animation of every class, by the owner's nation.
        for (std::uint32_t nation : {1u, 3u, 4u}) {
            const std::string name = fmt::format("SHIP_{}{}001", letter, nation);
            out.add(sequence_entry(name, name, 4));
            for (unsigned f = 0; f < 4; ++f)
                out.sprite(fmt::format("{}{:02}", name, f),
                           ship_sinking(c, side_ramp(nation, 0), f, 64, 64));
        }
    }
    // Selection frames, frames 0 to 9 as a sequence: the ships' 64 x 64
    // pictures and the three building sizes.
    out.sequence("RAM_064X064", 10, 80, 80);
    out.sequence("RAM_128X128", 10, 136, 136);
    out.sequence("RAM_064X078", 10, 72, 86);
    out.sequence("RAM_064X072", 10, 72, 80);
    // Ship fires, smallest first.
    for (unsigned size = 0; size < 3; ++size)
        out.sequence(fmt::format("FIRE{}", size), 6, 24, 32);
    // Smoke over burning buildings.
    for (unsigned size = 0; size < 3; ++size)
        out.sequence(fmt::format("SMOKE{}", size), 5, 32, 48);
    // A long fire and its smoke, for a size only saved games name.
    out.sequence("FIRE3", 40, 24, 32);
    out.sequence("SMOKE3", 20, 32, 48);
}

void add_creatures(Content& out) {
    out.sequence("CSTLSEASPR_13", 4, 128, 128);
    // One fire mask, stage 2 of the sea castle: the other masks are missing.
    out.add(mask_entry("CSTLSEAMSK_12", 4, 2, {1, 0, 0, 1, 0, 1, 1, 0}));
    out.sequence("CSTLWARSPR_13", 4, 128, 128);
    out.sequence("DNIDSPR", 2, 64, 64);
    out.sequence("HNIDSPR", 2, 64, 64);
    for (const char* lair : {"CLPFSPR_413", "MNTFSPR_413", "AMZFSPR_413"})
        out.composite(lair, 4, {{"LAIR_0", 0, 0, 0}});
    out.named("LAIR_0", 96, 64);
    for (unsigned hero = 0; hero <= 8; ++hero) {
        out.composite(fmt::format("HHOUSE{}SPR_013", hero), 4, {{"HHOUSE_0", 0, 0, 0}});
        // The later pictures of a fading house.
        out.composite(fmt::format("HHOUSE{}SPR_053", hero), 3, {{"HHOUSE_0", 0, 0, 0}});
        out.composite(fmt::format("HHOUSE{}SPR_023", hero), 2, {{"HHOUSE_0", 0, 0, 0}});
    }
    out.named("HHOUSE_0", 64, 64);
    out.sequence("AMBER_", 8, 48, 48, false);
    out.composite("WHALE_00", 4, {{"WHALE_0", 0, 0, 0}});
    out.named("WHALE_0", 64, 32);
    for (const char* base : {"CLPSPR", "MNTSPR", "AMZSPR"}) {
        // Throwing runs long enough to reach the frame the missile leaves at.
        for (unsigned state = 0; state <= 5; ++state) {
            for (unsigned dir = 0; dir <= 7; ++dir)
                out.sequence(fmt::format("{}_{}{}", base, state, dir), state == 3 ? 20 : 4, 64, 64);
        }
        out.sequence(fmt::format("{}_6", base), 4, 64, 64);
    }
    // The amazon's two throwing animations per heading.
    for (unsigned dir = 0; dir <= 7; ++dir)
        for (unsigned b = 0; b <= 1; ++b)
            out.sequence(fmt::format("AMZSPR_3{}{}", dir, b), 20, 64, 64);
    for (const auto& [base, states] : {std::pair{"HRPSPR", 3u}, std::pair{"DRGSPR", 3u}}) {
        for (unsigned state = 0; state <= states; ++state) {
            for (unsigned dir = 0; dir <= 7; ++dir) {
                const std::string name = fmt::format("{}_{}{}", base, state, dir);
                out.sequence(name, 4, 96, 96, false);
                out.sequence(name + "S", 4, 96, 48, false);
            }
        }
    }
    // The harpy's turn (eight frames a heading) and its attacking, landing
    // and dying loops, long enough to reach the frame its blow leaves at.
    out.sequence("HRPSPR_4", 64, 48, 48, false);
    out.sequence("HRPSPR_4S", 64, 48, 24, false);
    for (unsigned state = 5; state <= 7; ++state) {
        for (unsigned dir = 0; dir <= 7; ++dir) {
            const std::string name = fmt::format("HRPSPR_{}{}", state, dir);
            out.sequence(name, 8, 48, 48, false);
            out.sequence(name + "S", 8, 48, 24, false);
        }
    }
    // The dragon's the same, its spitting long enough to reach frame 16.
    out.sequence("DRGSPR_4", 64, 96, 96, false);
    out.sequence("DRGSPR_4S", 64, 96, 48, false);
    for (unsigned state = 5; state <= 7; ++state) {
        for (unsigned dir = 0; dir <= 7; ++dir) {
            const std::string name = fmt::format("DRGSPR_{}{}", state, dir);
            const std::uint16_t frames = state == 5 ? 20 : 8;
            out.sequence(name, frames, 96, 96, false);
            out.sequence(name + "S", frames, 96, 48, false);
        }
    }
    // The flyers' mask sets: each animation's name and "M", over masks of
    // its picture size, as many as its longest animation has frames.
    out.half_masks("FLYM96_", 64, 96, 96);
    out.half_masks("FLYM48_", 64, 48, 48);
    for (const char* base : {"HRPSPR", "DRGSPR"}) {
        const bool harpy = std::string_view(base) == "HRPSPR";
        for (unsigned state = 0; state <= 7; ++state) {
            const bool small = harpy && state >= 4;
            const std::uint16_t frames = state == 4             ? 64
                                         : state < 4            ? 4
                                         : !harpy && state == 5 ? 20
                                                                : 8;
            for (unsigned dir = 0; dir <= 7; ++dir) {
                const std::string name = state == 4 ? fmt::format("{}_4M", base)
                                                    : fmt::format("{}_{}{}M", base, state, dir);
                out.mask_set(name, small ? "FLYM48_" : "FLYM96_", frames);
            }
        }
    }
    out.sequence("GORG1", 4, 64, 64);
    // The gaze strikes at frame 13.
    for (unsigned state : {0u, 2u, 3u, 4u})
        out.sequence(fmt::format("GORG{}", state), 16, 64, 64);
    for (unsigned n = 0; n < 4; ++n)
        out.sequence(fmt::format("UMON{}10", n), 4, 96, 64);
    out.sequence("SIRENA", 4, 64, 64);
    out.sequence("WHIRLSPR_1", 6, 128, 128, false);
    for (const char* kind : {"B", "M"}) {
        for (unsigned variant = 1; variant <= 3; ++variant)
            out.sequence(fmt::format("{}REEF{}SPR_1", kind, variant), 4, 64, 64, false);
    }
    for (unsigned n = 0; n < 10; ++n)
        out.sequence(fmt::format("VOLCANOLAVA{:02}", n), 4, 64, 64, false);
    // Hazards appear over 10 frames and vanish over 5; reefs of variant 1
    // only, so the others keep the pictures they have.
    out.sequence("WHIRLSPR_0", 10, 64, 64, false);
    out.sequence("WHIRLSPR_2", 5, 64, 64, false);
    for (const char* kind : {"B", "M"}) {
        out.sequence(fmt::format("{}REEF1SPR_0", kind), 10, 64, 64, false);
        out.sequence(fmt::format("{}REEF1SPR_2", kind), 5, 64, 64, false);
    }
    // A waterspout's whole life: rising, wandering and vanishing frames.
    out.sequence("TRNDSPR", 125, 16, 32, false);
    out.sequence("VOLCANOERAPTION", 4, 64, 64, false);
    // The whale by heading: diving (and coming up) in 4 frames, under water
    // in 6; its surface composite in 4.
    for (unsigned heading = 0; heading <= 7; ++heading) {
        out.composite(fmt::format("WHALE_0{}", heading), 4, {{"WHALE_0", 0, 0, 0}});
        out.sequence(fmt::format("WHALE_1{}", heading), 4, 64, 32, false);
        out.sequence(fmt::format("WHALE_2{}", heading), 6, 64, 32, false);
        // Its masks by state row and heading.
        out.mask_set(fmt::format("WHALEM_0{}", heading), "WHALEMSK_", 4);
        out.mask_set(fmt::format("WHALEM_1{}", heading), "WHALEMSK_", 4);
        out.mask_set(fmt::format("WHALEM_2{}", heading), "WHALEMSK_", 6);
    }
    out.half_masks("WHALEMSK_", 6, 64, 32);
    // The story items (16, 27) play frames 30 to 59, the others 8 to 22.
    for (unsigned k = 0; k <= 27; ++k) {
        const std::uint16_t frames = k == 16 || k == 27 ? 60 : 23;
        out.sequence(fmt::format("TREAS{:02}", k), frames, 32, 32, false);
    }
    for (unsigned variant = 0; variant <= 4; ++variant) {
        for (unsigned flag = 0; flag <= 1; ++flag)
            out.sequence(fmt::format("SKARB{}{}", variant, flag), 4, 32, 32, false);
    }
}

// The sprite sets every scene loads at set-up.
void add_scene_sets(Content& out) {
    for (unsigned p = 0; p <= 3; ++p) {
        for (unsigned n = 0; n <= 9; ++n) {
            out.sequence(fmt::format("FISH_{}{}", p, n), 4, 32, 32, false);
            out.sequence(fmt::format("BMARK_{}{}", p, n), 4, 32, 32, false);
        }
    }
    for (unsigned dir = 0; dir <= 7; ++dir) {
        for (unsigned k = 0; k <= 3; ++k)
            out.sequence(fmt::format("SHEEP_{}{}", dir, k), 4, 16, 16);
        out.sequence(fmt::format("AMOST_{}", dir), 8, 64, 32, false);
        out.sequence(fmt::format("ANOSIL_{}", dir), 8, 32, 32, false);
        out.sequence(fmt::format("LNDSPR_{}", dir), 8, 32, 32, false);
    }
    for (unsigned n = 0; n <= 9; ++n) {
        out.sequence(fmt::format("BMARK_{}", n), 4, 32, 32, false);
        out.sequence(fmt::format("SLIGHT{}", n), 4, 32, 32, false);
    }
    out.sequence("WMOST_", 8, 32, 32, false);
    out.sequence("WNOSIL_", 8, 32, 32, false);
    for (unsigned n = 0; n <= 3; ++n)
        out.sequence(fmt::format("SETKA_{}", n), 4, 64, 64, false);
    std::vector<CellSpec> pieces;
    for (std::int32_t v = 0; v < 8; ++v) {
        const std::string name = fmt::format("MOSTP_{}", v);
        out.named(name, 64, 32);
        pieces.push_back({name, 0, 0, v});
    }
    out.composite("MOST0_", 18, pieces);
    out.sequence("MOST0_", 18, 64, 32, false);
    out.sequence("ASTAR_", 8, 16, 16, false);
    for (unsigned n = 0; n <= 15; ++n)
        out.sequence(fmt::format("TRAKS{:02}", n), 8, 16, 16, false);
    out.sequence("GULLSPR", 8, 16, 16, false);
    out.sequence("GULLSHD_SPR", 8, 16, 8, false);
}

// ---- controlm, controlg, sounds ----

// ---- the front-end's pictures and fonts in controlm ----

BitmapSpec menu_background(std::uint8_t background) {
    BitmapSpec b;
    b.width = kMenuBackgroundWidth;
    b.height = -static_cast<std::int32_t>(kMenuBackgroundHeight);
    for (unsigned i = 0; i < 256; ++i)
        b.colours.push_back(menu_colour(background, static_cast<std::uint8_t>(i)));
    b.pixels.reserve(std::size_t{kMenuBackgroundWidth} * kMenuBackgroundHeight);
    for (std::uint32_t y = 0; y < kMenuBackgroundHeight; ++y)
        for (std::uint32_t x = 0; x < kMenuBackgroundWidth; ++x)
            b.pixels.push_back(menu_background_index(background, x, y));
    return b;
}

void add_menus(Content& out) {
    for (std::uint8_t n = 0; n < 6; ++n)
        out.add(bitmap_entry(fmt::format("0M_BKGND_{:02}", n), menu_background(n), true));
    for (unsigned b = 0; b < 4; ++b) {
        for (unsigned lit = 0; lit < 2; ++lit)
            out.sprite(fmt::format("0M_BUT{}_{:02}", b, lit), menu_button(b, lit != 0));
    }
    out.sprite("0M_CHECK0", menu_check(false));
    out.sprite("0M_CHECK1", menu_check(true));
    // One named picture is a Bitmap only: the sprite loader finds none.
    out.add(bitmap_entry("0MP_MAP", bitmap_of(4, 3, std::vector<std::uint8_t>(12, 77))));
    for (std::string_view name : menu_picture_names) {
        if (name == "MP_MAP") continue;
        // Formatted, not added: g++ 12 misreads "0" + name as an overlapping copy.
        out.sprite(fmt::format("0{}", name), menu_picture(name));
    }
    for (unsigned n = 0; n < kMenuFlags; ++n)
        out.sprite(fmt::format("M_FLAGS{:03}", n), menu_flag(n));
    // The menus colour their fonts with background 0's palette.
    for (EntryData& font : world_menu_fonts(menu_background(0).colours))
        out.add(std::move(font));
    out.add(bitmap_entry("0LOADING", bitmap_of(8, 6, std::vector<std::uint8_t>(48, 90))));
}

void add_controlm(Content& out) {
    for (unsigned d = 0; d <= 9; ++d)
        out.named(fmt::format("WPDIG{}", d), 8, 12);
    for (const char* marker : {"WPAMBER", "WPFISH", "WPWHALE", "WPREPAIR", "WPBOARD", "WPRAM",
                               "WPFIRE", "WPLOAD", "WPTREAS", "WPMOVE"}) {
        // Positions 0 to 9 the tens digit, 10 to 19 the units, 20 the marker.
        std::vector<CellSpec> first;
        for (std::int32_t p = 0; p < 21; ++p) {
            if (p < 20)
                first.push_back({fmt::format("WPDIG{}", p % 10), 8 * (p / 10), -12, 1});
            else
                first.push_back({fmt::format("{}_M", marker), 0, 0, 0});
        }
        out.composite(marker, 2, first);
        out.named(fmt::format("{}_M", marker), 32, 32);
    }
    // Marker sheets: a column of square markers, 20 of them.
    out.sprite("LMAP8X8", solid(8, 8 * 20, 180));
    out.sprite("LMAP16X16", solid(16, 16 * 20, 181));
    // Cursors: the standard one in four frames, the attack cursor's G
    // variant in six, the help text cursor (no variant letter) in two.
    for (unsigned n = 0; n < 4; ++n)
        out.named(fmt::format("CUR_STD_N{:02}", n), 16, 16, n);
    for (unsigned n = 0; n < 6; ++n)
        out.named(fmt::format("CUR_ATAK_G{:02}", n), 48, 48, n);
    for (unsigned n = 0; n < 2; ++n)
        out.named(fmt::format("CUR_HTEXT_{:02}", n), 20, 8, n);
    add_menus(out);
}

void add_sounds(Content& out) {
    const std::vector<std::uint8_t> tone = world_sound();
    for (unsigned n = 0; n < 200; ++n)
        out.add({.name = fmt::format("{}", n), .type_code = 2, .bytes = tone});
    // The menu music and the game view's ambient loop.
    for (const char* name : {"mus_menu", "prib3"})
        out.add({.name = name, .type_code = 2, .bytes = tone});
}

// ---- the world's files, built once ----

void write_world_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

enum Part : std::size_t { kMaplib, kObjects, kControlg, kControlm, kSounds, kParts };

const std::array<Content, kParts>& world_content() {
    static const std::array<Content, kParts> content = [] {
        std::array<Content, kParts> out;
        add_maplib(out[kMaplib]);
        add_buildings(out[kObjects]);
        add_ships(out[kObjects]);
        add_creatures(out[kObjects]);
        add_scene_sets(out[kObjects]);
        // The world's legible fonts come first: an entry already there is
        // not written again.
        for (EntryData& font : world_interface_fonts(bitmap_of(1, 1, {0}).colours))
            out[kControlg].add(std::move(font));
        // The command buttons' faces and the control bar's pages come before
        // the interface's small frames, which hold a quit button, a check
        // box and a stop button of other sizes.
        for (EntryData& entry : command_face_entries())
            out[kControlg].add(std::move(entry));
        for (EntryData& entry : panel_page_entries())
            out[kControlg].add(std::move(entry));
        // The interface's required pictures and fonts and a few optional ones.
        for (EntryData& entry : interface_entries())
            out[kControlg].add(std::move(entry));
        out[kControlg].add(
            bitmap_entry("PANEL", bitmap_of(4, 4, std::vector<std::uint8_t>(16, 3))));
        // The selection panel's ship pictures by class and its special marks.
        for (unsigned c = 0; c < 12; ++c)
            out[kControlg].sprite(fmt::format("COBJ_SSLOT_{:02}", c), ship_slot(c));
        for (unsigned n = 0; n < 4; ++n)
            out[kControlg].sprite(fmt::format("COBJ_SSPEC_{:02}", n), mark_picture(n, 10));
        // The information panel: its background, object picture and the
        // eleven indicators.
        out[kControlg].sprite("0CHT_BKINFO", panel_picture(200, 60));
        out[kControlg].sprite("0GAME_INDOBJ", panel_picture(40, 40));
        for (unsigned n = 0; n <= 10; ++n)
            out[kControlg].sprite(fmt::format("CIND_HTR_{:02}", n), mark_picture(n, 12));
        add_controlm(out[kControlm]);
        for (EntryData& sheet : world_marker_sheets())
            out[kControlm].add(std::move(sheet));
        add_sounds(out[kSounds]);
        return out;
    }();
    return content;
}

// Only an archive that loses entries is built again for a set of names.
const ArchiveFiles& archive_files(Part part, const std::set<std::string>& left_out) {
    static std::map<std::pair<Part, std::set<std::string>>, ArchiveFiles> built;
    const std::vector<EntryData>& all = world_content()[part].entries();
    std::set<std::string> dropped;
    for (const EntryData& e : all) {
        if (left_out.contains(e.name)) dropped.insert(e.name);
    }
    const auto key = std::pair{part, dropped};
    if (const auto found = built.find(key); found != built.end()) return found->second;
    std::vector<EntryData> kept;
    for (const EntryData& e : all) {
        if (!dropped.contains(e.name)) kept.push_back(e);
    }
    return built.emplace(key, build_archive(kept)).first->second;
}

// ---- missions ----

bool floats(std::uint32_t c) {
    return (c >= 200 && c <= 211) || (c >= 400 && c <= 402) || c == 507 || c == 509 ||
           (c >= 600 && c <= 605) || c == 700;
}

} // namespace

Rgb world_colour(std::uint8_t index) {
    return palette_colour(index);
}

Rgb menu_colour(std::uint8_t background, std::uint8_t index) {
    // The fonts' inks, the same in every background, so that the menus'
    // texts keep their colours whatever the pictures around them.
    constexpr std::array<Rgb, 5> inks{kInkShadow, kInkBody, kInkDim, kInkGold, kInkWhite};
    if (index >= 1 && index <= inks.size()) return inks[index - 1];
    if (index < kMenuShades || index >= kMenuShades + 35) return world_colour(index);
    // Each screen's own dark tint, deepening from the top.
    constexpr std::array<std::array<int, 6>, 6> tints{{{8, 16, 40, 40, 80, 130},
                                                       {24, 10, 40, 90, 50, 120},
                                                       {8, 30, 20, 40, 100, 70},
                                                       {40, 10, 10, 120, 50, 40},
                                                       {20, 24, 30, 80, 90, 110},
                                                       {6, 30, 36, 40, 110, 120}}};
    const std::array<int, 6>& t = tints[background % 6];
    const int j = index - kMenuShades;
    const auto mix = [&](int a, int b) {
        const int v = j < 25 ? b + (a - b) * j / 24 : b + 40 + (j - 25) * 6;
        return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    };
    return {mix(t[0], t[3]), mix(t[1], t[4]), mix(t[2], t[5])};
}

std::uint8_t menu_background_index(std::uint8_t background, std::uint32_t x, std::uint32_t y) {
    y = std::min<std::uint32_t>(y, kMenuBackgroundHeight - 1);
    // Two light lines under the title and over the notices, and low waves
    // in the lower half.
    if ((y >= 44 && y < 46) || (y >= 538 && y < 540)) return kMenuShades + 30;
    const std::uint32_t ripple = (x / 6 + 5 * background) % 16;
    if (y > 400 && (y + (ripple < 8 ? ripple : 16 - ripple)) % 36 == 0) return kMenuShades + 26;
    return static_cast<std::uint8_t>(kMenuShades + y * 25 / kMenuBackgroundHeight);
}

std::vector<std::string> menu_flag_names() {
    std::vector<std::string> names;
    for (unsigned n = 0; n < kMenuFlags; ++n)
        names.push_back(fmt::format("M_FLAGS{:03}", n));
    return names;
}

EntryData menu_font_entry(std::string name, unsigned atlases) {
    FontSpec font;
    font.transparent_index = 0;
    font.header_word = 7;
    for (std::uint16_t code = 32; code < 127; ++code) {
        font.glyphs.push_back({.x = static_cast<std::uint16_t>(4 * (code - 32)),
                               .y = 0,
                               .width = static_cast<std::uint16_t>(code == ' ' ? 3 : 4),
                               .height = static_cast<std::uint16_t>(5 + code % 3),
                               .code = code});
    }
    for (unsigned a = 0; a < atlases; ++a) {
        ByteVec pixels;
        for (std::uint32_t y = 0; y < 7; ++y) {
            for (std::uint32_t x = 0; x < 4 * 95; ++x) {
                const bool key = (x * 7 + y * 3) % 5 == 0;
                pixels.push_back(key ? 0 : static_cast<std::uint8_t>(1 + 10 * a + (x + y) % 8));
            }
        }
        font.atlases.push_back(write_bitmap(bitmap_of(4 * 95, 7, std::move(pixels))));
    }
    return font_entry(std::move(name), font);
}

std::vector<std::uint8_t> world_table_titles() {
    std::vector<std::uint8_t> bytes{0x01, 0, 0, 0};
    for (char c : std::string_view("Aegean"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(0);
    return bytes;
}

void write_world(const fs::path& dir, const WorldOptions& options) {
    const auto& left_out = options.left_out;
    fs::create_directories(dir / "data");
    write_archive_files(dir / "maplib", archive_files(kMaplib, left_out));
    write_archive_files(dir / "data" / "objects", archive_files(kObjects, left_out));
    write_archive_files(dir / "data" / "controlg", archive_files(kControlg, left_out));
    if (options.controlm) write_archive_files(dir / "controlm", archive_files(kControlm, left_out));
    if (!left_out.contains("id_cd.dsk")) write_world_file(dir / "id_cd.dsk", world_table_titles());
    if (!left_out.contains("harrow.exe")) write_world_file(dir / "harrow.exe", world_executable());
    if (options.sounds) {
        fs::create_directories(dir / "sound");
        write_archive_files(dir / "sound" / "sounds", archive_files(kSounds, left_out));
        if (options.media) write_world_file(dir / "sound" / "harrow1.mid", world_tune());
    }
    if (options.media) {
        fs::create_directories(dir / "video");
        static const ArchiveFiles briefing = build_archive(world_briefing_entries());
        write_archive_files(dir / "video" / "tasks", briefing);
        // The campaign's opening film, the film before miss005 and the end of
        // chapter 0, named as a CD names them.
        for (const char* film : {"mis000.avi", "MIS005.AVI", "OUTRO0.AVI"})
            write_world_file(dir / "video" / film, world_film());
    }
    if (options.missions) {
        static const std::map<std::string, ArchiveFiles> missions = [] {
            std::map<std::string, ArchiveFiles> out;
            for (const auto& [name, text] : shipped_missions())
                out.emplace(name, build_archive(mission_from_text(text).entries()));
            return out;
        }();
        for (const auto& [name, files] : missions)
            write_archive_files(dir / name, files);
    }
}

std::vector<std::string> object_entry_names() {
    std::vector<std::string> names;
    for (const EntryData& e : world_content()[kObjects].entries())
        names.push_back(e.name);
    return names;
}

Thing ship(std::uint32_t ship_class, Owner side) {
    return {.class_id = 200 + ship_class,
            .words = {{5, side.nation}, {6, side.player}, {7, ship_class}, {8, 0xFFFF}, {12, 100}},
            .length = 16};
}

Thing building(std::uint32_t type, Owner side, std::uint32_t level) {
    // Settlements reach their stock words, forts their weapon counts.
    const std::size_t length = type <= 51 ? 61 : (type <= 54 || type >= 63) ? 31 : 11;
    return {.class_id = type,
            .words = {{2, side.nation}, {3, side.player}, {7, 100}, {10, level}},
            .length = length};
}

Thing amber(std::int32_t amount, std::uint32_t regrows) {
    return {.class_id = 400,
            .words = {{4, static_cast<std::uint32_t>(amount)}, {9, regrows}},
            .length = 10};
}

Thing fish(std::int32_t amount) {
    return {.class_id = 401, .words = {{4, static_cast<std::uint32_t>(amount)}}, .length = 10};
}

Thing whales(std::uint32_t amount) {
    return {.class_id = 402, .words = {{4, amount}}, .length = 9};
}

Thing treasure(std::uint32_t kind, std::uint32_t param, std::uint32_t amount) {
    return {.class_id = 700, .words = {{4, kind}, {7, param}, {8, amount}}, .length = 11};
}

Thing sheep(std::uint32_t count) {
    return {.class_id = 702, .words = {{7, count}}, .length = 8};
}

Thing thing(std::uint32_t class_id, std::map<std::size_t, std::uint32_t> words,
            std::size_t length) {
    return {.class_id = class_id, .words = std::move(words), .length = length};
}

DescriptorSpec human_side(Owner side, std::uint32_t amber, std::uint32_t fish) {
    return {
        .byte_0 = 0, .fish = fish, .nation = side.nation, .player = side.player, .amber = amber};
}

DescriptorSpec computer_side(Owner side, std::uint32_t amber, std::uint32_t fish) {
    return {
        .byte_0 = 1, .fish = fish, .nation = side.nation, .player = side.player, .amber = amber};
}

namespace {

// The text map of a mission: each letter stands on its thing's ground.
TextMap thing_map(const std::vector<std::string>& rows, const std::map<char, Thing>& things) {
    std::map<char, char> grounds;
    for (const auto& [letter, t] : things) {
        if (is_ground(letter))
            throw std::invalid_argument(fmt::format("map letter '{}' is a ground", letter));
        grounds.emplace(letter, t.ground != 0 ? t.ground : floats(t.class_id) ? kSea : kLand);
    }
    TextMap map(rows, 0, std::move(grounds));
    for (std::uint32_t y = 0; y < map.height; ++y)
        for (std::uint32_t x = 0; x < map.width; ++x)
            if (map.ground(x, y) == kBareLand)
                throw std::invalid_argument("a mission's map has no land without a tile");
    return map;
}

} // namespace

std::vector<std::uint16_t> map_cells(const std::vector<std::string>& rows,
                                     const std::map<char, Thing>& things, bool coast,
                                     bool beaches) {
    return thing_map(rows, things).cells(coast, beaches);
}

MissionBuilder mission_from_text(const MissionText& text) {
    MissionBuilder m;
    const std::vector<std::uint16_t> cells =
        map_cells(text.map, text.things, text.coast, text.beaches);
    m.entry(map_grid_entry("b_MAPA", static_cast<std::uint16_t>(text.map[0].size()),
                           static_cast<std::uint16_t>(text.map.size()), cells));
    if (!text.conditions.empty()) m.conditions(text.conditions);
    if (!text.sides.empty()) m.sides(text.sides);
    if (!text.views.empty()) m.views(text.views);
    if (!text.briefing.empty()) m.description(text.briefing);
    if (!text.heroes.empty()) m.heroes(text.heroes);
    if (!text.custom_header.empty()) m.custom_header(text.custom_header);
    if (!text.listed.empty()) m.listed(text.listed);
    if (text.cloud) m.object_named("N_CLOUD", {*text.cloud});
    std::uint32_t id = 1;
    for (std::size_t y = 0; y < text.map.size(); ++y) {
        for (std::size_t x = 0; x < text.map[y].size(); ++x) {
            const auto found = text.things.find(text.map[y][x]);
            if (found == text.things.end()) continue;
            const Thing& t = found->second;
            std::vector<std::uint32_t> words = placed_record(
                t.class_id, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), t.length);
            for (const auto& [index, value] : t.words) {
                if (index >= words.size()) words.resize(index + 1, 0);
                words[index] = value;
            }
            m.object(id++, words);
        }
    }
    for (const std::vector<std::uint32_t>& record : text.records)
        m.object(id++, record);
    return m;
}

void write_mission(const fs::path& dir, const std::string& name, const MissionText& text) {
    // A world linked to the shared one holds its missions as links: writing
    // through them would change the shared world under every other test.
    for (const char* extension : {".dkx", ".dkd"}) {
        const fs::path file = dir / (name + extension);
        if (fs::is_symlink(file)) fs::remove(file);
    }
    mission_from_text(text).write(dir / name);
}

namespace {

MissionText empty_sea() {
    return {.map = std::vector<std::string>(16, std::string(16, kSea)),
            .sides = {human_side({1, 0}, 1000, 200)},
            .views = {{{{4, 4}, {8, 8}, {0, 0}, {0, 0}}}},
            .briefing = {"\"An empty sea\"",
                         "@Open water sixteen cells square, with no island, no ship and no rival.",
                         "@   ", "@Sail where you like."}};
}

// Greek ships B (boat), M (merchant), R (royal ship), Persian b, m, r; towns
// T and t, ports P (facing east) and p (facing west), amber A and a.
MissionText two_sides() {
    return {
        .map = {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
                "~~------~~~~~~~~~~~~~~~~~------~", "~-......-~~~~~~~~~~~~~~~-......-",
                "~-..T.^.-~~~~~~~~~~~~~~~-.^.t..-", "~-......P~B~~~~~~~~~~~b~p......-",
                "~-......-~~M~~~~~~~~~m~~-......-", "~~------~~~~R~~~~~~~r~~~~------~",
                "~~~,,,~~~~~~~~~~~~~~~~~~~~,,,~~~", "~~~~~~~~~~~~A~~~#~~~a~~~~~~~~~~~",
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'T', building(50, {1, 0})},
                   {'P', building(57, {1, 0}, 0)},
                   {'B', ship(0, {1, 0})},
                   {'M', ship(1, {1, 0})},
                   {'R', ship(2, {1, 0})},
                   {'A', amber(20)},
                   {'t', building(50, {3, 0})},
                   {'p', building(57, {3, 0}, 4)},
                   {'b', ship(0, {3, 0})},
                   {'m', ship(1, {3, 0})},
                   {'r', ship(2, {3, 0})},
                   {'a', amber(20)}},
        .sides = {human_side({1, 0}, 1500, 300), computer_side({3, 0}, 1500, 300)},
        .views = {{{{4, 4}, {27, 4}, {0, 0}, {0, 0}}}},
        .briefing = {"\"Two islands\"",
                     "@A Greek island in the west and a Persian one in the east, each with a "
                     "town, a port and three ships, and amber in the water between them.",
                     "@   ", "@Take the other island."},
    };
}

// A campaign name with a descriptor for every nation: Greek (played),
// Persian, Barbarian and two neutral ones.
MissionText campaign() {
    std::vector<std::string> map(64, std::string(64, kSea));
    const auto island = [&](std::size_t x0, std::size_t y0, std::size_t w, std::size_t h) {
        for (std::size_t y = y0; y < y0 + h; ++y) {
            for (std::size_t x = x0; x < x0 + w; ++x) {
                const bool edge = y == y0 || x == x0 || y == y0 + h - 1 || x == x0 + w - 1;
                map[y][x] = edge ? kShore : kLand;
            }
        }
    };
    island(4, 4, 12, 10);
    island(44, 6, 14, 10);
    island(20, 44, 16, 12);
    island(50, 48, 8, 8);
    map[8][8] = 'T', map[9][15] = 'P', map[10][18] = 'B', map[11][19] = 'R';
    map[10][50] = 't', map[11][44] = 'p', map[12][40] = 'b', map[13][39] = 'k';
    map[50][26] = 'X', map[52][30] = 'C', map[42][28] = 'x';
    map[52][53] = 'H', map[30][30] = 'A', map[32][34] = 'F', map[36][12] = 'G';
    return {
        .map = map,
        .things = {{'T', building(51, {1, 0})},
                   {'P', building(57, {1, 0}, 0)},
                   {'B', ship(0, {1, 0})},
                   {'R', ship(2, {1, 0})},
                   {'t', building(51, {3, 0})},
                   {'p', building(57, {3, 0}, 4)},
                   {'b', ship(3, {3, 0})},
                   {'k', ship(6, {3, 0})},
                   {'X', building(63, {4, 0})},
                   {'x', ship(5, {4, 0})},
                   {'C', thing(70, {{8, 3}, {9, 1}}, 10)},
                   {'H', thing(73, {{22, 3}}, 23)},
                   {'A', amber(30, 100)},
                   {'F', fish(40)},
                   {'G', treasure(9, 6)}},
        .sides = {human_side({1, 0}, 2000, 500), computer_side({3, 0}, 3000, 500),
                  computer_side({4, 0}, 1000, 0), computer_side({0, 0}), computer_side({2, 0})},
        // By nation: the Greek fleet and port, the Persian town, the
        // barbarians' camp.
        .views = {{},
                  {{{11, 5}, {0, 0}, {0, 0}, {0, 0}}},
                  {},
                  {{{38, 6}, {0, 0}, {0, 0}, {0, 0}}},
                  {{{22, 44}, {0, 0}, {0, 0}, {0, 0}}}},
        .briefing = {"\"The fourth voyage\"",
                     "@Four islands in a wide sea: a Greek town in the north-west, a Persian "
                     "one in the north-east, barbarians in the south, and a hero's house on "
                     "the smallest island.",
                     "@   ", "@Hold the sea."},
        .heroes = {0, 0, 0, 1},
    };
}

} // namespace

MissionText island_grid(std::uint16_t side) {
    if (side < 16) throw std::invalid_argument("an island grid needs 16 cells a side");
    std::vector<std::string> map(side, std::string(side, kSea));
    const std::size_t islands = side / 16;
    for (std::size_t iy = 0; iy < islands; ++iy) {
        for (std::size_t ix = 0; ix < islands; ++ix) {
            const std::size_t x0 = ix * 16 + 4, y0 = iy * 16 + 4;
            for (std::size_t y = y0; y < y0 + 7; ++y) {
                for (std::size_t x = x0; x < x0 + 7; ++x) {
                    const bool edge = y == y0 || x == x0 || y == y0 + 6 || x == x0 + 6;
                    map[y][x] = edge ? kShore : kLand;
                }
            }
            const bool greek = ix < (islands + 1) / 2;
            map[y0 + 3][x0 + 3] = (iy + ix) % 2 == 0 ? (greek ? 'T' : 't') : (greek ? 'D' : 'd');
            map[y0 + 2][x0 + 6] = greek ? 'P' : 'p';
            map[y0 - 2][x0 + 1] = greek ? 'B' : 'b';
            map[y0 - 2][x0 + 4] = greek ? 'M' : 'm';
            map[y0 + 8][x0 + 3] = greek ? 'K' : 'k';
            if ((ix + iy) % 4 != 3) map[y0 + 9][x0 + 10] = 'A';
            if ((ix + iy) % 4 == 0) map[y0 + 10][x0 - 3] = 'F';
        }
    }
    return {
        .map = map,
        .things = {{'T', building(50, {1, 0})},
                   {'t', building(50, {3, 0})},
                   {'D', building(56, {1, 0})},
                   {'d', building(56, {3, 0})},
                   {'P', building(57, {1, 0}, 0)},
                   {'p', building(57, {3, 0}, 0)},
                   {'B', ship(0, {1, 0})},
                   {'b', ship(0, {3, 0})},
                   {'M', ship(1, {1, 0})},
                   {'m', ship(1, {3, 0})},
                   {'K', ship(6, {1, 0})},
                   {'k', ship(6, {3, 0})},
                   {'A', amber(50, 200)},
                   {'F', fish(-1)}},
        .sides = {human_side({1, 0}, 5000, 1000), computer_side({3, 0}, 5000, 1000)},
        .views = {{{{8, 8},
                    {static_cast<std::uint16_t>(side - 8), static_cast<std::uint16_t>(side - 8)},
                    {0, 0},
                    {0, 0}}}},
    };
}

MissionText beach_island_grid(std::uint16_t side) {
    MissionText text = island_grid(side);
    std::vector<std::string>& map = text.map;
    // Each port steps in from the island's shelf onto its east beach, and
    // each deposit comes from the open sea to the beach two cells below it.
    // Marked first, so that a moved letter is not moved again.
    auto move = [&](char from, char mark, std::int32_t dx, std::int32_t dy, char left) {
        for (std::size_t y = 0; y < map.size(); ++y)
            for (std::size_t x = 0; x < map[y].size(); ++x) {
                if (map[y][x] != from) continue;
                map[y][x] = left;
                map[static_cast<std::size_t>(static_cast<std::int64_t>(y) + dy)]
                   [static_cast<std::size_t>(static_cast<std::int64_t>(x) + dx)] = mark;
            }
        for (std::string& row : map)
            std::replace(row.begin(), row.end(), mark, from);
    };
    move('P', '1', -1, 0, kShore);
    move('p', '2', -1, 0, kShore);
    move('A', '3', -5, -5, kSea);
    text.things['A'].ground = kBeach;
    text.coast = true;
    text.beaches = true;
    return text;
}

namespace {

// The map a network game is hosted on when no other is named.
// Four start sites: the Greek one played, the Persian one and a free one of
// nation 2 for other players, and a free barbarian one no player takes.
MissionText battle() {
    MissionText text = two_sides();
    text.briefing = {"\"Two islands at war\"",
                     "@The two islands of the strait with their towns, ports and fleets, for "
                     "up to three players.",
                     "@   ", "@Sink the other fleet."};
    text.sides.push_back(computer_side({2, 0}, 500, 100));
    text.sides.push_back(computer_side({4, 0}));
    return text;
}

// The benchmarks' mission, with clouds of its own.
MissionText large() {
    MissionText text = island_grid(128);
    text.cloud = 1;
    text.coast = true;
    // The Greek side opens on the ships of its north-west island, the
    // Persian side on those of its north-east one.
    text.views = {{}, {{{2, 0}, {0, 0}, {0, 0}, {0, 0}}}, {}, {{{112, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    text.briefing = {"\"Sixty-four islands\"",
                     "@A sea of sixty-four islands under clouds, the western half Greek and the "
                     "eastern half Persian, each island with a town or a smithy, a port and "
                     "three ships.",
                     "@   ", "@Take every island."};
    return text;
}

// The campaign mission after miss004.
MissionText next_campaign() {
    MissionText text = campaign();
    text.briefing = {"\"The fifth voyage\"",
                     "@The four islands again, the Persians and the barbarians stronger than "
                     "before.",
                     "@   ", "@Hold the sea again."};
    return text;
}

// The campaign missions the world has no map of its own for: the scripts'
// maps, each with its title, what it shows and its goals, the camera of the
// Greek side on its first town.
struct CampaignBriefing {
    std::uint32_t number;
    const char* title;
    const char* description;
    const char* goals;
};
constexpr CampaignBriefing kCampaignBriefings[] = {
    {2, "\"The heroes' house\"",
     "@The Greek town lies on the western shore with its Royal Ship; barbarians camp in the "
     "north-east, the Persians hold an island in the east, and a hero waits in his house in the "
     "south.",
     "@Keep your town and bring the heroes aboard the Argo."},
    {3, "\"Fire on the water\"",
     "@Two Greek towns and a Royal Ship face a Persian home in the north-east and a barbarian "
     "camp in the west; lava burns on an island in the south.",
     "@Keep the Argo and its heroes and hold the town in the middle of the sea."},
    {6, "\"The seven guards\"",
     "@Seven Persian Royal Ships guard the east; a Persian home and a Temple of the Sea lie in "
     "the far south, a barbarian camp in the west and two heroes' houses between them.",
     "@Keep the Argo and gather the heroes by your town in the north-west."},
    {7, "\"The castles of the south\"",
     "@Barbarian camps are spread over the whole sea and their castles stand in the south; the "
     "Greek fortress, two towns, a Royal Ship and a Rammer hold the north.",
     "@Hold the town in the north-east, keep the Argo and clear the southern castles."},
    {8, "\"The Argo sails east\"",
     "@Barbarian camps in the west, Persian buildings and a war fleet in the east, two Greek "
     "towns at the edges and the Argo in the middle of the sea.",
     "@Hold the western town and sail the Argo to the town in the north-east."},
    {9, "\"The strait of fire\"",
     "@Lava burns on the volcano's places between a Greek temple in the north and a Persian home "
     "in the south-east; barbarian fleets guard the west.",
     "@Sail the Argo through the strait to the town in the north-east."},
    {10, "\"The Persian fortress\"",
     "@A Persian fortress and two Persian towns hold the middle of the sea; barbarians hold the "
     "corners, and the Greek town lies in the north-east.",
     "@Bring the Argo and the Golden Fleece to the north-eastern town."},
    {11, "\"The Temple of War\"",
     "@A Persian town with its Temple of War stands among small islands; barbarian lookouts "
     "watch the western edge, and the Argo waits in the south-east.",
     "@Bring the Argo, its heroes and the Golden Fleece home to the north-west."},
    {12, "\"Two temples\"",
     "@Two Persian towns, each with its Temple of War, in the north and the south; a barbarian "
     "camp in the east and the Argo in the far south.",
     "@Bring the Argo, its heroes and the Golden Fleece to your southern town."},
    {13, "\"The last voyage\"",
     "@Persian towns and temples in the west and the south, barbarians in the north-west, and "
     "the Argo far in the north.",
     "@Beat your rivals and bring the Argo and the Golden Fleece to your southern town."},
};

MissionText briefed_campaign(const CampaignBriefing& b) {
    MissionText text = campaign_text(b.number);
    text.briefing = {b.title, b.description, "@   ", b.goals};
    for (std::size_t y = 0; y < text.map.size(); ++y) {
        const std::size_t x = text.map[y].find('T');
        if (x == std::string::npos) continue;
        const auto back = [](std::size_t v, std::size_t by) {
            return static_cast<std::uint16_t>(v > by ? v - by : 0);
        };
        text.views = {{}, {{{back(x, 5), back(y, 4)}, {0, 0}, {0, 0}, {0, 0}}}};
        break;
    }
    return text;
}

} // namespace

std::map<std::string, MissionText> shipped_missions() {
    std::map<std::string, MissionText> missions = {
        {"empty_sea", empty_sea()}, {"two_sides", two_sides()},   {"battle01", battle()},
        {"miss004", campaign()},    {"miss005", next_campaign()}, {"large", large()}};
    for (const CampaignBriefing& b : kCampaignBriefings)
        missions.emplace(fmt::format("miss{:03}", b.number), briefed_campaign(b));
    missions.merge(front_end_missions());
    return missions;
}

} // namespace saltmarch::test
