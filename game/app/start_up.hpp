#pragma once
// The program's start-up up to the application record: the window-size
// check, the data folder, the data set, the mission list and its listing,
// the network wait of the command line, the saved game and the mission to
// start with. Everything it opens it hands on in one record.

#include "game/app/app.hpp"
#include "game/app/startup/args.hpp"
#include "game/assets/error_chain.hpp"
#include "game/platform/dialogs.hpp"
#include "game/platform/folders.hpp"

#include <cstddef>
#include <expected>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct StartServices {
    Dialogs& dialogs;
    PlatformPlaces places;
    // The mission list.
    std::ostream& out;
    // The copy's progress and the network waits' lines.
    std::ostream& err;
};

// What the start-up opened, for a screenshot or for play.
struct Prepared {
    std::unique_ptr<GameData> data;
    std::vector<std::string> missions;
    std::size_t selected = 0;
    std::unique_ptr<NetSession> session;
    std::unique_ptr<SaveGame> save;
    View view{};

    Prepared();
    Prepared(Prepared&&) noexcept;
    Prepared& operator=(Prepared&&) noexcept;
    ~Prepared();

    // No mission, no network game and no saved game: the front end.
    bool front_end(const Args& args) const;
};

// The program is over before a window: the set-up was cancelled, or the
// missions were listed.
struct EndedQuietly {
    bool operator==(const EndedQuietly&) const = default;
};

using StartUp = std::variant<Prepared, EndedQuietly>;

// A window side of 0, or one no frame buffer could hold.
inline constexpr std::uint32_t largest_window_side = 16384;
std::expected<void, ErrorChain> check_window_size(const Pair& window);

std::expected<StartUp, ErrorChain> start_up(const Args& args, StartServices services);

// The options for play, and for a screenshot of a front-end screen.
StartOptions play_options(const Args& args);
StartOptions menu_shot_options(const Args& args);

} // namespace saltmarch
