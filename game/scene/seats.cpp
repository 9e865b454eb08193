#include "game/scene/seats.hpp"

#include "game/scene/sight.hpp"

#include <utility>

namespace saltmarch {

namespace {

SidePair side_of(const MissionDescriptor& descriptor) {
    return {descriptor.nation, descriptor.player};
}

void store_purse(Scene& scene, SidePair side) {
    scene.sides.purses[side] = {scene.sides.amber, scene.sides.fish};
}

void take_purse(Scene& scene, SidePair side, Purse otherwise) {
    auto found = scene.sides.purses.find(side);
    auto [amber, fish] = found != scene.sides.purses.end() ? found->second : otherwise;
    scene.sides.amber = amber;
    scene.sides.fish = fish;
}

} // namespace

void set_seats(Scene& scene, const std::vector<MissionDescriptor>& descriptors) {
    auto& sides = scene.sides;
    sides.seats.clear();
    for (const MissionDescriptor& descriptor : descriptors) {
        Seat seat{};
        seat.sight.assign(std::size_t{scene.width()} * scene.height(), 0);
        seat.descriptor = descriptor;
        seat.descriptor.state = 0;
        sides.seats.push_back(std::move(seat));
    }
    sides.acting_seat = 0;
    if (sides.seats.empty()) return;
    const MissionDescriptor& first = sides.seats.front().descriptor;
    SidePair side = side_of(first);
    if (scene.has_human() && scene.human_side() != side) {
        store_purse(scene, scene.human_side());
        take_purse(scene, side, {first.amber, first.fish});
    }
    sides.human = first;
}

std::uint64_t owner_seat(const Scene& scene, std::optional<SidePair> owner) {
    const auto& sides = scene.sides;
    if (!owner || scene.is_human(owner)) return sides.acting_seat;
    for (std::size_t seat = 0; seat < sides.seats.size(); ++seat)
        if (side_of(sides.seats[seat].descriptor) == *owner) return seat;
    return sides.acting_seat;
}

void swap_seat_state(Scene& scene, std::size_t index) {
    if (index >= scene.sides.seats.size()) return;
    Seat& seat = scene.sides.seats[index];
    std::swap(scene.sides.stats, seat.stats);
    std::swap(scene.mission.permits, seat.permits);
    std::swap(scene.combat.magic, seat.magic);
    std::swap(scene.map.sight, seat.sight);
    std::swap(scene.sides.flame, seat.flame);
    std::swap(scene.sides.default_arming, seat.default_arming);
}

void switch_seat(Scene& scene, std::size_t seat) {
    auto& sides = scene.sides;
    if (seat == sides.acting_seat || seat >= sides.seats.size()) return;
    if (sides.acting_seat < sides.seats.size())
        store_purse(scene, side_of(sides.seats[sides.acting_seat].descriptor));
    swap_seat_state(scene, sides.acting_seat);
    swap_seat_state(scene, seat);
    const MissionDescriptor& next = sides.seats[seat].descriptor;
    take_purse(scene, side_of(next), {0, 0});
    sides.human = next;
    sides.acting_seat = seat;
}

void play_as_side(Scene& scene, const MissionDescriptor& descriptor) {
    SidePair side = side_of(descriptor);
    if (scene.has_human()) {
        if (scene.human_side() == side) return;
        store_purse(scene, scene.human_side());
    }
    take_purse(scene, side, {descriptor.amber, descriptor.fish});
    scene.sides.human = descriptor;
    scene.sides.human.state = 0;
    update_sight(scene);
}

} // namespace saltmarch
