#pragma once
// The questions every module asks of the object list and the scene's tables.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace saltmarch {

// The first object with the id, in list order. The scene's list answers
// from its index, any other list by a walk.
std::optional<std::size_t> find_object(const std::vector<Object>& objects, ObjectId id);
Object* object_by_id(std::vector<Object>& objects, ObjectId id);
const Object* object_by_id(const std::vector<Object>& objects, ObjectId id);
// Inline: thousands of these a step, each answered by the index in a few
// loads, where the call would cost as much as the answer.
inline std::optional<std::size_t> find_object(const ObjectList& objects, ObjectId id) {
    return objects.find(id);
}
inline Object* object_by_id(ObjectList& objects, ObjectId id) {
    auto i = objects.find(id);
    return i ? &objects[*i] : nullptr;
}
inline const Object* object_by_id(const ObjectList& objects, ObjectId id) {
    auto i = objects.find(id);
    return i ? &objects[*i] : nullptr;
}

std::optional<ObjectId> settlement_of(const Scene& scene, std::size_t index);
std::optional<std::size_t> object_at_cell(const Scene& scene, std::int32_t x, std::int32_t y);
// object_at_cell of every cell of a block of width × height cells from
// `first`, row by row into `found` (left unchanged when it is too short): one
// walk of the list answers them all.
struct CellBlock {
    Cell first{};
    std::int32_t width = 0;
    std::int32_t height = 0;
};
void objects_at_cells(const Scene& scene, CellBlock block,
                      std::span<std::optional<std::size_t>> found);
std::optional<std::size_t> sea_creature_at(const Scene& scene, std::int32_t x, std::int32_t y,
                                           ObjectId excluded);
bool creature_down(const Scene& scene, ObjectId id);
bool is_hidden_creature(const Scene& scene, ObjectId id);
std::optional<std::uint32_t> hull_percent(const Scene& scene, ObjectId id);
// The commands a ship accepts, one bit each, as its caps word and
// `command_bits` hold them.
enum CommandBit : std::uint32_t {
    command_found = 0x1U,
    command_repair_or_sell = 0x2U,
    command_load = 0x4U,
    command_ram = 0x8U,
    command_board = 0x10U,
    command_fish = 0x20U,
    command_gather = 0x40U,
    // Amber needs both gather bits.
    command_gather_amber = 0x80U,
    command_move = 0x400U,
    command_attack = 0x800U,
    // Clear while another ship's ramming charge is locked onto this one.
    command_close_combat = 0x1000U,
    command_stop = 0x2000U,
    command_take = 0x8000U,
};
std::uint32_t command_bits(const Scene& scene, std::size_t index);
bool object_free(const Scene& scene, ObjectId id);
bool yard_busy(const Scene& scene, ObjectId id);
// The first pixel, on one axis, of a picture `size` pixels long drawn with
// offset `d` over an object at `position`: its picture is centred there.
std::int64_t box_start(std::int32_t d, float position, std::uint32_t size);
bool whale_mask_hit(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y);
bool creature_mask_hit(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y);
std::optional<ObjectId> jam_member_hit(const Scene& scene, std::int32_t cx, std::int32_t cy,
                                       std::int32_t x, std::int32_t y);
std::optional<ObjectId> pick_creature(const Scene& scene, std::int32_t cx, std::int32_t cy,
                                      std::int32_t x, std::int32_t y);

// Whether a cell lies inside the map. Inline: the forts ask it of every
// occupant near them.
inline bool in_map(const Scene& scene, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < scene.width() && y < scene.height();
}
inline bool in_map(const Scene& scene, Cell cell) {
    return in_map(scene, cell.x, cell.y);
}

// Under quick lime, whatever the object is.
bool limed(const Object& object);
// Made a phantom by a spell.
bool phantom(const Object& object);
// A ship's task as the given kind, none for any other task or none.
Task::Gather* gather_task(Ship& ship);
const Task::Gather* gather_task(const Ship& ship);
Task::Take* take_task(Ship& ship);
const Task::Take* take_task(const Ship& ship);
// The terrain word of a cell, 0 off the map.
std::uint32_t terrain_word(const Scene& scene, Cell cell);
inline std::uint32_t terrain_word(const Scene& scene, std::int32_t x, std::int32_t y) {
    return terrain_word(scene, Cell{x, y});
}
// Whether the object waits in the list of those being mended.
bool in_mending(const Scene& scene, ObjectId id);
// A ship on a landing with the task of repairing there.
bool on_repair_landing(const Ship& ship);
bool repairing_ashore(const Object& object);

// The ship part of the object of that id; none when it is gone or no ship.
Ship* ship_part(Scene& scene, ObjectId id);

// The scene's random value of the running tick call: two steps of `rng` the
// first time an object asks, (s1's high half) × 65536 + s2's high half, and
// the same value for every later ask in that call.
std::uint32_t tick_random(Scene& scene);

} // namespace saltmarch
