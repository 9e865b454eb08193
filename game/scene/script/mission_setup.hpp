#pragma once
// Set-up pieces of single campaign missions: the human side's start town and
// the lookups around the story set-up.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// "miss" and three digits.
bool is_campaign_name(std::string_view mission);

// The ids of the human side's settlements and towns, in list order.
std::vector<ObjectId> human_start_sites(const Scene& scene);

struct StartTown {
    bool placed = false;
    ObjectId site = no_object;
};

StartTown ensure_start_town(Scene& scene, const GameData& data, SpriteTables& sprites);
std::optional<std::size_t> first_ship_of(const std::vector<Object>& objects,
                                         std::optional<Side> side);

} // namespace saltmarch
