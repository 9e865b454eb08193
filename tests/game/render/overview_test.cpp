#include "formats/mask_bit.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/assets/image.hpp"
#include "game/render/overview.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t kLand = 0x010203;

// Marker row t is colour 0x100000 + t (town sheet 0x200000 + t), with a black
// hole at the marker's top-left pixel.
Image sheet_of(std::uint32_t base, std::uint32_t z = 8) {
    Image sheet{.pixels = {}, .width = z, .height = z * 36};
    for (std::uint32_t y = 0; y < sheet.height; ++y)
        for (std::uint32_t x = 0; x < z; ++x)
            sheet.pixels.emplace_back(x == 0 && y % z == 0 ? 0U : base + y / z);
    return sheet;
}

struct OverviewCase {
    Scene scene{};
    Picture raster{.width = 32, .height = 32, .pixels = std::vector<std::uint32_t>(32 * 32, kLand)};
    FogPictures pictures{};
    std::vector<std::uint8_t> dark = std::vector<std::uint8_t>(16, 15);
    std::vector<std::uint8_t> fog = std::vector<std::uint8_t>(16, 15);
    Canvas canvas = make_canvas(64, 64);
    // A view far smaller than the map, so the camera rectangle stays small.
    View view{.scale = 1.0F};
    ViewRect view_rect{.x = 0, .y = 0, .width = 8, .height = 8, .window_height = 600};

    OverviewCase() {
        test::blank_map(scene, 4, 4);
        scene.map.fog = false;
        scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
        pictures.marker_sheets = std::pair{sheet_of(0x100000), sheet_of(0x200000)};
    }
    void draw(OverviewRect rect, const FramePalette& palette = FramePalette{},
              ShrunkRaster* shrunk = nullptr, std::uint64_t version = 0) {
        draw_overview(
            canvas, rect, scene,
            OverviewSources{raster, FogCells{4, 4, dark, fog}, &pictures, shrunk, version}, view,
            view_rect, palette);
    }
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return canvas.pixels[x + 64 * y]; }
};

// A square overview at the canvas origin, from raster column `first`.
OverviewRect at_origin(std::uint32_t side, float scale, std::uint32_t first = 0) {
    return OverviewRect{.first_column = first,
                        .first_row = 0,
                        .x = 0,
                        .y = 0,
                        .width = side,
                        .height = side,
                        .scale = scale};
}

Object placed_object(ObjectId id, std::uint32_t class_id, float x, float y) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.x = x;
    o.y = y;
    return o;
}

TEST(MarkerRows, TableAndSides) {
    std::set<std::uint32_t> classes;
    for (const ClassMarker& m : class_markers) {
        EXPECT_TRUE(classes.insert(m.class_id).second) << m.class_id;
        EXPECT_LE(m.marker.row, 35U);
    }
    Object ship = placed_object(ObjectId{1}, 202, 0, 0);
    ship.ship = Ship{};
    Object town = placed_object(ObjectId{2}, 51, 0, 0);
    Object fort = placed_object(ObjectId{3}, 53, 0, 0);
    Object lava = placed_object(ObjectId{4}, 606, 0, 0);
    struct Row {
        const char* label;
        Object object;
        std::optional<Side> side;
        std::optional<MarkerRow> want;
    };
    const std::vector<Row> rows{
        {"ship of nation 2, player 3", ship, Side{2, 3}, MarkerRow{false, 11}},
        {"ship of nation 4", ship, Side{4, 1}, MarkerRow{false, 16}},
        {"town", town, Side{1, 0}, MarkerRow{true, 4}},
        {"fort", fort, Side{0, 2}, MarkerRow{false, 2}},
        {"fort without a side", fort, std::nullopt, std::nullopt},
        {"lava", lava, std::nullopt, MarkerRow{true, 17}},
        {"amber", placed_object(ObjectId{5}, 400, 0, 0), std::nullopt, MarkerRow{false, 17}},
        {"reef 602", placed_object(ObjectId{6}, 602, 0, 0), std::nullopt, MarkerRow{false, 24}},
        {"monster 505", placed_object(ObjectId{7}, 505, 0, 0), Side{1, 1}, MarkerRow{false, 35}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(marker_row(row.object, row.side), row.want);
    }
}

TEST(Overview, TerrainMarkersAndHoles) {
    OverviewCase c;
    Object own = placed_object(ObjectId{1}, 202, 64.0F + 10.0F, 10.0F);
    own.ship = Ship{};
    own.owner = Side{1, 0};
    own.combat = Combatant{};
    own.combat->phantom = 1.0F;
    Object enemy = own;
    enemy.id = ObjectId{2};
    enemy.owner = Side{2, 0};
    enemy.x = 10.0F;
    enemy.y = 64.0F * 2 + 10.0F;
    Object reef = placed_object(ObjectId{3}, 601, 64.0F * 3, 64.0F * 3);
    c.scene.objects = {own, enemy, reef};
    c.view.x = 1000.0F; // camera rectangle out of the way
    c.draw(at_origin(32, 1.0F));
    EXPECT_EQ(c.at(20, 20), kLand);
    EXPECT_EQ(c.at(33, 0), 0U); // outside the rectangle
    // The human side's phantom shows, with its black hole.
    EXPECT_EQ(c.at(8, 0), kLand);
    EXPECT_EQ(c.at(9, 0), 0x100000U + 4);
    EXPECT_EQ(c.at(15, 7), 0x100000U + 4);
    // Another side's phantom does not.
    EXPECT_EQ(c.at(1, 17), kLand);
    EXPECT_EQ(c.at(25, 25), 0x100000U + 24);
}

TEST(Overview, MarkerScaleAndFogOverUnexploredCells) {
    OverviewCase c;
    c.scene.objects = {placed_object(ObjectId{3}, 601, 10.0F, 10.0F)};
    c.view.x = 1000.0F;
    c.draw(at_origin(48, 1.5F));
    // An 8-pixel marker covers 12 × 12 canvas pixels at 1.5.
    EXPECT_EQ(c.at(11, 11), 0x100000U + 24);
    EXPECT_EQ(c.at(12, 11), kLand);
    EXPECT_EQ(c.at(11, 12), kLand);

    // With fog on, the unexplored cell (0, 0) is painted over with the cloud.
    OverviewCase fogged;
    fogged.scene.objects = {placed_object(ObjectId{3}, 601, 10.0F, 10.0F)};
    fogged.scene.map.fog = true;
    fogged.dark[0] = 0;
    fogged.pictures.small_cloud =
        Image{.pixels = std::vector<StoredPixel>(4, 0xCCCCCC), .width = 2, .height = 2};
    fogged.view.x = 1000.0F;
    fogged.draw(at_origin(32, 1.0F));
    EXPECT_EQ(fogged.at(3, 3), 0xCCCCCCU);
    EXPECT_EQ(fogged.at(9, 3), kLand);
}

// Every raster pixel differs, and every fifth is a palette entry.
std::vector<std::uint32_t> graded_raster(std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(32 * 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            pixels[x + 32 * y] = (x + y + seed) % 5 == 0
                                     ? kPaletteEntry | ((x * 7 + y + seed) & 0xFF)
                                     : (seed << 16) | (y << 8) | x;
        }
    }
    return pixels;
}

FramePalette palette_from(std::uint32_t base) {
    FramePalette palette{};
    for (std::uint32_t i = 0; i < palette.size(); ++i)
        palette[i] = base + i;
    return palette;
}

// A shrunk raster kept from call to call draws what shrinking afresh draws:
// made again when the raster's version or the box changes, and its palette
// entries resolved with each call's palette.
TEST(Overview, KeptShrunkRasterDrawsAsShrinkingAfresh) {
    OverviewCase kept_case;
    OverviewCase fresh_case;
    kept_case.scene.objects =
        fresh_case.scene.objects = {placed_object(ObjectId{3}, 601, 70.0F, 70.0F)};
    kept_case.view.x = fresh_case.view.x = 100.0F;
    kept_case.raster.pixels = fresh_case.raster.pixels = graded_raster(1);
    ShrunkRaster kept;
    std::uint64_t version = 0;
    struct Step {
        const char* label;
        OverviewRect rect;
        std::uint32_t palette_base = 0x400000;
        std::uint32_t new_raster = 0; // the seed of a new raster, or none
    };
    const OverviewRect cut{.first_column = 2,
                           .first_row = 1,
                           .x = 40,
                           .y = 30,
                           .width = 48,
                           .height = 48,
                           .scale = 1.5F};
    const std::vector<Step> steps{
        {"first", at_origin(48, 1.5F)},
        {"again", at_origin(48, 1.5F)},
        {"palette cycled", at_origin(48, 1.5F), 0x500000},
        {"new raster", at_origin(48, 1.5F), 0x500000, 2},
        {"first column moved", at_origin(48, 1.5F, 5)},
        {"other scale", at_origin(48, 0.75F, 5)},
        {"smaller box", at_origin(20, 0.75F, 5)},
        {"box cut by the canvas", cut},
        {"new raster again", cut, 0x400000, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.new_raster != 0) {
            kept_case.raster.pixels = fresh_case.raster.pixels = graded_raster(step.new_raster);
            ++version;
        }
        const FramePalette palette = palette_from(step.palette_base);
        kept_case.draw(step.rect, palette, &kept, version);
        fresh_case.draw(step.rect, palette);
        EXPECT_EQ(kept_case.canvas.pixels, fresh_case.canvas.pixels);
    }
    // The kept copy stands for the raster until the version changes.
    kept_case.raster.pixels = fresh_case.raster.pixels = graded_raster(4);
    const FramePalette palette = palette_from(0x400000);
    kept_case.draw(cut, palette, &kept, version);
    fresh_case.draw(cut, palette);
    EXPECT_NE(kept_case.canvas.pixels, fresh_case.canvas.pixels);
    kept_case.draw(cut, palette, &kept, version + 1);
    EXPECT_EQ(kept_case.canvas.pixels, fresh_case.canvas.pixels);
}

TEST(Overview, DashedCameraRectangle) {
    OverviewCase c;
    c.view_rect.width = 72;
    c.view_rect.height = 72;
    c.draw(at_origin(32, 1.0F));
    std::vector<std::uint32_t> top;
    std::vector<std::uint32_t> left;
    std::vector<std::uint32_t> right;
    for (std::uint32_t n = 0; n < 9; ++n) {
        if (c.at(n, 0) == kCameraRectColour) top.push_back(n);
        if (c.at(0, n) == kCameraRectColour) left.push_back(n);
        if (c.at(8, n) == kCameraRectColour) right.push_back(n);
    }
    EXPECT_EQ(top, (std::vector<std::uint32_t>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(right, (std::vector<std::uint32_t>{0, 1, 3, 4, 6, 7, 8}));
    EXPECT_EQ(c.at(4, 8), kCameraRectColour);
    EXPECT_EQ(c.at(3, 8), kLand);
    // The first raster column moves it left by f per column.
    OverviewCase moved;
    moved.view_rect = c.view_rect;
    moved.view.x = 64.0F;
    moved.draw(at_origin(32, 1.0F, 4));
    EXPECT_EQ(moved.at(5, 0), kCameraRectColour);
    EXPECT_EQ(moved.at(4, 0), kLand);
}

} // namespace
} // namespace saltmarch

namespace saltmarch {
namespace {

// Fog pictures with every mask different and, with a cloud, a cloud of
// direct colours and palette entries; the mask rows are left to the caller.
void add_fog_pictures(OverviewCase& c, bool with_cloud) {
    if (with_cloud) {
        c.pictures.small_cloud = Image{.pixels = {}, .width = 3, .height = 5};
        for (std::uint32_t i = 0; i < 15; ++i)
            c.pictures.small_cloud->pixels.emplace_back(i % 4 == 1 ? kPaletteEntry | (i * 11)
                                                                   : 0xC0000 + i);
    }
    for (std::uint32_t n = 0; n < 16; ++n) {
        std::vector<std::uint8_t> dark(8);
        std::vector<std::uint8_t> fog(8);
        for (std::uint32_t y = 0; y < 8; ++y) {
            dark[y] = static_cast<std::uint8_t>(n * 29 + y * 53);
            fog[y] = static_cast<std::uint8_t>(n * 71 + y * 13);
        }
        c.pictures.small_dark.push_back(MaskImage{.bits = dark, .width = 8, .height = 8});
        c.pictures.small_fog.push_back(MaskImage{.bits = fog, .width = 8, .height = 8});
    }
}

// The fog of the overview pixel by pixel as the rules say, at a scale that
// repeats raster pixels, with masks of every shape and a cloud that wraps,
// holds a hole and palette entries; or with no cloud, black. Once with the
// mask rows made each call, once with them brought by the pictures.
TEST(Overview, FogEveryPixel) {
    for (const auto& [with_cloud, made] : {std::pair{true, false}, std::pair{true, true},
                                           std::pair{false, false}, std::pair{false, true}}) {
        SCOPED_TRACE(with_cloud ? "cloud" : "no cloud");
        SCOPED_TRACE(made ? "rows made beforehand" : "rows made each call");
        OverviewCase c;
        c.scene.map.fog = true;
        c.pictures.marker_sheets.reset();
        add_fog_pictures(c, with_cloud);
        if (with_cloud) c.pictures.small_cloud->pixels[4] = std::nullopt;
        if (made) {
            c.pictures.small_dark_rows = small_mask_rows(c.pictures.small_dark);
            c.pictures.small_fog_rows = small_mask_rows(c.pictures.small_fog);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            c.dark[i] = static_cast<std::uint8_t>((i * 7) % 18);
            c.fog[i] = static_cast<std::uint8_t>((i * 3) % 17);
        }
        c.view.x = 5000.0F;
        const OverviewRect rect{.first_column = 3,
                                .first_row = 2,
                                .x = 1,
                                .y = 2,
                                .width = 50,
                                .height = 45,
                                .scale = 1.5F};
        const FramePalette palette = palette_from(0xA0000);
        c.draw(rect, palette);
        for (std::uint32_t j = 0; j < 45; ++j) {
            for (std::uint32_t k = 0; k < 50; ++k) {
                const auto rc = std::min<std::uint32_t>(
                    3 + static_cast<std::uint32_t>(static_cast<float>(k) / 1.5F), 31);
                const auto rr = std::min<std::uint32_t>(
                    2 + static_cast<std::uint32_t>(static_cast<float>(j) / 1.5F), 31);
                std::uint32_t cloud = 0;
                if (with_cloud) {
                    const auto& p = c.pictures.small_cloud->pixels[(rr % 5) * 3 + rc % 3];
                    cloud = !p ? 0 : (*p & kPaletteEntry) != 0 ? palette[*p & 0xFF] : *p;
                }
                const std::size_t cell = (rr / 8) * 4 + rc / 8;
                std::uint32_t want = kLand;
                const std::uint8_t d = c.dark[cell];
                if (d == 0) {
                    want = cloud;
                } else {
                    const std::uint8_t f = c.fog[cell];
                    if (f < 16 && mask_bit(c.pictures.small_fog[f], c.pictures.small_fog[f].width,
                                           rc % 8, rr % 8))
                        want = 0;
                    if (d < 16 && mask_bit(c.pictures.small_dark[d], c.pictures.small_dark[d].width,
                                           rc % 8, rr % 8))
                        want = cloud;
                }
                ASSERT_EQ(c.at(1 + k, 2 + j), want) << k << "," << j;
            }
        }
    }
}

// Fog pictures with every mask different and a cloud of direct colours and
// palette entries, over codes that reach past the masks.
void fog_over(OverviewCase& c) {
    c.scene.map.fog = true;
    add_fog_pictures(c, true);
    c.pictures.small_dark_rows = small_mask_rows(c.pictures.small_dark);
    c.pictures.small_fog_rows = small_mask_rows(c.pictures.small_fog);
    for (std::size_t i = 0; i < 16; ++i) {
        c.dark[i] = static_cast<std::uint8_t>((i * 7) % 18);
        c.fog[i] = static_cast<std::uint8_t>((i * 3) % 17);
    }
}

// The fogged copy kept from call to call draws what working the fog out
// afresh draws, whatever changed between two calls: sight, the fog codes,
// the pictures, the palette, the markers under and beside the fog, the box.
TEST(Overview, KeptFogDrawsAsFoggingAfresh) {
    OverviewCase kept_case;
    OverviewCase fresh_case;
    for (OverviewCase* c : {&kept_case, &fresh_case}) {
        fog_over(*c);
        c->raster.pixels = graded_raster(1);
        c->view.x = 100.0F;
        // Markers in every cell, clear, black or under cloud.
        for (std::uint32_t i = 0; i < 16; ++i)
            c->scene.objects.push_back(placed_object(ObjectId{10 + i}, 601,
                                                     64.0F * static_cast<float>(i % 4) + 20.0F,
                                                     64.0F * static_cast<float>(i / 4) + 20.0F));
    }
    ShrunkRaster kept;
    struct Step {
        const char* label;
        std::function<void(OverviewCase&)> change;
        OverviewRect rect = at_origin(48, 1.5F);
        std::uint32_t palette_base = 0x400000;
    };
    const OverviewRect cut{.first_column = 2,
                           .first_row = 1,
                           .x = 40,
                           .y = 30,
                           .width = 48,
                           .height = 48,
                           .scale = 1.5F};
    const std::vector<Step> steps{
        {"first", [](OverviewCase&) {}},
        {"again", [](OverviewCase&) {}},
        {"palette cycled", [](OverviewCase&) {}, at_origin(48, 1.5F), 0x500000},
        {"a cell seen", [](OverviewCase& c) { c.dark[5] = 0; }},
        {"a cell seen again", [](OverviewCase& c) { c.dark[5] = 3; }},
        {"fog code changed", [](OverviewCase& c) { c.fog[6] = 9; }},
        {"ships moved", [](OverviewCase& c) { c.scene.objects[2].x += 70.0F; }},
        {"cloud pixel changed",
         [](OverviewCase& c) { c.pictures.small_cloud->pixels[7] = kPaletteEntry | 3U; }},
        {"mask row changed",
         [](OverviewCase& c) { c.pictures.small_dark_rows[3 * 8 + 2] ^= 0x5A; }},
        {"fewer codes", [](OverviewCase& c) { c.dark.resize(11); }},
        {"fog off", [](OverviewCase& c) { c.scene.map.fog = false; }},
        {"fog on again", [](OverviewCase& c) { c.scene.map.fog = true; }},
        {"box moved", [](OverviewCase&) {}, cut},
        {"other scale", [](OverviewCase&) {}, at_origin(40, 0.75F, 5)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(kept_case);
        step.change(fresh_case);
        const FramePalette palette = palette_from(step.palette_base);
        kept_case.draw(step.rect, palette, &kept, 1);
        fresh_case.draw(step.rect, palette);
        EXPECT_EQ(kept_case.canvas.pixels, fresh_case.canvas.pixels);
    }
}

// Rows the pictures bring are the ones drawn; rows that do not fit the
// masks are passed over for rows made from the masks.
TEST(Overview, FogReadsTheRowsThePicturesBring) {
    OverviewCase c;
    c.scene.map.fog = true;
    c.pictures.marker_sheets.reset();
    c.pictures.small_cloud = Image{.pixels = {0xC0001}, .width = 1, .height = 1};
    // Mask 3 is all set: the cloud over the whole cell.
    for (std::uint32_t n = 0; n < 16; ++n) {
        const std::uint8_t bits = n == 3 ? 0xFF : 0x00;
        c.pictures.small_dark.push_back(
            MaskImage{.bits = std::vector<std::uint8_t>(8, bits), .width = 8, .height = 8});
        c.pictures.small_fog.push_back(
            MaskImage{.bits = std::vector<std::uint8_t>(8, 0), .width = 8, .height = 8});
    }
    c.dark[0] = 3;
    c.view.x = 5000.0F; // the camera rectangle away from the cell
    auto drawn = [&] {
        c.canvas.pixels.assign(c.canvas.pixels.size(), 0x123456);
        c.draw(at_origin(32, 1.0F));
        return c.at(2, 5);
    };
    EXPECT_EQ(drawn(), 0xC0001U);
    c.pictures.small_dark_rows = small_mask_rows(c.pictures.small_dark);
    c.pictures.small_fog_rows = small_mask_rows(c.pictures.small_fog);
    EXPECT_EQ(drawn(), 0xC0001U);
    c.pictures.small_dark_rows[3 * 8 + 5] = 0;
    EXPECT_EQ(drawn(), kLand);
    c.pictures.small_dark_rows.pop_back();
    EXPECT_EQ(drawn(), 0xC0001U);
}

// A sea of one palette entry with land and a strip of other entries: long
// spans of entries, as the overview's terrain mostly shows.
std::vector<std::uint32_t> sea_raster() {
    std::vector<std::uint32_t> pixels(32 * 32, kPaletteEntry | 240U);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            if (x >= 10 && x < 20 && y >= 6 && y < 22) pixels[x + 32 * y] = kLand + x;
            if (y == 27) pixels[x + 32 * y] = kPaletteEntry | (241U + x % 3);
        }
    }
    return pixels;
}

// A palette in which entry `entry` alone moved on `step` colours.
FramePalette stepped(std::uint32_t entry, std::uint32_t step) {
    FramePalette palette = palette_from(0x400000);
    palette[entry] = 0x7F0000 + step;
    return palette;
}

// The overview kept from frame to frame (the shrunk copy, the fog, the
// spans of palette entries it shows) draws what drawing it afresh draws,
// whatever of its inputs changed between two frames: the palette (no entry,
// one shown, one not shown, all), sight, markers moving, coming and going,
// the camera, the raster, the box; over a raster of long palette spans and
// one of entries so scattered that every pixel is resolved.
TEST(Overview, KeptPictureDrawsAsDrawingAfresh) {
    // Both ways of writing the box are met.
    std::set<bool> spans_kept;
    for (const bool sea : {true, false}) {
        SCOPED_TRACE(sea ? "sea raster" : "scattered entries");
        OverviewCase kept_case;
        OverviewCase fresh_case;
        for (OverviewCase* c : {&kept_case, &fresh_case}) {
            fog_over(*c);
            // Over the sea, a cloud of stored colours keeps the spans few.
            for (StoredPixel& p : c->pictures.small_cloud->pixels) {
                if (sea && p) p = *p & 0xFFFFFFU;
            }
            c->raster.pixels = sea ? sea_raster() : graded_raster(1);
            c->view.x = 40.0F;
            c->view.y = 30.0F;
            for (std::uint32_t i = 0; i < 6; ++i)
                c->scene.objects.push_back(placed_object(ObjectId{20 + i}, 601,
                                                         40.0F * static_cast<float>(i) + 15.0F,
                                                         30.0F * static_cast<float>(i) + 25.0F));
        }
        ShrunkRaster kept;
        std::uint64_t version = 1;
        struct Step {
            const char* label;
            std::function<void(OverviewCase&)> change;
            FramePalette palette = palette_from(0x400000);
            OverviewRect rect = at_origin(48, 1.5F);
            bool new_raster = false;
        };
        const OverviewRect cut{.first_column = 2,
                               .first_row = 1,
                               .x = 40,
                               .y = 30,
                               .width = 48,
                               .height = 48,
                               .scale = 1.5F};
        const auto none = [](OverviewCase&) {};
        const std::vector<Step> steps{
            {"first", none},
            {"again", none},
            {"the sea's entry stepped", none, stepped(240, 1)},
            {"stepped again", none, stepped(240, 2)},
            {"back to a colour it showed", none, stepped(240, 1)},
            {"an entry not shown stepped", none, stepped(17, 1)},
            {"a cloud entry stepped", none, stepped(11, 3)},
            {"every entry moved", none, palette_from(0x500000)},
            {"the same palette", none, palette_from(0x500000)},
            {"a marker moved", [](OverviewCase& c) { c.scene.objects[1].x += 9.0F; },
             palette_from(0x500000)},
            {"a marker moved with a palette step",
             [](OverviewCase& c) { c.scene.objects[2].y -= 20.0F; }, stepped(240, 4)},
            {"a marker gone", [](OverviewCase& c) { c.scene.objects.pop_back(); }, stepped(240, 4)},
            {"a marker come",
             [](OverviewCase& c) {
                 c.scene.objects.push_back(placed_object(ObjectId{40}, 400, 90.0F, 90.0F));
             },
             stepped(240, 4)},
            {"the camera moved", [](OverviewCase& c) { c.view.x += 24.0F; }, stepped(240, 4)},
            {"the camera moved and the palette stepped", [](OverviewCase& c) { c.view.y += 8.0F; },
             stepped(240, 5)},
            {"a cell seen", [](OverviewCase& c) { c.dark[5] = 0; }, stepped(240, 5)},
            {"a cell seen with a palette step", [](OverviewCase& c) { c.dark[9] = 0; },
             stepped(240, 6)},
            {"a fog code changed", [](OverviewCase& c) { c.fog[6] = 9; }, stepped(240, 6)},
            {"fog off", [](OverviewCase& c) { c.scene.map.fog = false; }, stepped(240, 6)},
            {"fog off, palette stepped", none, stepped(240, 7)},
            {"fog on again", [](OverviewCase& c) { c.scene.map.fog = true; }, stepped(240, 7)},
            {"a new raster",
             [sea](OverviewCase& c) { c.raster.pixels = sea ? graded_raster(2) : sea_raster(); },
             stepped(240, 7), at_origin(48, 1.5F), true},
            {"new raster, palette stepped", none, stepped(240, 8)},
            {"the box moved", none, stepped(240, 8), cut},
            {"the box moved, palette stepped", none, stepped(241, 1), cut},
            {"another scale", none, stepped(241, 1), at_origin(40, 0.75F, 5)},
            {"another scale, palette stepped", none, stepped(242, 2), at_origin(40, 0.75F, 5)},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.label);
            step.change(kept_case);
            step.change(fresh_case);
            if (step.new_raster) ++version;
            kept_case.draw(step.rect, step.palette, &kept, version);
            fresh_case.draw(step.rect, step.palette);
            ASSERT_EQ(kept_case.canvas.pixels, fresh_case.canvas.pixels);
            spans_kept.insert(kept.entries.kept);
        }
    }
    EXPECT_EQ(spans_kept, (std::set<bool>{false, true}));
}

} // namespace
} // namespace saltmarch
