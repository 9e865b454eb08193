#pragma once
// A map object made from a record built while the scene runs, with the
// next free id; the caller reports a failure in its own words.

#include "formats/bytes.hpp"
#include "game/scene/spawn.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

Expected<Added> place_record_object(Scene& scene, std::uint32_t class_id,
                                    std::vector<std::uint32_t> words, const GameData& data,
                                    SpriteTables& sprites);

} // namespace saltmarch
