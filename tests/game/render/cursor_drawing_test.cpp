// The pointer as the frame draws it: the wanted kind's animation or the
// standard one, placed by the wanted kind's hot spot, in step with the clock.

#include "game/render/canvas.hpp"
#include "game/render/cursor.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Frame n is n + 1 pixels wide and one high.
test::EntryData cursor_frame(const std::string& name, std::uint32_t width) {
    test::SpritePicture p;
    p.header.frame_width = width;
    p.header.frame_height = 1;
    p.header.box_width = static_cast<std::uint16_t>(width);
    p.header.box_height = 1;
    p.pixels.assign(width, 7);
    p.mask.assign(width, 1);
    return test::sprite_entry(name, p);
}

struct DrawnAt {
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::uint32_t width = 0;
    bool operator==(const DrawnAt&) const = default;
};

// Where the drawn pixels start and how many there are in that row.
DrawnAt drawn(const Canvas& canvas) {
    DrawnAt at;
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            if (canvas.pixels[x + y * canvas.width] == 0) continue;
            if (at.x < 0) at = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0};
            if (static_cast<std::int32_t>(y) == at.y) ++at.width;
        }
    }
    return at;
}

TEST(CursorDrawing, AKindWithoutPicturesShowsTheStandardOnesAtItsOwnHotSpot) {
    test::TempDir dir;
    test::write_archive(dir / "controlm",
                        {cursor_frame("CUR_STD_N00", 1), cursor_frame("CUR_STD_N01", 2),
                         cursor_frame("CUR_STD_N02", 3), cursor_frame("CUR_SEA_G00", 5)});
    GameData data;
    auto archive = open_archive(dir / "controlm.dkx");
    ASSERT_TRUE(archive) << archive.error().display();
    data.controlm = std::move(*archive);
    data.palette[7] = {0x12, 0x34, 0x56};

    struct Case {
        std::uint8_t kind;
        bool variant;
        std::uint64_t millis;
        float zoom;
        DrawnAt at;
    };
    const Case cases[] = {
        // Kind 7 has none: the standard frames, placed by (−24, −25).
        {7, false, 0, 1.0F, {36, 35, 1}},
        {7, false, 99, 1.0F, {36, 35, 1}},
        {7, false, 100, 1.0F, {36, 35, 2}},
        {7, false, 250, 1.0F, {36, 35, 3}},
        {7, false, 300, 1.0F, {36, 35, 1}},
        {7, false, 1450, 1.0F, {36, 35, 3}},
        // The hot spot scales with the zoom.
        {7, false, 0, 2.0F, {12, 10, 2}},
        // A kind of its own pictures, by its variant: (−18, −17).
        {6, true, 0, 1.0F, {42, 43, 5}},
        {6, false, 0, 1.0F, {42, 43, 1}},
        // Past the table: kind 0's frames, no offset.
        {21, false, 100, 1.0F, {60, 60, 2}},
        {255, true, 0, 1.0F, {60, 60, 1}},
    };
    CursorSet set;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("kind {} at {} ms", c.kind, c.millis));
        Canvas canvas = make_canvas(100, 100);
        draw_cursor(canvas, set, data, c.kind, c.variant, c.millis, {60, 60}, c.zoom);
        EXPECT_EQ(drawn(canvas), c.at);
        EXPECT_EQ(canvas.pixels[static_cast<std::size_t>(c.at.x + c.at.y * 100)], 0x123456u);
    }
}

} // namespace
} // namespace saltmarch
