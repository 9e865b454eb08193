#pragma once
// The program's sound output and its short sounds: the opened output with
// the effects gain and mute flag, the volume settings turned into gains, and
// the players of one-shot effects and endless loops.

#include "formats/archive.hpp"
#include "formats/sound.hpp"
#include "game/audio/mixer.hpp"
#include "game/settings/config.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

// The opened device, kept open for as long as its owner holds it; the real
// one lives with the platform, which feeds it from the mixer.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
};

struct Audio {
    std::unique_ptr<AudioOutput> output;
    std::shared_ptr<Mixer> handle;
    // Sinks started by play_effect, in start order.
    std::vector<Sink> active;
    // By name as asked; null: not in the archive or unreadable, never tried again.
    std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> cache;
    float gain = 0.6f;
    bool muted = false;
};

// Highest volume setting: a settings file may hold any 16-bit number, and
// 65535 would ask for a gain of +300 dB.
inline constexpr std::uint16_t kMaxVolumeSetting = 4000;

struct VolumeGains {
    float music = 0.0f;
    float effects = 0.0f;
};
VolumeGains volume_gains(const PanelSettings& settings);

// What apply_volumes sets besides the effects gain; absent pieces are skipped.
struct VolumeTargets {
    float& music_gain;
    Sink* music_sink = nullptr;
    Sink* cue_sink = nullptr;
};
void apply_volumes(const PanelSettings& settings, Audio* audio, const VolumeTargets& targets);

// The samples an effect plays at `pan` (hundredths of a decibel, negative to
// the left): the sound itself at 0, else stereo with the far side lowered.
SampleBuffer pan_samples(const SoundData& sound, std::int32_t pan);

void play_effect(Audio& audio, const Archive& archive, std::string_view name, float volume,
                 std::int32_t pan);
std::optional<Sink> play_loop(Audio& audio, const Archive& archive, std::string_view name);
// As play_loop, but a sound that does not load is returned as the line
// play_loop would print, for callers that report it less often.
std::expected<std::optional<Sink>, std::string> try_play_loop(Audio& audio, const Archive& archive,
                                                              std::string_view name);

} // namespace saltmarch
