/*
 * Converts decoded pictures of several kinds to rows of four-byte RGBA pixels and writes such
 * pixels as PNG files. The converters share that layout, so their results can go straight to the
 * writer.
 */
#include "extract/png.hpp"

#include "formats/png/png_file.hpp"

#include <system_error>

namespace saltmarch::extract {

std::vector<std::uint8_t> frame_rgba(std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::uint8_t* p = out.data();
    // Each pixel holds red, green and blue from bit 16 down: 0x00FF8040 becomes FF 80 40 FF. The
    // top byte is ignored and the result is opaque.
    for (std::uint32_t pixel : pixels) {
        *p++ = static_cast<std::uint8_t>(pixel >> 16);
        *p++ = static_cast<std::uint8_t>(pixel >> 8);
        *p++ = static_cast<std::uint8_t>(pixel);
        *p++ = 255;
    }
    return out;
}

RgbaImage mask_rgba(const MaskImage& mask) {
    const std::uint32_t width = mask.width, height = mask.height;
    RgbaImage out{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    // Rows start on a whole byte, so a width of 10 takes 2 bytes.
    const std::size_t row = (std::size_t{width} + 7) / 8;
    std::uint8_t* p = out.bytes.data();
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit. With width 10, the pixel x=9, y=1 is in byte
            // 1*2+1=3, shifted right by 6.
            const bool set = (mask.bits[y * row + x / 8] >> (7 - x % 8)) & 1;
            const std::uint8_t v = set ? 255 : 0;
            *p++ = v, *p++ = v, *p++ = v, *p++ = 255;
        }
    }
    return out;
}

RgbaImage bitmap_rgba(const BitmapImage& bitmap) {
    RgbaImage out{bitmap.width, bitmap.height, std::vector<std::uint8_t>(bitmap.pixels.size() * 4)};
    std::uint8_t* p = out.bytes.data();
    for (std::uint8_t index : bitmap.pixels) {
        const Rgb& c = bitmap.palette[index];
        *p++ = c.red, *p++ = c.green, *p++ = c.blue, *p++ = 255;
    }
    return out;
}

RgbaImage sprite_rgba(const SpriteImage& sprite, const Palette& palette) {
    // The buffer starts as zeros, so pixels outside the box or masked out stay fully transparent.
    RgbaImage out{
        sprite.frame_width, sprite.frame_height,
        std::vector<std::uint8_t>(std::size_t{sprite.frame_width} * sprite.frame_height * 4)};
    for (std::size_t by = 0; by < sprite.box_height; ++by) {
        const std::size_t y = sprite.box_y + by;
        for (std::size_t bx = 0; bx < sprite.box_width; ++bx) {
            const std::size_t k = by * sprite.box_width + bx;
            if (sprite.mask[k] == 0) continue;
            const Rgb& c = palette[sprite.pixels[k]];
            // Moves from box to frame coordinates: in a frame 10 wide with the box at (2, 1), box
            // pixel (3, 0) starts at byte (10+2+3)*4=60. The box must lie within the frame.
            std::uint8_t* p = out.bytes.data() + (y * sprite.frame_width + sprite.box_x + bx) * 4;
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = 255;
        }
    }
    return out;
}

std::expected<void, CommandError> write_png(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> rgba, std::uint32_t width,
                                            std::uint32_t height) {
    auto written = write_png_file(path, rgba, width, height, PngColour::Rgba);
    if (written) return {};
    // A nonzero code came from the system and is reported in its words; otherwise the writer's own
    // message is used.
    if (written.error().system_error != 0)
        return std::unexpected(CommandError::io(
            {written.error().system_error, std::system_category()}, path.string()));
    return std::unexpected(CommandError{path.string() + ": " + written.error().message, {}});
}

} // namespace saltmarch::extract
