/*
 * Copies the keys of the scene's tables into vectors of their own, so that a caller may add or
 * erase entries while working through the copy. The second half sorts out who plays: the human
 * side, the seats' sides and, by leaving those and the switched-off sides out, the purse holders
 * that remain. Each call builds its list anew from the scene and changes nothing in it.
 */
#include "game/scene/key_lists.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

Side seat_side(const Seat& seat) {
    return {seat.descriptor.nation, seat.descriptor.player};
}

bool switched_off(const Scene& scene, Side side) {
    // Without a computers record no side counts as switched off.
    const auto& computers = scene.computer.computers;
    return computers &&
           std::find(computers->off.begin(), computers->off.end(), side) != computers->off.end();
}

} // namespace

std::vector<ObjectId> stock_condition_sites(const Scene& scene) {
    return keys_of(scene.economy.stock_conditions);
}
std::vector<ObjectId> house_fade_ids(const Scene& scene) {
    return keys_of(scene.script.house_fades);
}
std::vector<ObjectId> castle_ids(const Scene& scene) {
    return keys_of(scene.combat.castles);
}
std::vector<ObjectId> chest_ids(const Scene& scene) {
    return keys_of(scene.combat.chests);
}
std::vector<ObjectId> lair_ids(const Scene& scene) {
    return keys_of(scene.combat.lairs);
}

std::vector<ObjectId> pending_building_ids(const Scene& scene) {
    const auto& pending = scene.economy.towns.pending;
    return {pending.begin(), pending.end()};
}

std::vector<Side> seat_sides(const Scene& scene) {
    // A human side hides the other seats here, which is why unseated_purse_sides gathers the seats
    // itself instead of calling this.
    if (scene.has_human()) return {scene.human_side()};
    std::vector<Side> sides;
    for (const Seat& seat : scene.sides.seats)
        sides.push_back(seat_side(seat));
    return sides;
}

bool side_has_seat(const Scene& scene, Side side) {
    if (scene.is_human(side)) return true;
    std::vector<Side> seated = seat_sides(scene);
    return std::find(seated.begin(), seated.end(), side) != seated.end();
}

std::vector<Side> unseated_purse_sides(const Scene& scene) {
    // Every seat counts, also beside a human side: a seat's side played by
    // its peer must not become a computer on this machine only.
    std::vector<Side> seated;
    if (scene.has_human()) seated.push_back(scene.human_side());
    for (const Seat& seat : scene.sides.seats)
        seated.push_back(seat_side(seat));
    std::vector<Side> sides;
    // The purses are walked in their table's order, and the result keeps it.
    for (const auto& [side, purse] : scene.sides.purses) {
        if (std::find(seated.begin(), seated.end(), side) != seated.end()) continue;
        if (switched_off(scene, side)) continue;
        sides.push_back(side);
    }
    return sides;
}

} // namespace saltmarch
