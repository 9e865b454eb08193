#pragma once
// Object animations by name: sequences and composites from the objects
// archive resolved into frames of shared pictures, through caches that the
// application keeps beyond one scene. Errors are never cached.

#include "formats/anim.hpp"
#include "formats/bytes.hpp"
#include "game/assets/image.hpp"
#include "game/assets/loaded_animations.hpp"
#include "game/scene/object.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;

Expected<std::shared_ptr<const std::vector<std::string>>>
resolve_sequence(const GameData& data, SpriteTables& sprites, const std::string& name);
// None when the archive has no such composite.
Expected<std::shared_ptr<const CompositeImage>>
resolve_composite(const GameData& data, SpriteTables& sprites, const std::string& name);

Expected<std::vector<Frame>> load_animation(const GameData& data, SpriteTables& sprites,
                                            const std::string& name);

// Every entry of the objects archive in the tick's families of names, and
// every set of hit masks; the one the caches kept when they keep one.
std::shared_ptr<const LoadedAnimations> load_tick_animations(const GameData& data,
                                                             SpriteTables& sprites);
// The scene's table; an empty one for a scene made without the game data.
const LoadedAnimations& tick_animations(const Scene& scene);
// As the loaders of the same name, from the table: a name it does not hold
// is one the archive does not hold.
Expected<std::vector<Frame>> load_animation(const LoadedAnimations& table, const std::string& name);
// The frames the table keeps for the sequence, read in place, or none when
// it keeps none under the name (in capitals): load_animation's answer
// without its copy, for a caller that wants a frame or two of a long set.
const std::vector<Frame>* kept_animation(const LoadedAnimations& table, std::string_view name);
Expected<std::vector<Frame>> load_composite_layer(const LoadedAnimations& table,
                                                  const std::string& name, std::uint32_t position);
Expected<std::vector<Frame>> load_composite_masked(const LoadedAnimations& table,
                                                   const std::string& name, std::uint32_t mask);
Expected<std::vector<Frame>> load_frames(const LoadedAnimations& table, const std::string& name);
Expected<std::vector<Frame>> load_ship_frames(const LoadedAnimations& table,
                                              std::uint32_t ship_class, std::uint32_t nation,
                                              std::uint32_t player, std::uint32_t flags);
Expected<std::vector<Frame>> load_ship_animation(const LoadedAnimations& table,
                                                 std::uint32_t ship_class, std::uint32_t n,
                                                 bool alternative);
Expected<std::vector<Frame>> load_flyer_frames(const LoadedAnimations& table,
                                               const std::string& name);
std::vector<Frame> treasure_sprite(const LoadedAnimations& table, std::uint32_t variant,
                                   std::uint8_t flag);
// The first part's picture of each frame of a flag's composite; none when
// the archive has no such composite.
Expected<std::optional<std::vector<SharedImage>>>
load_flag_pictures(const GameData& data, SpriteTables& sprites, const std::string& name);
Expected<std::optional<std::vector<SharedImage>>> load_flag_pictures(const LoadedAnimations& table,
                                                                     const std::string& name);
// A mask of the objects archive; none when it has none or it does not decode.
std::optional<MaskImage> loaded_mask(const LoadedAnimations& table, std::string_view name);
// A set of hit masks; null when there is none.
FrameSet find_frame_set(const LoadedAnimations& table, std::string_view name);
Expected<std::vector<Frame>> load_sprite(const GameData& data, SpriteTables& sprites,
                                         const std::string& name, bool a, std::uint8_t b,
                                         std::uint8_t c);
Expected<std::vector<Frame>> load_frames(const GameData& data, SpriteTables& sprites,
                                         const std::string& name);
Expected<std::vector<Frame>> load_ship_frames(const GameData& data, SpriteTables& sprites,
                                              std::uint32_t ship_class, std::uint32_t nation,
                                              std::uint32_t player, std::uint32_t flags);
Expected<std::vector<Frame>> load_ship_animation(const GameData& data, SpriteTables& sprites,
                                                 std::uint32_t ship_class, std::uint32_t n,
                                                 bool alternative);
Expected<std::vector<Frame>> load_composite_layer(const GameData& data, SpriteTables& sprites,
                                                  const std::string& name, std::uint32_t position);
Expected<std::vector<Frame>> load_composite_masked(const GameData& data, SpriteTables& sprites,
                                                   const std::string& name, std::uint32_t mask);
Expected<std::vector<Frame>> load_flyer_frames(const GameData& data, SpriteTables& sprites,
                                               const std::string& name);
// A load error gives an empty list.
std::vector<Frame> treasure_sprite(const GameData& data, SpriteTables& sprites,
                                   std::uint32_t variant, std::uint8_t flag);
// One animation per number of "FISH_{prefix}{n}", "SHEEP_{prefix}{n}" or
// "SLIGHT{n}"; a load error gives an empty one.
enum class NumberedFamily : std::uint8_t { Fish, Sheep, Light };
std::vector<std::vector<Frame>> numbered_animations(const GameData& data, SpriteTables& sprites,
                                                    NumberedFamily family,
                                                    const std::vector<std::uint32_t>& numbers,
                                                    std::uint32_t prefix);

// The layer mask of a ship's composite for its flag word (alternative bit,
// hull stage, ram, armour).
std::uint32_t ship_layer_mask(std::uint32_t flags);
// The ship's composite name: "SHIP_" + class letter + nation twice + player + "0".
std::string ship_sprite_name(std::uint32_t ship_class, std::uint32_t nation, std::uint32_t player);
std::string walker_sprite_name(std::uint32_t type, std::uint8_t state, std::uint32_t direction);
// Moves every part so the picture's anchor lies on the object; returns the
// anchor's x.
std::int32_t anchor_walker_frames(std::uint32_t type, std::vector<Frame>& frames);
std::string flyer_sprite_name(std::uint32_t type);
// The sprite prefix of a building type 50 to 65 ("TSPR_", "FORTSPR_", ...).
std::optional<std::string_view> building_sprite_prefix(std::uint32_t type);
std::optional<std::string> building_sprite(std::uint32_t type, std::uint32_t nation,
                                           std::uint32_t level, std::uint32_t mode,
                                           std::uint32_t stage);
std::string_view treasure_name(std::uint8_t kind);
// The drawing order of a composite frame's parts: negative numbers first by
// magnitude, then 0 and up; equal numbers keep their stored order. Returns
// the stored positions in drawing order.
std::vector<std::size_t> drawing_order(std::span<const CompositeCell> cells);

} // namespace saltmarch
