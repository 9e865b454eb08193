/*
 * Checks draw_depth, which turns an object and its optional picture into one number for the
 * drawing order, where a larger depth lies further under. The table gives each row an object built
 * by object_at_y and a picture or null, and compares the exact depth. Many depths are 20000 less a
 * distance down the map, while others are fixed by the class.
 */
#include "game/render/draw_order.hpp"
#include "game/scene/object.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

// The kind is derived from the class, so the two always agree; the cell is left at its default
// unless a test sets it.
Object object_at_y(std::uint32_t class_id, float y) {
    Object object;
    object.kind = object_kind_of(class_id);
    object.record.class_id = class_id;
    object.y = y;
    object.x = 100.0F;
    return object;
}

// All pixels are transparent, as only the size and offset matter for the depth.
FramePart part_of_height(std::uint32_t height, std::int32_t dy = 0) {
    auto image = std::make_shared<Image>();
    image->width = 8;
    image->height = height;
    image->pixels.assign(std::size_t{8} * height, std::nullopt);
    return FramePart{.image = image, .dx = 0, .dy = dy};
}

TEST(DrawDepth, ByKindClassAndPicture) {
    const FramePart ship_picture = part_of_height(64);
    Object building = object_at_y(52, 3000.0F);
    // A made depth wins over position and picture: 12345 comes back although y is 3000.
    building.made_depth = 12345;
    Object bare_building = object_at_y(52, 3000.0F);
    Object lava = object_at_y(606, 500.0F);
    Object nest = object_at_y(68, 1000.0F);
    Object beast = object_at_y(507, 1000.0F);
    // Row 30 here differs from the row y gives, 1000 / 64 = 15. The expected 20000 − 15 follows y.
    beast.cell = Cell{3, 30};
    Object tower = object_at_y(57, 1000.0F);
    tower.cell = Cell{3, 30};
    struct Row {
        const char* label;
        Object object;
        const FramePart* picture;
        std::int32_t depth;
    };
    // For a ship half the picture's height is added to y: 20000 − (1000 + 32) = 18968. Without a
    // picture only y counts, its fraction dropped. Ships stop at 10000 however far down they are,
    // while treasure may go below zero. Monster 500 ignores its picture: 20000 − 1200 = 18800.
    // Lava steps by rows of 64: 500 / 64 = 7, so 19872 − 448.
    const std::vector<Row> rows{
        {"ship with a 64-high frame", object_at_y(200, 1000.0F), &ship_picture, 18968},
        {"ship without a frame", object_at_y(200, 1000.7F), nullptr, 19000},
        {"ship far down", object_at_y(200, 15000.0F), &ship_picture, 10000},
        {"ship further down: the same", object_at_y(200, 16000.0F), &ship_picture, 10000},
        {"treasure, no lower bound", object_at_y(700, 12000.0F), nullptr, -2064},
        {"building with a made depth", building, &ship_picture, 12345},
        {"building without one", bare_building, &ship_picture, 20000 - 3032},
        {"harpy nest, middle row", nest, &ship_picture, 20000 - (968 + 32)},
        {"harpy nest without a frame", nest, nullptr, 10000},
        {"amber", object_at_y(400, 1.0F), nullptr, 20102},
        {"fish zone", object_at_y(401, 1.0F), nullptr, 20100},
        {"whirlpool", object_at_y(600, 1.0F), nullptr, 20200},
        {"reef", object_at_y(601, 1.0F), nullptr, 20200},
        {"monster 500", object_at_y(500, 1200.0F), &ship_picture, 18800},
        {"monster 504", object_at_y(504, 9500.0F), nullptr, 1000},
        {"monster 506", object_at_y(506, 1.0F), nullptr, 20097},
        {"monster 507 on row 30", beast, nullptr, 20000 - 15},
        {"monster 509", object_at_y(509, 1.0F), nullptr, 20096},
        {"monster 503 as a ground object", object_at_y(503, 1000.0F), &ship_picture, 18968},
        {"weather 603", object_at_y(603, 1.0F), nullptr, 1005},
        {"weather 604", object_at_y(604, 900.0F), nullptr, 9068},
        {"weather 605", object_at_y(605, 640.0F), nullptr, 9926 - 640},
        {"lava", lava, nullptr, 19872 - 64 * 7},
        {"other 705", object_at_y(705, 1.0F), nullptr, 20098},
        {"building-like on its cell row", tower, nullptr, 19000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(draw_depth(row.object, row.picture), row.depth);
    }
    // The cell row of a building-like object is its cell's, not its position's.
    Object monster_507 = object_at_y(507, 64.0F * 30 + 63.0F);
    // y is 1983, the last pixel of row 30: 1983 / 64 = 30, and 20000 − 30 = 19970.
    EXPECT_EQ(draw_depth(monster_507, nullptr), 19970);
    // A reef lies under every ship; weather 603 over everything.
    EXPECT_GT(draw_depth(object_at_y(601, 0.0F), nullptr),
              draw_depth(object_at_y(200, 0.0F), &ship_picture));
}

} // namespace
} // namespace saltmarch
