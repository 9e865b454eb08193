/*
 * Checks how items decoded from a help page become typed elements, and how a page's elements
 * become loaded pictures and texts. The first test passes bytes through decode_help_page and then
 * help_element; the second builds its elements by hand and gives them to load_help_page_pictures,
 * with archives written to a temporary directory. The sprites and the bitmap there all differ in
 * width, so a width shows which entry was loaded.
 */
#include "game/assets/help_pages.hpp"
#include "tests/game/assets/picture_entries.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/help_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::EntryData;

using test::bitmap;
using test::sprite;

// A failure is recorded with EXPECT because gtest's ASSERT macros need a function that returns
// void. A failed open then yields an empty Archive, so the calling test can go on.
Archive open(const test::TempDir& dir, const std::string& name, std::vector<EntryData> entries) {
    entries.push_back(EntryData{.name = "FILLER", .type_code = 0, .bytes = {1}});
    test::write_archive(dir / name, entries);
    auto archive = open_archive(dir / (name + ".dkx"));
    EXPECT_TRUE(archive) << archive.error().display();
    return archive ? std::move(*archive) : Archive{};
}

TEST(HelpPages, ElementsFromTheReadersItems) {
    // The number is stored low half first: 0x0002 and 0x0001 join as 1 * 65536 + 2 = 65538.
    test::HelpTextSpec text{0, 1, "Harbours", 0x0002, 0x0001, 0, 0};
    // Position and number keep their low 16 bits, the position signed: 0xFFF6 gives -10, 0x0020
    // gives 32 and 0x12345678 gives 0x5678. The type 0x0107 keeps its low byte, 7.
    HelpPicture picture{0xABCDFFF6, 0x00010020, 0x12345678, 2, 0x0107, 0, 25, "HSEQ"};
    HelpPicture plain{5, 6, 7, 0, 0x0001, 0, 25, "PANEL"};
    auto items = decode_help_page(test::help_page_entry({text, picture, plain}));
    ASSERT_TRUE(items) << items.error().debug();
    std::vector<HelpElement> elements;
    for (const HelpItem& item : *items)
        elements.push_back(help_element(item));
    const std::vector<HelpElement> want = {
        HelpTextElement{.text = "Harbours", .number = 65538},
        HelpPictureElement{
            .name = "HSEQ", .x = -10, .y = 32, .number = 0x5678, .controlm = true, .type_code = 7},
        HelpPictureElement{
            .name = "PANEL", .x = 5, .y = 6, .number = 7, .controlm = false, .type_code = 1},
    };
    EXPECT_EQ(elements, want);
}

TEST(HelpPages, PicturesOfAPage) {
    test::TempDir dir;
    GameData data;
    data.controlg = open(dir, "controlg",
                         {test::sequence_entry("HSEQ", "HSEQ", 3), sprite("HSEQ00", 1),
                          sprite("HSEQ02", 3), bitmap("PANEL", 4), sprite("ICON", 5)});
    auto picture = [](std::string name, std::uint8_t type, bool controlm = false,
                      std::int16_t x = 0) -> HelpElement {
        return HelpPictureElement{.name = std::move(name),
                                  .x = x,
                                  .y = 2,
                                  .number = 9,
                                  .controlm = controlm,
                                  .type_code = type};
    };
    // Without controlm three pictures survive: HSEQ, PANEL and the last ICON, whose type 25 still
    // finds the sprite. Type 7 asks for a sequence, so the first ICON, a plain sprite, is dropped.
    const std::vector<HelpElement> elements = {
        HelpTextElement{"first", 1}, picture("HSEQ", 7, false, -3),  picture("PANEL", 1),
        picture("ICON", 7),          picture("ICON", 0, true),       HelpTextElement{"second", 2},
        picture("MISSING", 0),       picture("ICON", 25, false, 40),
    };
    HelpPagePictures page = load_help_page_pictures(data, elements, '0');
    ASSERT_EQ(page.pictures.size(), 3u);
    // The sequence's second frame is missing: two frames.
    ASSERT_EQ(page.pictures[0].frames.size(), 2u);
    EXPECT_EQ(page.pictures[0].frames[1].width, 3u);
    EXPECT_EQ(page.pictures[0].x, -3);
    EXPECT_EQ(page.pictures[0].y, 2);
    EXPECT_EQ(page.pictures[0].number, 9);
    // Only the plain bitmap exists: found through the variant's fallback.
    ASSERT_EQ(page.pictures[1].frames.size(), 1u);
    EXPECT_EQ(page.pictures[1].frames[0].width, 4u);
    EXPECT_EQ(page.pictures[1].frames[0].pixels[0], 0x010203u);
    // A picture named as a sequence that is none, one from an absent
    // controlm and a missing one are left out; the rest keep their order.
    EXPECT_EQ(page.pictures[2].frames[0].width, 5u);
    EXPECT_EQ(page.pictures[2].x, 40);
    EXPECT_EQ(page.texts, (std::vector<HelpTextElement>{{"first", 1}, {"second", 2}}));

    // With controlm present the second ICON resolves to the sprite of width 6 there, not the one
    // of width 5 in controlg, and lands at index 2, between PANEL and the last ICON.
    data.controlm = open(dir, "controlm", {sprite("ICON", 6)});
    page = load_help_page_pictures(data, elements, '0');
    ASSERT_EQ(page.pictures.size(), 4u);
    EXPECT_EQ(page.pictures[2].frames[0].width, 6u);
}

} // namespace
} // namespace saltmarch
