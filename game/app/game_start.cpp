/*
 * Builds a scene for a network session, a listed mission or a step through the list, and makes it
 * the running game. The three starts share one path: build_for makes the scene, replace_scene
 * makes its view and swaps both in, and only then are the screen, camera and list choice changed
 * to match. Leaving a won campaign mission's outcome feeds back into this path, with a carry built
 * from the finished scene. The choice in app.front.mission_pick ties the parts together, since
 * stepping and campaign progress both count from it.
 */
#include "game/app/game_start.hpp"

#include "formats/bytes.hpp"
#include "formats/mission.hpp"
#include "game/app/app.hpp"
#include "game/app/campaign_report.hpp"
#include "game/app/event_loop.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/rules/menu_rules.hpp"
#include "game/app/startup/network_seats.hpp"
#include "game/app/status.hpp"
#include "game/app/text_fields.hpp"
#include "game/app/view_modes.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/session.hpp"
#include "game/render/view.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/story.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sight.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <string_view>

namespace saltmarch {

namespace {

// A network game's brain seed is the host's, the same on every machine; a
// game of one machine takes it from the clock.
DataExpected<Scene> build_for(App& app, const std::string& mission, std::uint32_t difficulty,
                              const Carry* carry, std::optional<std::vector<Side>> sides,
                              std::optional<std::uint32_t> brain_seed = std::nullopt) {
    // The mission's game data and the sprite caches are dereferenced here, so both must exist
    // before any start. A null carry or absent sides simply go into the request as they are.
    return build_scene(*app.game_data, *app.game.sprite_caches,
                       SceneRequest{.mission = mission,
                                    .difficulty = difficulty,
                                    .carry = carry,
                                    .sides = std::move(sides),
                                    .brain_seed = brain_seed,
                                    .computer_sides = {},
                                    .computers_off = {}},
                       app.err());
}

// An armed command goes too, or it would still be waiting for its target when the next scene comes
// in.
void clear_selection(GameSession& game) {
    game.selected.reset();
    game.selection.clear();
    game.pending_command.reset();
}

} // namespace

// The panel page, the camera and the begin overlay are not touched here; each start sets those it
// needs after replace_scene returns.
void reset_game_state(GameSession& game) {
    clear_selection(game);
    game.bar_hidden = false;
    // A scene's outcome is its own: the next one is waited for afresh.
    game.outcome_seen_at.reset();
}

// Assigns into the existing scene and scene_view objects, so both pointers must already be set.
// The scene is taken by value and consumed even on failure.
std::expected<void, ErrorChain> replace_scene(GameSession& game, const GameData& data,
                                              Scene scene) {
    // The view is made while the new scene is still a local, so an error returns with the running
    // scene and its view unchanged.
    auto view = make_view(scene, data, *game.sprite_caches);
    if (!view) return std::unexpected(ErrorChain(view.error()));
    *game.scene = std::move(scene);
    *game.scene_view = std::move(*view);
    reset_game_state(game);
    return {};
}

std::expected<void, ErrorChain> start_network_game(App& app, NetSession session) {
    const Setup& setup = session.setup;
    // Taking the minimum before the cast keeps a large 64-bit value from wrapping into range:
    // 4294967297 would otherwise become 1. A value that was lowered here is refused by the check
    // below, so the build only ever gets the peer's own 0, 1 or 2.
    const std::uint32_t difficulty =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(setup.difficulty, 2));
    // The set-up is a peer's: a difficulty or a local seat outside what the
    // game has is refused rather than quietly changed.
    if (setup.difficulty > 2)
        return std::unexpected(ErrorChain(fmt::format("no difficulty {}", setup.difficulty)));
    // Seats count from zero while the messages count from one: seat 4 with four seats is reported
    // as "no seat 5 among 4".
    if (session.seat >= setup.seats.size())
        return std::unexpected(
            ErrorChain(fmt::format("no seat {} among {}", session.seat + 1, setup.seats.size())));
    // No sides are handed over, because the seats are put on the scene by set_seats once they are
    // matched with the mission's descriptors.
    auto scene = build_for(app, setup.mission, difficulty, nullptr, std::nullopt, setup.brain_seed);
    if (!scene) return std::unexpected(ErrorChain(scene.error()));
    scene->map.fog = setup.fog;
    auto archive = open_mission(*app.game_data, setup.mission);
    if (!archive) return std::unexpected(ErrorChain(archive.error()));
    auto descriptors = mission_descriptors(*archive);
    if (!descriptors) return std::unexpected(ErrorChain(descriptors.error()));
    const auto matched = match_start_sites(setup.seats, *descriptors);
    // Each seat needs a start site of its own in the mission; a shorter match refuses the whole
    // start instead of leaving a player without one.
    if (matched.size() < setup.seats.size())
        return std::unexpected(ErrorChain(fmt::format("{} has no such players", setup.mission)));
    set_seats(*scene, matched);
    // Each machine's player looks on from a seat of its own between turns,
    // as every turn leaves it: the shared state comes back whole at the next
    // turn, so that the machines stay alike.
    view_seat(*scene, session.seat);
    update_sight(*scene);
    // A mission missing from this machine's list leaves the earlier choice standing, so
    // mission_pick need not name the running mission.
    if (auto found = std::ranges::find(app.front.missions, setup.mission);
        found != app.front.missions.end())
        app.front.mission_pick = static_cast<std::size_t>(found - app.front.missions.begin());
    app.game.game_id = clock_game_id(app.services);
    if (auto placed = replace_scene(app.game, *app.game_data, std::move(*scene)); !placed)
        return placed;
    app.game.fog = setup.fog;
    app.game.panel_page = 0;
    app.game.center_camera = true;
    app.game.awaiting_begin = false;
    // This must read the old screen state before the next line replaces it: the loading picture is
    // asked for only when the game screen was not already showing.
    if (!app.front.screen.game()) app.win.loading_picture = true;
    app.front.screen = ScreenState{.screen = MenuScreen::None};
    app.game.in_game = true;
    app.media.intro_videos.clear();
    set_status(
        app.game, app.win,
        fmt::format("Multiplayer: you are player {} of {}", session.seat + 1, setup.seats.size()));
    // The reference setup points into session, so the move waits until the last use of both.
    app.game.session = std::make_unique<NetSession>(std::move(session));
    app.game.turn_clock = {};
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    update_window_title(app.win, app.game);
    return {};
}

void start_mission(App& app, std::size_t index, std::optional<std::vector<Side>> sides) {
    if (app.game.session) {
        set_status(app.game, app.win, "Not in a multiplayer game");
        return;
    }
    // An index outside the list is ignored without a status line, and the running game stays as it
    // is.
    if (index >= app.front.missions.size()) return;
    const Carry* carry = sides ? nullptr : app.game.campaign_carry.get();
    auto scene = build_for(app, app.front.missions[index], difficulty_value(app.game.difficulty),
                           carry, std::move(sides));
    if (scene) scene->map.fog = app.game.fog;
    if (scene && app.game.campaign_carry) apply_carry(*scene, *app.game.campaign_carry);
    // A failed build and a failed replacement end in the same value, so one check below reports
    // both. The error is read only when there is no scene.
    auto placed = scene
                      ? replace_scene(app.game, *app.game_data, std::move(*scene))
                      : std::expected<void, ErrorChain>(std::unexpected(ErrorChain(scene.error())));
    if (!placed) {
        set_status(app.game, app.win,
                   fmt::format("Could not open the mission: {}", placed.error().joined()));
        return;
    }
    // The choice moves only after success; a failed start returns above with the old choice and
    // scene in place.
    app.front.mission_pick = index;
    app.game.game_id = clock_game_id(app.services);
    // Reads the mission name from the running scene, so it has to come after replace_scene.
    note_campaign(app.game);
    app.game.panel_page = 0;
    app.game.panel_tab = PanelTab::Object;
    app.game.center_camera = true;
    // A menu start shows the briefing first, then the game screen waits for
    // the player's press under the begin overlay.
    app.game.awaiting_begin = true;
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    update_window_title(app.win, app.game);
    app.front.screen = ScreenState{.screen = MenuScreen::Briefing};
}

bool start_mission_at(App& app, std::int64_t step) {
    if (app.game.session) {
        set_status(app.game, app.win, "Not in a multiplayer game");
        return false;
    }
    // The constructor refuses an empty list, so the modulo has a divisor.
    if (app.front.missions.empty()) return false;
    const auto count = static_cast<std::int64_t>(app.front.missions.size());
    // The step is reduced first, which keeps the sum small, and a negative remainder is lifted by
    // one count. With five missions and the first chosen, step -1 gives -1 and then 4, the last;
    // step 7 gives 2.
    const std::int64_t shifted =
        (static_cast<std::int64_t>(app.front.mission_pick) + step % count) % count;
    const auto index = static_cast<std::size_t>(shifted < 0 ? shifted + count : shifted);
    const std::string& name = app.front.missions[index];
    auto scene = build_for(app, name, difficulty_value(app.game.difficulty), nullptr, std::nullopt);
    if (scene) scene->map.fog = app.game.fog;
    auto placed = scene
                      ? replace_scene(app.game, *app.game_data, std::move(*scene))
                      : std::expected<void, ErrorChain>(std::unexpected(ErrorChain(scene.error())));
    if (!placed) {
        fmt::print(app.err(), "failed to load {}: {}\n", name, placed.error().joined());
        return false;
    }
    app.front.mission_pick = index;
    app.game.center_camera = true;
    app.game.awaiting_begin = true;
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    update_window_title(app.win, app.game);
    return true;
}

std::optional<std::size_t> next_campaign_entry(const FrontEnd& front) {
    if (front.mission_pick >= front.missions.size()) return std::nullopt;
    const auto next = next_campaign_name(front.missions[front.mission_pick]);
    if (!next) return std::nullopt;
    // The name must match the list entry exactly, letter case included.
    const auto found = std::ranges::find(front.missions, *next);
    if (found == front.missions.end()) return std::nullopt;
    return static_cast<std::size_t>(found - front.missions.begin());
}

void leave_outcome(App& app) {
    store_best_name(app.front);
    app.front.best_entry.reset();
    // The flag belongs to the outcome screen's state and is lost when the main menu replaces it on
    // the next line; 0 means a win.
    const bool won = app.front.screen.flag == 0;
    // The main menu is also the fallback for a won mission: start_mission puts the briefing over
    // it only if the next mission opens.
    app.front.screen = ScreenState{.screen = MenuScreen::Main};
    if (!won || !app.game.scene) return;
    const std::string finished = app.game.scene->mission.mission;
    const auto chapter = menu_campaign_chapter(finished);
    if (!menu_campaign_number(finished) || !chapter) return;
    // Every start and every load chooses the scene's mission in the list; a
    // choice that is not the scene's mission (a saved game of a mission the
    // list lacks) goes on to nothing and closes no chapter.
    if (app.front.mission_pick >= app.front.missions.size() ||
        !ascii_iequals(app.front.missions[app.front.mission_pick], finished))
        return;
    const auto next = next_campaign_entry(app.front);
    if (!next) {
        queue_video(app.media, *app.game_data, outro_film(*chapter));
        return;
    }
    queue_video(app.media, *app.game_data, campaign_film(*chapter, app.front.missions[*next]));
    // What the won mission hands on: its fleet, heroes, levels and score.
    app.game.campaign_carry = std::make_unique<Carry>(build_carry(*app.game.scene));
    // The carry is built before this call because start_mission reads it and replaces the scene it
    // was taken from.
    start_mission(app, *next, std::nullopt);
}

// A mission with no campaign bit keeps the earlier mask; otherwise the new bit replaces the mask
// and is not added to it. The scene must exist.
void note_campaign(GameSession& game) {
    if (const std::uint32_t bit = campaign_bit(game.scene->mission.mission); bit != 0)
        game.campaign_mask = bit;
}

std::optional<std::uint32_t> campaign_number(const GameSession& game) {
    const auto digits = campaign_digits(game.scene->mission.mission);
    if (!digits) return std::nullopt;
    // The remainder drops the leading digit: 112 gives 12.
    return *digits % 100;
}

// Goes over the descriptors twice, so those with state 1 are used only when the others do not fill
// n places. For n = 3 and states 1, 0, 0, the second and third come first, then the first if its
// nation is not 4. The result can hold fewer than n sites.
std::vector<std::pair<std::uint32_t, std::uint32_t>>
pick_start_sites(const std::vector<MissionDescriptor>& descriptors, std::size_t n) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sites;
    for (const MissionDescriptor& d : descriptors)
        if (sites.size() < n && d.state != 1) sites.emplace_back(d.nation, d.player);
    for (const MissionDescriptor& d : descriptors)
        if (sites.size() < n && d.state == 1 && d.nation != 4)
            sites.emplace_back(d.nation, d.player);
    return sites;
}

} // namespace saltmarch
