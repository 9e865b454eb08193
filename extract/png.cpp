#include "extract/png.hpp"

#include "formats/files.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace saltmarch::extract {

std::vector<std::uint8_t> frame_rgba(std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::uint8_t* p = out.data();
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
    const std::size_t row = (std::size_t{width} + 7) / 8;
    std::uint8_t* p = out.bytes.data();
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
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
    RgbaImage out{
        sprite.frame_width, sprite.frame_height,
        std::vector<std::uint8_t>(std::size_t{sprite.frame_width} * sprite.frame_height * 4)};
    for (std::size_t by = 0; by < sprite.box_height; ++by) {
        const std::size_t y = sprite.box_y + by;
        for (std::size_t bx = 0; bx < sprite.box_width; ++bx) {
            const std::size_t k = by * sprite.box_width + bx;
            if (sprite.mask[k] == 0) continue;
            const Rgb& c = palette[sprite.pixels[k]];
            std::uint8_t* p = out.bytes.data() + (y * sprite.frame_width + sprite.box_x + bx) * 4;
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = 255;
        }
    }
    return out;
}

namespace {

struct PngFailure {
    char message[256] = {};
    int system_error = 0; // errno when libpng gave up: a failed write's cause
};

void on_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->system_error = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp.
bool encode(std::FILE* file, const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
            PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rgba + y * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::expected<void, CommandError> write_png(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> rgba, std::uint32_t width,
                                            std::uint32_t height) {
    const auto system_failure = [&](int code) {
        return std::unexpected(CommandError::io({code, std::system_category()}, path.string()));
    };
    // A stopped or failed write leaves no truncated picture under the real name.
    PartialFile partial(path);
    std::FILE* file = std::fopen(partial.temporary().c_str(), "wb");
    if (file == nullptr) return system_failure(errno);
    static thread_local char buffer[8192];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);

    CommandError failure;
    int system_error = 0;
    if (width == 0) {
        failure.message = "Zero width not allowed";
    } else if (height == 0) {
        failure.message = "Zero height not allowed";
    } else if (rgba.size() != std::size_t{width} * height * 4) {
        failure.message = "Wrong data size";
    } else {
        PngFailure png_failure;
        if (!encode(file, rgba.data(), width, height, png_failure)) {
            failure.message = png_failure.message;
            if (std::ferror(file) && png_failure.system_error != 0) {
                system_error = png_failure.system_error;
            }
        }
    }
    if (system_error != 0) {
        std::fclose(file);
        return system_failure(system_error);
    }
    if (!failure.message.empty()) {
        std::fclose(file);
        failure.message = path.string() + ": " + failure.message;
        return std::unexpected(failure);
    }
    if (std::fflush(file) != 0 || std::ferror(file)) {
        const int code = errno;
        std::fclose(file);
        return system_failure(code);
    }
    if (std::fclose(file) != 0) return system_failure(errno);
    if (auto placed = partial.commit(); !placed) {
        return std::unexpected(CommandError{placed.error().system_text(), {}});
    }
    return {};
}

} // namespace saltmarch::extract
