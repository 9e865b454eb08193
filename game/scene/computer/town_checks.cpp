/*
 * Decides whether a town can cast a spell through the temples near it, and posts such casts as
 * jobs on the computer's land agenda. check_town_spell only reads the scene and answers with the
 * first test that fails. queue_spell_cast calls it without a payment, so a cast can be posted
 * while the money is short or the temples are busy.
 */
#include "game/scene/computer/town_checks.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/spell_study.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/temple_spells.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t sea_temple_type = 61;
// The big reef studies as the reef.
constexpr std::uint32_t reef_spell = 1;
constexpr std::int32_t temple_range = 4;

// Without a magic record the owner's computer record is used, if there is one. The script's brews
// are searched only when neither exists.
bool temple_busy(const Scene& scene, const Magic* magic, Side owner, ObjectId temple) {
    if (magic == nullptr) {
        if (const Computer* player = computer_of(scene, owner)) magic = &player->magic;
    }
    // A place in `at` counts only while its learning slot is filled, so one left over from earlier
    // study does not make a temple busy.
    if (magic != nullptr)
        return (magic->learning[0] && magic->at[0] == temple) ||
               (magic->learning[1] && magic->at[1] == temple) ||
               (magic->flame_brew && magic->flame_at == temple);
    const auto& brews = scene.script.brain_brews;
    return std::any_of(brews.begin(), brews.end(),
                       [temple](const auto& brew) { return std::get<0>(brew) == temple; });
}

} // namespace

// The order of the tests sets the answer: a town that is both too poor and without a free temple
// gets −2, never −1.
std::int32_t check_town_spell(const Scene& scene, ObjectId town, std::uint32_t kind,
                              const Magic* magic, std::optional<SpellPayment> payment) {
    const Object* site = object_by_id(scene.objects, town);
    const std::optional<TownSpell> spell = town_spell(kind);
    if (site == nullptr || !site->owner || under_construction(scene, town) || !spell) return -5;
    const Side owner = *site->owner;
    const std::vector<ObjectId> temples =
        collect_spell_targets(scene.objects, owner, spell->temple, scene, site->cell, temple_range);
    if (temples.empty()) return -5;
    // With no magic record the study test is skipped altogether.
    if (magic != nullptr) {
        const std::size_t slot = spell->temple == sea_temple_type ? 0 : 1;
        const auto& order = slot == 0 ? sea_temple_spells : war_temple_spells;
        const std::uint32_t studied = spell->spell.value_or(reef_spell);
        const auto at = std::find(order.begin(), order.end(), studied);
        // Spells are studied in the fixed order of the list, and `known` counts how many are done:
        // with 2 known, places 0 and 1 pass and place 2 gives −7. A spell not in the list also
        // gives −7.
        const auto position = static_cast<std::uint64_t>(at - order.begin());
        if (at == order.end() || position >= magic->known[slot]) return -7;
    }
    // Without a payment neither the price nor a free temple is asked about.
    if (!payment) return 0;
    // A discount of 100 leaves nothing to pay, so the purse is not looked at.
    if (payment->discount != 100 && !can_pay_spell(scene, owner.nation, owner.player, spell->row,
                                                   payment->count, payment->discount))
        return -2;
    const bool free = std::any_of(temples.begin(), temples.end(), [&](ObjectId temple) {
        return !temple_busy(scene, magic, owner, temple);
    });
    return free ? 0 : -1;
}

// The discount is drawn only after the town has passed, so a refused cast leaves the random
// sequence alone. It is 0 to 20 plus 10 per difficulty level: difficulty 2 gives 20 to 40.
bool queue_spell_cast(Scene& scene, Computer& computer, std::size_t base, std::uint32_t kind,
                      std::optional<Cell> cell, std::optional<CellRect> rect, bool for_flotilla,
                      std::uint64_t flotilla) {
    if (base >= computer.bases.size() || !computer.bases[base].site) return false;
    const ObjectId site = *computer.bases[base].site;
    if (check_town_spell(scene, site, kind, &computer.magic, std::nullopt) != 0) return false;
    CastAsk ask;
    ask.kind = kind;
    ask.town = site;
    // A rectangle for kind 15 goes before the cell and is set even for a flotilla. Kind 9 takes
    // neither cell nor flotilla.
    if (kind == 15 && rect) {
        ask.cell = {(*rect).x, (*rect).y};
        ask.rect = std::array<std::int32_t, 2>{(*rect).w, (*rect).h};
    } else if (cell && !for_flotilla && kind != 9) {
        ask.cell = *cell;
    }
    // A saved difficulty past the hardest gives no discount and draws nothing.
    if (computer.difficulty <= 2)
        ask.discount =
            draw(computer.rng) % 21 + 10 * static_cast<std::uint32_t>(computer.difficulty);
    computer::Job::Cast cast{ask, std::nullopt, JobState::New, 10, false};
    if (for_flotilla && kind != 9) cast.fleet = flotilla;
    push_land_job(computer.land.queue, AgendaEntry{32757, computer::Job{cast}});
    return true;
}

} // namespace saltmarch
