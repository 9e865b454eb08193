/*
 * Carries out an order to put up a building: it finds the price, makes every test that can refuse,
 * builds the object, and only then changes purse, stock and scene. Forts take a longer path, since
 * their weapons come with the price: the human side gets an offer worked out before the tests,
 * while a side that is neither human nor seated is armed from stock after paying. The new object
 * joins the sorted object list together with a construction entry that names it by id. A
 * settlement site then takes the building as its member.
 */
#include "game/scene/economy/place_building.hpp"

#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/arming.hpp"
#include "game/scene/economy/placement.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::size_t record_words = 66;

bool is_fort_class(std::uint32_t type) {
    return is_fortress(type);
}

bool has_seat(const Scene& scene, Side side) {
    std::vector<Side> seated = seat_sides(scene);
    return std::find(seated.begin(), seated.end(), side) != seated.end();
}

// Words not set here stay zero. The cell is stored unsigned, so it must already be known not to be
// negative; the order's bounds test sees to that before this is called.
std::vector<std::uint32_t> building_words(std::uint32_t class_id, Side owner, std::int32_t cx,
                                          std::int32_t cy, std::uint32_t facing) {
    std::vector<std::uint32_t> words(record_words, 0);
    words[0] = class_id;
    words[1] = 1;
    words[2] = owner.nation;
    words[3] = owner.player;
    words[5] = static_cast<std::uint32_t>(cx);
    words[6] = static_cast<std::uint32_t>(cy);
    words[7] = 100;
    words[10] = facing;
    return words;
}

// The settlement a fort placed from the site belongs to.
std::optional<ObjectId> fort_settlement_of(const Scene& scene, const Object& site) {
    if (is_settlement_object(site)) return site.id;
    // A site that is no settlement itself is looked up in the towns table. Without an entry there
    // is no settlement, and the fort offer is then made without any stock.
    auto of = scene.economy.towns.of.find(site.id);
    if (of == scene.economy.towns.of.end()) return std::nullopt;
    return of->second;
}

} // namespace

// The further down the map the picture's lower edge lies, the smaller the depth, but never below
// 10000. With y 300, an image 40 high and dy -10, the top is floor(300 - 10 - 20 + 0.5) = 270, the
// bottom 310 and the depth 19690. Without an image y itself is the bottom, giving 19700.
std::uint32_t building_depth(const Object& object) {
    std::int64_t bottom = saturating_cast<std::int64_t>(object.y);
    if (!object.frames.empty() && !object.frames.front().empty() &&
        object.frames.front().front().image) {
        const FramePart& part = object.frames.front().front();
        float h = static_cast<float>(part.image->height);
        bottom = saturating_floor<std::int64_t>(object.y + static_cast<float>(part.dy) - h / 2.0F +
                                                0.5F) +
                 part.image->height;
    }
    return static_cast<std::uint32_t>(std::max<std::int64_t>(10000, 20000 - bottom));
}

// The scene is only read here, so a caller can drop the result after a refusal with nothing to
// undo. The id is the caller's to choose and must be free, as the object is not entered in any
// list yet.
std::expected<Object, std::string> make_building_object(const Scene& scene, ObjectId id,
                                                        std::uint32_t class_id,
                                                        std::vector<std::uint32_t> words,
                                                        const GameData&, SpriteTables&) {
    ObjectRecord record{std::move(words), id.value, class_id};
    auto made = new_object(tick_animations(scene), record);
    // Two kinds of failure come back: an error with its own text, and a success that holds no
    // object, which is told as the nation's lack of that building.
    if (!made) return std::unexpected(fmt::format("Cannot build here: {}", made.error().display()));
    if (!*made) return std::unexpected(std::string("Your nation cannot build that"));
    Object object = std::move(**made);
    std::optional<std::vector<Frame>> frames =
        building_frames(tick_animations(scene), object.record, 0, 0);
    // An empty or absent frame list leaves the frames the new object came with. This has to
    // precede the depth, which is read from the first frame.
    if (frames && !frames->empty()) object.frames = std::move(*frames);
    if (is_building_like(object) && kind_index(object) != 4)
        object.made_depth = building_depth(object);
    if (object.combat) object.combat->hull = object.combat->max_hull / 10.0F;
    return object;
}

Refusal order_place_building(Scene& scene, ObjectId site, std::uint32_t class_id, std::int32_t cx,
                             std::int32_t cy, std::optional<std::uint32_t> facing,
                             const GameData& data, SpriteTables& images) {
    const Object* place = object_by_id(scene.objects, site);
    if (place == nullptr || !place->owner) return refuse("No settlement");
    // The owner is copied because the pointer to the site does not outlast the object list's
    // growth further down.
    Side owner = *place->owner;
    settlement_ack_sound(scene, site);

    // Only a fort of the human side gets an offer. Its amber then replaces the plain building
    // price, which the offer already includes, and it is the one source of a fish price here. The
    // offer is a calculation on copies: nothing leaves the stock until the order has passed its
    // tests.
    std::optional<FortOffer> fort;
    std::uint32_t amber = building_price(class_id);
    std::uint32_t fish = 0;
    if (scene.has_human() && owner == scene.human_side() && is_fort_class(class_id)) {
        std::optional<ObjectId> settlement = fort_settlement_of(scene, *place);
        const Object* s = settlement ? object_by_id(scene.objects, *settlement) : nullptr;
        // The stock counts as a source only while the settlement still exists and has an owner.
        bool from_settlement = s != nullptr && s->owner.has_value();
        fort = fort_arming(scene, from_settlement, settlement.value_or(no_object), class_id);
        if (!fort) return refuse("Its weapons cannot be had yet");
        amber = fort->offer.amber;
        fish = fort->offer.fish;
    }
    // This test has to come before paying, because the payment itself stops at zero and reports no
    // shortfall.
    if (!purse_holds(scene, owner, amber, fish)) return refuse("Not enough resources");
    if (is_fort_class(class_id) && settlement_fort_counts(scene, site, class_id))
        return refuse("This settlement has too many forts");

    // Every path keeps the building on the map; only a facing the planner
    // chose goes untested.
    std::uint32_t face = 0;
    if (facing) {
        if (!placement_in_bounds(scene, class_id, cx, cy, facing)) return refuse("Off the map");
        face = *facing;
    } else {
        // The site check returns the facing it found, so the bounds are tested afterwards with
        // that facing.
        auto found = check_found_site(scene, site, class_id, cx, cy);
        if (!found) return found.error();
        face = *found;
        if (!placement_in_bounds(scene, class_id, cx, cy, face)) return refuse("Off the map");
    }

    // One above the largest id, however few objects there are.
    ObjectId id = ObjectId{1};
    for (const Object& o : scene.objects)
        id = std::max(id, id_after(o.id));
    auto made = make_building_object(scene, id, class_id,
                                     building_words(class_id, owner, cx, cy, face), data, images);
    if (!made) return made.error();
    Object building = std::move(*made);

    // Every refusal lies above this line. From here on the order changes the scene and runs to its
    // end, so a new test that can fail belongs before the payment.
    pay_directly(scene, owner, amber, fish);
    if (fort && building.combat) {
        // The offer's stock is what remains after the weapons were taken, so it is written back
        // whole. A fort without a settlement behind it has no stock to update.
        if (fort->from_settlement)
            store_settlement_stock(scene, fort->settlement, fort->offer.stock);
        // The crews the offer took stay behind: a fort mans only weapons.
        building.combat->weapons = weapon_items_of(fort->offer.arming.items);
    }
    // Such a side passed the purse test on the building price alone. Its weapons are chosen now
    // and charged separately below.
    if (is_fort_class(class_id) && !scene.is_human(owner) && !has_seat(scene, owner) &&
        building.combat) {
        std::optional<std::size_t> at = find_object(scene.objects, site);
        std::optional<ObjectId> settlement = at ? settlement_of(scene, *at) : std::nullopt;
        FortStockArming arming =
            fort_arming_from_stock(scene, true, settlement.value_or(no_object), owner, class_id);
        auto [items, conditions] = split_arming_pairs(arming.pieces);
        std::sort(items.begin(), items.end());
        building.combat->weapons = std::move(items);
        building.combat->conditions = std::move(conditions);
        // Negative amounts make the credit a charge. It comes on top of the building price already
        // paid, and a purse too small for it ends at zero.
        credit_purse(scene, owner, -std::int64_t{arming.amber}, -std::int64_t{arming.fish});
    }

    scene.objects.push_back(std::move(building));
    // Growing and sorting the list may move any object, so places and pointers found earlier no
    // longer hold. The construction entry keeps the id for that reason, and the site is looked up
    // anew.
    sort_objects(scene.objects);
    Construction rising;
    rising.site = id;
    scene.economy.constructions.push_back(rising);
    std::optional<std::size_t> at = find_object(scene.objects, site);
    if (at && is_settlement(scene.objects, *at)) {
        assign_settlement(scene, id, site);
        // The settlement's tally of forts going up is raised only for fort classes; other
        // buildings are just assigned to it.
        if (is_fort_class(class_id)) adjust_going_up(scene, site, class_id, +1);
    }
    return std::nullopt;
}

} // namespace saltmarch
