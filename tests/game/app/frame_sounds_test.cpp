// The game screen's sounds: the groups and their switches, the levels and
// pans by distance as the frame works them out, and the same sounds through
// SDL's disk driver measured by numpy.

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/frame_sounds.hpp"
#include "game/audio/audio.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/app/app_world.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/audio_measure.hpp"
#include "tests/support/sound_writer.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace saltmarch {
namespace {

// The layout the frame hears its sounds through.
ScreenLayout heard_layout(const App& app) {
    return app_layout(app.front, app.game, frame_size(app.win, app.start_options),
                      app.game.bar_hidden);
}

// The event lands in the middle of a cell: cells are 64 wide, so an offset of 5 cells becomes
// (centre.x + 5) * 64 + 32. The centre is worked out anew from the application's present state on
// each call, so set the view before calling.
SoundEvent at_cells(const App& app, const char* name, std::int32_t dx, std::int32_t dy) {
    const Cell centre = listening_cell(app.game, heard_layout(app));
    return SoundEvent{.name = name,
                      .x = static_cast<float>((centre.x + dx) * 64 + 32),
                      .y = static_cast<float>((centre.y + dy) * 64 + 32)};
}

// The rows compare whole names as well as families: "com" is in group 2 while "come", one letter
// longer, is in group 0. An empty name has a group too, 1, the same as "thrcat1".
TEST(SoundCategory, SortsNamesIntoTheFourGroupsInOrder) {
    struct Row {
        const char* name;
        std::uint8_t group;
    };
    for (const Row row : {Row{"am4", 0}, Row{"re_ox", 0}, Row{"come", 0}, Row{"bi_c9", 0},
                          Row{"com", 2}, Row{"thrcat1", 1}, Row{"", 1}, Row{"molniya2", 1},
                          Row{"deny", 3}, Row{"deadsh", 3}, Row{"hitmed", 2}, Row{"prib3", 2}})
        EXPECT_EQ(sound_category(row.name), row.group) << row.name;
}

TEST(HearSound, DistanceAndSwitchesGiveTheLevelsAndPans) {
    test::AppWorld world;
    auto app = world.make();
    app->game.view.x = 20 * 64;
    app->game.view.y = 20 * 64;
    struct Row {
        const char* name;
        std::int32_t dx;
        std::int32_t dy;
        std::optional<HeardSound> heard;
    };
    // Gains follow 10^(level / 2000), so a level of -1000 gives 10^-0.5, about 0.316. For
    // "thrcat1" at 10 cells the level is -10 * 2000 / 12, about -1667, and the gain about 0.147.
    // Pans are 50 a cell, positive to the right: 5 cells give 250 and -19 give -950. The row at
    // -40 is no ordinary distance case: it expects full level in the centre, although the same
    // name is silent 12 cells off.
    const float third = std::pow(10.0F, -0.5F);
    for (const Row row : {
             Row{"hitmed", 5, 0, HeardSound{1.0F, 250}},
             Row{"hitmed", 0, 6, HeardSound{third, 0}},
             Row{"hitmed", 12, 0, std::nullopt},
             Row{"hitmed", -9, -9, std::nullopt},
             Row{"hitmed", -40, 0, HeardSound{1.0F, 0}},
             Row{"thrcat1", 10, 0,
                 HeardSound{std::pow(10.0F, -10.0F * 2000.0F / 12.0F / 2000.0F), 500}},
             Row{"thrcat1", -19, 0, HeardSound{std::pow(10.0F, -1.0F), -950}},
         }) {
        const auto heard =
            hear_sound(app->game, heard_layout(*app), at_cells(*app, row.name, row.dx, row.dy));
        // This has to stop the test on a mismatch, because the lines below read both optionals
        // after testing just one of them.
        ASSERT_EQ(heard.has_value(), row.heard.has_value()) << row.name << " " << row.dx;
        if (!heard) continue;
        EXPECT_NEAR(heard->gain, row.heard->gain, 0.01F) << row.name << " " << row.dx;
        EXPECT_EQ(heard->pan, row.heard->pan) << row.name << " " << row.dx;
    }
    // The sounds from here on are placed at the listening cell itself, so distance cannot silence
    // them and only a switch can.
    app->game.panels.unit_report = false;
    EXPECT_FALSE(hear_sound(app->game, heard_layout(*app), at_cells(*app, "am4", 0, 0)));
    // "deny", of group 3, is still heard with these three switches off, while "prib3", of group 2,
    // is not. Turning ambient_sounds back on below is enough for "hitmed" to be heard, so group 2
    // hangs on that switch and not on battle_sounds.
    app->game.panels.battle_sounds = false;
    app->game.panels.ambient_sounds = false;
    EXPECT_TRUE(hear_sound(app->game, heard_layout(*app), at_cells(*app, "deny", 0, 0)));
    EXPECT_FALSE(hear_sound(app->game, heard_layout(*app), at_cells(*app, "prib3", 0, 0)));
    // Below 2000 the slope turns over: a far sound is never louder than a
    // near one.
    app->game.panels.ambient_sounds = true;
    app->game.panels.effects_volume = 1000;
    const auto far_quiet =
        hear_sound(app->game, heard_layout(*app), at_cells(*app, "hitmed", 0, 8));
    ASSERT_TRUE(far_quiet);
    // Compared without a tolerance: 8 cells away the gain has to be exactly full, not merely close
    // to it.
    EXPECT_EQ(far_quiet->gain, 1.0F);
}

// The disk driver's output while one frame's sounds play.
std::vector<float> played(const std::vector<std::pair<const char*, Cell>>& events) {
    // The world makes no sounds of its own, since the archive written below holds just the two
    // names needed here.
    test::WorldOptions options;
    options.sounds = false;
    test::AppWorld world(options);
    std::vector<std::int16_t> tone;
    // 22050 samples at 44100 a second are half a second of a 440 Hz tone, with a peak of 16000,
    // about half of the 16-bit range.
    for (int i = 0; i < 22050; ++i)
        tone.push_back(static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / 44100.0))));
    std::filesystem::create_directories(world.data / "sound");
    test::write_archive(
        world.data / "sound" / "sounds",
        {test::sound_archive_entry("hitmed", tone, 44100),
         test::sound_archive_entry("prib3", std::vector<std::int16_t>(64, 0), 44100)});
    const auto raw = world.dir / "out.raw";
    // SDL looks at these variables when the audio is opened, so they have to be set before
    // make_app runs.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    AppServices services = world.services();
    {
        auto data = open_game_data(world.data);
        // Failures in here use EXPECT and return an empty list, because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(data);
        if (!data) return {};
        // Sound is the one service taken from the real set; the others stay as the test world
        // gives them.
        services.open_audio = real_services().open_audio;
        auto made = make_app(std::make_unique<GameData>(std::move(*data)), world.missions(),
                             world.index_of("two_sides"), View{}, {}, nullptr, false, services);
        EXPECT_TRUE(made);
        if (!made) return {};
        App& app = **made;
        EXPECT_NE(app.media.audio, nullptr);
        if (!app.media.audio) return {};
        app.game.view.x = 20 * 64;
        app.game.view.y = 20 * 64;
        for (const auto& [name, cell] : events)
            app.game.scene->tick.sound_events.push_back(at_cells(app, name, cell.x, cell.y));
        // Called directly, without running a frame, so the events pushed above are what is played.
        play_frame_sounds(app.media, app.game, *app.game_data, heard_layout(app));
        // Real time, not the world's clock: the half-second tone needs it to reach the file, with
        // 400 ms to spare.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
    }
    // Read after the block has ended and the application that held the audio is destroyed.
    return test::read_f32_file(raw.string());
}

TEST(FrameSounds, TheDiskDriverHearsTheLevelsAndThePan) {
    // The events differ in side so that the pan tells which one was played: 5 cells to the right
    // is a pan of 250, 3 to the left would be -150.
    const auto near = played({{"hitmed", {5, 0}}, {"hitmed", {-3, 0}}});
    const auto six = played({{"hitmed", {0, 6}}});
    const auto far = played({{"hitmed", {12, 0}}});
    const auto right = played({{"hitmed", {10, 0}}});
    const auto m_near = test::measure_audio(near);
    SALTMARCH_NEED_ORACLE(m_near.has_value(), "python3-numpy");
    const auto m_six = test::measure_audio(six);
    const auto m_far = test::measure_audio(far);
    const auto m_right = test::measure_audio(right);
    ASSERT_TRUE(m_six && m_far && m_right);
    // Two events of one name in a frame play once: the near one, to the right.
    const double near_energy =
        m_near->rms.right * m_near->rms.right * static_cast<double>(near.size());
    // The squared rms times the sample count is an energy that does not change with the silence
    // around the tone, so recordings of unequal length can be compared. The right channel serves
    // because a pan to the right lowers only the left one.
    const double six_energy = m_six->rms.right * m_six->rms.right * static_cast<double>(six.size());
    EXPECT_NEAR(std::sqrt(six_energy / near_energy), 0.316, 0.02);
    EXPECT_LT(m_far->rms.left + m_far->rms.right, 1e-6);
    // A pan of 500 lowers the left channel to 10^-0.25 of the right, about 0.56; the pan of 250
    // below gives about 0.75.
    EXPECT_NEAR(m_right->rms.left / m_right->rms.right, std::pow(10.0, -500.0 / 2000.0), 0.01);
    EXPECT_NEAR(m_near->rms.left / m_near->rms.right, std::pow(10.0, -250.0 / 2000.0), 0.01);
}

} // namespace
} // namespace saltmarch
