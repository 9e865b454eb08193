#pragma once
// Pictures written as PNG files, so image tools can read what the renderer
// drew: 8-bit RGB, no compression (stored deflate blocks).

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace saltmarch::test {

// The bytes of a PNG of width × height 0RGB pixels, row-major.
std::vector<std::uint8_t> png_bytes(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint32_t> pixels);

// Writes them; false when the file cannot be written.
bool write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint32_t> pixels);

} // namespace saltmarch::test
