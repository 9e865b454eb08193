#pragma once
// A screenshot's frame as a PNG file of red, green and blue.

#include "game/assets/error_chain.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <iosfwd>
#include <span>

namespace saltmarch {

// `pixels` are width × height 0RGB values, rows from the top. Once the file
// is written, "wrote {path}" goes to `out`.
std::expected<void, ErrorChain> write_rgb_png(const std::filesystem::path& path,
                                              std::uint32_t width, std::uint32_t height,
                                              std::span<const std::uint32_t> pixels,
                                              std::ostream& out);

} // namespace saltmarch
