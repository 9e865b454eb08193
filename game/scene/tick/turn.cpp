#include "game/scene/turn.hpp"

#include "game/scene/orders/order_entry.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/tick/outcome.hpp"

#include <bit>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::uint64_t fnv_offset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnv_prime = 0x100000001b3ULL;

struct Fnv {
    std::uint64_t hash = fnv_offset;

    void byte(std::uint8_t b) { hash = (hash ^ b) * fnv_prime; }
    // Little-endian whatever the machine.
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(value >> shift));
    }
    // A 32-bit value widened to 8 bytes with zeros above.
    void wide(std::uint32_t value) {
        u32(value);
        u32(0);
    }
};

// A seat index of the wire that no seat list can reach names no seat, so the
// previous seat keeps acting (on a 32-bit size_t it would otherwise wrap
// onto a real seat).
std::size_t seat_index(std::uint64_t seat) {
    return seat > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                          : static_cast<std::size_t>(seat);
}

} // namespace

std::uint64_t check_value(const Scene& scene) {
    Fnv fnv;
    for (const Object& object : scene.objects) {
        fnv.wide(object.id.value);
        fnv.wide(std::bit_cast<std::uint32_t>(object.x));
        fnv.wide(std::bit_cast<std::uint32_t>(object.y));
        fnv.wide(object.combat ? std::bit_cast<std::uint32_t>(object.combat->hull) : 0U);
    }
    fnv.wide(scene.sides.amber);
    fnv.wide(scene.sides.fish);
    // The purse map's fields go second key half first and fish before amber.
    for (const auto& [side, purse] : scene.sides.purses) {
        fnv.u32(side.player);
        fnv.u32(side.nation);
        fnv.u32(purse.fish);
        fnv.u32(purse.amber);
    }
    fnv.wide(scene.tick.rng.value);
    return fnv.hash;
}

TurnResult advance_turn(Scene& scene, std::span<const TurnItem> items, std::uint64_t local_seat,
                        std::uint32_t tick_count, float dt, const GameData& data,
                        SpriteTables& sprites) {
    TurnResult result;
    std::optional<Outcome> kept = scene.tick.outcome;
    scene.tick.outcome.reset();

    for (const TurnItem& item : items) {
        switch_seat(scene, seat_index(item.seat));
        Refusal refusal = apply_order(scene, item.order, data, sprites);
        if (refusal && item.seat == local_seat) result.refusals.push_back(std::move(*refusal));
    }
    switch_seat(scene, 0);

    std::size_t messages = scene.tick.messages.size();
    for (std::uint32_t i = 0; i < tick_count; ++i)
        scene_tick(scene, dt, data, sprites);
    // The ticks spoke for seat 0; another machine's player must not read them.
    if (local_seat != 0 && scene.tick.messages.size() > messages)
        scene.tick.messages.resize(messages);
    // Nor hear what was said to another seat's player, by the orders or the
    // ticks.
    std::erase_if(scene.tick.sound_events,
                  [&](const SoundEvent& sound) { return sound.seat && *sound.seat != local_seat; });

    result.check = check_value(scene);
    // The ticks read seat 0's sight, so it must not depend on which seat
    // this machine's player sits at: every machine updates every seat's.
    update_every_sight(scene);

    scene.tick.outcome.reset();
    view_seat(scene, seat_index(local_seat));
    update_sight(scene);
    scene.tick.outcome = kept ? kept : check_outcome(scene);
    return result;
}

} // namespace saltmarch
