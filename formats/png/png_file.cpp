/*
 * Encodes 8-bit samples with libpng into a temporary file and puts that file in place only once
 * its bytes are written and closed. write_png_file checks the sizes and owns the stream, while
 * encode drives libpng. An error inside libpng reaches on_error, which fills the EncoderFailure
 * and jumps back into encode, so encode returns false. The caller then chooses between libpng's
 * text and the system error.
 */
#include "formats/png/png_file.hpp"

#include "formats/files.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace saltmarch {

namespace {

struct EncoderFailure {
    char message[256] = {};
    int system_error = 0; // errno when libpng gave up: a failed write's cause
};

// Must not return, since libpng cannot go on after an error. errno is copied first, before another
// call can change it, and a message over 255 characters is cut.
void on_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<EncoderFailure*>(png_get_error_ptr(png));
    failure->system_error = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp.
bool encode(std::FILE* file, const std::uint8_t* samples, std::uint32_t width, std::uint32_t height,
            PngColour colour, EncoderFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A null info skips setjmp and leads straight to the cleanup. Otherwise setjmp gives 0 now and
    // nonzero when on_error jumps here, so it must run before the writing calls below.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8,
                 colour == PngColour::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The enum's value is its bytes per pixel: 3 pixels of Rgb make a stride of 9.
    const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(colour);
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, samples + y * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::expected<void, PngFailure> write_png_file(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> samples,
                                               std::uint32_t width, std::uint32_t height,
                                               PngColour colour) {
    const auto system_failure = [](int code) {
        return std::unexpected(PngFailure{{}, code != 0 ? code : EIO});
    };
    // A stopped or failed write leaves no truncated picture under the real name.
    PartialFile partial(path);
    std::FILE* file = std::fopen(partial.temporary().c_str(), "wb");
    if (file == nullptr) return system_failure(errno);
    // stdio uses this buffer until fclose, so it must outlive the stream; being per thread, it
    // keeps simultaneous writers apart.
    static thread_local char buffer[8192];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);

    PngFailure failure;
    if (width == 0) {
        failure.message = "Zero width not allowed";
    } else if (height == 0) {
        failure.message = "Zero height not allowed";
    } else if (samples.size() != std::size_t{width} * height * static_cast<std::size_t>(colour)) {
        failure.message = "Wrong data size";
    } else {
        EncoderFailure encoder;
        if (!encode(file, samples.data(), width, height, colour, encoder)) {
            failure.message = encoder.message;
            // If the stream itself failed, the saved errno replaces libpng's text.
            if (std::ferror(file) && encoder.system_error != 0) {
                failure = {{}, encoder.system_error};
            }
        }
    }
    if (!failure.message.empty() || failure.system_error != 0) {
        std::fclose(file);
        return std::unexpected(failure);
    }
    if (std::fflush(file) != 0 || std::ferror(file)) {
        // Saved before fclose, which may set errno itself.
        const int code = errno;
        std::fclose(file);
        return system_failure(code);
    }
    // Closing can still report a write error, so commit waits for it.
    if (std::fclose(file) != 0) return system_failure(errno);
    if (auto placed = partial.commit(); !placed) {
        return std::unexpected(PngFailure{placed.error().system_text(), 0});
    }
    return {};
}

} // namespace saltmarch
