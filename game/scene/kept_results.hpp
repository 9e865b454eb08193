#pragma once
// Answers kept for a question asked again and again over the same input,
// each by its key, and all dropped as soon as that input changes: an answer
// from here is the one working it out again would give. Live only: a copy
// starts with nothing kept, so no two scenes share answers, and nothing here
// is saved or hashed.

#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

// What a memo's answers were worked out over, given as the bytes of its
// parts or as a generation of it; each `change` tells whether the input is
// another one than the answers were worked out over, so that they must go.
class KeptInput {
public:
    bool change(std::initializer_list<std::span<const std::byte>> parts) {
        if (same_input(parts)) return false;
        forget();
        remember(parts);
        return true;
    }

    // By generation, a number the input's owner changes with every change
    // of the input: no bytes are compared, however large the input. A
    // checked build still keeps the bytes and compares them now and then
    // (self_checks.hpp), so that a writer that changes the input without a
    // new generation is caught there.
    bool change(std::uint64_t generation,
                [[maybe_unused]] std::initializer_list<std::span<const std::byte>> parts) {
        if (generation_ == generation) {
            assert(!self_check_due() || same_input(parts));
            return false;
        }
        forget();
        generation_ = generation;
#ifndef NDEBUG
        remember(parts);
#endif
        return true;
    }

    void forget() {
        generation_.reset();
        input_.clear();
        sizes_.clear();
    }

private:
    bool same_input(std::initializer_list<std::span<const std::byte>> parts) const {
        if (parts.size() != sizes_.size()) return false;
        std::size_t at = 0;
        std::size_t i = 0;
        for (std::span<const std::byte> part : parts) {
            if (part.size() != sizes_[i++]) return false;
            if (!std::equal(part.begin(), part.end(),
                            input_.begin() + static_cast<std::ptrdiff_t>(at)))
                return false;
            at += part.size();
        }
        return true;
    }

    void remember(std::initializer_list<std::span<const std::byte>> parts) {
        for (std::span<const std::byte> part : parts) {
            input_.insert(input_.end(), part.begin(), part.end());
            sizes_.push_back(part.size());
        }
    }

    std::optional<std::uint64_t> generation_;
    std::vector<std::byte> input_;
    std::vector<std::size_t> sizes_;
};

template <typename Key, typename Value, std::size_t Capacity>
class KeptResults {
public:
    KeptResults() = default;
    KeptResults(const KeptResults&) {}
    KeptResults& operator=(const KeptResults& other) {
        if (this != &other) forget();
        return *this;
    }
    KeptResults(KeptResults&&) noexcept = default;
    KeptResults& operator=(KeptResults&&) noexcept = default;
    ~KeptResults() = default;

    // Drops every answer unless the input, given as the bytes of its parts,
    // is the one they were worked out over.
    void over(std::initializer_list<std::span<const std::byte>> parts) {
        if (input_.change(parts)) drop();
    }

    // Drops every answer unless they were worked out over the same
    // generation of the input (see KeptInput).
    void over(std::uint64_t generation, std::initializer_list<std::span<const std::byte>> parts) {
        if (input_.change(generation, parts)) drop();
    }

    // The answer kept for a key equal to the one asked; null when there is
    // none. What is asked may be of another type than the key, so that an
    // asker whose key holds a large input need not copy it only to look.
    template <typename Asked = Key>
    const Value* find(const Asked& asked) {
        ++clock_;
        for (Kept& kept : kept_)
            if (kept.key == asked) {
                kept.used = clock_;
                return &kept.value;
            }
        return nullptr;
    }

    // Keeps an answer, in place of the ones longest unasked when full. A
    // memo of large answers names a room below its capacity for this one,
    // so that what it keeps stays within a size; a room of 0 keeps nothing.
    void keep(Key key, Value value, std::size_t room = Capacity) {
        room = std::min(room, Capacity);
        if (room == 0) return;
        while (kept_.size() >= room) {
            auto oldest =
                std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.used < b.used; });
            kept_.erase(oldest);
        }
        kept_.push_back({std::move(key), clock_, std::move(value)});
    }

    std::size_t size() const { return kept_.size(); }

private:
    struct Kept {
        Key key;
        std::uint64_t used = 0;
        Value value;
    };

    void forget() {
        input_.forget();
        drop();
    }

    void drop() {
        kept_.clear();
        clock_ = 0;
    }

    KeptInput input_;
    std::vector<Kept> kept_;
    std::uint64_t clock_ = 0;
};

} // namespace saltmarch
