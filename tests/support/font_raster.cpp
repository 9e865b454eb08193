/*
 * Draws one DejaVu face through FreeType into a one-bit atlas, then turns that atlas into stored
 * font entries. `raster_font` draws and measures the characters first, lays their cells out in
 * rows, and only then copies the ink, because the atlas height is known only after the last cell
 * has its place. `raster_font_entry` uses the same ink mask again for each colouring. A FreeType
 * error leaves through `fail` as an exception, and the owning pointers release what was opened
 * before it.
 */
#include "tests/support/font_raster.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace saltmarch::test {

namespace {

constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr std::uint16_t kAtlasWidth = 512;

struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

[[noreturn]] void fail(const std::string& what, FT_Error error) {
    throw std::runtime_error(
        fmt::format("{} (FreeType error {}; the fonts come from fonts-dejavu-core)", what, error));
}

// A glyph drawn: its advance and its pixels placed against the pen and the
// baseline.
struct Drawn {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bits{}; // width × rows, 1 ink
};

Drawn draw_glyph(FT_Face face, FT_UInt index) {
    // The slot belongs to the face and is overwritten by the next load, so the pixels are copied
    // into `Drawn` before returning.
    if (const FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
        fail("loading a glyph", e);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives the advance in 1/64 pixels; adding 32 before the shift rounds to the nearest
    // pixel, so 8.5 pixels (544) become 576 >> 6 = 9.
    Drawn d{.advance = static_cast<int>((slot->advance.x + 32) >> 6),
            .left = slot->bitmap_left,
            .top = slot->bitmap_top,
            .width = static_cast<int>(bitmap.width),
            .rows = static_cast<int>(bitmap.rows)};
    d.bits.assign(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.rows), 0);
    for (int r = 0; r < d.rows; ++r) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        for (int c = 0; c < d.width; ++c) {
            // One-bit rows keep the leftmost pixel in the highest bit: column 10 is in byte 1,
            // shifted right by 5.
            const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((row[c / 8] >> (7 - c % 8)) & 1) != 0
                                : row[c] >= 128;
            d.bits[static_cast<std::size_t>(r * d.width + c)] = on ? 1 : 0;
        }
    }
    return d;
}

} // namespace

std::string type_face_file(TypeFace face) {
    switch (face) {
    case TypeFace::Sans:
        return std::string(kFolder) + "DejaVuSans.ttf";
    case TypeFace::SansBold:
        return std::string(kFolder) + "DejaVuSans-Bold.ttf";
    case TypeFace::Mono:
        return std::string(kFolder) + "DejaVuSansMono.ttf";
    case TypeFace::MonoBold:
        return std::string(kFolder) + "DejaVuSansMono-Bold.ttf";
    }
    return {};
}

RasterFont raster_font(TypeFace type_face, unsigned pixel_size) {
    FT_Library raw_library = nullptr;
    if (const FT_Error e = FT_Init_FreeType(&raw_library)) fail("starting FreeType", e);
    // Declared before the face so that it is destroyed after it: FT_Done_FreeType also destroys
    // the library's faces, and a later FT_Done_Face would touch freed memory.
    const std::unique_ptr<FT_LibraryRec_, LibraryDone> library(raw_library);
    const std::string path = type_face_file(type_face);
    FT_Face raw_face = nullptr;
    if (const FT_Error e = FT_New_Face(library.get(), path.c_str(), 0, &raw_face))
        fail(fmt::format("opening {}", path), e);
    const std::unique_ptr<FT_FaceRec_, FaceDone> face(raw_face);
    if (const FT_Error e = FT_Set_Pixel_Sizes(face.get(), 0, pixel_size))
        fail(fmt::format("sizing {} at {} pixels", path, pixel_size), e);

    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline. The shift rounds down before the sign is
    // turned, so -150 becomes -3 and then 3 whole rows.
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    RasterFont out;
    out.line_height = static_cast<std::uint16_t>(ascender + descender);

    struct Placed {
        std::uint16_t code;
        Drawn drawn;
        int cell;
    };
    std::vector<Placed> placed;
    // The counter is 16 bits wide because an 8-bit one would wrap after 255 and never end the
    // loop.
    for (std::uint16_t code = 32; code <= 255; ++code) {
        // The C1 controls have no picture in any face.
        if (code >= 127 && code < 160) continue;
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        if (index == 0) continue;
        Drawn drawn = draw_glyph(face.get(), index);
        // A glyph that reaches left of its pen starts at the cell's edge.
        const int shift = std::max(0, -drawn.left);
        // With left -2, width 7 and advance 6, the shift is 2, the ink ends at 7 and the cell is
        // max(1, 5, 7) = 7, so ink wider than the advance is kept whole.
        const int ink_right = drawn.left + shift + drawn.width;
        const int cell = std::max({1, drawn.advance - 1, code == ' ' ? 1 : ink_right});
        placed.push_back({code, std::move(drawn), cell});
    }

    // Rows of cells, each as high as a line.
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0;
    for (const Placed& p : placed) {
        // A cell may end exactly at the edge: 505 + 7 = 512 stays in the row, 506 + 7 starts the
        // next. `at` runs index for index with `placed`.
        if (x + p.cell > kAtlasWidth) {
            x = 0;
            y += out.line_height;
        }
        at.emplace_back(x, y);
        x += p.cell;
    }
    out.atlas_width = kAtlasWidth;
    out.atlas_height = static_cast<std::uint16_t>(y + out.line_height);
    out.ink.assign(std::size_t{out.atlas_width} * out.atlas_height, 0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const auto [cx, cy] = at[i];
        const int shift = std::max(0, -p.drawn.left);
        for (int r = 0; r < p.drawn.rows; ++r) {
            // The baseline lies `ascender` rows below the cell's top, and `top` counts upwards
            // from it: ascender 12 and top 9 put the first bitmap row 3 rows down. Rows outside
            // the line are dropped, or they would land in the cells above or below.
            const int py = cy + ascender - p.drawn.top + r;
            if (py < cy || py >= cy + out.line_height) continue;
            for (int c = 0; c < p.drawn.width; ++c) {
                const int px = p.drawn.left + shift + c;
                if (px < 0 || px >= p.cell) continue;
                if (p.drawn.bits[static_cast<std::size_t>(r * p.drawn.width + c)] != 0)
                    out.ink[static_cast<std::size_t>(py) * out.atlas_width +
                            static_cast<std::size_t>(cx + px)] = 1;
            }
        }
        out.glyphs.push_back({.x = static_cast<std::uint16_t>(cx),
                              .y = static_cast<std::uint16_t>(cy),
                              .width = static_cast<std::uint16_t>(p.cell),
                              .height = out.line_height,
                              .code = p.code});
    }
    return out;
}

EntryData raster_font_entry(std::string name, const RasterFont& font,
                            const std::vector<AtlasInk>& atlases, std::uint16_t height) {
    FontSpec written{.transparent_index = 0, .header_word = height, .glyphs = font.glyphs};
    const std::size_t w = font.atlas_width;
    // A shadow stays inside its own cell: no pixel takes it from the cell on
    // its left or the row of cells above.
    std::vector<std::uint8_t> cell_edge(font.ink.size(), 0);
    // Bit 1 marks a cell's left column and bit 2 its top row; the corner carries both. The bounds
    // tests skip any part of a record that lies outside the atlas.
    for (const GlyphRecord& g : font.glyphs)
        for (std::size_t r = 0; r < g.height; ++r) {
            const std::size_t row = (std::size_t{g.y} + r) * w;
            if (row + g.x < cell_edge.size()) cell_edge[row + g.x] |= 1;
            if (r == 0)
                for (std::size_t c = 0; c < g.width && row + g.x + c < cell_edge.size(); ++c)
                    cell_edge[row + g.x + c] |= 2;
        }
    for (const AtlasInk& colouring : atlases) {
        ByteVec pixels(font.ink.size(), 0);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Ink is settled first and the neighbours are read from `font.ink`, not from `pixels`,
            // so a shadow never covers ink or casts a further shadow.
            if (font.ink[i] != 0) {
                pixels[i] = colouring.ink;
                continue;
            }
            if (!colouring.shadow) continue;
            const bool left_ink = (cell_edge[i] & 1) == 0 && i > 0 && font.ink[i - 1] != 0;
            const bool above_ink = (cell_edge[i] & 2) == 0 && i >= w && font.ink[i - w] != 0;
            if (left_ink || above_ink) pixels[i] = *colouring.shadow;
        }
        // A negative height marks the rows as stored top first, which is the order `ink` already
        // has.
        written.atlases.push_back(
            write_bitmap({.width = font.atlas_width,
                          .height = -static_cast<std::int32_t>(font.atlas_height),
                          .colours = colouring.colours,
                          .pixels = std::move(pixels)}));
    }
    return font_entry(std::move(name), written, true);
}

std::uint8_t nearest_colour(const std::vector<Rgb>& colours, Rgb wanted) {
    const auto distance = [&](const Rgb& c) {
        const int r = c.red - wanted.red, g = c.green - wanted.green, b = c.blue - wanted.blue;
        return r * r + g * g + b * b;
    };
    // A table of one entry or none gives 0. The scan stops at 256 entries because the result has
    // to fit in a byte.
    std::size_t best = colours.size() > 1 ? 1 : 0;
    for (std::size_t i = 1; i < colours.size() && i < 256; ++i)
        if (distance(colours[i]) < distance(colours[best])) best = i;
    return static_cast<std::uint8_t>(best);
}

} // namespace saltmarch::test
