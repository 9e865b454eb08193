/*
 * Checks how the frame round a selected object is named, painted and given a health bar, pixel by
 * pixel on small canvases. An object's class and picture size lead to a picture name; that picture
 * is found in the sprite cache and centred on the object, and the bar's colours follow from the
 * hull. `SelectionCase` holds the canvas, palette and cache that one drawing needs. A ship has to
 * be made through its `ship` before drawing, since that also puts the frame picture in the cache.
 * The corner blocks are tested alone, on a canvas of their own.
 */
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/render/selection_frames.hpp"
#include "game/scene/object.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace saltmarch {
namespace {

// Differs from the object's own fill, the white background, the bar's black and the palette's
// colours, so a pixel shows which of them was painted last.
constexpr std::uint32_t kFrame = 0x00AA00;

// Every pixel has the same value, so a test can tell where the image landed but not which part of
// it. Widening `w` first makes the product a `size_t`.
std::shared_ptr<const Image> filled_image(std::uint32_t w, std::uint32_t h, std::uint32_t value) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->pixels.assign(std::size_t{w} * h, value);
    return image;
}

Object framed_object(std::uint32_t class_id, std::uint32_t w, std::uint32_t h) {
    Object o{};
    o.id = ObjectId{1};
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.x = 100.0F;
    o.y = 100.0F;
    o.frames = {Frame{FramePart{.image = filled_image(w, h, 0x123456), .dx = 0, .dy = 0}}};
    return o;
}

TEST(SelectionFrame, Names) {
    struct Row {
        const char* label;
        std::uint32_t class_id;
        std::uint32_t w;
        std::uint32_t h;
        std::uint32_t n;
        std::optional<std::string> name;
    };
    // The leading 0 is a fixed character, not padding: 8 becomes 08 and 128 becomes 0128. The last
    // two characters are 0 and the frame number, which stops at 9, so 12 gives 09. The buildings
    // that have a name get a fixed size, whatever width and height are passed.
    const std::vector<Row> rows{
        {"ship 96 × 80 in frame 3", 202, 96, 80, 3, "RAM_096X08003"},
        {"ship 128 × 128", 202, 128, 128, 0, "RAM_0128X012800"},
        {"frame numbers stop at 9", 202, 8, 8, 12, "RAM_08X0809"},
        {"town", 50, 1, 1, 8, "RAM_128X12808"},
        {"type 58", 58, 1, 1, 1, "RAM_064X07801"},
        {"other building", 53, 1, 1, 2, "RAM_064X07202"},
        {"barbarian 64", 64, 1, 1, 0, "RAM_064X07800"},
        {"barbarian 63", 63, 1, 1, 0, std::nullopt},
        {"castle", 66, 1, 1, 0, std::nullopt},
        {"monster", 500, 1, 1, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The object's own picture is 1 × 1 throughout, so the sizes in the names can only come
        // from the arguments.
        EXPECT_EQ(selection_frame_name(framed_object(row.class_id, 1, 1), row.w, row.h, row.n),
                  row.name);
    }
}

TEST(SelectionFrame, HealthBarColours) {
    // The limits belong to the better colours: exactly half is still the top pair and exactly a
    // quarter the middle one.
    EXPECT_EQ(health_bar_colours(50.0F, 100.0F), (BarColours{200, 199}));
    EXPECT_EQ(health_bar_colours(25.0F, 100.0F), (BarColours{203, 157}));
    EXPECT_EQ(health_bar_colours(24.9F, 100.0F), (BarColours{65, 68}));
    // A greatest hull of 0 gives the lowest colours, not those of the endless ratio 10 / 0.
    EXPECT_EQ(health_bar_colours(10.0F, 0.0F), (BarColours{65, 68}));
}

struct SelectionCase {
    GameData data{};
    SpriteCache cache{.entries = {}, .objects = true};
    Canvas canvas = make_canvas(400, 300);
    ViewRect rect{.x = 0, .y = 0, .width = 400, .height = 300, .window_height = 600};
    MapColours colours{};
    SelectionCase() {
        // Each index gets a colour of its own. The added 1 keeps index 0 from being 0, which the
        // tests count as the bar's black.
        for (std::uint32_t i = 0; i < 256; ++i)
            colours.palette[i] = 0x10000 * i + 1;
    }
    // The ship's frame picture, w × 20, as the cache holds it.
    Object ship(std::uint32_t frame_width, float hull) {
        // The 60 × 40 picture leads to the name below, and its last digits mean frame 5, so the
        // drawing must be asked for frame 5 to find it. `emplace` keeps an entry already there, so
        // another frame width needs a new `SelectionCase`.
        Object o = framed_object(202, 60, 40);
        o.combat = Combatant{};
        o.combat->hull = hull;
        o.combat->max_hull = 100.0F;
        cache.entries.emplace("RAM_060X04005", filled_image(frame_width, 20, kFrame));
        return o;
    }
    // The bar's pixels on the canvas row y: (coloured, black) counts.
    std::pair<int, int> row_counts(std::uint32_t y, std::uint32_t colour) const {
        // Both counts cover the whole row, whatever painted it. If the colour asked for is 0, the
        // two are the same count.
        int coloured = 0;
        int black = 0;
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            std::uint32_t p = canvas.pixels[x + y * canvas.width];
            coloured += p == colour ? 1 : 0;
            black += p == 0 ? 1 : 0;
        }
        return {coloured, black};
    }
};

TEST(SelectionFrame, CentredOnAShipWithItsBar) {
    SelectionCase c;
    // A new canvas is all 0, the same as the bar's black, so it is painted white before black
    // pixels are counted.
    c.canvas.pixels.assign(c.canvas.pixels.size(), 0xFFFFFF);
    Object ship = c.ship(96, 100.0F);
    ASSERT_TRUE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                     c.data, ship, 0, 5, true));
    // The ship's picture spans 70 … 129; the 96-wide frame is centred: 52 … 147,
    // rows 90 … 109.
    EXPECT_EQ(c.canvas.pixels[51 + 100 * 400], 0xFFFFFFU);
    EXPECT_EQ(c.canvas.pixels[147 + 105 * 400], kFrame);
    // The bar: 68 columns from x 66, rows 90 … 93; 66 coloured in rows 1, 2.
    EXPECT_EQ(c.row_counts(90, 0), (std::pair{68, 68}));
    EXPECT_EQ(c.row_counts(91, c.colours.palette[200]).first, 66);
    EXPECT_EQ(c.row_counts(92, c.colours.palette[199]).first, 66);
    EXPECT_EQ(c.canvas.pixels[66 + 91 * 400], 0U);
    EXPECT_EQ(c.canvas.pixels[67 + 91 * 400], c.colours.palette[200]);
    EXPECT_EQ(c.canvas.pixels[133 + 91 * 400], 0U);
    EXPECT_EQ(c.row_counts(94, 0).second, 0);
}

TEST(SelectionFrame, NarrowFramesAndScale2) {
    {
        SelectionCase c;
        // 28 - 28 leaves no columns, so there is no bar though the frame itself is drawn.
        Object ship = c.ship(28, 100.0F);
        ASSERT_TRUE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                         c.data, ship, 0, 5, true));
        EXPECT_EQ(c.row_counts(91, c.colours.palette[200]).first, 0);
    }
    {
        SelectionCase c;
        c.canvas.pixels.assign(c.canvas.pixels.size(), 0xFFFFFF);
        // 30 - 28 = 2 columns: just the two black ends, with nothing between them to fill.
        Object ship = c.ship(30, 100.0F);
        ASSERT_TRUE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                         c.data, ship, 0, 5, true));
        EXPECT_EQ(c.row_counts(91, 0).second, 2);
        EXPECT_EQ(c.row_counts(91, c.colours.palette[200]).first, 0);
    }
    {
        SelectionCase c;
        c.canvas.pixels.assign(c.canvas.pixels.size(), 0xFFFFFF);
        Object ship = c.ship(96, 40.0F);
        ASSERT_TRUE(draw_selection_frame(c.canvas, c.rect, View{.scale = 2.0F}, c.colours, c.cache,
                                         c.data, ship, 0, 5, true));
        // Frame at map x 52, canvas 104; the bar starts 28 pixels right of it.
        EXPECT_EQ(c.canvas.pixels[131 + 182 * 400], kFrame);
        EXPECT_EQ(c.canvas.pixels[132 + 182 * 400], 0U);
        EXPECT_EQ(c.canvas.pixels[133 + 183 * 400], 0U);
        // Fill trunc(66 × 0.4) = 26 columns, each 2 × 2, medium colours.
        EXPECT_EQ(c.row_counts(182, c.colours.palette[203]).first, 52);
        EXPECT_EQ(c.row_counts(183, c.colours.palette[203]).first, 52);
        EXPECT_EQ(c.row_counts(184, c.colours.palette[157]).first, 52);
    }
}

TEST(SelectionFrame, NoFrameWithoutPictureOrName) {
    SelectionCase c;
    Object bare = framed_object(202, 60, 40);
    EXPECT_FALSE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                      c.data, bare, 0, 5, true)); // not in the cache, no archive
    // Without a picture of its own the object has no size to name a frame by or to centre it on.
    bare.frames.clear();
    EXPECT_FALSE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                      c.data, bare, 0, 5, true));
    // This object has a picture, but class 66 has no frame name, as in the Names rows.
    Object castle = framed_object(66, 60, 40);
    EXPECT_FALSE(draw_selection_frame(c.canvas, c.rect, View{.scale = 1.0F}, c.colours, c.cache,
                                      c.data, castle, 0, 5, true));
}

TEST(CornerBlocks, FourSymmetricClippedBlocks) {
    Canvas canvas = make_canvas(20, 20);
    CornerBlocks box{.canvas = canvas,
                     .x0 = 2,
                     .y0 = 3,
                     .width = 10,
                     .height = 6,
                     .block = 2,
                     .scale = 1.0F,
                     .clip_x = 0,
                     .clip_y = 0,
                     .clip_width = 12,
                     .clip_height = 20};
    // The block's corner (1, 0) is mirrored to 10 - 1 - 1 = 8 across and 6 - 1 - 0 = 5 down. All
    // four blocks grow right and down from their corners, so on the canvas they start at x 3 and
    // 10 and y 3 and 8.
    box.plot(1, 0, 7);
    EXPECT_EQ(canvas.pixels[3 + 3 * 20], 7U);
    EXPECT_EQ(canvas.pixels[4 + 4 * 20], 7U);
    EXPECT_EQ(canvas.pixels[10 + 3 * 20], 7U); // (8, 0): x 10, 11
    EXPECT_EQ(canvas.pixels[11 + 3 * 20], 7U);
    EXPECT_EQ(canvas.pixels[3 + 8 * 20], 7U);  // (1, 5)
    EXPECT_EQ(canvas.pixels[12 + 3 * 20], 0U); // clipped
    int painted = 0;
    for (std::uint32_t p : canvas.pixels)
        painted += p == 7 ? 1 : 0;
    // Four blocks of 2 × 2 that do not overlap; the right-hand ones end at x 11, the last column
    // within the clip.
    EXPECT_EQ(painted, 16);
}

} // namespace
} // namespace saltmarch
