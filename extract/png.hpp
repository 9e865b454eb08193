#pragma once
// Decoded pictures as RGBA images, and RGBA images as PNG files.

#include "extract/report.hpp"
#include "formats/bytes.hpp"
#include "formats/image.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace saltmarch::extract {

// Rows from the top, four bytes a pixel: red, green, blue, alpha.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

// 0RGB pixels to RGBA; the top eight bits are ignored.
std::vector<std::uint8_t> frame_rgba(std::span<const std::uint32_t> pixels);
// One bit a pixel, rows of (width + 7) / 8 bytes, the leftmost pixel in the
// most significant bit: set is opaque white, clear opaque black.
RgbaImage mask_rgba(const MaskImage& mask);
// Always opaque, in the bitmap's own colours.
RgbaImage bitmap_rgba(const BitmapImage& bitmap);
// The sprite's whole frame, transparent outside its box and under its mask.
RgbaImage sprite_rgba(const SpriteImage& sprite, const Palette& palette);

// An 8-bit RGBA PNG with no chunks beyond header, data and end.
std::expected<void, CommandError> write_png(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> rgba, std::uint32_t width,
                                            std::uint32_t height);

} // namespace saltmarch::extract
