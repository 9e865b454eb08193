/*
 * Equips a ship or a fortress from stock, and prices in amber and fish whatever has to be made
 * because the stock lacks it. Both paths sort the stock best first, fill a Tally with the listed
 * pieces, then add pieces from the second list until the places are used up. take_arming works on
 * copies and hands back what is left along with the arming. fort_arming_from_stock reads the
 * settlement's stock itself and stores the remainder again.
 */
#include "game/scene/economy/arming.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/training.hpp"

#include <algorithm>
#include <functional>

namespace saltmarch {

namespace {

// take_best relies on this order, since it takes the front of a list as the best piece. Erasing
// the front keeps the rest sorted, so one sort per arming is enough.
void sort_best_first(Stock& stock) {
    for (auto& list : stock)
        std::stable_sort(list.begin(), list.end(), std::greater<>());
}

// Takes the best piece of the item; none when the stock has none.
std::optional<std::uint8_t> take_best(Stock& stock, std::uint8_t item) {
    if (item >= stock.size() || stock[item].empty()) return std::nullopt;
    std::uint8_t c = stock[item].front();
    stock[item].erase(stock[item].begin());
    return c;
}

bool take_level(std::vector<std::uint8_t>& held, std::uint8_t level) {
    auto found = std::find(held.begin(), held.end(), level);
    if (found == held.end()) return false;
    held.erase(found);
    return true;
}

// The pieces chosen so far and their cost. items and conditions run in parallel, one entry each
// per piece. Pieces from stock add places only; made ones also add amber and fish and start at
// condition 100.
struct Tally {
    std::vector<std::uint8_t> items;
    std::vector<std::uint8_t> conditions;
    std::uint32_t places = 0;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;

    void add(std::uint8_t item, std::uint8_t condition) {
        items.push_back(item);
        conditions.push_back(condition);
        places += item_places(item);
    }
    void make(std::uint8_t item) {
        amber += item_amber(item);
        fish += item_fish(item);
        add(item, 100);
    }
    void take_or_make(Stock& stock, std::uint8_t item) {
        if (auto c = take_best(stock, item))
            add(item, *c);
        else
            make(item);
    }
};

// The armour or ram of an arming: the level held, else made, else the
// fallback. Returns the level given and adds what is made to the amber.
std::uint8_t choose_fitting(std::vector<std::uint8_t>& held, std::array<std::uint8_t, 2> pair,
                            std::uint32_t kind, const CanHave& can_have,
                            std::uint32_t (*price)(std::uint32_t), std::uint32_t& amber) {
    // For the pair {2, 0} the order is: level 2 held, level 2 made, level 1 held, level 1 made,
    // then 0. For a pair such as {3, 1} it is level 3 held, level 3 made, then level 1, held or
    // paid for.
    auto [level, fallback] = pair;
    if (level == 0) return 0;
    if (take_level(held, level)) return level;
    if (can_have(kind, level)) {
        amber += price(level);
        return level;
    }
    if (level == 2 && fallback == 0) {
        if (take_level(held, 1)) return 1;
        if (can_have(kind, 1)) {
            amber += price(1);
            return 1;
        }
        return 0;
    }
    if (fallback != 0) {
        // The fallback is given without asking can_have, so a nonzero fallback always yields a
        // fitting.
        if (!take_level(held, fallback)) amber += price(fallback);
        return fallback;
    }
    return 0;
}

} // namespace

ArmingResult take_arming(Stock stock, Fittings fittings, const CanHave& can_have,
                         const ArmingRequest& request) {
    sort_best_first(stock);
    Tally tally;
    for (std::size_t k = 0; k < request.required.size(); ++k) {
        std::uint8_t x = request.required[k];
        if (auto c = take_best(stock, x)) {
            tally.add(x, *c);
            continue;
        }
        // The alternative replaces x only when x cannot be made. If the stock lacks the
        // alternative as well, that is the piece made below, with no further can_have check.
        if (!can_have(0, x) && k < request.alternatives.size()) {
            x = request.alternatives[k];
            if (auto c = take_best(stock, x)) {
                tally.add(x, *c);
                continue;
            }
        }
        tally.make(x);
    }
    // Runs from the last alternative down to index 1, so index 0 is never used as filler; four
    // entries give 3, 2, 1. The limit is tested before each piece without counting that piece's
    // own places.
    for (std::size_t k = request.alternatives.size(); k-- > 1;) {
        if (tally.places >= request.place_limit) break;
        tally.take_or_make(stock, request.alternatives[k]);
    }
    ArmingResult result;
    result.arming.armour = choose_fitting(fittings.first, request.armour, 1, can_have,
                                          armour_fitting_price, tally.amber);
    result.arming.ram =
        choose_fitting(fittings.second, request.ram, 2, can_have, ram_fitting_price, tally.amber);
    result.arming.items = std::move(tally.items);
    result.arming.conditions = std::move(tally.conditions);
    // The counts must be read before the stock is moved into the result.
    for (std::size_t i = 0; i < stock.size(); ++i)
        result.counts[i] = static_cast<std::uint32_t>(stock[i].size());
    result.stock = std::move(stock);
    result.fittings = std::move(fittings);
    result.amber = tally.amber;
    result.fish = tally.fish;
    return result;
}

bool fort_item_makeable(const Scene& scene, std::optional<ObjectId> settlement, std::uint32_t kind,
                        std::uint32_t value) {
    // Answers for items (kind 0) alone, and always for the human side, whoever owns the
    // settlement.
    if (kind != 0 || !scene.has_human() || !settlement) return false;
    return can_make_item(scene, *settlement, scene.human_side(), value);
}

FortStockArming fort_arming_from_stock(Scene& scene, bool take, ObjectId settlement,
                                       std::optional<Side> side, std::uint32_t fort_type) {
    if (!is_fortress(fort_type)) return {};
    FortLists lists = fort_lists(fort_type);
    // The fortress test must come first: the arithmetic is unsigned, and a type below 51 would
    // wrap to a huge room.
    std::uint32_t room = 3 * fort_type - 152;
    // Without take the stock is empty and the making check is skipped, so each wanted piece is
    // replaced by its spare where there is one, and everything is made at full price.
    Stock stock = take ? settlement_stock(scene, settlement) : Stock{};
    sort_best_first(stock);
    Tally tally;
    for (std::size_t k = 0; k < lists.wanted.size(); ++k) {
        std::uint8_t x = lists.wanted[k];
        if (auto c = take_best(stock, x)) {
            tally.add(x, *c);
        } else if (take && making_check(scene, settlement, side, MakingWhat::Item, x) == 0) {
            tally.make(x);
        } else if (k < lists.spare.size()) {
            tally.take_or_make(stock, lists.spare[k]);
        } else {
            tally.make(x);
        }
    }
    for (std::size_t k = lists.wanted.size(); k-- > 1;) {
        if (tally.places >= room) break;
        if (k < lists.spare.size()) tally.take_or_make(stock, lists.spare[k]);
    }
    // Stores what is left after both loops, so the pieces used leave the settlement; without take
    // its stock is not touched.
    if (take) store_settlement_stock(scene, settlement, std::move(stock));
    FortStockArming out;
    for (std::size_t i = 0; i < tally.items.size(); ++i)
        out.pieces.emplace_back(tally.items[i], tally.conditions[i]);
    out.amber = tally.amber;
    out.fish = tally.fish;
    return out;
}

} // namespace saltmarch
