#pragma once
// The frame buffer everything on screen is written into, the rectangle blit
// the panels use, and the pixel rules of the map: palette entries, shadows,
// shade levels, the checkerboard stipple and recolouring. No window here:
// the platform layer presents the finished canvas.

#include "formats/image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace saltmarch {

struct Image;

// A canvas's pixels: held by the canvas, or lent to it by whoever holds the
// memory (the window, whose own memory a frame is then drawn into and sent
// from without a copy). Lent memory is written in place and never freed
// here; a copy holds its own pixels, and so does an `assign`.
class CanvasPixels {
public:
    using value_type = std::uint32_t;
    using size_type = std::size_t;
    using iterator = std::uint32_t*;
    using const_iterator = const std::uint32_t*;

    CanvasPixels() = default;
    CanvasPixels(std::vector<std::uint32_t> pixels) : own_(std::move(pixels)), view_(own_) {}
    CanvasPixels(std::initializer_list<std::uint32_t> pixels) : own_(pixels), view_(own_) {}
    CanvasPixels(const CanvasPixels& other) : own_(other.begin(), other.end()), view_(own_) {}
    CanvasPixels(CanvasPixels&& other) noexcept { take(std::move(other)); }
    CanvasPixels& operator=(const CanvasPixels& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    CanvasPixels& operator=(CanvasPixels&& other) noexcept {
        if (this != &other) take(std::move(other));
        return *this;
    }
    ~CanvasPixels() = default;

    // Draws into that memory from now on; what the canvas held is let go.
    void borrow(std::span<std::uint32_t> memory) {
        own_ = {};
        view_ = memory;
        lent_ = true;
    }
    bool borrowed() const { return lent_; }

    void assign(std::size_t count, std::uint32_t value) {
        own_.assign(count, value);
        view_ = own_;
        lent_ = false;
    }
    template <class It>
    void assign(It first, It last) {
        std::vector<std::uint32_t> pixels(first, last);
        own_ = std::move(pixels);
        view_ = own_;
        lent_ = false;
    }

    // Kept pixels stay as they were, new ones are 0.
    void resize(std::size_t count) {
        if (lent_) assign(begin(), end());
        own_.resize(count);
        view_ = own_;
    }

    std::uint32_t* data() { return view_.data(); }
    const std::uint32_t* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    std::uint32_t& operator[](std::size_t i) { return view_[i]; }
    const std::uint32_t& operator[](std::size_t i) const { return view_[i]; }
    iterator begin() { return view_.data(); }
    iterator end() { return view_.data() + view_.size(); }
    const_iterator begin() const { return view_.data(); }
    const_iterator end() const { return view_.data() + view_.size(); }

    operator std::vector<std::uint32_t>() const& { return {begin(), end()}; }
    operator std::vector<std::uint32_t>() && {
        if (lent_) return {begin(), end()};
        view_ = {};
        return std::move(own_);
    }

    friend bool operator==(const CanvasPixels& a, const CanvasPixels& b) {
        return std::ranges::equal(a, b);
    }
    friend bool operator==(const CanvasPixels& a, const std::vector<std::uint32_t>& b) {
        return std::ranges::equal(a, b);
    }

private:
    void take(CanvasPixels&& other) {
        lent_ = other.lent_;
        if (lent_) {
            own_ = {};
            view_ = other.view_;
        } else {
            own_ = std::move(other.own_);
            view_ = own_;
        }
        other.own_ = {};
        other.view_ = {};
        other.lent_ = false;
    }

    std::vector<std::uint32_t> own_;
    std::span<std::uint32_t> view_;
    bool lent_ = false;
};

// Row-major 0RGB pixels: (x, y) is entry x + y × width.
struct Canvas {
    CanvasPixels pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A black canvas of that size.
Canvas make_canvas(std::uint32_t width, std::uint32_t height);

// A rectangle of an image's pixels.
struct SourceRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

// The whole image.
SourceRect whole(const Image& image);

// Copies the rectangle with its top-left corner at (x, y), each source pixel
// covering scale × scale canvas pixels, sampled at pixel centres. Stored
// values are written as they are except the shadow, which darkens; a
// rectangle reaching beyond the image is cut to it.
void draw_image_rect(Canvas& canvas, const Image& image, SourceRect source, float x, float y,
                     float scale);

// The 256 0RGB colours of one frame.
using FramePalette = std::array<std::uint32_t, 256>;

// Row k − 1 gives the lighter index drawn for shade level k.
using ShadeTables = std::array<std::array<std::uint8_t, 256>, 7>;

extern const std::array<std::uint8_t, 256> shadow_table;
extern const std::array<std::uint8_t, 2048> stipple_mask;

// The shade rows for a game palette: the designed entries kept, the rest
// each colour's nearest other entry after moving it toward white.
ShadeTables make_shade_tables(const Palette& palette);

// Colours already searched, by colour; filled with the palette on first use.
struct NearestCache {
    std::unordered_map<std::uint32_t, std::uint8_t> entries;
    bool filled = false;
};

// The palette index nearest the colour (squared RGB distance, lowest index
// on ties).
std::uint8_t nearest_palette_index(NearestCache& cache, std::uint32_t colour,
                                   const FramePalette& palette);

// What the map's pixel rules read besides the picture: the frame palette,
// the shade rows, the lighting switch and the frame's nearest-colour memo
// (valid while the palette stays as it is).
struct MapColours {
    FramePalette palette{};
    ShadeTables shades{};
    bool lighting = true;
    NearestCache nearest{};
};

// The options a sprite is drawn with.
struct SpriteOptions {
    bool shadow = false;
    // Stored value to stored value; null or empty: none.
    const std::map<std::uint32_t, std::uint32_t>* recolour = nullptr;
    bool stipple = false;
    // The stipple's row width in bits.
    std::uint32_t stipple_width = 0;
};

// One opaque stored value at source (row, column) over canvas pixel `d`.
void map_pixel(MapColours& colours, const SpriteOptions& options, std::uint32_t value,
               std::uint32_t source_row, std::uint32_t source_column, std::uint32_t& d);

// The shadow of the rectangle blit: each byte × 3/4, top byte 0.
constexpr std::uint32_t darken(std::uint32_t colour) {
    std::uint32_t r = ((colour >> 16) & 0xFF) * 3 / 4;
    std::uint32_t g = ((colour >> 8) & 0xFF) * 3 / 4;
    std::uint32_t b = (colour & 0xFF) * 3 / 4;
    return (r << 16) | (g << 8) | b;
}

} // namespace saltmarch
