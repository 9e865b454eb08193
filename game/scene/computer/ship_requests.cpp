#include "game/scene/computer/ship_requests.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

// A town going up takes requests only once it is a Town.
bool town_open(const Scene& scene, ObjectId town) {
    if (!under_construction(scene, town)) return true;
    const Object* object = object_by_id(scene.objects, town);
    return object != nullptr &&
           building_type(*object) == std::optional<std::uint32_t>{type_number(BuildingType::Town)};
}

bool town_fits(const Scene& scene, Side side, ObjectId town, std::uint32_t ship_class,
               std::optional<HeldBuildings>& held) {
    return special_class_of(side.nation, ship_class) &&
           ship_class_open(scene, side, ship_class, held) &&
           can_arm_ship_class(scene, side, town, ship_class);
}

bool town_fits(const Scene& scene, Side side, ObjectId town, std::uint32_t ship_class) {
    std::optional<HeldBuildings> held;
    return town_fits(scene, side, town, ship_class, held);
}

void count_by_class(const Scene& scene, const std::vector<ObjectId>& ships, ClassCounts& counts) {
    for (const ObjectId id : ships)
        if (const Object* o = object_by_id(scene.objects, id); o != nullptr && o->ship)
            ++counts[o->ship->kind];
}

// What the town answers for a class, once asked.
enum class Fit : std::uint8_t { Unasked, Fits, Fails };

} // namespace

const ClassCounts& ShipClassTally::counts(const Scene& scene, const std::vector<ObjectId>& ships) {
    const bool same = kept_ && data_ == scene.objects.data() && size_ == scene.objects.size() &&
                      generation_ == scene.objects.generation() && ships_ == ships;
    if (!same) {
        counts_.fill(0);
        count_by_class(scene, ships, counts_);
        kept_ = true;
        data_ = scene.objects.data();
        size_ = scene.objects.size();
        generation_ = scene.objects.generation();
        ships_ = ships;
    }
    assert(!self_check_due() || [&] {
        ClassCounts fresh{};
        count_by_class(scene, ships, fresh);
        return fresh == counts_;
    }());
    return counts_;
}

bool special_class_of(std::uint32_t nation, std::uint32_t ship_class) {
    if (ship_class <= 7) return true;
    if (nation == 1) return ship_class <= 11;
    if (nation == 3) return ship_class == 10 || ship_class == 11;
    return false;
}

bool can_arm_at_town(const Scene& scene, std::uint32_t nation, std::uint32_t player, ObjectId town,
                     std::uint32_t ship_class) {
    return town_open(scene, town) && town_fits(scene, Side{nation, player}, town, ship_class);
}

void request_missing_ships(const Scene& scene, Computer& computer, std::size_t flotilla,
                           std::uint32_t tick, ShipClassTally& reserve_tally) {
    if (flotilla >= computer.flotillas.size()) return;
    const Flotilla& f = computer.flotillas[flotilla];
    if (f.base >= computer.bases.size() || !computer.bases[f.base].site) return;
    const ObjectId town = *computer.bases[f.base].site;
    ClassCounts own{};
    count_by_class(scene, f.ships, own);
    static const ClassCounts no_reserve{};
    const ClassCounts& reserve =
        computer.reserve < computer.flotillas.size()
            ? reserve_tally.counts(scene, computer.flotillas[computer.reserve].ships)
            : no_reserve;
    const std::uint64_t base = f.base;
    // Each answer reads every object; the requests change no object, so one
    // answer a class, and one reading of the side's buildings, holds for the
    // whole call.
    const bool open = town_open(scene, town);
    std::array<Fit, 256> fits{};
    std::optional<HeldBuildings> held;
    auto fits_town = [&](std::uint8_t ship_class) {
        Fit& fit = fits[ship_class];
        // The buildings are read only for a class that passes every other
        // check of the side.
        if (fit == Fit::Unasked)
            fit = town_fits(scene, computer.owner, town, ship_class, held) ? Fit::Fits : Fit::Fails;
        return fit == Fit::Fits;
    };
    // The class and count of each request of this flotilla from its base,
    // with those posted below: every wish not filled asks about them, while
    // the player's requests are about a hundred. Read at the first wish not
    // filled: a flotilla whose wishes are all filled reads none. The list's
    // room is kept from one call to the next.
    using Posted = std::vector<std::pair<std::uint8_t, std::int32_t>>;
    thread_local Posted posted;
    posted.clear();
    bool posted_read = false;
    const auto posted_so_far = [&]() -> const Posted& {
        if (!posted_read) {
            posted_read = true;
            for (const ComputerRequest& r : computer.requests)
                if (r.fleet == flotilla && r.base == base) posted.emplace_back(r.kind, r.count);
        }
        return posted;
    };
    const auto missing = [&](const ShipWish& wish) {
        // Even a wish for no ship is filled only once a ship of its class is in.
        const std::uint32_t have = own[wish.ship_class];
        const bool filled = (have != 0 && have >= wish.n) || reserve[wish.ship_class] != 0;
        // The requests are looked through only for a wish not filled.
        if (filled) return false;
        const std::pair<std::uint8_t, std::int32_t> asked{wish.ship_class,
                                                          static_cast<std::int32_t>(wish.n)};
        const Posted& listed = posted_so_far();
        return std::find(listed.begin(), listed.end(), asked) == listed.end();
    };
    const WishSlots slots = wish_slots(computer, f.role);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::span<const ShipWish> slot = slots.slot(k);
        // Whichever wish the town fits first, a slot with every wish filled
        // or asked for asks nothing, and the town need not be weighed.
        if (!open || std::none_of(slot.begin(), slot.end(), missing)) continue;
        for (const ShipWish& wish : slot) {
            if (!fits_town(wish.ship_class)) continue;
            if (missing(wish)) {
                ComputerRequest request;
                request.kind = wish.ship_class;
                request.count = static_cast<std::int32_t>(wish.n);
                request.flag = static_cast<std::int32_t>(wish.flag);
                request.prio = wish.prio;
                request.fleet = flotilla;
                request.base = base;
                request.key = wish_key(wish);
                request.delay = 12 + draw(computer.rng) % 39;
                request.at = tick;
                computer.requests.push_back(request);
                posted.emplace_back(request.kind, request.count);
            }
            break;
        }
    }
}

std::uint32_t raid_size(const Scene& scene, Computer& computer, std::size_t flotilla, bool heavy) {
    // A saved difficulty past the hardest raids with five, drawing nothing.
    if (computer.difficulty > 2) return 5;
    const std::uint64_t d = computer.difficulty;
    const Flotilla& f = computer.flotillas.at(flotilla);
    const std::optional<ObjectId> town =
        f.base < computer.bases.size() ? computer.bases[f.base].site : std::nullopt;
    if (!town) return (heavy ? 6 : 5) + draw(computer.rng) % 3;
    const Side side = computer.owner;
    auto arms = [&](std::uint32_t c) {
        return can_arm_at_town(scene, side.nation, side.player, *town, c);
    };
    const bool bombers = arms(3);
    const bool fire = arms(8) || arms(10);
    const bool lime = arms(9) || arms(11);
    // (base, spread) by form, difficulty and what the town arms.
    struct Size {
        std::uint32_t base;
        std::uint32_t spread;
    };
    // Columns: no bombers; both specials; exactly one; neither.
    static constexpr Size light[3][4] = {{{6, 3}, {8, 5}, {7, 4}, {7, 3}},
                                         {{5, 3}, {9, 4}, {7, 4}, {6, 3}},
                                         {{6, 3}, {12, 3}, {10, 3}, {8, 3}}};
    static constexpr Size heavy_sizes[3][4] = {{{6, 3}, {12, 3}, {10, 3}, {8, 3}},
                                               {{6, 2}, {12, 5}, {12, 3}, {9, 3}},
                                               {{6, 3}, {12, 3}, {10, 3}, {8, 3}}};
    const std::size_t column = !bombers ? 0 : (fire && lime) ? 1 : (fire || lime) ? 2 : 3;
    const Size size = (heavy ? heavy_sizes : light)[d][column];
    return size.base + draw(computer.rng) % size.spread;
}

std::int32_t enemy_threat_in(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                             const CellRect& rect) {
    const Side side{nation, player};
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!o.combat) continue;
        const bool enemy = o.owner ? *o.owner != side : monster_type(o).has_value();
        if (!enemy) continue;
        const Cell c = cell_of(o);
        if (!rect.contains(c)) continue;
        sum += threat_value(scene, i);
    }
    // The old arithmetic summed in 32 bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum - 1));
}

} // namespace saltmarch
