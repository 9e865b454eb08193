/*
 * Decodes a video held in memory, writes chosen frames as PNG files and ends with one line about
 * the whole video. The input is read and parsed before the output folder is made, so a bad file
 * creates no folder. One decoder lives through the loop and carries the picture from frame to
 * frame.
 */
#include "extract/video_command.hpp"

#include "extract/png.hpp"
#include "formats/avi.hpp"
#include "formats/files.hpp"

#include <fmt/format.h>

#include <ostream>

namespace saltmarch::extract {

namespace {

// The file name without its last extension; a name whose only dot leads it
// keeps it whole.
std::string stem_of(const std::filesystem::path& path) {
    return path.stem().string();
}

} // namespace

std::expected<void, CommandError> run_video(const Video& command, std::ostream& out) {
    auto bytes = read_file(command.avi);
    if (!bytes) return fail(bytes.error());
    auto avi = parse_avi(std::move(*bytes));
    if (!avi) return std::unexpected(CommandError::in_file(avi.error(), command.avi));
    if (auto made = create_dirs(command.out); !made) return fail(made.error());

    // An interval of 0 is taken as 1; left as 0 it would divide by zero in the remainder below.
    const std::uint64_t step = command.every == 0 ? 1 : command.every;
    const std::string stem = stem_of(command.avi);
    VideoDecoder decoder(*avi);
    for (std::size_t j = 0; j < avi->frames.size(); ++j) {
        // Every frame is decoded, written or not: each draws over the last.
        decode_frame(decoder, frame_bytes(*avi, j).value_or(Bytes{}));
        if (j % step != 0) continue;
        const auto rgba = frame_rgba(decoder.pixels);
        // The number is the frame's place in the video, not a count of files: an interval of 10
        // gives 00000, 00010, 00020.
        auto png = write_png(command.out / fmt::format("{}_{:05}.png", stem, j), rgba, avi->width,
                             avi->height);
        if (!png) return std::unexpected(png.error());
    }
    // Samples are counted over all channels together.
    const std::string sound = avi->audio ? fmt::format("{} Hz x{}, {} samples", avi->audio_rate,
                                                       avi->audio_channels, avi->audio->size())
                                         : std::string("no sound");
    out << fmt::format("{}: {}x{}, {} frames at {} us, {}\n", command.avi.string(), avi->width,
                       avi->height, avi->frames.size(), avi->micros_per_frame, sound);
    return {};
}

} // namespace saltmarch::extract
