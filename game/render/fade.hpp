#pragma once
// Screen fades: every colour of a frame keeps its hue and saturation while
// its lightness is scaled by a percentage. Distinct colours are converted
// once per fade and runs of equal pixels reuse the previous result, so a
// frame of few colours costs few conversions. When to fade belongs to the
// frame loop.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// Faded colours by 24-bit colour: open addressing over a power-of-two table.
class FadeCache {
public:
    const std::uint32_t* find(std::uint32_t colour) const;
    void insert(std::uint32_t colour, std::uint32_t faded);
    std::size_t size() const { return used_; }

private:
    void grow();
    // A key above 24 bits marks a free slot.
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t used_ = 0;
};

struct Fade {
    FadeCache cache{};
    // None: every pixel becomes black.
    std::optional<std::uint8_t> percent{};
};

inline Fade make_fade(std::optional<std::uint8_t> percent) {
    return Fade{.cache = {}, .percent = percent};
}

// The colour's lightness scaled by the percentage (low 24 bits read).
std::uint32_t fade_colour(std::uint32_t colour, std::uint8_t percent);

// Writes the first min(source, destination) pixels of the destination from
// the source pixels of the same index; the rest is left as it is.
void apply(Fade& fade, std::span<const std::uint32_t> source, std::span<std::uint32_t> destination);

} // namespace saltmarch
