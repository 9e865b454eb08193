/*
 * Builds, in memory, the pictures, fonts and sprites that stand in for an interface archive. The
 * painters fill a vector of palette indices row by row or draw it with rectangles, then pair it
 * with the shared colour table and wrap it as an archive entry. Fonts do the same for each of
 * their glyph atlases before the font entry is made. interface_entries runs the painters and
 * appends their results in a fixed order, so moving a line there changes the order of the archive.
 */
#include "tests/support/interface_writer.hpp"

#include "tests/support/anim_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/shapes.hpp"
#include "tests/support/world_pictures.hpp"

#include <fmt/format.h>

namespace saltmarch::test {

std::vector<Rgb> frame_colours() {
    // The game's own colours, with index 0 black: the holes and keys.
    std::vector<Rgb> colours(256);
    // Starts at 1 so that entry 0 keeps its default colour, whatever the game palette holds there.
    for (std::size_t i = 1; i < colours.size(); ++i)
        colours[i] = palette_colour(static_cast<std::uint8_t>(i));
    return colours;
}

namespace {

// Both glyphs of interface_font fit this 12 × 7 sheet: 'A' takes columns 0 to 4 and 'B' columns 5
// to 10, which leaves column 11 unused. A changed glyph rectangle must still lie inside it.
ByteVec glyph_atlas(std::uint8_t ink) {
    constexpr std::uint16_t width = 12;
    constexpr std::uint16_t height = 7;
    ByteVec pixels(std::size_t{width} * height, 0);
    // The width is a multiple of 3, so the zero pixels line up as columns 0, 3, 6 and 9. Index 0
    // is the font's transparent index, so each glyph has both see-through and inked columns.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (i % 3 != 0) pixels[i] = ink;
    return write_bitmap(
        {.width = width, .height = height, .colours = frame_colours(), .pixels = pixels});
}

} // namespace

// An unknown name yields the first picture instead of an error, so a misspelt name silently gets
// the size and hole of 0GAME_FIELD.
const InterfacePicture& interface_picture(const std::string& name) {
    for (const InterfacePicture& picture : kInterfacePictures)
        if (name == picture.name) return picture;
    return kInterfacePictures.front();
}

EntryData frame_bitmap(std::string name) {
    // A button: bronze, lit along its top and left edges and dark along the
    // others, round its black face.
    ByteVec pixels;
    pixels.reserve(std::size_t{kFrameWidth} * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const bool face = x >= kFrameBorder && x < kFrameWidth - kFrameBorder &&
                              y >= kFrameBorder && y < kFrameHeight - kFrameBorder;
            const bool lit = x == 0 || y == 0;
            const bool dark = x == kFrameWidth - 1 || y == kFrameHeight - 1;
            // The order of the tests settles the corners. The face lies clear of the edges, and
            // lit is tested before dark, so the top right pixel (39, 0) and the bottom left pixel
            // (0, 29) are both lit. With a border of 4 the face covers x 4 to 35 and y 4 to 25.
            pixels.push_back(face ? 0 : lit ? kButtonLit : dark ? kButtonDark : kButtonBody);
        }
    return bitmap_entry(std::move(name),
                        {.width = kFrameWidth,
                         .height = kFrameHeight,
                         .colours = frame_colours(),
                         .pixels = pixels},
                        false);
}

EntryData frame_bitmap(std::string name, std::uint16_t width, std::uint16_t height, FrameHole hole,
                       std::uint8_t rim, bool compressed) {
    // Without a hole the rim runs just inside the edge, so that the corner
    // pixel stays the body's colour either way.
    const bool holed = hole.width != 0 && hole.height != 0;
    // The rectangle is half-open, x0 to x1 - 1 and y0 to y1 - 1. The bounds are signed because the
    // rim may reach past the picture: the hole of 0BKGND_LMAPA starts at y = 2, so a rim of 3
    // starts at -1 and is cut off by the edge.
    const int x0 = holed ? hole.x : 2, y0 = holed ? hole.y : 2;
    const int x1 = holed ? hole.x + hole.width : width - 2;
    const int y1 = holed ? hole.y + hole.height : height - 2;
    ByteVec pixels;
    pixels.reserve(std::size_t{width} * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool near = x >= x0 - rim && x < x1 + rim && y >= y0 - rim && y < y1 + rim;
            // With a hole the rim grows outwards from it, and the hole is tested first so that it
            // stays index 0. Without one the rim grows inwards from the rectangle: for
            // 0GAME_BKMONEY, 106 wide with a rim of 3, its upright bars are x 2 to 4 and 101 to
            // 103. A rim of 0 draws none in either case.
            if (holed)
                pixels.push_back(inside ? 0 : near ? kFrameRim : kFrameBody);
            else
                pixels.push_back(
                    inside && !(x >= x0 + rim && x < x1 - rim && y >= y0 + rim && y < y1 - rim)
                        ? kFrameRim
                        : kFrameBody);
        }
    return bitmap_entry(
        std::move(name),
        {.width = width, .height = height, .colours = frame_colours(), .pixels = pixels},
        compressed);
}

// Returns ten entries, the background and then three pictures for each of the three button series.
std::vector<EntryData> message_box_entries() {
    std::vector<EntryData> entries;
    {
        Drawing d(kMessageWidth, kMessageHeight);
        const auto w = static_cast<float>(kMessageWidth), h = static_cast<float>(kMessageHeight);
        // Each rectangle covers the middle of the one before, so the order matters: two pixels of
        // rim and two of wood stay visible round the face, and the one-pixel line at y = 146 goes
        // on last.
        d.rect(0, 0, w, h, kFrameRim);
        d.rect(2, 2, w - 4, h - 4, shade(Ramp::Wood, 1));
        d.rect(4, 4, w - 8, h - 8, kMessageFace);
        d.rect(4, 146, w - 8, 1, shade(Ramp::Gold, 6));
        entries.push_back(bitmap_entry("MESS_BKGND", {.width = kMessageWidth,
                                                      .height = kMessageHeight,
                                                      .colours = frame_colours(),
                                                      .pixels = d.indices()}));
    }
    for (const char* series : {"MESS_BUT01", "MESS_BUT11", "MESS_BUT12"}) {
        // The number is appended in two digits, so the first series gives MESS_BUT0100,
        // MESS_BUT0101 and MESS_BUT0102.
        for (unsigned n = 0; n < 3; ++n) {
            // Picture 1 is the button held down: its light and dark edges swap.
            const bool down = n == 1;
            Drawing d(kMessageButtonWidth, kMessageButtonHeight);
            const auto w = static_cast<float>(kMessageButtonWidth);
            const auto h = static_cast<float>(kMessageButtonHeight);
            // The first rectangle survives as the top row and left column, the second as the right
            // column and bottom row below and beside them, and the third fills what lies within.
            // Drawn in another order, the edges would be painted over.
            d.rect(0, 0, w, h, down ? kButtonDark : kButtonLit);
            d.rect(1, 1, w - 1, h - 1, down ? kButtonLit : kButtonDark);
            d.rect(1, 1, w - 2, h - 2, down ? shade(Ramp::Gold, 3) : kButtonBody);
            entries.push_back(
                bitmap_entry(fmt::format("{}{:02}", series, n), {.width = kMessageButtonWidth,
                                                                 .height = kMessageButtonHeight,
                                                                 .colours = frame_colours(),
                                                                 .pixels = d.indices()}));
        }
    }
    return entries;
}

// The two glyph records are the same however many atlases are asked for, and the stored atlas
// count follows the vector's size.
EntryData interface_font(std::string name, std::size_t atlases) {
    FontSpec font{.transparent_index = 0,
                  .header_word = 7,
                  .glyphs = {{.x = 0, .y = 0, .width = 5, .height = 7, .code = 'A'},
                             {.x = 5, .y = 0, .width = 6, .height = 7, .code = 'B'}}};
    // Each atlas has its own ink, 10 for the first, 11 for the second and so on, so a pixel's
    // index tells which atlas it came from.
    for (std::size_t a = 0; a < atlases; ++a)
        font.atlases.push_back(glyph_atlas(static_cast<std::uint8_t>(10 + a)));
    return font_entry(std::move(name), font);
}

std::vector<EntryData> interface_entries() {
    std::vector<EntryData> entries;
    // The name must be one of kInterfacePictures, as the size and hole come from that table while
    // the entry keeps the name given here.
    const auto big = [](const char* name) {
        const InterfacePicture& p = interface_picture(name);
        return frame_bitmap(name, p.width, p.height, p.hole, 3, true);
    };
    for (const char* name : {"0GAME_FIELD", "0GAME_FIELD_FS", "0BKGND_LMAPA", "0COBJ_BKMAIN",
                             "0GAME_BKMONEY", "0GAME_MEDIT", "0GAME_MEDIT_FS", "0GAME_CTRLBAR"})
        entries.push_back(big(name));
    entries.push_back(interface_font("NUMBER_FONT"));
    entries.push_back(big("0GAME_ROSEWIND"));
    entries.push_back(interface_font("MONEY_FONT"));
    entries.push_back(interface_font("FISH_FONT"));
    entries.push_back(interface_font("BUT_FONT"));
    // Optional: three of the 24 wind arrows, two of the six special buttons.
    for (const char* name : {"GAME_WIND_00", "GAME_WIND_05", "GAME_WIND_23", "CBUT_SPEC_01",
                             "CBUT_SPEC_05", "0COBJ_BKSMSLOT"})
        entries.push_back(frame_bitmap(name));
    entries.push_back(interface_font("MESS_FONT", 1));
    for (EntryData& entry : message_box_entries())
        entries.push_back(std::move(entry));
    // The money counter's three frames; the second is missing and left out.
    entries.push_back(sequence_entry("GAME_MONEY", "GAME_MONEY", 3));
    for (const char* name : {"GAME_MONEY00", "GAME_MONEY02"}) {
        // The box fills the whole 8 × 8 frame, so the indices and the mask need 64 values each.
        // All are opaque and of index 7.
        SpritePicture frame;
        frame.header.frame_width = 8;
        frame.header.frame_height = 8;
        frame.header.box_width = 8;
        frame.header.box_height = 8;
        frame.pixels.assign(64, 7);
        frame.mask.assign(64, 1);
        entries.push_back(sprite_entry(name, frame));
    }
    // A run of two end buttons, the group panel's back, two button frames.
    for (const char* name : {"0CLOAD_END00", "0CLOAD_END01", "0CGRP_BKG", "CBUT_STOP_00",
                             "CBUT_STOP_01", "CBUT_STOP_03"})
        entries.push_back(frame_bitmap(name));
    // The side panels: a font set by its plain name, a quit button of two
    // states (the second by its prefixed name), and the trigger box by its
    // plain name only.
    entries.push_back(interface_font("INT_FONT"));
    for (const char* name : {"CFILE_QUIT00", "0CFILE_QUIT01", "TRIGGER_BKGND"})
        entries.push_back(frame_bitmap(name));
    // Atlases 1 to 3 load; the run stops at atlas 4.
    entries.push_back(interface_font("0SYSTEM_FONT", 4));
    return entries;
}

} // namespace saltmarch::test
