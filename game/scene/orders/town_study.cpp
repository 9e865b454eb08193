/*
 * Starts research and temple learning for a side and takes the amber at once. Both orders return
 * an empty Refusal on success and a reason otherwise, and they pay and record the work only after
 * the last check. A study becomes an entry in the economy's research list, while learning is kept
 * on the side's Computer record. A human owner pays from the scene's own amber, other sides from
 * their purse.
 */
#include "game/scene/orders/town_study.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

std::uint32_t& side_amber(Scene& scene, Side owner) {
    if (scene.is_human(owner)) return scene.sides.amber;
    return side_purse_entry(scene, owner).amber;
}

// A site's cell: its building cell when it stands on one, else its position.
Cell site_cell(const Object& object) {
    if (is_building_like(object)) return object.cell;
    return position_cell(object);
}

// Widened to 64 bits first, so subtracting two far-apart 32-bit values cannot overflow.
std::int64_t distance(std::int32_t a, std::int32_t b) {
    std::int64_t d = std::int64_t{a} - std::int64_t{b};
    return d < 0 ? -d : d;
}

} // namespace

std::uint8_t research_level(const Levels& levels, const UpgradeKind& kind) {
    return std::visit(
        [&](const auto& k) -> std::uint8_t {
            using T = std::decay_t<decltype(k)>;
            // The branch is chosen at compile time per alternative. The final else takes whatever
            // is not named above it, so a new kind with an item would silently read ram_kinds.
            if constexpr (std::is_same_v<T, UpgradeKind::Weapons>)
                return levels.weapons;
            else if constexpr (std::is_same_v<T, UpgradeKind::Ram>)
                return levels.ram;
            else if constexpr (std::is_same_v<T, UpgradeKind::Armour>)
                return levels.armour;
            else if constexpr (std::is_same_v<T, UpgradeKind::Speed>)
                return levels.speed;
            else if constexpr (std::is_same_v<T, UpgradeKind::Arms>)
                return levels.arms[std::min<std::size_t>(k.item, 2)];
            else if constexpr (std::is_same_v<T, UpgradeKind::Rate>)
                return levels.rate[std::min<std::size_t>(k.item, 2)];
            else if constexpr (std::is_same_v<T, UpgradeKind::Reach>)
                return levels.reach[std::min<std::size_t>(k.item, 2)];
            else if constexpr (std::is_same_v<T, UpgradeKind::Special>)
                return levels.special[std::min<std::size_t>(k.item, 3)];
            else if constexpr (std::is_same_v<T, UpgradeKind::ArmourKind>)
                return levels.armour_kinds[std::min<std::size_t>(k.item, 2)];
            else
                return levels.ram_kinds[std::min<std::size_t>(k.item, 2)];
        },
        kind.value);
}

Refusal order_town_study(Scene& scene, ObjectId site, Side owner, const UpgradeKind& upgrade) {
    auto levels = scene.sides.research_levels.find(owner);
    std::uint8_t level =
        levels == scene.sides.research_levels.end() ? 0 : research_level(levels->second, upgrade);
    // The research is tied to the building returned here, not to the site passed in.
    std::optional<ObjectId> building = study_site_for(scene, site, owner, upgrade, level);
    if (!building) return refuse(texts::no_study_building);
    std::uint32_t price = upgrade_price(upgrade, level);
    std::uint32_t& amber = side_amber(scene, owner);
    // Amber is unsigned, so the subtraction stops at 0 instead of wrapping: at a price of 500, 700
    // leaves 200 and 300 leaves 0.
    amber = amber > price ? amber - price : 0;
    // A level byte at 255 stays the last level rather than wrapping to 0.
    std::uint8_t next = level == 0xFF ? level : static_cast<std::uint8_t>(level + 1);
    // The side's stored level stays as it was; the entry carries the level to reach, with progress
    // starting at 0.
    scene.economy.research.emplace_back(*building, upgrade, next, 0.0F);
    return std::nullopt;
}

Refusal order_town_learn(Scene& scene, ObjectId site, Side owner, TempleKind temple) {
    const Object* place = object_by_id(scene.objects, site);
    if (place == nullptr) return refuse(texts::no_temple);
    Cell at = site_cell(*place);
    std::uint32_t type = temple == TempleKind::Sea ? 61 : 62;
    const Object* found = nullptr;
    for (const Object& object : scene.objects) {
        const auto* building = std::get_if<ObjectKind::Building>(&object.kind.value);
        if (building == nullptr || building->type != type) continue;
        if (object.owner != owner || under_construction(scene, object.id)) continue;
        // Each axis is tested alone, giving a square of 9 by 9 cells: from (10, 10), a temple at
        // (14, 6) counts and one at (15, 10) does not. The first match in list order wins, not the
        // nearest.
        if (distance(object.cell.x, at.x) <= 4 && distance(object.cell.y, at.y) <= 4) {
            found = &object;
            break;
        }
    }
    if (found == nullptr) return refuse(texts::no_temple);
    ObjectId temple_id = found->id;

    bool human = scene.is_human(owner);
    // A lookup that inserts nothing, so a refused order leaves no empty purse behind.
    auto purse = scene.sides.purses.find(owner);
    std::uint32_t amber = human                               ? scene.sides.amber
                          : purse == scene.sides.purses.end() ? 0
                                                              : purse->second.amber;
    if ((!human && purse == scene.sides.purses.end()) || amber < 1000)
        return refuse(texts::not_enough_amber);

    Computer* player = nullptr;
    if (scene.computer.computers) {
        for (Computer& c : scene.computer.computers->players) {
            if (c.owner == owner) {
                player = &c;
                break;
            }
        }
    }
    // Even a human owner needs a Computer record, since the learning state is kept there.
    if (player == nullptr) return refuse(texts::no_such_player);
    std::size_t k = temple == TempleKind::Sea ? 0 : 1;
    if (player->magic.known[k] > 5 || player->magic.learning[k])
        return refuse(texts::nothing_to_learn);
    player->magic.learning[k] = 0.0F;
    player->magic.at[k] = temple_id;
    // The amber check above has already refused a missing purse and anything under 1000, so the
    // iterator is valid and the subtraction cannot wrap.
    std::uint32_t& pay = human ? scene.sides.amber : purse->second.amber;
    pay -= 1000;
    return std::nullopt;
}

} // namespace saltmarch
