/*
 * Turns a map's grid of packed cells into what the scene works with: one terrain word per cell,
 * and from those words the masks of sea, shallow and clear cells. It also lists the tiles a
 * drawing would lack and writes dug cells into the grid. Data runs from the grid through
 * terrain_words to cell_masks, and set_cell_masks then stores the result. Digging changes only the
 * grid here, so words and masks must be derived again afterwards.
 */
#include "game/scene/terrain.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace saltmarch {

namespace {

Expected<std::optional<SharedImage>> tile(const GameData& data, SpriteTables& sprites,
                                          const std::string& name) {
    return cached_sprite(sprites.tiles, data, name);
}

} // namespace

// A longer cell list passes too. The functions that walk the whole grid check this first, because
// grid_pair indexes without a bounds check.
bool valid_grid(const CellGrid& map) {
    return map.cells.size() >= std::size_t{map.width} * map.height * map.layers;
}

Expected<std::vector<std::string>>
missing_terrain_tiles(const GameData& data, SpriteTables& sprites, const CellGrid& map) {
    std::vector<std::string> missing;
    if (map.width == 0 || map.height == 0) return missing;
    if (!valid_grid(map)) return invalid("terrain", "the cells to draw lie outside the map");
    // Each cell is drawn 64 pixels wide and high, so a 100 by 50 map needs 6400 by 3200 pixels.
    const std::uint64_t width = std::uint64_t{map.width} * 64;
    const std::uint64_t height = std::uint64_t{map.height} * 64;
    if (width * height > max_picture_pixels)
        return invalid("terrain",
                       fmt::format("a picture of {} x {} pixels is too large", width, height));
    // The ground under each cell, sea or shelf by its first layer's set.
    std::array<bool, 2> ground{};
    for (std::uint32_t y = 0; y < map.height; ++y)
        for (std::uint32_t x = 0; x < map.width; ++x)
            ground[map.layers > 0 && grid_pair(map, 0, x, y).second >= 2 ? 1 : 0] = true;
    for (std::size_t g = 0; g < ground.size(); ++g) {
        if (!ground[g]) continue;
        auto found = tile(data, sprites, g == 0 ? "b_sea00_001" : "b_shelf_017");
        if (!found) return std::unexpected(found.error());
    }
    for (std::uint32_t layer = 0; layer < map.layers; ++layer) {
        for (std::uint32_t y = 0; y < map.height; ++y) {
            for (std::uint32_t x = 0; x < map.width; ++x) {
                auto [index, set_id] = grid_pair(map, layer, x, y);
                // A zero pair is an empty cell; index 0 with a non-zero set is still looked up
                // here, though terrain_words skips it.
                if (index == 0 && set_id == 0) continue;
                const TileSet* set = tile_set_by_id(data.tile_sets, set_id);
                if (set == nullptr) {
                    missing.push_back(fmt::format("tile set {}", set_id));
                    continue;
                }
                std::string name = numbered_name(*set, index);
                auto image = tile(data, sprites, name);
                if (!image) return std::unexpected(image.error());
                if (!*image) missing.push_back(std::move(name));
            }
        }
    }
    std::sort(missing.begin(), missing.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

std::pair<std::uint8_t, std::uint8_t> grid_pair(const CellGrid& map, std::uint32_t layer,
                                                std::uint32_t x, std::uint32_t y) {
    // Cells lie layer by layer, then row by row: with width 10 and height 5, layer 1 at (3, 2) is
    // cell (1 * 5 + 2) * 10 + 3 = 73. A cell of 0x0205 gives index 5, set 2.
    std::uint16_t cell = map.cells[(std::size_t{layer} * map.height + y) * map.width + x];
    return {static_cast<std::uint8_t>(cell & 0xFFU), static_cast<std::uint8_t>(cell >> 8)};
}

std::vector<std::uint32_t> terrain_words(const CellGrid& map,
                                         const std::vector<TileSet>& tile_sets) {
    std::vector<std::uint32_t> words;
    if (!valid_grid(map)) return words;
    words.assign(std::size_t{map.width} * map.height, 0);
    // Each layer fills four bits of a 32-bit word, so a ninth layer would shift past its end.
    std::uint32_t layers = std::min<std::uint32_t>(map.layers, 8);
    for (std::uint32_t y = 0; y < map.height; ++y) {
        for (std::uint32_t x = 0; x < map.width; ++x) {
            std::uint32_t word = 0;
            for (std::uint32_t l = 0; l < layers; ++l) {
                auto [index, set_id] = grid_pair(map, l, x, y);
                if (index == 0) continue;
                const TileSet* set = tile_set_by_id(tile_sets, set_id);
                if (set == nullptr || set->record.size() < 5) continue;
                // Layer 0 takes the lowest four bits. Layers with values 8 and 3 give 0x38.
                word |= (std::uint32_t{set->record[4]} & 15U) << (4 * l);
            }
            words[x + std::size_t{y} * map.width] = word;
        }
    }
    return words;
}

CellMasks cell_masks(std::uint32_t width, std::uint32_t height,
                     std::span<const std::uint32_t> words) {
    CellMasks masks{{}, {}, {}, width, height};
    std::size_t n = std::size_t{width} * height;
    masks.sea.assign(n, 0);
    masks.shallow.assign(n, 0);
    masks.clear.assign(n, 0);
    // Cells beyond the words given keep 0 in all three masks, so they count as neither sea nor
    // clear.
    for (std::size_t i = 0; i < std::min(n, words.size()); ++i) {
        // Bit 3 of layer 0's value marks land; layer 1's value then narrows the result. Word 0x38
        // is land and shallow, word 0x50 is neither sea nor clear.
        bool land = (words[i] & 8U) != 0;
        std::uint32_t second = (words[i] >> 4) & 15U;
        masks.sea[i] = !land && second != 5 ? 1 : 0;
        masks.shallow[i] = second == 3 ? 1 : 0;
        masks.clear[i] = !land && second != 4 && second != 5 && second != 6 ? 1 : 0;
    }
    return masks;
}

void set_cell_masks(MapState& map, CellMasks masks) {
    // Equal masks leave the generation alone, so a reader comparing generations sees only real
    // changes.
    if (masks == map.masks) return;
    map.masks = std::move(masks);
    ++map.masks_generation;
}

std::vector<DugCell> apply_dug_cells(CellGrid& map, std::span<const DugCell> changes) {
    std::vector<DugCell> kept;
    if (!valid_grid(map)) return kept;
    for (const DugCell& change : changes) {
        if (change.layer >= map.layers || change.x >= map.width || change.y >= map.height) continue;
        // Packs the pair the way grid_pair unpacks it, tile in the low byte and set in the high
        // one.
        map.cells[(std::size_t{change.layer} * map.height + change.y) * map.width + change.x] =
            static_cast<std::uint16_t>(change.tile | (std::uint16_t{change.set} << 8));
        kept.push_back(change);
    }
    return kept;
}

} // namespace saltmarch
