/*
 * Plays the fires on buildings and scorches the ground where a building was destroyed. Each step
 * moves an entry's flames on, starts its smoke near their end and drops the entry once both are
 * gone. The scorching half picks the cells of the footprint, puts the marks into the map grid and
 * records those that were kept. Terrain words are then worked out anew from that grid, passability
 * from the words, and the view is told last, so this order has to stay.
 */
#include "game/scene/combat/burning.hpp"

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/terrain.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <variant>

namespace saltmarch {

namespace {

// The width and height of the first picture of the first frame; 0 × 0
// without one.
std::pair<std::int32_t, std::int32_t> first_size(const std::vector<Frame>& frames) {
    if (frames.empty() || frames.front().empty() || !frames.front().front().image) return {0, 0};
    const Image& image = *frames.front().front().image;
    return {static_cast<std::int32_t>(std::min<std::uint32_t>(image.width, INT32_MAX)),
            static_cast<std::int32_t>(std::min<std::uint32_t>(image.height, INT32_MAX))};
}

// One frame when a tick has passed since the last; the tick's counter is
// compared in 64 bits so a last step of 2^32 - 1 does not wrap.
bool advance_burn_picture(BurnPicture& picture, std::uint32_t ticks) {
    // Moves one frame at most, however many ticks have gone by, since the counter jumps to the
    // present tick. A picture made with tick 0 is therefore due at once from tick 1 on.
    if (!(std::uint64_t{picture.tick} + 1 <= ticks)) return false;
    picture.tick = ticks;
    picture.frame += 1;
    return true;
}

} // namespace

void step_burning_buildings(Scene& scene) {
    auto& fires = scene.combat.building_fires;
    prune_building_fires(fires, scene.objects);
    const std::uint32_t ticks = scene.tick.ticks;
    for (BuildingFire& entry : fires) {
        // The flames move first, because the smoke's start is judged by the frame they have just
        // reached.
        if (entry.fire && advance_burn_picture(*entry.fire, ticks)) {
            const Animation& flames = fire_frames(scene, entry.size);
            const std::uint64_t count = flames.size();
            // With 20 frames of flames the smoke starts at frame 6, as 6 + 14 reaches 20, and the
            // flames go at frame 20. A plume still in the air is not started over.
            if (entry.fire->frame >= count) {
                entry.fire.reset();
            } else if (entry.fire->frame + smoke_lead >= count && !entry.smoke) {
                const Animation& smoke = smoke_frames(scene, entry.size);
                const auto [w, h] = first_size(flames);
                const auto [sw, sh] = first_size(smoke);
                // In 64 bits: a loaded fire may stand anywhere.
                const std::int64_t x = std::int64_t{entry.fire->x} + w / 2 - sw / 2;
                // The plume is centred on the flames and its foot stands at three quarters of
                // their height. Flames 40 × 40 with smoke 20 × 30 put it 10 to the right of the
                // fire's corner and 30 - 30 = 0 below it.
                const std::int64_t y = std::int64_t{entry.fire->y} + std::int64_t{3} * h / 4 - sh;
                entry.smoke =
                    BurnPicture{.x = clamp_i32(x), .y = clamp_i32(y), .frame = 0, .tick = 0};
            }
        }
        // A plume made just above has tick 0, so it moves on to frame 1 in this same pass.
        if (entry.smoke && advance_burn_picture(*entry.smoke, ticks) &&
            entry.smoke->frame >= smoke_frames(scene, entry.size).size())
            entry.smoke.reset();
    }
    // Smoke alone keeps an entry alive after its flames have ended.
    std::erase_if(fires, [](const BuildingFire& f) { return !f.fire && !f.smoke; });
}

} // namespace saltmarch

namespace saltmarch {

namespace {

constexpr std::uint32_t scorch_layer = 5;
constexpr std::uint8_t first_burnt_set = 38;

// By layer-0 tile number 0 to 43.
constexpr std::array<std::uint8_t, 44> burn_shapes{
    0,  1,  2,  2,  2,  2,  3,  4,  4,  4,  4,  5,  6,  6,  6,  6,  7,  8,  8,  8,  8,  9,
    10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 17, 17, 17, 17, 17, 18, 19};

} // namespace

// Tile 22 gives shape 10 and tile 43 gives 19; tile 0 and tiles from 44 up give 0.
std::uint8_t burn_shape(std::uint8_t tile) {
    return tile < burn_shapes.size() ? burn_shapes[tile] : 0;
}

void refresh_cell_terrain(Scene& scene, const std::vector<DugCell>& cells, const GameData& data) {
    if (cells.empty()) return;
    MapState& map = scene.map;
    // The words of the whole map are worked out here even for one cell, but only the listed cells
    // take theirs over.
    const std::vector<std::uint32_t> fresh = terrain_words(map.map_grid, data.tile_sets);
    ViewEvent::CellsChanged changed;
    for (const DugCell& c : cells) {
        if (c.x >= map.terrain.width || c.y >= map.terrain.height) continue;
        const std::size_t i = c.x + std::size_t{c.y} * map.terrain.width;
        if (i >= map.terrain.words.size()) continue;
        map.terrain.words[i] = i < fresh.size() ? fresh[i] : 0;
        changed.cells.push_back(c);
    }
    // The masks are built from the words, so they must follow the loop that writes them.
    set_cell_masks(map, cell_masks(map.terrain.width, map.terrain.height, map.terrain.words));
    if (!changed.cells.empty()) scene.tick.view_events.push_back({std::move(changed)});
}

void burn_ground(Scene& scene, std::size_t index, const GameData& data, SpriteTables&) {
    if (index >= scene.objects.size() || !building_type(scene.objects[index])) return;
    const Object& site = scene.objects[index];
    const std::uint32_t type = *building_type(site);
    // A settlement covers 2 × 2 cells, reaching right and down from its cell, and so takes eight
    // draws; another building covers one cell and takes two.
    const std::int32_t size = is_settlement(type) ? 2 : 1;
    const Cell at = site.cell;
    std::vector<DugCell> marks;
    for (std::int32_t dy = 0; dy < size; ++dy)
        for (std::int32_t dx = 0; dx < size; ++dx) {
            // Both draws are taken for every cell, marked or not.
            const std::uint32_t a = next_object_random(scene, index);
            const std::uint32_t b = next_object_random(scene, index);
            const std::int64_t x = std::int64_t{at.x} + dx;
            const std::int64_t y = std::int64_t{at.y} + dy;
            const CellGrid& grid = scene.map.map_grid;
            const TerrainGrid& terrain = scene.map.terrain;
            if (x < 0 || y < 0 || x >= grid.width || y >= grid.height || x >= terrain.width ||
                y >= terrain.height || grid.layers <= scorch_layer)
                continue;
            const auto ux = static_cast<std::uint32_t>(x);
            const auto uy = static_cast<std::uint32_t>(y);
            const std::size_t i = ux + std::size_t{uy} * terrain.width;
            // Bits 0 to 3 must hold exactly 8 and bits 20 to 23 must be clear: 0x000038 passes,
            // 0x100008 does not.
            if (i >= terrain.words.size() || (terrain.words[i] & 0xF0000FU) != 8) continue;
            const std::uint8_t shape = burn_shape(grid_pair(grid, 0, ux, uy).first);
            if (shape == 0) continue;
            // The two draws pick one of nine sets, 38 to 46: a = 7 and b = 5 give 38 + 3 × 1 + 2 =
            // 43.
            const auto set = static_cast<std::uint8_t>(first_burnt_set + 3 * (a % 3) + b % 3);
            marks.push_back({scorch_layer, ux, uy, shape, set});
        }
    // Only the cells handed back as kept are recorded and refreshed, not every mark asked for.
    const std::vector<DugCell> kept = apply_dug_cells(scene.map.map_grid, marks);
    scene.map.dug.insert(scene.map.dug.end(), kept.begin(), kept.end());
    refresh_cell_terrain(scene, kept, data);
}

} // namespace saltmarch
