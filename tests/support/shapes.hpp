#pragma once
// Pictures drawn by code in palette indices: filled polygons, ellipses and
// thick lines on a grid of indices with an opacity mask, sampled at pixel
// centres so that the same shapes always give the same pixels. The world's
// ships, buildings, creatures and interface frames are drawn with them.

#include "tests/support/image_writer.hpp"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace saltmarch::test {

struct Point2 {
    float x = 0.0F;
    float y = 0.0F;
};

class Drawing {
public:
    Drawing(std::uint32_t width, std::uint32_t height);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // Every pixel whose centre lies inside (even-odd rule).
    void polygon(const std::vector<Point2>& points, std::uint8_t index);
    void polygon(std::initializer_list<Point2> points, std::uint8_t index);
    // A polygon in one index where something is drawn already and in
    // another where nothing is: a shadow falling on the ground and beyond.
    void polygon_over(const std::vector<Point2>& points, std::uint8_t on_drawn,
                      std::uint8_t on_empty);
    void ellipse(float cx, float cy, float rx, float ry, std::uint8_t index);
    void rect(float x, float y, float w, float h, std::uint8_t index);
    // A band of the given width along the segment.
    void line(Point2 a, Point2 b, float width, std::uint8_t index);
    // The polygon's edges as lines of the given width.
    void outline(const std::vector<Point2>& points, float width, std::uint8_t index);
    void pixel(std::int64_t x, std::int64_t y, std::uint8_t index);
    // Makes the pixels inside the ellipse transparent again.
    void erase_ellipse(float cx, float cy, float rx, float ry);

    bool opaque(std::uint32_t x, std::uint32_t y) const;
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const;

    // The drawing as a sprite: its frame the whole drawing, its box the
    // opaque pixels' bounds (one transparent pixel when nothing is drawn).
    SpritePicture sprite() const;
    // Indices row by row, 0 where nothing is drawn: a bitmap's pixels.
    const std::vector<std::uint8_t>& indices() const { return pixels_; }

private:
    template <class Inside>
    void fill_where(float x0, float y0, float x1, float y1, std::uint8_t index, bool erase,
                    Inside inside);

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> mask_;
};

// A point at `forward` along the heading and `right` across it from the
// centre; angle 0 looks east and angles grow counter-clockwise on screen
// (y down), as the ships' headings do.
Point2 turned(Point2 centre, float angle_radians, float forward, float right);

} // namespace saltmarch::test
