/*
 * Scales the lightness of pixels by a percentage. For each pixel the loop first tries the previous
 * result, then the cache, and only then the conversion through hue, saturation and lightness,
 * whose result it stores. The cache knows colours but not the percentage, so a fade whose
 * percentage changes needs an empty cache.
 */
#include "game/render/fade.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t free_key = 0xFFFFFFFF;

std::size_t slot_of(std::uint32_t colour, std::size_t mask) {
    // The table size must be a power of two, so that size - 1 works as a mask.
    return (std::size_t{colour} * 0x9E3779B1u >> 7) & mask;
}

// Truncation to a byte; the channel values stay within 0 … 1 but a byte
// never wraps whatever the float gives.
std::uint32_t byte_of(float c) {
    float v = c * 255.0F;
    if (!(v > 0.0F)) return 0;
    if (v >= 255.0F) return 255;
    return static_cast<std::uint32_t>(v);
}

// One channel from the hue in degrees: it rises from p to q over the first 60, stays at q to 180,
// falls back to p by 240 and stays there. The caller's shift of 120 either way is first brought
// into 0 to 360.
float channel(float p, float q, float h) {
    if (h < 0.0F) h += 360.0F;
    if (h > 360.0F) h -= 360.0F;
    if (h < 60.0F) return p + (q - p) * h / 60.0F;
    if (h < 180.0F) return q;
    if (h < 240.0F) return p + (q - p) * (240.0F - h) / 60.0F;
    return p;
}

} // namespace

const std::uint32_t* FadeCache::find(std::uint32_t colour) const {
    if (keys_.empty()) return nullptr;
    const std::size_t mask = keys_.size() - 1;
    // Ends at the key or at a free slot; insert keeps at least half the table free, so there is
    // one.
    for (std::size_t at = slot_of(colour, mask);; at = (at + 1) & mask) {
        if (keys_[at] == colour) return &values_[at];
        if (keys_[at] == free_key) return nullptr;
    }
}

void FadeCache::insert(std::uint32_t colour, std::uint32_t faded) {
    // Grows before the 513th key in a table of 1024: 513 * 2 = 1026.
    if ((used_ + 1) * 2 > keys_.size()) grow();
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = slot_of(colour, mask);
    while (keys_[at] != free_key && keys_[at] != colour)
        at = (at + 1) & mask;
    if (keys_[at] == free_key) ++used_;
    keys_[at] = colour;
    values_[at] = faded;
}

void FadeCache::grow() {
    std::vector<std::uint32_t> keys = std::move(keys_);
    std::vector<std::uint32_t> values = std::move(values_);
    const std::size_t size = keys.empty() ? 1024 : keys.size() * 2;
    keys_.assign(size, free_key);
    values_.assign(size, 0);
    // Counted anew by insert; the doubled table is about a quarter full, so this does not call
    // grow again.
    used_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != free_key) insert(keys[i], values[i]);
}

std::uint32_t fade_colour(std::uint32_t colour, std::uint8_t percent) {
    // The game's own factor, not a division: for some bytes the two differ
    // by one unit in the last place.
    const float r = static_cast<float>((colour >> 16) & 0xFF) * 0.003921569F;
    const float g = static_cast<float>((colour >> 8) & 0xFF) * 0.003921569F;
    const float b = static_cast<float>(colour & 0xFF) * 0.003921569F;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float l = (max + min) / 2.0F;
    float s = 0.0F;
    std::optional<float> hue;
    if (max != min) {
        const float d = max - min;
        s = l <= 0.5F ? d / (max + min) : d / (2.0F - max - min);
        float h = 0.0F;
        if (r == max)
            h = 60.0F * ((g - b) / d);
        else if (g == max)
            h = 60.0F * (2.0F + (b - r) / d);
        else
            h = 60.0F * (4.0F + (r - g) / d);
        if (h < 0.0F) h += 360.0F;
        hue = std::min(h, 360.0F);
    }
    // Percentages above 100 brighten, at most to white.
    const float lf = std::min(l * static_cast<float>(percent) / 100.0F, 1.0F);
    const float sf = std::min(s, 1.0F);
    if (sf == 0.0F) {
        if (!hue) {
            const std::uint32_t grey = byte_of(lf);
            return (grey << 16) | (grey << 8) | grey;
        }
        return colour & 0xFFFFFF;
    }
    // Pure red at 50 percent: lightness 0.25 and saturation 1 give q 0.5 and p 0, so red becomes
    // 127, green and blue 0.
    const float q = lf < 0.5F ? lf * (1.0F + sf) : lf + sf - sf * lf;
    const float p = 2.0F * lf - q;
    const std::uint32_t red = byte_of(channel(p, q, *hue + 120.0F));
    const std::uint32_t green = byte_of(channel(p, q, *hue));
    const std::uint32_t blue = byte_of(channel(p, q, *hue - 120.0F));
    return (red << 16) | (green << 8) | blue;
}

void apply(Fade& fade, std::span<const std::uint32_t> source,
           std::span<std::uint32_t> destination) {
    const std::size_t n = std::min(source.size(), destination.size());
    if (!fade.percent) {
        std::fill_n(destination.begin(), n, 0u);
        return;
    }
    const std::uint8_t percent = *fade.percent;
    std::uint32_t previous_source = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t pixel = source[i];
        if (i > 0 && pixel == previous_source) {
            destination[i] = previous;
            continue;
        }
        // Cleared of its high byte, a key can't equal free_key.
        const std::uint32_t key = pixel & 0xFFFFFF;
        if (const std::uint32_t* cached = fade.cache.find(key)) {
            previous = *cached;
        } else {
            previous = fade_colour(key, percent);
            fade.cache.insert(key, previous);
        }
        previous_source = pixel;
        destination[i] = previous;
    }
}

} // namespace saltmarch
