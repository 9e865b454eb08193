#include "extract/report.hpp"

#include <gtest/gtest.h>

namespace saltmarch::extract {
namespace {

TEST(ErrorReport, MessageAndCauses) {
    EXPECT_EQ(
        error_report({"could not find maplib.dkx for the default palette; pass --palette", {}}),
        "Error: could not find maplib.dkx for the default palette; pass --palette\n");
    EXPECT_EQ(error_report({"outer", {"inner"}}), "Error: outer\n\nCaused by:\n    inner\n");
    EXPECT_EQ(error_report({"outer", {"a", "b"}}),
              "Error: outer\n\nCaused by:\n    0: a\n    1: b\n");

    const auto io = FormatError::io(std::make_error_code(std::errc::no_such_file_or_directory));
    // The cause the message already ends with is not said twice.
    EXPECT_EQ(error_report(CommandError::from(io)),
              "Error: I/O error: No such file or directory\n");
    EXPECT_EQ(error_report(CommandError::from(FormatError::invalid("bitmap", "truncated"))),
              "Error: invalid bitmap: truncated\n");
    // Named where the path is known; an I/O error names its own file.
    EXPECT_EQ(
        CommandError::in_file(FormatError::invalid("AVI", "not a RIFF AVI file"), "v.avi").message,
        "v.avi: invalid AVI: not a RIFF AVI file");
    EXPECT_EQ(CommandError::in_file(
                  FormatError::io(std::make_error_code(std::errc::io_error), "a.dkd"), "a.dkx")
                  .message,
              "I/O error: a.dkd: Input/output error");
}

} // namespace
} // namespace saltmarch::extract
