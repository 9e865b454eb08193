// What a saved game must hold for the fresh scene to take it: the restore
// refuses a save before laying anything over the scene rather than let a
// value from the file index beyond a list or a grid later.

#include "game/saved/restore.hpp"
#include "game/scene/ids_format.hpp"

#include <fmt/format.h>

#include <set>

namespace saltmarch {

namespace {

template <typename... Args>
std::optional<std::string> refuse(std::string_view field, fmt::format_string<Args...> why,
                                  Args&&... args) {
    return fmt::format("cannot load `{}`: {}", field,
                       fmt::format(why, std::forward<Args>(args)...));
}

std::optional<std::string> check_objects(const SaveGame& save) {
    std::set<ObjectId> ids;
    for (const SavedObject& object : save.objects)
        if (!ids.insert(object.id).second)
            return refuse("objects", "id {} is given to two objects", object.id);
    return std::nullopt;
}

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
        bool old_form = t.kind && t.queued && t.queue.empty();
        if (old_form && *t.queued > max_training_queue)
            return refuse("trainings", "a queue of {} pieces at {} is more than {}", *t.queued,
                          t.site, max_training_queue);
        if (!old_form && t.head > t.queue.size())
            return refuse("trainings", "{} pieces finished of a queue of {} at {}", t.head,
                          t.queue.size(), t.site);
    }
    return std::nullopt;
}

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
    if (battle.lightning_by.size() > battle.lightning.size())
        return refuse("battle.lightning_by", "{} casters for {} bolts", battle.lightning_by.size(),
                      battle.lightning.size());
    for (const auto& [x, y, radius, time] : battle.sight_points)
        if (radius < 0)
            return refuse("battle.sight_points", "the point at ({}, {}) has radius {}", x, y,
                          radius);
    return std::nullopt;
}

std::optional<std::string> check_brain(const Brain& brain, const std::string& mission) {
    if (brain.mission != mission)
        return refuse("brain", "the brain is of mission \"{}\", the game of \"{}\"", brain.mission,
                      mission);
    std::size_t n = brain.fleets.size();
    auto bad = [n](std::uint64_t fleet) { return fleet >= n; };
    auto refuse_fleet = [n](std::string_view what, std::uint64_t fleet) {
        return refuse("brain", "{} names fleet {} of {}", what, fleet, n);
    };
    for (const Fleet& fleet : brain.fleets) {
        if (fleet.build && bad(fleet.build->fleet))
            return refuse_fleet("a build", fleet.build->fleet);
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

std::optional<std::string> check_computers(const Computers& computers) {
    for (const Computer& player : computers.players) {
        for (const Flotilla& flotilla : player.flotillas)
            if (flotilla.sp >= flotilla.stack.size())
                return refuse("computers", "a flotilla's newest task state is {} of {}",
                              flotilla.sp, flotilla.stack.size());
        for (const SpellAsk& ask : player.asks)
            if (ask.flotilla && *ask.flotilla >= player.flotillas.size())
                return refuse("computers", "a spell asks for flotilla {} of {}", *ask.flotilla,
                              player.flotillas.size());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> check_save(const SaveGame& save, const std::optional<Brain>& brain,
                                      const Scene& fresh) {
    for (auto check : {check_objects(save), check_dug(save, fresh), check_trainings(save),
                       check_routes(save), check_battle(save.battle)})
        if (check) return check;
    if (brain)
        if (auto check = check_brain(*brain, save.mission)) return check;
    if (save.computers)
        if (auto check = check_computers(*save.computers)) return check;
    return std::nullopt;
}

} // namespace saltmarch
