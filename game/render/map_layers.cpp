#include "game/render/map_layers.hpp"

#include "game/assets/fog_pictures.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace saltmarch {

namespace {

std::uint32_t resolved(std::uint32_t value, const FramePalette& palette) {
    // Both read, one kept: the terrain mixes the two kinds, and a select
    // costs less than a mispredicted branch.
    const std::uint32_t entry = palette[value & 0xFF];
    return (value & kPaletteEntry) != 0 ? entry : value;
}

// The map coordinate under each canvas column (or row) centre of the area.
void map_coordinates(std::vector<std::int32_t>& out, std::uint32_t n, float s, float camera) {
    out.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        out[i] = saturating_floor<std::int32_t>((static_cast<float>(i) + 0.5F) / s + camera);
    }
}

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

} // namespace

void draw_terrain(Canvas& canvas, const ViewRect& rect, const View& view,
                  const FramePalette& palette, const Picture& terrain, const FogCells* fog_after) {
    const ViewArea area = view_area(canvas, rect);
    const float s = view_scale(view, rect);
    // A picture shorter than its size counts as outside.
    const std::uint32_t tw = terrain.width;
    const std::uint32_t th = tw == 0 ? 0
                                     : static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                           terrain.height, terrain.pixels.size() / tw));
    thread_local std::vector<std::int32_t> columns;
    map_coordinates(columns, area.width, s, view.x);
    // Map x grows with the column, so the inside columns are one run.
    auto inside = [tw](std::int32_t mx) { return mx >= 0 && static_cast<std::uint32_t>(mx) < tw; };
    const auto first = static_cast<std::uint32_t>(
        std::find_if(columns.begin(), columns.end(), inside) - columns.begin());
    const auto end =
        static_cast<std::uint32_t>(std::find_if(columns.begin() + first, columns.end(),
                                                [&](std::int32_t mx) { return !inside(mx); }) -
                                   columns.begin());
    bool consecutive = true;
    for (std::uint32_t c = first; c + 1 < end && consecutive; ++c) {
        consecutive = columns[c + 1] == columns[c] + 1;
    }
    // The inside columns in runs of one map cell: the picture is far larger
    // than the caches, and the fog to come covers the unseen cells whole,
    // so theirs are not read.
    struct Run {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint32_t cell = 0;
    };
    thread_local std::vector<Run> runs;
    runs.clear();
    if (fog_after == nullptr && first < end) runs.push_back(Run{first, end, 0});
    for (std::uint32_t c = first; c < end && fog_after != nullptr;) {
        const auto cell = static_cast<std::uint32_t>(columns[c] >> 6);
        std::uint32_t e = c + 1;
        while (e < end && static_cast<std::uint32_t>(columns[e] >> 6) == cell)
            ++e;
        runs.push_back(Run{c, e, cell});
        c = e;
    }
    for (std::uint32_t r = 0; r < area.height; ++r) {
        std::int32_t my =
            saturating_floor<std::int32_t>((static_cast<float>(r) + 0.5F) / s + view.y);
        std::uint32_t* out = canvas.pixels.data() + std::size_t{rect.y + r} * canvas.width + rect.x;
        if (my < 0 || static_cast<std::uint32_t>(my) >= th) {
            std::fill(out, out + area.width, kOffMapColour);
            continue;
        }
        std::fill(out, out + first, kOffMapColour);
        const std::uint32_t* row = terrain.pixels.data() + std::size_t(my) * tw;
        const auto cell_row = static_cast<std::uint32_t>(my >> 6);
        const bool fogged = fog_after != nullptr && cell_row < fog_after->height;
        for (const Run& run : runs) {
            if (fogged && run.cell < fog_after->width) {
                const std::size_t at = std::size_t{cell_row} * fog_after->width + run.cell;
                if (at < fog_after->dark.size() && fog_after->dark[at] == 0) continue;
            }
            if (consecutive) {
                // One map pixel per column: a straight run of the row. The
                // next map row is asked for meanwhile: it lies a picture
                // width on, beyond what the processor fetches ahead itself.
                const std::uint32_t* from = row + columns[run.begin];
                if (std::int64_t{my} + 1 < std::int64_t{th}) {
                    for (std::uint32_t c = run.begin; c < run.end; c += 16)
                        __builtin_prefetch(from + tw + (c - run.begin));
                }
                for (std::uint32_t c = run.begin; c < run.end; ++c)
                    out[c] = resolved(from[c - run.begin], palette);
            } else {
                for (std::uint32_t c = run.begin; c < run.end; ++c)
                    out[c] = resolved(row[columns[c]], palette);
            }
        }
        std::fill(out + end, out + area.width, kOffMapColour);
    }
}

void draw_fog(Canvas& canvas, const ViewRect& rect, const View& view, const FramePalette& palette,
              const FogCells& cells, const FogPictures& pictures) {
    const ViewArea area = view_area(canvas, rect);
    const float s = view_scale(view, rect);
    const Image& cloud = pictures.cloud;
    const bool has_cloud = cloud.width > 0 && cloud.height > 0 &&
                           cloud.pixels.size() >= std::size_t{cloud.width} * cloud.height;
    const std::int64_t repeat_x = std::max<std::int64_t>(1, cloud.width / 64);
    const std::int64_t repeat_y = std::max<std::int64_t>(1, cloud.height / 64);
    // The cloud resolved once per call; transparent is black.
    thread_local std::vector<std::uint32_t> clouds;
    clouds.assign(has_cloud ? std::size_t{cloud.width} * cloud.height : 1, 0U);
    if (has_cloud) {
        for (std::size_t i = 0; i < clouds.size(); ++i) {
            clouds[i] = cloud.pixels[i] ? resolved(*cloud.pixels[i], palette) : 0U;
        }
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
        std::int64_t at = (m & 63) + 64 * non_negative_mod(a.cell, repeat);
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
    // The last column up to which the cloud columns run on one by one.
    thread_local std::vector<std::uint32_t> straight;
    straight.resize(area.width);
    for (std::uint32_t c = area.width; c-- > 0;) {
        const bool next = c + 1 < area.width && columns[c + 1].cloud == columns[c].cloud + 1;
        straight[c] = next ? straight[c + 1] : c;
    }
    auto code = [](std::span<const std::uint8_t> grid, std::size_t at) -> std::uint8_t {
        return at < grid.size() ? grid[at] : 15;
    };
    // Loaded pictures bring their mask rows; pictures put together by hand
    // get theirs made here, each call.
    thread_local std::vector<std::uint64_t> made_dark;
    thread_local std::vector<std::uint64_t> made_fog;
    auto rows_of = [](const std::vector<MaskImage>& masks, const std::vector<std::uint64_t>& rows,
                      std::vector<std::uint64_t>& made) -> const std::vector<std::uint64_t>& {
        if (rows.size() == std::min<std::size_t>(masks.size(), 256) * 64) return rows;
        made = mask_rows(masks);
        return made;
    };
    const std::vector<std::uint64_t>& dark_rows =
        rows_of(pictures.dark, pictures.dark_rows, made_dark);
    const std::vector<std::uint64_t>& fog_rows = rows_of(pictures.fog, pictures.fog_rows, made_fog);
    auto mask_row = [](const std::vector<std::uint64_t>& rows, std::uint8_t index,
                       std::uint32_t row) -> std::uint64_t {
        const std::size_t at = std::size_t{index} * 64 + row;
        return at < rows.size() ? rows[at] : 0;
    };
    for (std::uint32_t r = 0; r < area.height; ++r) {
        const Axis row =
            axis(saturating_floor<std::int32_t>((static_cast<float>(r) + 0.5F) / s + view.y),
                 cells.height, repeat_y, cloud_height);
        std::uint32_t* out = canvas.pixels.data() + std::size_t{rect.y + r} * canvas.width + rect.x;
        const std::uint32_t* cloud_row = clouds.data() + std::size_t{row.cloud} * cloud_width;
        if (!row.inside) {
            for (std::uint32_t c = 0; c < area.width; ++c)
                out[c] = cloud_row[columns[c].cloud];
            continue;
        }
        const std::size_t row_base = static_cast<std::size_t>(row.cell) * cells.width;
        // Columns come in runs of one cell.
        for (std::uint32_t c = 0; c < area.width;) {
            const Axis& first = columns[c];
            std::uint32_t end = c + 1;
            while (end < area.width && columns[end].cell == first.cell)
                ++end;
            const std::size_t at = row_base + static_cast<std::size_t>(first.cell);
            const std::uint8_t d = first.inside ? code(cells.dark, at) : 0;
            const std::uint64_t dark =
                d == 0 ? ~std::uint64_t{0} : mask_row(dark_rows, d, row.in_cell);
            const std::uint64_t fog =
                d == 0 ? 0 : mask_row(fog_rows, code(cells.fog, at), row.in_cell);
            if (dark == ~std::uint64_t{0}) {
                const std::uint32_t n = end - c;
                if (straight[c] >= end - 1) {
                    // One cloud pixel per column, none wrapping: a straight copy.
                    std::copy_n(cloud_row + first.cloud, n, out + c);
                    c = end;
                }
                for (; c < end; ++c)
                    out[c] = cloud_row[columns[c].cloud];
            } else if ((dark | fog) == 0) {
                c = end;
            } else {
                for (; c < end; ++c) {
                    const Axis& column = columns[c];
                    if (((fog >> column.in_cell) & 1) != 0) out[c] = 0;
                    if (((dark >> column.in_cell) & 1) != 0) out[c] = cloud_row[column.cloud];
                }
            }
        }
    }
}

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

void draw_site_outline(Canvas& canvas, const ViewRect& rect, const View& view, std::int32_t cell_x,
                       std::int32_t cell_y, std::int32_t size, bool allowed) {
    const Clip clip = clip_of(canvas, rect);
    const float s = view_scale(view, rect);
    const std::int64_t t = std::max<std::int64_t>(1, round_half_away<std::int64_t>(s));
    const std::int64_t n = std::max(1, size);
    auto edge = [s](std::int64_t cell, float camera, std::uint32_t origin) {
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
    const std::int64_t j = std::max<std::int64_t>(2, round_half_away<std::int64_t>(8.0F * s));
    // Only the visible part of the site is visited: its size is unbounded.
    const std::int64_t x0 = std::max(left, clip.x0);
    const std::int64_t x1 = std::min(right, clip.x1 - 1);
    const std::int64_t y0 = std::max(top, clip.y0);
    const std::int64_t y1 = std::min(bottom, clip.y1 - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            if (((x - left) + (y - top)) % j < t) {
                canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
            }
        }
    }
}

} // namespace saltmarch
