/*
 * Paints the terrain, then the fog over it, and the outlines for a drag and a site. Each canvas
 * pixel centre is mapped back to a map coordinate, columns are gathered into runs of one 64-pixel
 * map cell, and rows are written run by run. Terrain that the coming fog will cover is left
 * unwritten, so draw_fog must follow with the same cells. With storage passed in, both layers note
 * their inputs on the first frame, record what they write on the second and afterwards lay the
 * recording, which follows palette changes without repeating the mapping.
 */
#include "game/render/map_layers.hpp"

#include "game/assets/fog_pictures.hpp"
#include "game/render/pixel_runs.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace saltmarch {

namespace {

// The map coordinate under each canvas column (or row) centre of the area.
void map_coordinates(std::vector<std::int32_t>& out, std::uint32_t n, float s, float camera) {
    // Pixel centres are used, not edges: at scale 2 and camera 10, columns 0, 1 and 2 give 10.25,
    // 10.75 and 11.25, so map columns 10, 10 and 11. At scale 0.5 the same columns give 11, 13 and
    // 15, skipping every second map pixel.
    out.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        out[i] = saturating_floor<std::int32_t>((static_cast<float>(i) + 0.5F) / s + camera);
    }
}

// The remainder of % takes the sign of a, so cells left of or above the map need lifting: -1 with
// b 3 gives -1 and then 2. b must be positive.
std::int64_t non_negative_mod(std::int64_t a, std::int64_t b) {
    std::int64_t m = a % b;
    return m < 0 ? m + b : m;
}

// A clip box in canvas pixels: the view rectangle cut to the canvas.
struct Clip {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0; // exclusive
    std::int64_t y1 = 0;
};

Clip clip_of(const Canvas& canvas, const ViewRect& rect) {
    ViewArea area = view_area(canvas, rect);
    return Clip{rect.x, rect.y, std::int64_t{rect.x} + area.width,
                std::int64_t{rect.y} + area.height};
}

// Both ends are included, unlike the clip's, hence the - 1 below. A row outside the clip is
// dropped rather than moved to its edge, so a side of a box beyond the view stays invisible.
void paint_row(Canvas& canvas, const Clip& clip, std::int64_t y, std::int64_t x0, std::int64_t x1,
               std::uint32_t colour) {
    if (y < clip.y0 || y >= clip.y1) return;
    x0 = std::max(x0, clip.x0);
    x1 = std::min(x1, clip.x1 - 1);
    for (std::int64_t x = x0; x <= x1; ++x) {
        canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
    }
}

void paint_column(Canvas& canvas, const Clip& clip, std::int64_t x, std::int64_t y0,
                  std::int64_t y1, std::uint32_t colour) {
    if (x < clip.x0 || x >= clip.x1) return;
    y0 = std::max(y0, clip.y0);
    y1 = std::min(y1, clip.y1 - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
        canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
    }
}

// The inside columns of the drawn area in runs of one map cell, each with
// its map cell column.
struct TerrainRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t cell = 0;
    // The bit of each column's place in its cell.
    std::uint64_t bits = 0;
};

// Row `row` of mask `index`; a mask the rows lack is clear.
std::uint64_t mask_row(std::span<const std::uint64_t> rows, std::uint8_t index, std::uint32_t row) {
    // Masks lie one after the other, 64 rows each: row 5 of mask 2 is entry 133.
    const std::size_t at = std::size_t{index} * 64 + row;
    return at < rows.size() ? rows[at] : 0;
}

// The fog's codes beyond its grids.
std::uint8_t code(std::span<const std::uint8_t> grid, std::size_t at) {
    return at < grid.size() ? grid[at] : 15;
}

// True when the row words were made for these masks: 64 per mask, of at most 256 since a mask
// index is one byte. Only the count is compared, not the content.
bool loaded_rows(const std::vector<MaskImage>& masks, const std::vector<std::uint64_t>& rows) {
    return rows.size() == std::min<std::size_t>(masks.size(), 256) * 64;
}

// The columns' side of the work, done once per call and shared by every row. The spans look into
// vectors of the caller.
struct TerrainArea {
    std::uint32_t width = 0; // canvas columns drawn
    std::uint32_t first = 0; // the inside columns: [first, end)
    std::uint32_t end = 0;
    // Each inside column one map pixel on from the last.
    bool consecutive = true;
    std::span<const std::int32_t> columns{};
    std::span<const TerrainRun> runs{};
};

// The rows of the terrain for either form of the picture, written from
// `base` on, `stride` pixels apart: `colour` turns a held pixel into what is
// written, its canvas colour or, recording, the value itself.
template <class Out, class Held, class Colour>
void terrain_rows(Out* base, std::size_t stride, const View& view, float s, const TerrainArea& area,
                  std::uint32_t rows, const Held* pixels, std::uint32_t tw, std::uint32_t th,
                  const FogCells* fog_after, const Held* sampled, Colour colour) {
    // Enlarged, a map row shows in several canvas rows one under the other:
    // each after the first copies the stretches of the one above. `above`
    // is the map row of the canvas row above, -1 for none.
    std::int64_t above = -1;
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::int32_t my =
            saturating_floor<std::int32_t>((static_cast<float>(r) + 0.5F) / s + view.y);
        Out* out = base + std::size_t{r} * stride;
        if (my < 0 || static_cast<std::uint32_t>(my) >= th) {
            std::fill(out, out + area.width, Out{kOffMapColour});
            // The row above now holds the off-map colour, so nothing may be copied from it.
            above = -1;
            continue;
        }
        // At scale 2 two canvas rows share a map row. They share the fog row too, so the row above
        // skipped the same runs and every stretch copied here was written there.
        const Out* copy = above == my ? out - stride : nullptr;
        above = my;
        std::fill(out, out + area.first, Out{kOffMapColour});
        const Held* row = pixels + std::size_t(my) * tw;
        const Held* sampled_row =
            sampled != nullptr ? sampled + std::size_t{r} * area.width : nullptr;
        if (copy == nullptr && sampled_row == nullptr && !area.consecutive &&
            area.first < area.end && r + 2 < rows) {
            // Shrunk, the rows drawn lie map rows apart and the processor
            // cannot guess them: the row two on is asked for across its
            // span while this one is drawn.
            const std::int32_t ahead =
                saturating_floor<std::int32_t>((static_cast<float>(r + 2) + 0.5F) / s + view.y);
            if (ahead >= 0 && static_cast<std::uint32_t>(ahead) < th) {
                const Held* next = pixels + std::size_t(ahead) * tw;
                constexpr std::int32_t line = 64 / sizeof(Held);
                for (std::int32_t c = area.columns[area.first]; c <= area.columns[area.end - 1];
                     c += line)
                    __builtin_prefetch(next + c);
                __builtin_prefetch(next + area.columns[area.end - 1]);
            }
        }
        // Shift and mask split a map row into cell and place: row 130 is cell 2, place 2.
        const auto cell_row = static_cast<std::uint32_t>(my >> 6);
        const auto in_cell = static_cast<std::uint32_t>(my & 63);
        // Cell rows the fog grid lacks are drawn in full.
        const bool fogged = fog_after != nullptr && cell_row < fog_after->height;
        // Without mask rows only wholly unseen cells can be skipped; partly covered ones are drawn
        // and overwritten by the fog.
        const bool masked = fogged && !fog_after->dark_rows.empty();
        for (const TerrainRun& run : area.runs) {
            if (fogged && run.cell < fog_after->width) {
                const std::size_t at = std::size_t{cell_row} * fog_after->width + run.cell;
                if (at < fog_after->dark.size()) {
                    const std::uint8_t d = fog_after->dark[at];
                    // draw_fog lays cloud over the whole of a cell with code 0.
                    if (d == 0) continue;
                    // The fog writes every pixel its masks cover, whatever
                    // lies under it.
                    const std::uint64_t covered =
                        masked
                            ? mask_row(fog_after->dark_rows, d, in_cell) |
                                  mask_row(fog_after->fog_rows, code(fog_after->fog, at), in_cell)
                            : 0;
                    // Skips the run only if each place it shows is covered. With places 10 and 11
                    // shown and only 10 covered the run is drawn, or place 11 would keep an old
                    // canvas pixel.
                    if ((run.bits & ~covered) == 0) continue;
                }
            }
            if (copy != nullptr) {
                std::copy_n(copy + run.begin, run.end - run.begin, out + run.begin);
            } else if (sampled_row != nullptr) {
                const Held* from = sampled_row + run.begin;
                put_run(out + run.begin, run.end - run.begin,
                        [&](std::uint32_t i) { return colour(from[i]); });
            } else if (area.consecutive) {
                // One map pixel per column: a straight run of the row. The
                // next map row is asked for meanwhile: it lies a picture
                // width on, beyond what the processor fetches ahead itself.
                const Held* from = row + area.columns[run.begin];
                if (std::int64_t{my} + 1 < std::int64_t{th}) {
                    constexpr std::uint32_t line = 64 / sizeof(Held);
                    for (std::uint32_t c = run.begin; c < run.end; c += line)
                        __builtin_prefetch(from + tw + (c - run.begin));
                }
                put_run(out + run.begin, run.end - run.begin,
                        [&](std::uint32_t i) { return colour(from[i]); });
            } else {
                const std::int32_t* columns = area.columns.data() + run.begin;
                put_run(out + run.begin, run.end - run.begin,
                        [&](std::uint32_t i) { return colour(row[columns[i]]); });
            }
        }
        std::fill(out + area.end, out + area.width, Out{kOffMapColour});
    }
}

} // namespace

// Draws the picture's rows straight to the canvas when nothing is kept. With a sample there are
// three stages: a changed key takes a new sample and draws from it, the next frame with the same
// key records spans, and later frames only lay them until the key or the fog changes. A changed
// palette alone needs no new recording, since sample and spans hold the picture's values and not
// canvas colours.
void draw_terrain(Canvas& canvas, const ViewRect& rect, const View& view,
                  const FramePalette& palette, const TerrainPicture& terrain,
                  const FogCells* fog_after, KeptTerrain kept) {
    const ViewArea area = view_area(canvas, rect);
    const float s = view_scale(view, rect);
    // A picture shorter than its size counts as outside.
    const std::uint32_t tw = terrain.width;
    // Whole rows actually held: 950 values at width 100 make 9 rows, even if a larger height is
    // stated. Zero width would divide by zero and gives no rows.
    const std::uint32_t th = tw == 0 ? 0
                                     : static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                           terrain.height, terrain.size() / tw));
    thread_local std::vector<std::int32_t> columns;
    map_coordinates(columns, area.width, s, view.x);
    // Map x grows with the column, so the inside columns are one run.
    auto inside = [tw](std::int32_t mx) { return mx >= 0 && static_cast<std::uint32_t>(mx) < tw; };
    // With no column inside, first and end both equal the width: no run is made and each row is
    // filled as off the map.
    const auto first = static_cast<std::uint32_t>(
        std::find_if(columns.begin(), columns.end(), inside) - columns.begin());
    const auto end =
        static_cast<std::uint32_t>(std::find_if(columns.begin() + first, columns.end(),
                                                [&](std::int32_t mx) { return !inside(mx); }) -
                                   columns.begin());
    bool consecutive = true;
    // Holds at scale 1, where map pixels follow each other singly; enlarging repeats columns and
    // shrinking skips them, and the first break ends the search.
    for (std::uint32_t c = first; c + 1 < end && consecutive; ++c) {
        consecutive = columns[c + 1] == columns[c] + 1;
    }
    // The inside columns in runs of one map cell: the fog to come covers
    // the unseen cells whole, so theirs are not read.
    thread_local std::vector<TerrainRun> runs;
    runs.clear();
    if (fog_after == nullptr && first < end) runs.push_back(TerrainRun{first, end, 0});
    for (std::uint32_t c = first; c < end && fog_after != nullptr;) {
        const auto cell = static_cast<std::uint32_t>(columns[c] >> 6);
        std::uint32_t e = c + 1;
        std::uint64_t bits = 0;
        // Enlarged, several columns set the same bit; shrunk, the places skipped stay clear and
        // need no cover.
        for (; e < end && static_cast<std::uint32_t>(columns[e] >> 6) == cell; ++e)
            bits |= std::uint64_t{1} << (columns[e] & 63);
        bits |= std::uint64_t{1} << (columns[c] & 63);
        runs.push_back(TerrainRun{c, e, cell, bits});
        c = e;
    }
    const TerrainArea drawn{.width = area.width,
                            .first = first,
                            .end = end,
                            .consecutive = consecutive,
                            .columns = columns,
                            .runs = runs};
    // The picture's table resolved once for the frame; the indexed form's
    // off-map pixels, kept as an index past the table, resolve to the
    // off-map colour.
    std::array<std::uint32_t, TerrainSample::kOffMapIndex + 1> table{};
    if (!terrain.is_wide) {
        for (std::size_t i = 0; i < terrain.values.size() && i < 256; ++i)
            table[i] = resolved_colour(terrain.values[i], palette);
        table[TerrainSample::kOffMapIndex] = kOffMapColour;
    }
    std::uint32_t* base = canvas.pixels.data() + std::size_t{rect.y} * canvas.width + rect.x;
    auto draw = [&]<class Held>(const Held* pixels, const Held* sampled) {
        if constexpr (std::is_same_v<Held, std::uint32_t>) {
            terrain_rows(base, canvas.width, view, s, drawn, area.height, pixels, tw, th, fog_after,
                         sampled,
                         [&palette](std::uint32_t v) { return resolved_colour(v, palette); });
        } else {
            terrain_rows(base, canvas.width, view, s, drawn, area.height, pixels, tw, th, fog_after,
                         sampled, [&table](std::uint8_t i) { return table[i]; });
        }
    };
    TerrainSample* sample = kept.sample;
    if (sample == nullptr) {
        if (terrain.is_wide)
            draw(terrain.wide.data(), static_cast<const std::uint32_t*>(nullptr));
        else
            draw(terrain.indices.data(), static_cast<const std::uint8_t*>(nullptr));
        return;
    }
    // All that decides which picture value falls on which canvas pixel. The picture is known by
    // its address and version, not compared by content, so pixels changed in place need a new
    // version. The view's place on the canvas is left out, since the sample counts from the view's
    // corner.
    const TerrainSample::Key key{.version = kept.version,
                                 .source = terrain.is_wide
                                               ? static_cast<const void*>(terrain.wide.data())
                                               : static_cast<const void*>(terrain.indices.data()),
                                 .picture_width = tw,
                                 .picture_height = th,
                                 .width = area.width,
                                 .height = area.height,
                                 .scale = s,
                                 .x = view.x,
                                 .y = view.y};
    if (sample->made != key) {
        // A camera that moved is drawn from the sample taken for it; the
        // spans wait for the camera to stay a frame.
        auto take = [&]<class Held>(std::vector<Held>& into, const Held* pixels) {
            // Pixels off the map stay zero here and are not read: terrain_rows fills them itself.
            into.assign(std::size_t{area.width} * area.height, Held{});
            for (std::uint32_t r = 0; r < area.height; ++r) {
                const std::int32_t my =
                    saturating_floor<std::int32_t>((static_cast<float>(r) + 0.5F) / s + view.y);
                if (my < 0 || static_cast<std::uint32_t>(my) >= th) continue;
                const Held* row = pixels + std::size_t(my) * tw;
                Held* to = into.data() + std::size_t{r} * area.width;
                if (consecutive && first < end) {
                    std::copy_n(row + columns[first], end - first, to + first);
                    continue;
                }
                for (std::uint32_t c = first; c < end; ++c)
                    to[c] = row[columns[c]];
            }
        };
        if (terrain.is_wide) {
            take(sample->wide, terrain.wide.data());
            sample->indices.clear();
            draw(terrain.wide.data(), sample->wide.data());
        } else {
            take(sample->indices, terrain.indices.data());
            sample->wide.clear();
            draw(terrain.indices.data(), sample->indices.data());
        }
        sample->made = key;
        // The spans belong to the former sample and must go with it, or the next frame would lay
        // the old view.
        sample->forget_spans();
        return;
    }
    if (!sample->spans_match(fog_after)) {
        // The values the rows write, recorded over a view of none.
        thread_local std::vector<std::uint64_t> recorded;
        // Every pixel begins as unwritten; what terrain_rows then skips for the fog stays so and
        // becomes a gap between spans.
        recorded.assign(std::size_t{area.width} * area.height, TerrainSample::kUnwritten);
        auto as_value = [](auto v) { return std::uint64_t{v}; };
        if (terrain.is_wide)
            terrain_rows(recorded.data(), area.width, view, s, drawn, area.height,
                         terrain.wide.data(), tw, th, fog_after, sample->wide.data(), as_value);
        else
            terrain_rows(recorded.data(), area.width, view, s, drawn, area.height,
                         terrain.indices.data(), tw, th, fog_after, sample->indices.data(),
                         as_value);
        sample->record(recorded, area.width, area.height, terrain.is_wide, fog_after);
    }
    // Needed in the recording frame too, as terrain_rows wrote to the scratch view and not to the
    // canvas.
    sample->lay(base, canvas.width, table.data(), palette);
}

// The sample's key is checked before by draw_terrain, so only the fog is left to compare: with or
// without, then its cells and mask rows.
bool TerrainSample::spans_match(const FogCells* fog_after) const {
    if (!spans_made_ || fogged_ != (fog_after != nullptr)) return false;
    if (fog_after == nullptr) return true;
    return fog_cells_.same_as(*fog_after, fog_after->dark_rows, fog_after->fog_rows);
}

// Turns the scratch view into rows of spans. Pixels left unwritten give no span, long stretches of
// one value become fills, and all the rest goes into listed spans whose values lie in one shared
// list, in order. A row equal to the one above adds no spans but refers to the same ones.
void TerrainSample::record(const std::vector<std::uint64_t>& view, std::uint32_t width,
                           std::uint32_t height, bool wide_form, const FogCells* fog_after) {
    wide_form_ = wide_form;
    fogged_ = fog_after != nullptr;
    if (fogged_)
        fog_cells_.keep(*fog_after, fog_after->dark_rows, fog_after->fog_rows);
    else
        fog_cells_ = KeptFogCells<std::uint64_t>{};
    rows_.clear();
    spans_.clear();
    listed_indices_.clear();
    listed_wide_.clear();
    // Values above 255 can't be indices; in the indexed form they stand for the off-map colour
    // that terrain_rows fills in.
    auto list = [&](std::uint64_t v) {
        if (wide_form_)
            listed_wide_.push_back(static_cast<std::uint32_t>(v));
        else
            listed_indices_.push_back(
                static_cast<std::uint16_t>(v > 255 ? std::uint64_t{kOffMapIndex} : v));
    };
    auto listed_size = [&] {
        return static_cast<std::uint32_t>(wide_form_ ? listed_wide_.size()
                                                     : listed_indices_.size());
    };
    // The value a fill writes: the indexed form's past its table are off
    // the map.
    auto fill_value = [&](std::uint64_t v) {
        return wide_form_ || v <= 255 ? static_cast<std::uint32_t>(v) : kOffMapIndex;
    };
    for (std::uint32_t r = 0; r < height; ++r) {
        const std::uint64_t* row = view.data() + std::size_t{r} * width;
        // The whole row must match, gaps included, because lay copies the listed spans from the
        // canvas row above.
        if (r > 0 && std::equal(row, row + width, row - width)) {
            Row same = rows_.back();
            same.as_above = true;
            rows_.push_back(same);
            continue;
        }
        Row worked{.first = static_cast<std::uint32_t>(spans_.size())};
        for (std::uint32_t c = 0; c < width;) {
            const std::uint64_t v = row[c];
            std::uint32_t e = c + 1;
            while (e < width && row[e] == v)
                ++e;
            if (v == kUnwritten) {
                c = e;
                continue;
            }
            if (e - c >= kShortestFill) {
                spans_.push_back(Span{
                    .column = c, .length = e - c, .value = fill_value(v), .kind = SpanKind::Fill});
                c = e;
                continue;
            }
            // Only a listed span that ends exactly at this column can grow; after a gap or a fill
            // a new one starts.
            Span* last = spans_.size() > worked.first ? &spans_.back() : nullptr;
            if (last == nullptr || last->kind != SpanKind::Listed ||
                last->column + last->length != c) {
                // Each list starts at an even place, so that its pairs do.
                if (!wide_form_ && listed_indices_.size() % 2 != 0) listed_indices_.push_back(0);
                // For a listed span value is its start in the list, not a colour. After five
                // indices one zero is added, and the next span starts at 6, which is pair 3.
                spans_.push_back(Span{
                    .column = c, .length = 0, .value = listed_size(), .kind = SpanKind::Listed});
                last = &spans_.back();
            }
            last->length += e - c;
            for (std::uint32_t i = c; i < e; ++i)
                list(row[i]);
            c = e;
        }
        worked.end = static_cast<std::uint32_t>(spans_.size());
        rows_.push_back(worked);
    }
    pair_lists();
    spans_made_ = true;
}

// Numbers the different listed indices in order of appearance and rewrites the list as pairs of
// those numbers, so that lay can write two pixels at a time. An empty alphabet tells lay to go
// index by index; that is so for the wide form and when there are too many different indices.
void TerrainSample::pair_lists() {
    alphabet_.clear();
    pairs_.clear();
    if (wide_form_) return;
    std::array<std::uint16_t, kOffMapIndex + 1> code{};
    std::array<bool, kOffMapIndex + 1> seen{};
    for (const std::uint16_t i : listed_indices_) {
        if (seen[i]) continue;
        // One more would pass the limit: pairing is given up altogether rather than in part.
        if (alphabet_.size() == kMostPaired) {
            alphabet_.clear();
            return;
        }
        seen[i] = true;
        code[i] = static_cast<std::uint16_t>(alphabet_.size());
        alphabet_.push_back(i);
    }
    const std::size_t k = alphabet_.size();
    pairs_.resize(listed_indices_.size() / 2);
    // A pair is a number in base k: with k 3, codes 2 and 1 give 2 * 3 + 1 = 7. Pairs are held in
    // 16 bits, so k must not pass 256.
    for (std::size_t p = 0; p < pairs_.size(); ++p)
        pairs_[p] = static_cast<std::uint16_t>(code[listed_indices_[2 * p]] * k +
                                               code[listed_indices_[2 * p + 1]]);
}

// Writes the recorded view with this frame's colours. base is the view's first pixel and stride
// the canvas width; pixels between spans are not touched and are left to the fog. Rows must go
// from top to bottom, since repeated rows copy from the canvas row above.
void TerrainSample::lay(std::uint32_t* base, std::size_t stride, const std::uint32_t* table,
                        const FramePalette& palette) const {
    auto colour = [&](std::uint32_t v) {
        return wide_form_ ? resolved_colour(v, palette) : table[v];
    };
    // Every pair of the listed indices resolved, the first pixel in the
    // lower word as the canvas holds it.
    const bool paired = !alphabet_.empty();
    thread_local std::vector<std::uint64_t> pair_colours;
    if (paired) {
        const std::size_t k = alphabet_.size();
        // Worked out again each call, because the table's colours may change with the palette.
        pair_colours.resize(k * k);
        for (std::size_t a = 0; a < k; ++a) {
            for (std::size_t b = 0; b < k; ++b) {
                const std::array<std::uint32_t, 2> two{table[alphabet_[a]], table[alphabet_[b]]};
                std::memcpy(&pair_colours[a * k + b], two.data(), sizeof two);
            }
        }
    }
    const std::uint64_t* pair_colour = pair_colours.data();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        std::uint32_t* out = base + r * stride;
        for (std::uint32_t k = row.first; k < row.end; ++k) {
            const Span& span = spans_[k];
            std::uint32_t* to = out + span.column;
            if (span.kind == SpanKind::Fill) {
                std::fill_n(to, span.length, colour(span.value));
            } else if (row.as_above) {
                // The same span was written one row up earlier in this call.
                std::copy_n(to - stride, span.length, to);
            } else if (wide_form_) {
                const std::uint32_t* from = listed_wide_.data() + span.value;
                put_run(to, span.length,
                        [&](std::uint32_t i) { return resolved_colour(from[i], palette); });
            } else if (paired) {
                // The start is even by record's padding, so halving it finds the pair exactly.
                const std::uint16_t* from = pairs_.data() + span.value / 2;
                const std::uint32_t n = span.length / 2;
                // Eight bytes per pair; copied with memcpy because an odd column can leave the
                // target only 4-byte aligned.
                for (std::uint32_t i = 0; i < n; ++i)
                    std::memcpy(to + 2 * i, pair_colour + from[i], sizeof(std::uint64_t));
                if (span.length % 2 != 0)
                    to[span.length - 1] = table[listed_indices_[span.value + span.length - 1]];
            } else {
                const std::uint16_t* from = listed_indices_.data() + span.value;
                put_run(to, span.length, [&](std::uint32_t i) { return table[from[i]]; });
            }
        }
    }
}

// Gives the terrain the finer skipping by mask only if both sets are ready. With either missing
// the cells go back as they came.
FogCells with_mask_rows(FogCells cells, const FogPictures& pictures) {
    if (loaded_rows(pictures.dark, pictures.dark_rows) &&
        loaded_rows(pictures.fog, pictures.fog_rows)) {
        cells.dark_rows = pictures.dark_rows;
        cells.fog_rows = pictures.fog_rows;
    }
    return cells;
}

// Lays cloud over cells of code 0 and everything off the map; in other cells the dark mask puts
// cloud, the fog mask black, and where neither is set the terrain stays. Without kept storage it
// writes to the canvas each time. With it, the first frame of new inputs notes them and draws, the
// second draws into a scratch view and records it, and later ones return early after laying the
// record.
void draw_fog(Canvas& canvas, const ViewRect& rect, const View& view, const FramePalette& palette,
              const FogCells& cells, const FogPictures& pictures, FogLayer* kept) {
    const ViewArea area = view_area(canvas, rect);
    const float s = view_scale(view, rect);
    const Image& cloud = pictures.cloud;
    // A cloud without size or with too few pixels is replaced by a single pixel of value 0, so the
    // indexing below needs no special case.
    const bool has_cloud = cloud.width > 0 && cloud.height > 0 &&
                           cloud.pixels.size() >= std::size_t{cloud.width} * cloud.height;
    // Whole map cells the cloud covers before it repeats: 128 pixels give 2; less than 64 still
    // counts as 1.
    const std::int64_t repeat_x = std::max<std::int64_t>(1, cloud.width / 64);
    const std::int64_t repeat_y = std::max<std::int64_t>(1, cloud.height / 64);
    // The cloud's values, and resolved once per call; transparent is black.
    thread_local std::vector<std::uint32_t> cloud_values;
    cloud_values.assign(has_cloud ? std::size_t{cloud.width} * cloud.height : 1, 0U);
    if (has_cloud) {
        for (std::size_t i = 0; i < cloud_values.size(); ++i)
            cloud_values[i] = cloud.pixels[i] ? *cloud.pixels[i] : 0U;
    }
    const std::uint32_t cloud_width = has_cloud ? cloud.width : 1;
    const std::uint32_t cloud_height = has_cloud ? cloud.height : 1;

    struct Axis {
        std::int64_t cell = 0;
        std::uint32_t in_cell = 0;
        std::uint32_t cloud = 0; // cloud column or row
        bool inside = false;
    };
    auto axis = [&](std::int32_t m, std::uint32_t cells_across, std::int64_t repeat,
                    std::uint32_t cloud_size) {
        Axis a{.cell = m >> 6, .in_cell = static_cast<std::uint32_t>(m & 63)};
        a.inside = m >= 0 && a.cell < cells_across;
        // Ties the cloud to the map, so it moves with the camera. With repeat 2, coordinate 200 is
        // cell 3, place 8, and 3 mod 2 = 1 gives cloud column 72.
        std::int64_t at = (m & 63) + 64 * non_negative_mod(a.cell, repeat);
        // Matters for a cloud narrower than a cell, where the place alone can pass its size.
        a.cloud = static_cast<std::uint32_t>(at % cloud_size);
        return a;
    };
    thread_local std::vector<std::int32_t> xs;
    thread_local std::vector<Axis> columns;
    map_coordinates(xs, area.width, s, view.x);
    columns.resize(area.width);
    for (std::uint32_t c = 0; c < area.width; ++c) {
        columns[c] = axis(xs[c], cells.width, repeat_x, cloud_width);
    }
    // The columns in runs of one cell. In a straight run the place in the
    // cell and the cloud column both go on one by one, as at scale 1: its
    // mask bits are one stretch of the mask row and its cloud one stretch
    // of a cloud row.
    // `bits` has the bit of each column's place in the cell.
    struct Run {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        bool straight = true;
        std::uint64_t bits = 0;
    };
    thread_local std::vector<Run> runs;
    runs.clear();
    for (std::uint32_t c = 0; c < area.width;) {
        Run run{.begin = c,
                .end = c + 1,
                .straight = true,
                .bits = std::uint64_t{1} << columns[c].in_cell};
        // Columns off the map have cell numbers of their own, so inside and outside never share a
        // run.
        while (run.end < area.width && columns[run.end].cell == columns[c].cell) {
            const Axis& before = columns[run.end - 1];
            const Axis& next = columns[run.end];
            // One repeated or skipped place, or a cloud that wraps inside the cell, ends the
            // straightness for good. A straight run has at most 64 columns, so its places fit a
            // mask word.
            run.straight = run.straight && next.in_cell == before.in_cell + 1 &&
                           next.cloud == before.cloud + 1;
            run.bits |= std::uint64_t{1} << next.in_cell;
            ++run.end;
        }
        runs.push_back(run);
        c = run.end;
    }
    // Loaded pictures bring their mask rows; pictures put together by hand
    // get theirs made here, each call.
    thread_local std::vector<std::uint64_t> made_dark;
    thread_local std::vector<std::uint64_t> made_fog;
    auto rows_of = [](const std::vector<MaskImage>& masks, const std::vector<std::uint64_t>& rows,
                      std::vector<std::uint64_t>& made) -> const std::vector<std::uint64_t>& {
        if (loaded_rows(masks, rows)) return rows;
        made = mask_rows(masks);
        return made;
    };
    const std::vector<std::uint64_t>& dark_rows =
        rows_of(pictures.dark, pictures.dark_rows, made_dark);
    const std::vector<std::uint64_t>& fog_rows = rows_of(pictures.fog, pictures.fog_rows, made_fog);
    // While the camera, the sight and the pictures stay, the fog is laid
    // from what it wrote last time; it is worked out again the second frame
    // they stay, so a scrolling view pays no more than drawing it.
    const bool same = kept != nullptr && kept->inputs_match(s, view, area, cells, dark_rows,
                                                            fog_rows, cloud_values, cloud_width);
    if (same && kept->built) {
        kept->lay(canvas, rect, palette);
        return;
    }
    if (kept != nullptr && !same) {
        kept->keep_inputs(s, view, area, cells, dark_rows, fog_rows, cloud_values, cloud_width);
    }
    // The fog writes nothing but black and the cloud's pixels. Building, it
    // is written into a scratch view first as 0 for black and 1 + the
    // cloud pixel's place, over a value it never writes.
    constexpr std::uint32_t unwritten = 0xFFFFFFFFU;
    // Tags run from 1 to the number of cloud pixels and must stay below the unwritten mark.
    const bool building = same && cloud_values.size() < unwritten - 1;
    thread_local std::vector<std::uint32_t> clouds;
    thread_local std::vector<std::uint32_t> scratch;
    if (building) {
        clouds.resize(cloud_values.size());
        for (std::size_t i = 0; i < clouds.size(); ++i)
            clouds[i] = static_cast<std::uint32_t>(i + 1);
        scratch.assign(std::size_t{area.width} * area.height, unwritten);
    } else {
        clouds.resize(cloud_values.size());
        for (std::size_t i = 0; i < clouds.size(); ++i)
            clouds[i] = resolved_colour(cloud_values[i], palette);
    }
    // The loops below don't know whether they write tags or colours: only the target and the
    // content of clouds differ.
    auto row_out = [&](std::uint32_t r) {
        return building ? scratch.data() + std::size_t{r} * area.width
                        : canvas.pixels.data() + std::size_t{rect.y + r} * canvas.width + rect.x;
    };
    // The cloud over the run, one stretch or column by column.
    auto cloud_over = [&](const Run& run, const std::uint32_t* cloud_row, std::uint32_t* out) {
        if (run.straight) {
            std::copy_n(cloud_row + columns[run.begin].cloud, run.end - run.begin, out + run.begin);
            return;
        }
        const Axis* across = columns.data() + run.begin;
        put_run(out + run.begin, run.end - run.begin,
                [&](std::uint32_t i) { return cloud_row[across[i].cloud]; });
    };
    for (std::uint32_t r = 0; r < area.height; ++r) {
        const Axis row =
            axis(saturating_floor<std::int32_t>((static_cast<float>(r) + 0.5F) / s + view.y),
                 cells.height, repeat_y, cloud_height);
        std::uint32_t* out = row_out(r);
        const std::uint32_t* cloud_row = clouds.data() + std::size_t{row.cloud} * cloud_width;
        if (!row.inside) {
            for (const Run& run : runs)
                cloud_over(run, cloud_row, out);
            continue;
        }
        const std::size_t row_base = static_cast<std::size_t>(row.cell) * cells.width;
        for (const Run& run : runs) {
            const Axis& first = columns[run.begin];
            const std::size_t at = row_base + static_cast<std::size_t>(first.cell);
            // A column beyond the map counts as code 0, and its place in the grid is not looked
            // up.
            const std::uint8_t d = first.inside ? code(cells.dark, at) : 0;
            if (d == 0) {
                cloud_over(run, cloud_row, out);
                continue;
            }
            // The masks' words for this row of the cell, one bit per place; codes missing from the
            // grid read as 15.
            const std::uint64_t dark = mask_row(dark_rows, d, row.in_cell);
            const std::uint64_t fog = mask_row(fog_rows, code(cells.fog, at), row.in_cell);
            if (!run.straight) {
                // The whole run under cloud, black or clear first.
                const std::uint64_t clouded = dark & run.bits;
                const std::uint64_t black = fog & run.bits & ~dark;
                if (clouded == run.bits) {
                    cloud_over(run, cloud_row, out);
                    continue;
                }
                if (black == run.bits) {
                    std::fill(out + run.begin, out + run.end, 0U);
                    continue;
                }
                if ((clouded | black) == 0) continue;
                for (std::uint32_t c = run.begin; c < run.end; ++c) {
                    const Axis& column = columns[c];
                    // Black first, so that cloud replaces it where both bits are set.
                    if (((fog >> column.in_cell) & 1) != 0) out[c] = 0;
                    if (((dark >> column.in_cell) & 1) != 0) out[c] = cloud_row[column.cloud];
                }
                continue;
            }
            // The run's bits, its first column at bit 0; the cloud wins
            // where both are set.
            const std::uint32_t n = run.end - run.begin;
            // One bit per column: 4 columns give 15. A shift by 64 is undefined, so a full cell is
            // handled apart.
            const std::uint64_t all = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
            // A run starting at place 60 moves bit 60 to bit 0, so bit i means column begin + i.
            const std::uint64_t clouded = (dark >> first.in_cell) & all;
            const std::uint64_t black = (fog >> first.in_cell) & all & ~clouded;
            std::uint32_t* to = out + run.begin;
            const std::uint32_t* from = cloud_row + first.cloud;
            if (clouded == all) {
                std::copy_n(from, n, to);
            } else if (black == all) {
                std::fill_n(to, n, 0U);
            } else {
                // m & (m - 1) clears the lowest set bit, so the loop runs once per black pixel and
                // leaves the clear ones alone.
                for (std::uint64_t m = black; m != 0; m &= m - 1)
                    to[std::countr_zero(m)] = 0;
                for (std::uint64_t m = clouded; m != 0; m &= m - 1) {
                    const int i = std::countr_zero(m);
                    to[i] = from[i];
                }
            }
        }
    }
    if (!building) return;
    kept->record(scratch, area.width, area.height, unwritten);
    // The canvas has not been written in the building frame; this does it.
    kept->lay(canvas, rect, palette);
}

// Compares numbers first and the long lists last. The palette is absent because lay follows it,
// and so is the rectangle's corner, as runs count from the view's own.
bool FogLayer::inputs_match(float scale, const View& view, const ViewArea& area,
                            const FogCells& cells, const std::vector<std::uint64_t>& dark_rows,
                            const std::vector<std::uint64_t>& fog_rows,
                            const std::vector<std::uint32_t>& cloud,
                            std::uint32_t cloud_width) const {
    return noted_ && scale_ == scale && x_ == view.x && y_ == view.y && width_ == area.width &&
           height_ == area.height && cloud_width_ == cloud_width &&
           cells_.same_as(cells, dark_rows, fog_rows) && cloud_ == cloud;
}

// Notes new inputs and drops everything made from the old ones. built stays false until record
// runs, so draw_fog can't lay an outdated view.
void FogLayer::keep_inputs(float scale, const View& view, const ViewArea& area,
                           const FogCells& cells, const std::vector<std::uint64_t>& dark_rows,
                           const std::vector<std::uint64_t>& fog_rows,
                           const std::vector<std::uint32_t>& cloud, std::uint32_t cloud_width) {
    noted_ = true;
    built = false;
    scale_ = scale;
    x_ = view.x;
    y_ = view.y;
    width_ = area.width;
    height_ = area.height;
    cloud_width_ = cloud_width;
    cells_.keep(cells, dark_rows, fog_rows);
    cloud_ = cloud;
    runs_.clear();
    places_.clear();
    spans_.clear();
    colours_.clear();
    resolved_made_ = false;
    coloured_ = false;
}

// Splits the scratch view into runs of black, of neighbouring cloud pixels and of loose cloud
// places, row by row and left to right. Tags are turned back into places by taking off 1.
// Unwritten pixels get no run, so lay leaves the terrain there as it is. join_runs then prepares
// the form that is laid.
void FogLayer::record(const std::vector<std::uint32_t>& view, std::uint32_t width,
                      std::uint32_t height, std::uint32_t unwritten) {
    runs_.clear();
    places_.clear();
    // Shorter stretches of the cloud go into the listed runs: a run costs
    // more than four places.
    constexpr std::uint32_t kShortest = 4;
    const std::uint32_t cloud_width = std::max<std::uint32_t>(cloud_width_, 1);
    // Whether the pixel after a cloud pixel of tag `t` is the next pixel of
    // the same cloud row.
    const auto follows = [cloud_width](std::uint32_t t, std::uint32_t next) {
        // Tag t is place t - 1, so a multiple of the width is the last pixel of a cloud row: at
        // width 128, tag 129 follows 128 in number but starts the next row.
        return next == t + 1 && t % cloud_width != 0;
    };
    for (std::uint32_t r = 0; r < height; ++r) {
        const std::uint32_t* row = view.data() + std::size_t{r} * width;
        for (std::uint32_t c = 0; c < width;) {
            const std::uint32_t v = row[c];
            if (v == unwritten) {
                ++c;
                continue;
            }
            std::uint32_t e = c + 1;
            if (v == 0) {
                while (e < width && row[e] == 0)
                    ++e;
                runs_.push_back(
                    Run{.row = r, .column = c, .length = e - c, .kind = RunKind::Black});
                c = e;
                continue;
            }
            while (e < width && row[e] != unwritten && row[e] != 0 && follows(row[e - 1], row[e]))
                ++e;
            if (e - c >= kShortest) {
                runs_.push_back(Run{.row = r,
                                    .column = c,
                                    .length = e - c,
                                    .value = v - 1,
                                    .kind = RunKind::Stretch});
            } else {
                Run* last = runs_.empty() ? nullptr : &runs_.back();
                if (last == nullptr || last->kind != RunKind::Listed || last->row != r ||
                    last->column + last->length != c) {
                    runs_.push_back(Run{.row = r,
                                        .column = c,
                                        .length = 0,
                                        .value = static_cast<std::uint32_t>(places_.size()),
                                        .kind = RunKind::Listed});
                    last = &runs_.back();
                }
                last->length += e - c;
                for (std::uint32_t i = c; i < e; ++i)
                    places_.push_back(row[i] - 1);
            }
            c = e;
        }
    }
    resolved_made_ = false;
    join_runs();
    built = true;
}

// Joins runs that touch into spans with one stretch of ready colours each, so lay copies more at
// once. Long black runs stay fills and take up no colours. The count gives each span its start:
// spans of 3 and 5 pixels start at 0 and 3, and the next at 8.
void FogLayer::join_runs() {
    spans_.clear();
    std::uint32_t colours = 0;
    for (const Run& run : runs_) {
        if (run.kind == RunKind::Black && run.length >= kLongBlack) {
            spans_.push_back(
                Span{.row = run.row, .column = run.column, .length = run.length, .colours = kFill});
            continue;
        }
        Span* last = spans_.empty() ? nullptr : &spans_.back();
        if (last == nullptr || last->colours == kFill || last->row != run.row ||
            last->column + last->length != run.column) {
            spans_.push_back(
                Span{.row = run.row, .column = run.column, .length = 0, .colours = colours});
            last = &spans_.back();
        }
        last->length += run.length;
        colours += run.length;
    }
    colours_.assign(colours, 0U);
    coloured_ = false;
}

// Fills colours_ from the runs and the cloud as resolved now. lay calls it when the colours were
// not yet made for these spans or the cloud's colours changed.
void FogLayer::colour_spans() {
    // The runs come in the order their spans were joined, and fill the
    // colours of the spans that are not fills one after the other.
    std::uint32_t* to = colours_.data();
    const std::uint32_t* cloud = resolved_cloud_.data();
    for (const Run& run : runs_) {
        // The same test as in join_runs; if they differed, all later colours would land in the
        // wrong span.
        if (run.kind == RunKind::Black && run.length >= kLongBlack) continue;
        switch (run.kind) {
        case RunKind::Black:
            std::fill_n(to, run.length, 0U);
            break;
        case RunKind::Stretch:
            std::copy_n(cloud + run.value, run.length, to);
            break;
        case RunKind::Listed: {
            const std::uint32_t* places = places_.data() + run.value;
            for (std::uint32_t i = 0; i < run.length; ++i)
                to[i] = cloud[places[i]];
            break;
        }
        }
        to += run.length;
    }
    coloured_with_ = resolved_cloud_;
    coloured_ = true;
}

// Writes the recorded fog to the canvas at rect in up to three steps: the cloud is resolved again
// if the palette changed, the spans are recoloured if that gave other colours, and then each span
// is written. No clipping is done here; the spans fit the area they were recorded for, which
// inputs_match compares.
void FogLayer::lay(Canvas& canvas, const ViewRect& rect, const FramePalette& palette) {
    bool resolved_again = false;
    // The flag is reset with new inputs, as the cloud may be another even under the same palette.
    if (!resolved_made_ || palette != resolved_with_) {
        resolved_cloud_.resize(cloud_.size());
        for (std::size_t i = 0; i < cloud_.size(); ++i)
            resolved_cloud_[i] = resolved_colour(cloud_[i], palette);
        resolved_with_ = palette;
        resolved_made_ = true;
        resolved_again = true;
    }
    // A palette step that leaves the cloud's colours as they were leaves
    // the spans' colours too.
    if (!coloured_ || (resolved_again && coloured_with_ != resolved_cloud_)) colour_spans();
    for (const Span& span : spans_) {
        std::uint32_t* out = canvas.pixels.data() + std::size_t{rect.y + span.row} * canvas.width +
                             rect.x + span.column;
        if (span.colours == kFill)
            std::fill_n(out, span.length, 0U);
        else
            copy_changed(colours_.data() + span.colours, span.length, out);
    }
}

// The corners are canvas positions and may come in any order, since a drag can go up or left. All
// four sides include their ends, and sides outside the view are dropped.
void draw_drag_rectangle(Canvas& canvas, const ViewRect& rect, float x0, float y0, float x1,
                         float y1) {
    const Clip clip = clip_of(canvas, rect);
    const auto left = saturating_cast<std::int64_t>(std::min(x0, x1));
    const auto right = saturating_cast<std::int64_t>(std::max(x0, x1));
    const auto top = saturating_cast<std::int64_t>(std::min(y0, y1));
    const auto bottom = saturating_cast<std::int64_t>(std::max(y0, y1));
    paint_row(canvas, clip, top, left, right, kDragColour);
    paint_row(canvas, clip, bottom, left, right, kDragColour);
    paint_column(canvas, clip, left, top, bottom, kDragColour);
    paint_column(canvas, clip, right, top, bottom, kDragColour);
}

// Frames a square of size by size cells in lines that grow with the scale, and hatches it when it
// is not allowed.
void draw_site_outline(Canvas& canvas, const ViewRect& rect, const View& view, std::int32_t cell_x,
                       std::int32_t cell_y, std::int32_t size, bool allowed) {
    const Clip clip = clip_of(canvas, rect);
    const float s = view_scale(view, rect);
    // One map pixel thick, at least one canvas pixel: scale 2 gives 2, scale 0.3 gives 1.
    const std::int64_t t = std::max<std::int64_t>(1, round_half_away<std::int64_t>(s));
    // A size of zero or less is drawn as one cell.
    const std::int64_t n = std::max(1, size);
    auto edge = [s](std::int64_t cell, float camera, std::uint32_t origin) {
        // Cell 3 at camera 100, scale 2 and origin 10 lies at 10 + (192 - 100) * 2 = 194.
        return origin + saturating_cast<std::int64_t>((static_cast<float>(64 * cell) - camera) * s);
    };
    const std::int64_t left = edge(cell_x, view.x, rect.x);
    const std::int64_t top = edge(cell_y, view.y, rect.y);
    const std::int64_t right = edge(std::int64_t{cell_x} + n, view.x, rect.x);
    const std::int64_t bottom = edge(std::int64_t{cell_y} + n, view.y, rect.y);
    const std::uint32_t colour = allowed ? kSiteAllowedColour : kSiteRefusedColour;
    for (std::int64_t k = 0; k < t; ++k) {
        paint_row(canvas, clip, top + k, left, right, colour);
        paint_row(canvas, clip, bottom - k, left, right, colour);
        paint_column(canvas, clip, left + k, top, bottom, colour);
        paint_column(canvas, clip, right - k, top, bottom, colour);
    }
    if (allowed) return;
    // Distance from one hatch line to the next, 8 map pixels; at least 2, which leaves gaps
    // between lines one pixel thick.
    const std::int64_t j = std::max<std::int64_t>(2, round_half_away<std::int64_t>(8.0F * s));
    // Only the visible part of the site is visited: its size is unbounded.
    const std::int64_t x0 = std::max(left, clip.x0);
    const std::int64_t x1 = std::min(right, clip.x1 - 1);
    const std::int64_t y0 = std::max(top, clip.y0);
    const std::int64_t y1 = std::min(bottom, clip.y1 - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            // Pixels with equal x + y form a diagonal. At scale 1, t is 1 and j is 8: offsets 5
            // and 3 sum to 8 and are painted, 5 and 4 are not. Counting from the unclipped corner
            // keeps the sum from going negative and the lines fixed to the site while the view
            // scrolls.
            if (((x - left) + (y - top)) % j < t) {
                canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
            }
        }
    }
}

} // namespace saltmarch
