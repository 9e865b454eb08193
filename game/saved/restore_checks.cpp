// What a saved game must hold for the fresh scene to take it: the restore
// refuses a save before laying anything over the scene rather than let a
// value from the file index beyond a list or a grid later.

#include "game/saved/restore.hpp"
#include "game/scene/computer/base_sites.hpp"
#include "game/scene/ids_format.hpp"

#include <fmt/format.h>

#include <array>
#include <set>
#include <utility>

namespace saltmarch {

namespace {

// Returns an optional so that a check can return the refusal directly, with nullopt left to mean
// that all is well. `why` is checked against its arguments at compile time.
template <typename... Args>
std::optional<std::string> refuse(std::string_view field, fmt::format_string<Args...> why,
                                  Args&&... args) {
    // The reason is formatted first and goes in as an argument, so braces in a saved text are not
    // taken for placeholders.
    return fmt::format("cannot load `{}`: {}", field,
                       fmt::format(why, std::forward<Args>(args)...));
}

// Ids must be unique because other saved records name objects by id. The insert reports false on
// the second use of an id, so the later of the two objects triggers the refusal.
std::optional<std::string> check_objects(const SaveGame& save) {
    std::set<ObjectId> ids;
    for (const SavedObject& object : save.objects)
        if (!ids.insert(object.id).second)
            return refuse("objects", "id {} is given to two objects", object.id);
    return std::nullopt;
}

// Layer, x and y are held to the fresh scene's grid, not to any size in the save. On a grid 64
// cells wide, x = 63 passes and x = 64 is refused.
std::optional<std::string> check_dug(const SaveGame& save, const Scene& fresh) {
    const CellGrid& grid = fresh.map.map_grid;
    for (const auto& [layer, x, y, tile, set] : save.dug)
        if (layer >= grid.layers || x >= grid.width || y >= grid.height)
            return refuse(
                "dug",
                "cell ({}, {}) of layer {} lies outside the map of {} x {} cells and {} layers", x,
                y, layer, grid.width, grid.height, grid.layers);
    return std::nullopt;
}

std::optional<std::string> check_trainings(const SaveGame& save) {
    for (const Training& t : save.trainings) {
        // The same test convert_trainings uses to recognise an old record: a kind and a count,
        // with no queue yet. The two must agree, or a record would be checked as one form and
        // converted as the other.
        bool old_form = t.kind && t.queued && t.queue.empty();
        // Refused here, before convert_trainings would cut the count to the limit without a word.
        // A count of exactly 1000 passes.
        if (old_form && *t.queued > max_training_queue)
            return refuse("trainings", "a queue of {} pieces at {} is more than {}", *t.queued,
                          t.site, max_training_queue);
        // `head` counts finished pieces, so it may equal the queue's size: 3 of 3 passes, 4 of 3
        // does not. Old records skip this because their conversion sets `head` to 0.
        if (!old_form && t.head > t.queue.size())
            return refuse("trainings", "{} pieces finished of a queue of {} at {}", t.head,
                          t.queue.size(), t.site);
    }
    return std::nullopt;
}

// In all three lists a position equal to the length passes and means that no point is left. For a
// route of 3 points, 3 is accepted and 4 refused, so code using these positions must still test
// for the end before it reads a point.
std::optional<std::string> check_routes(const SaveGame& save) {
    for (const Flyer& flyer : save.flyers)
        if (flyer.index > flyer.route.size())
            return refuse("flyers", "flyer {} flies to point {} of a route of {}", flyer.id,
                          flyer.index, flyer.route.size());
    for (const Walker& walker : save.walkers)
        if (walker.step > walker.path.size())
            return refuse("walkers", "a walker is at step {} of a path of {}", walker.step,
                          walker.path.size());
    for (const Party& party : save.battle.parties)
        if (party.entry > party.route.size())
            return refuse("battle.parties", "a party is at step {} of a route of {}", party.entry,
                          party.route.size());
    return std::nullopt;
}

std::optional<std::string> check_battle(const Battle& battle) {
    // There may be fewer casters than bolts, but a caster without a bolt is refused.
    if (battle.lightning_by.size() > battle.lightning.size())
        return refuse("battle.lightning_by", "{} casters for {} bolts", battle.lightning_by.size(),
                      battle.lightning.size());
    for (const auto& [x, y, radius, time] : battle.sight_points)
        if (radius < 0)
            return refuse("battle.sight_points", "the point at ({}, {}) has radius {}", x, y,
                          radius);
    return std::nullopt;
}

// Expects the brain after migrate_brain_layout, since the fleet numbers are judged in the current
// numbering. That step picks its script by the brain's own mission, so a brain of another mission
// has to be refused here even if its fleet numbers fit.
std::optional<std::string> check_brain(const Brain& brain, const std::string& mission) {
    if (brain.mission != mission)
        return refuse("brain", "the brain is of mission \"{}\", the game of \"{}\"", brain.mission,
                      mission);
    std::size_t n = brain.fleets.size();
    // Strict, unlike points_into: with no fleets even number 0 is refused. With 5 fleets, 0 to 4
    // pass.
    auto bad = [n](std::uint64_t fleet) { return fleet >= n; };
    auto refuse_fleet = [n](std::string_view what, std::uint64_t fleet) {
        return refuse("brain", "{} names fleet {} of {}", what, fleet, n);
    };
    for (const Fleet& fleet : brain.fleets) {
        if (fleet.build && bad(fleet.build->fleet))
            return refuse_fleet("a build", fleet.build->fleet);
        // The yard of a repair is itself a fleet number, so it gets the same bound as the others.
        if (fleet.repair && bad(fleet.repair->yard))
            return refuse_fleet("a repair", fleet.repair->yard);
        if (fleet.treasure && fleet.treasure->manager && bad(*fleet.treasure->manager))
            return refuse_fleet("a treasure hunt", *fleet.treasure->manager);
    }
    for (std::uint64_t fleet : brain.side)
        if (bad(fleet)) return refuse_fleet("a home ask", fleet);
    for (const auto& [fleet, code] : brain.requests)
        if (bad(fleet)) return refuse_fleet("a request", fleet);
    for (const auto& [ship, code, fleet] : brain.building)
        if (bad(fleet)) return refuse_fleet("a ship being built", fleet);
    if (brain.served && bad(*brain.served))
        return refuse_fleet("the served request", *brain.served);
    for (const auto& [fleet, land] : brain.lands)
        if (bad(fleet)) return refuse_fleet("a land agenda", fleet);
    return std::nullopt;
}

// An index into a list, or 0 into an empty one: a player made before its
// flotillas and bases holds zeros.
bool points_into(std::uint64_t index, std::size_t size) {
    // With three entries 0, 1 and 2 pass; with none only 0 does. Passing therefore does not prove
    // that an element exists when the list is empty.
    return index < size || (index == 0 && size == 0);
}

// Roles 0 to 11 are accepted, both ends included.
constexpr std::uint8_t last_role = 11;

// `path` grows on the way down from check_computers, so the message leads to the exact value:
// "cannot load `computers.players[0].land.queue[2].ask.base`: names base 5 of 3".
std::optional<std::string> check_index(const std::string& path, std::uint64_t index,
                                       std::size_t size, std::string_view what) {
    if (points_into(index, size)) return std::nullopt;
    return refuse(path, "names {} {} of {}", what, index, size);
}

// The base is required and is checked in every key; the flotilla is checked only when the key has
// one.
std::optional<std::string> check_ask_key(const std::string& path, const computer::AskKey& key,
                                         std::size_t bases, std::size_t flotillas) {
    if (auto bad = check_index(path + ".base", key.base, bases, "base")) return bad;
    if (key.flotilla)
        if (auto bad = check_index(path + ".flotilla", *key.flotilla, flotillas, "flotilla"))
            return bad;
    return std::nullopt;
}

std::optional<std::string> check_land(const std::string& path, const LandFleet& land,
                                      std::size_t bases, std::size_t flotillas) {
    for (std::size_t i = 0; i < land.queue.size(); ++i) {
        const std::string at = fmt::format("{}.queue[{}]", path, i);
        const auto& job = land.queue[i].job.value;
        std::optional<std::string> bad;
        if (const auto* ask = std::get_if<computer::Job::Ask>(&job)) {
            bad = check_ask_key(at + ".ask", ask->ask, bases, flotillas);
        } else if (const auto* part = std::get_if<computer::Job::Part>(&job)) {
            bad = check_index(at + ".base", part->base, bases, "base");
            if (!bad && part->fleet)
                bad = check_index(at + ".fleet", *part->fleet, flotillas, "flotilla");
        } else if (const auto& cast = std::get<computer::Job::Cast>(job); cast.fleet) {
            bad = check_index(at + ".fleet", *cast.fleet, flotillas, "flotilla");
        }
        if (bad) return bad;
    }
    for (std::size_t i = 0; i < land.orders.size(); ++i) {
        const std::string at = fmt::format("{}.orders[{}]", path, i);
        if (auto bad = check_index(at + ".base", land.orders[i].base, bases, "base")) return bad;
        if (land.orders[i].fleet)
            if (auto bad = check_index(at + ".fleet", *land.orders[i].fleet, flotillas, "flotilla"))
                return bad;
    }
    return std::nullopt;
}

std::optional<std::string> check_computer(const std::string& path, const Computer& player) {
    const std::size_t bases = player.bases.size();
    const std::size_t flotillas = player.flotillas.size();
    // The count is tested before the loops below build paths and look into the bases. Exactly
    // `most_bases` is still accepted.
    if (bases > most_bases)
        return refuse(path + ".bases", "{} bases, more than {}", bases, most_bases);
    const std::pair<std::string_view, std::uint64_t> named[] = {{"manager", player.manager},
                                                                {"forts", player.forts},
                                                                {"reserve", player.reserve},
                                                                {"commander", player.commander}};
    for (const auto& [field, index] : named)
        if (auto bad = check_index(fmt::format("{}.{}", path, field), index, flotillas, "flotilla"))
            return bad;
    for (std::size_t role = 0; role < player.by_role.size(); ++role)
        if (auto bad = check_index(fmt::format("{}.by_role[{}]", path, role), player.by_role[role],
                                   flotillas, "flotilla"))
            return bad;
    for (std::size_t i = 0; i < flotillas; ++i) {
        const Flotilla& flotilla = player.flotillas[i];
        const std::string at = fmt::format("{}.flotillas[{}]", path, i);
        // The newest state must exist, so an empty stack is refused whatever `sp` says. With a
        // stack of 4, `sp` may be 0 to 3.
        if (flotilla.sp >= flotilla.stack.size())
            return refuse(at + ".sp", "a flotilla's newest task state is {} of {}", flotilla.sp,
                          flotilla.stack.size());
        if (auto bad = check_index(at + ".base", flotilla.base, bases, "base")) return bad;
        if (flotilla.role > last_role)
            return refuse(at + ".role", "role {} is past the last role {}", flotilla.role,
                          last_role);
    }
    // Closes the gap that check_index leaves: a flotilla naming base 0 of an empty list passes the
    // loop above, yet it has no base to belong to. A player with neither bases nor flotillas is
    // still accepted.
    if (bases == 0 && flotillas > 0)
        return refuse(path + ".bases", "{} flotillas without a base", flotillas);
    for (std::size_t i = 0; i < bases; ++i)
        if (player.bases[i].ask)
            if (auto bad = check_ask_key(fmt::format("{}.bases[{}].ask", path, i),
                                         *player.bases[i].ask, bases, flotillas))
                return bad;
    for (std::size_t i = 0; i < player.requests.size(); ++i) {
        const ComputerRequest& request = player.requests[i];
        const std::string at = fmt::format("{}.requests[{}]", path, i);
        if (auto bad = check_index(at + ".fleet", request.fleet, flotillas, "flotilla")) return bad;
        if (auto bad = check_index(at + ".base", request.base, bases, "base")) return bad;
        if (request.ask)
            if (auto bad = check_ask_key(at + ".ask", *request.ask, bases, flotillas)) return bad;
    }
    // Both halves of a pair are flotilla numbers and are reported under the same path, since the
    // pair has no field names to tell them apart.
    for (std::size_t i = 0; i < player.helps.size(); ++i) {
        const auto& [helped, helping] = player.helps[i];
        const std::string at = fmt::format("{}.helps[{}]", path, i);
        if (auto bad = check_index(at, helped, flotillas, "flotilla")) return bad;
        if (auto bad = check_index(at, helping, flotillas, "flotilla")) return bad;
    }
    // Compared directly instead of through check_index, so a spell asking for flotilla 0 is
    // refused when the player has none.
    for (std::size_t i = 0; i < player.asks.size(); ++i)
        if (player.asks[i].flotilla && *player.asks[i].flotilla >= flotillas)
            return refuse(fmt::format("{}.asks[{}].flotilla", path, i),
                          "a spell asks for flotilla {} of {}", *player.asks[i].flotilla,
                          flotillas);
    return check_land(path + ".land", player.land, bases, flotillas);
}

std::optional<std::string> check_computers(const Computers& computers) {
    for (std::size_t p = 0; p < computers.players.size(); ++p)
        if (auto bad =
                check_computer(fmt::format("computers.players[{}]", p), computers.players[p]))
            return bad;
    return std::nullopt;
}

// The guard task sweeps its rectangles ring by ring, so a saved one must be
// a rectangle of the map: no negative size, and nowhere past the map by more
// than the map's own width or height.
std::optional<std::string> check_guard_block(const std::string& path, const GuardBlock& block,
                                             const Scene& fresh) {
    // Sizes and sums are 64 bits wide, so a huge saved position plus a huge width cannot overflow
    // and slip under the limit.
    const std::int64_t w = fresh.width();
    const std::int64_t h = fresh.height();
    const std::pair<std::string_view, CellRect> rects[] = {{"rect", block.rect},
                                                           {"rect2", block.rect2}};
    for (const auto& [field, r] : rects) {
        const auto [x, y, rw, rh] = r;
        // On a map 100 cells wide x may start at -100 and the right edge may reach 200: x = 150
        // with width 50 passes, width 51 does not. A width or height of zero is allowed.
        if (rw < 0 || rh < 0 || x < -w || y < -h || std::int64_t{x} + rw > 2 * w ||
            std::int64_t{y} + rh > 2 * h)
            return refuse(fmt::format("{}.{}", path, field),
                          "({}, {}, {}, {}) is no guard zone of a map {} by {}", x, y, rw, rh, w,
                          h);
    }
    return std::nullopt;
}

// The human side's blocks come first because the function returns early when the save has no
// computers. A guard without a block is skipped.
std::optional<std::string> check_guard_blocks(const SaveGame& save, const Scene& fresh) {
    for (std::size_t i = 0; i < save.human_guards.size(); ++i)
        if (const auto& block = save.human_guards[i].block)
            if (auto bad =
                    check_guard_block(fmt::format("human_guards[{}].block", i), *block, fresh))
                return bad;
    if (!save.computers) return std::nullopt;
    for (std::size_t p = 0; p < save.computers->players.size(); ++p) {
        const auto& flotillas = save.computers->players[p].flotillas;
        for (std::size_t i = 0; i < flotillas.size(); ++i)
            if (const auto& block = flotillas[i].guard)
                if (auto bad = check_guard_block(
                        fmt::format("computers.players[{}].flotillas[{}].guard", p, i), *block,
                        fresh))
                    return bad;
    }
    return std::nullopt;
}

} // namespace

// Called by restore_scene after the fresh scene is built and before its objects are cleared, so a
// refusal drops only that new scene. `brain` is passed apart from the save because it is the
// migrated copy; `save.brain` may still have the old layout.
std::optional<std::string> check_save(const SaveGame& save, const std::optional<Brain>& brain,
                                      const Scene& fresh) {
    // The list is built before the loop starts, so all six checks run even when the first one
    // fails, and none may rely on another having passed. The order decides only which refusal is
    // returned.
    for (auto check :
         {check_objects(save), check_dug(save, fresh), check_trainings(save), check_routes(save),
          check_battle(save.battle), check_guard_blocks(save, fresh)})
        if (check) return check;
    // These two run only when the save has the part, and only after the six above have passed.
    if (brain)
        if (auto check = check_brain(*brain, save.mission)) return check;
    if (save.computers)
        if (auto check = check_computers(*save.computers)) return check;
    return std::nullopt;
}

} // namespace saltmarch
