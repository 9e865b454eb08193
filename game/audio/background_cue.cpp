/*
 * Picks, frame by frame, the loop the front end should play and switches to it when the choice
 * changes. wanted_cue makes the choice and, on the briefing screen, also moves the narration
 * along; update_background_cue compares the result with the loop now playing, replaces the sink
 * and pauses or resumes the music to match. All memory between frames lives in CueState, whose
 * current and sink are set and cleared together.
 */
#include "game/audio/background_cue.hpp"

#include <fmt/format.h>

#include <bit>
#include <cstdio>

namespace saltmarch {

namespace {

constexpr std::string_view kMenuMusic = "mus_menu";
constexpr std::string_view kAnyBriefing = "FON000";

// None for an empty mask: no side, so no narration and no side's loop.
std::optional<std::uint32_t> player_side(std::uint8_t mask) {
    if (mask == 0) return std::nullopt;
    // The lowest set bit wins when several sides are played: mask 6 (binary 110) gives side 1.
    return static_cast<std::uint32_t>(std::countr_zero(mask));
}

bool holds_sound(const Archive* archive, std::string_view name) {
    return archive != nullptr && find_entry(*archive, name, EntryKind::Sound) != nullptr;
}

void leave_briefing(CueState& state) {
    // An empty timer is what marks a new visit, so the next briefing starts its narration from the
    // beginning.
    state.narration_timer.reset();
    state.reported.clear();
}

// Advances at most one stage a call: the first call starts the timer, a later one finds the wait
// over, and the one after that plays the voice.
void narrate(CueState& state, const CueInputs& in, std::optional<std::uint32_t> side) {
    if (!state.narration_timer) {
        state.narration_timer = in.now;
        state.stage = NarrationStage::Waiting;
        return;
    }
    switch (state.stage) {
    case NarrationStage::Waiting: {
        const auto whole =
            std::chrono::duration_cast<std::chrono::seconds>(in.now - *state.narration_timer);
        // The duration is cut to whole seconds, so 2.9 s counts as 2 and the wait ends at 3 s.
        if (whole.count() > 2) {
            state.narration_timer = in.now;
            state.stage = NarrationStage::Due;
        }
        break;
    }
    case NarrationStage::Due:
        if (side && in.audio != nullptr) {
            const std::string name = cue_name("VOICE", *side, in.campaign_number.value_or(0));
            if (holds_sound(in.briefing, name)) play_effect(*in.audio, *in.briefing, name, 1.0f, 0);
        }
        // Reached even if there was no side, output or voice entry, so the narration gets one
        // chance a visit.
        state.narration_timer = in.now;
        state.stage = NarrationStage::Done;
        break;
    case NarrationStage::Done:
        break;
    }
}

std::optional<std::string> menu_cue(const CueState& state, const CueInputs& in) {
    if (state.menu_music_unavailable || in.music == Music::None) return std::nullopt;
    return std::string(kMenuMusic);
}

std::optional<std::string> wanted_cue(CueState& state, const CueInputs& in) {
    // Tested before the screen number, since a running game or a film silences the cue on any
    // screen.
    if (in.screen == kGameViewScreen || in.game_in_progress || in.video_playing) {
        leave_briefing(state);
        return std::nullopt;
    }
    if (in.screen != kBriefingScreen) {
        leave_briefing(state);
        return menu_cue(state, in);
    }
    const auto side = player_side(in.side_mask);
    narrate(state, in, side);
    if (in.audio != nullptr && in.briefing != nullptr) {
        if (side) {
            std::string own = cue_name("FON", *side, in.campaign_number.value_or(0));
            // Only a loop the archive holds is asked for; otherwise the shared briefing loop and
            // then the menu music take its place.
            if (holds_sound(in.briefing, own)) return own;
        }
        if (holds_sound(in.briefing, kAnyBriefing)) return std::string(kAnyBriefing);
    }
    return menu_cue(state, in);
}

void follow_music(const CueState& state, Sink* music) {
    if (music == nullptr) return;
    if (state.sink)
        music->pause();
    else
        music->resume();
}

} // namespace

std::string cue_name(std::string_view prefix, std::uint32_t side, std::uint32_t mission) {
    return fmt::format("{}{}_{:02}", prefix, side, mission);
}

void update_background_cue(CueState& state, const CueInputs& in) {
    const std::optional<std::string> wanted = wanted_cue(state, in);
    // An unchanged choice leaves the loop running without a restart. After a failed load current
    // is empty, so the two differ again next frame and the load is retried.
    if (wanted == state.current) return;
    state.sink.reset();
    state.current.reset();
    if (wanted) {
        const Archive* archive = *wanted == kMenuMusic ? in.sounds : in.briefing;
        std::optional<Sink> sink;
        if (archive != nullptr && in.audio != nullptr) {
            auto played = try_play_loop(*in.audio, *archive, *wanted);
            if (played) {
                sink = std::move(*played);
            } else if (state.reported.insert(*wanted).second) {
                fmt::print(stderr, "{}\n", played.error());
            }
        }
        if (sink) {
            sink->set_volume(in.audio->muted ? 0.0f : in.audio->gain);
            state.sink = std::move(sink);
            state.current = wanted;
        } else if (*wanted == kMenuMusic) {
            // Makes menu_cue stop asking, so the menu loop, unlike the briefing loops, is not
            // retried each frame.
            state.menu_music_unavailable = true;
        }
    }
    follow_music(state, in.music_sink);
}

void stop_background_cue(CueState& state, Sink* music) {
    state.sink.reset();
    // With current cleared, the next update that wants a cue starts it afresh.
    state.current.reset();
    follow_music(state, music);
}

} // namespace saltmarch
