#pragma once
// An optional part of a record kept on the heap, with std::optional's
// interface as the scene uses it. The object list is walked whole many times
// a step, and most walks read a few words of each object: a large part held
// in place would spread those words over kilobytes, where a box leaves one
// pointer. It is a value all the same: a copy copies the part, a comparison
// compares it. A box moved from is empty.

#include <memory>
#include <optional>
#include <utility>

namespace saltmarch {

template <typename T>
class OptionalBox {
public:
    using value_type = T;

    OptionalBox() noexcept = default;
    OptionalBox(std::nullopt_t) noexcept {}
    OptionalBox(const T& value) : held_(std::make_unique<T>(value)) {}
    OptionalBox(T&& value) : held_(std::make_unique<T>(std::move(value))) {}
    OptionalBox(const OptionalBox& other)
        : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
    OptionalBox(OptionalBox&&) noexcept = default;
    ~OptionalBox() = default;

    // A copy over a box that holds a part reuses its place.
    OptionalBox& operator=(const OptionalBox& other) {
        if (!other.held_)
            held_.reset();
        else if (held_)
            *held_ = *other.held_;
        else
            held_ = std::make_unique<T>(*other.held_);
        return *this;
    }
    OptionalBox& operator=(OptionalBox&&) noexcept = default;
    OptionalBox& operator=(std::nullopt_t) noexcept {
        held_.reset();
        return *this;
    }
    OptionalBox& operator=(const T& value) {
        if (held_)
            *held_ = value;
        else
            held_ = std::make_unique<T>(value);
        return *this;
    }
    OptionalBox& operator=(T&& value) {
        if (held_)
            *held_ = std::move(value);
        else
            held_ = std::make_unique<T>(std::move(value));
        return *this;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        held_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *held_;
    }
    void reset() noexcept { held_.reset(); }

    bool has_value() const noexcept { return held_ != nullptr; }
    explicit operator bool() const noexcept { return held_ != nullptr; }

    T& operator*() noexcept { return *held_; }
    const T& operator*() const noexcept { return *held_; }
    T* operator->() noexcept { return held_.get(); }
    const T* operator->() const noexcept { return held_.get(); }
    T& value() {
        if (!held_) throw std::bad_optional_access{};
        return *held_;
    }
    const T& value() const {
        if (!held_) throw std::bad_optional_access{};
        return *held_;
    }

    // The part as a plain optional, for the records that keep it in place.
    std::optional<T> optional() const { return held_ ? std::optional<T>{*held_} : std::nullopt; }

    friend bool operator==(const OptionalBox& a, const OptionalBox& b) {
        return a.held_ ? b.held_ && *a.held_ == *b.held_ : !b.held_;
    }
    friend bool operator==(const OptionalBox& a, std::nullopt_t) noexcept { return !a.held_; }

private:
    std::unique_ptr<T> held_;
};

} // namespace saltmarch
