#pragma once
// A ship's route: pixel points at cell centres, the next to sail first.
// Sailing takes points off the front and planners add them at the back. The
// points lie in one vector with the front's place beside it, so that moving
// a ship (the scene's sort moves objects every step) moves a pointer rather
// than allocating the empty block a moved-from double-ended queue is left
// with.

#include "game/scene/geometry.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

class PlannedRoute {
public:
    using value_type = Point;
    using iterator = std::vector<Point>::iterator;
    using const_iterator = std::vector<Point>::const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using size_type = std::size_t;

    PlannedRoute() = default;
    // A copy holds the points still to sail and none of those sailed.
    PlannedRoute(const PlannedRoute& other) : points_(other.begin(), other.end()) {}
    PlannedRoute& operator=(const PlannedRoute& other) {
        if (this != &other) {
            points_.assign(other.begin(), other.end());
            head_ = 0;
        }
        return *this;
    }
    // The route moved from is left empty.
    PlannedRoute(PlannedRoute&& other) noexcept
        : points_(std::move(other.points_)), head_(std::exchange(other.head_, 0)) {
        other.points_.clear();
    }
    PlannedRoute& operator=(PlannedRoute&& other) noexcept {
        if (this != &other) {
            points_ = std::move(other.points_);
            head_ = std::exchange(other.head_, 0);
            other.points_.clear();
        }
        return *this;
    }
    PlannedRoute(std::initializer_list<Point> points) : points_(points) {}
    template <std::input_iterator It>
    PlannedRoute(It first, It last) : points_(first, last) {}

    iterator begin() noexcept { return points_.begin() + offset(); }
    iterator end() noexcept { return points_.end(); }
    const_iterator begin() const noexcept { return points_.begin() + offset(); }
    const_iterator end() const noexcept { return points_.end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    bool empty() const noexcept { return head_ == points_.size(); }
    size_type size() const noexcept { return points_.size() - head_; }
    Point& operator[](size_type i) { return points_[head_ + i]; }
    const Point& operator[](size_type i) const { return points_[head_ + i]; }
    Point& front() { return points_[head_]; }
    const Point& front() const { return points_[head_]; }
    Point& back() { return points_.back(); }
    const Point& back() const { return points_.back(); }
    // The cell of the last point; none for an empty route.
    std::optional<Cell> end_cell() const {
        if (empty()) return std::nullopt;
        return point_cell(back());
    }

    void clear() noexcept {
        points_.clear();
        head_ = 0;
    }
    void push_back(const Point& p) { points_.push_back(p); }
    void pop_front() {
        ++head_;
        if (empty()) {
            clear();
        } else if (head_ >= 32 && head_ * 2 >= points_.size()) {
            // A route added to as it is sailed would keep every point sailed.
            points_.erase(points_.begin(), begin());
            head_ = 0;
        }
    }
    template <typename It>
    iterator insert(const_iterator at, It first, It last) {
        return points_.insert(at, first, last);
    }
    iterator insert(const_iterator at, const Point& p) { return points_.insert(at, p); }
    void resize(size_type n) { points_.resize(head_ + n); }
    void reserve(size_type n) { points_.reserve(head_ + n); }
    void swap(PlannedRoute& other) noexcept {
        points_.swap(other.points_);
        std::swap(head_, other.head_);
    }

    friend bool operator==(const PlannedRoute& a, const PlannedRoute& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::ptrdiff_t offset() const noexcept { return static_cast<std::ptrdiff_t>(head_); }

    std::vector<Point> points_;
    // Points before it are sailed and dead.
    size_type head_ = 0;
};

} // namespace saltmarch
