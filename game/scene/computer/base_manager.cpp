/*
 * Runs a computer player's bases and ship requests as small state machines that advance from one
 * planning call to the next. base_manager_step sends each base with a site through build_programme
 * and each without one through founding, then follow_requests looks after the requests. Orders
 * leave through post_ask onto the land agenda, and the key it returns is kept so that later calls
 * can read the answer there. Both base machines share the state and started fields, and changes of
 * state go through set_state, since clearing started is what lets the new state do its entry work.
 */
#include "game/scene/computer/base_manager.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/computer/base_sites.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/settlement_sites.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace saltmarch {

namespace {

// Each table opens with kind 2 and then kind 96, and a base stores its place in one as an index.
// Going back to step 0 therefore asks for the basic buildings whichever programme runs, and moving
// rows shifts the bases that are midway.
constexpr ProgrammeStep repeat_steps[] = {{2, 40}, {96, 40}, {52, 40}, {48, 40}};
constexpr ProgrammeStep outpost_steps[] = {{2, 40},  {96, 40}, {52, 40}, {52, 40}, {52, 40},
                                           {97, 40}, {52, 40}, {52, 40}, {3, 40},  {98, 40}};
constexpr ProgrammeStep opening0_steps[] = {{2, 40},   {96, 40},  {50, 40},  {118, 40}, {48, 40},
                                            {52, 40},  {119, 40}, {52, 40},  {120, 40}, {97, 40},
                                            {98, 40},  {130, 40}, {129, 40}, {131, 40}, {132, 40},
                                            {128, 40}, {134, 40}, {3, 40},   {52, 40},  {117, 40},
                                            {130, 10}, {129, 10}, {131, 10}, {132, 10}, {128, 10}};
constexpr ProgrammeStep opening1_steps[] = {
    {2, 40},   {96, 40}, {118, 40}, {119, 40}, {120, 40}, {134, 40}, {48, 22},  {52, 22},
    {98, 40},  {97, 40}, {130, 18}, {129, 18}, {131, 18}, {132, 18}, {128, 18}, {3, 18},
    {117, 18}, {48, 10}, {52, 10},  {130, 10}, {129, 10}, {131, 10}, {132, 10}, {128, 10}};
constexpr ProgrammeStep opening2_steps[] = {{2, 40},   {96, 40},  {118, 40}, {50, 40},  {97, 40},
                                            {3, 40},   {117, 40}, {98, 40},  {119, 40}, {48, 40},
                                            {134, 80}, {52, 40},  {120, 40}, {52, 40},  {130, 40},
                                            {131, 40}, {129, 40}, {132, 40}, {128, 40}, {52, 40},
                                            {130, 40}, {131, 40}, {129, 40}, {132, 40}, {128, 40}};

Programme programme_of(const Computer& computer, std::size_t base) {
    // Only a base still in its first round gets an opening or the outpost table; later rounds use
    // the repeat table for every base.
    if (computer.bases[base].rounds != 0) return Programme::Repeat;
    if (base != 0) return Programme::Outpost;
    // A saved difficulty past the hardest opens as the hardest.
    switch (std::min<std::uint64_t>(computer.difficulty, 2)) {
    case 0:
        return Programme::Opening0;
    case 1:
        return Programme::Opening1;
    default:
        return Programme::Opening2;
    }
}

constexpr std::uint32_t building_state = 0;
// For a base without a site, founding reads the same 0 and 5 as other states.
constexpr std::uint32_t reviewing_state = 5;
constexpr std::uint32_t wait_ticks = 1500;
constexpr std::uint32_t strong_wait_ticks = 750;
constexpr std::uint32_t repairs = 96;
constexpr std::uint32_t basic_buildings = 2;

bool past(std::uint32_t tick, std::uint32_t since, std::uint32_t wait) {
    // Strict, and in 64 bits so that a late start cannot wrap: with since 100 and wait 1500, tick
    // 1600 still waits and 1601 is past.
    return std::uint64_t{tick} > std::uint64_t{since} + wait;
}

void set_state(ComputerBase& base, std::uint32_t state) {
    base.state = static_cast<BaseState>(state);
    base.started = false;
}

computer::AskKey post_ask(Computer& computer, std::uint32_t kind, std::int32_t prio,
                          std::uint64_t base, std::optional<std::uint64_t> flotilla, ObjectId town,
                          std::uint32_t flags) {
    const computer::AskKey key{kind, prio, base, flotilla};
    computer::Job::Ask ask;
    ask.ask = key;
    ask.flags = flags;
    ask.town = town;
    push_land_job(computer.land.queue, AgendaEntry{prio, computer::Job{ask}});
    return key;
}

bool asked(const std::vector<AgendaEntry>& queue, const computer::AskKey& key) {
    return std::any_of(queue.begin(), queue.end(), [&](const AgendaEntry& e) {
        const auto* ask = std::get_if<computer::Job::Ask>(&e.job.value);
        return ask != nullptr && ask->ask == key;
    });
}

// Whether a port, a yard or dock, a workshop or a smithy of the computer's,
// finished and near the site cell, is missing: all four in one walk, which
// ends once each is found.
bool lacks_basics(const Scene& scene, const Computer& computer, Cell site) {
    std::array<bool, 4> found{};
    for (const Object& o : scene.objects) {
        const std::optional<std::uint32_t> type = building_type(o);
        if (!type || *type < 55 || *type > 59) continue;
        // Type 57 fills slot 0, 58 and 59 share slot 1, and 55 and 56 fall to slots 2 and 3 (55 -
        // 53 = 2). The reference lets the test below skip a kind already found.
        bool& kind = *type == 57 ? found[0] : *type >= 58 ? found[1] : found[*type - 53];
        if (kind || o.owner != std::optional<Side>{computer.owner} ||
            std::abs(std::int64_t{o.cell.x} - site.x) > 4 ||
            std::abs(std::int64_t{o.cell.y} - site.y) > 4 || under_construction(scene, o.id))
            continue;
        kind = true;
        if (found[0] && found[1] && found[2] && found[3]) return false;
    }
    return true;
}

// Needs the base's site to be set, which base_manager_step checks. A step goes from the ask to its
// answer, then a pause, then a review that plans the zones anew and moves on to the next step.
void build_programme(const Scene& scene, Computer& computer, std::size_t b, std::uint32_t tick) {
    ComputerBase& base = computer.bases[b];
    const bool strong = computer.difficulty == 2;
    const auto state = static_cast<std::uint32_t>(base.state);
    const std::span<const ProgrammeStep> steps = programme_steps(programme_of(computer, b));
    if (state == building_state && !base.started) {
        base.started = true;
        // The end of the table closes a round; with rounds no longer 0, the next call starts on
        // the repeat programme.
        if (base.step >= steps.size()) {
            base.step = 0;
            base.rounds += 1;
            set_state(base, building_state);
            return;
        }
        const ProgrammeStep step = steps[base.step];
        base.order = step.kind;
        base.progress = StepProgress::Asked;
        base.at = tick;
        // Drawn and not used, as it always was.
        draw(computer.rng);
        // A {52, 40} step asks at 22808 and the {2, 40} step at 22908, a hundred above others with
        // the same number.
        const std::int32_t prio = step.prio + (step.kind == basic_buildings ? 22868 : 22768);
        const computer::AskKey key{step.kind, prio, b, std::nullopt};
        // A repair order never ends: the base's order of an earlier round
        // still mends, and another each round would pile up on the agenda.
        if (step.kind == repairs && asked(computer.land.queue, key))
            base.ask = key;
        else
            base.ask = post_ask(computer, step.kind, prio, b, std::nullopt, *base.site,
                                step.kind == repairs ? 216 : 136);
        return;
    }
    if (state == building_state) {
        switch (base.progress) {
        case StepProgress::Asked:
            // A repair order is not waited for, as the programme would stall here.
            base.progress = base.order == repairs ? StepProgress::JobDone : StepProgress::Waiting;
            return;
        case StepProgress::Waiting: {
            const std::uint8_t answer = job_state(computer.land.queue, base.ask);
            // Answers 3 and 4 become progress values 2 and 3, so this relies on the numbering of
            // StepProgress. The pause before the review counts from here.
            if (answer == 3 || answer == 4) {
                base.progress = static_cast<StepProgress>(answer - 1);
                base.ended = tick;
            }
            // The basics step is exempt, since the buildings may well be missing while it runs and
            // the check would restart it again and again. At any other step a lost basic building
            // sends the base back to step 0 of the same programme.
            const bool basics_step =
                base.step < steps.size() && steps[base.step].kind == basic_buildings;
            const Object* site = object_by_id(scene.objects, *base.site);
            const Cell at = site != nullptr ? site->cell : base.cell;
            if (!basics_step && lacks_basics(scene, computer, at)) {
                base.step = 0;
                set_state(base, building_state);
            }
            return;
        }
        default:
            // Difficulty 2 pauses 750 ticks here and the others 1500; after the review it needs
            // only a later tick.
            if (past(tick, base.ended, strong ? strong_wait_ticks : wait_ticks))
                set_state(base, reviewing_state);
            return;
        }
    }
    if (state == reviewing_state && !base.started) {
        base.started = true;
        // Planning comes before the mail, so the new zones are in place when the base's flotillas
        // read it.
        plan_base_site(scene, computer, b);
        for (Flotilla& f : computer.flotillas)
            if (f.base == b) f.mail.push_back(Mail{3, tick, 0, {}});
        base.step += 1;
        base.ended = tick;
        return;
    }
    if (state == reviewing_state && past(tick, base.ended, strong ? 0 : wait_ticks))
        set_state(base, building_state);
}

// States 5 and 50: a site and a flotilla to found there.
void seek_site(const Scene& scene, Computer& computer, std::size_t b, std::uint32_t tick) {
    ComputerBase& base = computer.bases[b];
    const bool near_fleet = static_cast<std::uint32_t>(base.state) == 50;
    const std::uint32_t failed = near_fleet ? 55 : 30;
    // Set before the tries, so that a failure's set_state can clear it again for state 30 or 55.
    base.started = true;
    const std::optional<std::size_t> chosen =
        pick_flotilla_near(scene, computer, true, b, base.cell);
    if (!chosen) {
        set_state(base, failed);
        return;
    }
    std::optional<Cell> site;
    const auto nation = static_cast<std::uint8_t>(computer.owner.nation);
    const auto player = static_cast<std::uint8_t>(computer.owner.player);
    // State 50 searches around the mean cell of the chosen flotilla's ships, state 5 around the
    // cell the base already holds.
    if (near_fleet) {
        const std::optional<Cell> mean =
            mean_cell(ship_cells(scene, computer.flotillas[*chosen].ships));
        if (!mean) {
            set_state(base, failed);
            return;
        }
        site = plan_building_sites(scene, nation, player, std::nullopt, mean);
    } else {
        site = plan_building_sites(scene, nation, player, base.cell, std::nullopt);
    }
    if (!site) {
        set_state(base, failed);
        return;
    }
    // building_on later checks this cell to learn whether the founding worked.
    base.cell = *site;
    // The remainder runs from 0 to 3000, so the mail's second number lies between 3000 and 6000.
    // The 12 is the task number founding_underway looks for.
    const std::int32_t r = static_cast<std::int32_t>(draw(computer.rng) % 3001);
    post_mail(computer, *chosen, Mail{1, tick, 12, {50, 3000 + r, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0}});
    base.at = tick;
}

bool founding_underway(const Computer& computer) {
    // Any flotilla counts, whichever base it belongs to, unless it has no ships.
    return std::any_of(computer.flotillas.begin(), computer.flotillas.end(),
                       [](const Flotilla& f) { return f.task == 12 && !f.ships.empty(); });
}

bool building_on(const Scene& scene, Cell cell) {
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        return is_building_like(o) && building_cell_of(o) && footprint_covers(o, cell.x, cell.y);
    });
}

// Walks a base without a site through one of two chains, 5, 11, 12, 13 or 50, 51, 52, 53, with 30
// and 55 for a failed search. Timeouts and the last state of each chain lead back to 0, where the
// chain is chosen anew.
void founding(const Scene& scene, Computer& computer, std::size_t b, std::uint32_t tick) {
    ComputerBase& base = computer.bases[b];
    const auto state = static_cast<std::uint32_t>(base.state);
    // True only on a state's first call, which also stamps the tick its wait counts from.
    auto first_call = [&] {
        if (base.started) return false;
        base.started = true;
        base.at = tick;
        return true;
    };
    switch (state) {
    case 0: {
        const std::uint32_t r = draw(computer.rng);
        // The limit lies between 15000 and 30000 ticks: a remainder of 1000 sets it at 20000. The
        // number is drawn for every base, though only base 0 can take the early chain.
        const bool early = std::uint64_t{tick} < 15000 + 5 * std::uint64_t{r % 3001};
        set_state(base, b == 0 && early ? 50 : 5);
        return;
    }
    case 5:
    case 50:
        if (!base.started)
            seek_site(scene, computer, b, tick);
        else if (past(tick, base.at, state == 5 ? 500 : 250))
            set_state(base, state == 5 ? 11 : 51);
        return;
    case 11:
    case 51:
        if (first_call()) return;
        // No flotilla on the task means it has ended one way or the other; the next state looks
        // for the building itself.
        if (!founding_underway(computer))
            set_state(base, state == 11 ? 12 : 52);
        else if (past(tick, base.at, state == 11 ? 1500 : 500))
            set_state(base, 0);
        return;
    case 12:
    case 52:
        if (first_call()) return;
        if (building_on(scene, base.cell))
            set_state(base, state == 12 ? 13 : 53);
        else if (past(tick, base.at, 375))
            set_state(base, 0);
        return;
    case 13:
    case 30:
    case 53:
    case 55: {
        if (first_call()) return;
        const std::uint32_t wait = state == 30 ? 1500 : state == 55 ? 375 : 1000;
        if (past(tick, base.at, wait)) set_state(base, 0);
        return;
    }
    default:
        set_state(base, 0);
        return;
    }
}

void follow_requests(Computer& computer, std::uint32_t tick) {
    // The index moves on by hand, because erasing brings the next request into the same slot.
    for (std::size_t i = 0; i < computer.requests.size();) {
        ComputerRequest& request = computer.requests[i];
        if (std::uint64_t{tick} < std::uint64_t{request.at} + request.delay) {
            ++i;
            continue;
        }
        switch (request.state) {
        case RequestState::New: {
            request.ask.reset();
            if (request.base < computer.bases.size() && computer.bases[request.base].site) {
                // Kind 0 asks for 92 and the others for 80 more, so kind 3 asks for 83.
                const std::uint32_t kind = request.kind == 0 ? 92 : request.kind + 80U;
                request.ask = post_ask(computer, kind, request.key, request.base, request.fleet,
                                       *computer.bases[request.base].site, 1160);
            }
            request.state = RequestState::Posted;
            break;
        }
        case RequestState::Posted: {
            const std::uint8_t answer = job_state(computer.land.queue, request.ask);
            if (answer == 3) request.state = RequestState::Done;
            if (answer == 4 || answer == 5) request.state = RequestState::Failed;
            if (answer >= 3 && answer <= 5) request.ended = tick;
            break;
        }
        default:
            // Done and failed requests stay listed for 1500 ticks after their answer before they
            // are erased.
            if (past(tick, request.ended, wait_ticks)) {
                computer.requests.erase(computer.requests.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            break;
        }
        ++i;
    }
}

} // namespace

std::span<const ProgrammeStep> programme_steps(Programme programme) {
    switch (programme) {
    case Programme::Repeat:
        return repeat_steps;
    case Programme::Outpost:
        return outpost_steps;
    case Programme::Opening0:
        return opening0_steps;
    case Programme::Opening1:
        return opening1_steps;
    case Programme::Opening2:
        return opening2_steps;
    }
    return repeat_steps;
}

void base_manager_step(const Scene& scene, Computer& computer, std::size_t flotilla,
                       std::uint32_t tick) {
    Flotilla& manager = computer.flotillas.at(flotilla);
    // The opening calls only set the task up: state 0 notes the tick and asks for state 5, whose
    // first call marks the step. No base is touched until after that.
    if (manager.state == 0) {
        manager.p[4] = static_cast<std::int32_t>(tick);
        push_flotilla_state(computer.flotillas, flotilla, reviewing_state);
    } else if (manager.state == reviewing_state && !manager.step) {
        manager.step = true;
    } else if (manager.state == reviewing_state) {
        // Index order also fixes the order of the bases' random draws and agenda posts.
        for (std::size_t b = 0; b < computer.bases.size(); ++b) {
            if (computer.bases[b].site)
                build_programme(scene, computer, b, tick);
            else
                founding(scene, computer, b, tick);
        }
    }
    follow_requests(computer, tick);
}

} // namespace saltmarch
