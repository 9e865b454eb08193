#pragma once
// Pictures as PNG files, for every program that writes one: 8 bits a
// sample, not interlaced, the encoder's default compression and filters,
// no chunks beyond header, data and end. The file appears whole or not at
// all.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace saltmarch {

// The bytes of one pixel, in this order.
enum class PngColour : std::uint8_t { Rgb = 3, Rgba = 4 };

struct PngFailure {
    // The encoder's text, or empty for an input or output error.
    std::string message;
    // errno of a failed creation or write; 0 for the encoder's refusals.
    int system_error = 0;
};

// Rows from the top, width × height pixels of the colour's bytes.
std::expected<void, PngFailure> write_png_file(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> samples,
                                               std::uint32_t width, std::uint32_t height,
                                               PngColour colour);

} // namespace saltmarch
