#include "game/scene/computer/computer_tick.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/computer/base_sites.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/enemy.hpp"
#include "game/scene/computer/flotilla_block.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/ship_requests.hpp"
#include "game/scene/computer/strength_sums.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace saltmarch {

namespace {

constexpr std::uint32_t forts_block = 210;

using Wants = std::vector<WishSlot>;

// The computer's own objects: the ids, in object-list order, of the objects
// whose owner is the side and that have a combat part, read in one walk
// rather than as a list of indices and then their ids; none when they are
// `known` as it stands. Most ticks the walk only matches the known list, and
// the list is written out only from the first id that differs.
// A side's objects in combat, read in list order against the ids a player
// knows: nothing while they are the known ones, else the whole new list.
class OwnIdsReading {
public:
    explicit OwnIdsReading(const std::vector<ObjectId>& known) : known_(&known) {}

    void note(ObjectId id) {
        if (!ids_) {
            if (matched_ < known_->size() && (*known_)[matched_] == id) {
                ++matched_;
                return;
            }
            ids_.emplace(known_->begin(), known_->begin() + static_cast<std::ptrdiff_t>(matched_));
        }
        ids_->push_back(id);
    }

    std::optional<std::vector<ObjectId>> finish() && {
        if (!ids_ && matched_ != known_->size())
            ids_.emplace(known_->begin(), known_->begin() + static_cast<std::ptrdiff_t>(matched_));
        return std::move(ids_);
    }

private:
    const std::vector<ObjectId>* known_;
    std::optional<std::vector<ObjectId>> ids_;
    std::size_t matched_ = 0;
};

std::optional<std::vector<ObjectId>> changed_ids_of_side(const Scene& scene, Side side,
                                                         const std::vector<ObjectId>& known) {
    OwnIdsReading reading(known);
    for (const Object& o : scene.objects)
        if (o.owner == std::optional<Side>{side} && o.combat) reading.note(o.id);
    return std::move(reading).finish();
}

bool building_or_barbarian(const Object& o) {
    return std::holds_alternative<ObjectKind::Building>(o.kind.value) ||
           std::holds_alternative<ObjectKind::Barbarian>(o.kind.value);
}

bool near(Cell a, Cell b, std::int64_t reach) {
    return std::llabs(std::int64_t{a.x} - b.x) <= reach &&
           std::llabs(std::int64_t{a.y} - b.y) <= reach;
}

void mail_base(Computer& computer, std::uint64_t base, std::uint32_t kind, std::uint32_t tick) {
    for (std::size_t f = 0; f < computer.flotillas.size(); ++f)
        if (computer.flotillas[f].base == base) post_mail(computer, f, Mail{kind, tick, 0, {}});
}

bool in_any_flotilla(const Computer& computer, ObjectId id) {
    return std::any_of(computer.flotillas.begin(), computer.flotillas.end(),
                       [id](const Flotilla& f) {
                           return std::find(f.ships.begin(), f.ships.end(), id) != f.ships.end();
                       });
}

bool wished_anywhere(const Computer& computer, std::uint8_t ship_class) {
    for (const Flotilla& f : computer.flotillas)
        for (const WishSlot& slot : ships_wanted(computer, f.role))
            for (const ShipWish& wish : slot)
                if (wish.ship_class == ship_class) return true;
    return false;
}

void take_site(Scene& scene, Computer& computer, const Object& site, std::uint32_t tick) {
    if (std::find(computer.land.members.begin(), computer.land.members.end(), site.id) ==
        computer.land.members.end())
        computer.land.members.push_back(site.id);
    auto& bases = computer.bases;
    if (std::any_of(bases.begin(), bases.end(),
                    [&](const ComputerBase& b) { return b.site == site.id; }))
        return;
    const Cell cell = object_cell(site);
    std::size_t b = 0;
    while (b < bases.size() && (bases[b].site || !near(bases[b].cell, cell, 1)))
        ++b;
    if (b < bases.size()) {
        bases[b].site = site.id;
        bases[b].cell = cell;
        bases[b].step = 0;
        bases[b].state = BaseState::Building;
        bases[b].started = false;
    } else {
        if (bases.size() >= most_bases) return;
        ComputerBase base{};
        base.site = site.id;
        base.cell = cell;
        bases.push_back(base);
        for (const std::uint8_t role : base_roles)
            new_flotilla(computer, role, b);
    }
    plan_base_site(scene, computer, b);
    refresh_base_rect(scene, computer, b);
    mail_base(computer, b, 3, tick);
    mail_base(computer, b, 4, tick);
}

void new_building(Scene& scene, Computer& computer, const Object& object, std::uint32_t type,
                  std::uint32_t tick) {
    if (type == 50 || type == 51) {
        take_site(scene, computer, object, tick);
        return;
    }
    if (type >= 52 && type <= 54) {
        add_flotilla_ship(computer, computer.forts, object.id);
        return;
    }
    const Cell cell = object_cell(object);
    for (std::size_t b = 0; b < computer.bases.size(); ++b) {
        if (!computer.bases[b].site || !near(computer.bases[b].cell, cell, 4)) continue;
        if (type >= 57 && type <= 59) {
            plan_base_site(scene, computer, b);
            mail_base(computer, b, 3, tick);
        }
        refresh_base_rect(scene, computer, b);
        mail_base(computer, b, 4, tick);
        return;
    }
}

// Whether `id` is among `ids`, through an open-addressed table of them that
// is built on the first question: a membership test that needs no sorting.
class IdTable {
public:
    explicit IdTable(const std::vector<ObjectId>& ids) : ids_(ids) {}

    bool holds(ObjectId id) {
        if (slots_.empty()) build();
        std::size_t at = home(id);
        while (slots_[at] != 0 && slots_[at] != (present | id.value))
            at = (at + 1) & (slots_.size() - 1);
        return slots_[at] != 0;
    }

private:
    // An id is stored with a set 33rd bit, so that 0 marks an empty slot.
    static constexpr std::uint64_t present = std::uint64_t{1} << 32;

    std::size_t home(ObjectId id) const {
        return static_cast<std::size_t>((id.value * 2654435769U) >> (32 - bits_));
    }

    void build() {
        while (bits_ < 32 && (std::size_t{1} << bits_) < ids_.size() * 2)
            ++bits_;
        slots_.assign(std::size_t{1} << bits_, 0);
        for (const ObjectId id : ids_) {
            std::size_t at = home(id);
            while (slots_[at] != 0 && slots_[at] != (present | id.value))
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = present | id.value;
        }
    }

    const std::vector<ObjectId>& ids_;
    unsigned bits_ = 4;
    std::vector<std::uint64_t> slots_;
};

// The objects not yet known: the ids of `own` missing from `known` (a plain
// membership test of each id), in the order of `own`. The list is
// kept in the order of the objects' rows, so most changes are a few ships
// passing each other: the two lists then share a head and a tail, whose ids
// are known where they stand, and only the stretch between them is asked
// for. A short stretch is looked for among known's own stretch first, and
// through all of known only when it is not there.
std::vector<ObjectId> unseen_ids(const std::vector<ObjectId>& known,
                                 const std::vector<ObjectId>& own) {
    const std::size_t shorter = std::min(known.size(), own.size());
    std::size_t head = 0;
    while (head < shorter && known[head] == own[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && known[known.size() - 1 - tail] == own[own.size() - 1 - tail])
        ++tail;
    const auto known_from = known.begin() + static_cast<std::ptrdiff_t>(head);
    const auto known_to = known.end() - static_cast<std::ptrdiff_t>(tail);
    const auto own_from = own.begin() + static_cast<std::ptrdiff_t>(head);
    const auto own_to = own.end() - static_cast<std::ptrdiff_t>(tail);
    constexpr std::size_t most_pairs = 256;
    const bool short_stretch = static_cast<std::size_t>(own_to - own_from) *
                                   static_cast<std::size_t>(known_to - known_from) <=
                               most_pairs;
    std::vector<ObjectId> fresh;
    if (short_stretch) {
        for (auto it = own_from; it != own_to; ++it)
            if (std::find(known_from, known_to, *it) == known_to &&
                std::find(known.begin(), known.end(), *it) == known.end())
                fresh.push_back(*it);
        return fresh;
    }
    // A long stretch marks known's ids by value, as far as the lists' lengths
    // bound the marks; an id the marks miss is asked of a table of all of
    // known, which the few new ones and any id past the bound need.
    const std::size_t bound = 16 * (known.size() + own.size()) + 1024;
    std::size_t top = 0;
    for (auto it = known_from; it != known_to; ++it)
        if (it->value < bound) top = std::max<std::size_t>(top, std::size_t{it->value} + 1);
    std::vector<std::uint8_t> marks(top, 0);
    for (auto it = known_from; it != known_to; ++it)
        if (it->value < top) marks[it->value] = 1;
    IdTable table(known);
    for (auto it = own_from; it != own_to; ++it)
        if ((it->value >= top || marks[it->value] == 0) && !table.holds(*it)) fresh.push_back(*it);
    return fresh;
}

// `reordered` when `own` is known's ids in another order.
void new_objects(Scene& scene, Computer& computer, std::vector<ObjectId> own, bool reordered,
                 std::uint32_t tick) {
    assert(!reordered || !self_check_due() || unseen_ids(computer.known, own).empty());
    if (reordered) {
        computer.known = std::move(own);
        return;
    }
    const std::vector<ObjectId> fresh = unseen_ids(computer.known, own);
    computer.known = std::move(own);
    for (const ObjectId id : fresh) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        if (object->ship) {
            if (in_any_flotilla(computer, id)) continue;
            const std::uint8_t ship_class = object->ship->kind;
            const bool trader = ship_class <= 1 && !wished_anywhere(computer, ship_class);
            add_flotilla_ship(computer, trader ? computer.by_role[11] : computer.reserve, id);
            continue;
        }
        const std::optional<std::uint32_t> type = building_type(*object);
        if (building_or_barbarian(*object) && type)
            new_building(scene, computer, *object, *type, tick);
    }
}

// Whether the wish passes and, when it does, whether it is urgent.
std::optional<bool> weigh_wish(Computer& computer, std::int32_t n, bool condition) {
    static constexpr std::array<std::int32_t, 3> passes{7, 6, 5};
    static constexpr std::array<std::int32_t, 3> urgencies{12, 10, 8};
    const std::size_t row = level_row(computer);
    const std::int32_t bit = static_cast<std::int32_t>(draw(computer.rng) & 1);
    if (n < passes[row] + bit || !condition) return std::nullopt;
    const std::uint32_t r2 = draw(computer.rng);
    if (n >= urgencies[row] + static_cast<std::int32_t>(r2 % 3)) return true;
    const std::uint32_t r3 = draw(computer.rng);
    static constexpr std::array<std::array<std::uint32_t, 2>, 3> odds{{{9, 1}, {8, 1}, {6, 2}}};
    return r3 % odds[row][0] == odds[row][1];
}

void base_attacked(Scene& scene, Computer& computer, std::size_t b, Cell at, std::uint32_t tick) {
    mail_base(computer, b, 101, tick);
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{at.x} - 2, 0);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{at.y} - 2, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x0 + 5, scene.width());
    const std::int64_t y1 = std::min<std::int64_t>(y0 + 5, scene.height());
    std::int32_t n = -1;
    for (const Object& o : scene.objects) {
        if (!o.owner || *o.owner == computer.owner) continue;
        if (!o.ship && !std::holds_alternative<ObjectKind::Building>(o.kind.value)) continue;
        const Cell c = object_cell(o);
        if (c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1) ++n;
    }
    auto ask = [&](std::uint8_t letter, std::optional<std::uint32_t> kind,
                   std::optional<CellRect> rect, std::optional<std::uint64_t> flotilla,
                   bool urgent) {
        SpellAsk wish{};
        wish.letter = letter;
        wish.urgent = urgent;
        wish.base = b;
        wish.cell = at;
        wish.rect = rect;
        wish.flotilla = flotilla;
        wish.enemies = n;
        wish.kind = kind;
        computer.asks.push_back(wish);
    };
    if (const auto urgent = weigh_wish(computer, n, true))
        ask(6, std::nullopt, std::nullopt, std::nullopt, *urgent);
    const bool forts = !computer.flotillas.at(computer.forts).ships.empty();
    if (const auto urgent = weigh_wish(computer, n, forts))
        ask(7, 9, std::nullopt, computer.forts, *urgent);
    if (const auto urgent = weigh_wish(computer, n, true))
        ask(6, 15, computer.bases[b].rect, std::nullopt, *urgent);
    const auto guard = std::find_if(computer.flotillas.begin(), computer.flotillas.end(),
                                    [b](const Flotilla& f) { return f.role == 6 && f.base == b; });
    if (const auto urgent = weigh_wish(computer, n, guard != computer.flotillas.end()))
        ask(7, std::nullopt, std::nullopt,
            static_cast<std::uint64_t>(guard - computer.flotillas.begin()), *urgent);
}

// A home guard helps only with more than three ships.
bool free_to_help(const Flotilla& g) {
    return guarding_warships(g) && (g.role != 6 || g.ships.size() > 3);
}

void help(Scene& scene, Computer& computer, std::size_t f, ObjectId attacker, std::uint32_t tick) {
    const std::optional<StrengthGroup> first =
        first_strength_group(scene, computer.owner, attacker);
    if (!first) return;
    const StrengthGroup& g = *first;
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{g.x} - 2, 0);
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{g.y} - 2, 0);
    const std::int64_t w2 = x0 + g.w + 4 < w ? std::int64_t{g.w} + 4 : w - x0;
    const std::int64_t h2 = y0 + g.h + 4 < h ? std::int64_t{g.h} + 4 : h - y0;
    const CellRect area =
        CellRect::from_size(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                            static_cast<std::int32_t>(w2), static_cast<std::int32_t>(h2));
    const std::int32_t e =
        enemy_threat_in(scene, computer.owner.nation, computer.owner.player, area);
    if (computer.flotillas[f].ships.empty()) return;
    const std::int32_t s = flotilla_threat(scene, computer.flotillas[f]);
    if (s < 0 || s > e) return;
    std::vector<std::size_t> candidates;
    std::vector<std::uint32_t> weights;
    for (std::size_t i = 0; i < computer.flotillas.size(); ++i) {
        const Flotilla& other = computer.flotillas[i];
        if (i == f || !free_to_help(other)) continue;
        const std::int32_t sg = flotilla_threat(scene, other);
        if (sg <= 0) continue;
        candidates.push_back(i);
        weights.push_back((other.base == computer.flotillas[f].base ? 110U : 20U) +
                          (sg >= e ? 90U : 0U));
    }
    if (candidates.empty()) return;
    const std::size_t chosen = candidates[weighted_pick(computer, weights)];
    const std::int32_t strike = 9000 + static_cast<std::int32_t>(draw(computer.rng) % 9001);
    post_mail(computer, chosen,
              Mail{1,
                   tick,
                   8,
                   {static_cast<std::int32_t>(f), area.x, area.y, area.w, area.h, 0, 0, strike, 1,
                    1, 0, 0}});
    computer.helps.emplace_back(f, chosen);
    computer.helps.emplace_back(chosen, chosen);
}

void attack_reports(Scene& scene, Computer& computer, std::uint32_t tick) {
    std::vector<SeenAttack> reports = std::move(computer.attacks);
    computer.attacks.clear();
    for (const SeenAttack& report : reports) {
        const std::uint32_t pause = 50 + draw(computer.rng) % 51;
        if (std::uint64_t{tick} < std::uint64_t{computer.helped_at} + pause) continue;
        computer.helped_at = tick;
        const Object* victim = object_by_id(scene.objects, report.attacked);
        const Object* attacker = object_by_id(scene.objects, report.attacker);
        if (victim == nullptr || attacker == nullptr) continue;
        // Copies of what is read of the attacker: weighing and help may queue
        // orders but never move objects; the copies keep that from mattering.
        const ObjectId attacker_id = attacker->id;
        const std::optional<Side> attacker_owner = attacker->owner;
        const Cell attacker_cell = object_cell(*attacker);
        const bool victim_ship = victim->ship.has_value();
        const ObjectId victim_id = victim->id;
        const std::optional<std::uint32_t> type = building_type(*victim);
        const bool victim_site = building_or_barbarian(*victim) && (type == 50U || type == 51U);
        if (attacker_owner && attacker_owner->nation <= 4)
            weigh_enemy(scene, computer, side_code(*attacker_owner));
        if (!victim_ship) {
            if (!victim_site) continue;
            const auto base =
                std::find_if(computer.bases.begin(), computer.bases.end(),
                             [&](const ComputerBase& b) { return b.site == victim_id; });
            if (base != computer.bases.end())
                base_attacked(scene, computer,
                              static_cast<std::size_t>(base - computer.bases.begin()),
                              attacker_cell, tick);
            continue;
        }
        const auto holder = std::find_if(
            computer.flotillas.begin(), computer.flotillas.end(), [&](const Flotilla& f) {
                return std::find(f.ships.begin(), f.ships.end(), victim_id) != f.ships.end();
            });
        if (holder == computer.flotillas.end()) continue;
        const auto f = static_cast<std::size_t>(holder - computer.flotillas.begin());
        if (std::any_of(computer.helps.begin(), computer.helps.end(),
                        [f](const auto& pair) { return pair.first == f || pair.second == f; }))
            continue;
        help(scene, computer, f, attacker_id, tick);
    }
}

void reset_task(Flotilla& f, std::uint8_t task, const std::array<std::int32_t, 12>& p) {
    f.task = task;
    f.p = p;
    f.state = 0;
    f.step = false;
    f.stack = {};
    f.sp = 0;
}

void first_task(Scene& scene, Computer& computer, std::size_t i) {
    Flotilla& f = computer.flotillas[i];
    std::array<std::int32_t, 12> p{};
    auto spread = [&computer](std::int32_t lo, std::uint32_t n) {
        return lo + static_cast<std::int32_t>(draw(computer.rng) % n);
    };
    std::uint8_t task = 0;
    switch (f.role) {
    case 0:
        task = 2;
        break;
    case 2:
        task = 4;
        p[0] = p[1] = 400;
        p[2] = 7500;
        break;
    case 3:
        task = 4;
        p[0] = p[1] = 401;
        p[2] = 15000;
        break;
    case 5:
        task = 6;
        p[7] = 1;
        break;
    case 6:
        task = 7;
        break;
    case 7:
        task = 8;
        p[0] = -1;
        p[7] = spread(9000, 9001);
        break;
    case 8:
        task = 9;
        p[1] = spread(6000, 9001);
        p[2] = spread(6000, 9001);
        p[3] = static_cast<std::int32_t>(raid_size(scene, computer, i, false));
        p[4] = 3;
        break;
    case 9:
        task = 10;
        p[2] = spread(6000, 9001);
        p[3] = static_cast<std::int32_t>(raid_size(scene, computer, i, true));
        p[4] = 3;
        break;
    case 10:
        task = 11;
        break;
    case 11:
        task = 13;
        break;
    default:
        break;
    }
    reset_task(computer.flotillas[i], task, p);
}

bool accepts(std::uint8_t role, std::uint32_t kind) {
    switch (role) {
    case 0:
        return kind == 1;
    case 2:
    case 3:
        return kind >= 1 && kind <= 3;
    case 10:
    case 11:
        return kind == 1 || kind == 2;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return (kind >= 1 && kind <= 4) || kind == 101;
    default:
        return false;
    }
}

void handle_mail(Computer& computer, std::size_t i, const Mail& mail) {
    Flotilla& f = computer.flotillas[i];
    const std::uint8_t role = f.role;
    const bool valid_base = f.base < computer.bases.size();
    switch (mail.kind) {
    case 1: {
        const std::uint8_t t = mail.task;
        bool give = false;
        if (role == 0)
            give = t == 2;
        else if (role == 2 || role == 3) {
            if (t == 4) f.started = false;
            give = t == 12;
        } else if (role == 5 || role == 10 || role == 11)
            give = t == 12;
        else if (role >= 6 && role <= 9)
            give = t == 8 || t == 12;
        if (give) reset_task(f, t, mail.p);
        break;
    }
    case 2:
        if (role == 5) {
            const std::int32_t was_hunting = f.task == 5 ? 1 : 0;
            reset_task(
                f, f.task == 5 ? 6 : 5,
                {0, 0, 0, was_hunting, was_hunting, was_hunting, was_hunting, 1, 0, 0, 0, 0});
        } else {
            f.started = false;
        }
        break;
    case 3:
        if (role != 2 && role != 3 && (role < 5 || role > 11)) break;
        if (!valid_base) break;
        copy_role_zone(computer, i);
        if (role >= 5 && role <= 9 && f.state == 5) push_flotilla_state(computer.flotillas, i, 5);
        break;
    case 4:
        if (valid_base) f.home = computer.bases[f.base].rect;
        break;
    case 101: {
        if (role < 6 || role > 9 || (f.task != role + 1 && f.task != 8)) break;
        const auto manager = static_cast<std::int32_t>(computer.manager);
        if (f.task == 8 && f.p[0] == manager) break;
        if (f.task == 8) release_helper(computer.helps, i);
        const std::int32_t strike = 9000 + static_cast<std::int32_t>(draw(computer.rng) % 9001);
        const CellRect rect = valid_base ? computer.bases[f.base].rect : CellRect{};
        reset_task(computer.flotillas[i], 8,
                   {manager, rect.x, rect.y, rect.w, rect.h, 0, 0, strike, 1, 1, 0, 0});
        break;
    }
    default:
        break;
    }
}

void read_mail(Computer& computer, std::size_t i) {
    while (const std::optional<Mail> mail = take_mail(computer, i)) {
        const std::uint32_t kind = mail->kind;
        const bool accepted = accepts(computer.flotillas[i].role, kind);
        if (accepted) handle_mail(computer, i, *mail);
        std::erase_if(computer.flotillas[i].mail, [kind](const Mail& m) { return m.kind == kind; });
        if (accepted) return;
    }
}

std::uint32_t hull_percent_of(const Combatant& combat) {
    const float share = combat.hull * 100.0F / std::max(combat.max_hull, 1.0F);
    return saturating_cast<std::uint32_t>(share);
}

std::uint32_t worn_threshold(Computer& computer, const Object& ship) {
    const std::uint8_t c = ship.ship->kind;
    if (c <= 1) return 25 + draw(computer.rng) % 21;
    if (c >= 8) return 50 + draw(computer.rng) % 26;
    const std::uint32_t r1 = draw(computer.rng);
    const std::uint32_t r2 = draw(computer.rng);
    const ArmsConditions arms = ship_arms_conditions(ship);
    std::array<std::vector<std::int64_t>, 9> lists;
    for (std::size_t k = 0; k < lists.size(); ++k)
        lists[k].assign(arms[k].begin(), arms[k].end());
    const std::vector<std::int64_t> means = category_means(lists);
    std::int64_t condition = 0;
    if (!means.empty()) {
        for (const std::int64_t m : means)
            condition += m;
        condition /= static_cast<std::int64_t>(means.size());
    }
    return condition < 35 + r2 % 31 ? 101 : 50 + r1 % 26;
}

void worn_ships(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    f.worn_at = tick;
    if (f.base >= computer.bases.size() || !computer.bases[f.base].site) return;
    const Object* site = object_by_id(scene.objects, *computer.bases[f.base].site);
    if (site == nullptr) return;
    const Cell s = object_cell(*site);
    const std::optional<Side> own = computer.owner;
    const bool dock = std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        return std::holds_alternative<ObjectKind::Building>(o.kind.value) &&
               building_type(o) == 59U && o.owner == own && near(o.cell, s, 4) &&
               std::none_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                            [&](const Construction& c) { return c.site == o.id; });
    });
    if (!dock) return;
    for (const ObjectId id : std::vector<ObjectId>(f.ships)) {
        const Object* ship = object_by_id(scene.objects, id);
        if (ship == nullptr || !ship->ship || !ship->combat || ship->ship->build) continue;
        if (ship->ship->task && std::holds_alternative<Task::Sell>(ship->ship->task->value))
            continue;
        const std::uint32_t share = hull_percent_of(*ship->combat);
        if (share < worn_threshold(computer, *ship)) {
            remove_flotilla_ship(computer, i, id);
            add_flotilla_ship(computer, computer.reserve, id);
        }
    }
}

bool due(const Flotilla& f, std::uint32_t tick) {
    return std::uint64_t{f.period} + f.last <= tick;
}

void flotilla_turn(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick,
                   ShipClassTally& reserve) {
    Flotilla& f = computer.flotillas[i];
    const std::uint8_t role = f.role;
    if (role == 1) {
        if (!f.started) {
            f.started = true;
            set_flotilla_block(scene, computer.flotillas, i, forts_block);
        } else if (due(f, tick)) {
            f.last = tick;
        }
        return;
    }
    if (role == 4) {
        if (!f.started) {
            f.started = true;
            refresh_spared(scene, computer);
        } else if (due(f, tick)) {
            f.last = tick;
            commander_duties(scene, computer, i, tick);
        }
        return;
    }
    if (!f.started) {
        f.started = true;
        first_task(scene, computer, i);
        return;
    }
    if (!due(f, tick)) return;
    f.last = tick;
    const bool warship = role >= 5 && role <= 9;
    if (warship) {
        f.wants = true;
        f.worn = false;
    }
    read_mail(computer, i);
    plan_flotilla(scene, computer, i, tick);
    const Flotilla& after = computer.flotillas[i];
    if (warship) {
        if (after.wants) request_missing_ships(scene, computer, i, tick, reserve);
        const Flotilla& now = computer.flotillas[i];
        if (now.worn && std::uint64_t{now.worn_at} + 375 <= tick)
            worn_ships(scene, computer, i, tick);
    } else if (role == 2 || role == 3) {
        request_missing_ships(scene, computer, i, tick, reserve);
    }
}

} // namespace

namespace {

// changed_ids_of_side's lists for every player at once, whole: each object's
// side and combat part are read once, and matched against each player's
// side. The walk over the objects only copies what it reads into a short
// row of its own: nothing it writes hangs on an earlier object, so the
// objects' lines, each a wait, are fetched side by side rather than one
// after another. Whether an object is a player's follows no pattern along
// the list, so the lists are then made from the rows without branching on
// it: every row's id is written at the end of the list, which grows past it
// only when the object is the player's.
void walk_own_ids(const Scene& scene, std::span<const Computer> players,
                  std::vector<std::vector<ObjectId>>& ids) {
    struct Row {
        std::uint64_t side;
        ObjectId id;
        std::uint32_t in_combat;
    };
    const std::size_t n = scene.objects.size();
    // Kept from one step to the next; every row is written before it is read.
    thread_local std::vector<Row> rows;
    rows.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Object& o = scene.objects[i];
        // The side as one word is compared in one test rather than field
        // by field, which would branch on the first field's answer.
        rows[i] = {side_word(o.owner.value_or(Side{})), o.id,
                   std::uint32_t{o.owner.has_value()} & std::uint32_t{o.combat.has_value()}};
    }
    ids.resize(players.size());
    for (std::size_t p = 0; p < players.size(); ++p) {
        ids[p].resize(n);
        const std::uint64_t side = side_word(players[p].owner);
        ObjectId* end = ids[p].data();
        for (const Row& row : rows) {
            *end = row.id;
            end += static_cast<std::ptrdiff_t>(row.in_combat & std::uint32_t{row.side == side});
        }
        ids[p].resize(static_cast<std::size_t>(end - ids[p].data()));
    }
}

} // namespace

std::vector<OwnObjects> read_own_objects(const Scene& scene, std::span<const Computer> players,
                                         std::vector<OwnObjectsMark>& marks) {
    const std::size_t count = players.size();
    const ObjectList::Mark now = scene.objects.mark();
    marks.resize(count);
    // The lists are written into room kept from one step to the next: each
    // is as long as the object list before it is cut to the player's.
    thread_local std::vector<std::vector<ObjectId>> ids;
    walk_own_ids(scene, players, ids);
    std::vector<OwnObjects> answers(count);
    for (std::size_t p = 0; p < count; ++p) {
        OwnObjectsMark& mark = marks[p];
        const Computer& player = players[p];
        answers[p].generation = scene.objects.generation();
        const bool same = ids[p] == player.known;
        // While the roster and the length hold, the side has the objects it
        // had at the last reading; if the known list is still that
        // reading's, the ids read now are its ids in another order.
        answers[p].reordered =
            !same && mark.list == now && mark.side == player.owner && player.known == mark.ids;
        mark.side = player.owner;
        mark.list = now;
        mark.ids = ids[p];
        if (!same) answers[p].ids = ids[p];
    }
    return answers;
}

void computer_tick(Scene& scene, Computer& computer, OwnObjects* kept) {
    const std::uint32_t tick = scene.computer.computers ? scene.computer.computers->tick : 0;
    // Most ticks bring nothing new and keep the list as it was. The walk
    // comes before the pruning and the bases, which change only the
    // computer's flotillas and bases, never what it reads; the pruning's
    // lookups then find the side's objects in the lines the walk brought in.
    const bool fresh = kept != nullptr && kept->generation == scene.objects.generation();
    assert(!fresh || !self_check_due() ||
           kept->ids == changed_ids_of_side(scene, computer.owner, computer.known));
    std::optional<std::vector<ObjectId>> own =
        fresh ? std::move(kept->ids) : changed_ids_of_side(scene, computer.owner, computer.known);
    const bool reordered = fresh && kept->reordered;
    prune_flotilla_ships(scene, computer);
    for (ComputerBase& base : computer.bases)
        if (base.site && object_by_id(scene.objects, *base.site) == nullptr) {
            base.site.reset();
            base.state = BaseState::Start;
            base.started = false;
        }
    if (own) new_objects(scene, computer, std::move(*own), reordered, tick);
    attack_reports(scene, computer, tick);
    if (computer.known.empty()) return;
    const std::size_t count = computer.flotillas.size();
    // The computer's turns send orders and never make or remove an object.
    ShipClassTally reserve;
    for (std::size_t i = 0; i < count; ++i) {
        // Most flotillas are not due: their turn reads the few fields of
        // their clock and ends, so the records, a kilobyte apart, are asked
        // for some turns ahead.
        if (i + 2 < count) {
            const Flotilla& ahead = computer.flotillas[i + 2];
            fetch_line(&ahead.role);
            fetch_line(&ahead.started);
        }
        flotilla_turn(scene, computer, i, tick, reserve);
    }
}

} // namespace saltmarch
