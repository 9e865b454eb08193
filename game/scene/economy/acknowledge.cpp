/*
 * Picks a spoken reply for a building and queues it as a sound event at the building's position.
 * Both entry points look the object up by id, take the list for its owner's nation and pass it to
 * queue_acknowledgement, which draws a name and queues it. An unknown id, a missing owner or an
 * empty list ends in silence without a draw.
 */
#include "game/scene/economy/acknowledge.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/seats.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace saltmarch {

namespace {

// Order matters, because the draw is an index: a pick of 2 plays re_o6a here but re_o5a from
// settlement_persian.
constexpr std::array<std::string_view, 4> settlement_greek{"re_o2a", "re_o4a", "re_o6a", "re_o5a"};
constexpr std::array<std::string_view, 4> settlement_persian{"re_o2a", "re_o4a", "re_o5a",
                                                             "re_o6a"};
constexpr std::array<std::string_view, 4> workshop_names{"re_o2a", "re_o4a", "re_o5a", "re_o6a"};
constexpr std::array<std::string_view, 3> sage_names{"re_o2a", "re_o4a", "re_o6a"};

} // namespace

std::span<const std::string_view> ack_names(AckList list, std::uint32_t nation) {
    std::uint32_t index = std::min<std::uint32_t>(nation, 3);
    if (index != 1 && index != 3) return {};
    switch (list) {
    case AckList::Settlement:
        return index == 1 ? std::span<const std::string_view>(settlement_greek)
                          : std::span<const std::string_view>(settlement_persian);
    case AckList::Workshop:
        return workshop_names;
    case AckList::SageSchool:
        return sage_names;
    }
    return {};
}

void queue_acknowledgement(Scene& scene, std::span<const std::string_view> names, Point at,
                           std::optional<Side> owner) {
    // Keeps names[pick] below from reading an empty list.
    if (names.empty()) return;
    std::size_t pick = 0;
    // A list of one leaves gull_rng untouched; an extra draw here would shift the values that its
    // later users get.
    if (names.size() > 1)
        pick = draw_below(scene.tick.gull_rng, static_cast<std::uint32_t>(names.size()));
    // The owner's player's own: the other machines do not play it.
    auto [x, y] = at;
    scene.tick.sound_events.push_back(
        SoundEvent{std::string(names[pick]), x, y, owner_seat(scene, owner)});
}

void building_ack_sound(Scene& scene, ObjectId id, AckList list) {
    const Object* o = object_by_id(scene.objects, id);
    if (o == nullptr || !o->owner) return;
    queue_acknowledgement(scene, ack_names(list, o->owner->nation), {o->x, o->y}, o->owner);
}

void settlement_ack_sound(Scene& scene, ObjectId id) {
    const Object* o = object_by_id(scene.objects, id);
    // Only the human side's settlements answer here, while building_ack_sound answers for
    // whichever side owns the building.
    if (o == nullptr || !is_settlement_object(*o) || !o->owner || !scene.is_human(o->owner)) return;
    const auto& sold = scene.economy.sold;
    if (std::find(sold.begin(), sold.end(), id) != sold.end()) return;
    queue_acknowledgement(scene, ack_names(AckList::Settlement, o->owner->nation), {o->x, o->y},
                          o->owner);
}

} // namespace saltmarch
