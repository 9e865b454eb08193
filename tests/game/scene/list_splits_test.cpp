// The tick's list splits: due sink drops, ended flyers and ended walkers,
// each part in the input order.

#include "game/scene/list_splits.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace saltmarch {
namespace {

// Takes the ticks in list order with repeats kept, so a comparison checks the order of a part as
// well as its members.
std::vector<std::uint32_t> ats(const std::vector<SinkDrop>& drops) {
    std::vector<std::uint32_t> out;
    for (const SinkDrop& d : drops)
        out.push_back(d.at);
    return out;
}

template <class Record>
std::vector<std::uint32_t> ids(const std::vector<Record>& records) {
    std::vector<std::uint32_t> out;
    for (const Record& r : records)
        out.push_back(r.id.value);
    return out;
}

TEST(ListSplits, SinkDropsAreDueAtTheirTick) {
    std::vector<SinkDrop> drops;
    // Split at tick 5, the drops at 3, 5 and 5 are due, while 7 and 6 wait. The largest value must
    // wait as well; read as a signed number it would be -1 and count as due.
    for (std::uint32_t at : {7U, 3U, 5U, 0xFFFFFFFFU, 5U, 6U}) {
        SinkDrop d{};
        d.at = at;
        drops.push_back(d);
    }
    const SinkDropSplit split = split_due_sink_drops(drops, 5);
    EXPECT_EQ(ats(split.due), (std::vector<std::uint32_t>{3, 5, 5}));
    EXPECT_EQ(ats(split.later), (std::vector<std::uint32_t>{7, 0xFFFFFFFFU, 6}));
    EXPECT_TRUE(split_due_sink_drops({}, 5).due.empty());
}

TEST(ListSplits, FlyersEndWhenGoneOrTheirObjectIs) {
    Small s;
    // Only ids 1 to 4 have objects, so the flyer with id 9 has none to find.
    for (int i = 0; i < 4; ++i)
        s.creature(501, unowned); // ids 1 to 4
    std::vector<Flyer> flyers(5);
    // 1 flies on; 2 is gone though its object stands; 9 lost its object;
    // 3 and 4 fly on.
    const std::uint32_t order[] = {1, 2, 9, 3, 4};
    for (std::size_t i = 0; i < flyers.size(); ++i)
        flyers[i].id = ObjectId{order[i]};
    flyers[1].gone = true;
    const FlyerSplit split = split_ended_flyers(flyers, s.scene.objects);
    EXPECT_EQ(ids(split.continuing), (std::vector<std::uint32_t>{1, 3, 4}));
    EXPECT_EQ(ids(split.ended), (std::vector<std::uint32_t>{2, 9}));
    for (const Flyer& f : split.continuing)
        EXPECT_FALSE(f.gone);
    EXPECT_TRUE(split.ended[0].gone) << "ended records go unchanged";
}

// A walker continues only if it isn't gone and its object exists with a combat part whose hull is
// above zero. Not-a-number fails every ordered comparison, so it ends the walker just as zero
// does, while 1.0e-30 is still above zero and continues.
TEST(ListSplits, WalkersEndWithoutAHullAboveZero) {
    Small s;
    struct Row {
        const char* why;
        float hull;
        bool combat;
        bool gone;
        bool continues;
    };
    const Row rows[] = {
        {"hull 50", 50.0F, true, false, true},
        {"hull exactly 0", 0.0F, true, false, false},
        {"hull below 0", -1.0F, true, false, false},
        {"hull not a number", std::numeric_limits<float>::quiet_NaN(), true, false, false},
        {"no combat part", 50.0F, false, false, false},
        {"gone", 50.0F, true, true, false},
        {"hull a sliver", 1.0e-30F, true, false, true},
    };
    std::vector<Walker> walkers;
    std::vector<std::uint32_t> continuing;
    std::vector<std::uint32_t> ended;
    for (const Row& r : rows) {
        // The reference is used within this pass only, as adding the next creature may move the
        // objects.
        Object& o = s.creature(500, unowned);
        if (r.combat)
            o.combat->hull = r.hull;
        else
            o.combat.reset();
        Walker w{};
        w.id = o.id;
        // In the "gone" row the hull is 50 and the combat part stands, so this flag alone ends the
        // walker.
        w.gone = r.gone;
        walkers.push_back(w);
        (r.continues ? continuing : ended).push_back(o.id.value);
    }
    // The rows made seven creatures, so no object has id 99. The walker goes in last and is
    // therefore expected last among the ended.
    Walker lost{};
    lost.id = ObjectId{99};
    walkers.push_back(lost);
    ended.push_back(99);
    const WalkerSplit split = split_ended_walkers(walkers, s.scene.objects);
    EXPECT_EQ(ids(split.continuing), continuing);
    EXPECT_EQ(ids(split.ended), ended);
}

} // namespace
} // namespace saltmarch
