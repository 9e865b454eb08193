/*
 * Packs the pixels into three bytes each, hands them to the PNG writer and reports the outcome: a
 * line on `out` after a success, or an error chain headed by the path.
 */
#include "game/app/startup/rgb_png.hpp"

#include "formats/png/png_file.hpp"

#include <fmt/format.h>

#include <ostream>
#include <system_error>
#include <vector>

namespace saltmarch {

std::expected<void, ErrorChain> write_rgb_png(const std::filesystem::path& path,
                                              std::uint32_t width, std::uint32_t height,
                                              std::span<const std::uint32_t> pixels,
                                              std::ostream& out) {
    std::vector<std::uint8_t> samples;
    samples.reserve(pixels.size() * 3);
    for (const std::uint32_t pixel : pixels) {
        // Red, green, blue is the order the Rgb colour needs; the top byte is dropped, so
        // 0x00112233 becomes 0x11, 0x22, 0x33.
        samples.push_back(static_cast<std::uint8_t>(pixel >> 16));
        samples.push_back(static_cast<std::uint8_t>(pixel >> 8));
        samples.push_back(static_cast<std::uint8_t>(pixel));
    }
    auto written = write_png_file(path, samples, width, height, PngColour::Rgb);
    if (!written) {
        const PngFailure& failure = written.error();
        // Only a nonzero system error has a code to look up; otherwise the failure's own message
        // is the cause.
        ErrorChain cause =
            failure.system_error != 0
                ? ErrorChain(std::error_code(failure.system_error, std::system_category()))
                : ErrorChain(failure.message);
        return std::unexpected(ErrorChain::wrap("writing " + display_path(path), cause));
    }
    out << fmt::format("wrote {}\n", display_path(path));
    out.flush();
    return {};
}

} // namespace saltmarch
