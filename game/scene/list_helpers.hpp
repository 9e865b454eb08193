#pragma once
// Short lists built from the scene's lists by filtering, mapping or
// searching, each for one caller. The order of the input is kept.

#include "formats/bytes.hpp"
#include "formats/image.hpp"
#include "formats/mission.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;

struct IndexRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<std::size_t> fish_zone_indices(const std::vector<Object>& objects, IndexRange range);
// A ship's replanning timer advanced by dt: true, and the timer back to
// zero, when it has reached the limit with a path to follow, not held up
// and not grappled.
bool advance_ship_timer(Ship& ship, float dt, float limit);
std::vector<std::size_t> advance_object_timers(std::vector<Object>& objects, IndexRange range,
                                               float dt, float limit);
bool occupied_cells_set(std::span<const Point> first, std::span<const Point> second, float size,
                        const std::set<Cell>& cells);
void retain_unlisted_ids(std::vector<Cell>& cells, const std::map<Cell, bool>& listed);
std::vector<std::pair<Side, Levels>>
levels_from_descriptors(std::span<const MissionDescriptor> descriptors);
// One mask entry of an archive by name, decoded; the archive's not-found
// error when it is missing.
Expected<MaskImage> load_mask_entry(const Archive& archive, std::string_view name);
Expected<std::vector<MaskImage>> load_numbered_masks(const GameData& data, std::string_view prefix,
                                                     std::uint32_t first, std::uint32_t end);
std::vector<Treasure> read_treasure_entries(const ObjectRecord& record, std::size_t start,
                                            std::size_t first, std::size_t end);
std::vector<std::uint8_t> flagged_positions(std::span<const std::uint8_t> flags, std::size_t first,
                                            std::size_t end);
std::vector<Point> cell_centres(std::span<const Cell> cells, float size);
// Drops the planks whose ship (the first object of its id, found through the
// list's id index) is gone, collects no more or collects fish.
void retain_gathering_planks(std::vector<SavedPlank>& planks, const ObjectList& objects);
std::vector<std::size_t> yard_indices(const std::vector<Object>& objects,
                                      std::span<const std::size_t> indices);

} // namespace saltmarch
