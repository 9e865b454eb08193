/*
 * Turns volume settings into gains and loaded sounds into sinks of the mixer. Effects are decoded
 * once, kept in the cache, panned into a fresh buffer and left to play in Audio::active; a loop is
 * decoded for each call and its sink handed to the caller, who keeps it alive. The effects gain
 * that apply_volumes stores in Audio is read by play_effect as a sound starts, so it has to be set
 * beforehand.
 */
#include "game/audio/audio.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace saltmarch {

namespace {

float level(std::uint16_t setting) {
    return static_cast<float>(std::min(setting, kMaxVolumeSetting));
}

// Reads the setting as hundredths of a decibel below full: 4000 gives 1.0, 2000 gives 0.1, and 0
// gives 0.01, which is quiet but not silent.
float decibel_gain(std::uint16_t setting) {
    return std::pow(10.0f, (level(setting) - 4000.0f) / 2000.0f);
}

// A sound that would stall or silence the mixer is refused when loaded, as
// one that does not decode is.
std::expected<std::optional<SoundData>, std::string> load_playable(const Archive& archive,
                                                                   std::string_view name) {
    auto sound = load_sound(archive, name);
    if (!sound) return std::unexpected(sound.error().display());
    if (*sound && ((*sound)->sample_rate == 0 || (*sound)->sample_rate > kMaxSourceRate))
        return std::unexpected(fmt::format("sample rate {}", (*sound)->sample_rate));
    return std::move(*sound);
}

std::int16_t scaled(std::int16_t sample, float gain) {
    // The clamp comes before the cast because converting a float outside the 16-bit range is
    // undefined.
    const float value = std::clamp(static_cast<float>(sample) * gain, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(std::trunc(value));
}

void report_load_error(std::string_view name, const std::string& error) {
    fmt::print(stderr, "could not load sound {}: {}\n", name, error);
}

} // namespace

// Master and wave scale linearly, the music and effects settings by decibels. With master 2000,
// wave 4000 and effects 2000 the effects gain is 1.0 * 0.1 * 0.5 = 0.05.
VolumeGains volume_gains(const PanelSettings& settings) {
    const float master = level(settings.master_volume) / 4000.0f;
    const float wave = level(settings.wave_volume) / 4000.0f;
    return {.music = master * decibel_gain(settings.music_volume),
            .effects = wave * decibel_gain(settings.effects_volume) * master};
}

void apply_volumes(const PanelSettings& settings, Audio* audio, const VolumeTargets& targets) {
    const VolumeGains gains = volume_gains(settings);
    // The real gains are stored even while muted and only the sinks get zero, so the levels are
    // still known when the mute ends.
    targets.music_gain = gains.music;
    if (audio != nullptr) audio->gain = gains.effects;
    const bool muted = audio != nullptr && audio->muted;
    if (targets.music_sink != nullptr) targets.music_sink->set_volume(muted ? 0.0f : gains.music);
    if (targets.cue_sink != nullptr) targets.cue_sink->set_volume(muted ? 0.0f : gains.effects);
}

SampleBuffer pan_samples(const SoundData& sound, std::int32_t pan) {
    const std::uint16_t channels = std::max<std::uint16_t>(sound.channels, 1);
    if (pan == 0)
        return {.samples = sound.samples, .sample_rate = sound.sample_rate, .channels = channels};
    // 64-bit: the magnitude of the smallest i32 does not fit in one.
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(pan));
    // A pan of -2000 keeps the left at 1.0 and lowers the right to 0.1.
    const float far = std::pow(10.0f, -static_cast<float>(magnitude) / 2000.0f);
    const float left_gain = pan < 0 ? 1.0f : far;
    const float right_gain = pan < 0 ? far : 1.0f;
    SampleBuffer out{.samples = {}, .sample_rate = sound.sample_rate, .channels = 2};
    const std::size_t count = sound.samples.size();
    // Rounded up so that a cut-off last frame counts: 5 samples in 2 channels are 3 frames, so 6
    // samples out.
    out.samples.reserve((count + channels - 1) / channels * 2);
    for (std::size_t at = 0; at < count; at += channels) {
        const std::int16_t first = sound.samples[at];
        // Mono sound, or a last frame without its second sample, plays the first sample on both
        // sides.
        const std::int16_t second = channels >= 2 && at + 1 < count ? sound.samples[at + 1] : first;
        out.samples.push_back(scaled(first, left_gain));
        out.samples.push_back(scaled(second, right_gain));
    }
    return out;
}

void play_effect(Audio& audio, const Archive& archive, std::string_view name, float volume,
                 std::int32_t pan) {
    // Written as a negated comparison so that a NaN volume is refused too.
    if (!(volume > 0.0f) || audio.muted) return;
    auto cached = audio.cache.find(name);
    if (cached == audio.cache.end()) {
        std::shared_ptr<const SoundData> sound;
        auto loaded = load_playable(archive, name);
        if (!loaded)
            report_load_error(name, loaded.error());
        else if (*loaded)
            sound = std::make_shared<const SoundData>(std::move(**loaded));
        // Stored whichever way the load went: the null left by a failure keeps later calls from
        // reading the archive and printing again.
        cached = audio.cache.emplace(std::string(name), std::move(sound)).first;
    }
    if (!cached->second) return;
    SampleBuffer samples = pan_samples(*cached->second, pan);
    // A finished sink still holds its mixer slot until it is destroyed. Its drop goes through the
    // command ring, so the slot comes free only after the audio thread has answered, perhaps too
    // late for the create_sink below.
    std::erase_if(audio.active, [](const Sink& sink) { return sink.empty(); });
    auto sink = audio.handle->create_sink();
    if (!sink) {
        fmt::print(stderr, "could not play {}: {}\n", name, sink.error());
        return;
    }
    // Fixed into the source here, so a later change of volume does not reach an effect that is
    // already playing.
    samples.amplify = volume * audio.gain;
    if (auto appended = sink->append(sample_source(std::move(samples))); !appended) {
        fmt::print(stderr, "could not play {}: {}\n", name, appended.error());
        return;
    }
    // Destroying the sink would drop its queue and cut the sound off, so it is kept until found
    // empty.
    audio.active.push_back(std::move(*sink));
}

std::expected<std::optional<Sink>, std::string> try_play_loop(Audio& audio, const Archive& archive,
                                                              std::string_view name) {
    auto loaded = load_playable(archive, name);
    if (!loaded)
        return std::unexpected(fmt::format("could not load sound {}: {}", name, loaded.error()));
    if (!*loaded) return std::nullopt;
    auto sink = audio.handle->create_sink();
    // Having no free sink is not a load error: the caller gets an empty result and nothing to
    // report, as for a sound the archive lacks.
    if (!sink) return std::nullopt;
    SoundData& sound = **loaded;
    auto appended =
        sink->append(repeating_source({.samples = std::move(sound.samples),
                                       .sample_rate = sound.sample_rate,
                                       .channels = std::max<std::uint16_t>(sound.channels, 1)}));
    if (!appended) return std::nullopt;
    return std::move(*sink);
}

std::optional<Sink> play_loop(Audio& audio, const Archive& archive, std::string_view name) {
    auto sink = try_play_loop(audio, archive, name);
    if (!sink) {
        fmt::print(stderr, "{}\n", sink.error());
        return std::nullopt;
    }
    return std::move(*sink);
}

} // namespace saltmarch
