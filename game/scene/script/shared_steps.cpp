/*
 * Gives mission scripts ready-made steps and commands that act straight on the scene. A hold step
 * first targets everything, then keeps calling hold_at_partner, which gives the fleet a repair
 * order and queues one repair command per ship in the order outbox. The placing functions pack a
 * rectangle or caller's words into a record, pass it to place_record_object, and report failure as
 * an Added whose flag is false. Research grants write to the level table of a side, and the
 * volcano trigger keeps its random generator in the scene's combat state between eruptions.
 */
#include "game/scene/script/shared_steps.hpp"

#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/placing.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace saltmarch {

namespace {

constexpr std::uint32_t hold_state = 10;

// The partner is a template argument, so the lambda can use it without capturing anything. State 0
// moves on to state 10, which returns itself and so stays in force.
template <std::uint64_t Partner>
StepAction hold_step(std::uint32_t state) {
    if (state == 0) return {StepAction::TargetAll{hold_state}};
    if (state == hold_state)
        return {StepAction::Decide{[](Scene& scene, std::size_t fleet) {
            hold_at_partner(scene, fleet, Partner);
            return hold_state;
        }}};
    // Any other state is handed back as it was, so a fleet put into one from elsewhere stays
    // there; a missing fleet gives 0.
    return {StepAction::Decide{[](Scene& scene, std::size_t fleet) {
        const Fleet* f = brain_fleet(scene, fleet);
        return f != nullptr ? f->state : 0U;
    }}};
}

// Indexing creates default levels for a side that has no entry yet, so a grant also works for a
// side seen for the first time.
Levels& levels_of(Scene& scene, Side side) {
    return scene.sides.research_levels[side];
}

} // namespace

StepAction hold_step_0(std::uint32_t state) {
    return hold_step<0>(state);
}
StepAction hold_step_2(std::uint32_t state) {
    return hold_step<2>(state);
}
StepAction hold_step_3(std::uint32_t state) {
    return hold_step<3>(state);
}
StepAction hold_step_5(std::uint32_t state) {
    return hold_step<5>(state);
}
StepAction hold_step_7(std::uint32_t state) {
    return hold_step<7>(state);
}

StepAction wait_step(std::uint32_t) {
    return {StepAction::Wait{0, 1500}};
}

void hold_at_partner(Scene& scene, std::size_t i, std::uint64_t partner) {
    Fleet* fleet = brain_fleet(scene, i);
    // A standing repair order ends the call here, so the repeated turns of state 10 neither reset
    // the order nor queue the ships' commands again.
    if (fleet == nullptr || fleet->repair) return;
    set_brain_fleet_mode(scene, i, 130);
    end_gather_zone_of(scene, ZoneGroup{ZoneGroup::Brain{i}});
    // The pointer is fetched again after each call that takes the whole scene, rather than
    // trusting the one from before.
    fleet = brain_fleet(scene, i);
    fleet->repair = RepairOrder{};
    fleet->move_order.reset();
    // The first choice is made while the order still names step 0 of the
    // group; the fleet tick chooses again with the partner.
    pick_repair_dock(scene, i);
    fleet = brain_fleet(scene, i);
    // The partner goes in only after the first dock has been picked. It stays in the order even if
    // that pick found no dock and the function returns just below without commanding any ship.
    fleet->repair->yard = partner;
    const ObjectId dock = fleet->repair->dock;
    if (dock == no_object) return;
    const std::vector<ObjectId> ships = fleet->ships;
    for (ObjectId ship : ships)
        scene.orders.outbox.push_back(Order{Order::Repair{ship, dock}});
}

void grant_script_levels(Scene& scene, const std::vector<std::uint32_t>& sides, bool standard,
                         const std::vector<std::uint8_t>& specials) {
    for (std::uint32_t key : sides) {
        // A key splits back into nation and player: 9 gives nation 2, player 1.
        Levels& levels = levels_of(scene, {key / 4, key % 4});
        levels.weapons = std::max<std::uint8_t>(levels.weapons, 1);
        // Ram and armour are set outright, while the weapons level above is only raised to at
        // least 1.
        levels.ram = 2;
        levels.armour = 2;
        if (standard) {
            levels.arms = {2, 2, 2};
            levels.rate = {0, 1, 2};
            levels.reach = {2, 2, 2};
        }
        // Indices past the end of the special table are skipped, so a long list cannot write
        // outside it.
        for (std::uint8_t k : specials)
            if (k < levels.special.size()) levels.special[k] = 1;
    }
}

void raise_human_levels(Scene& scene, std::uint16_t rates, std::uint8_t armour) {
    if (!scene.has_human()) return;
    // For example, rates 0x0302 gives r1 = 2 and r2 = 3.
    const auto r1 = static_cast<std::uint8_t>(rates & 0xFFU);
    const auto r2 = static_cast<std::uint8_t>(rates >> 8);
    Levels& levels = levels_of(scene, scene.human_side());
    levels.weapons = std::max<std::uint8_t>(levels.weapons, 1);
    levels.ram = 2;
    levels.arms = {2, 2, 2};
    // Armour, the first two rates and the first two reaches only ever rise here, so research the
    // player already has is kept. Ram and arms are fixed at 2, and the third rate and reach are
    // left alone.
    levels.armour = std::max(levels.armour, armour);
    levels.rate[0] = std::max(levels.rate[0], r1);
    levels.rate[1] = std::max(levels.rate[1], r2);
    for (std::size_t k : {0U, 1U})
        if (levels.reach[k] < 2) levels.reach[k] = 2;
}

Added place_script_record(Scene& scene, std::uint32_t class_id, std::vector<std::uint32_t> words,
                          const GameData& data, SpriteTables& sprites) {
    // Read before placing, so a failed call can still return the id that was next in line, with
    // the flag false.
    const ObjectId id = next_object_id(scene.objects);
    auto placed = place_record_object(scene, class_id, std::move(words), data, sprites);
    if (!placed) {
        std::cerr << fmt::format("could not put a {}: {}\n", class_id, placed.error().display());
        return {false, id};
    }
    return *placed;
}

Added place_script_object(Scene& scene, std::uint32_t class_id, const CellRect& rect,
                          const GameData& data, SpriteTables& sprites) {
    const ObjectId id = next_object_id(scene.objects);
    // A rectangle that starts off the map (a map smaller than the mission's
    // own) places nothing rather than an object no cell holds.
    if (rect.x < 0 || rect.y < 0 || static_cast<std::uint32_t>(rect.x) >= scene.width() ||
        static_cast<std::uint32_t>(rect.y) >= scene.height())
        return {false, id};
    // Words 6 to 9 hold the rectangle for this kind of record; the owner words stay 0. Only the
    // rectangle's start was checked against the map, not its far edge.
    std::vector<std::uint32_t> words(10, 0);
    words[0] = class_id;
    words[6] = static_cast<std::uint32_t>(rect.x);
    words[7] = static_cast<std::uint32_t>(rect.y);
    words[8] = static_cast<std::uint32_t>(rect.w);
    words[9] = static_cast<std::uint32_t>(rect.h);
    auto placed = place_record_object(scene, class_id, std::move(words), data, sprites);
    if (!placed || !placed->added) return {false, id};
    // Class 400 needs its picture refreshed once it is in the list, and the refresh wants an
    // index, so the new id is looked up first.
    if (class_id == 400)
        if (auto index = find_object(scene.objects, placed->id))
            refresh_amber_picture(scene, *index, data, sprites);
    return *placed;
}

Added place_leviathan_zone(Scene& scene, const CellRect& rect, std::uint32_t parameter,
                           const GameData& data, SpriteTables& sprites) {
    // The rectangle sits at words 7, 8, 10 and 11 here, not at 6 to 9 as in place_script_object,
    // and its start is not checked against the map.
    std::vector<std::uint32_t> words(41, 0);
    words[0] = 402;
    words[1] = 2;
    words[4] = 1;
    words[5] = 100;
    words[6] = 100;
    words[7] = static_cast<std::uint32_t>(rect.x);
    words[8] = static_cast<std::uint32_t>(rect.y);
    words[10] = static_cast<std::uint32_t>(rect.w);
    words[11] = static_cast<std::uint32_t>(rect.h);
    words[13] = 8;
    words[39] = parameter;
    const ObjectId id = next_object_id(scene.objects);
    auto placed = place_record_object(scene, 402, std::move(words), data, sprites);
    if (!placed) {
        std::cerr << fmt::format("could not put a leviathan: {}\n", placed.error().display());
        return {false, id};
    }
    return *placed;
}

void set_off_volcano(Scene& scene, ObjectId id, std::uint32_t strength) {
    // The cap keeps the factors below positive: at 9 they are 1500 and 5, at 10 both would be 0,
    // and beyond that the unsigned subtraction would wrap.
    const std::uint32_t m = std::min<std::uint32_t>(strength, 9);
    auto [it, made] = scene.combat.volcanoes.try_emplace(id);
    Volcano& volcano = it->second;
    // Only a new entry is seeded, from the object's id; a later eruption of the same volcano
    // carries on from where its generator stopped.
    if (made) volcano.rng = RngState{wrapping_add(wrapping_mul(id.value, 1657483717U), 12345U)};
    volcano.n = strength;
    volcano.erupting = true;
    // The eruption's length from the first step, the volley's from the
    // second, where the generator is left.
    const std::uint32_t r1 = lcg_step(volcano.rng.value);
    // A random 80 to 100 percent of the base length: 1200 to 1500 ticks at strength 9, 12000 to
    // 15000 at strength 0.
    const std::uint32_t left = ((r1 >> 16) % 21 + 80) * (15000 - 1500 * m) / 100;
    volcano.rng = RngState{lcg_step(r1)};
    // By the same rule the volley lasts 4 to 5 ticks at strength 9 and 40 to 50 at strength 0.
    const std::uint32_t volley = ((volcano.rng.value >> 16) % 21 + 80) * (50 - 5 * m) / 100;
    volcano.left = seconds_of_ticks(left);
    volcano.volley = seconds_of_ticks(volley);
    volcano.frame = 0;
    volcano.clock = 0.0F;
    if (const Object* object = object_by_id(scene.objects, id))
        scene.tick.sound_events.push_back({"shum2", object->x, object->y});
}

std::optional<std::uint32_t> target_class_bit(std::uint32_t class_id, bool is_ship,
                                              std::uint8_t ship_class) {
    if (is_ship) {
        // Ships use bits 0 to 11 by ship class, and their class id is ignored; everything else
        // maps to bits 12 to 27.
        if (ship_class > 11) return std::nullopt;
        return 1U << ship_class;
    }
    struct Row {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t bit;
    };
    // Ranges include both ends, and several rows may share a bit: 53 and 64 both give bit 13.
    constexpr Row rows[] = {
        {50, 51, 12},   {52, 54, 13},   {63, 65, 13}, {57, 59, 14},   {55, 56, 15},
        {60, 60, 16},   {61, 62, 17},   {70, 70, 18}, {500, 500, 18}, {503, 503, 18},
        {71, 71, 19},   {501, 501, 19}, {72, 72, 20}, {502, 502, 20}, {507, 507, 21},
        {506, 506, 22}, {509, 509, 23}, {69, 69, 24}, {504, 504, 24}, {68, 68, 25},
        {505, 505, 25}, {66, 66, 26},   {67, 67, 27},
    };
    for (const Row& row : rows)
        if (class_id >= row.first && class_id <= row.last) return 1U << row.bit;
    return std::nullopt;
}

} // namespace saltmarch
