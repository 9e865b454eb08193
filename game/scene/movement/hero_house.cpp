/*
 * Carries a hero from a house onto the ship whose Take task visits it. The hero's number travels
 * in the task: house_hero writes it there, and hero_voice and take_hero do nothing until it is
 * set. Taking the hero records the house in the script's taken houses, so a later visit learns
 * 255, no hero. It also swaps the house's picture, starts its fade and spends the hero's token.
 */
#include "game/scene/movement/hero_house.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {
namespace {

bool is_house(const Object& object) {
    return std::holds_alternative<ObjectKind::HeroHouse>(object.kind.value);
}

} // namespace

// A class outside the table has no rooms, which makes take_hero return before it changes the ship
// or the house.
std::uint8_t hero_capacity(std::uint8_t ship_class) {
    return ship_class < ship_class_count
               ? static_cast<std::uint8_t>(ship_class_table[ship_class].hero_rooms)
               : 0;
}

std::uint32_t house_hero_number(const Object& house) {
    return house.word(22);
}

// True as soon as a number has been learned, including 255 for a house whose hero has left.
bool takes_hero(const std::vector<Object>& objects, std::size_t ship) {
    if (ship >= objects.size() || !objects[ship].ship) return false;
    const Task::Take* take = take_task(*objects[ship].ship);
    return take != nullptr && take->hero.has_value();
}

// The number is written to the task even when the result is false, so false can mean no hero or no
// token as well as a failed check. The house must stand on the second of the task's two landing
// cells.
bool house_hero(Scene& scene, std::size_t ship) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return false;
    Task::Take* take = take_task(*scene.objects[ship].ship);
    if (take == nullptr || !take->land) return false;
    const Object* house = object_by_id(scene.objects, take->target);
    if (house == nullptr || !is_house(*house) || house->cell != (*take->land)[1]) return false;
    const bool taken =
        std::any_of(scene.script.taken_houses.begin(), scene.script.taken_houses.end(),
                    [&](const auto& entry) { return entry.first == house->id; });
    // Capping at 254 keeps 255 for taken houses and stops large numbers from wrapping into a real
    // hero: 3 stays 3, while 255 and 300 both become 254.
    const std::uint32_t number = house_hero_number(*house);
    // A number beyond a byte names no hero either; 255 is the house without one.
    const std::uint8_t h =
        taken ? 255 : static_cast<std::uint8_t>(std::min<std::uint32_t>(number, 254));
    take->hero = h;
    if (h == 255) return false;
    const Ship& s = *scene.objects[ship].ship;
    // A hero's token is the treasure of kind 18 plus the hero's number, so hero 3 needs kind 21.
    // The unsigned sum does not wrap at a byte.
    return std::any_of(s.treasures.begin(), s.treasures.end(),
                       [&](const Treasure& t) { return t.kind == 18U + h; });
}

void hero_voice(Scene& scene, std::size_t ship, bool first) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return;
    const Object& object = scene.objects[ship];
    const Task::Take* take = take_task(*object.ship);
    // The table has nine rows, so 254 and 255 stay silent here. For hero 1 the first voice is
    // "th4" and the second "th1".
    if (take == nullptr || !take->hero || *take->hero >= hero_voices.size()) return;
    if (!scene.is_human(object.owner)) return;
    queue_sound(scene, hero_voices[*take->hero][first ? 0 : 1], Point{object.x, object.y});
}

void take_hero(Scene& scene, std::size_t ship, const GameData&, SpriteTables&) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return;
    Object& object = scene.objects[ship];
    Ship& s = *object.ship;
    const Task::Take* take = take_task(s);
    if (take == nullptr || !take->hero) return;
    // With no free room the call leaves the task, the house and the token untouched.
    if (s.heroes.size() >= hero_capacity(s.kind)) return;
    // Copied out because the task, the ship and the object are reached through references that may
    // not outlive the hook called further down.
    const std::uint8_t hero = *take->hero;
    const ObjectId target = take->target;
    const std::optional<Side> owner = object.owner;
    add_hero(s, hero);
    // If the house is gone the hero still comes aboard; only the house's own records are skipped.
    if (const auto house = find_object(scene.objects, target)) {
        auto& taken = scene.script.taken_houses;
        // Removing an older entry first keeps one entry per house, with the latest tick.
        std::erase_if(taken, [&](const auto& entry) { return entry.first == target; });
        taken.emplace_back(target, scene.tick.ticks);
        std::uint32_t f = 0;
        // The fade starts from the frame the standing house had reached, and the standing entry is
        // removed so that the fade alone holds the frame.
        if (auto it = scene.economy.standing_frames.find(target);
            it != scene.economy.standing_frames.end()) {
            f = it->second.frame;
            scene.economy.standing_frames.erase(it);
        }
        refresh_house_picture(scene.objects, *house, house_picture_variant(HousePhase::HeroGone),
                              tick_animations(scene));
        // Counted after the picture is replaced, since the fade runs over the new frames. A house
        // at frame 7 whose new picture has 5 frames starts again at 0, as it does when there are
        // none.
        const auto n = static_cast<std::uint32_t>(
            std::min<std::size_t>(scene.objects[*house].frames.size(), UINT32_MAX));
        if (f >= n) f = 0;
        scene.script.house_fades[target] = HouseFade{.state = HousePhase::HeroGone,
                                                     .frame = f,
                                                     .frames = n,
                                                     .shown = f,
                                                     .started = false,
                                                     .wait = 0};
    }
    const ObjectId id = object.id;
    // The hook may be unset. When it runs, the hero is already aboard and the house marked as
    // taken, but the token is still in the cargo.
    if (auto hero_joined = mission_hooks(scene).hero_joined) hero_joined(scene, owner, true, hero);
    // The story's answer may change the object list: the ship is found again.
    Object* again = object_by_id(scene.objects, id);
    if (again == nullptr || !again->ship) return;
    Ship& after = *again->ship;
    // One matching token is removed, the first found; a ship without one keeps its hero all the
    // same.
    const auto token = std::find_if(after.treasures.begin(), after.treasures.end(),
                                    [&](const Treasure& t) { return t.kind == 18U + hero; });
    if (token != after.treasures.end())
        remove_cargo(after, static_cast<std::size_t>(token - after.treasures.begin()));
}

// Hero numbers above 8 use the picture of 8. Hero 3 with variant 1 loads "HHOUSE3SPR_013". If
// loading fails or gives no frames, the house keeps the picture it had.
void refresh_house_picture(std::vector<Object>& objects, std::size_t house, std::uint32_t variant,
                           const LoadedAnimations& animations) {
    if (house >= objects.size()) return;
    Object& h = objects[house];
    const std::uint32_t hero = std::min<std::uint32_t>(house_hero_number(h), 8);
    auto frames = load_frames(animations, fmt::format("HHOUSE{}SPR_0{}3", hero, variant));
    if (!frames || frames->empty()) return;
    h.frames = std::move(*frames);
}

} // namespace saltmarch
