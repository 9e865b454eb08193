// The error chain's three displays and its context operations.

#include "game/assets/error_chain.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// The wording of this code's message belongs to the platform, so tests that need it call message()
// instead of spelling it out.
const std::error_code no_file = std::make_error_code(std::errc::no_such_file_or_directory);

// With nothing to chain, the three displays agree: no trailing colon and no "Caused by:" block.
TEST(ErrorChain, NoCause) {
    const ErrorChain error("window size must be non-zero");
    EXPECT_EQ(error.plain(), "window size must be non-zero");
    EXPECT_EQ(error.joined(), "window size must be non-zero");
    EXPECT_EQ(error.report(), "window size must be non-zero");
}

// plain() gives the outermost text alone, joined() puts the cause after a colon on one line, and
// report() sets it under a heading, without a number because there is only one.
TEST(ErrorChain, OneCauseIsIndentedByFour) {
    const auto read = context_reading(std::expected<int, std::error_code>(std::unexpected(no_file)),
                                      "/saves/quick.json");
    ASSERT_FALSE(read.has_value());
    const std::string system = no_file.message();
    EXPECT_EQ(read.error().plain(), "reading /saves/quick.json");
    EXPECT_EQ(read.error().joined(), "reading /saves/quick.json: " + system);
    EXPECT_EQ(read.error().report(), "reading /saves/quick.json\n\nCaused by:\n    " + system);
}

TEST(ErrorChain, TwoCausesAreNumbered) {
    // The FormatError first becomes a chain headed by the decoding step, and the installing step
    // then wraps that chain. The outermost text heads the report unnumbered, so counting starts at
    // 0 with its first cause.
    const auto inner = context_decoding(std::expected<void, FormatError>(std::unexpected(
                                            FormatError::invalid("image", "too wide"))),
                                        "CBUT_WIND");
    const auto outer = context_installing(inner, "/home/p/.local/share/Saltmarch/gamedata");
    ASSERT_FALSE(outer.has_value());
    EXPECT_EQ(outer.error().joined(),
              "installing the game data to "
              "/home/p/.local/share/Saltmarch/gamedata: decoding CBUT_WIND: "
              "invalid image: too wide");
    EXPECT_EQ(outer.error().report(), "installing the game data to "
                                      "/home/p/.local/share/Saltmarch/gamedata\n\nCaused by:\n"
                                      "    0: decoding CBUT_WIND\n"
                                      "    1: invalid image: too wide");
}

TEST(ErrorChain, FurtherLinesOfACauseAreIndentedToItsText) {
    // A lone cause is indented by four spaces. A numbered one starts with "    0: ", seven
    // columns, so its second line needs seven spaces to line up with the text.
    const ErrorChain one = ErrorChain::wrap("opening /music.sf2", ErrorChain("first\nsecond"));
    EXPECT_EQ(one.report(), "opening /music.sf2\n\nCaused by:\n    first\n    second");
    const ErrorChain two = ErrorChain::wrap("cannot reach host:17999",
                                            ErrorChain::wrap("first\nsecond", ErrorChain("last")));
    EXPECT_EQ(two.report(), "cannot reach host:17999\n\nCaused by:\n    0: first\n       second\n"
                            "    1: last");
}

TEST(ErrorChain, AValuePassesThroughAndItsPlaceholdersAreNotFormatted) {
    const auto value = context_loading_atlas(std::expected<int, FormatError>(7), "font", 3);
    EXPECT_EQ(value, 7);
    // Counts the runs of the message callback. It has to stay 0, because the text is built only
    // when there is an error to describe.
    int made = 0;
    const auto passed =
        error_chain_detail::with_context(std::expected<int, std::error_code>(5), [&] {
            ++made;
            return std::string("never");
        });
    EXPECT_EQ(passed, 5);
    EXPECT_EQ(made, 0);
}

TEST(ErrorChain, ContextMessages) {
    const std::expected<void, std::error_code> failed = std::unexpected(no_file);
    EXPECT_EQ(context_opening(failed, "/a").error().plain(), "opening /a");
    EXPECT_EQ(context_writing(failed, "/a").error().plain(), "writing /a");
    EXPECT_EQ(context_loading_atlas(failed, "0FONT", 12).error().plain(), "loading 0FONT atlas 12");
    // A FormatError brings its own words, here "resource not found: x", which become the cause
    // behind the context.
    EXPECT_EQ(context_reading_data(
                  std::expected<void, FormatError>(std::unexpected(FormatError::not_found("x"))),
                  "/v.avi")
                  .error()
                  .joined(),
              "reading /v.avi: resource not found: x");
}

TEST(ErrorChain, PathsThatAreNotUnicodeAreShownReplaced) {
    // The byte 0xFF cannot occur in UTF-8, so it is shown as U+FFFD, whose encoding is EF BF BD.
    // Valid letters outside ASCII pass unchanged.
    EXPECT_EQ(display_path("/media/\xff/cd"), "/media/\xEF\xBF\xBD/cd");
    EXPECT_EQ(display_path("/média"), "/média");
}

TEST(ErrorChain, FromTheLowerErrors) {
    EXPECT_EQ(ErrorChain(DataError(std::string("no palette"))).report(), "no palette");
    EXPECT_EQ(ErrorChain(DataError(FormatError::not_found("maplib.dkx"))).plain(),
              "resource not found: maplib.dkx");
    // Of the two members, the message is what plain() shows, not the text of the error code.
    EXPECT_EQ(ErrorChain(InstallError{no_file, "missing directory data on the CD"}).plain(),
              "missing directory data on the CD");
}

} // namespace
} // namespace saltmarch
