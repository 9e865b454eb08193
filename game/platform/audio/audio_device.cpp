/*
 * Plays a Mixer through SDL. The mixer is shared between the output, which keeps it alive for the
 * callback, and the Audio handed to the program. Opening starts SDL's audio subsystem and then the
 * device; destroying the output undoes both in reverse.
 */
#include "game/platform/audio/audio_device.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdio>
#include <span>

namespace saltmarch {

namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    // Takes over an open device and one start of the audio subsystem.
    SdlAudioOutput(SDL_AudioDeviceID device, std::shared_ptr<Mixer> mixer)
        : device_(device), mixer_(std::move(mixer)) {}
    ~SdlAudioOutput() override {
        // Closing waits for a running callback, so the mixer outlives it.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A copy would close the same device twice.
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    SDL_AudioDeviceID device_;
    std::shared_ptr<Mixer> mixer_;
};

class NullAudioOutput final : public AudioOutput {};

// `length` is in bytes: 8192 of them are 2048 floats, or 1024 frames of two channels.
void pull(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // SDL hands whole frames of the format it was asked for.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(length) / sizeof(float));
    mixer->mix(out);
}

} // namespace

std::expected<std::unique_ptr<AudioOutput>, std::string>
open_audio_device(std::shared_ptr<Mixer> mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::unexpected(std::string(SDL_GetError()));
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pull;
    // A bare pointer, kept valid by the output's share of the mixer.
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // Copied before the next SDL call, which may replace the text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::unexpected(std::move(error));
    }
    auto output = std::make_unique<SdlAudioOutput>(device, std::move(mixer));
    // SDL opens a device paused, so the callback starts only once the output owns the mixer.
    SDL_PauseAudioDevice(device, 0);
    return output;
}

std::optional<Audio> open_audio() {
    auto mixer = Mixer::make();
    // Passes a copy of the pointer, as the handle needs the same mixer below.
    auto output = open_audio_device(mixer);
    if (!output) {
        fmt::print(stderr, "no sound: {}\n", output.error());
        return std::nullopt;
    }
    Audio audio;
    audio.output = std::move(*output);
    audio.handle = std::move(mixer);
    return audio;
}

Audio open_null_audio() {
    Audio audio;
    audio.output = std::make_unique<NullAudioOutput>();
    audio.handle = Mixer::make();
    return audio;
}

} // namespace saltmarch
