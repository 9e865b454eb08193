#pragma once
// Heroes' houses: which hero lives in a house, the voices a landing party
// hears there, the hero coming aboard and the house's picture once its hero
// has left.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct GameData;
struct SpriteTables;
struct LoadedAnimations;

// Heroes a ship of each class has room for.
std::uint8_t hero_capacity(std::uint8_t ship_class);

// The first and the second voice of each hero.
inline constexpr std::array<std::array<std::string_view, 2>, 9> hero_voices{{
    {"ja1", "ja4"},
    {"th4", "th1"},
    {"or3", "or1"},
    {"ze3", "ze1"},
    {"he2", "he4"},
    {"ar2", "ar4"},
    {"at1", "at4"},
    {"od5", "od1"},
    {"pe6", "pe1"},
}};

// The hero number a house's record names (word 22).
std::uint32_t house_hero_number(const Object& house);

// The ship is on a Take task that fetches a hero.
bool takes_hero(const std::vector<Object>& objects, std::size_t ship);
// Learns the house's hero into the task; true when the ship brings that
// hero's token.
bool house_hero(Scene& scene, std::size_t ship);
void hero_voice(Scene& scene, std::size_t ship, bool first);
void take_hero(Scene& scene, std::size_t ship, const GameData& data, SpriteTables& images);
void refresh_house_picture(std::vector<Object>& objects, std::size_t house, std::uint32_t variant,
                           const LoadedAnimations& animations);

} // namespace saltmarch
