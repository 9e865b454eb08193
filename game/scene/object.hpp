#pragma once
// One map object of the running mission: ship, building, creature, deposit,
// hazard, treasure or flock, with the map record it was made from, its
// optional ship and combat parts and the animation the renderer draws.

#include "formats/mission.hpp"
#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/combatant.hpp"
#include "game/scene/economy/deposit.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/part_holders.hpp"
#include "game/scene/ship.hpp"
#include "game/scene/treasure.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// The flag over a settlement building: one picture per frame and its offset
// from the building.
struct FlagAnimation {
    std::shared_ptr<const std::vector<std::shared_ptr<const Image>>> pictures;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool operator==(const FlagAnimation&) const = default;
};

struct alignas(64) Object {
    // Defined once in object.cpp: the members' copies and destructors are
    // large, and every unit that keeps objects would compile them again.
    Object();
    ~Object();
    Object(const Object&);
    Object(Object&&) noexcept;
    Object& operator=(const Object&);
    Object& operator=(Object&&) noexcept;

    // The members lie in an order of their own: the tick walks the whole
    // list dozens of times a step, and most walks read only whether the
    // object is a ship or in combat, its id, kind, place, owner and hull.
    // With the object on a 64-byte boundary, the ship's flag (which follows
    // its value), those fields and the combat part's flag (which leads it)
    // share one line, its hull leads the next, and the ship's members that
    // sailing reads every step lie in the three lines before. The member
    // ahead of the ship only moves those lines into place.
    std::uint64_t frame_period = 0;
    std::optional<Ship> ship{};
    ObjectId id = no_object;
    ObjectKind kind{};
    float x = 0.0F;
    float y = 0.0F;
    Cell cell{};
    std::optional<Side> owner{};
    bool built = false;
    Held<Combatant> combat{};
    ObjectRecord record{};
    std::string label{};
    std::optional<Deposit> deposit{};
    // A used-up deposit waiting to grow again, with its counter.
    std::optional<std::pair<Deposit, float>> dormant{};
    std::optional<Treasure> treasure{};
    std::vector<Frame> frames{};
    // A chosen frame as a fraction of the list: (k + 0.5) / n.
    std::optional<float> fixed_frame{};
    std::optional<FlagAnimation> flag{};
    // Seconds until a sleeping object next looks around.
    std::optional<float> asleep{};
    std::optional<std::uint32_t> made_depth{};

    // Record word i, 0 when the record is too short.
    std::uint32_t word(std::size_t i) const {
        return i < record.fields.size() ? record.fields[i] : 0;
    }
};

// The variant index of an object's kind, in the declaration order of
// ObjectKind: 0 Ship, 1 Building, ... 17 Other.
inline std::size_t kind_index(const Object& object) {
    return object.kind.value.index();
}

// Building, Barbarian, Castle, HarpyNest, CreatureSpawn and HeroHouse: they
// stand on a cell.
inline bool is_building_like(const Object& object) {
    std::size_t k = kind_index(object);
    return k >= 1 && k <= 6;
}

// The type number of a Building or Barbarian kind; none for the others.
std::optional<std::uint32_t> building_type(const Object& object);

// The monster type (500 to 509) of a Monster; none for the others. Inline:
// some walks ask it of every object.
inline std::optional<std::uint32_t> monster_type(const Object& object) {
    if (const auto* m = std::get_if<ObjectKind::Monster>(&object.kind.value)) return m->type;
    return std::nullopt;
}

// The object's cell from its position: floor(x / 64), floor(y / 64). Inline:
// the tick asks it of every object in many scans.
inline Cell position_cell(const Object& object) {
    return {cell_of(object.x), cell_of(object.y)};
}

// Word i of the object's record, read as a signed number.
inline std::int32_t signed_word(const Object& o, std::size_t i) {
    return static_cast<std::int32_t>(o.word(i));
}

// The cell a shot or a run aims at: a building-like object's own cell, the
// cell of anything else's position.
inline Cell target_cell(const Object& o) {
    return is_building_like(o) ? o.cell : position_cell(o);
}

// The cell an object stands on: a building's own cell, the cell of anything
// else's position.
inline Cell cell_of(const Object& object) {
    return is_building_like(object) && !object.ship ? object.cell : position_cell(object);
}

// The cell a whirlpool, reef, lava flow or flock lies on, as its map record
// named it when it was made; none for other objects.
std::optional<Cell> lying_cell(const Object& object);

// Sorts by y in the IEEE total order of 32-bit floats (-0 before +0,
// negative values first), keeping the order of equal values.
void sort_objects(std::vector<Object>& objects);

// The key sort_objects orders an object by, from its y: the IEEE total order
// of binary32 as a signed key, negative values with their magnitude bits
// flipped so that they sort below, -0 just below +0. Inline: the standing
// look asks it of every object at every step.
inline std::int32_t object_sort_key(float y) {
    const auto bits = std::bit_cast<std::int32_t>(y);
    return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7FFFFFFF) : bits;
}
// Every object's key, in list order.
std::vector<std::int32_t> object_sort_keys(std::span<const Object> objects);

// The places a sort moved objects among, [low, high): every object outside
// them stays where it was. Empty when the list was in order already.
struct SortedRange {
    std::size_t low = 0;
    std::size_t high = 0;
};

// The same sort over the objects' keys read already, one an object in list
// order: a caller that has just read every object's y spares the sort a
// walk over the whole list. It leaves in `moved` each object's new place by
// its old one, for the old places in the range it returns.
SortedRange sort_objects(std::vector<Object>& objects, std::span<const std::int32_t> keys,
                         std::vector<std::size_t>& moved);

// The frame's parts to draw at t milliseconds; empty without frames. The
// frame is the object's own, read in place: it holds while the object's
// frames are not changed.
const Frame& animation_frame(const Object& object, std::uint64_t t);

// A frame of an animation, none when the index is outside it or the frame
// is empty.
const Frame* frame_of(const std::shared_ptr<const std::vector<Frame>>& animation,
                      std::int64_t index);

// The frame an object shows at t milliseconds: a shoal's by its size and
// rising or sinking, a creature's or hazard's by its own state, else its
// animation's.
const Frame& object_frame(const Scene& scene, const Object& object, std::uint64_t time);

// Whether the ship at index keeps its place on its cell.
bool holds_cell(const std::vector<Object>& objects, std::size_t index);

} // namespace saltmarch
