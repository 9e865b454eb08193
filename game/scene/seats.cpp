/*
 * Switches the scene between playing seats, whose state is live in the scene while they act and
 * parked in their seat otherwise. Amber and fish travel separately, through a purse map keyed by
 * side. A view is a temporary switch that remembers the turn seat and its purse entry; the
 * functions that change seat or side end it before they do their own work.
 */
#include "game/scene/seats.hpp"

#include "game/scene/sight.hpp"

#include <utility>

namespace saltmarch {

namespace {

Side side_of(const MissionDescriptor& descriptor) {
    return {descriptor.nation, descriptor.player};
}

void store_purse(Scene& scene, Side side) {
    scene.sides.purses[side] = {scene.sides.amber, scene.sides.fish};
}

// The map entry stays behind and goes stale while the side spends from the live amount, until
// store_purse overwrites it.
void take_purse(Scene& scene, Side side, Purse otherwise) {
    auto found = scene.sides.purses.find(side);
    auto [amber, fish] = found != scene.sides.purses.end() ? found->second : otherwise;
    scene.sides.amber = amber;
    scene.sides.fish = fish;
}

// The turn seat takes its own state and purse back, and the purse map its
// entry as it was before the view.
void end_view(Scene& scene) {
    auto& sides = scene.sides;
    if (!sides.view) return;
    SeatView view = *sides.view;
    sides.view.reset();
    if (view.seat >= sides.seats.size()) return;
    // Parks the viewed state before fetching the turn seat's. The viewed side's live amber and
    // fish are not stored, so changes to them during the view are dropped.
    swap_seat_state(scene, sides.acting_seat);
    swap_seat_state(scene, view.seat);
    const MissionDescriptor& turn = sides.seats[view.seat].descriptor;
    Side side = side_of(turn);
    // Must come before the entry is restored: switch_seat stored the turn side's live amount there
    // when the view began.
    take_purse(scene, side, {0, 0});
    if (view.entry)
        sides.purses[side] = *view.entry;
    else
        sides.purses.erase(side);
    sides.human = turn;
    sides.acting_seat = view.seat;
}

} // namespace

void set_seats(Scene& scene, const std::vector<MissionDescriptor>& descriptors) {
    // Needs the old seats, so it runs before they are cleared.
    end_view(scene);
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
    Side side = side_of(first);
    // When the scene already acts for the first seat's side, its live amber and fish stay and the
    // descriptor's amounts are ignored.
    if (scene.has_human() && scene.human_side() != side) {
        store_purse(scene, scene.human_side());
        take_purse(scene, side, {first.amber, first.fish});
    }
    sides.human = first;
}

std::uint64_t owner_seat(const Scene& scene, std::optional<Side> owner) {
    const auto& sides = scene.sides;
    if (!owner || scene.is_human(owner)) return sides.acting_seat;
    for (std::size_t seat = 0; seat < sides.seats.size(); ++seat)
        if (side_of(sides.seats[seat].descriptor) == *owner) return seat;
    return sides.acting_seat;
}

// Its own inverse: one call parks the live state and a second brings it back. An index past the
// end does nothing.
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
    end_view(scene);
    auto& sides = scene.sides;
    if (seat == sides.acting_seat || seat >= sides.seats.size()) return;
    if (sides.acting_seat < sides.seats.size())
        store_purse(scene, side_of(sides.seats[sides.acting_seat].descriptor));
    // The order matters: the first swap puts the live state into its own seat, the second loads
    // the new one. Reversed, the two seats would end up with each other's state.
    swap_seat_state(scene, sides.acting_seat);
    swap_seat_state(scene, seat);
    const MissionDescriptor& next = sides.seats[seat].descriptor;
    take_purse(scene, side_of(next), {0, 0});
    sides.human = next;
    sides.acting_seat = seat;
}

void view_seat(Scene& scene, std::size_t seat) {
    auto& sides = scene.sides;
    if (seat >= sides.seats.size()) return;
    end_view(scene);
    // Checked after end_view, which may have changed the acting seat; asking for the turn seat
    // therefore just ends the view.
    if (seat == sides.acting_seat || sides.acting_seat >= sides.seats.size()) return;
    Side turn = side_of(sides.seats[sides.acting_seat].descriptor);
    // Copied before switch_seat overwrites this entry with the live purse.
    auto found = sides.purses.find(turn);
    SeatView view{sides.acting_seat,
                  found != sides.purses.end() ? std::optional<Purse>{found->second} : std::nullopt};
    switch_seat(scene, seat);
    // Set last, because switch_seat calls end_view and would use up a view already recorded.
    sides.view = view;
}

void update_every_sight(Scene& scene) {
    auto& sides = scene.sides;
    for (std::size_t i = 0; i < sides.seats.size(); ++i) {
        if (i == sides.acting_seat) continue;
        Seat& seat = sides.seats[i];
        MissionDescriptor acting = sides.human;
        // Lends the scene this seat's side and sight for one update, then takes both back. The
        // acting seat's sight is already live, so it is skipped here and updated after the loop.
        sides.human = seat.descriptor;
        std::swap(scene.map.sight, seat.sight);
        update_sight(scene);
        std::swap(scene.map.sight, seat.sight);
        sides.human = std::move(acting);
    }
    update_sight(scene);
}

void play_as_side(Scene& scene, const MissionDescriptor& descriptor) {
    end_view(scene);
    Side side = side_of(descriptor);
    if (scene.has_human()) {
        if (scene.human_side() == side) return;
        store_purse(scene, scene.human_side());
    }
    // The descriptor's amounts count only for a side with no purse stored yet.
    take_purse(scene, side, {descriptor.amber, descriptor.fish});
    scene.sides.human = descriptor;
    scene.sides.human.state = 0;
    update_sight(scene);
}

} // namespace saltmarch
