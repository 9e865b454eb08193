/*
 * Loads animated cursors, picks the frame for the current time and draws it at the pointer.
 * cursor_frames keeps each animation in the CursorSet under its kind and variant; shown_cursor
 * asks it for the wanted kind, falls back to kind 0 and chooses a frame by the time. draw_cursor
 * can first copy the canvas area it is about to cover, and uncover puts that area back. The copy
 * holds only the latest cursor, so uncover has to run before the next draw with the same record
 * and before the frame beneath changes.
 */
#include "game/render/cursor.hpp"

#include "game/render/canvas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace saltmarch {

// The position in the table is the kind number, so the order matters, and entry 0 is the fallback.
// Hot spots are added to the pointer: −19 moves the picture 19 pixels left.
const std::array<CursorKindInfo, 21> cursor_kinds = {{
    {.stem = "CUR_STD_", .lettered = true, .hot_spot = {0, 0}},
    {.stem = "CUR_FISH_", .lettered = true, .hot_spot = {-19, -10}},
    {.stem = "CUR_WW_", .lettered = true, .hot_spot = {-21, -21}},
    {.stem = "CUR_AMBER_", .lettered = true, .hot_spot = {-21, -26}},
    {.stem = "CUR_OWN_", .lettered = true, .hot_spot = {0, 0}},
    {.stem = "CUR_SELECT_", .lettered = true, .hot_spot = {0, 0}},
    {.stem = "CUR_SEA_", .lettered = true, .hot_spot = {-18, -17}},
    {.stem = "CUR_ATAK_", .lettered = true, .hot_spot = {-24, -25}},
    {.stem = "CUR_BOARD_", .lettered = true, .hot_spot = {-25, -26}},
    {.stem = "CUR_RAM_", .lettered = true, .hot_spot = {-20, -10}},
    {.stem = "CUR_BUILD_", .lettered = true, .hot_spot = {-21, -23}},
    {.stem = "CUR_REPAIR_", .lettered = true, .hot_spot = {-19, -18}},
    {.stem = "CUR_MAGIC_", .lettered = true, .hot_spot = {-17, -23}},
    {.stem = "CUR_TREASURE_", .lettered = true, .hot_spot = {-19, -21}},
    {.stem = "CUR_BEH_", .lettered = true, .hot_spot = {-17, -17}},
    {.stem = "CUR_BAN_", .lettered = true, .hot_spot = {-19, -10}},
    {.stem = "CUR_LOAD_", .lettered = true, .hot_spot = {-32, -37}},
    {.stem = "CUR_UNLOAD_", .lettered = true, .hot_spot = {-18, -29}},
    {.stem = "CUR_GETW_", .lettered = true, .hot_spot = {-15, -15}},
    {.stem = "CUR_HTEXT_", .lettered = false, .hot_spot = {-10, -3}},
    {.stem = "CUR_SELL_", .lettered = true, .hot_spot = {-17, -16}},
}};

namespace {

// Frames named by `name` of 0, 1, 2, … until the first that is missing
// or does not load.
template <typename Name>
std::vector<Image> frame_series(const GameData& data, const Archive& archive, Name name) {
    std::vector<Image> frames;
    for (std::uint32_t n = 0;; ++n) {
        auto image = load_image(data, archive, name(n), std::nullopt, false);
        // A gap ends the series: if frame 3 is missing, frame 4 is not tried.
        if (!image || !*image) break;
        frames.push_back(std::move(**image));
    }
    return frames;
}

} // namespace

CursorFrames cursor_frames(CursorSet& set, const GameData& data, std::uint8_t kind, bool variant) {
    auto key = std::pair{kind, variant};
    // Empty results are stored too, so a missing animation is not searched for again. The key
    // leaves out the game data, so a set must stay with the data it was filled from.
    if (auto found = set.entries.find(key); found != set.entries.end()) return found->second;
    std::vector<Image> frames;
    if (data.controlm) {
        const CursorKindInfo& info = cursor_kinds[kind < cursor_kinds.size() ? kind : 0];
        // Without a letter both variants load the same pictures.
        std::string_view letter = !info.lettered ? "" : variant ? "G" : "N";
        // Kind 0 without the variant asks for CUR_STD_N00, CUR_STD_N01 and so on; only when the
        // first of these gives no frame are CUR_STD_N0, CUR_STD_N1 tried.
        frames = frame_series(data, *data.controlm, [&](std::uint32_t n) {
            return fmt::format("{}{}{:02}", info.stem, letter, n);
        });
        if (frames.empty())
            frames = frame_series(data, *data.controlm, [&](std::uint32_t n) {
                return fmt::format("{}{}{}", info.stem, letter, n);
            });
    }
    auto shared = std::make_shared<const std::vector<Image>>(std::move(frames));
    set.entries.emplace(key, shared);
    return shared;
}

bool has_standard_cursor(CursorSet& set, const GameData& data) {
    return !cursor_frames(set, data, 0, false)->empty();
}

Pixel cursor_hot_spot(std::uint8_t kind) {
    return kind < cursor_kinds.size() ? cursor_kinds[kind].hot_spot : Pixel{};
}

const Image* cursor_frame_at(const std::vector<Image>& frames, std::uint64_t millis) {
    if (frames.empty()) return nullptr;
    // At 1250 ms a sequence of 8 frames shows number 12 % 8 = 4. The check above keeps the divisor
    // from being 0.
    return &frames[(millis / 100) % frames.size()];
}

const Image* shown_cursor(CursorSet& set, const GameData& data, std::uint8_t kind, bool variant,
                          std::uint64_t millis) {
    // The sequences live in the set for the program's lifetime, so a pointer
    // into one stays valid.
    const std::vector<Image>* frames = cursor_frames(set, data, kind, variant).get();
    if (frames->empty()) frames = cursor_frames(set, data, 0, false).get();
    return cursor_frame_at(*frames, millis);
}

void draw_cursor(Canvas& canvas, CursorSet& set, const GameData& data, std::uint8_t kind,
                 bool variant, std::uint64_t millis, Pixel pointer, float zoom,
                 CoveredPixels* covered) {
    // Only the buffer's memory is carried over. The rectangle becomes empty, so uncover does
    // nothing if this call returns early or saves nothing.
    if (covered != nullptr) *covered = CoveredPixels{.pixels = std::move(covered->pixels)};
    const Image* frame = shown_cursor(set, data, kind, variant, millis);
    if (frame == nullptr) return;
    Pixel hot = cursor_hot_spot(kind);
    // For kind 1 with the pointer at (100, 100) and zoom 2, the corner is at x = 100 − 38 = 62 and
    // y = 100 − 20 = 80.
    float x = static_cast<float>(pointer.x) + static_cast<float>(hot.x) * zoom;
    float y = static_cast<float>(pointer.y) + static_cast<float>(hot.y) * zoom;
    if (covered != nullptr && std::isfinite(x) && std::isfinite(y) && std::isfinite(zoom)) {
        // A pixel beyond the blit's own rounding on every side.
        const float w = static_cast<float>(frame->width) * zoom;
        const float h = static_cast<float>(frame->height) * zoom;
        const auto edge = [](float v, std::uint32_t limit) {
            // Clamped while still a float, because converting a negative or too large float to
            // unsigned is undefined.
            return static_cast<std::uint32_t>(std::clamp(v, 0.0F, static_cast<float>(limit)));
        };
        const std::uint32_t x0 = edge(std::floor(x) - 1.0F, canvas.width);
        const std::uint32_t y0 = edge(std::floor(y) - 1.0F, canvas.height);
        const std::uint32_t x1 = edge(std::ceil(x + w) + 1.0F, canvas.width);
        const std::uint32_t y1 = edge(std::ceil(y + h) + 1.0F, canvas.height);
        if (x1 > x0 && y1 > y0 &&
            canvas.pixels.size() >= std::size_t{canvas.width} * canvas.height) {
            covered->x = x0;
            covered->y = y0;
            covered->width = x1 - x0;
            covered->height = y1 - y0;
            covered->pixels.resize(std::size_t{covered->width} * covered->height);
            // The saved rows are packed without gaps, while the canvas steps by its full width, so
            // each row is copied separately.
            for (std::uint32_t r = 0; r < covered->height; ++r) {
                const std::uint32_t* row =
                    canvas.pixels.data() + std::size_t{y0 + r} * canvas.width + x0;
                std::copy_n(row, covered->width,
                            covered->pixels.data() + std::size_t{r} * covered->width);
            }
        }
    }
    // Drawn after the copy, which would otherwise hold the cursor's own pixels.
    draw_image_rect(canvas, *frame, whole(*frame), x, y, zoom);
}

void uncover(Canvas& canvas, CoveredPixels& covered) {
    // The canvas may have changed size since the copy was made, so the rectangle is checked
    // against it again. The sums are 64-bit so that x + width cannot wrap.
    const bool fits = covered.width > 0 && covered.height > 0 &&
                      covered.pixels.size() == std::size_t{covered.width} * covered.height &&
                      std::uint64_t{covered.x} + covered.width <= canvas.width &&
                      std::uint64_t{covered.y} + covered.height <= canvas.height &&
                      canvas.pixels.size() >= std::size_t{canvas.width} * canvas.height;
    if (fits) {
        for (std::uint32_t r = 0; r < covered.height; ++r)
            std::copy_n(covered.pixels.data() + std::size_t{r} * covered.width, covered.width,
                        canvas.pixels.data() + std::size_t{covered.y + r} * canvas.width +
                            covered.x);
    }
    // Emptied even when nothing was put back, so a second call cannot paint old pixels over a
    // newer frame. The buffer stays for the next copy.
    covered.width = 0;
    covered.height = 0;
}

} // namespace saltmarch
