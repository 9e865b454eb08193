/*
 * Works through a queue of land jobs by priority, for a computer player or a mission fleet. An Ask
 * entry becomes a town order made of parts; a following run queues the parts that are due as Part
 * entries, which question the towns until they are done or fail. Results travel back the same way:
 * a settled part marks its row in the order, a finished order marks its Ask, and job_state hands
 * that result out and drops the entry. Cast entries send spell orders directly. The started and
 * woken flags set the pace, so that a run which starts something is followed by a quicker one.
 */
#include "game/scene/computer/land_agenda.hpp"

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/town_checks.hpp"
#include "game/scene/computer/town_orders.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

using computer::Job;

// The least number of ticks between two runs: 3 after a run that started something, 50 after any
// other.
constexpr std::uint32_t slow_period = 50;
constexpr std::uint32_t fast_period = 3;
constexpr std::uint32_t berth_asks = 25;
// An entry still running above this priority holds back every later one.
constexpr std::uint32_t holding_prio = 32766;

// Negative priorities turn into the largest unsigned numbers and so come before all others: -1
// ranks as 4294967295, far above 32767.
std::uint32_t rank(std::int32_t prio) {
    return static_cast<std::uint32_t>(prio);
}

// Running means tried without success so far, so such an entry is started again on the next run.
// An entry that the town has accepted is UnderWay and is watched instead.
bool running_or_new(JobState s) {
    return s == JobState::New || s == JobState::Running;
}
bool finished(JobState s) {
    return s == JobState::Done || s == JobState::Failed;
}

// Attempts by operation, in PartOp's order: Build, Ship, Upgrade, Study,
// Repair, Other; when a part is queued and when it gets under way.
constexpr std::array<std::uint32_t, 6> queued_tries{20, 25, 20, 10, 10, 10};
// Study is the one operation whose number changes, from 10 to 25. Both tables are read with the
// variant's index, so a new or moved PartOp alternative needs its place in each.
constexpr std::array<std::uint32_t, 6> under_way_tries{20, 25, 20, 25, 10, 10};

// One row of the ask table: an operation with its argument, whether it is
// done once, and what it waits for (n for Part(n); -1 Nothing, -2 All,
// -3 Again).
struct PartRow {
    char op;
    std::uint32_t value;
    bool once;
    std::int32_t after;
};

constexpr std::int32_t after_nothing = -1;
constexpr std::int32_t after_all = -2;
constexpr std::int32_t after_again = -3;

OrderStep make_part(const PartRow& row) {
    OrderStep part;
    // The values of the ship and study rows fit a byte: ships go up to 11, studies up to 38.
    const auto small = static_cast<std::uint8_t>(row.value);
    switch (row.op) {
    case 'B':
        part.op.value = PartOp::Build{row.value};
        break;
    case 'S':
        part.op.value = PartOp::Ship{small};
        break;
    case 'U':
        part.op.value = PartOp::Upgrade{row.value};
        break;
    case 'T':
        part.op.value = PartOp::Study{small};
        break;
    default:
        part.op.value = PartOp::Repair{};
        break;
    }
    part.once = row.once;
    if (row.after == after_nothing)
        part.after.value = PartAfter::Nothing{};
    else if (row.after == after_all)
        part.after.value = PartAfter::All{};
    else if (row.after == after_again)
        part.after.value = PartAfter::Again{};
    else
        part.after.value = PartAfter::Part{static_cast<std::uint64_t>(row.after)};
    return part;
}

// The parts of an Ask's town order; none for a kind outside the table.
std::optional<std::vector<PartRow>> ask_rows(std::uint32_t kind) {
    using Rows = std::vector<PartRow>;
    // A number in the last column is the row's index in this list, counted from 0: upgrade 58
    // waits for row 4, upgrade 50. A row put in front would shift these numbers, and those of the
    // rows that kind 1 adds behind.
    const Rows port_to_school = {{'B', 57, true, after_nothing},
                                 {'B', 55, true, after_all},
                                 {'B', 58, true, after_all},
                                 {'B', 56, true, after_all},
                                 {'U', 50, true, after_all},
                                 {'U', 58, true, 4},
                                 {'B', 60, true, 5}};
    // The ship class is the distance from 80, so kind 85 asks for ship 5.
    if (kind >= 80 && kind <= 91) return Rows{{'S', kind - 80, false, after_nothing}};
    switch (kind) {
    case 1: {
        Rows rows = port_to_school;
        rows.insert(rows.end(), {{'B', 61, true, 6}, {'B', 62, true, 7}});
        return rows;
    }
    case 2:
        return port_to_school;
    case 3:
        return Rows{{'B', 61, true, after_nothing}, {'B', 62, true, after_nothing}};
    case 48:
        return Rows{{'B', 53, false, after_nothing}};
    case 50:
        return Rows{{'B', 52, false, after_nothing}};
    case 52:
        return Rows{{'B', 54, false, after_nothing}};
    // The same row as kind 80, but start_ask_order marks the part of this kind as free.
    case 92:
        return Rows{{'S', 0, false, after_nothing}};
    case 96:
        return Rows{{'R', 0, false, after_again}};
    case 97:
        return Rows{{'B', 57, false, after_nothing}};
    case 98:
        return Rows{{'B', 58, false, after_nothing}, {'U', 58, false, after_all}};
    case 115:
        return Rows{{'T', 35, true, after_nothing}, {'T', 36, true, after_all}};
    case 116:
        return Rows{{'T', 37, true, after_nothing}, {'T', 38, true, after_all}};
    // Two chains of six that run side by side: rows 0 and 6 wait for nothing, each other row waits
    // for the one before it, so row 7 waits for row 6.
    case 117: {
        Rows rows;
        for (std::int32_t i = 0; i < 12; ++i)
            rows.push_back(
                {'T', i < 6 ? 33U : 34U, true, i == 0 || i == 6 ? after_nothing : i - 1});
        return rows;
    }
    case 118:
        return Rows{{'T', 1, true, after_nothing}};
    case 119:
        return Rows{{'T', 2, true, after_nothing}, {'T', 2, true, after_all}};
    case 120:
        return Rows{{'T', 3, true, after_nothing}, {'T', 3, true, after_all}};
    case 128:
        return Rows{{'T', 18, true, after_nothing}, {'T', 19, true, after_all}};
    case 129:
        return Rows{
            {'T', 21, true, after_nothing}, {'T', 22, true, after_all}, {'T', 23, true, after_all}};
    case 130:
        return Rows{
            {'T', 24, true, after_nothing}, {'T', 25, true, after_all}, {'T', 26, true, after_all}};
    case 131:
        return Rows{
            {'T', 30, true, after_nothing}, {'T', 31, true, after_all}, {'T', 32, true, after_all}};
    case 132:
        return Rows{
            {'T', 27, true, after_nothing}, {'T', 28, true, after_all}, {'T', 29, true, after_all}};
    case 133:
        return Rows{{'T', 17, true, after_nothing}};
    // The four buildings start together, and upgrade 50 waits for all of them. The last two rows
    // both wait for row 6, building 60, and then run side by side.
    case 240:
        return Rows{{'B', 57, true, after_nothing},
                    {'B', 55, true, after_nothing},
                    {'B', 58, true, after_nothing},
                    {'B', 56, true, after_nothing},
                    {'U', 50, true, after_all},
                    {'U', 58, true, 4},
                    {'B', 60, true, 5},
                    {'B', 52, true, 6},
                    {'B', 53, true, 6}};
    default:
        return std::nullopt;
    }
}

// A count of 20 allows 20 calls: the 19th leaves 1 and the 20th fails the job. Zero stays zero
// instead of wrapping round to a huge count.
void count_down(std::uint32_t& tries, JobState& state) {
    if (tries <= 1) state = JobState::Failed;
    tries = tries == 0 ? 0 : tries - 1;
}

TownOrder* order_with_id(LandFleet& agenda, std::uint32_t id) {
    auto it = std::find_if(agenda.orders.begin(), agenda.orders.end(),
                           [id](const TownOrder& o) { return o.id == id; });
    return it == agenda.orders.end() ? nullptr : &*it;
}

// The job is a fresh copy with its own attempts, so a retry does not inherit the failure or the
// building of the last try. It names its order by id and row, since orders move within their list
// as others come and go. Without order_prio_parts the part is queued at priority 0.
void queue_part(LandFleet& agenda, const TownOrder& order, std::size_t index) {
    Job::Part job;
    job.order = order.id;
    job.index = index;
    job.base = order.base;
    job.fleet = order.fleet;
    job.part = order.parts[index];
    job.part.at.reset();
    job.part.state = JobState::New;
    job.part.tries = queued_tries[job.part.op.value.index()];
    const std::int32_t prio = (order.flags & order_prio_parts) != 0 ? order.prio : 0;
    push_land_job(agenda.queue, AgendaEntry{prio, Job{job}});
}

// Compares the kind of operation and not its value, so two ships of different classes count as the
// same. Parts that are already UnderWay do not count.
bool part_pending_of_class(const LandFleet& agenda, const PartOp& op) {
    return std::any_of(agenda.queue.begin(), agenda.queue.end(), [&](const AgendaEntry& e) {
        const auto* part = std::get_if<Job::Part>(&e.job.value);
        return part != nullptr && running_or_new(part->part.state) &&
               part->part.op.value.index() == op.value.index();
    });
}

// Queues the parts that have become due and closes orders that are finished or failed. It reads
// the part states that settle wrote in earlier runs, so a chain of parts moves on by one link at a
// time.
void advance_town_orders(LandFleet& agenda) {
    for (std::size_t k = 0; k < agenda.orders.size();) {
        if (agenda.orders[k].state != TownOrderState::New &&
            agenda.orders[k].state != TownOrderState::Working) {
            ++k;
            continue;
        }
        agenda.orders[k].state = TownOrderState::Working;
        // At row i this covers the rows before it, which is what a part that waits for All needs.
        // A row started in this pass is UnderWay, so it holds back the All rows behind it.
        bool all_done = true;
        for (std::size_t i = 0; i < agenda.orders[k].parts.size(); ++i) {
            // Queuing may not touch the order list, only the job queue.
            TownOrder& order = agenda.orders[k];
            OrderStep& part = order.parts[i];
            const auto& after = part.after.value;
            auto start = [&] {
                queue_part(agenda, order, i);
                part.state = JobState::UnderWay;
            };
            if (part.state == JobState::New) {
                if (std::holds_alternative<PartAfter::Nothing>(after) ||
                    std::holds_alternative<PartAfter::Again>(after)) {
                    start();
                } else if (const auto* on = std::get_if<PartAfter::Part>(&after)) {
                    if (on->part < order.parts.size()) {
                        // A failed row fails the whole order through the row that waits for it;
                        // New, Running and UnderWay just mean waiting on.
                        const JobState earlier = order.parts[on->part].state;
                        if (earlier == JobState::Failed)
                            order.state = TownOrderState::Failed;
                        else if (earlier == JobState::Done)
                            start();
                    }
                } else if (all_done) {
                    start();
                }
            } else if (part.state == JobState::UnderWay &&
                       std::holds_alternative<PartAfter::Again>(after)) {
                // A part marked Again puts another job in the queue once no job of its class is
                // New or Running. While one repair is under way, the next can thus already be
                // looked for.
                if (!part_pending_of_class(agenda, part.op)) queue_part(agenda, order, i);
            } else if (part.state == JobState::Failed) {
                // With order_retry_parts the row is UnderWay again before the rows behind it are
                // looked at, so those that wait for it do not see the failure.
                if ((order.flags & order_retry_parts) != 0)
                    start();
                else
                    order.state = TownOrderState::Failed;
            }
            all_done = all_done && part.state == JobState::Done;
        }
        TownOrder& order = agenda.orders[k];
        const bool failed = order.state == TownOrderState::Failed;
        if (!failed && !all_done) {
            ++k;
            continue;
        }
        // A repeating order is reset here and its first parts are queued on the next run. Its Ask
        // stays UnderWay, since the code that would finish it is not reached.
        if (all_done && !failed && (order.flags & order_repeats) != 0) {
            for (OrderStep& part : order.parts)
                part.state = JobState::New;
            ++k;
            continue;
        }
        auto ask =
            std::find_if(agenda.queue.begin(), agenda.queue.end(), [&](const AgendaEntry& e) {
                const auto* a = std::get_if<Job::Ask>(&e.job.value);
                return a != nullptr && a->order == std::optional<std::uint32_t>{order.id};
            });
        // An order that no Ask points to stays in the list, because orders are taken out here
        // together with the report to their Ask.
        if (ask == agenda.queue.end()) {
            ++k;
            continue;
        }
        // The Ask itself stays in the queue until job_state collects the result. After the erase,
        // k already names the next order, so it is not moved on.
        std::get<Job::Ask>(ask->job.value).state = failed ? JobState::Failed : JobState::Done;
        agenda.orders.erase(agenda.orders.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void start_ask_order(LandFleet& agenda, std::size_t entry, std::uint32_t nation) {
    AgendaEntry& e = agenda.queue[entry];
    auto& ask = std::get<Job::Ask>(e.job.value);
    agenda.woken = true;
    std::uint32_t kind = ask.ask.kind;
    // This kind depends on the nation: 1 gets the studies of kind 115, 3 those of kind 116, and
    // the Ask fails for any other, including the 0 that owner_nation gives when it finds none.
    if (kind == 134) {
        if (nation != 1 && nation != 3) {
            ask.state = JobState::Failed;
            return;
        }
        kind = nation == 1 ? 115 : 116;
    }
    const std::optional<std::vector<PartRow>> rows = ask_rows(kind);
    if (!rows) {
        ask.state = JobState::Failed;
        return;
    }
    TownOrder order;
    order.id = agenda.next_order++;
    order.prio = ask.ask.priority;
    order.flags = ask.flags;
    order.base = ask.ask.base;
    order.fleet = ask.ask.flotilla;
    for (const PartRow& row : *rows) {
        OrderStep part = make_part(row);
        // Without order_at_town the parts name no town, and a town that the Ask carries is not
        // passed on.
        if ((ask.flags & order_at_town) != 0) part.town = ask.town;
        part.free = kind == 92;
        order.parts.push_back(part);
    }
    // Orders stand from highest to lowest rank, and a new one goes in front of its equals.
    // push_land_job does the opposite and puts a new entry behind them.
    auto place = std::find_if(agenda.orders.begin(), agenda.orders.end(),
                              [&](const TownOrder& o) { return rank(o.prio) <= rank(order.prio); });
    agenda.orders.insert(place, std::move(order));
    // ask refers into the queue, while the insert above changed the order list, so the reference
    // is still valid here.
    ask.state = JobState::UnderWay;
    ask.order = agenda.next_order - 1;
}

// When a building is finished, the other jobs under way for the same building in the same place
// get their attempts back. Their before, taken from the town's count when they got under way, goes
// up by one for it: 2 becomes 3.
void credit_waiting_parts(LandFleet& agenda, std::size_t entry) {
    const auto& done = std::get<Job::Part>(agenda.queue[entry].job.value);
    const auto* built = std::get_if<PartOp::Build>(&done.part.op.value);
    if (built == nullptr) return;
    for (std::size_t i = 0; i < agenda.queue.size(); ++i) {
        auto* other = std::get_if<Job::Part>(&agenda.queue[i].job.value);
        if (i == entry || other == nullptr || other->part.state != JobState::UnderWay) continue;
        const auto* same = std::get_if<PartOp::Build>(&other->part.op.value);
        if (same == nullptr || same->building != built->building) continue;
        // A job that knows its building site is matched by that site, any other by its base.
        const bool here = done.part.at ? other->part.at == done.part.at : other->base == done.base;
        if (!here) continue;
        other->part.before += 1;
        other->part.tries = queued_tries[0];
    }
}

// Null for another kind of owner, for a scene without computer players and for an index past the
// end, so callers have to test it.
Computer* computer_owner(Scene& scene, const LandOwner& owner) {
    const auto* c = std::get_if<LandOwner::Computer>(&owner.value);
    if (c == nullptr || !scene.computer.computers) return nullptr;
    auto& players = scene.computer.computers->players;
    return c->player < players.size() ? &players[c->player] : nullptr;
}

Fleet* brain_owner(Scene& scene, const LandOwner& owner) {
    const auto* b = std::get_if<LandOwner::Brain>(&owner.value);
    if (b == nullptr || !scene.script.brain || b->fleet >= scene.script.brain->fleets.size())
        return nullptr;
    return &scene.script.brain->fleets[b->fleet];
}

// A mission fleet is asked through its ships: the first one that still exists and has an owner
// decides. 0 stands for no nation found.
std::uint32_t owner_nation(Scene& scene, const LandOwner& owner) {
    if (const Computer* computer = computer_owner(scene, owner)) return computer->owner.nation;
    const Fleet* fleet = brain_owner(scene, owner);
    if (fleet == nullptr) return 0;
    for (const ObjectId id : fleet->ships) {
        const Object* o = object_by_id(scene.objects, id);
        if (o != nullptr && o->owner) return o->owner->nation;
    }
    return 0;
}

bool is_town(const Object& object) {
    const std::optional<std::uint32_t> type = building_type(object);
    return type && (*type == 50 || *type == 51);
}

// The towns in the areas of the mission fleet's script step.
std::vector<ObjectId> brain_cast_towns(const Scene& scene, std::uint64_t fleet) {
    std::vector<ObjectId> towns;
    if (!scene.script.brain) return towns;
    const MissionScript* script = mission_script(scene.script.brain->mission);
    // The fleet's index is also the index of its script step, so a fleet without a step has no
    // towns.
    if (script == nullptr || fleet >= script->steps.size()) return towns;
    const auto& areas = script->steps[fleet].areas;
    for (const Object& object : scene.objects)
        if (is_town(object) && std::any_of(areas.begin(), areas.end(), [&](const CellRect& a) {
                return a.contains(object.cell);
            }))
            towns.push_back(object.id);
    return towns;
}

// True means the job is over: the orders were sent, or the target fleet has no living ship left.
// False means that no town could cast now, which the caller counts as an attempt on slow runs.
bool cast_job_step(Scene& scene, const LandFleet& agenda, const LandOwner& owner,
                   const Job::Cast& cast) {
    const Computer* computer = computer_owner(scene, owner);
    std::optional<std::vector<ObjectId>> targets;
    if (computer != nullptr && cast.fleet) {
        targets.emplace();
        if (*cast.fleet < computer->flotillas.size())
            targets = collect_living_ships(scene, computer->flotillas[*cast.fleet].ships);
        if (targets->empty()) return true;
    }
    std::vector<ObjectId> candidates;
    if (computer != nullptr)
        candidates = agenda.members;
    else if (const auto* b = std::get_if<LandOwner::Brain>(&owner.value))
        candidates = brain_cast_towns(scene, b->fleet);
    // A named town must be among the owner's own candidates. If it is not, the list ends up empty
    // and the cast does not go out.
    if (cast.ask.town) {
        const bool named =
            std::find(candidates.begin(), candidates.end(), *cast.ask.town) != candidates.end();
        candidates.clear();
        if (named) candidates.push_back(*cast.ask.town);
    }
    const Magic* magic = computer != nullptr ? &computer->magic : nullptr;
    // One cast for each living ship, or a single one when no fleet is targeted.
    const auto casts = static_cast<std::uint32_t>(targets ? targets->size() : 1);
    for (const ObjectId town : candidates) {
        // The first check leaves payment out, the second asks for the price of all casts together.
        // With three ships a town must manage three casts, because the first town to pass sends
        // every order itself.
        if (check_town_spell(scene, town, cast.ask.kind, magic, std::nullopt) != 0 ||
            check_town_spell(scene, town, cast.ask.kind, magic,
                             SpellPayment{casts, cast.ask.discount}) != 0)
            continue;
        Order::TownSpell order{town,         cast.ask.kind, cast.ask.cell,
                               std::nullopt, std::nullopt,  cast.ask.discount};
        if (cast.ask.rect)
            order.rect = CellRect::from_size(cast.ask.cell.x, cast.ask.cell.y, (*cast.ask.rect)[0],
                                             (*cast.ask.rect)[1]);
        if (!targets) {
            scene.orders.outbox.push_back(Order{order});
            return true;
        }
        for (const ObjectId ship : *targets) {
            order.ship = ship;
            scene.orders.outbox.push_back(Order{order});
        }
        return true;
    }
    return false;
}

// Every 25th refusal for lack of berths asks the owner's towns for more.
void ask_for_berths(Scene& scene, LandFleet& agenda, const LandOwner& owner, std::size_t entry) {
    auto& job = std::get<Job::Part>(agenda.queue[entry].job.value);
    // Starts the count again, so the next request comes after another 25 refusals.
    job.part.berths = 0;
    if (const Computer* computer = computer_owner(scene, owner)) {
        std::optional<ObjectId> site = job.part.town;
        // The town named in the part goes first, then the site of the job's base. Without either,
        // no request is sent.
        if (!site && job.base < computer->bases.size()) site = computer->bases[job.base].site;
        if (site) scene.orders.outbox.push_back(Order{Order::TownBerths{*site, computer->owner}});
    } else if (const Fleet* fleet = brain_owner(scene, owner)) {
        for (const ObjectId id : collect_living_ships(scene, fleet->ships)) {
            const Object* o = object_by_id(scene.objects, id);
            if (o != nullptr && o->owner && is_town(*o))
                scene.orders.outbox.push_back(Order{Order::TownBerths{id, *o->owner}});
        }
    }
    // Other refused parts that want the same thing start counting again too, so that one shortage
    // does not lead to a request from each of them.
    for (std::size_t i = 0; i < agenda.queue.size(); ++i) {
        auto* other = std::get_if<Job::Part>(&agenda.queue[i].job.value);
        if (i != entry && other != nullptr && other->part.state == JobState::Running &&
            other->part.refused && other->part.op == job.part.op)
            other->part.berths = 0;
    }
}

bool records_ship(const LandFleet& agenda, std::uint32_t order_id) {
    auto it = std::find_if(agenda.orders.begin(), agenda.orders.end(),
                           [&](const TownOrder& o) { return o.id == order_id; });
    return it != agenda.orders.end() && (it->flags & order_records_ship) != 0;
}

// What a town is asked for a part: every field of the job that the town and
// the economy read to answer. The attempts, the refusals and what the part
// waits for are the agenda's own and are left out, and so are the flotilla
// a ship is for and whether it is noted: only an order reads them, after
// the answer is given, and an answer that ordered is never kept.
struct TownQuestion {
    std::uint64_t base = 0;
    PartOp op;
    bool once = false;
    bool free = false;
    JobState state{};
    std::uint64_t before = 0;
    std::optional<ObjectId> at;
    std::optional<ObjectId> town;
    bool operator==(const TownQuestion&) const = default;
};

// Whether an answer came with nothing done: no order sent, no ship noted.
bool answered_idly(TownCode code) {
    switch (code) {
    case TownCode::NotNow:
    case TownCode::NotTheAgendas:
    case TownCode::NotAllowed:
    case TownCode::TooPoor:
    case TownCode::NoBerth:
    case TownCode::Invalid:
        return true;
    case TownCode::Done:
    case TownCode::ShipOrdered:
    case TownCode::Queued:
    case TownCode::UnderWayAt:
        break;
    }
    return false;
}

// The idle answers of one run of an agenda. During a run the towns only
// send orders to the outbox, which nothing asked here reads, so the scene
// the towns see stays as it was; several parts of a run often ask the same
// town the same thing (ships of one class, repairs), and an idle answer,
// having changed nothing, is the answer the same question gets again.
// Answers that sent an order are never kept: asking again sends another.
class RunAnswers {
public:
    // The pointer lasts until keep adds an answer, because the vector may then move its contents.
    // ask_town copies the answer at once.
    const TownAnswer* find(const TownQuestion& question) const {
        for (const auto& [asked, answer] : kept_)
            if (asked == question) return &answer;
        return nullptr;
    }

    void keep(const TownQuestion& question, const TownAnswer& answer) {
        if (answered_idly(answer.code)) kept_.emplace_back(question, answer);
    }

private:
    std::vector<std::pair<TownQuestion, TownAnswer>> kept_;
};

TownAnswer ask_town(Scene& scene, const LandFleet& agenda, const LandOwner& owner,
                    const Job::Part& job, RunAnswers& answers) {
    const bool record = records_ship(agenda, job.order);
    const OrderStep& part = job.part;
    // A field that the town begins to read must be added to TownQuestion and here. Otherwise two
    // parts that differ in it would share one answer.
    const TownQuestion question{job.base,   part.op,     part.once, part.free,
                                part.state, part.before, part.at,   part.town};
    if (const TownAnswer* kept = answers.find(question)) {
        // When a self check is due, the kept answer is compared with a newly asked one. Asking
        // again changes nothing, since idle answers alone are kept.
        assert(!self_check_due() || *kept == brain_town_orders(scene, owner, agenda.members,
                                                               job.base, record, job.fleet, part));
        return *kept;
    }
    const TownAnswer answer =
        brain_town_orders(scene, owner, agenda.members, job.base, record, job.fleet, part);
    answers.keep(question, answer);
    return answer;
}

void start_part(Scene& scene, LandFleet& agenda, const LandOwner& owner, std::size_t entry,
                bool fast, RunAnswers& answers) {
    auto& job = std::get<Job::Part>(agenda.queue[entry].job.value);
    // Set before the town is asked, because the state is part of the question. A new part and one
    // tried before can then share an answer.
    job.part.state = JobState::Running;
    const TownAnswer answer = ask_town(scene, agenda, owner, job, answers);
    OrderStep& part = job.part;
    switch (answer.code) {
    case TownCode::Done:
    case TownCode::ShipOrdered:
        part.state = JobState::Done;
        break;
    case TownCode::Queued:
    case TownCode::UnderWayAt:
        part.state = JobState::UnderWay;
        part.before = answer.count;
        // Getting under way renews the attempts, so refusals met before the start do not shorten
        // the time for finishing.
        part.tries = under_way_tries[part.op.value.index()];
        if (answer.code == TownCode::UnderWayAt) part.at = answer.building;
        agenda.woken = true;
        break;
    case TownCode::NotNow:
    case TownCode::NotTheAgendas:
    case TownCode::NotAllowed:
        // Quick runs cost no attempts. At 50 ticks a run, 20 attempts last about 1000 ticks;
        // counted every 3 ticks they would be gone after 60.
        if (!fast) count_down(part.tries, part.state);
        break;
    case TownCode::NoBerth:
        part.refused = true;
        // A lack of berths costs no attempts, so the part stays Running. Counted on slow runs, the
        // 25th refusal sends the request.
        if (!fast) part.berths += 1;
        if (part.berths >= berth_asks) ask_for_berths(scene, agenda, owner, entry);
        break;
    case TownCode::Invalid:
        // Invalid before it started: nothing later can make it valid.
        part.state = JobState::Failed;
        break;
    // Being too poor costs no attempt either. The part stays Running and, with a priority above
    // holding_prio, keeps the later entries waiting.
    case TownCode::TooPoor:
        break;
    }
    // refused tells ask_for_berths which parts are short of berths. NotTheAgendas leaves it as the
    // last other answer set it.
    if (answer.code != TownCode::NotTheAgendas) part.refused = answer.code == TownCode::NoBerth;
}

void watch_part(Scene& scene, LandFleet& agenda, const LandOwner& owner, std::size_t entry,
                bool fast, RunAnswers& answers) {
    auto& job = std::get<Job::Part>(agenda.queue[entry].job.value);
    const TownAnswer answer = ask_town(scene, agenda, owner, job, answers);
    switch (answer.code) {
    case TownCode::Done:
    case TownCode::ShipOrdered:
        job.part.state = JobState::Done;
        // Has to run before settle, which erases the entry that this call reads.
        credit_waiting_parts(agenda, entry);
        break;
    case TownCode::NotNow:
    case TownCode::NotTheAgendas:
    case TownCode::NotAllowed:
        if (!fast) count_down(job.part.tries, job.part.state);
        break;
    case TownCode::Invalid:
        job.part.state = JobState::Failed;
        break;
    // Still being worked on or held up: the part stays UnderWay and no attempt is used.
    case TownCode::Queued:
    case TownCode::UnderWayAt:
    case TownCode::TooPoor:
    case TownCode::NoBerth:
        break;
    }
}

// A Part keeps its state inside its order step, the other jobs in themselves. A reference is
// returned, so it is good until the queue changes.
JobState& state_of(Job& job) {
    return std::visit(
        [](auto& j) -> JobState& {
            if constexpr (std::is_same_v<std::decay_t<decltype(j)>, Job::Part>)
                return j.part.state;
            else
                return j.state;
        },
        job.value);
}

// A finished entry reports and leaves the queue; true when it was removed.
bool settle(LandFleet& agenda, std::size_t entry) {
    Job& job = agenda.queue[entry].job;
    if (!finished(state_of(job))) return false;
    // Even an entry that stays behind wakes the agenda, so the next run is not held back.
    agenda.woken = true;
    if (const auto* part = std::get_if<Job::Part>(&job.value)) {
        // The order may be gone already, for example when another of its parts failed it. The job
        // then leaves the queue without reporting to anyone.
        if (TownOrder* order = order_with_id(agenda, part->order);
            order != nullptr && part->index < order->parts.size())
            order->parts[part->index].state = part->part.state;
    } else if (const auto* cast = std::get_if<Job::Cast>(&job.value)) {
        // A cast marked keep stays in the queue with its final state, and so does a finished Ask.
        if (cast->keep) return false;
    } else {
        return false;
    }
    agenda.queue.erase(agenda.queue.begin() + static_cast<std::ptrdiff_t>(entry));
    return true;
}

// A computer's towns are listed in the agenda, a mission fleet's in the fleet itself, so the dead
// are removed from whichever list the owner uses.
void prune_members(Scene& scene, LandFleet& agenda, const LandOwner& owner) {
    if (std::holds_alternative<LandOwner::Computer>(owner.value))
        agenda.members = collect_living_ships(scene, agenda.members);
    else if (Fleet* fleet = brain_owner(scene, owner))
        fleet->ships = collect_living_ships(scene, fleet->ships);
}

} // namespace

// Keeps the queue in falling rank, with equals in the order they came: a new 5 put into 5, 5, 3
// goes in third place.
void push_land_job(std::vector<AgendaEntry>& queue, AgendaEntry entry) {
    auto place = std::find_if(queue.begin(), queue.end(), [&](const AgendaEntry& e) {
        return rank(e.prio) < rank(entry.prio);
    });
    queue.insert(place, std::move(entry));
}

// Returns 5 when there is no key or no matching Ask. A finished result can be read once: its entry
// is erased here, so the same question then finds the next match or gets 5.
std::uint8_t job_state(std::vector<AgendaEntry>& queue,
                       const std::optional<computer::AskKey>& key) {
    constexpr std::uint8_t none = 5;
    if (!key) return none;
    auto it = std::find_if(queue.begin(), queue.end(), [&](const AgendaEntry& e) {
        const auto* ask = std::get_if<Job::Ask>(&e.job.value);
        return ask != nullptr && ask->ask == *key;
    });
    if (it == queue.end()) return none;
    const JobState state = std::get<Job::Ask>(it->job.value).state;
    if (finished(state)) queue.erase(it);
    return static_cast<std::uint8_t>(state);
}

void run_land_queue(Scene& scene, LandFleet& agenda, const LandOwner& owner, std::uint32_t tick) {
    // After a start, the agenda rests until something wakes it. Starting an entry in this run loop
    // also sets woken, so the quick follow-up run does take place.
    if (agenda.started && !agenda.woken) return;
    const std::uint32_t period = agenda.started ? fast_period : slow_period;
    // The 64-bit sum keeps the wait intact near the end of the tick range: 4294967290 + 50 would
    // wrap to 44 in 32 bits and let the run through at once.
    if (std::uint64_t{tick} < std::uint64_t{agenda.last} + period) return;
    agenda.last = tick;
    prune_members(scene, agenda, owner);
    // Comes before the walk, so parts that the last run made due are tried in this one. The parts
    // of an Ask started below have to wait for the next run.
    advance_town_orders(agenda);
    // Saved before started is cleared, because the walk needs to know whether this is a quick run
    // that spends no attempts.
    const bool fast = agenda.started;
    agenda.started = false;
    agenda.woken = false;
    RunAnswers answers;
    for (std::size_t i = 0; i < agenda.queue.size();) {
        Job& job = agenda.queue[i].job;
        const bool fresh = running_or_new(state_of(job));
        if (auto* ask = std::get_if<Job::Ask>(&job.value); ask != nullptr && fresh) {
            ask->state = JobState::Running;
            start_ask_order(agenda, i, owner_nation(scene, owner));
        } else if (auto* cast = std::get_if<Job::Cast>(&job.value); cast != nullptr && fresh) {
            cast->state = JobState::Running;
            if (cast_job_step(scene, agenda, owner, *cast))
                cast->state = JobState::Done;
            else if (!fast)
                count_down(cast->tries, cast->state);
        } else if (auto* part = std::get_if<Job::Part>(&job.value); part != nullptr) {
            if (fresh)
                start_part(scene, agenda, owner, i, fast, answers);
            else if (part->part.state == JobState::UnderWay)
                watch_part(scene, agenda, owner, i, fast, answers);
        }
        // State and priority are read before settle, which may erase the entry and leave another
        // in its place.
        const JobState now = state_of(agenda.queue[i].job);
        // Just a fresh entry can set this. An entry that was merely watched leaves it false, and
        // the walk goes on.
        if (fresh) agenda.started = now == JobState::UnderWay || now == JobState::Done;
        const std::uint32_t prio = rank(agenda.queue[i].prio);
        const bool removed = settle(agenda, i);
        // At priority 32767 an entry that is still Running stops the walk; at 32766 the later ones
        // get their turn.
        if (!removed && now == JobState::Running && prio > holding_prio) break;
        // One run starts at most one entry; the next may follow after 3 ticks.
        if (agenda.started) break;
        // After a removal, i already names the entry that moved up.
        if (!removed) ++i;
    }
}

// The agenda is moved out for the run, because run_land_queue also reaches this player through the
// scene. The player's land is empty meanwhile, and whatever is written there during the run is
// replaced when the agenda moves back.
void run_computer_land(Scene& scene, std::size_t player, std::uint32_t tick) {
    if (!scene.computer.computers || player >= scene.computer.computers->players.size()) return;
    LandFleet agenda = std::move(scene.computer.computers->players[player].land);
    scene.computer.computers->players[player].land = {};
    run_land_queue(scene, agenda, LandOwner{LandOwner::Computer{player}}, tick);
    scene.computer.computers->players[player].land = std::move(agenda);
}

} // namespace saltmarch
