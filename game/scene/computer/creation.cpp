/*
 * Sets up the computer players once per scene, and also picks the flotilla a new ship joins. For
 * each side handed to it, start_computer_players builds one record: difficulty and generator
 * first, then the shared flotillas, the bases with their own flotillas, and last the ships the
 * side already owns. The order matters, because ships are dealt against the wishes of flotillas
 * that must exist by then. Random choices here draw from the player's own generator, which is
 * seeded from the scene's, so an added or dropped draw shifts everything chosen after it.
 */
#include "game/scene/computer/creation.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/computer/base_sites.hpp"
#include "game/scene/computer/enemy.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

constexpr std::uint32_t settlement_type = 50;

// A building without a ship part answers with its own cell; everything else has its cell worked
// out from its position.
Cell stored_cell(const Object& object) {
    return is_building_like(object) && !object.ship ? object.cell : position_cell(object);
}

struct Wish {
    std::size_t flotilla = 0;
    std::uint8_t ship_class = 0;
    std::int32_t key = 0;
};

// Takes only the first choice of each wanted slot, and draws once per slot even when the slot is
// empty.
std::vector<Wish> first_wishes(Computer& computer) {
    std::vector<Wish> wishes;
    for (std::size_t f = 0; f < computer.flotillas.size(); ++f)
        for (const WishSlot& slot : ships_wanted(computer, computer.flotillas[f].role)) {
            // The step keeps the generator where every machine has it.
            draw(computer.rng);
            if (!slot.empty())
                wishes.push_back({f, slot.front().ship_class, wish_key(slot.front())});
        }
    // Highest key first. The sort must be stable so that equal keys keep flotilla and slot order
    // on every machine: keys 3, 7, 3 become 7, then the two 3s as they were found.
    std::stable_sort(wishes.begin(), wishes.end(),
                     [](const Wish& a, const Wish& b) { return a.key > b.key; });
    return wishes;
}

// A null site gives a base at cell -1, -1 that starts out founding. The base is stored before
// planning because the helpers reach it by index, and it gets its flotillas with or without a
// site.
void add_base(Scene& scene, Computer& computer, const Object* site) {
    ComputerBase base{};
    base.cell = Cell{-1, -1};
    if (site != nullptr) {
        base.site = site->id;
        base.cell = stored_cell(*site);
    }
    computer.bases.push_back(base);
    const std::size_t index = computer.bases.size() - 1;
    if (site != nullptr) {
        plan_base_site(scene, computer, index);
        refresh_base_rect(scene, computer, index);
    }
    for (const std::uint8_t role : base_roles)
        new_flotilla(computer, role, index);
}

} // namespace

Computer create_computer(Scene& scene, Side side) {
    Computer computer{};
    computer.owner = side;
    std::uint64_t level = 0;
    if (const auto& computers = scene.computer.computers) {
        level = computers->level;
        const auto entry = std::find_if(computers->levels.begin(), computers->levels.end(),
                                        [side](const auto& pair) { return pair.first == side; });
        if (entry != computers->levels.end()) level = entry->second;
    }
    // A side's own entry replaces the shared level, and anything above 2 counts as 2.
    computer.difficulty = std::min<std::uint64_t>(level, 2);
    RngState& scene_rng = scene.tick.rng;
    draw(scene_rng);
    const std::uint32_t s1 = scene_rng.value;
    draw(scene_rng);
    // Joins the high halves of two scene draws: 0x12345678 and 0x9ABCDEF0 give 0x12349ABC.
    computer.rng = RngState{(s1 & 0xFFFF0000U) | (scene_rng.value >> 16)};

    computer.manager = new_flotilla(computer, 0, 0);
    computer.forts = new_flotilla(computer, 1, 0);
    std::vector<const Object*> towns;
    std::vector<const Object*> settlements;
    for (const Object& object : scene.objects) {
        if (object.owner != std::optional<Side>{side} || !object.combat) continue;
        const std::optional<std::uint32_t> type = building_type(object);
        if (!type) continue;
        if (*type == type_number(BuildingType::Town))
            towns.push_back(&object);
        else if (*type >= 52 && *type <= 54)
            computer.flotillas[computer.forts].ships.push_back(object.id);
        else if (*type == settlement_type)
            settlements.push_back(&object);
    }
    // Towns go first, so they win when there are more sites than most_bases. The land fleet still
    // lists every site. These are pointers into scene.objects, which must not be resized or
    // reordered until the bases are added.
    std::vector<const Object*> sites = towns;
    sites.insert(sites.end(), settlements.begin(), settlements.end());
    for (const Object* site : sites)
        computer.land.members.push_back(site->id);
    // The list stands as made here; the fleet tick would put the base
    // sites in its place.
    computer.land.listed = true;
    computer.commander = new_flotilla(computer, 4, 0);
    new_flotilla(computer, 9, 0);
    computer.reserve = new_flotilla(computer, 10, 0);

    if (sites.empty()) add_base(scene, computer, nullptr);
    for (std::size_t k = 0; k < std::min(sites.size(), most_bases); ++k)
        add_base(scene, computer, sites[k]);

    std::vector<Wish> wishes = first_wishes(computer);
    std::vector<ObjectId> ships;
    for (const Object& object : scene.objects)
        if (object.owner == std::optional<Side>{side} && object.combat) {
            computer.known.push_back(object.id);
            if (object.ship) ships.push_back(object.id);
        }
    // Each ship, in object order, uses up the highest-keyed wish left for its class; without one
    // it falls back to flotilla_for_new_ship, and may end up in no flotilla.
    for (const ObjectId id : ships) {
        const std::uint8_t ship_class = object_by_id(scene.objects, id)->ship->kind;
        const auto wish = std::find_if(wishes.begin(), wishes.end(),
                                       [&](const Wish& w) { return w.ship_class == ship_class; });
        if (wish != wishes.end()) {
            // Copied out first, since erasing the wish invalidates the iterator.
            const std::size_t flotilla = wish->flotilla;
            wishes.erase(wish);
            add_flotilla_ship(computer, flotilla, id);
        } else if (const auto flotilla = flotilla_for_new_ship(computer, ship_class)) {
            add_flotilla_ship(computer, *flotilla, id);
        }
    }
    pick_enemy_side(scene, computer);
    return computer;
}

std::optional<std::size_t> flotilla_for_new_ship(Computer& computer, std::uint8_t ship_class) {
    static constexpr std::array<std::uint8_t, 2> gatherers{2, 3};
    static constexpr std::array<std::uint8_t, 2> strikers{7, 8};
    static constexpr std::array<std::uint8_t, 2> bombers{6, 9};
    const std::size_t n = computer.flotillas.size();
    if (ship_class >= 6) {
        // Skips the first two flotillas, which create_computer makes as manager and forts: with n
        // = 5 the result is 2 to 4.
        if (n >= 4) return draw(computer.rng) % (n - 2) + 2;
        if (n >= 1) return std::min<std::size_t>(n - 1, 2);
        return std::nullopt;
    }
    // Classes 2, 4 and 5 keep this default.
    std::span<const std::uint8_t> roles = strikers;
    if (ship_class <= 1) roles = gatherers;
    if (ship_class == 3) roles = bombers;
    const std::vector<std::size_t> found = flotillas_with_roles(computer, roles);
    if (found.empty()) return std::nullopt;
    // A single candidate costs no draw.
    if (found.size() == 1) return found.front();
    return found[draw(computer.rng) % found.size()];
}

std::vector<std::size_t> flotillas_with_roles(const Computer& computer,
                                              std::span<const std::uint8_t> roles) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i)
        if (std::find(roles.begin(), roles.end(), computer.flotillas[i].role) != roles.end())
            found.push_back(i);
    return found;
}

void start_computer_players(Scene& scene) {
    auto& computers = scene.computer.computers;
    if (!computers || !computers->on || computers->started) return;
    computers->started = true;
    for (const Side& side : unseated_purse_sides(scene))
        computers->players.push_back(create_computer(scene, side));
}

} // namespace saltmarch
