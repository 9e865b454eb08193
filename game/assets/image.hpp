#pragma once
// Pictures as the renderer draws them. A pixel is transparent or a value that
// is a fixed colour, a palette entry the frame's palette colours at draw time,
// a shadow, or a shade level; the colours that can stay fixed are resolved
// once, at load time. Beside the picture cache, the frames made of shared
// pictures and the caches the sprite loaders keep.

#include "formats/anim.hpp"
#include "formats/bytes.hpp"
#include "formats/image.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace saltmarch {

class Archive;

struct GameData;
struct LoadedAnimations;

// 0x00RRGGBB is a fixed colour; these bits mark the values drawn specially.
inline constexpr std::uint32_t kPaletteEntry = 0x1000000; // | index
inline constexpr std::uint32_t kShadow = 0x2000000;       // exactly this value
inline constexpr std::uint32_t kShadeLevel = 0x4000000;   // | level 1..7

// One stored pixel in four bytes: a value, or transparent. Values keep to
// the low 27 bits, which frees the all-ones word to mean transparent; the
// blitters read `raw()` and tell the plain colours by a zero top byte, one
// test for the pixels most pictures are made of.
// The word is kept inverted, so that transparent is all zeros: the type is
// then trivial, and a picture's pixels are filled, copied and cleared as
// plain memory rather than one constructor call at a time.
class StoredPixel {
public:
    static constexpr std::uint32_t transparent = 0xFFFFFFFF;

    // Zero-initialized ({}, a vector's new elements) is transparent.
    constexpr StoredPixel() noexcept = default;
    constexpr StoredPixel(std::nullopt_t) noexcept : inverted_(0) {}
    constexpr StoredPixel(std::uint32_t value) noexcept : inverted_(~value) {}
    constexpr StoredPixel(const std::optional<std::uint32_t>& value) noexcept
        : inverted_(value ? ~*value : 0) {}

    constexpr bool has_value() const noexcept { return inverted_ != 0; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Only for a pixel that has a value.
    constexpr std::uint32_t operator*() const noexcept { return ~inverted_; }
    constexpr std::uint32_t value_or(std::uint32_t other) const noexcept {
        return has_value() ? ~inverted_ : other;
    }
    constexpr std::uint32_t raw() const noexcept { return ~inverted_; }

    friend constexpr bool operator==(StoredPixel, StoredPixel) noexcept = default;

private:
    std::uint32_t inverted_;
};
static_assert(std::is_trivial_v<StoredPixel>);

} // namespace saltmarch

// The pixels' vector is made once, in this library, optimised as the
// library is: a program that compiles its own units otherwise (the tests,
// unoptimised) would have its copies of the vector's members chosen at
// link time over the library's, and every picture loaded through them.
extern template class std::vector<saltmarch::StoredPixel>;

namespace saltmarch {

struct Image {
    // width × height, row-major.
    std::vector<StoredPixel> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const Image&) const = default;
};

// Pictures several holders draw; never changed after loading.
using SharedImage = std::shared_ptr<const Image>;

// The Sprite or Bitmap of that name in `archive` (a "b_shelf_" Bitmap wins
// over its Sprite); none when there is neither. The shadow key and shades
// apply to sprites only.
Expected<std::optional<Image>> load_image(const GameData& data, const Archive& archive,
                                          std::string_view name,
                                          std::optional<std::uint8_t> shadow_key, bool shades);

// Each picture decoded once. Entries are only ever added.
struct SpriteCache {
    // A remembered load; none when the archive has no such picture.
    std::map<std::string, std::optional<SharedImage>, std::less<>> entries{};
    // true: the objects archive with shadow key 254; false: maplib, no key.
    bool objects = false;
};

// One picture of a frame, shared with the loading caches, and its offset.
struct FramePart {
    std::shared_ptr<const Image> image;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool operator==(const FramePart&) const = default;
};

// One animation frame: its parts, drawn in order.
using Frame = std::vector<FramePart>;

// A creature's hit masks by frame, shared and never changed.
using FrameSet = std::shared_ptr<const std::vector<MaskImage>>;

// The name-keyed caches of object drawing: frame names of sequences,
// decoded composites, sprite sets by load options, the pictures (terrain
// tiles from the map archive, object sprites from the objects archive) and
// the creatures' mask sets.
struct SpriteTables {
    SpriteCache tiles{.entries = {}, .objects = false};
    SpriteCache pictures{.entries = {}, .objects = true};
    std::map<std::string, std::shared_ptr<const std::vector<std::string>>> sequences;
    // A null entry remembers a missing composite.
    std::map<std::string, std::shared_ptr<const CompositeImage>> composites;
    std::map<std::pair<std::string, std::uint32_t>, std::vector<Frame>> sprite_sets;
    // Every mask set of the objects archive, read before the first tick.
    std::map<std::string, FrameSet, std::less<>> frame_sets;
    bool frame_sets_loaded = false;
    // The tick's looks, made with the first scene and handed to every later
    // one: decoding every ship and building picture is most of making a
    // scene. Kept only when nothing in it failed to read.
    std::shared_ptr<const LoadedAnimations> tick_table;
};

// A read or decoding error is returned and not remembered, so the next call
// tries again.
Expected<std::optional<SharedImage>> cached_sprite(SpriteCache& cache, const GameData& data,
                                                   std::string_view name);

} // namespace saltmarch
