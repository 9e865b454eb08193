/*
 * Builds the terrain picture and its small counterpart from a map grid by laying tile images over
 * a sea ground, layer after layer. Whole-map drawing and partial redrawing share one renderer; a
 * redraw renders a stretch of cells apart and then copies it into the kept picture. A writer
 * stores each pixel as a byte into a value table and moves the whole picture to 32-bit values once
 * the table's 256 entries are used up. The small picture comes either from small tile images or
 * from averaging the terrain. Tile images are fetched through the sprite tables the caller passes
 * in.
 */
#include "game/render/terrain_picture.hpp"

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace saltmarch {

namespace {

// One row of an image placed at (x, y) on a picture: the columns first_column
// up to last land on it, the image's row starts at pixel `from` and the
// picture's row at `target` (column 0 of the image).
struct ClippedRow {
    std::size_t from = 0;
    std::size_t target = 0;
    std::int64_t first_column = 0;
    std::int64_t last = 0;
};

// The rows and columns that land on the picture are clipped once: a map's
// terrain is tens of millions of pixels. An image shorter than its size
// gives only the pixels it holds.
template <typename Row>
void for_each_clipped_row(const Image& image, std::uint32_t width, std::uint32_t height,
                          std::int64_t x, std::int64_t y, Row&& each) {
    // Both limits count in the image's own rows and columns: an image 64 wide at x = 80 on a
    // picture 100 wide keeps columns 0 to 19. An image wholly outside gives a limit at or below
    // the start, so nothing is copied.
    const std::int64_t rows = std::min<std::int64_t>(image.height, std::int64_t{height} - y);
    const std::int64_t columns = std::min<std::int64_t>(image.width, std::int64_t{width} - x);
    const std::int64_t first_column = std::max<std::int64_t>(0, -x);
    for (std::int64_t row = std::max<std::int64_t>(0, -y); row < rows; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * image.width;
        // Pixels are stored row by row, so once a row starts past the end, the later ones do too;
        // the limit below shortens the row in which the pixels run out.
        if (from >= image.pixels.size()) break;
        const std::int64_t last =
            std::min<std::int64_t>(columns, static_cast<std::int64_t>(image.pixels.size() - from));
        // With a negative x the target can wrap below zero; the caller adds a column of at least
        // -x, which wraps it back. At x = -10 in the picture's first row, column 10 lands on pixel
        // 0.
        each(ClippedRow{from, static_cast<std::size_t>(x + (y + row) * std::int64_t{width}),
                        first_column, last});
    }
}

Expected<Picture> blank_picture(std::uint64_t width, std::uint64_t height) {
    if (width * height > max_picture_pixels)
        return invalid("terrain",
                       fmt::format("a picture of {} x {} pixels is too large", width, height));
    Picture picture{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
    return picture;
}

Expected<TerrainPicture> blank_terrain(std::uint64_t width, std::uint64_t height) {
    if (width * height > max_picture_pixels)
        return invalid("terrain",
                       fmt::format("a picture of {} x {} pixels is too large", width, height));
    // The table starts with the value 0 as entry 0, so the zeroed indices below read as nothing
    // until a tile covers them.
    TerrainPicture picture{.width = static_cast<std::uint32_t>(width),
                           .height = static_cast<std::uint32_t>(height),
                           .values = {0},
                           .indices = {},
                           .wide = {},
                           .is_wide = false};
    picture.indices.assign(static_cast<std::size_t>(width * height), 0);
    return picture;
}

// Writes stored values into a terrain picture, giving each new value the
// next entry of its table, and turns the picture wide when the table is
// full.
class TerrainWriter {
public:
    // Takes over the entries the picture already has, so writing goes on with its numbering. The
    // writer keeps a reference: the picture must outlive it, and its table must not be changed
    // elsewhere meanwhile.
    explicit TerrainWriter(TerrainPicture& picture) : picture_(picture) {
        for (std::size_t i = 0; i < picture.values.size(); ++i)
            index_.emplace(picture.values[i], static_cast<std::uint8_t>(i));
    }

    // `at` must be below the picture's size; it isn't checked. When the value finds no free entry
    // the picture is widened first, and this value is then stored directly.
    void put(std::size_t at, std::uint32_t value) {
        if (!picture_.is_wide) {
            if (const std::optional<std::uint8_t> i = index_of(value)) {
                picture_.indices[at] = *i;
                return;
            }
            widen();
        }
        picture_.wide[at] = value;
    }

    // The picture's table entry for the value, added when new; none once the
    // table is full (or the picture wide).
    std::optional<std::uint8_t> index_of(std::uint32_t value) {
        if (picture_.is_wide) return std::nullopt;
        if (auto found = index_.find(value); found != index_.end()) return found->second;
        // A byte can name entries 0 to 255, so a 257th distinct value has no number.
        if (picture_.values.size() >= 256) return std::nullopt;
        const auto i = static_cast<std::uint8_t>(picture_.values.size());
        picture_.values.push_back(value);
        index_.emplace(value, i);
        return i;
    }

    // Irreversible for this picture: later writes go to `wide`. The cached image codes are dropped
    // too, since they number entries of a table that no longer exists.
    void widen() {
        if (picture_.is_wide) return;
        picture_.wide.resize(picture_.indices.size());
        // Every index must be resolved before the table and the indices are cleared below.
        for (std::size_t i = 0; i < picture_.indices.size(); ++i)
            picture_.wide[i] = picture_.values[picture_.indices[i]];
        picture_.indices = {};
        picture_.values = {};
        picture_.is_wide = true;
        index_.clear();
        codes_.clear();
    }

    // Copies the present pixels of an image at (x, y), as `blit` does.
    void blit(const Image& image, std::int64_t x, std::int64_t y) {
        TerrainPicture& picture = picture_;
        // Fetched before any pixel is written, because coding the image can widen the picture.
        // After this the form stays fixed for the whole image, and a null result means `wide` is
        // the one to fill.
        const std::vector<std::int16_t>* codes = codes_of(image);
        for_each_clipped_row(image, picture.width, picture.height, x, y, [&](const ClippedRow& r) {
            const StoredPixel* source = image.pixels.data() + r.from;
            for (std::int64_t column = r.first_column; column < r.last; ++column) {
                // Absent pixels leave what lies below visible; this also keeps the code -1 from
                // being cast to an entry number.
                if (!source[column]) continue;
                const std::size_t at = r.target + static_cast<std::size_t>(column);
                if (codes != nullptr) {
                    picture.indices[at] = static_cast<std::uint8_t>(
                        (*codes)[r.from + static_cast<std::size_t>(column)]);
                } else {
                    picture.wide[at] = *source[column];
                }
            }
        });
    }

private:
    // Each pixel of the image as its table entry (transparent: −1), made on
    // the image's first blit; none when the picture is or turns wide.
    const std::vector<std::int16_t>* codes_of(const Image& image) {
        if (picture_.is_wide) return nullptr;
        if (auto found = codes_.find(&image); found != codes_.end()) return &found->second;
        // Sixteen bits hold both the entries 0 to 255 and -1. The whole image is coded, including
        // pixels that clipping cuts off, so the table can hold values no visible pixel uses.
        std::vector<std::int16_t> codes(image.pixels.size(), -1);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (!image.pixels[i]) continue;
            const std::optional<std::uint8_t> entry = index_of(*image.pixels[i]);
            // The half-made codes are thrown away; entries already added do no harm, as widening
            // resolves pixels through the table as it stands.
            if (!entry) {
                widen();
                return nullptr;
            }
            codes[i] = *entry;
        }
        // References into an unordered_map survive later insertions, so the pointer holds until
        // the picture is widened.
        return &codes_.emplace(&image, std::move(codes)).first->second;
    }

    TerrainPicture& picture_;
    // The reverse of the picture's `values`: each stored value leads to its position there. New
    // entries must go into both.
    std::unordered_map<std::uint32_t, std::uint8_t> index_;
    // The images are the sprite tables' own and outlive the writer.
    std::unordered_map<const Image*, std::vector<std::int16_t>> codes_;
};

// An error means the fetch failed and stops the drawing; an empty result means there is no such
// picture, and the callers carry on.
Expected<std::optional<SharedImage>> tile(const GameData& data, SpriteTables& sprites,
                                          const std::string& name) {
    return cached_sprite(sprites.tiles, data, name);
}

} // namespace

// Compares resolved values, because two equal pictures may number their values differently or
// differ in form.
bool operator==(const TerrainPicture& a, const TerrainPicture& b) {
    if (a.width != b.width || a.height != b.height || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.value(i) != b.value(i)) return false;
    return true;
}

// The table starts empty and numbers values in order of appearance. The indices are sized by the
// pixels held, not by width times height. If the picture widens midway, pixels not yet reached
// briefly hold the first value and are overwritten as the loop goes on.
TerrainPicture terrain_picture_of(const Picture& picture) {
    TerrainPicture out{.width = picture.width,
                       .height = picture.height,
                       .values = {},
                       .indices = std::vector<std::uint8_t>(picture.pixels.size(), 0),
                       .wide = {},
                       .is_wide = false};
    TerrainWriter writer(out);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        writer.put(i, picture.pixels[i]);
    return out;
}

void blit(Picture& picture, const Image& image, std::int64_t x, std::int64_t y) {
    for_each_clipped_row(image, picture.width, picture.height, x, y, [&](const ClippedRow& r) {
        const StoredPixel* source = image.pixels.data() + r.from;
        for (std::int64_t column = r.first_column; column < r.last; ++column)
            if (source[column])
                picture.pixels[r.target + static_cast<std::size_t>(column)] = *source[column];
    });
}

// Draws the cells of `rect`, both ends included, so that the top-left cell lands at pixel (0, 0).
// Missing names are listed in drawing order with repeats; a failed fetch ends the whole drawing.
Expected<RenderedTerrain> render_terrain(const GameData& data, SpriteTables& sprites,
                                         const CellGrid& map, CellRange rect) {
    // The order of the corners is checked here because the sizes below subtract them as unsigned
    // numbers.
    if (!valid_grid(map) || rect.x1 < rect.x0 || rect.y1 < rect.y0 || rect.x1 >= map.width ||
        rect.y1 >= map.height)
        return invalid("terrain", "the cells to draw lie outside the map");
    // Columns 2 to 4 are three cells, hence the + 1 and a width of 192 pixels.
    auto picture = blank_terrain((std::uint64_t{rect.x1} - rect.x0 + 1) * 64,
                                 (std::uint64_t{rect.y1} - rect.y0 + 1) * 64);
    if (!picture) return std::unexpected(picture.error());
    RenderedTerrain result{std::move(*picture), {}};
    // Bound to the picture inside the result, so the picture has to be moved there first.
    TerrainWriter writer(result.picture);
    auto place = [&](std::uint32_t x, std::uint32_t y) {
        return std::pair<std::int64_t, std::int64_t>{(std::int64_t{x} - rect.x0) * 64,
                                                     (std::int64_t{y} - rect.y0) * 64};
    };
    for (std::uint32_t y = rect.y0; y <= rect.y1; ++y) {
        for (std::uint32_t x = rect.x0; x <= rect.x1; ++x) {
            // The set number in layer 0 chooses the ground: 0 and 1 give sea, higher ones the
            // shelf. A map without layers counts as 0.
            std::uint8_t set = map.layers > 0 ? grid_pair(map, 0, x, y).second : 0;
            auto ground = tile(data, sprites, set < 2 ? "b_sea00_001" : "b_shelf_017");
            if (!ground) return std::unexpected(ground.error());
            auto [px, py] = place(x, y);
            if (*ground) writer.blit(***ground, px, py);
        }
    }
    // The layer is the outer loop so that a picture reaching over neighbouring cells is still
    // covered by the next layer there.
    for (std::uint32_t layer = 0; layer < map.layers; ++layer) {
        for (std::uint32_t y = rect.y0; y <= rect.y1; ++y) {
            for (std::uint32_t x = rect.x0; x <= rect.x1; ++x) {
                auto [index, set_id] = grid_pair(map, layer, x, y);
                // Index 0 in set 0 marks an empty cell, while index 0 in another set is a real
                // tile.
                if (index == 0 && set_id == 0) continue;
                const TileSet* set = tile_set_by_id(data.tile_sets, set_id);
                if (set == nullptr) {
                    result.missing.push_back(fmt::format("tile set {}", set_id));
                    continue;
                }
                std::string name = numbered_name(*set, index);
                auto image = tile(data, sprites, name);
                if (!image) return std::unexpected(image.error());
                auto [px, py] = place(x, y);
                if (*image) {
                    writer.blit(***image, px, py);
                } else {
                    result.missing.push_back(std::move(name));
                }
            }
        }
    }
    return result;
}

Expected<RenderedTerrain> draw_terrain_picture(const GameData& data, SpriteTables& sprites,
                                               const CellGrid& map) {
    // An empty map returns early, since width - 1 or height - 1 would wrap to a huge number.
    if (map.width == 0 || map.height == 0) return RenderedTerrain{};
    auto drawn = render_terrain(data, sprites, map, {0, 0, map.width - 1, map.height - 1});
    if (!drawn) return drawn;
    // `unique` drops only neighbouring repeats, so the names must be sorted first.
    std::sort(drawn->missing.begin(), drawn->missing.end());
    drawn->missing.erase(std::unique(drawn->missing.begin(), drawn->missing.end()),
                         drawn->missing.end());
    return drawn;
}

// Renders the cells again and copies just those of `rect` into the picture. Rendering comes first,
// so the picture is unchanged on an error. Names of missing tiles are not passed on.
Expected<void> redraw_terrain(TerrainPicture& picture, const GameData& data, SpriteTables& sprites,
                              const CellGrid& map, CellRange rect) {
    // Tiles start at their cell's top-left corner and may reach right and down, so up to two cells
    // to the left and above are drawn along and then skipped. With x0 = 5 drawing starts at cell 3
    // and copying at column 128; with x0 = 1 it starts at cell 0 and column 64.
    CellRange wider{rect.x0 >= 2 ? rect.x0 - 2 : 0, rect.y0 >= 2 ? rect.y0 - 2 : 0, rect.x1,
                    rect.y1};
    auto drawn = render_terrain(data, sprites, map, wider);
    if (!drawn) return std::unexpected(drawn.error());
    const TerrainPicture& from = drawn->picture;
    TerrainWriter writer(picture);
    // The drawn picture's table entries as the picture's own.
    std::array<std::uint8_t, 256> entry{};
    // Translates the table once, so most work per pixel is a byte lookup. The loop ends as soon as
    // the picture runs out of entries and turns wide.
    for (std::size_t i = 0; i < from.values.size() && !picture.is_wide; ++i) {
        if (const std::optional<std::uint8_t> at = writer.index_of(from.values[i])) {
            entry[i] = *at;
        } else {
            writer.widen();
        }
    }
    // Must be read after the loop above, which can widen the picture and leave `entry` incomplete.
    const bool by_entry = !from.is_wide && !picture.is_wide;
    std::uint64_t left = std::uint64_t{rect.x0 - wider.x0} * 64;
    std::uint64_t top = std::uint64_t{rect.y0 - wider.y0} * 64;
    for (std::uint64_t row = top; row < from.height; ++row) {
        std::uint64_t to_y = std::uint64_t{rect.y0} * 64 + (row - top);
        if (to_y >= picture.height) break;
        for (std::uint64_t column = left; column < from.width; ++column) {
            std::uint64_t to_x = std::uint64_t{rect.x0} * 64 + (column - left);
            if (to_x >= picture.width) break;
            const std::size_t at = column + row * from.width;
            const std::size_t to = to_x + to_y * picture.width;
            // A short picture's missing pixels stay missing.
            if (to >= picture.size()) break;
            if (by_entry) {
                picture.indices[to] = entry[from.indices[at]];
            } else {
                // Covers the cases where either picture is wide; the writer widens the kept
                // picture if a new value no longer fits.
                writer.put(to, from.value(at));
            }
        }
    }
    return {};
}

std::array<std::uint32_t, 256> colour_table(const GameData& data) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = data.palette[i];
        // The mark lies above the 24 colour bits, so a marked entry can't be taken for a plain
        // colour and its number stays in the low byte: animated entry 5 becomes 0x1000005.
        colours[i] = data.animated[i]
                         ? kPaletteEntry + static_cast<std::uint32_t>(i)
                         : (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    return colours;
}

// Lays the small sea tile under every cell, adds the small tiles layer by layer, and finally
// replaces each pixel by a value from `colours`. Unknown tile sets and absent pictures are passed
// over without a report.
Expected<Picture> build_small_terrain(const GameData& data, const CellGrid& map,
                                      SpriteTables& sprites,
                                      const std::array<std::uint32_t, 256>& colours) {
    if (!valid_grid(map)) return invalid("terrain", "the map grid is short");
    auto made = blank_picture(std::uint64_t{map.width} * 8, std::uint64_t{map.height} * 8);
    if (!made) return made;
    Picture& picture = *made;
    auto sea = tile(data, sprites, "s_sea00_001");
    if (!sea) return std::unexpected(sea.error());
    for (std::uint32_t y = 0; y < map.height; ++y)
        for (std::uint32_t x = 0; x < map.width; ++x)
            if (*sea) blit(picture, ***sea, std::int64_t{x} * 8, std::int64_t{y} * 8);
    for (std::uint32_t layer = 0; layer < map.layers; ++layer) {
        for (std::uint32_t y = 0; y < map.height; ++y) {
            for (std::uint32_t x = 0; x < map.width; ++x) {
                auto [index, set_id] = grid_pair(map, layer, x, y);
                if (index == 0 && set_id == 0) continue;
                const TileSet* set = tile_set_by_id(data.tile_sets, set_id);
                if (set == nullptr) continue;
                std::string name = numbered_name(*set, index);
                // Only names with this prefix have a small counterpart looked up: b_shelf_017
                // becomes s_shelf_017.
                if (!name.starts_with("b_")) continue;
                auto image = tile(data, sprites, "s_" + name.substr(2));
                if (!image) return std::unexpected(image.error());
                if (*image) blit(picture, ***image, std::int64_t{x} * 8, std::int64_t{y} * 8);
            }
        }
    }
    std::map<std::uint32_t, std::size_t> index_of;
    for (std::size_t i = 0; i < data.palette.size(); ++i) {
        const Rgb& c = data.palette[i];
        // `emplace` keeps the first entry, so a colour that occurs twice in the palette leads to
        // its lowest index.
        index_of.emplace((std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue, i);
    }
    // Marked pixels carry their entry in the low byte, plain ones are matched by exact colour.
    // This way a plain colour equal to an animated entry picks up that entry's mark. A colour not
    // in the palette takes entry 0.
    for (std::uint32_t& pixel : picture.pixels) {
        if ((pixel & kPaletteEntry) != 0) {
            pixel = colours[pixel & 0xFFU];
        } else {
            auto found = index_of.find(pixel);
            pixel = colours[found != index_of.end() ? found->second : 0];
        }
    }
    return picture;
}

// Averages each block of 8 by 8 terrain pixels into one. The sizes are divided with the remainder
// dropped, so an incomplete block at the right or lower edge is left out.
Picture small_terrain_fallback(const TerrainPicture& terrain,
                               const std::array<std::uint32_t, 256>& colours) {
    Picture small{terrain.width / 8, terrain.height / 8, {}};
    small.pixels.assign(std::size_t{small.width} * small.height, 0);
    for (std::uint32_t y = 0; y < small.height; ++y) {
        for (std::uint32_t x = 0; x < small.width; ++x) {
            std::uint32_t r = 0;
            std::uint32_t g = 0;
            std::uint32_t b = 0;
            for (std::uint32_t dy = 0; dy < 8; ++dy) {
                for (std::uint32_t dx = 0; dx < 8; ++dx) {
                    const std::size_t at = (x * 8 + dx) + std::size_t{y * 8 + dy} * terrain.width;
                    // A short picture's missing pixels are nothing.
                    std::uint32_t v = at < terrain.size() ? terrain.value(at) : 0;
                    if ((v & kPaletteEntry) != 0) v = colours[v & 0xFFU];
                    // The channels are summed apart so that none carries into the next; 64 times
                    // 255 is only 16320.
                    r += (v >> 16) & 0xFFU;
                    g += (v >> 8) & 0xFFU;
                    b += v & 0xFFU;
                }
            }
            // The sum is divided by 64 even where pixels are missing: with half of a block at red
            // 255 and the rest at 0, 8160 / 64 gives 127.
            small.pixels[x + std::size_t{y} * small.width] =
                ((r / 64) << 16) | ((g / 64) << 8) | (b / 64);
        }
    }
    return small;
}

} // namespace saltmarch
