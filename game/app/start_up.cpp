/*
 * Carries the command line through everything that must succeed before a window opens, and gathers
 * the results in one Prepared record. start_up runs the steps in a fixed order: window size, data
 * folder, data set and mission list, network session, saved game, and last the mission's index in
 * the list. Each step returns its failure at once as an error chain, and a cancelled folder choice
 * or a printed mission list ends quietly instead. The option builders at the end translate the
 * same arguments for play and for a menu picture.
 */
#include "game/app/start_up.hpp"

#include "formats/mission.hpp"
#include "game/app/game_start.hpp"
#include "game/app/startup/data_folder.hpp"
#include "game/app/startup/network_seats.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/saved/save_file.hpp"
#include "game/saved/save_game.hpp"

#include <fmt/format.h>

#include <ostream>
#include <utility>

namespace saltmarch {

namespace {

// A network failure, outermost first.
ErrorChain net_chain(const NetError& error) {
    // The chain is built from the innermost cause outwards: for a message M with causes A and B it
    // starts with B, wraps it in A and then in M. The loop tests i before lowering it, so the
    // unsigned index stops at 0 without wrapping.
    if (error.causes.empty()) return ErrorChain(error.message);
    ErrorChain chain(error.causes.back());
    for (std::size_t i = error.causes.size() - 1; i-- > 0;)
        chain = ErrorChain::wrap(error.causes[i], std::move(chain));
    return ErrorChain::wrap(error.message, std::move(chain));
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the ASCII capitals are folded, by adding 32 ('B', 66, becomes 'b', 98); other bytes
        // have to match exactly.
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::uint64_t difficulty_number(Difficulty difficulty) {
    return static_cast<std::uint64_t>(difficulty);
}

std::expected<std::unique_ptr<NetSession>, ErrorChain>
host_game(const Args& args, const GameData& data, std::ostream& err) {
    const std::string mission = args.mission.value_or("battle01");
    auto archive = open_mission(data, mission);
    if (!archive) return std::unexpected(ErrorChain(archive.error()));
    auto descriptors = mission_descriptors(*archive);
    if (!descriptors) return std::unexpected(ErrorChain(descriptors.error()));
    auto seats = pick_start_sites(*descriptors, args.players);
    // A hosted game needs at least two players and exactly as many start sites as players; fewer
    // sites than asked for end the start-up here.
    if (args.players < 2 || seats.size() != args.players)
        return std::unexpected(
            ErrorChain(fmt::format("{} has no room for {} players", mission, args.players)));
    Setup setup{mission, std::move(seats), difficulty_number(args.difficulty), !args.no_fog};
    auto session = host_from_command_line(args.port, std::move(setup), err);
    if (!session) return std::unexpected(net_chain(session.error()));
    return std::make_unique<NetSession>(std::move(*session));
}

} // namespace

// These are defaulted here, where the headers of the owned types are included, because unique_ptr
// needs a complete type to destroy what it holds.
Prepared::Prepared() = default;
Prepared::Prepared(Prepared&&) noexcept = default;
Prepared& Prepared::operator=(Prepared&&) noexcept = default;
Prepared::~Prepared() = default;

bool Prepared::front_end(const Args& args) const {
    return !args.mission && session == nullptr && save == nullptr;
}

std::expected<void, ErrorChain> check_window_size(const Pair& window) {
    const auto [width, height] = window;
    if (width == 0 || height == 0)
        return std::unexpected(ErrorChain("window size must be non-zero"));
    // The frame buffer of a screenshot holds every pixel of the product.
    if (width > largest_window_side || height > largest_window_side)
        return std::unexpected(
            ErrorChain(fmt::format("window size {}x{} is too large (at most {}x{})", width, height,
                                   largest_window_side, largest_window_side)));
    return {};
}

std::expected<StartUp, ErrorChain> start_up(const Args& args, StartServices services) {
    // The size is checked first, so a bad one fails before any folder dialog can appear.
    if (auto size = check_window_size(args.window); !size) return std::unexpected(size.error());

    auto choice = choose_data_folder(args.data, services.dialogs, services.places, services.err);
    if (!choice) return std::unexpected(choice.error());
    if (std::holds_alternative<DataFolderCancelled>(*choice)) return EndedQuietly{};
    const std::filesystem::path folder = std::get<std::filesystem::path>(*choice);

    auto data = open_game_data(folder);
    if (!data) return std::unexpected(ErrorChain(data.error()));
    auto missions = list_missions(*data);
    if (!missions) return std::unexpected(ErrorChain(missions.error()));
    if (missions->empty())
        return std::unexpected(
            ErrorChain(fmt::format("no missions found in {}", display_path(folder))));
    if (args.list_missions) {
        for (const std::string& name : *missions)
            services.out << name << '\n';
        services.out.flush();
        return EndedQuietly{};
    }

    Prepared prepared;
    // When both are given, joining wins and the host option is not looked at.
    if (args.join) {
        auto session = join_from_command_line(*args.join, services.err);
        if (!session) return std::unexpected(net_chain(session.error()));
        prepared.session = std::make_unique<NetSession>(std::move(*session));
    } else if (args.host) {
        auto session = host_game(args, *data, services.err);
        if (!session) return std::unexpected(session.error());
        prepared.session = std::move(*session);
    }

    if (args.load) {
        auto save = read_save_file(*args.load);
        if (!save) return std::unexpected(to_error_chain(save.error()));
        prepared.save = std::make_unique<SaveGame>(std::move(*save));
    }

    std::optional<std::string> wanted = args.mission;
    // The mission of a saved game replaces the one from the command line. With neither, the search
    // is skipped and the selected index stays 0, which is valid because an empty list was refused
    // above.
    if (prepared.save) wanted = prepared.save->mission;
    if (wanted) {
        std::size_t i = 0;
        while (i < missions->size() && !same_name((*missions)[i], *wanted))
            ++i;
        if (i == missions->size())
            return std::unexpected(
                ErrorChain(fmt::format("unknown mission {}; use --list-missions", *wanted)));
        prepared.selected = i;
    }

    prepared.view.scale = args.scale;
    prepared.view.integer_scale = args.integer_scale;
    // The data set and the list are moved away here, so nothing that reads them may come after
    // this point.
    prepared.data = std::make_unique<GameData>(std::move(*data));
    prepared.missions = std::move(*missions);
    return prepared;
}

StartOptions play_options(const Args& args) {
    // The two "no" switches are turned round here, since the options say what is on.
    return StartOptions{.soundfont = args.soundfont,
                        .cd_audio = args.cd_audio,
                        .window_size = {args.window.first, args.window.second},
                        .window_given = args.window_given,
                        .difficulty = args.difficulty,
                        .fullscreen = args.fullscreen,
                        .edge_scroll = args.edge_scroll,
                        .mute = args.mute,
                        .intro = !args.no_intro,
                        .fog = !args.no_fog};
}

StartOptions menu_shot_options(const Args& args) {
    // Only the window size and the difficulty come from the command line; the other settings are
    // fixed, so switches such as --fullscreen or --no-fog have no effect on these options.
    return StartOptions{.soundfont = std::nullopt,
                        .cd_audio = std::nullopt,
                        .window_size = {args.window.first, args.window.second},
                        .window_given = true,
                        .difficulty = args.difficulty,
                        .fullscreen = false,
                        .edge_scroll = false,
                        .mute = true,
                        .intro = false,
                        .fog = true};
}

} // namespace saltmarch
