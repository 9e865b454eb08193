// Start reports: "RP", the difficulty, the body as compact JSON.

#include "game/saved/start_report.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace saltmarch {
namespace {

// The length is passed explicitly, so zero bytes inside the string reach the parser instead of
// ending the input.
std::optional<StartReport> parse(const std::string& bytes) {
    return parse_start_report(
        Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The count of 4 keeps the final zero byte, which a plain literal conversion would drop.
const std::string header = std::string("RP\x01\x00", 4);

TEST(StartReport, Cases) {
    const StartReport mission_3{1, ReportBody{3, std::nullopt}};
    EXPECT_EQ(parse(header + R"({"mission":3,"carry":null})"), mission_3);
    // A missing carry reads the same as a null one. The mission has no such default, so the case
    // below without it is refused.
    EXPECT_EQ(parse(header + R"({"mission":3})"), mission_3);
    // A newline after the body is accepted, while the stray x in the next case is not.
    EXPECT_EQ(parse(header + "{\"mission\":3,\"carry\":null}\n"), mission_3);
    EXPECT_EQ(parse(header + R"({"mission":3,"carry":null} x)"), std::nullopt);
    EXPECT_EQ(parse(header + R"({"carry":null})"), std::nullopt);
    EXPECT_EQ(parse(header), std::nullopt);
    EXPECT_EQ(parse("RP\x01"), std::nullopt);
    EXPECT_EQ(parse(std::string("PR\x01\x00", 4) + R"({"mission":3})"), std::nullopt);
    EXPECT_EQ(parse(std::string("RP\x02\x00", 4) + R"({"mission":0})"),
              (StartReport{2, ReportBody{0, std::nullopt}}));
    // The difficulty indexes three tables.
    EXPECT_EQ(parse(std::string("RP\x03\x00", 4) + R"({"mission":0})"), std::nullopt);
    // Low byte first this is 256. A reader that looked at the first byte alone would see 0, so the
    // case proves that both bytes count.
    EXPECT_EQ(parse(std::string("RP\x00\x01", 4) + R"({"mission":0})"), std::nullopt);
}

TEST(StartReport, ReadFromAFile) {
    test::TempDir dir;
    const auto path = dir / "SAVE_MISSION_04.RPM";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(path, std::ios::binary) << header << R"({"mission":3,"carry":null})";
    EXPECT_EQ(read_start_report(path), (StartReport{1, ReportBody{3, std::nullopt}}));
    EXPECT_EQ(read_start_report(dir / "missing.RPM"), std::nullopt);
    // A file beyond any report is not read at all.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(start_report_limit, ' ');
    EXPECT_EQ(read_start_report(path), std::nullopt);
}

} // namespace
} // namespace saltmarch
