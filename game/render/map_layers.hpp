#pragma once
// What the map view shows besides the objects: the terrain under them, the
// fog of war over them, the rubber band of a drag and the outline of a
// building site. Each is sampled like a sprite at the view's scale.

#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct TerrainPicture;
struct FogPictures;

// The map's colour where the view shows no map.
inline constexpr std::uint32_t kOffMapColour = 0x0B1A26;
inline constexpr std::uint32_t kDragColour = 0xF0E8A0;
inline constexpr std::uint32_t kSiteAllowedColour = 0x40D040;
inline constexpr std::uint32_t kSiteRefusedColour = 0xC03020;

// What the fog reads of the scene: the map size in cells and the dark and
// fog code of every cell (a cell beyond a grid reads 15).
struct FogCells {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> dark{};
    std::span<const std::uint8_t> fog{};
    // The mask rows the fog is laid with (64 a mask), for the terrain to
    // leave out the stretches they cover; none, and it leaves out only the
    // cells never seen.
    std::span<const std::uint64_t> dark_rows{};
    std::span<const std::uint64_t> fog_rows{};
};

// A copy of fog cells and mask rows, kept beside what was worked out from
// them, to tell whether that still holds. The map view's rows are 64-pixel
// masks, the overview's 8-pixel ones.
template <typename Row>
struct KeptFogCells {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> dark;
    std::vector<std::uint8_t> fog;
    std::vector<Row> dark_rows;
    std::vector<Row> fog_rows;

    bool same_as(const FogCells& cells, std::span<const Row> with_dark_rows,
                 std::span<const Row> with_fog_rows) const {
        return width == cells.width && height == cells.height &&
               std::ranges::equal(dark, cells.dark) && std::ranges::equal(fog, cells.fog) &&
               std::ranges::equal(dark_rows, with_dark_rows) &&
               std::ranges::equal(fog_rows, with_fog_rows);
    }
    void keep(const FogCells& cells, std::span<const Row> with_dark_rows,
              std::span<const Row> with_fog_rows) {
        width = cells.width;
        height = cells.height;
        dark.assign(cells.dark.begin(), cells.dark.end());
        fog.assign(cells.fog.begin(), cells.fog.end());
        dark_rows.assign(with_dark_rows.begin(), with_dark_rows.end());
        fog_rows.assign(with_fog_rows.begin(), with_fog_rows.end());
    }
};

// The cells with the mask rows the pictures brought, which are the rows
// `draw_fog` lays; pictures without them give the cells as they are.
FogCells with_mask_rows(FogCells cells, const FogPictures& pictures);

// The terrain's held values under each canvas pixel of the view, kept
// from frame to frame: the camera and the picture mostly stay from one
// frame to the next, while the palette steps. Palette entries stay
// unresolved, so any palette step draws from it. Once the sample has stood
// a frame, what the view shows of it with the fog to come is kept too, as
// spans a frame resolves and writes: long stretches of one value as fills,
// the rest as lists of values, a row like the one above copied from it;
// they are worked out again when the sample or the fog to come changes.
class TerrainSample {
public:
    struct Key {
        std::uint64_t version = 0;
        const void* source = nullptr;
        std::uint32_t picture_width = 0;
        std::uint32_t picture_height = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        float scale = 0.0F;
        float x = 0.0F;
        float y = 0.0F;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> made;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> wide;

    // Whether the spans stand for this sample under this fog to come.
    bool spans_match(const FogCells* fog_after) const;
    // Works the spans out from a view of recorded values, `unwritten` where
    // the terrain leaves the pixel to the fog, `off_map` where it shows no
    // map (for the indexed form; the wide form keeps the colour's value).
    void record(const std::vector<std::uint64_t>& view, std::uint32_t width, std::uint32_t height,
                bool wide_form, const FogCells* fog_after);
    // The spans resolved with `table` (the indexed form: index to colour,
    // the last entry the off-map colour) or the palette (the wide form).
    void lay(std::uint32_t* base, std::size_t stride, const std::uint32_t* table,
             const FramePalette& palette) const;
    // The sample was taken again: the spans go.
    void forget_spans() { spans_made_ = false; }

    static constexpr std::uint64_t kUnwritten = ~std::uint64_t{0};
    // The index the indexed form's off-map pixels are recorded as.
    static constexpr std::uint32_t kOffMapIndex = 256;

private:
    enum class SpanKind : std::uint8_t {
        // `length` pixels of `value`.
        Fill,
        // The values from `value` on in the lists.
        Listed,
    };
    struct Span {
        std::uint32_t column = 0;
        std::uint32_t length = 0;
        std::uint32_t value = 0;
        SpanKind kind = SpanKind::Fill;
    };
    struct Row {
        std::uint32_t first = 0; // spans [first, end)
        std::uint32_t end = 0;
        // The row shows what the one above does: its lists are copied.
        bool as_above = false;
    };
    // A stretch of one value this long is a fill: shorter, a fill costs
    // more than resolving its values one by one.
    static constexpr std::uint32_t kShortestFill = 8;
    bool spans_made_ = false;
    bool wide_form_ = false;
    // The fog to come the spans were worked out with.
    bool fogged_ = false;
    KeptFogCells<std::uint64_t> fog_cells_;
    std::vector<Row> rows_;
    std::vector<Span> spans_;
    std::vector<std::uint16_t> listed_indices_;
    std::vector<std::uint32_t> listed_wide_;
    // With few indices listed, each span's pixels two by two as one code of
    // the pair, `pairs_` from the span's place in `listed_indices_` / 2 on
    // (a span's place is even): a frame resolves every pair of `alphabet_`
    // once, and writes two pixels a read. The last pixel of a span of odd
    // length is resolved alone.
    static constexpr std::size_t kMostPaired = 64;
    void pair_lists();
    std::vector<std::uint16_t> alphabet_;
    std::vector<std::uint16_t> pairs_;
};

// A sample kept for a picture whose `version` changes whenever its pixels
// do.
struct KeptTerrain {
    TerrainSample* sample = nullptr;
    std::uint64_t version = 0;
};

// Fills the whole view rectangle. Given the cells of the fog `draw_fog`
// lays over it afterwards, it leaves out the map pixels of cells never seen,
// which that fog paints over whole, and with the mask rows, each cell's
// stretch of a row that the masks cover. Without a kept sample the picture is
// read afresh.
void draw_terrain(Canvas& canvas, const ViewRect& rect, const View& view,
                  const FramePalette& palette, const TerrainPicture& terrain,
                  const FogCells* fog_after = nullptr, KeptTerrain kept = {});

// What the fog wrote over a view, unresolved, kept from frame to frame:
// the fog changes only where sight does, far less often than frames come.
// It is laid again while everything it was worked out from stays: the
// view's camera and size, the cell codes, the mask rows and the cloud.
class FogLayer {
public:
    bool built = false;

    bool inputs_match(float scale, const View& view, const ViewArea& area, const FogCells& cells,
                      const std::vector<std::uint64_t>& dark_rows,
                      const std::vector<std::uint64_t>& fog_rows,
                      const std::vector<std::uint32_t>& cloud, std::uint32_t cloud_width) const;
    // Notes new inputs; what was built from the old ones goes.
    void keep_inputs(float scale, const View& view, const ViewArea& area, const FogCells& cells,
                     const std::vector<std::uint64_t>& dark_rows,
                     const std::vector<std::uint64_t>& fog_rows,
                     const std::vector<std::uint32_t>& cloud, std::uint32_t cloud_width);
    // The written pixels of a width × height view, those not `unwritten`:
    // 0 for black, else 1 + the place of the cloud pixel shown.
    void record(const std::vector<std::uint32_t>& view, std::uint32_t width, std::uint32_t height,
                std::uint32_t unwritten);
    // The fog as recorded, its cloud resolved with this palette: the
    // layer holds places in the cloud, so that a palette step costs the
    // cloud's size, and the colours they gave, which a frame copies and
    // which are worked out again only when a step changes the cloud's.
    void lay(Canvas& canvas, const ViewRect& rect, const FramePalette& palette);

private:
    enum class RunKind : std::uint8_t {
        Black,
        // `length` cloud pixels of one row from place `value` on.
        Stretch,
        // The cloud pixels at `places_[value]` on, one by one.
        Listed,
    };
    struct Run {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        std::uint32_t length = 0;
        std::uint32_t value = 0;
        RunKind kind = RunKind::Black;
    };
    float scale_ = 0.0F;
    float x_ = 0.0F;
    float y_ = 0.0F;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t cloud_width_ = 0;
    bool noted_ = false;
    KeptFogCells<std::uint64_t> cells_;
    std::vector<std::uint32_t> cloud_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> places_;
    // `cloud_` resolved with `resolved_with_`, once `resolved_made_`.
    std::vector<std::uint32_t> resolved_cloud_;
    FramePalette resolved_with_{};
    bool resolved_made_ = false;
    // What is laid: the runs that touch in a row joined into one span of
    // colours, long black runs left as fills. The runs are short, a mask's
    // edge to the next, and laying them one by one costs more than copying
    // the colours. The colours are those of `resolved_cloud_` when they were
    // made, `coloured_with_`, and are made again only when it changes.
    struct Span {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        std::uint32_t length = 0;
        // Where its colours start in `colours_`; `kFill` for black.
        std::uint32_t colours = 0;
    };
    static constexpr std::uint32_t kFill = 0xFFFFFFFFU;
    // A black run this long is filled rather than copied: there are no
    // colours to read, and it splits no span worth joining.
    static constexpr std::uint32_t kLongBlack = 32;
    void join_runs();
    void colour_spans();
    std::vector<Span> spans_;
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint32_t> coloured_with_;
    bool coloured_ = false;
};

// The caller leaves it out when fog is off or there is no human side.
// Without a kept layer the fog is worked out afresh.
void draw_fog(Canvas& canvas, const ViewRect& rect, const View& view, const FramePalette& palette,
              const FogCells& cells, const FogPictures& pictures, FogLayer* kept = nullptr);

// The one-pixel outline between two corners in canvas pixels.
void draw_drag_rectangle(Canvas& canvas, const ViewRect& rect, float x0, float y0, float x1,
                         float y1);

// A square site of size × size cells with its top-left cell at (x, y).
void draw_site_outline(Canvas& canvas, const ViewRect& rect, const View& view, std::int32_t cell_x,
                       std::int32_t cell_y, std::int32_t size, bool allowed);

} // namespace saltmarch
