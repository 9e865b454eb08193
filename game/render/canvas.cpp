/*
 * Writes pixels into 0RGB canvases in three ways: a scaled copy of an image rectangle, a per-pixel
 * rule for map sprites, and the replay of a recorded layer. The blit darkens shadows by
 * arithmetic, whereas the map rule turns the background into a palette index, passes it through a
 * shadow or shade table and writes the colour found there. Those lookups share the cache in
 * MapColours, which must be emptied when the palette changes. A layer is recorded by drawing over
 * a white and a black canvas and comparing the two, then laid on canvases of the same size.
 */
#include "game/render/canvas.hpp"

#include "game/assets/image.hpp"
#include "game/render/pixel_layer.hpp"
#include "game/render/pixel_runs.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace saltmarch {

namespace {

// Float to unsigned canvas coordinate: rounded half away from zero,
// negative to 0, beyond the range its top.
std::int64_t rounded_coordinate(float value) {
    // The clamp is done in 64 bits, so a corner at −3.2 becomes 0 and the callers can compare and
    // subtract edges without wrapping.
    return std::clamp<std::int64_t>(round_half_away<std::int64_t>(value), 0,
                                    std::numeric_limits<std::uint32_t>::max());
}

// The source index under a destination pixel centre, kept inside 0 … n − 1.
std::uint32_t sample(std::int64_t destination, float origin, float scale, std::uint32_t n) {
    // Adding 0.5 takes the middle of the destination pixel: with origin 10 and scale 2, pixel 13
    // gives 3.5 / 2 = 1.75, so source index 1. The scale must be positive here; draw_image_rect
    // returns before sampling when a zero or negative scale leaves no area.
    float q = std::floor((static_cast<float>(destination) + 0.5F - origin) / scale);
    std::int64_t i = saturating_cast<std::int64_t>(q);
    if (i < 0) i = 0;
    // A centre can land exactly on the far edge: with origin 0.5, scale 1 and one source pixel,
    // destination 1 gives index 1, which is cut to 0. n must be at least 1, because n − 1 is
    // unsigned and would wrap for 0.
    return static_cast<std::uint32_t>(std::min<std::int64_t>(i, n - 1));
}

// The first sixteen entries of each shade row as designed; the rest is
// worked out from the palette.
constexpr std::array<std::array<std::uint8_t, 16>, 7> shade_heads{{
    {0, 38, 38, 37, 38, 38, 38, 1, 173, 253, 253, 4, 6, 6, 29, 216},
    {0, 38, 38, 1, 38, 37, 37, 1, 173, 253, 3, 5, 6, 177, 29, 216},
    {0, 38, 38, 1, 37, 1, 1, 1, 2, 3, 3, 6, 7, 177, 144, 215},
    {0, 38, 38, 1, 1, 1, 1, 173, 4, 3, 5, 7, 177, 144, 28, 215},
    {0, 38, 38, 1, 1, 1, 1, 173, 4, 3, 5, 7, 177, 144, 28, 215},
    {0, 38, 1, 253, 173, 173, 2, 4, 6, 7, 182, 8, 10, 11, 27, 213},
    {0, 38, 1, 172, 2, 2, 4, 5, 7, 182, 8, 10, 11, 12, 13, 15},
}};

// Interface colours and the animated range: never lightened.
constexpr std::array<std::uint8_t, 20> shade_fixed{
    0, 38, 39, 65, 190, 200, 203, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 247, 248, 254};

// Sixteen bytes hold 128 pixels at one bit each, so rows that take 16 bytes alternate between the
// two patterns and form a checkerboard of 128 rows before the mask repeats.
std::array<std::uint8_t, 2048> make_stipple() {
    std::array<std::uint8_t, 2048> mask{};
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = (i / 16) % 2 == 0 ? 0xAA : 0x55;
    return mask;
}

// The top byte is ignored. Differences are signed so that they may go below zero, and the largest
// sum, 3 × 255² = 195075, fits in 32 bits.
std::uint32_t squared_distance(std::uint32_t a, std::uint32_t b) {
    std::uint32_t sum = 0;
    for (int shift : {16, 8, 0}) {
        std::int32_t d = static_cast<std::int32_t>((a >> shift) & 0xFF) -
                         static_cast<std::int32_t>((b >> shift) & 0xFF);
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

// The index j ≠ i nearest colour i moved toward white by (8 − level) / 16,
// in sixteenths so the comparison is exact.
std::uint8_t lighter_index(const Palette& palette, std::size_t i, std::uint32_t level) {
    auto channels = [](Rgb c) { return std::array<std::int64_t, 3>{c.red, c.green, c.blue}; };
    std::array<std::int64_t, 3> from = channels(palette[i]);
    std::array<std::int64_t, 3> target{};
    // At level 1 a channel of 100 becomes 1600 + 155 × 7 = 2685 sixteenths, about 168; at level 7
    // it is 1755, about 110. Lower levels are therefore lighter. The level must not exceed 8,
    // since 8 − level is unsigned.
    for (std::size_t c = 0; c < 3; ++c)
        target[c] = 16 * from[c] + (255 - from[c]) * (8 - level);
    std::size_t best = i;
    std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t j = 0; j < palette.size(); ++j) {
        // Otherwise a slightly lightened colour could be its own nearest match and the shade would
        // change nothing.
        if (j == i) continue;
        std::array<std::int64_t, 3> to = channels(palette[j]);
        std::int64_t distance = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            std::int64_t d = 16 * to[c] - target[c];
            distance += d * d;
        }
        // Strictly less, so the lowest index wins a tie.
        if (distance < best_distance) {
            best_distance = distance;
            best = j;
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace

const std::array<std::uint8_t, 256> shadow_table{
    0,   120, 6,   182, 177, 8,   8,   10,  11,  184, 12,  13,  14,  142, 142, 141, // 0
    138, 21,  22,  23,  24,  24,  25,  25,  26,  136, 16,  14,  27,  27,  28,  29,  // 16
    30,  30,  31,  32,  120, 33,  34,  41,  42,  43,  43,  43,  46,  47,  48,  49,  // 32
    49,  50,  50,  53,  54,  55,  55,  56,  57,  57,  60,  78,  80,  63,  133, 213, // 48
    135, 67,  95,  95,  96,  98,  93,  162, 217, 131, 62,  76,  77,  16,  23,  24,  // 64
    24,  16,  84,  85,  86,  87,  88,  88,  57,  89,  92,  93,  94,  94,  136, 98,  // 80
    99,  100, 100, 100, 137, 162, 71,  71,  212, 151, 131, 61,  130, 128, 73,  107, // 96
    108, 109, 109, 110, 108, 108, 73,  122, 30,  167, 144, 146, 146, 129, 130, 217, // 112
    62,  216, 216, 133, 134, 81,  210, 81,  137, 138, 139, 139, 140, 140, 141, 13,  // 128
    27,  27,  215, 150, 215, 215, 211, 133, 209, 23,  80,  19,  153, 154, 152, 102, // 144
    70,  69,  136, 164, 164, 135, 64,  28,  144, 179, 179, 179, 169, 5,   127, 110, // 160
    111, 143, 12,  178, 178, 9,   184, 184, 13,  185, 185, 185, 185, 185, 185, 185, // 176
    183, 182, 195, 198, 56,  197, 197, 196, 199, 199, 43,  58,  193, 205, 206, 207, // 192
    207, 162, 15,  15,  134, 15,  133, 211, 211, 63,  212, 165, 132, 212, 212, 151, // 208
    149, 149, 222, 130, 223, 129, 106, 225, 224, 127, 127, 185, 185, 185, 185, 185, // 224
    240, 241, 242, 243, 244, 245, 78,  222, 222, 79,  23,  159, 159, 193, 190, 0,   // 240
};

const std::array<std::uint8_t, 2048> stipple_mask = make_stipple();

Canvas make_canvas(std::uint32_t width, std::uint32_t height) {
    return Canvas{
        .pixels = std::vector<std::uint32_t>(std::size_t{width} * height, 0U),
        .width = width,
        .height = height,
    };
}

SourceRect whole(const Image& image) {
    return SourceRect{.x = 0, .y = 0, .w = image.width, .h = image.height};
}

// Works from the destination: the canvas edges are found first, then each canvas pixel looks up
// its source pixel, so enlarging leaves no gaps and pixels beyond the canvas are not visited.
void draw_image_rect(Canvas& canvas, const Image& image, SourceRect source, float x, float y,
                     float scale) {
    if (!std::isfinite(scale)) scale = 1.0F;
    // A rectangle reaching beyond the image is cut to it.
    if (source.x >= image.width || source.y >= image.height) return;
    // The check above keeps these subtractions from wrapping. For an image 100 wide, x = 90 and w
    // = 20 leave 10 columns.
    std::uint32_t w = std::min(source.w, image.width - source.x);
    std::uint32_t h = std::min(source.h, image.height - source.y);
    if (w == 0 || h == 0 || image.pixels.size() < std::size_t{image.width} * image.height) return;

    // Only the loop bounds are clamped; sampling keeps the unrounded x and y. An image at x = −5
    // with scale 1 starts at canvas column 0 but reads source column 5, so it is cut at the edge
    // and not shifted.
    std::int64_t left = rounded_coordinate(x);
    std::int64_t top = rounded_coordinate(y);
    std::int64_t right =
        std::min<std::int64_t>(canvas.width, rounded_coordinate(x + static_cast<float>(w) * scale));
    std::int64_t bottom = std::min<std::int64_t>(
        canvas.height, rounded_coordinate(y + static_cast<float>(h) * scale));
    if (bottom <= top || right <= left) return;

    // The source columns are the same for each canvas row, so they are worked out once. The buffer
    // is kept per thread to reuse its memory, and every entry is overwritten before it is read.
    thread_local std::vector<std::uint32_t> columns;
    columns.resize(static_cast<std::size_t>(right - left));
    for (std::int64_t c = left; c < right; ++c) {
        columns[static_cast<std::size_t>(c - left)] = source.x + sample(c, x, scale, w);
    }
    // A row drawn without a transparent or shadow pixel does not depend on
    // what lay under it: the next row of the same source row is its copy.
    std::optional<std::size_t> plain_row;
    for (std::int64_t r = top; r < bottom; ++r) {
        const std::size_t row = std::size_t{source.y + sample(r, y, scale, h)} * image.width;
        std::uint32_t* out =
            canvas.pixels.data() + static_cast<std::size_t>(r) * canvas.width + left;
        // At scale 3 an opaque source row is drawn once and copied twice. A match means the canvas
        // row just above was written from this source row during this call, so there is a row to
        // copy from.
        if (plain_row == row) {
            std::copy(out - canvas.width, out - canvas.width + columns.size(), out);
            continue;
        }
        const StoredPixel* in = image.pixels.data() + row;
        bool plain = true;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::uint32_t v = in[columns[k]].raw();
            if (v == StoredPixel::transparent) {
                plain = false;
                continue;
            }
            if (v == kShadow) {
                plain = false;
                out[k] = darken(out[k]);
            } else {
                out[k] = v;
            }
        }
        // A single transparent or shadow pixel clears this, so the next canvas row is composed
        // over its own background.
        plain_row = plain ? std::optional{row} : std::nullopt;
    }
}

ShadeTables make_shade_tables(const Palette& palette) {
    ShadeTables tables{};
    for (std::uint32_t level = 1; level <= 7; ++level) {
        auto& row = tables[level - 1];
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = i < 16 ? shade_heads[level - 1][i] : lighter_index(palette, i, level);
        }
        // Comes after the row is filled, because it has to override the searched entries.
        for (std::uint8_t i : shade_fixed)
            row[i] = i;
    }
    // Levels 4 and 5 differ only at these two indices.
    for (std::size_t i = 16; i < 256; ++i) {
        // Index 4 is level 5 and index 3 is level 4. Their first sixteen entries are equal
        // already, so the copy starts at 16.
        if (i != 186 && i != 191) tables[4][i] = tables[3][i];
    }
    return tables;
}

// The cache does not record which palette filled it, so with another palette it would go on
// returning the old indices. A new colour costs one scan of the palette, later ones a single
// lookup.
std::uint8_t nearest_palette_index(NearestCache& cache, std::uint32_t colour,
                                   const FramePalette& palette) {
    if (!cache.filled) {
        cache.filled = true;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // emplace keeps an entry that is already there, so a colour occurring twice in the
            // palette maps to its lower index, as in the search below.
            cache.entries.emplace(palette[i], static_cast<std::uint8_t>(i));
        }
    }
    if (auto found = cache.entries.find(colour); found != cache.entries.end()) {
        return found->second;
    }
    std::size_t best = 0;
    std::uint32_t best_distance = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::uint32_t distance = squared_distance(colour, palette[i]);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    auto index = static_cast<std::uint8_t>(best);
    cache.entries.emplace(colour, index);
    return index;
}

void map_pixel(MapColours& colours, const SpriteOptions& options, std::uint32_t value,
               std::uint32_t source_row, std::uint32_t source_column, std::uint32_t& d) {
    // Shadow and shade values return before the stipple and recolour steps, so neither applies to
    // them. The shadow option turns any value into a shadow, and with lighting off the background
    // stays.
    if (options.shadow || value == kShadow) {
        if (colours.lighting) {
            // The background goes from colour to nearest index, through the table to another index
            // and back to a colour, so the result is a palette colour even when d was not one.
            d = colours.palette[shadow_table[nearest_palette_index(colours.nearest, d,
                                                                   colours.palette)]];
        }
        return;
    }
    if ((value & kShadeLevel) != 0) {
        std::uint32_t level = value & 0xFF;
        // Another level has no row: the background stays.
        if (colours.lighting && level >= 1 && level <= 7) {
            d = colours.palette[colours.shades[level - 1][nearest_palette_index(colours.nearest, d,
                                                                                colours.palette)]];
        }
        return;
    }
    if (options.stipple) {
        // Bits are read from the high end. With a width of 128, row 1, column 3 falls in byte 16,
        // 0x55, whose bit 4 is set, so the pixel is drawn; row 0, column 3 falls in byte 0, 0xAA,
        // where bit 4 is clear. The width is rounded up to whole bytes.
        std::uint64_t byte =
            std::uint64_t{source_row} * ((options.stipple_width + 7ULL) / 8) + source_column / 8;
        // The checkerboard goes on past the mask's end.
        if (((stipple_mask[byte % stipple_mask.size()] >> (7 - source_column % 8)) & 1) == 0) {
            return;
        }
    }
    if (options.recolour != nullptr && !options.recolour->empty()) {
        // The stored value is looked up before the palette is applied, and only once: a
        // replacement is not replaced again, but it may be a palette entry, which is resolved
        // below.
        if (auto found = options.recolour->find(value); found != options.recolour->end()) {
            value = found->second;
        }
    }
    d = (value & kPaletteEntry) != 0 ? colours.palette[value & 0xFF] : value;
}

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// How many darkenings take white to `colour`; none when no number does.
std::optional<std::uint32_t> darkenings_of(std::uint32_t colour) {
    std::uint32_t shade = kWhite;
    // Integer × 3/4 makes each non-zero byte smaller, so the loop ends: 255, 191, 143, 107 and so
    // on, reaching 0 after 17 steps. No shade repeats, so the count is unique; 0x8F8F8F gives 2.
    for (std::uint32_t k = 1; shade != 0; ++k) {
        shade = darken(shade);
        if (shade == colour) return k;
    }
    return std::nullopt;
}

} // namespace

// The callback runs twice and must do the same both times. It may replace pixels, darken them with
// darken or leave them alone; a pair of results that fits none of these fails the whole recording.
std::optional<PixelLayer> record_layer(std::uint32_t width, std::uint32_t height,
                                       const std::function<void(Canvas&)>& draw) {
    Canvas white{.pixels = std::vector<std::uint32_t>(std::size_t{width} * height, kWhite),
                 .width = width,
                 .height = height};
    Canvas black = make_canvas(width, height);
    draw(white);
    draw(black);
    // The callback gets the canvas by reference and could resize it, while the indexing below
    // relies on the agreed size.
    if (white.pixels.size() != std::size_t{width} * height ||
        black.pixels.size() != white.pixels.size() || white.width != width ||
        white.height != height || black.width != width || black.height != height)
        return std::nullopt;
    PixelLayer layer{.width = width, .height = height, .runs = {}, .values = {}};
    // Per pixel: 0 leaves it, 1 writes a value, k + 2 darkens it k times
    // (a darkening that ends in black on white ends in black everywhere, so
    // it is the value 0).
    constexpr std::uint32_t kLeft = 0;
    constexpr std::uint32_t kValue = 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Starting afresh in each row keeps a run from crossing a row end, which lay needs to find
        // its row and cut the hole.
        std::optional<PixelLayer::Run> run;
        std::uint32_t run_kind = kLeft;
        const auto close = [&] {
            if (run && run_kind != kLeft) layer.runs.push_back(*run);
            run.reset();
        };
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = std::size_t{y} * width + x;
            const std::uint32_t w = white.pixels[i];
            const std::uint32_t b = black.pixels[i];
            std::uint32_t kind = kValue;
            if (w != b) {
                // Darkening black leaves black, so another colour here that differs from the white
                // canvas is a mix with the background, which no run can express.
                if (b != 0) return std::nullopt;
                if (w == kWhite) {
                    kind = kLeft;
                } else {
                    const auto k = darkenings_of(w);
                    if (!k) return std::nullopt;
                    // Two darkenings turn white into 0x8F8F8F and leave black at 0, so the kind is
                    // 4.
                    kind = *k + 2;
                }
            }
            if (!run || kind != run_kind) {
                close();
                // Values are appended only while a value run is open, so its colours lie together
                // from this offset on: pixel at + n has values[value + n].
                run = PixelLayer::Run{.at = static_cast<std::uint32_t>(i),
                                      .length = 0,
                                      .darkenings = kind >= 2 ? kind - 2 : 0,
                                      .value = static_cast<std::uint32_t>(layer.values.size())};
                run_kind = kind;
            }
            ++run->length;
            if (kind == kValue) layer.values.push_back(b);
        }
        close();
    }
    return layer;
}

// Darkening runs read the canvas, so laying the same layer twice without redrawing the background
// darkens those pixels twice.
void lay(const PixelLayer& layer, Canvas& canvas, std::optional<PixelBox> left_out) {
    if (canvas.width != layer.width || canvas.height != layer.height ||
        canvas.pixels.size() != std::size_t{layer.width} * layer.height)
        return;
    std::uint32_t* out = canvas.pixels.data();
    // Pixels [at, at + length) of a run from its `skip`th on.
    const auto part = [&](const PixelLayer::Run& run, std::uint32_t at, std::uint32_t length) {
        const std::uint32_t skip = at - run.at;
        if (run.darkenings == 0) {
            copy_changed(layer.values.data() + run.value + skip, length, out + at);
            return;
        }
        for (std::uint32_t i = at; i < at + length; ++i) {
            std::uint32_t v = out[i];
            for (std::uint32_t k = 0; k < run.darkenings; ++k)
                v = darken(v);
            out[i] = v;
        }
    };
    const bool holed = left_out && left_out->x0 < left_out->x1 && left_out->y0 < left_out->y1;
    for (const PixelLayer::Run& run : layer.runs) {
        // A run lies within one row.
        const std::uint32_t row = run.at / layer.width;
        if (!holed || row < left_out->y0 || row >= left_out->y1) {
            part(run, run.at, run.length);
            continue;
        }
        const std::uint32_t start = row * layer.width;
        // Limiting the box to the layer's width keeps the hole from reaching into the next row.
        const std::uint32_t hole0 = start + std::min(left_out->x0, layer.width);
        const std::uint32_t hole1 = start + std::min(left_out->x1, layer.width);
        const std::uint32_t end = run.at + run.length;
        // With width 100, a run of 30 at 210 and a box from x 20 to 30, the hole is 220 to 230 and
        // the parts are 210 to 220 and 230 to 240. A run wholly inside the hole draws nothing.
        if (run.at < hole0) part(run, run.at, std::min(end, hole0) - run.at);
        if (end > hole1) {
            const std::uint32_t from = std::max(run.at, hole1);
            part(run, from, end - from);
        }
    }
}

} // namespace saltmarch
