#pragma once
// The hunting step: ships gathering at fish shoals and leviathans, tick by
// tick. What both hunts share lives here: the Hunt record's start, the holds,
// the hunting window, the hunting ships' route requests and the measures
// they use.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/hunt.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
struct Object;
struct Ship;
struct Leviathan;
struct GameData;
struct SpriteTables;

// Holds of 100 units: a Boat has 4, a Merchant 10, the rest none.
std::int32_t hold_count(std::uint8_t ship_class);
std::int32_t holds_in_use(const Ship& ship);
// Leviathan meat a ship can stow.
std::int32_t meat_capacity(std::uint8_t ship_class);

// 2 × max(|dx|, |dy|) + min(|dx|, |dy|).
std::int64_t gather_chamfer(Cell a, Cell b);
// The same measure in pixels, as the leviathan's gunners judge their range.
std::int64_t gather_chamfer(Pixel a, Pixel b);
// Top-left corner of the object's picture, or its position without one.
Cell picture_corner(const Object& object);
Cell picture_centre(const Object& object);

struct HuntWindow {
    Cell centre{};
    bool still = false;
    // The cells around the centre that lie on the map.
    CellRect cells{};
};
HuntWindow hunting_window(const Scene& scene, const Object& ship);

Hunt fresh_hunt();
Hunt& ensure_hunt(Ship& ship);

struct Stowed {
    std::int32_t taken = 0;
    bool full = false;
};
Stowed stow_leviathan_meat(Ship& ship, std::int32_t n);

void return_to_approach(Ship& ship, ObjectId deposit);
void start_whale_turn(Ship& ship);

struct RouteWindow;
bool hunt_route_request(Scene& scene, std::size_t ship, Cell goal, const RouteWindow* window);
bool hunt_route_in_window(Scene& scene, std::size_t ship, Cell goal, const HuntWindow& hunt);
void move_off_leviathan(Scene& scene, std::size_t ship);

std::optional<ObjectId> leviathan_at_cell(const Scene& scene, Cell cell);
bool dead_leviathan_at_cell(const Scene& scene, Cell cell);
void take_leviathan_meat(Scene& scene, ObjectId zone, std::int32_t n);

struct ClosingShips;
struct TaskedShips;
// Every fishing and hunting ship's turn. With `closers`, the walk that
// finds the hunters lists the ships that close on a target as well, for the
// closing step after the hunt: a hunter's turn changes only its own task,
// to another gathering trip or none, another ship's route and no grapple
// or run, so the closing ships before the turns are those after them.
// With `tasked`, the walk lists the ships that hold a gathering or a
// founding task as well, for the founders' step (see TaskedShips).
void hunt_step(Scene& scene, const GameData& data, SpriteTables& images,
               ClosingShips* closers = nullptr, TaskedShips* tasked = nullptr);

} // namespace saltmarch
