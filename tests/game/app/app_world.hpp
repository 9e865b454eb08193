#pragma once
// The application made on a synthetic world of its own (the tests save and
// load inside its data folder: the whole world is linked there, a partial one
// written), with fake clocks, null sound and no window unless a test opens
// the null one.

#include "game/app/app.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/audio/audio.hpp"
#include "game/platform/audio/audio_device.hpp"
#include "game/saved/save_game.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace saltmarch::test {

struct AppWorld {
    TempDir dir;
    std::filesystem::path data = dir / "data";
    // Nanoseconds of the fake monotonic clock and of the fake system clock.
    std::shared_ptr<std::uint64_t> now_ns = std::make_shared<std::uint64_t>(1'000'000'000);
    std::shared_ptr<std::int64_t> unix_ns = std::make_shared<std::int64_t>(0);
    std::ostringstream errors;
    bool sound = true;

    explicit AppWorld(const WorldOptions& options = {}) { world_to_write_in(data, options); }

    AppServices services() {
        AppServices s;
        s.monotonic_ns = [clock = now_ns] { return *clock; };
        s.system_ns = [clock = unix_ns] { return *clock; };
        const bool with_sound = sound;
        s.open_audio = [with_sound]() -> std::unique_ptr<Audio> {
            if (!with_sound) return nullptr;
            return std::make_unique<Audio>(open_null_audio());
        };
        s.config_home = dir / "config";
        s.errors = &errors;
        return s;
    }

    std::vector<std::string> missions() { return listed(opened()); }

    std::size_t index_of(const std::string& name) { return index_in(missions(), name); }

    // The data set opened once for the application, its missions listed from it.
    std::expected<std::unique_ptr<App>, ErrorChain>
    try_make(const std::string& mission, bool show_menus, StartOptions options = {},
             std::unique_ptr<SaveGame> saved = nullptr) {
        auto data_set = std::make_unique<GameData>(opened());
        std::vector<std::string> names = listed(*data_set);
        const std::size_t index = index_in(names, mission);
        return make_app(std::move(data_set), std::move(names), index, View{}, std::move(options),
                        std::move(saved), show_menus, services());
    }

    std::unique_ptr<App> make(const std::string& mission = "two_sides", bool show_menus = false,
                              StartOptions options = {}) {
        auto made = try_make(mission, show_menus, std::move(options));
        if (!made) throw std::runtime_error(made.error().joined());
        return std::move(*made);
    }

    void advance_ms(double ms) { *now_ns += static_cast<std::uint64_t>(ms * 1'000'000.0); }

private:
    GameData opened() const {
        auto data_set = open_game_data(data);
        if (!data_set) throw std::runtime_error("world does not open");
        return std::move(*data_set);
    }

    static std::vector<std::string> listed(const GameData& data_set) {
        auto names = list_missions(data_set);
        if (!names) throw std::runtime_error("world lists no missions");
        return *names;
    }

    static std::size_t index_in(const std::vector<std::string>& names, const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        throw std::runtime_error("no mission " + name);
    }
};

} // namespace saltmarch::test
