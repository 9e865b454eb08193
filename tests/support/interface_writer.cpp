#include "tests/support/interface_writer.hpp"

#include "tests/support/anim_writer.hpp"
#include "tests/support/image_writer.hpp"

#include <fmt/format.h>

namespace saltmarch::test {

namespace {

std::vector<Rgb> frame_colours() {
    std::vector<Rgb> colours(256);
    for (std::size_t i = 1; i < colours.size(); ++i)
        colours[i] = {static_cast<std::uint8_t>(i), 40, static_cast<std::uint8_t>(255 - i)};
    return colours;
}

ByteVec glyph_atlas(std::uint8_t ink) {
    constexpr std::uint16_t width = 12;
    constexpr std::uint16_t height = 7;
    ByteVec pixels(std::size_t{width} * height, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (i % 3 != 0) pixels[i] = ink;
    return write_bitmap(
        {.width = width, .height = height, .colours = frame_colours(), .pixels = pixels});
}

} // namespace

const InterfacePicture& interface_picture(const std::string& name) {
    for (const InterfacePicture& picture : kInterfacePictures)
        if (name == picture.name) return picture;
    return kInterfacePictures.front();
}

EntryData frame_bitmap(std::string name) {
    return frame_bitmap(std::move(name), kFrameWidth, kFrameHeight,
                        {kFrameBorder, kFrameBorder, kFrameWidth - 2 * kFrameBorder,
                         kFrameHeight - 2 * kFrameBorder},
                        0, false);
}

EntryData frame_bitmap(std::string name, std::uint16_t width, std::uint16_t height, FrameHole hole,
                       std::uint8_t rim, bool compressed) {
    // Without a hole the rim runs just inside the edge, so that the corner
    // pixel stays the body's colour either way.
    const bool holed = hole.width != 0 && hole.height != 0;
    const int x0 = holed ? hole.x : 2, y0 = holed ? hole.y : 2;
    const int x1 = holed ? hole.x + hole.width : width - 2;
    const int y1 = holed ? hole.y + hole.height : height - 2;
    ByteVec pixels;
    pixels.reserve(std::size_t{width} * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool near = x >= x0 - rim && x < x1 + rim && y >= y0 - rim && y < y1 + rim;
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

EntryData interface_font(std::string name, std::size_t atlases) {
    FontSpec font{.transparent_index = 0,
                  .header_word = 7,
                  .glyphs = {{.x = 0, .y = 0, .width = 5, .height = 7, .code = 'A'},
                             {.x = 5, .y = 0, .width = 6, .height = 7, .code = 'B'}}};
    for (std::size_t a = 0; a < atlases; ++a)
        font.atlases.push_back(glyph_atlas(static_cast<std::uint8_t>(10 + a)));
    return font_entry(std::move(name), font);
}

std::vector<EntryData> interface_entries() {
    std::vector<EntryData> entries;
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
    // The money counter's three frames; the second is missing and left out.
    entries.push_back(sequence_entry("GAME_MONEY", "GAME_MONEY", 3));
    for (const char* name : {"GAME_MONEY00", "GAME_MONEY02"}) {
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
