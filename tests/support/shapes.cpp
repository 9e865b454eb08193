/*
 * Paints shapes into two parallel arrays, the palette index and the opacity of each pixel, where
 * later shapes overwrite earlier ones. Rectangles, lines and outlines are reduced to polygons;
 * polygons and ellipses hand a bounding box and an inside test to fill_where(), which does the
 * painting. The mask is kept apart because index 0 can also be drawn as an opaque colour. sprite()
 * finally crops both arrays to the same box.
 */
#include "tests/support/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch::test {

namespace {

// Coordinates are snapped to 1/64 pixel, so that the last bits of a sine or
// a product never decide whether a pixel is in.
float snapped(float v) {
    // 10.333 becomes 661 / 64 = 10.328125.
    return std::round(v * 64.0F) / 64.0F;
}

} // namespace

Drawing::Drawing(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), pixels_(std::size_t{width} * height, 0),
      mask_(std::size_t{width} * height, 0) {}

template <class Inside>
void Drawing::fill_where(float x0, float y0, float x1, float y1, std::uint8_t index, bool erase,
                         Inside inside) {
    // Clamped while still a float, so a far-off coordinate is brought into range before it becomes
    // an integer. A box wholly outside the drawing gives an empty loop.
    const auto clamp = [](float v, std::uint32_t limit) {
        return static_cast<std::int64_t>(std::clamp(v, 0.0F, static_cast<float>(limit)));
    };
    // The end is exclusive and a little generous, as the inside test decides: 2.3 to 5.2 visits
    // rows 2 to 6.
    const std::int64_t ya = clamp(std::floor(y0), height_), yb = clamp(std::ceil(y1) + 1, height_);
    const std::int64_t xa = clamp(std::floor(x0), width_), xb = clamp(std::ceil(x1) + 1, width_);
    for (std::int64_t y = ya; y < yb; ++y) {
        for (std::int64_t x = xa; x < xb; ++x) {
            if (!inside(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F)) continue;
            const std::size_t at =
                static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
            // Erasing ignores the index and clears both arrays, so a transparent pixel holds index
            // 0.
            pixels_[at] = erase ? 0 : index;
            mask_[at] = erase ? 0 : 1;
        }
    }
}

void Drawing::polygon_over(const std::vector<Point2>& points, std::uint8_t on_drawn,
                           std::uint8_t on_empty) {
    // Copied before polygon() runs, because that call marks each covered pixel as drawn and the
    // old state would be lost.
    const std::vector<std::uint8_t> before = mask_;
    polygon(points, on_empty);
    for (std::size_t i = 0; i < mask_.size(); ++i)
        if (before[i] != 0 && pixels_[i] == on_empty && mask_[i] != 0) pixels_[i] = on_drawn;
}

void Drawing::polygon(const std::vector<Point2>& given, std::uint8_t index) {
    if (given.size() < 3) return;
    std::vector<Point2> points;
    points.reserve(given.size());
    float x0 = 1e9F, y0 = 1e9F, x1 = -1e9F, y1 = -1e9F;
    for (const Point2& p : given) {
        points.push_back({snapped(p.x), snapped(p.y)});
        x0 = std::min(x0, points.back().x), x1 = std::max(x1, points.back().x);
        y0 = std::min(y0, points.back().y), y1 = std::max(y1, points.back().y);
    }
    fill_where(x0, y0, x1, y1, index, false, [&](float px, float py) {
        bool in = false;
        // Counts the edges crossed to the right of the point; j trails i and starts at the last
        // point, which closes the shape. In a square from 0 to 4, the point (1.5, 1.5) has only
        // the edge at x = 4 to its right, so it is inside.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point2& a = points[i];
            const Point2& b = points[j];
            // True for one end only when the edge spans this row. Level edges are skipped, which
            // keeps the division below from meeting zero, and a shared corner is not counted
            // twice.
            if ((a.y > py) == (b.y > py)) continue;
            const float cross = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
            if (px < cross) in = !in;
        }
        return in;
    });
}

void Drawing::polygon(std::initializer_list<Point2> points, std::uint8_t index) {
    polygon(std::vector<Point2>(points), index);
}

void Drawing::ellipse(float cx, float cy, float rx, float ry, std::uint8_t index) {
    if (rx <= 0 || ry <= 0) return;
    cx = snapped(cx), cy = snapped(cy), rx = snapped(rx), ry = snapped(ry);
    fill_where(cx - rx, cy - ry, cx + rx, cy + ry, index, false, [&](float px, float py) {
        const float u = (px - cx) / rx, v = (py - cy) / ry;
        // The rim counts as inside: centre 4.5 and radius 2 take the five centres 2.5 to 6.5 on
        // the middle row.
        return u * u + v * v <= 1.0F;
    });
}

void Drawing::erase_ellipse(float cx, float cy, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return;
    cx = snapped(cx), cy = snapped(cy), rx = snapped(rx), ry = snapped(ry);
    fill_where(cx - rx, cy - ry, cx + rx, cy + ry, 0, true, [&](float px, float py) {
        const float u = (px - cx) / rx, v = (py - cy) / ry;
        return u * u + v * v <= 1.0F;
    });
}

void Drawing::rect(float x, float y, float w, float h, std::uint8_t index) {
    polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, index);
}

void Drawing::line(Point2 a, Point2 b, float width, std::uint8_t index) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction to divide by, so it becomes a square dot centred
    // on the point.
    if (length == 0.0F) {
        rect(a.x - width / 2, a.y - width / 2, width, width, index);
        return;
    }
    // Half the width across the segment. From (2, 5) to (6, 5) at width 2 this is (0, 1), and the
    // band covers x 1 to 7 and y 4 to 6.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    // Half a width past each end, so that joined lines close their corners.
    const float ex = dx / length * width / 2, ey = dy / length * width / 2;
    polygon({{a.x + nx - ex, a.y + ny - ey},
             {b.x + nx + ex, b.y + ny + ey},
             {b.x - nx + ex, b.y - ny + ey},
             {a.x - nx - ex, a.y - ny - ey}},
            index);
}

void Drawing::outline(const std::vector<Point2>& points, float width, std::uint8_t index) {
    // The remainder joins the last point back to the first.
    for (std::size_t i = 0; i < points.size(); ++i)
        line(points[i], points[(i + 1) % points.size()], width, index);
}

void Drawing::pixel(std::int64_t x, std::int64_t y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at = static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x);
    pixels_[at] = index;
    mask_[at] = 1;
}

bool Drawing::opaque(std::uint32_t x, std::uint32_t y) const {
    return x < width_ && y < height_ && mask_[std::size_t{y} * width_ + x] != 0;
}

std::uint8_t Drawing::at(std::uint32_t x, std::uint32_t y) const {
    // 0 can also be a drawn index; opaque() tells the two apart.
    return x < width_ && y < height_ ? pixels_[std::size_t{y} * width_ + x] : 0;
}

SpritePicture Drawing::sprite() const {
    // Starts inside out, so an empty drawing leaves the end at or before the start. The ends are
    // exclusive: pixels (3, 4) and (7, 5) give a box at (3, 4) of 5 by 2.
    std::uint32_t x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (std::uint32_t y = 0; y < height_; ++y)
        for (std::uint32_t x = 0; x < width_; ++x)
            if (mask_[std::size_t{y} * width_ + x] != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    SpritePicture p;
    p.header.frame_width = width_;
    p.header.frame_height = height_;
    if (x1 <= x0 || y1 <= y0) {
        p.header.box_width = 1;
        p.header.box_height = 1;
        p.pixels = {0};
        p.mask = {0};
        return p;
    }
    p.header.box_x = static_cast<std::uint16_t>(x0);
    p.header.box_y = static_cast<std::uint16_t>(y0);
    p.header.box_width = static_cast<std::uint16_t>(x1 - x0);
    p.header.box_height = static_cast<std::uint16_t>(y1 - y0);
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) {
            p.pixels.push_back(pixels_[std::size_t{y} * width_ + x]);
            p.mask.push_back(mask_[std::size_t{y} * width_ + x]);
        }
    return p;
}

Point2 turned(Point2 centre, float angle, float forward, float right) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The sine is subtracted from y because y grows downwards: at a quarter turn, 10 forward is 10
    // up the screen and 3 to the right is 3 more in x.
    return {centre.x + forward * c + right * s, centre.y - forward * s + right * c};
}

} // namespace saltmarch::test
