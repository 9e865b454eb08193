/*
 * Opens an AVI film, keeps its picture in step with the time passed and paints the current picture
 * onto a canvas. `open_video` returns a `Video` that holds the parsed file, the decoder and the
 * optional sound. `advance_video` then decodes the frames that have fallen due into the decoder's
 * pixels, which `draw_video_frame` only reads. The sound is queued whole at opening and not
 * touched by the later steps, so the picture follows `elapsed` alone.
 */
#include "game/audio/video.hpp"

#include "formats/files.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace saltmarch {

namespace {

// One long stall advances the film by this much only.
constexpr float kLongestStep = 0.1f;

std::expected<AviFile, ErrorChain> read_avi(const std::filesystem::path& path) {
    auto bytes = context_reading(read_file(path), path);
    if (!bytes) return std::unexpected(std::move(bytes).error());
    return context_reading(parse_avi(std::move(*bytes)), path);
}

} // namespace

std::expected<Video, ErrorChain> open_video(const std::filesystem::path& path, Mixer* output,
                                            float volume) {
    auto avi = read_avi(path);
    if (!avi) return std::unexpected(std::move(avi).error());
    std::optional<Sink> sound;
    if (output != nullptr && avi->audio) {
        auto sink = output->create_sink();
        if (!sink) return std::unexpected(ErrorChain(sink.error()));
        sink->set_volume(volume);
        // A rate of 0 is kept by the reader; the mixer ends such a source at once.
        auto appended = sink->append(sample_source({.samples = *avi->audio,
                                                    .sample_rate = avi->audio_rate,
                                                    .channels = avi->audio_channels}));
        if (!appended) return std::unexpected(ErrorChain(appended.error()));
        sound = std::move(*sink);
    }
    // The decoder is set up from `*avi` before the next statement moves the parsed file into the
    // result.
    VideoDecoder decoder(*avi);
    return Video{.avi = std::move(*avi),
                 .decoder = std::move(decoder),
                 .sound = std::move(sound),
                 .decoded = 0,
                 .elapsed = 0.0f};
}

bool advance_video(Video& video, float dt) {
    // A negative or not-a-number step counts as no time.
    const float step = dt > 0.0f ? std::min(dt, kLongestStep) : 0.0f;
    video.elapsed += step;
    const float micros = static_cast<float>(std::max<std::uint32_t>(video.avi.micros_per_frame, 1));
    // Adding one makes the first frame due at time zero. With 40,000 microseconds a frame and 0.1
    // seconds elapsed, 2.5 frames have passed, so 2 + 1 = 3 are due.
    const float due = std::floor(video.elapsed * 1'000'000.0f / micros) + 1.0f;
    const std::uint64_t count = video.avi.frames.size();
    // The comparison comes before the cast because converting a float beyond the integer's range
    // is undefined.
    const std::uint64_t target =
        due >= static_cast<float>(count) ? count : static_cast<std::uint64_t>(due);
    while (video.decoded < target) {
        // Late frames are decoded in turn, not skipped. A frame without bytes still counts, so the
        // loop ends.
        if (auto frame = frame_bytes(video.avi, video.decoded)) decode_frame(video.decoder, *frame);
        ++video.decoded;
    }
    return video.decoded < count;
}

void draw_video_frame(const Video& video, Canvas& canvas) {
    std::ranges::fill(canvas.pixels, 0u);
    const std::uint32_t wv = video.decoder.width;
    const std::uint32_t hv = video.decoder.height;
    const std::uint32_t wc = canvas.width;
    const std::uint32_t hc = canvas.height;
    // Both early returns leave the canvas cleared.
    if (wv == 0 || hv == 0 || wc == 0 || hc == 0) return;
    if (video.decoder.pixels.size() < std::size_t{wv} * hv ||
        canvas.pixels.size() < std::size_t{wc} * hc)
        return;
    const float sx = static_cast<float>(wc) / static_cast<float>(wv);
    const float sy = static_cast<float>(hc) / static_cast<float>(hv);
    const float s = std::isnan(sx) ? sy : std::isnan(sy) ? sx : std::min(sx, sy);
    // A 320x240 film on a 1920x1080 canvas has ratios 6 and 4.5; the smaller gives 1440x1080, set
    // in by 240 columns. The cap keeps `wc - w` from wrapping if the product rounds up.
    const auto w = std::min(wc, static_cast<std::uint32_t>(std::trunc(s * static_cast<float>(wv))));
    const auto h = std::min(hc, static_cast<std::uint32_t>(std::trunc(s * static_cast<float>(hv))));
    const auto x0 = (wc - w) / 2;
    const auto y0 = (hc - h) / 2;
    // Maps a drawn position to a film pixel: at scale 4.5, column 1439 comes from 319. The cap to
    // `last` keeps rounding from reading past the edge.
    const auto source = [s](std::uint32_t at, std::uint32_t last) {
        return std::min(static_cast<std::uint32_t>(std::trunc(static_cast<float>(at) / s)), last);
    };
    std::vector<std::uint32_t> columns(w);
    for (std::uint32_t x = 0; x < w; ++x)
        columns[x] = source(x, wv - 1);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint32_t* row =
            video.decoder.pixels.data() + std::size_t{source(y, hv - 1)} * wv;
        std::uint32_t* out = canvas.pixels.data() + std::size_t{y0 + y} * wc + x0;
        for (std::uint32_t x = 0; x < w; ++x)
            out[x] = row[columns[x]];
    }
}

} // namespace saltmarch
