#pragma once
// The films: an AVI file read whole, its frames decoded one by one as time
// passes and drawn scaled into the canvas between black bars, its PCM sound
// handed to a sink of the audio output at once. Dropping a `Video` stops its
// sound.

#include "formats/avi.hpp"
#include "game/assets/error_chain.hpp"
#include "game/audio/mixer.hpp"
#include "game/render/canvas.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

namespace saltmarch {

struct Video {
    // The file's bytes live in the parsed file.
    AviFile avi;
    VideoDecoder decoder;
    std::optional<Sink> sound;
    std::uint64_t decoded = 0;
    float elapsed = 0.0f;
};

// Without a mixer the film plays silently.
std::expected<Video, ErrorChain> open_video(const std::filesystem::path& path, Mixer* output,
                                            float volume);
// Decodes every frame due after `dt` more seconds; false once the last frame
// is decoded, when the caller drops the video.
bool advance_video(Video& video, float dt);
void draw_video_frame(const Video& video, Canvas& canvas);

} // namespace saltmarch
