/*
 * Checks how the bytes of a help page become a list of text and picture items. A writer from the
 * test support turns item descriptions into entry bytes, and decode_help_page turns them back or
 * fails. The first test compares the decoded fields; the second varies the entry's length around
 * whole multiples of 100 bytes, the size of one item.
 */
#include "formats/help.hpp"
#include "tests/support/help_writer.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(HelpPage, ItemsByTheirTypeByte) {
    test::HelpTextSpec title{3, 1, "Harbours", 34, 36, 40, 42};
    // Names go in as Latin-1 and come out as UTF-8: the single byte E8 becomes C3 A8 below.
    test::HelpTextSpec latin{0, 24, "Ath\xE8nes", 1, 2, 3, 4};
    test::HelpTextSpec full{9, 0, std::string(32, 'x') + "tail", 0xFFFF, 0, 0, 1};
    HelpPicture picture{54, 0x58585858, 62, 0xFFFFFFFF, 70, 0x7272, 25, "Ath\xE8nes_PIC"};
    const auto page = decode_help_page(test::help_page_entry({title, picture, latin, full}));
    ASSERT_TRUE(page) << page.error().debug();
    const std::vector<HelpItem> want = {
        HelpText{"Harbours", 34, 36, 40, 42, 3, 1},
        HelpPicture{54, 0x58585858, 62, 0xFFFFFFFF, 70, 0x7272, 25, "Ath\xC3\xA8nes_PIC"},
        HelpText{"Ath\xC3\xA8nes", 1, 2, 3, 4, 0, 24},
        // A text filling its 32 bytes has no NUL; it stops at the field's end.
        HelpText{std::string(32, 'x'), 0xFFFF, 0, 0, 1, 9, 0},
    };
    EXPECT_EQ(*page, want);
}

TEST(HelpPage, WholeItemsOnly) {
    const auto two = test::help_page_entry({test::HelpTextSpec{}, HelpPicture{}});
    struct Row {
        std::size_t size;
        std::size_t items;         // when read
        const char* why = nullptr; // when it fails
    };
    for (const Row& row : std::vector<Row>{{0, 0},
                                           {100, 1},
                                           {200, 2},
                                           {250, 0, "250 bytes"},
                                           {99, 0, "99 bytes"},
                                           {1, 0, "1 bytes"}}) {
        SCOPED_TRACE(row.size);
        auto entry = two;
        // Cuts the 200 bytes short or pads them with zeros. 99 and 250 are not multiples of 100
        // and fail, while 0 gives an empty page, not an error.
        entry.resize(row.size, 0);
        const auto page = decode_help_page(entry);
        if (row.why) {
            ASSERT_FALSE(page);
            EXPECT_EQ(page.error(), FormatError::invalid("help page", row.why));
        } else {
            ASSERT_TRUE(page) << page.error().debug();
            EXPECT_EQ(page->size(), row.items);
        }
    }
}

} // namespace
} // namespace saltmarch
