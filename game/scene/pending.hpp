#pragma once
// What the scene's root calls of services that are not built yet: frame sets
// and the world view's hit test. Each gives the neutral answer until its
// service replaces it.

#include "formats/image.hpp"
#include "game/scene/object.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The hit masks of a named frame set; none when it does not load.
// pending: frame sets
std::shared_ptr<const std::vector<MaskImage>>
load_frame_set(const GameData& data, SpriteTables& sprites, const std::string& name);

} // namespace saltmarch
