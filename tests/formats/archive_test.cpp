#include "formats/archive.hpp"

#include <gtest/gtest.h>

#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

namespace saltmarch {
namespace {

TEST(Archive, RoundTrip) {
    test::TempDir dir;
    std::vector<test::EntryData> entries;
    for (int i = 0; i < 200; ++i) {
        entries.push_back({.name = "E" + std::to_string(i), .type_code = static_cast<std::uint8_t>(i % 30),
                           .bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i)),
                           .compressed = i % 2 == 0});
    }
    test::write_archive(dir / "a", entries, {.page_size = 128});
    auto archive = open_archive(dir / "a");
    ASSERT_TRUE(archive) << archive.error().display();
    ASSERT_EQ(archive->entries().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(archive->entries()[i].name, entries[i].name);
        auto bytes = read_entry(*archive, archive->entries()[i]);
        ASSERT_TRUE(bytes) << bytes.error().display();
        EXPECT_EQ(*bytes, entries[i].bytes);
    }
}

} // namespace
} // namespace saltmarch
