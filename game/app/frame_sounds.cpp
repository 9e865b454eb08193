/*
 * Turns the sound events that the scene queued during its ticks into played effects, and keeps a
 * looping surf sound alive beside them. The event queue is emptied once a frame; an event's name
 * gives its category, the settings may switch that category off, and its position against the
 * listener gives gain and pan. The listener is derived from the map view's position, size and
 * zoom, so scrolling or zooming changes what is heard. Three distance rules exist: a stepped one
 * for listed names, sound_placement for reports and battle, and a smooth fall-off for the rest.
 */
#include "game/app/frame_sounds.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/assets/game_data.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/mixer.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace saltmarch {

namespace {

constexpr std::array<std::string_view, 58> kCellNames = {
    "hitmed", "apmed3", "deamons", "atmed1c", "hc1",      "hc2",     "hc3",     "hc4",
    "hc5",    "hc6",    "c1",      "c2",      "c3",       "c4",      "lc1",     "lc2",
    "lc3",    "app3",   "deadga1", "harpy2",  "dr1",      "dr3",     "atgarp1", "hdr2",
    "hgar4",  "hgar5",  "prote3",  "spider",  "riff1wav", "wind8",   "shum2",   "eject",
    "eject1", "apse",   "atmons3", "kit4",    "prote1",   "piw1a",   "piw3a",   "piw4a",
    "pit3",   "crw1a",  "crw2a",   "crw3a",   "crw4a",    "weter1a", "bildsh3", "razru2",
    "sir1",   "wreck1", "bf1",     "deafir1", "fireball", "trea2",   "whirl3",  "deac1d",
    "destr1", "disap1"};

constexpr std::array<std::string_view, 23> kReportNames = {
    "am4",   "am1",   "am3",   "come4", "come5a", "fi3",   "fi1",   "fi4",
    "fish1", "fish2", "fish3", "lev3",  "lev1",   "lev4",  "levi1", "levi2",
    "levi3", "levi4", "levi5", "pe1",   "jb_d1",  "121~2", "bi_c4"};

constexpr std::array<std::string_view, 30> kBattleNames = {
    "thrcat1", "gastsn1", "thrbal1", "bas031", "cross1",   "bas034",  "bowla1", "strel1",
    "aas005",  "bowlan",  "fir1",    "htk1",   "htk3",     "splash1", "bas007", "gashilo",
    "tlock8",  "hlc1",    "hlc2",    "hlc3",   "hilac1",   "hitc2",   "fifi1",  "quick1",
    "109",     "flash",   "firee1",  "abor6a", "molniya2", ""};

// Counts different names actually played in a frame, not events: repeated or inaudible events use
// up none of it.
constexpr std::size_t kNamesPerFrame = 8;

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// Categories outside 0 to 2 have no switch, so category 3 passes whatever the settings say.
bool switched_on(const PanelSettings& panels, std::uint8_t category) {
    switch (category) {
    case 0:
        return panels.unit_report;
    case 1:
        return panels.battle_sounds;
    case 2:
        return panels.ambient_sounds;
    default:
        return true;
    }
}

// The same listening point in two forms: centre and reach are in scene units for the smooth
// fall-off, while cell, in steps of 64 units, serves the rules that measure in cells.
struct Listener {
    Point centre{};
    Cell cell{};
    float reach = 0.0F;
};

Listener listener_of(const GameSession& game, const ScreenLayout& layout) {
    const float z = camera_zoom(game.view, layout.window_height);
    const float w = static_cast<float>(layout.view_width) / z;
    const float h = static_cast<float>(layout.view_height) / z;
    // Half the extent in whole cells, rounded up: 640 units are 10 cells and give 5, 704 are 11
    // and give 6. With view.x at 130 and a width of 640, the listening column is 2 + 5 = 7.
    const auto half_cells = [](float extent) {
        const auto whole = static_cast<std::int32_t>(std::floor(extent / 64.0F));
        return (whole + 1) / 2;
    };
    Listener l;
    l.centre = Point{game.view.x + w / 2.0F, game.view.y + h / 2.0F};
    l.cell = Cell{static_cast<std::int32_t>(std::floor(game.view.x / 64.0F)) + half_cells(w),
                  static_cast<std::int32_t>(std::floor(game.view.y / 64.0F)) + half_cells(h)};
    // Three quarters of the view's diagonal, so the smooth rule still carries somewhat past the
    // corners. A view of 800 by 600 units has a diagonal of 1000 and a reach of 750.
    l.reach = 1.5F * std::sqrt(w * w + h * h) / 2.0F;
    return l;
}

// Converting a float outside the integer's range is undefined, so the ends are clamped first. The
// negated comparison also catches NaN. The upper test uses >= because 2147483647 as a float rounds
// up to 2147483648.
std::int32_t saturated_cell(float v) {
    const float c = std::floor(v / 64.0F);
    if (!(c > -2147483648.0F)) return INT32_MIN;
    if (c >= 2147483647.0F) return INT32_MAX;
    return static_cast<std::int32_t>(c);
}

std::optional<HeardSound> hear_from(const PanelSettings& panels, const Listener& listener,
                                    const SoundEvent& event);

} // namespace

// Report names are tested first, so a report prefix wins over the battle list. A name that matches
// nothing counts as ambient and follows that switch.
std::uint8_t sound_category(std::string_view name) {
    if (listed(kReportNames, name) ||
        (name.size() >= 4 &&
         (name.starts_with("re_o") || name.starts_with("bi_c") || name.starts_with("come"))))
        return 0;
    if (listed(kBattleNames, name)) return 1;
    if (name == "deny" || name == "deadsh") return 3;
    return 2;
}

bool cell_attenuated(std::string_view name) {
    return listed(kCellNames, name);
}

namespace {

std::optional<HeardSound> hear_from(const PanelSettings& panels, const Listener& listener,
                                    const SoundEvent& event) {
    const std::uint8_t category = sound_category(event.name);
    if (!switched_on(panels, category)) return std::nullopt;
    const bool placed = !std::isnan(event.x) && !std::isnan(event.y);
    // The settings file may hold any 16-bit number: the volume is read in
    // its range, and no distance makes a sound louder than a near one.
    const std::int32_t volume = std::min<std::int32_t>(panels.effects_volume, 4000);
    const std::int32_t b = volume - 4000;
    const std::int32_t k = volume - 2000;
    // Levels act as hundredths of a decibel, and the gain is relative to b: a level equal to b
    // gives 1, and 2000 below it gives 0.1.
    const auto gain_of = [b](std::int32_t level) {
        return std::min(1.0F, std::pow(10.0F, static_cast<float>(level - b) / 2000.0F));
    };
    if (cell_attenuated(event.name)) {
        const Cell cell =
            placed ? Cell{saturated_cell(event.x), saturated_cell(event.y)} : Cell{-1, -1};
        // An event without a position, or one left of or above the map's origin, is played centred
        // at full gain instead of being measured.
        if (cell.x < 0 || cell.y < 0) return HeardSound{.gain = 1.0F, .pan = 0};
        const std::int64_t dx = std::int64_t{cell.x} - listener.cell.x;
        const std::int64_t dy = std::int64_t{cell.y} - listener.cell.y;
        const auto d = static_cast<std::int64_t>(
            std::floor(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
        if (d >= 12) return std::nullopt;
        // Full gain up to 5 cells, then a sudden drop, and silence from 12. At volume 4000, b is 0
        // and k is 2000, so 6 cells give level -1000 and a gain of about 0.32. At volume 2000 or
        // less k is not positive, and the cap in gain_of keeps the gain at 1.
        const std::int32_t level = d >= 6 ? b - static_cast<std::int32_t>(d * k / 12) : b;
        const auto pan = static_cast<std::int32_t>(50 * std::clamp<std::int64_t>(dx, -20, 20));
        return HeardSound{.gain = gain_of(level), .pan = pan};
    }
    if (category == 0 || category == 1) {
        // Here an event without a position is still passed on, as cell -1, -1, and sound_placement
        // decides whether it is heard.
        const Cell cell =
            placed ? Cell{saturated_cell(event.x), saturated_cell(event.y)} : Cell{-1, -1};
        const auto placement = sound_placement(b, listener.cell, cell);
        if (!placement) return std::nullopt;
        return HeardSound{.gain = gain_of(placement->level), .pan = placement->pan};
    }
    if (!placed) return HeardSound{.gain = 1.0F, .pan = 0};
    const float ex = event.x - listener.centre.x;
    const float ey = event.y - listener.centre.y;
    // A reach of zero counts as the full distance, which avoids the division and makes the sound
    // silent. With a reach of 750, an event 300 units away has ratio 0.4 and gain 0.84.
    const float ratio =
        listener.reach > 0.0F ? std::sqrt(ex * ex + ey * ey) / listener.reach : 1.0F;
    const float g = std::min(1.0F, std::max(0.0F, 1.0F - ratio * ratio));
    if (g <= 0.05F) return std::nullopt;
    return HeardSound{.gain = g, .pan = 0};
}

} // namespace

Cell listening_cell(const GameSession& game, const ScreenLayout& layout) {
    return listener_of(game, layout).cell;
}

std::optional<HeardSound> hear_sound(const GameSession& game, const ScreenLayout& layout,
                                     const SoundEvent& event) {
    return hear_from(game.panels, listener_of(game, layout), event);
}

void play_frame_sounds(Media& media, GameSession& game, const GameData& data,
                       const ScreenLayout& layout) {
    // The queue is taken before the checks below, so events do not pile up while there is no audio
    // or no sound data.
    std::vector<SoundEvent> events = std::exchange(game.scene->tick.sound_events, {});
    if (events.empty() || !media.audio || !data.sounds) return;
    std::vector<std::string_view> played;
    for (const SoundEvent& event : events) {
        if (played.size() >= kNamesPerFrame) break;
        if (std::ranges::find(played, event.name) != played.end()) continue;
        const auto heard = hear_sound(game, layout, event);
        // An unheard event is not recorded as played, so a nearer one of the same name later in
        // the queue can still sound. The first audible event of a name wins, not the loudest.
        if (!heard) continue;
        play_effect(*media.audio, *data.sounds, event.name, heard->gain, heard->pan);
        played.push_back(event.name);
    }
}

void update_surf(Media& media, const GameSession& game, const FrontEnd& front, const GameData& data,
                 bool video_playing) {
    const bool wanted =
        game.in_game && front.screen.game() && !video_playing && game.panels.ambient_sounds;
    // A failed start is remembered, so play_loop is not tried again on each frame.
    if (!wanted || media.surf_failed) {
        media.surf_sound.reset();
        return;
    }
    if (!media.surf_sound) {
        // Lacking audio or sound data is not marked as a failure, so the surf can still start once
        // both are there.
        if (!media.audio || !data.sounds) return;
        auto sink = play_loop(*media.audio, *data.sounds, "prib3");
        media.surf_failed = !sink;
        if (sink) media.surf_sound = std::make_unique<Sink>(std::move(*sink));
        if (!media.surf_sound) return;
    }
    // Set on each call while the surf is wanted, so a change of mute or gain reaches the running
    // loop; muting silences it without stopping it.
    media.surf_sound->set_volume(media.muted ? 0.0F : media.audio->gain);
}

} // namespace saltmarch
