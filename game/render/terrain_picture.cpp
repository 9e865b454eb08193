#include "game/render/terrain_picture.hpp"

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace saltmarch {

namespace {

Expected<Picture> blank_picture(std::uint64_t width, std::uint64_t height) {
    if (width * height > max_picture_pixels)
        return invalid("terrain",
                       fmt::format("a picture of {} x {} pixels is too large", width, height));
    Picture picture{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
    return picture;
}

Expected<std::optional<SharedImage>> tile(const GameData& data, SpriteTables& sprites,
                                          const std::string& name) {
    return cached_sprite(sprites.tiles, data, name);
}

} // namespace

void blit(Picture& picture, const Image& image, std::int64_t x, std::int64_t y) {
    // The rows and columns that land on the picture are clipped once: a map's
    // terrain is tens of millions of pixels.
    const std::int64_t rows =
        std::min<std::int64_t>(image.height, std::int64_t{picture.height} - y);
    const std::int64_t columns =
        std::min<std::int64_t>(image.width, std::int64_t{picture.width} - x);
    const std::int64_t first_column = std::max<std::int64_t>(0, -x);
    for (std::int64_t row = std::max<std::int64_t>(0, -y); row < rows; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * image.width;
        if (from >= image.pixels.size()) break;
        const std::int64_t last =
            std::min<std::int64_t>(columns, static_cast<std::int64_t>(image.pixels.size() - from));
        const StoredPixel* source = image.pixels.data() + from;
        const std::int64_t target = x + (y + row) * std::int64_t{picture.width};
        for (std::int64_t column = first_column; column < last; ++column)
            if (source[column])
                picture.pixels[static_cast<std::size_t>(target + column)] = *source[column];
    }
}

Expected<RenderedTerrain> render_terrain(const GameData& data, SpriteTables& sprites,
                                         const CellGrid& map, CellRange rect) {
    if (!valid_grid(map) || rect.x1 < rect.x0 || rect.y1 < rect.y0 || rect.x1 >= map.width ||
        rect.y1 >= map.height)
        return invalid("terrain", "the cells to draw lie outside the map");
    auto picture = blank_picture((std::uint64_t{rect.x1} - rect.x0 + 1) * 64,
                                 (std::uint64_t{rect.y1} - rect.y0 + 1) * 64);
    if (!picture) return std::unexpected(picture.error());
    RenderedTerrain result{std::move(*picture), {}};
    auto place = [&](std::uint32_t x, std::uint32_t y) {
        return std::pair<std::int64_t, std::int64_t>{(std::int64_t{x} - rect.x0) * 64,
                                                     (std::int64_t{y} - rect.y0) * 64};
    };
    for (std::uint32_t y = rect.y0; y <= rect.y1; ++y) {
        for (std::uint32_t x = rect.x0; x <= rect.x1; ++x) {
            std::uint8_t set = map.layers > 0 ? grid_pair(map, 0, x, y).second : 0;
            auto ground = tile(data, sprites, set < 2 ? "b_sea00_001" : "b_shelf_017");
            if (!ground) return std::unexpected(ground.error());
            auto [px, py] = place(x, y);
            if (*ground) blit(result.picture, ***ground, px, py);
        }
    }
    for (std::uint32_t layer = 0; layer < map.layers; ++layer) {
        for (std::uint32_t y = rect.y0; y <= rect.y1; ++y) {
            for (std::uint32_t x = rect.x0; x <= rect.x1; ++x) {
                auto [index, set_id] = grid_pair(map, layer, x, y);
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
                    blit(result.picture, ***image, px, py);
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
    if (map.width == 0 || map.height == 0) return RenderedTerrain{};
    auto drawn = render_terrain(data, sprites, map, {0, 0, map.width - 1, map.height - 1});
    if (!drawn) return drawn;
    std::sort(drawn->missing.begin(), drawn->missing.end());
    drawn->missing.erase(std::unique(drawn->missing.begin(), drawn->missing.end()),
                         drawn->missing.end());
    return drawn;
}

Expected<void> redraw_terrain(Picture& picture, const GameData& data, SpriteTables& sprites,
                              const CellGrid& map, CellRange rect) {
    CellRange wider{rect.x0 >= 2 ? rect.x0 - 2 : 0, rect.y0 >= 2 ? rect.y0 - 2 : 0, rect.x1,
                    rect.y1};
    auto drawn = render_terrain(data, sprites, map, wider);
    if (!drawn) return std::unexpected(drawn.error());
    std::uint64_t left = std::uint64_t{rect.x0 - wider.x0} * 64;
    std::uint64_t top = std::uint64_t{rect.y0 - wider.y0} * 64;
    for (std::uint64_t row = top; row < drawn->picture.height; ++row) {
        std::uint64_t to_y = std::uint64_t{rect.y0} * 64 + (row - top);
        if (to_y >= picture.height) break;
        for (std::uint64_t column = left; column < drawn->picture.width; ++column) {
            std::uint64_t to_x = std::uint64_t{rect.x0} * 64 + (column - left);
            if (to_x >= picture.width) break;
            picture.pixels[to_x + to_y * picture.width] =
                drawn->picture.pixels[column + row * drawn->picture.width];
        }
    }
    return {};
}

std::array<std::uint32_t, 256> colour_table(const GameData& data) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = data.palette[i];
        colours[i] = data.animated[i]
                         ? kPaletteEntry + static_cast<std::uint32_t>(i)
                         : (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    return colours;
}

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
        index_of.emplace((std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue, i);
    }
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

Picture small_terrain_fallback(const Picture& terrain,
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
                    std::uint32_t v =
                        terrain.pixels[(x * 8 + dx) + std::size_t{y * 8 + dy} * terrain.width];
                    if ((v & kPaletteEntry) != 0) v = colours[v & 0xFFU];
                    r += (v >> 16) & 0xFFU;
                    g += (v >> 8) & 0xFFU;
                    b += v & 0xFFU;
                }
            }
            small.pixels[x + std::size_t{y} * small.width] =
                ((r / 64) << 16) | ((g / 64) << 8) | (b / 64);
        }
    }
    return small;
}

} // namespace saltmarch
