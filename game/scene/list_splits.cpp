/*
 * Each split takes its list by value and moves every record into exactly one of two result lists.
 */
#include "game/scene/list_splits.hpp"

#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"

namespace saltmarch {

SinkDropSplit split_due_sink_drops(std::vector<SinkDrop> drops, std::uint32_t now) {
    SinkDropSplit out;
    // With now at 100, a drop at 100 is due and one at 101 waits.
    for (SinkDrop& drop : drops)
        (drop.at <= now ? out.due : out.later).push_back(std::move(drop));
    return out;
}

FlyerSplit split_ended_flyers(std::vector<Flyer> flyers, const std::vector<Object>& objects) {
    FlyerSplit out;
    for (Flyer& f : flyers) {
        const bool keep = !f.gone && object_by_id(objects, f.id) != nullptr;
        (keep ? out.continuing : out.ended).push_back(std::move(f));
    }
    return out;
}

WalkerSplit split_ended_walkers(std::vector<Walker> walkers, const std::vector<Object>& objects) {
    WalkerSplit out;
    for (Walker& w : walkers) {
        const Object* o = object_by_id(objects, w.id);
        // The object and its combat part are tested before the hull is read through them; a hull
        // of exactly 0 ends the walker.
        const bool keep = !w.gone && o != nullptr && o->combat && o->combat->hull > 0.0F;
        (keep ? out.continuing : out.ended).push_back(std::move(w));
    }
    return out;
}

} // namespace saltmarch
