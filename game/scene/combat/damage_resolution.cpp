/*
 * Turns points of damage into new unit conditions, and the figures of two ships into ram damage.
 * For units, weight_of turns a condition into points, the loss is taken off, and the rest is
 * divided by unit_weight to give a condition again, rounding down both ways. spread_blow leaves
 * the units it empties in their lists, while kill_units erases them. ram_impact expects the angle
 * class that ram_angle_class yields; ram_advantage works that class out itself and reads neither
 * ship's speed.
 */
#include "game/scene/combat/damage_resolution.hpp"

#include "game/scene/geometry.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

// One unit in the shuffled order: category and place lead back to its entry in the lists, weight
// is what the blow leaves of it. used matters only while the slots are filled; hit marks the units
// whose condition is written back.
struct Slot {
    std::uint32_t category = 0;
    std::size_t place = 0;
    std::uint32_t weight = 0;
    bool used = false;
    bool hit = false;
};

std::uint32_t weight_of(std::uint32_t category, std::uint8_t condition) {
    return unit_weight[category] * condition / 100U;
}

// Kind and level are each held at 2 so that the index stays within the nine entries: kind 1, level
// 2 reads entry 5, 145; kind 4, level 0 reads entry 6, 160.
std::uint32_t kind_factor(const RamRecord& r) {
    return ram_kind_factor[3U * std::min<std::uint32_t>(r.ram_kind, 2) +
                           std::min<std::uint32_t>(r.ram_level, 2)];
}

// Signed 32-bit arithmetic that wraps, as the valuation's figures overflow on
// purpose for fast ships: computed through unsigned 32-bit.
std::int32_t wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
std::int32_t mul32(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace

std::uint32_t ram_angle_class(std::uint8_t rammer_heading, std::uint8_t target_heading) {
    // Opposite headings are 4 apart in a ring of 8, which flips bit 2 alone: 1 and 5 give 4, so
    // class 2.
    const std::uint32_t x = (std::uint32_t{rammer_heading} ^ target_heading) & 7U;
    return x == 0 ? 1 : x == 4 ? 2 : 0;
}

bool spread_blow(ConditionLists& lists, std::uint32_t first, std::uint32_t end,
                 std::uint32_t points, bool non_lethal, RngState& rng) {
    end = std::min<std::uint32_t>(end, 9);
    if (first >= end) return false;
    std::size_t n = 0;
    for (std::uint32_t k = first; k < end; ++k)
        n += lists[k].size();
    if (n == 0) return false;

    std::vector<Slot> slots(n);
    std::uint64_t total = 0;
    for (std::uint32_t k = first; k < end; ++k) {
        for (std::size_t i = 0; i < lists[k].size(); ++i) {
            // Each unit takes a drawn slot or the next free one after it, wrapping round; with as
            // many slots as units the search ends. One draw is spent per unit.
            std::size_t p = draw(rng) % n;
            while (slots[p].used)
                p = (p + 1) % n;
            const std::uint32_t w = weight_of(k, lists[k][i]);
            slots[p] = {k, i, w, true, false};
            total += w;
        }
    }
    if (total == 0) return false;

    // h is below total, so the running sum reaches it before f gets to n. A total of 0 is turned
    // away above because the remainder would divide by zero.
    const std::uint64_t h = draw(rng) % total;
    std::size_t f = 0;
    std::uint64_t running = 0;
    for (; f < n; ++f) {
        running += slots[f].weight;
        if (running >= h) break;
    }

    Slot& hit = slots[f];
    if (points <= hit.weight) {
        hit.weight -= points;
        hit.hit = true;
    } else {
        std::uint32_t excess = points - hit.weight;
        hit.weight = 0;
        std::size_t dead = 1;
        // The excess empties slot after slot until one can hold the rest. If the blow outweighs
        // all units together, the last one reached is not marked and keeps its old condition; so
        // does a lone unit.
        if (n > 1) {
            hit.hit = true;
            for (std::size_t s = (f + 1) % n;; s = (s + 1) % n) {
                Slot& slot = slots[s];
                if (excess <= slot.weight) {
                    slot.weight -= excess;
                    slot.hit = true;
                    break;
                }
                excess -= slot.weight;
                slot.weight = 0;
                if (++dead == n) break;
                slot.hit = true;
            }
        }
    }

    bool destroyed = false;
    for (const Slot& slot : slots) {
        if (!slot.hit) continue;
        // A category 0 unit at 100 that loses 1000 points has 1860 left, and 186000 / 2860 gives
        // 65. non_lethal lifts only a 0, to 10.
        std::uint32_t condition = slot.weight * 100U / unit_weight[slot.category];
        if (condition == 0 && non_lethal) condition = 10;
        lists[slot.category][slot.place] = static_cast<std::uint8_t>(std::min(condition, 255U));
        if (condition == 0) destroyed = true;
    }
    return destroyed;
}

bool kill_units(ConditionLists& lists, std::uint32_t first, std::uint32_t end, std::uint32_t points,
                RngState& rng) {
    end = std::min<std::uint32_t>(end, 9);
    if (first >= end) return false;
    std::uint64_t c = 0;
    for (std::uint32_t k = first; k < end; ++k)
        for (std::uint8_t condition : lists[k])
            c += weight_of(k, condition);
    if (c == 0) return false;
    std::uint64_t d = std::min<std::uint64_t>(points, c);
    bool removed = false;

    for (int pass = 0; pass < 1000; ++pass) {
        // The offset e leaves room for d points after it, so the losses start at a random place. c
        // is not lowered as units go, so in a later pass e can lie beyond all that is left; that
        // pass changes nothing and the next one draws again.
        const std::uint64_t e = c > d ? draw(rng) % (c - d) : 0;
        std::size_t longest = 0;
        for (std::uint32_t k = first; k < end; ++k)
            longest = std::max(longest, lists[k].size());
        if (longest == 0) break;
        std::uint64_t s = 0;
        bool started = false;
        for (std::size_t i = 0; i < longest; ++i) {
            for (std::uint32_t k = first; k < end; ++k) {
                auto& list = lists[k];
                if (i >= list.size()) continue;
                const std::uint64_t r = weight_of(k, list[i]);
                if (!started) {
                    if (s + r < e) {
                        s += r;
                        if (d == 0) return removed;
                        continue;
                    }
                    started = true;
                }
                if (d >= r) {
                    // The next unit slides into place i and is passed by until the outer loop
                    // comes round. With two full category 0 units and 3000 points, the first pass
                    // removes one and leaves d at 140; the other ends at 2720 * 100 / 2860 = 95.
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    removed = true;
                    d -= r;
                    if (d == 0) return removed;
                } else {
                    const std::uint64_t condition = (r - d) * 100U / unit_weight[k];
                    if (condition == 0) {
                        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                        removed = true;
                    } else {
                        list[i] = static_cast<std::uint8_t>(condition);
                    }
                    return removed;
                }
            }
        }
    }
    return removed;
}

std::pair<float, float> ram_impact(const RamRecord& rammer, const RamRecord& target,
                                   std::uint32_t angle_class) {
    const auto [ax, ay] = heading_steps[rammer.heading & 7U];
    const auto [bx, by] = heading_steps[target.heading & 7U];
    const std::int64_t va = saturating_cast<std::int32_t>(rammer.speed * 240.0F);
    const std::int64_t vb = saturating_cast<std::int32_t>(target.speed * 240.0F);
    const std::int64_t dy = std::llabs((ay * va - by * vb) * 707 / 1000);
    const std::int64_t dx = std::llabs((ax * va - bx * vb) * 707 / 1000);
    const std::int64_t rel = (std::min(dx, dy) + 2 * std::max(dx, dy)) / 4;
    // The division drops fractions: at speed level 0 a rel under 600 gives an impact of 0, and so
    // neither damage nor recoil.
    const std::int64_t impact =
        rel * 100 / speed_divisor[std::min<std::uint32_t>(rammer.speed_level, 2)];
    const std::int64_t ha = std::int64_t{ship_class_table[rammer.ship_class % 12].hull} * 650;
    const std::int64_t hb = std::int64_t{ship_class_table[target.ship_class % 12].hull} * 650;
    const std::size_t k = std::min<std::uint32_t>(angle_class, 2);
    const std::int64_t to_target =
        std::min<std::int64_t>(impact * (ha * forward_share[k] / 100), 500000);
    const std::int64_t to_rammer =
        std::min<std::int64_t>(impact * (hb * return_share[k] / 100), 500000);
    const std::uint32_t sa = class_ram_strength[rammer.ship_class % 12];
    const std::uint32_t sb = class_ram_strength[target.ship_class % 12];
    // Multiplying before dividing keeps small ratios above 0. For kind 0, level 0 rams, class 5
    // against class 0 gets 100 * 140 / 10 = 1400 one way and 100 * 10 / 140 = 7 the other.
    const std::uint32_t ft = kind_factor(rammer) * sa / sb;
    const std::uint32_t fr = kind_factor(target) * sb / sa;
    const std::int64_t damage = to_target * std::int64_t{ft} / 2500;
    const std::int64_t recoil = to_rammer * std::int64_t{fr} / 2500;
    return {static_cast<float>(damage) / 15.0F, static_cast<float>(recoil) / 15.0F};
}

std::int32_t ram_advantage(const RamRecord& chooser, const RamRecord& candidate, std::int32_t way) {
    const std::size_t k =
        std::min<std::uint32_t>(ram_angle_class(chooser.heading, candidate.heading), 2);
    const auto sa = static_cast<std::int32_t>(class_ram_strength[chooser.ship_class % 12]);
    const auto sb = static_cast<std::int32_t>(class_ram_strength[candidate.ship_class % 12]);
    const auto share_back = static_cast<std::int32_t>(return_share[k]);
    const auto share_fwd = static_cast<std::int32_t>(forward_share[k]);
    const auto hull_a = static_cast<std::int32_t>(ship_class_table[chooser.ship_class % 12].hull);
    const auto hull_b = static_cast<std::int32_t>(ship_class_table[candidate.ship_class % 12].hull);
    const auto factor_a = static_cast<std::int32_t>(kind_factor(chooser));
    const auto factor_b = static_cast<std::int32_t>(kind_factor(candidate));

    const std::int32_t back_inner =
        trunc_div(mul32(mul32(mul32(share_back, way), 650), hull_b), 100);
    const std::int32_t back = trunc_div(mul32(mul32(factor_b, sb), back_inner), sa);
    if (chooser.ship_class == 5 && candidate.ship_class == 10) return 200;
    const std::int32_t back_unit = back / 2500;
    // With no recoil to compare against, the candidate gets the top worth, and the division below
    // never meets a zero.
    if (back_unit == 0) return 200;
    const std::int32_t forward_inner =
        trunc_div(mul32(mul32(mul32(way, 650), share_fwd), hull_a), 100);
    // sa / sb is a whole-number quotient, so a chooser with less ram strength than the candidate
    // gets a forward figure of 0.
    const std::int32_t forward = mul32(mul32(sa / sb, factor_a), forward_inner) / 2500;
    return std::min(trunc_div(mul32(forward, 100), back_unit), 200);
}

} // namespace saltmarch
