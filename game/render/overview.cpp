/*
 * Draws the shrunken map into a rectangle of the canvas, in layers: terrain, fog, object markers
 * and the dashed outline of the current view. The terrain raster is first sampled down to the
 * rectangle's size and fog is laid over a second copy, both with palette entries unresolved, so a
 * palette change needs neither made again. Both copies live in a ShrunkRaster that the caller may
 * keep between calls, and a step reruns when the inputs it was made from differ. Spans of palette
 * entries found in the shown copy let most rows go out as plain copies. Markers and the outline
 * are painted straight on the canvas afterwards, so the order of the steps decides what covers
 * what.
 */
#include "game/render/overview.hpp"

#include "game/assets/fog_pictures.hpp"
#include "game/render/pixel_runs.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>
#include <vector>

namespace saltmarch {

// Class id to sheet and row, searched by marker_row for what has no row by side. The rows start at
// 17 because 0 to 16 belong to the sides. Class ids may share a row, as 601 and 602 do, and 606
// alone takes its row from the second sheet.
const std::array<ClassMarker, 25> class_markers{{
    {400, {false, 17}}, {401, {false, 18}}, {402, {false, 19}}, {600, {false, 20}},
    {500, {false, 21}}, {605, {false, 22}}, {604, {false, 23}}, {601, {false, 24}},
    {602, {false, 24}}, {70, {false, 25}},  {71, {false, 25}},  {72, {false, 25}},
    {506, {false, 26}}, {504, {false, 27}}, {507, {false, 28}}, {69, {false, 29}},
    {73, {false, 30}},  {66, {false, 31}},  {67, {false, 31}},  {68, {false, 31}},
    {501, {false, 32}}, {502, {false, 33}}, {509, {false, 34}}, {505, {false, 35}},
    {606, {true, 17}},
}};

namespace {

using Kind = ObjectKind;

// Goes by the optional ship part, not by the object's kind or class id.
bool is_ship(const Object& o) {
    return o.ship.has_value();
}

// Tests the kind variant itself, which is narrower than the is_building_like test that
// draw_markers uses for positions.
bool is_building(const Object& o) {
    return std::holds_alternative<Kind::Building>(o.kind.value);
}

// The canvas box the overview may write: its rectangle cut to the canvas.
struct Box {
    // Half open: x1 and y1 lie just outside. Signed, because a marker or the camera outline may
    // start left of or above the canvas, and its negative offsets are subtracted from these.
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;
    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= x0 && y >= y0 && x < x1 && y < y1;
    }
};

// `clear`, when given, holds for each pixel of the box whether the fog
// leaves it clear: a marker shows only there.
void draw_marker(Canvas& canvas, const Box& box, const OverviewRect& rect, const Image& sheet,
                 std::uint32_t row, std::int64_t cell_x, std::int64_t cell_y,
                 const FramePalette& palette, const std::vector<std::uint8_t>* clear) {
    // The sheet is a column of square frames whose side is the sheet's width, so row 5 of a sheet
    // 16 wide needs a height of at least 96. A row past the end, an empty sheet or one short of
    // pixels draws nothing.
    const std::uint32_t z = sheet.width;
    if (z == 0 || std::uint64_t{sheet.height} < std::uint64_t{z} * (row + 1ULL)) return;
    if (sheet.pixels.size() < std::size_t{sheet.width} * sheet.height) return;
    const float f = rect.scale;
    // Cells are 8 raster pixels wide, and the rectangle may start inside the raster. With origin
    // 100, cell 10, first column 20 and scale 0.5 the marker starts at 100 + (80 - 20) * 0.5 =
    // 130.
    const auto corner = [f](std::uint32_t origin, std::int64_t cell, std::uint32_t first) {
        return origin + saturating_cast<std::int64_t>(
                            static_cast<float>(8 * cell - std::int64_t{first}) * f);
    };
    const std::int64_t left = corner(rect.x, cell_x, rect.first_column);
    const std::int64_t top = corner(rect.y, cell_y, rect.first_row);
    const std::int64_t n = saturating_cast<std::int64_t>(static_cast<float>(z) * f);
    // Ranges of the marker's own rows and columns that fall in the box. The loops below write
    // without a further bounds test, so they depend on this cut.
    const std::int64_t j0 = std::max<std::int64_t>(0, box.y0 - top);
    const std::int64_t j1 = std::min(n, box.y1 - top);
    const std::int64_t k0 = std::max<std::int64_t>(0, box.x0 - left);
    const std::int64_t k1 = std::min(n, box.x1 - left);
    if (j0 >= j1 || k0 >= k1) return;
    // Each column's sheet column, worked out once for all the rows.
    thread_local std::vector<std::size_t> sheet_columns;
    // The buffer outlives the call to save allocations, so it must be emptied before it is filled
    // for this marker's scale.
    sheet_columns.clear();
    for (std::int64_t k = k0; k < k1; ++k) {
        // Nearest sampling: at scale 0.5 marker column 3 reads sheet column 6. The minimum keeps
        // rounding in the division from reaching into the next frame.
        sheet_columns.push_back(static_cast<std::size_t>(std::min<std::int64_t>(
            saturating_floor<std::int64_t>(static_cast<float>(k) / f), z - 1)));
    }
    for (std::int64_t j = j0; j < j1; ++j) {
        auto sy = std::min<std::int64_t>(saturating_floor<std::int64_t>(static_cast<float>(j) / f),
                                         z - 1);
        std::size_t sheet_row = (std::size_t{row} * z + static_cast<std::size_t>(sy)) * z;
        // From the marker's column k0 on.
        const std::uint8_t* clear_row =
            clear != nullptr
                ? clear->data() + static_cast<std::size_t>((top + j - box.y0) * (box.x1 - box.x0) +
                                                           left + k0 - box.x0)
                : nullptr;
        std::uint32_t* out =
            canvas.pixels.data() + static_cast<std::size_t>((top + j) * canvas.width + left + k0);
        for (std::size_t k = 0; k < sheet_columns.size(); ++k) {
            const StoredPixel p = sheet.pixels[sheet_row + sheet_columns[k]];
            // Black, palette entry 0 and the shadow value are holes, and the
            // marker shows only where the fog leaves the overview clear. A
            // select rather than branches: under the fog's edges the
            // branches are guessed wrong half the time.
            const std::uint32_t v = p.value_or(0U);
            const bool shows = ((v & 0xFFFFFF) != 0) & (clear_row == nullptr || clear_row[k] != 0);
            // All zeros when the pixel shows and all ones when it does not, since 0 - 1 wraps. The
            // next line then takes either the marker's colour or what the canvas already holds.
            const std::uint32_t keep = static_cast<std::uint32_t>(shows) - 1U;
            out[k] = (resolved_colour(v, palette) & ~keep) | (out[k] & keep);
        }
    }
}

void draw_markers(Canvas& canvas, const Box& box, const OverviewRect& rect, const Scene& scene,
                  const std::pair<Image, Image>& sheets, const FramePalette& palette,
                  const std::vector<std::uint8_t>* clear) {
    // Objects are drawn in scene order, so where markers overlap the later object is on top.
    for (const Object& o : scene.objects) {
        const bool ship = is_ship(o);
        // Ships and monsters need to be visible at this moment. Other objects skip this test and
        // are hidden by the fog's clear flags alone.
        if ((ship || std::holds_alternative<Kind::Monster>(o.kind.value)) &&
            !is_object_visible(scene, o)) {
            continue;
        }
        // Other sides' phantoms never show here.
        if ((ship || is_building(o)) && o.combat && o.combat->phantom > 0.0F &&
            !scene.is_human(o.owner)) {
            continue;
        }
        // An object without an owner takes the side of its builder, if there is one, so it can
        // still get a row by side.
        std::optional<Side> side = o.owner ? o.owner : builder_of(scene, o.id);
        std::optional<MarkerRow> marker = marker_row(o, side);
        if (!marker) continue;
        std::int64_t cell_x = cell_of(o.x);
        std::int64_t cell_y = cell_of(o.y);
        // Three sources of position: the stored cell for building-like objects, record words 6 and
        // 7 for class 400, and otherwise the cell under the object's coordinates. The size test
        // comes before the words are read, and a shorter record keeps the coordinates.
        if (is_building_like(o)) {
            auto [bx, by] = o.cell;
            cell_x = bx;
            cell_y = by;
        } else if (o.kind.class_id == 400 && o.record.fields.size() >= 8) {
            cell_x = o.word(6);
            cell_y = o.word(7);
        }
        draw_marker(canvas, box, rect, marker->town ? sheets.second : sheets.first, marker->row,
                    cell_x, cell_y, palette, clear);
    }
}

// The shrunk copy under the fog, kept in `kept.fogged`: never seen and
// dark cells under cloud, fog black, the rest the copy's own values and
// clear. `row_of` gives each box row's raster row, `columns` each box
// column's raster column.
template <class RowOf>
bool lay_fog(ShrunkRaster& kept, const FogCells& cells, const FogPictures& pictures,
             std::span<const std::uint32_t> columns, std::uint32_t height, RowOf row_of) {
    // Needs kept.pixels already shrunk to this width and height. Returns false when the fogged
    // copy still holds and true when it was made again, which tells the caller to look for palette
    // entries anew.
    const auto width = static_cast<std::uint32_t>(columns.size());
    const Image* cloud =
        pictures.small_cloud && pictures.small_cloud->width > 0 &&
                pictures.small_cloud->height > 0 &&
                pictures.small_cloud->pixels.size() >=
                    std::size_t{pictures.small_cloud->width} * pictures.small_cloud->height
            ? &*pictures.small_cloud
            : nullptr;
    // Loaded pictures bring their mask rows; pictures put together by hand
    // get theirs made here, each call.
    thread_local std::vector<std::uint8_t> made_dark;
    // Separate from made_dark because rows_of returns a reference into the buffer it is given;
    // with one shared buffer the second call would overwrite the first result.
    thread_local std::vector<std::uint8_t> made_fog;
    auto rows_of = [](const std::vector<MaskImage>& masks, const std::vector<std::uint8_t>& rows,
                      std::vector<std::uint8_t>& made) -> const std::vector<std::uint8_t>& {
        // A mask takes 8 bytes, one for each pixel row with a bit for each column. The count stops
        // at 256 because the cell codes are single bytes. Rows of any other size are made again.
        if (rows.size() == std::min<std::size_t>(masks.size(), 256) * 8) return rows;
        made = small_mask_rows(masks);
        return made;
    };
    const std::vector<std::uint8_t>& dark_rows =
        rows_of(pictures.small_dark, pictures.small_dark_rows, made_dark);
    const std::vector<std::uint8_t>& fog_rows =
        rows_of(pictures.small_fog, pictures.small_fog_rows, made_fog);
    // The cloud unresolved; transparent or none is black.
    const std::uint32_t cloud_width = cloud != nullptr ? cloud->width : 1;
    const std::uint32_t cloud_height = cloud != nullptr ? cloud->height : 1;
    thread_local std::vector<std::uint32_t> clouds;
    clouds.assign(std::size_t{cloud_width} * cloud_height, 0U);
    for (std::size_t i = 0; cloud != nullptr && i < clouds.size(); ++i) {
        const StoredPixel p = cloud->pixels[i];
        clouds[i] = p ? *p : 0U;
    }
    ShrunkRaster::Fogged& out = kept.fogged;
    // The shrunk terrain itself is not compared here. The caller must clear `made` whenever it
    // shrinks the raster again, or old terrain would stay under the new fog.
    if (out.made && out.cells.same_as(cells, dark_rows, fog_rows) &&
        out.cloud_width == cloud_width && out.cloud_height == cloud_height && out.cloud == clouds)
        return false;
    out.cells.keep(cells, dark_rows, fog_rows);
    out.cloud_width = cloud_width;
    out.cloud_height = cloud_height;
    out.cloud = clouds;
    out.pixels.resize(std::size_t{width} * height);
    out.clear.assign(std::size_t{width} * height, 1);
    // A grid shorter than the map reads as 15 past its end. That is not 0, so such a cell is not
    // wholly clouded, though mask 15 still applies if it exists.
    auto code = [](std::span<const std::uint8_t> grid, std::size_t at) -> std::uint8_t {
        return at < grid.size() ? grid[at] : 15;
    };
    const std::size_t dark_count = dark_rows.size() / 8;
    const std::size_t fog_count = fog_rows.size() / 8;
    for (std::uint32_t j = 0; j < height; ++j) {
        // Masks and cloud are looked up by raster position, not box position, so they stay fixed
        // to the map when the rectangle shows another part of it.
        const std::uint32_t rr = row_of(j);
        const std::uint32_t cy = rr / 8;
        const std::uint32_t in_row = rr % 8;
        const bool row_inside = cy < cells.height;
        const std::size_t row_base = std::size_t{cy} * cells.width;
        const std::size_t first = std::size_t{j} * width;
        const std::uint32_t* cloud_row =
            clouds.data() + std::size_t{rr % cloud_height} * cloud_width;
        for (std::uint32_t k = 0; k < width; ++k) {
            const std::uint32_t rc = columns[k];
            const std::uint32_t cell = rc / 8;
            const std::uint32_t bit = rc % 8;
            const std::uint32_t cloud_value = cloud_row[rc % cloud_width];
            std::uint32_t value = kept.pixels[first + k];
            bool is_clear = true;
            const std::size_t at = row_base + cell;
            // Cells outside the map count as 0, fully under cloud. The width test also stops a
            // column past the right edge from reading the next row's first cells.
            const std::uint8_t d = row_inside && cell < cells.width ? code(cells.dark, at) : 0;
            if (d == 0) {
                value = cloud_value;
                is_clear = false;
            } else {
                const std::uint8_t fc = code(cells.fog, at);
                // Raster column 21 and row 10 give cell column 2, bit 5 and mask row 2; with fog
                // code 3 that tests bit 5 of byte 3 * 8 + 2 = 26. A code without a mask covers
                // nothing.
                if (fc < fog_count && ((fog_rows[fc * 8 + in_row] >> bit) & 1)) {
                    value = 0;
                    is_clear = false;
                }
                // Comes after the fog test so that cloud wins where both masks cover a pixel.
                if (d < dark_count && ((dark_rows[d * 8 + in_row] >> bit) & 1)) {
                    value = cloud_value;
                    is_clear = false;
                }
            }
            out.pixels[first + k] = value;
            out.clear[first + k] = is_clear ? 1 : 0;
        }
    }
    out.made = true;
    return true;
}

// Finds the spans of palette entries in `shown` again when it changed
// (`fresh`), or when the box shows the other copy or has another size.
void find_entries(ShrunkRaster::Entries& out, const std::vector<std::uint32_t>& shown,
                  std::uint32_t width, std::uint32_t height, bool fresh, bool fogged) {
    // The spans hold entry numbers, not colours, so they stay valid when the palette changes. A
    // scan that gave up is remembered as well, with `kept` false, and is not tried again until
    // something differs.
    if (!fresh && out.made && out.fogged == fogged && out.width == width && out.height == height)
        return;
    out.made = true;
    out.fogged = fogged;
    out.width = width;
    out.height = height;
    out.kept = true;
    out.spans.clear();
    // Past one span in eight pixels, resolving every pixel costs less.
    const std::size_t most = std::size_t{width} * height / 8;
    const auto is_entry = [](std::uint32_t v) { return ((v >> 24) & 1U) != 0; };
    for (std::uint32_t j = 0; j < height; ++j) {
        const std::uint32_t first = j * width;
        for (std::uint32_t k = 0; k < width;) {
            const std::uint32_t v = shown[first + k];
            if (!is_entry(v)) {
                ++k;
                continue;
            }
            std::uint32_t end = k + 1;
            // A span stops at the row's end and at a change of entry. Spans therefore come out in
            // rising order and never cross rows, which the drawing loop depends on.
            while (end < width && is_entry(shown[first + end]) &&
                   (shown[first + end] & 0xFFU) == (v & 0xFFU))
                ++end;
            if (out.spans.size() == most) {
                out.kept = false;
                out.spans.clear();
                return;
            }
            out.spans.push_back({.at = first + k, .length = end - k, .entry = v & 0xFFU});
            k = end;
        }
    }
}

void draw_camera_rect(Canvas& canvas, const Box& box, const OverviewRect& rect, const View& view,
                      const ViewRect& view_rect) {
    // Eight view units make one raster pixel, hence the division by 8. At overview scale 0.5 and
    // view scale 1, a view 800 pixels wide becomes 0.0625 * 800 = 50 canvas pixels.
    const float f = rect.scale;
    const float g = f / 8.0F;
    const float s = view_scale(view, view_rect);
    const std::int64_t left = rect.x + round_half_away<std::int64_t>(
                                           view.x * g - static_cast<float>(rect.first_column) * f);
    const std::int64_t top =
        rect.y + round_half_away<std::int64_t>(view.y * g - static_cast<float>(rect.first_row) * f);
    const std::int64_t w =
        round_half_away<std::int64_t>(g * static_cast<float>(view_rect.width) / s);
    const std::int64_t h =
        round_half_away<std::int64_t>(g * static_cast<float>(view_rect.height) / s);
    auto paint = [&](std::int64_t x, std::int64_t y) {
        // The loops below cut just the axis they run along; the fixed coordinate of a side may
        // still lie outside the box, so this test has to stay.
        if (box.contains(x, y)) {
            canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = kCameraRectColour;
        }
    };
    // Only the part inside the box is visited.
    const std::int64_t n_x0 = std::max<std::int64_t>(0, box.x0 - left);
    const std::int64_t n_x1 = std::min(w, box.x1 - left);
    for (std::int64_t n = n_x0; n < n_x1; ++n) {
        // Two pixels on, one off. The left side uses the same phase, while the right side is
        // shifted and leaves out the third pixel of each group instead of the first.
        if (n % 3 == 0) continue;
        paint(left + n, top);
        paint(left + n, top + h - 1);
    }
    const std::int64_t n_y0 = std::max<std::int64_t>(0, box.y0 - top);
    const std::int64_t n_y1 = std::min(h, box.y1 - top);
    for (std::int64_t n = n_y0; n < n_y1; ++n) {
        if (n % 3 != 0) paint(left, top + n);
        if (n % 3 != 2) paint(left + w - 1, top + n);
    }
}

} // namespace

// The side comes from the caller and may differ from the object's owner. Ships and buildings
// without one fall through to the class table, and nothing is returned when the table lacks the
// class too.
std::optional<MarkerRow> marker_row(const Object& object, const std::optional<Side>& side) {
    if ((is_ship(object) || is_building(object)) && side) {
        auto [nation, player] = *side;
        auto type = std::get_if<Kind::Building>(&object.kind.value);
        bool town = type != nullptr && (type->type == 50 || type->type == 51);
        // Four rows to a nation, so nation 2 and player 3 give 3 + 8 = 11. Nation 4 has the single
        // row 16 whatever the player, which keeps it below the class rows.
        return MarkerRow{town, nation == 4 ? 16U : player + 4 * nation};
    }
    for (const ClassMarker& m : class_markers) {
        if (m.class_id == object.kind.class_id) return m.marker;
    }
    return std::nullopt;
}

// Guards everything drawn later: after it succeeds, divisions by the scale are sound, the raster
// has at least one row and column, and its pixels cover its stated size.
std::optional<PixelBox> overview_box(const Canvas& canvas, const OverviewRect& rect,
                                     const Picture& raster) {
    const float f = rect.scale;
    // Written as a negated comparison so that a scale that is not a number is refused along with
    // zero and negative ones.
    if (!(f > 0.0F) || !std::isfinite(f) || raster.width == 0 || raster.height == 0 ||
        raster.pixels.size() < std::size_t{raster.width} * raster.height)
        return std::nullopt;
    // The layout keeps the rectangle on the canvas; it is cut to it anyway.
    const std::uint32_t x1 = static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, canvas.width));
    const std::uint32_t y1 = static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, canvas.height));
    // A rectangle starting beyond the canvas gives an empty box: at x 700 on a canvas 640 wide, x1
    // is raised from 640 to 700. Without the maximum, the unsigned width taken from the box would
    // wrap to a huge number.
    return PixelBox{
        .x0 = rect.x, .y0 = rect.y, .x1 = std::max(x1, rect.x), .y1 = std::max(y1, rect.y)};
}

// Rows must all be written before the markers, because an enlarged row may be copied from the
// canvas row above and would carry marker pixels along. The camera outline goes last, over both.
void draw_overview(Canvas& canvas, const OverviewRect& rect, const Scene& scene,
                   const OverviewSources& sources, const View& view, const ViewRect& view_rect,
                   const FramePalette& palette) {
    const Picture& raster = sources.raster;
    const float f = rect.scale;
    const std::optional<PixelBox> written = overview_box(canvas, rect, raster);
    if (!written) return;
    const Box box{written->x0, written->y0, written->x1, written->y1};
    const std::uint32_t width = written->x1 - written->x0;
    const std::uint32_t height = written->y1 - written->y0;

    // Box position to raster position: at scale 0.5 position 3 reads 6 past the first, at scale 2
    // it reads 1 past it. Positions beyond the raster repeat its last row or column.
    auto raster_index = [f](std::uint32_t i, std::uint32_t first, std::uint32_t size) {
        std::uint64_t at = first + saturating_floor<std::uint64_t>(static_cast<float>(i) / f);
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(at, size - 1));
    };
    thread_local std::vector<std::uint32_t> columns;
    // Filled on each call even when the kept copy still holds, since lay_fog reads the columns
    // too.
    columns.resize(width);
    for (std::uint32_t k = 0; k < width; ++k) {
        columns[k] = raster_index(k, rect.first_column, raster.width);
    }
    auto shrink = [&](std::vector<std::uint32_t>& into) {
        into.resize(std::size_t{width} * height);
        for (std::uint32_t j = 0; j < height; ++j) {
            const std::uint32_t rr = raster_index(j, rect.first_row, raster.height);
            const std::uint32_t* row = raster.pixels.data() + std::size_t{rr} * raster.width;
            std::uint32_t* to = into.data() + std::size_t{j} * width;
            for (std::uint32_t k = 0; k < width; ++k)
                to[k] = row[columns[k]];
        }
    };
    // Without a kept copy, everything is worked out afresh on each call,
    // from nothing kept by an earlier one.
    ShrunkRaster scratch;
    ShrunkRaster* kept = sources.shrunk != nullptr ? sources.shrunk : &scratch;
    // Whether what the box shows under the markers is new.
    bool fresh = false;
    if (sources.shrunk == nullptr) {
        shrink(scratch.pixels);
        fresh = true;
    } else {
        // Everything the shrunk pixels depend on. Raster contents are not compared, so a raster
        // changed in place at the same address must come with a new version.
        const ShrunkRaster::Key key{.version = sources.raster_version,
                                    .source = raster.pixels.data(),
                                    .raster_width = raster.width,
                                    .raster_height = raster.height,
                                    .first_column = rect.first_column,
                                    .first_row = rect.first_row,
                                    .width = width,
                                    .height = height,
                                    .scale = f};
        if (kept->made != key) {
            shrink(kept->pixels);
            kept->made = key;
            // lay_fog compares just cells, masks and cloud, so it would not notice the new terrain
            // by itself.
            kept->fogged.made = false;
            fresh = true;
        }
    }

    const FogPictures* pictures = sources.pictures;
    // Without fog or a human side, `clear` stays null and markers show anywhere in the box.
    const bool fogged = pictures != nullptr && scene.map.fog && scene.has_human();
    const std::vector<std::uint8_t>* clear = nullptr;
    const std::vector<std::uint32_t>* shown = &kept->pixels;
    if (fogged) {
        if (lay_fog(*kept, sources.cells, *pictures, columns, height, [&](std::uint32_t j) {
                return raster_index(j, rect.first_row, raster.height);
            }))
            fresh = true;
        shown = &kept->fogged.pixels;
        clear = &kept->fogged.clear;
    }
    // A switch between the plain and the fogged copy is caught through `fogged`, even when neither
    // copy changed and `fresh` is false.
    find_entries(kept->entries, *shown, width, height, fresh, fogged);
    const ShrunkRaster::Entries& entries = kept->entries;
    // Runs on across rows and is not reset, which works because the spans are sorted by position.
    std::size_t next = 0;
    for (std::uint32_t j = 0; j < height; ++j) {
        const std::uint32_t* from = shown->data() + std::size_t{j} * width;
        std::uint32_t* out = canvas.pixels.data() + std::size_t{rect.y + j} * canvas.width + rect.x;
        if (entries.kept) {
            // Stored colours show as they are.
            const std::uint32_t first = j * width;
            std::uint32_t done = 0;
            // With width 100, row 2 starts at 200; a span at 230 of length 5 copies columns 0 to
            // 29, fills 30 to 34 with its palette colour and goes on from 35.
            for (; next < entries.spans.size() && entries.spans[next].at < first + width; ++next) {
                const ShrunkRaster::Entries::Span& span = entries.spans[next];
                const std::uint32_t at = span.at - first;
                std::copy(from + done, from + at, out + done);
                std::fill_n(out + at, span.length, palette[span.entry]);
                done = at + span.length;
            }
            std::copy(from + done, from + width, out + done);
            continue;
        }
        // Enlarged, a raster row shows in several canvas rows: each after
        // the first is a copy of the one above.
        if (j > 0 && raster_index(j, rect.first_row, raster.height) ==
                         raster_index(j - 1, rect.first_row, raster.height)) {
            std::copy_n(out - canvas.width, width, out);
            continue;
        }
        // The way taken when there were too many spans: each pixel is looked up, whether it is an
        // entry or a stored colour.
        put_run(out, width, [&](std::uint32_t k) { return resolved_colour(from[k], palette); });
    }
    if (pictures != nullptr && pictures->marker_sheets) {
        draw_markers(canvas, box, rect, scene, *pictures->marker_sheets, palette, clear);
    }
    draw_camera_rect(canvas, box, rect, view, view_rect);
}

} // namespace saltmarch
