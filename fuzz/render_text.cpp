// A Font entry's bytes, stored in an archive of their own, loaded atlas by
// atlas and drawn at several scales, also off the canvas and past a limit:
// no glyph rectangle may lead outside the atlas or the canvas.

#include "formats/archive.hpp"
#include "game/assets/text_font.hpp"
#include "game/render/text.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace saltmarch {
namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("saltmarch_fuzz_text_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

std::string all_codes() {
    std::string text;
    for (unsigned c = 1; c < 128; ++c)
        text.push_back(static_cast<char>(c));
    // Latin-1 letters as the readers give them, a code point without a
    // glyph, and a stray byte.
    text += "\xC3\xA9\xC2\xA0\xE2\x82\xAC\xFF";
    return text;
}

} // namespace
} // namespace saltmarch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace saltmarch;
    test::EntryData entry = test::font_entry("F", {});
    entry.bytes.assign(data, data + size);
    const auto base = scratch() / "font";
    test::write_archive(base, {entry});
    const auto archive = open_archive(base);
    if (!archive) return 0;
    static const std::string text = all_codes();
    for (std::uint32_t atlas = 0; atlas < 9; ++atlas) {
        const auto font = load_font(*archive, "F", atlas, std::nullopt);
        if (!font) {
            if (font.error().joined().empty()) std::abort();
            continue;
        }
        if (font->atlas_width != 0 && font->pixels.size() % font->atlas_width != 0) std::abort();
        Canvas canvas = make_canvas(40, 24);
        for (const std::int32_t scale : {-2, 0, 1, 2, 3}) {
            draw_text(*font, canvas, 1, 2, scale, text, no_right_limit);
            draw_text(*font, canvas, -7, -5, scale, text, 30);
            draw_text(*font, canvas, 35, 20, scale, text, 38);
        }
        (void)text_width(*font, text);
        (void)text_height(*font, text);
    }
    return 0;
}
