#pragma once
// Two holders of an optional part of a map object, each answering as
// std::optional<T> does, for the object's parts that the tick's walks
// over the whole list ask about.

// An optional part kept aside, on the heap: what a ship carries only now
// and then (a landing, a hunt, a grapple, a build, ...). The tick walks the
// whole object list many times a step and mostly asks only whether such a
// part is there; held in place, every part's flag lay in a line of its own,
// after its value, so each question cost a fetch. Aside, the question reads
// a pointer beside the others and the object is hundreds of bytes smaller.
//
// It behaves as std::optional<T> in what the game uses of it: a copy holds
// a copy of the value, and comparisons look at the values. Moving one away
// leaves it empty, where a moved-from optional keeps a moved-from value.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace saltmarch {

// What a holder of a T takes as its new value by assignment: a T or what
// makes one, as std::optional<T> takes it, never a holder or an optional.
template <typename U, typename T, typename Holder>
concept PartValue = std::is_constructible_v<T, U&&> && std::is_assignable_v<T&, U&&> &&
                    !std::is_same_v<std::remove_cvref_t<U>, Holder> &&
                    !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
                    !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>;

template <typename T>
class Aside {
public:
    using value_type = T;

    constexpr Aside() noexcept = default;
    constexpr Aside(std::nullopt_t) noexcept {}
    Aside(const T& value) : value_(std::make_unique<T>(value)) {}
    Aside(T&& value) : value_(std::make_unique<T>(std::move(value))) {}
    Aside(const Aside& other) {
        if (other.value_) value_ = std::make_unique<T>(*other.value_);
    }
    Aside(Aside&& other) noexcept = default;
    ~Aside() = default;

    Aside& operator=(const Aside& other) {
        if (this == &other) return *this;
        if (!other.value_)
            value_.reset();
        else if (value_)
            *value_ = *other.value_;
        else
            value_ = std::make_unique<T>(*other.value_);
        return *this;
    }
    Aside& operator=(Aside&& other) noexcept = default;
    Aside& operator=(std::nullopt_t) noexcept {
        value_.reset();
        return *this;
    }
    template <typename U = T>
        requires PartValue<U, T, Aside>
    Aside& operator=(U&& value) {
        if (value_)
            *value_ = std::forward<U>(value);
        else
            value_ = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() noexcept { value_.reset(); }

    bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return value_ != nullptr; }

    T& operator*() & noexcept { return *value_; }
    const T& operator*() const& noexcept { return *value_; }
    T* operator->() noexcept { return value_.get(); }
    const T* operator->() const noexcept { return value_.get(); }

    friend bool operator==(const Aside& a, const Aside& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a.has_value() || *a.value_ == *b.value_;
    }

private:
    std::unique_ptr<T> value_;
};

// An optional part held in place with its flag ahead of its value, where
// std::optional keeps it after: the object's head then holds the flag of a
// part most objects have, beside the other fields the walks read. It
// behaves as std::optional<T> in what the game uses of it, moves included.
template <typename T>
class Held {
public:
    using value_type = T;

    Held() noexcept {}
    Held(std::nullopt_t) noexcept {}
    Held(const T& value) { make(value); }
    Held(T&& value) { make(std::move(value)); }
    Held(const Held& other) {
        if (other.held_) make(other.value_);
    }
    Held(Held&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (other.held_) make(std::move(other.value_));
    }
    ~Held() { reset(); }

    Held& operator=(const Held& other) {
        if (other.held_)
            *this = other.value_;
        else
            reset();
        return *this;
    }
    Held& operator=(Held&& other) noexcept(std::is_nothrow_move_assignable_v<T> &&
                                           std::is_nothrow_move_constructible_v<T>) {
        if (other.held_)
            *this = std::move(other.value_);
        else
            reset();
        return *this;
    }
    Held& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    template <typename U = T>
        requires PartValue<U, T, Held>
    Held& operator=(U&& value) {
        if (held_)
            value_ = std::forward<U>(value);
        else
            make(std::forward<U>(value));
        return *this;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        reset();
        make(std::forward<Args>(args)...);
        return value_;
    }
    void reset() noexcept {
        if (!held_) return;
        value_.~T();
        held_ = false;
    }

    bool has_value() const noexcept { return held_; }
    explicit operator bool() const noexcept { return held_; }

    T& operator*() & noexcept { return value_; }
    const T& operator*() const& noexcept { return value_; }
    T* operator->() noexcept { return &value_; }
    const T* operator->() const noexcept { return &value_; }

    friend bool operator==(const Held& a, const Held& b) {
        if (a.held_ != b.held_) return false;
        return !a.held_ || a.value_ == b.value_;
    }

private:
    template <typename... Args>
    void make(Args&&... args) {
        std::construct_at(&value_, std::forward<Args>(args)...);
        held_ = true;
    }

    bool held_ = false;
    union {
        T value_;
    };
};

} // namespace saltmarch
