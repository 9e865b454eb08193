// Apart from spawn.cpp: the pictures of a building at a stage of its
// construction, which the halt and the build steps ask for on their own.

#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <iostream>

namespace saltmarch {

std::optional<std::vector<Frame>> building_frames(const LoadedAnimations& animations,
                                                  const ObjectRecord& record, std::uint32_t mode,
                                                  std::uint32_t stage) {
    auto word = [&](std::size_t i) { return i < record.fields.size() ? record.fields[i] : 0U; };
    auto name = building_sprite(record.class_id, word(2), word(10), mode, stage);
    if (!name) return std::vector<Frame>{};
    auto frames = load_frames(animations, *name);
    if (!frames) {
        std::cerr << fmt::format("could not load building frames: {}\n", frames.error().display());
        return std::nullopt;
    }
    return std::move(*frames);
}

} // namespace saltmarch
