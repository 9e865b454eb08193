// The final error report: the box when the error stream is no terminal, the
// printed report in every case.

#include "game/app/startup/fatal_error.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace saltmarch {
namespace {

const ErrorChain read_failed =
    ErrorChain::wrap("reading /saves/quick.json",
                     ErrorChain(std::make_error_code(std::errc::no_such_file_or_directory)));

TEST(FatalError, ATerminalGetsNoBox) {
    ScriptedDialogs dialogs;
    std::ostringstream err;
    show_fatal_error(ErrorChain("window size must be non-zero"), dialogs, true, err);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(err.str(), "Error: window size must be non-zero\n");
}

TEST(FatalError, AFileOrPipeGetsTheBoxAndTheReport) {
    ScriptedDialogs dialogs;
    dialogs.answers.push_back(DialogAnswer::Ok);
    std::ostringstream err;
    show_fatal_error(read_failed, dialogs, false, err);
    const std::string system = std::make_error_code(std::errc::no_such_file_or_directory).message();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0],
              (ScriptedDialogs::Shown{"Saltmarch", "reading /saves/quick.json: " + system,
                                      DialogKind::Error, DialogButtons::Ok}));
    EXPECT_EQ(err.str(), "Error: reading /saves/quick.json\n\nCaused by:\n    " + system + "\n");
}

TEST(FatalError, ABoxThatCannotBeShownIsIgnored) {
    NullDialogs dialogs;
    std::ostringstream err;
    show_fatal_error(ErrorChain("x"), dialogs, false, err);
    EXPECT_EQ(err.str(), "Error: x\n");
}

// The system's box without a display fails at once instead of waiting for an
// answer; the alarm ends a child that would wait all the same.
TEST(FatalErrorDeathTest, TheProgramEndsWithStatusOne) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EXIT(
        {
            ::alarm(20);
            report_fatal_error(read_failed);
        },
        ::testing::ExitedWithCode(1), "Error: reading /saves/quick.json\n\nCaused by:\n    ");
}

} // namespace
} // namespace saltmarch
