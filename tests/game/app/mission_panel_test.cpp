// The values kept per mission of the list, read from missions our own
// writer makes, and the custom list's membership.

#include "game/app/app.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/mission_panel.hpp"
#include "game/assets/game_data.hpp"
#include "tests/support/mission_builder.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(MissionValues, TitlesAndCustomFlags) {
    test::TempDir dir;
    GameData data;
    data.dir = dir.path();
    test::MissionBuilder()
        .custom_header({0, 1, 2})
        .description({"\"Siege of Troy\"", "@More."})
        .write(dir / "single01");
    test::MissionBuilder().custom_header({5}).description({"\"\"\"", "@x"}).write(dir / "battle01");
    test::MissionBuilder().conditions({1}).write(dir / "miss000");
    test::MissionBuilder().description({"\"A \"quoted\" title\"\""}).write(dir / "miss001");
    struct Case {
        const char* mission;
        std::string title;
        bool custom;
    };
    const Case cases[] = {
        {"single01", "Siege of Troy", false},
        {"battle01", "BATTLE01", true},          // only quotes: the name
        {"miss000", "MISS000", true},            // no description; no header: (1, 1, 0)
        {"miss001", "A \"quoted\" title", true}, // quotes inside stay
        {"missing", "MISSING", false},           // no archive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mission_title(data, c.mission), c.title) << c.mission;
        EXPECT_EQ(mission_custom_flag(data, c.mission), c.custom) << c.mission;
    }
}

TEST(MissionValues, TheCustomListHoldsFlaggedSingleAndBattleMissionsByName) {
    App app;
    app.front.missions = {"single01", "battle01", "miss000", "singles",
                          "battle02", "Single03", "battle0"};
    app.front.mission_flags = {true, true, true, false, true, true, true};
    // "Single03" does not begin with "single" byte for byte; "singles" has no
    // flag; a name that begins another sorts first.
    EXPECT_EQ(mission_list(app.front, 1), (std::vector<std::size_t>{6, 1, 4, 0}));
    // A mission past the flags is not listed.
    app.front.mission_flags.resize(5);
    EXPECT_EQ(mission_list(app.front, 1), (std::vector<std::size_t>{1, 4, 0}));
    app.front.mission_flags.clear();
    EXPECT_TRUE(mission_list(app.front, 1).empty());
}

} // namespace
} // namespace saltmarch
