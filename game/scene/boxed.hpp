#pragma once
// A value kept in its own allocation: a record too big to hold in place that
// still copies and compares like a plain value. Never empty once constructed.

#include <memory>
#include <utility>

namespace saltmarch {

template <typename T>
class Boxed {
public:
    Boxed() : value_(std::make_unique<T>()) {}
    explicit Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
    explicit Boxed(std::unique_ptr<T> owned) : value_(std::move(owned)) {
        if (!value_) value_ = std::make_unique<T>();
    }
    Boxed(const Boxed& other) : value_(std::make_unique<T>(*other.value_)) {}
    Boxed(Boxed&& other) noexcept : value_(std::move(other.value_)) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other) value_ = std::make_unique<T>(*other.value_);
        return *this;
    }
    Boxed& operator=(Boxed&& other) noexcept {
        value_.swap(other.value_);
        return *this;
    }
    ~Boxed() = default;

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }

    bool operator==(const Boxed& other) const { return *value_ == *other.value_; }

private:
    std::unique_ptr<T> value_;
};

} // namespace saltmarch
