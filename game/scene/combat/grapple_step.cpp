/*
 * Carries a boarding from the first pull to the parting, with each linked ship running its own
 * side in fixed sub-steps. step_grapples adds elapsed time to a ship's grapple clock and spends it
 * through GrappleRun, which copies the grapple, checks that the link still holds, works the
 * current stage and writes the copy back. Each side reads the other's stage to keep in step, and
 * the boarder's side settles the fight. Ships are held by id and looked up again after damage or
 * capture, since either can change the object list.
 */
#include "game/scene/combat/grapple_step.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/capture.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/plank_ends.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

namespace saltmarch {

// Several load stages fold into one: Hook joins Pull and Linked joins Plank. A stage without a
// case of its own becomes Leave, so the ship parts instead of resuming a step that has no match.
GrappleStage as_grapple_stage(LoadRunStage stage) {
    switch (stage) {
    case LoadRunStage::Hook:
    case LoadRunStage::Pull:
        return GrappleStage::Pull;
    case LoadRunStage::Furl:
        return GrappleStage::Furl;
    case LoadRunStage::Plank:
    case LoadRunStage::Linked:
        return GrappleStage::Plank;
    case LoadRunStage::PlankUp:
        return GrappleStage::Retract;
    default:
        return GrappleStage::Leave;
    }
}

namespace {

constexpr std::uint8_t dead_ship = 11;

bool special_crew(const Object& ship) {
    return ship.ship && (contains_byte(ship.ship->heroes, 4) || ship.ship->kind == dead_ship);
}

// The shift rounds down, so a strength of 7 counts as 3 while lime lasts.
std::int64_t halved_strength(const Scene& scene, std::size_t index) {
    std::int64_t s = crew_strength(scene, index);
    const Object& o = scene.objects[index];
    if (o.combat && o.combat->lime > 0.0F) s >>= 1;
    return s;
}

// Moves the ship from `from` toward `to` at 2 pixels a sub-step; true once
// it has arrived.
bool pull_toward(Object& ship, Point from, Point to, std::uint32_t ticks) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    // The longer axis sets the step count, so a diagonal pull moves 2 pixels a sub-step along that
    // axis and proportionally less along the other.
    auto n = std::max(round_half_away<std::int64_t>(std::fabs(dx)),
                      round_half_away<std::int64_t>(std::fabs(dy)));
    if (n == 0) {
        ship.x = to.x;
        ship.y = to.y;
    } else {
        // The place is worked out afresh from the start point and the tick count, not added to the
        // last place, so rounding never builds up. The cap at n keeps the ship from passing its
        // goal.
        auto k = static_cast<float>(std::min<std::int64_t>(n, 2 * std::int64_t{ticks}));
        auto whole = static_cast<float>(n);
        ship.x = from.x + dx * k / whole;
        ship.y = from.y + dy * k / whole;
    }
    // The bound is the next odd number above n, so arrival is reported just after the ship stands
    // on the spot: for n = 10 it gets there at tick 5 and this turns true at tick 6. At tick 0 it
    // is false even for n = 0.
    return 2 * std::int64_t{ticks} >= ((n + 1) | 1);
}

// One third of a heading toward `face`, the shorter way round.
void turn_one_step(Ship& ship, std::uint8_t face) {
    // Rotation counts 24ths of a circle, three to a heading, and is set only while the ship is
    // between its old heading and its goal.
    std::int32_t now =
        ship.rotation ? *ship.rotation : static_cast<std::int32_t>(ship.heading % 8) * 3;
    std::int32_t goal = (face % 8) * 3;
    // Clockwise distance in 24ths, kept in 0 to 23. From heading 7 (21) to face 1 (3) it is 6, so
    // the ship steps up through 0 instead of back through 18 steps.
    std::int32_t diff = ((goal - now) % 24 + 24) % 24;
    if (diff == 0) {
        ship.rotation.reset();
        ship.heading = face % 8;
        return;
    }
    // At exactly half a turn both ways are equal and the larger number decides; after that first
    // step the distance is no longer 12, so the direction holds.
    std::int32_t step = diff < 12 ? 1 : diff > 12 ? -1 : (goal > now ? 1 : -1);
    now = ((now + step) % 24 + 24) % 24;
    // The heading changes only on whole multiples of three; in between it keeps the last one
    // passed. The goal is such a multiple, so heading and face agree when the rotation is cleared.
    if (now % 3 == 0) ship.heading = static_cast<std::uint8_t>(now / 3);
    if (now == goal)
        ship.rotation.reset();
    else
        ship.rotation = static_cast<std::uint8_t>(now);
}

// Every parting starts here: pull_toward measures from g.from by g.ticks, so both must be reset
// together or the ship would jump on its way home.
void leave_from_here(Grapple& g, const Object& ship) {
    g.stage = GrappleStage::Leave;
    g.from = {ship.x, ship.y};
    g.rope = false;
    g.ticks = 0;
}

void lose_weapons(Scene& scene, ObjectId id, std::uint32_t points) {
    Object* ship = object_by_id(scene.objects, id);
    // Boats and Merchants count as unarmed.
    if (ship == nullptr || !ship->ship || ship->ship->kind < 2) return;
    // The blow falls on a copy of the condition lists, which must be stored back before
    // remove_destroyed_arms looks at the ship.
    ArmsConditions lists = *sync_arms_conditions(*ship);
    bool lost = spread_blow(lists, 3, 9, points, false, scene.tick.rng);
    ship->ship->conditions = lists;
    if (lost) remove_destroyed_arms(*ship);
}

// Rounds of marine and weapon losses; a wiped-out crew loses its weapons
// first in each round.
void lose_in_rounds(Scene& scene, ObjectId id, std::uint32_t per_round, std::uint32_t rounds,
                    bool weapons_first) {
    for (std::uint32_t r = 0; r < rounds; ++r) {
        // An earlier round may have taken the ship out of the scene, so it is looked up anew each
        // time.
        if (object_by_id(scene.objects, id) == nullptr) return;
        if (weapons_first) lose_weapons(scene, id, per_round);
        kill_marines(scene, id, static_cast<float>(per_round));
        if (!weapons_first) lose_weapons(scene, id, per_round);
    }
}

class GrappleRun {
public:
    GrappleRun(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites)
        : scene_(scene), id_(id), data_(data), sprites_(sprites) {}

    // One sub-step; false once the grapple has ended.
    bool sub_step() {
        std::optional<std::size_t> at = find_object(scene_.objects, id_);
        if (!at || !scene_.objects[*at].ship || !scene_.objects[*at].ship->grapple) return false;
        Grapple g = *scene_.objects[*at].ship->grapple;
        // Counting comes before the stage's work, so the first sub-step of a stage normally sees
        // 1, not 0.
        g.ticks += 1;
        std::optional<GrappleView> partner = grapple_view(scene_.objects, *at);
        // Without a partner every other stage turns into Leave before any work is done, so the
        // later stages can count on the other ship.
        if (!partner && g.stage != GrappleStage::Leave) leave_from_here(g, scene_.objects[*at]);
        break_off(g, *at, partner);
        bool ended = work(g, partner);
        // The fight's outcome can remove this very ship, so the index from before the work is not
        // reused.
        at = find_object(scene_.objects, id_);
        if (!at || !scene_.objects[*at].ship) return false;
        if (ended) {
            end(*at, g);
            return false;
        }
        // Storing the copy replaces whatever the ship's grapple held, so stage changes made during
        // the work must go through g to last.
        scene_.objects[*at].ship->grapple = g;
        return true;
    }

private:
    Object& self() { return scene_.objects[*find_object(scene_.objects, id_)]; }

    void break_off(Grapple& g, std::size_t index, const std::optional<GrappleView>& partner) {
        const Object& o = scene_.objects[index];
        const Ship& s = *o.ship;
        if (g.boarder) {
            const auto* board = s.task ? std::get_if<Task::Board>(&s.task->value) : nullptr;
            // The boarder holds on only while its Board task still names this ship and no closing
            // on it has been called off.
            bool on = board != nullptr && board->target == g.with &&
                      !(s.closing && s.closing->target == g.with && s.closing->called_off);
            if (on) return;
            if (g.stage == GrappleStage::Plank) {
                g.stage = GrappleStage::Retract;
                // The plank comes in only as far as it went out. With 5 sub-steps done g.ticks is
                // 6, so Retract starts at 13 and needs 5 more to reach 18. Furl and Fight are not
                // cut short; a dropped order takes effect once Plank begins.
                g.ticks = 18 - std::min<std::uint32_t>(g.ticks - 1, 18);
            } else if (g.stage == GrappleStage::Pull) {
                leave_from_here(g, o);
            }
        } else if ((g.stage == GrappleStage::Pull || g.stage == GrappleStage::Furl) && partner &&
                   (partner->grapple.stage == GrappleStage::Retract ||
                    partner->grapple.stage == GrappleStage::Leave)) {
            leave_from_here(g, o);
        }
    }

    // True when the grapple ends in this sub-step.
    bool work(Grapple& g, const std::optional<GrappleView>& partner) {
        Object& o = self();
        switch (g.stage) {
        case GrappleStage::Pull: {
            bool there = pull_toward(o, g.from, g.at, g.ticks);
            turn_one_step(*o.ship, g.face);
            // The boarder waits alongside until the other ship has also finished its pull, so it
            // does not furl and lay the plank against a moving ship. The boarded ship does not
            // wait, or both would stay in Pull for good.
            bool waits = g.boarder && partner && partner->grapple.stage == GrappleStage::Pull;
            if (there && o.ship->heading == g.face && !o.ship->rotation && !waits) {
                g.stage = GrappleStage::Furl;
                g.ticks = 0;
            }
            return false;
        }
        case GrappleStage::Furl:
            // Sails come in by steps of five ticks: 0.5 for ticks 1 to 4, then 1.5, 2.5, and 3.5
            // from tick 15 on.
            o.ship->furl = static_cast<float>(std::min<std::uint32_t>(g.ticks / 5, 3)) + 0.5F;
            // Ticks start at 1 here, so a boarded fire rammer throws four times, at 5, 10, 15 and
            // 20.
            if (!g.boarder && o.ship->kind == fire_rammer && g.ticks % 5 == 0 && g.ticks <= 20)
                throw_fire(o, g);
            if (g.ticks >= 20) {
                g.stage = g.boarder ? GrappleStage::Plank : GrappleStage::Lie;
                if (!g.boarder) g.rope = false;
                g.ticks = 0;
            }
            return false;
        case GrappleStage::Lie:
            // The boarded ship lies still through the plank, the fight and the retraction, and
            // goes only when the boarder itself leaves.
            if (partner && partner->grapple.stage == GrappleStage::Leave) leave_from_here(g, o);
            return false;
        case GrappleStage::Plank:
            if (g.ticks >= 18) {
                if (!partner) {
                    leave_from_here(g, o);
                    return false;
                }
                // Must run before the stage changes: it sets g.fight, the length that the Fight
                // stage waits for, and g.won, which the outcome reads.
                plank_fight(g, partner->partner);
                g.stage = GrappleStage::Fight;
                g.ticks = 0;
            }
            return false;
        case GrappleStage::Fight:
            if (g.ticks >= g.fight) {
                // Losses, damage and capture happen here, so the reference o taken above is not
                // used after this call.
                fight_outcome(g);
                g.stage = GrappleStage::Retract;
                g.ticks = 0;
            }
            return false;
        case GrappleStage::Retract:
            if (g.ticks >= 18) leave_from_here(g, self());
            return false;
        case GrappleStage::Leave: {
            // Read before the furl is lowered, so sails at 3.5 pass 2.5 and 1.5 to 0.5 and count
            // as down in the fourth sub-step. The grapple ends only when the ship is home as well.
            bool furled_down = o.ship->furl < 1.0F;
            bool back = pull_toward(o, g.from, g.home, g.ticks);
            if (o.ship->furl >= 1.0F) o.ship->furl -= 1.0F;
            return furled_down && back;
        }
        }
        return false;
    }

    void throw_fire(const Object& o, const Grapple& g) {
        const Object* other = object_by_id(scene_.objects, g.with);
        if (other == nullptr) return;
        Point from{o.x, o.y};
        Point to{other->x, other->y};
        launch_lobbed_shot(scene_, 16, 0, from, to, false);
        launch_lobbed_shot(scene_, 17, 0, from, to, false);
        launch_lobbed_shot(scene_, 18, 0, from, from, false);
        launch_lobbed_shot(scene_, 18, 0, from, from, false);
    }

    void plank_fight(Grapple& g, std::size_t other) {
        std::size_t index = *find_object(scene_.objects, id_);
        std::int64_t a = halved_strength(scene_, index);
        std::int64_t b = halved_strength(scene_, other);
        Object& me = scene_.objects[index];
        const Object& them = scene_.objects[other];
        std::int64_t x = me.ship->experience;
        std::int64_t y = them.ship ? them.ship->experience : 0;
        // Experience adds up to as much again at 10000: strength 99 with 5000 gives 100 + 50 =
        // 150. The added one keeps both sides above zero even with no crew.
        std::int64_t big_a = x * (a + 1) / 10000 + a + 1;
        std::int64_t big_b = y * (b + 1) / 10000 + b + 1;
        // The ship's own generator is seeded once, at its first fight, and then carries on from
        // its stored state.
        if (!me.ship->lcg) me.ship->lcg = RngState{id_seed(me.id, tick_random(scene_))};
        std::uint32_t r = draw(*me.ship->lcg);
        bool won = plank_fight_won(big_a, big_b, r);
        // A special crew among the boarders overrides the draw: it wins unless the other crew is
        // special too. A special crew on the defending side alone changes nothing here.
        if (special_crew(me)) won = !special_crew(them);
        g.won = won;
        if (won) {
            std::int32_t& e = me.ship->experience;
            // Testing against 9550 first caps experience at 10000.
            e = e >= 9550 ? 10000 : e + 450;
        }
        Point at{me.x, me.y};
        queue_sound(scene_, "abor6a", at);
        std::string name = std::string("ABORD_") + (won ? "0" : "1") + std::to_string(g.facing % 8);
        auto frames = load_animation(tick_animations(scene_), name);
        std::vector<Frame> pictures = frames ? std::move(*frames) : std::vector<Frame>{};
        // The fight lasts one sub-step per picture, or 25 when the animation can't be loaded, so
        // it always ends. The size must be read before the pictures are moved away below.
        g.fight = pictures.empty() ? 25 : static_cast<std::uint32_t>(pictures.size());
        std::uint32_t c = me.ship->kind % 12;
        // The right side is a value from 0 to 3, so of two opposite headings only the lower picks
        // the first set: facing 1 gives 3, and a ship on heading 7 takes the second.
        bool set0 = me.ship->heading % 8 == (g.facing + 2U) % 4;
        Point off = fight_offset(c, !set0, g.facing);
        float half = static_cast<float>(ship_size(c)) / 2.0F;
        // The offsets count from the top left corner of the ship's square picture area, hence the
        // half size taken off its centre.
        Point point{me.x - half + off.x, me.y - half + off.y};
        if (!pictures.empty())
            add_effect_animation(scene_, std::move(pictures), point, me.owner, effect_period(name));
    }

    void fight_outcome(const Grapple& g) {
        std::size_t index = *find_object(scene_.objects, id_);
        std::optional<std::size_t> other = find_object(scene_.objects, g.with);
        // Strengths are taken anew, since either ship may have changed while the fight was
        // playing.
        std::int64_t s = halved_strength(scene_, index);
        const Object& me = scene_.objects[index];
        std::int64_t xx = s + 1 + std::int64_t{me.ship->experience} * (s + 1) / 10000;
        std::int64_t t = other ? halved_strength(scene_, *other) : 0;
        std::int64_t h = 0;
        if (other && scene_.objects[*other].combat)
            h = saturating_floor<std::int64_t>(scene_.objects[*other].combat->hull * 15.0F /
                                               100.0F);
        // What the other side deals: its strength without experience, plus 15 % of its hull, plus
        // one. Strength 200 and hull 400 give 200 + 60 + 1 = 261; with the other ship gone it is
        // 1.
        std::int64_t l = t + h + 1;
        auto clamp32 = [](std::int64_t v) {
            return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFF));
        };
        // Owners are copied now because the ships may be gone or captured by the time the damage
        // is credited.
        std::optional<Side> my_owner = me.owner;
        ObjectId them_id = g.with;
        std::optional<Side> their_owner = other ? scene_.objects[*other].owner : std::nullopt;
        if (g.won) {
            // A winning boarder takes about l in all, a tenth in each of ten rounds: 261 means 26
            // a round.
            lose_in_rounds(scene_, id_, clamp32(l / 10), 10, false);
            damage_object(scene_, id_, static_cast<float>(l / 10) / 15.0F, their_owner, data_,
                          sprites_);
            if (!other) return;
            const Object* prize = object_by_id(scene_.objects, them_id);
            if (prize == nullptr) return;
            if (special_crew(*prize))
                damage_object(scene_, them_id, static_cast<float>(xx) / 15.0F, my_owner, data_,
                              sprites_);
            else
                wipe_out_crew(scene_, them_id, clamp32(xx), clamp32(7 * xx), data_, sprites_);
            cross_over(them_id, my_owner);
        } else {
            if (special_crew(me))
                damage_object(scene_, id_, static_cast<float>(l) / 15.0F, their_owner, data_,
                              sprites_);
            else
                wipe_out_crew(scene_, id_, clamp32(l), clamp32((l / 10) * 7), data_, sprites_);
            if (!object_by_id(scene_.objects, them_id)) return;
            lose_in_rounds(scene_, them_id, clamp32(xx / 10), 10, false);
            damage_object(scene_, them_id, static_cast<float>(xx) / 15.0F, my_owner, data_,
                          sprites_);
        }
    }

    // Half the boarders' squads, rounded up, man the prize, which changes
    // hands.
    void cross_over(ObjectId prize_id, std::optional<Side> my_owner) {
        Object* me = object_by_id(scene_.objects, id_);
        Object* prize = object_by_id(scene_.objects, prize_id);
        if (me == nullptr || prize == nullptr || !me->ship || !prize->ship) return;
        // Condition lists are fitted to the arms first, since the loop below takes a squad and its
        // condition together.
        fit_arms_conditions(*me);
        Ship& s = *me->ship;
        std::uint64_t squads =
            std::uint64_t{s.crew.squads[0]} + s.crew.squads[1] + s.crew.squads[2];
        // Kind 2 crosses first, then 1, then 0. With squads 2, 1 and 2 of kinds 0 to 2, three of
        // the five cross: both of kind 2 and the one of kind 1.
        std::uint64_t crossing = (squads + 1) / 2;
        Boarders boarders{};
        for (std::size_t kind : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
            while (crossing > 0 && s.crew.squads[kind] > 0) {
                std::uint8_t condition = 100;
                if (!s.conditions[kind].empty()) {
                    condition = s.conditions[kind].back();
                    s.conditions[kind].pop_back();
                }
                s.crew.squads[kind] -= 1;
                // Taken from the back and put in at the front, so the conditions keep their order
                // aboard the prize.
                boarders[kind].insert(boarders[kind].begin(), condition);
                --crossing;
            }
        }
        std::uint8_t crew_class = prize->ship->crew.class_;
        // Both owners are read before the capture, which changes the prize's. If either is side 4,
        // 0 the group gets no notice of the taking.
        bool barbarian = (me->owner && *me->owner == Side{4, 0}) ||
                         (prize->owner && *prize->owner == Side{4, 0});
        capture_ship(scene_, prize_id, my_owner, crew_class, boarders, data_, sprites_);
        if (!barbarian) notify_ship_group(scene_, id_, notice::target_taken, prize_id);
    }

    void end(std::size_t index, const Grapple& g) {
        Object& o = scene_.objects[index];
        Ship& s = *o.ship;
        s.furl = 0.0F;
        s.grapple.reset();
        if (g.boarder) {
            s.board_wait = scene_.tick.ticks;
            s.hook_busy = false;
            const auto* board = s.task ? std::get_if<Task::Board>(&s.task->value) : nullptr;
            // Only a task still aimed at this partner is cleared, so an order given meanwhile
            // keeps its closing and path.
            if (board != nullptr && board->target == g.with) {
                s.task.reset();
                s.closing.reset();
                s.path.clear();
            }
            notify_ship_group(scene_, id_, notice::target_closed, g.with);
        } else if (o.record.fields.size() >= 17 && o.record.fields[16] != 0) {
            s.caps = 0xFFFFFFFFU;
        }
    }

    Scene& scene_;
    ObjectId id_;
    const GameData& data_;
    SpriteTables& sprites_;
};

} // namespace

// The chance is about (2a - b) / (a + b): 150 against 100 wins when the draw modulo 250 is below
// 200, or 80 %. Equal sides have one half, a side at least twice as strong surely wins, and with a
// positive total one at most half as strong surely loses.
bool plank_fight_won(std::int64_t a, std::int64_t b, std::uint32_t draw) {
    std::int64_t edge = 2 * a - b;
    if (edge >= a + b) return true;
    std::int64_t total = a + b;
    return total > 0 && static_cast<std::int64_t>(draw) % total < edge;
}

Point fight_offset(std::uint32_t ship_class, bool second_set, std::uint8_t facing) {
    std::uint32_t group = std::min<std::uint32_t>(ship_class, 4);
    // Classes 0 and 1 have a row each, 2 and 3 share one, and all from 4 up use the last.
    std::size_t row = group <= 1 ? group : group <= 3 ? 2 : 3;
    const auto& o = plank_ends[row][second_set ? 1 : 0][facing % 8];
    return {static_cast<float>(o.first), static_cast<float>(o.second)};
}

void wipe_out_crew(Scene& scene, ObjectId ship, std::uint32_t losses, std::uint32_t hull_damage,
                   const GameData& data, SpriteTables& sprites) {
    Object* object = object_by_id(scene.objects, ship);
    if (object == nullptr || !object->ship) return;
    if (object->ship->kind >= 2) {
        // Squads and their condition lists are emptied together so that they stay matched. Kinds 0
        // and 1 skip this and lose crew only through the rounds below.
        object->ship->crew.squads = {0, 0, 0};
        for (std::size_t k = 0; k < 3; ++k)
            object->ship->conditions[k].clear();
    }
    // The losses are per round, not a total: 100 here means up to 900 over the nine rounds.
    lose_in_rounds(scene, ship, losses, 9, true);
    damage_object(scene, ship, static_cast<float>(hull_damage) / 15.0F, std::nullopt, data,
                  sprites);
}

void step_grapples(Scene& scene, float dt, const GameData& data, SpriteTables& sprites,
                   std::span<const ObjectId> grappling) {
    for (ObjectId id : grappling) {
        Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship || !object->ship->grapple) continue;
        object->ship->grapple->clock += dt;
        GrappleRun run(scene, id, data, sprites);
        // A long frame runs several sub-steps and the rest stays on the clock: time for two and a
        // half ticks gives two, with half a tick kept. The ship is looked up every time, as a
        // sub-step can remove it or end its grapple.
        while (true) {
            object = object_by_id(scene.objects, id);
            if (object == nullptr || !object->ship || !object->ship->grapple) break;
            Grapple& g = *object->ship->grapple;
            if (!(g.clock >= tick_seconds)) break;
            // The time must be taken off before the sub-step, which copies the grapple with its
            // clock and stores that copy back.
            g.clock -= tick_seconds;
            if (!run.sub_step()) break;
        }
    }
}

} // namespace saltmarch
