/*
 * Turns an object into one number that sorts it for drawing, larger first. The picture shown
 * supplies the row of its bottom edge, or the object's own row stands in when there is none, and a
 * chain of kind and class checks picks the formula. The first check that matches returns, so their
 * order matters, and what matches none falls to the general formula at the end.
 */
#include "game/render/draw_order.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace saltmarch {

namespace {

using Kind = ObjectKind;

// A depth with a lower limit, which keeps an object far down the map inside its band: row 12000
// gives 20000 - 12000 = 8000, held at 10000.
std::int32_t at_least(std::int64_t depth, std::int32_t floor_value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(depth, floor_value, INT32_MAX));
}

std::int32_t wrapped(std::int64_t depth) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(depth, INT32_MIN, INT32_MAX));
}

// The map row of the picture's top edge as drawn.
std::int64_t picture_top(const Object& object, const FramePart& part) {
    float h = static_cast<float>(part.image->height);
    // Rounds to the nearest row: y 100, offset 0 and height 33 give floor(100 - 16.5 + 0.5) = 84,
    // so the bottom is row 117.
    return saturating_floor<std::int64_t>(object.y + static_cast<float>(part.dy) - h / 2.0F + 0.5F);
}

} // namespace

std::int32_t draw_depth(const Object& object, const FramePart* picture) {
    // A part without an image counts as no picture, so the image is dereferenced below only when
    // it exists.
    if (picture != nullptr && !picture->image) picture = nullptr;
    const std::int64_t plain_row = saturating_cast<std::int32_t>(object.y);
    const std::int64_t bottom =
        picture != nullptr ? picture_top(object, *picture) + picture->image->height : plain_row;
    const auto [cell_x, building_row] = object.cell;
    const std::int64_t cell_row =
        is_building_like(object) ? std::int64_t{building_row} : std::int64_t{cell_of(object.y)};
    const std::uint32_t class_id = object.kind.class_id;
    const auto& kind = object.kind.value;

    if (std::holds_alternative<Kind::Treasure>(kind)) return wrapped(9936 - bottom);
    // A depth set on the object counts for these five kinds alone.
    if (object.made_depth && (std::holds_alternative<Kind::Building>(kind) ||
                              std::holds_alternative<Kind::Barbarian>(kind) ||
                              std::holds_alternative<Kind::Castle>(kind) ||
                              std::holds_alternative<Kind::CreatureSpawn>(kind) ||
                              std::holds_alternative<Kind::HeroHouse>(kind))) {
        return wrapped(*object.made_depth);
    }
    if (std::holds_alternative<Kind::HarpyNest>(kind)) {
        if (picture == nullptr) return 10000;
        // Ordered by the picture's middle row, not its bottom.
        return at_least(20000 - (picture_top(object, *picture) + picture->image->height / 2),
                        10000);
    }
    if (std::holds_alternative<Kind::Amber>(kind)) return 20102;
    if (std::holds_alternative<Kind::FishZone>(kind)) return 20100;
    if (std::holds_alternative<Kind::Whirlpool>(kind) || std::holds_alternative<Kind::Reef>(kind))
        return 20200;
    if (std::holds_alternative<Kind::Monster>(kind)) {
        switch (class_id) {
        case 500:
        case 501:
        case 502:
        case 508:
            return at_least(20000 - plain_row, 10000);
        case 504:
        case 505:
            return at_least(9936 - plain_row, 1000);
        case 506:
            return 20097;
        case 507:
            return at_least(20000 - cell_row, 10000);
        case 509:
            return 20096;
        default:
            break;
        }
    }
    if (std::holds_alternative<Kind::Weather>(kind)) {
        switch (class_id) {
        case 603:
            return 1005;
        case 604:
            return at_least(9968 - plain_row, 1000);
        case 605:
            return at_least(9926 - 64 * cell_row, 1000);
        default:
            break;
        }
    }
    if (std::holds_alternative<Kind::Lava>(kind)) return at_least(19872 - 64 * cell_row, 10000);
    if (std::holds_alternative<Kind::Other>(kind) && class_id == 705) return 20098;
    // With the bottom at row 117 this gives 19883.
    return at_least(20000 - bottom, 10000);
}

} // namespace saltmarch
