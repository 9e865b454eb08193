// The sea monsters' life in the tick: resting, choosing a prey (the ship
// that hurt it, a weaker monster, the most tempting enemy ship) or roaming,
// and the state machine of their pictures.

#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/sea_monsters.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// The terrain bits 0x08, 0x40 and 0x80, which monster_cell_free refuses too. The value doubles as
// the answer for cells outside the grid, so one mask test covers both.
constexpr std::uint32_t blocking_terrain = 0xC8;
// Indexed by move_state_row, larger being preferred. scan keeps only the ships with the largest
// value present, so the numbers matter by their order, not their distance.
constexpr std::array<std::uint32_t, 6> move_weights{100, 70, 80, 90, 60, 50};

// monster_type's answer, read in place: the phase asks it of every object.
bool sea_monster_object(const Object& object) {
    const auto* m = std::get_if<ObjectKind::Monster>(&object.kind.value);
    return m != nullptr && m->type == 507U;
}

// Strength is hull times 15, rounded: a hull of 10 gives 150. Without combat data, or with a
// negative hull, it is 0, which decide treats as dead.
std::int64_t strength_of(const Object& object) {
    if (!object.combat) return 0;
    return std::max<std::int64_t>(round_half_away<std::int64_t>(object.combat->hull * 15.0F), 0);
}

// At least 1, because decide divides by it.
std::int64_t most_of(const Object& object) {
    if (!object.combat) return 1;
    return std::max<std::int64_t>(round_half_away<std::int64_t>(object.combat->max_hull * 15.0F),
                                  1);
}

std::uint32_t terrain_or_blocking(const Scene& scene, Cell c) {
    const TerrainGrid& t = scene.map.terrain;
    if (c.x < 0 || c.y < 0 || std::uint32_t(c.x) >= t.width || std::uint32_t(c.y) >= t.height)
        return blocking_terrain;
    std::size_t i = std::size_t(c.x) + std::size_t(c.y) * t.width;
    return i < t.words.size() ? t.words[i] : blocking_terrain;
}

// Reads the monster's settings from the words of its object. Large words are capped before their
// casts so that the sums below stay within 32 bits, a mode above 2 becomes 2, and a kind above 3
// becomes 0.
SeaMonster new_sea_monster(const Scene& scene, const Object& object) {
    SeaMonster m{};
    Cell c = position_cell(object);
    std::int32_t w = static_cast<std::int32_t>(scene.width());
    std::int32_t h = static_cast<std::int32_t>(scene.height());
    auto word = [&](std::size_t i) { return object.word(i); };
    m.area = CellRect::from_corners(0, 0, w - 1, h - 1);
    // Words 11 and 12 are half extents around the starting cell, used only when both are above 0;
    // otherwise the area is the whole map. From cell (10, 4) with 6 and 6, the corners are (4, 0)
    // and (16, 10) on a map large enough.
    if (object.record.fields.size() >= 13 && word(11) > 0 && word(12) > 0) {
        auto rx = static_cast<std::int32_t>(std::min<std::uint32_t>(word(11), 0xFFFF));
        auto ry = static_cast<std::int32_t>(std::min<std::uint32_t>(word(12), 0xFFFF));
        m.area = CellRect::from_corners(std::max(c.x - rx, 0), std::max(c.y - ry, 0),
                                        std::min(c.x + rx, w - 1), std::min(c.y + ry, h - 1));
    }
    m.mode = static_cast<SeaMonsterMode>(std::min<std::uint32_t>(word(15), 2));
    m.must_move = m.mode == SeaMonsterMode::Weak;
    m.scan = {static_cast<std::int32_t>(std::min<std::uint32_t>(word(13), 0xFFFF)),
              static_cast<std::int32_t>(std::min<std::uint32_t>(word(14), 0xFFFF))};
    m.kind = word(10) < 4 ? static_cast<std::uint8_t>(word(10)) : 0;
    // The generator is the monster's own and seeded from its id, so another monster's draws do not
    // shift its sequence.
    m.rng = RngState{id_seed(object.id, 0x62CB31C5U) + 12345U};
    m.wait = 50 + draw(m.rng) % 76;
    m.state = SeaMonsterState::Resting;
    m.delay = 2;
    return m;
}

void set_hull(Object& object, std::int64_t strength) {
    if (object.combat) object.combat->hull = static_cast<float>(strength) / 15.0F;
}

// The heading must be taken before the position changes: afterwards both cells would be equal and
// monster_heading would give 0.
void place_on(Object& object, SeaMonster& m, Cell cell) {
    m.heading = monster_heading(position_cell(object), cell);
    object.x = cell_centre(cell.x);
    object.y = cell_centre(cell.y);
}

// Ends an action and starts a new wait of 50 to 125 ticks. The prey stays set; decide clears it.
void rest(SeaMonster& m) {
    m.loops = 0;
    m.start = m.now;
    m.last.reset();
    m.state = SeaMonsterState::Resting;
    m.frame = 0;
    m.first = 0;
    m.hurried = false;
    m.wait = 50 + draw(m.rng) % 76;
}

// A phantom-shielded target is seen one time in five.
bool seen(const Object& target, SeaMonster& m) {
    // An unshielded target costs no draw. A shielded one is rolled for at each call, so roam can
    // see an attacker that decide has just missed.
    if (!(target.combat && target.combat->phantom > 0.0F)) return true;
    return draw(m.rng) % 5 == 0;
}

// An object without an owner is never an enemy, so scan offers an ownerless monster no prey. A
// known attacker is not put to this test.
bool different_sides(const Object& a, const Object& b) {
    return a.owner && b.owner && side_index(*a.owner) != side_index(*b.owner);
}

// Estimates what a strike would leave of the ship and turns that into a weight for the draw. The
// object must have its ship part. percent is the monster's own strength left; better armour and a
// heavier load shrink the score.
std::uint32_t ship_priority(const Scene& scene, const Object& ship, std::int64_t percent) {
    const Ship& s = *ship.ship;
    std::uint32_t c = ship_class_table[s.kind % 12].strike_weight;
    Levels levels = research_levels_of(scene, ship.owner);
    std::uint32_t armour = std::min<std::uint32_t>(s.armour, 2);
    std::uint32_t level = std::min<std::uint32_t>(levels.armour_kinds[armour], 2);
    float f = 1.0F - static_cast<float>(armour_reduction[armour][level]) / 100.0F;
    auto load = static_cast<float>(std::max<std::uint32_t>(ship_load(ship), 1));
    float sc = static_cast<float>(percent * 375) * static_cast<float>(c);
    auto score = saturating_floor<std::int64_t>(f * sc / load);
    std::int64_t d =
        saturating_floor<std::int64_t>(ship.combat ? ship.combat->hull * 15.0F : 0.0F) - score;
    // A ship the score would finish is divided by 100, any other by 300: d of -5000 gives 1050, 0
    // gives 1000 and 3000 gives 323. From 100000 on the result is 0 or less and the clamp makes it
    // 1, so the ship keeps a small chance.
    std::int64_t priority = d <= 0 ? (100000 - d) / 100 : (100000 - d) / 300;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(priority, 1, 0x7FFFFFFF));
}

// Picks an index with chances close to the weights. r runs from 0 to the sum inclusive, so the
// first entry has one value more than its weight: weights 10 and 100 give 0 to 10 for the first
// and 11 to 110 for the second. An empty list gives none and takes no draw.
template <typename Pick>
std::optional<std::size_t> draw_by_weight(SeaMonster& m, const std::vector<Pick>& picks) {
    if (picks.empty()) return std::nullopt;
    std::uint64_t sum = 0;
    for (const Pick& p : picks)
        sum += p.weight;
    std::uint64_t r = draw(m.rng) % (sum + 1);
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        running += picks[i].weight;
        if (running >= r) return i;
    }
    return picks.size() - 1;
}

// One ship that scan could attack. next is the cell beside the monster to attack from, weight
// comes from the ship's move state and decides who stays in the running, and rank is the value the
// draw then uses.
struct MonsterMove {
    std::size_t index = 0;
    Cell cell{};
    Cell next{};
    std::uint32_t weight = 0;
    std::uint32_t rank = 0;
};

struct Weighted {
    Cell cell{};
    std::uint64_t weight = 0;
};

// Runs one monster for one tick, changing the caller's record through m_. It keeps the object's
// id, not its position, because erasing an object, such as a treasure picked up, shifts those
// after it.
class MonsterStep {
public:
    MonsterStep(Scene& scene, ObjectId id, SeaMonster& m, const GameData& data,
                SpriteTables& sprites)
        : scene_(scene), id_(id), m_(m), data_(data), sprites_(sprites) {}

    // Searched anew at each use and dereferenced without a test, so the object must exist;
    // step_sea_monster_records checks that before each tick. A reference from self() holds only
    // until the object list changes.
    std::size_t index() const { return *find_object(scene_.objects, id_); }
    Object& self() { return scene_.objects[index()]; }

    void run() {
        if (m_.state != SeaMonsterState::Resting) {
            animate();
            return;
        }
        decide();
    }

private:
    // Plays pictures until loops reaches wanted, then changes state. Roaming goes through Moving,
    // Rising and Striking back to Resting, an attack goes straight back to Resting, and Dying ends
    // in Gone.
    void animate() {
        if (m_.loops < m_.wanted) {
            sea_monster_strike(scene_, index(), m_, data_, sprites_);
            return;
        }
        switch (m_.state) {
        case SeaMonsterState::Moving:
            sea_monster_step(scene_, index(), m_, SeaMonsterState::Rising, data_, sprites_);
            break;
        case SeaMonsterState::Rising:
            // The same settings that sea_monster_step makes for Striking; a change to one belongs
            // in both.
            m_.start = m_.now;
            m_.last.reset();
            m_.state = SeaMonsterState::Striking;
            m_.delay = 2;
            m_.frame = m_.first = m_.loops = 0;
            m_.wanted = 1;
            sea_monster_strike(scene_, index(), m_, data_, sprites_);
            break;
        case SeaMonsterState::Striking:
            rest(m_);
            break;
        case SeaMonsterState::Attacking:
            // The attack was played from a neighbouring cell. Now the monster takes the cell where
            // the ship was when chosen, if terrain and other sea creatures leave it free. After
            // eating another monster, prey is empty and the monster already stands in place.
            if (m_.prey && m_.prey->kind == PreyKind::Ship) {
                Cell c = m_.prey->cell;
                if (in_map(scene_, c.x, c.y) &&
                    (terrain_or_blocking(scene_, c) & blocking_terrain) == 0 &&
                    !sea_creature_at(scene_, c.x, c.y, id_))
                    place_on(self(), m_, c);
            }
            rest(m_);
            break;
        default:
            m_.state = SeaMonsterState::Gone;
            break;
        }
    }

    // The dying pictures need open terrain and no other sea creature on the cell; ships and
    // treasures do not matter, as check_objects is false. Otherwise the monster is gone at once.
    void die() {
        Cell c = position_cell(self());
        if (monster_cell_free(scene_, id_, c.x, c.y, false, false))
            sea_monster_step(scene_, index(), m_, SeaMonsterState::Dying, data_, sprites_);
        else
            m_.state = SeaMonsterState::Gone;
    }

    // Tries dying, the ship that hurt it, scan and roam in this order, and the first that applies
    // ends the decision.
    void decide() {
        std::int64_t h = strength_of(self());
        std::int64_t most = most_of(self());
        // A monster with strength left waits out its time; at 0 it goes on to die without waiting.
        if (m_.now < m_.start + m_.wait && h > 0) return;
        if (!self().combat || h == 0) {
            die();
            return;
        }
        if (m_.mode == SeaMonsterMode::Weak) {
            // Each decision costs a weak monster a hundredth of its full strength, 15 of 1500.
            // With a full strength below 100 the division gives 0 and nothing is lost.
            h = std::max<std::int64_t>(h - most / 100, 0);
            set_hull(self(), h);
            if (h == 0) {
                die();
                return;
            }
        }
        // Whole percent, rounded down: of 1500, 164 gives 10 and makes the monster weak, while 165
        // gives 11. The steps below lower the mode and never raise it.
        std::int64_t percent = h * 100 / most;
        if (percent < 11)
            m_.mode = SeaMonsterMode::Weak;
        else if (percent <= 50 && m_.mode == SeaMonsterMode::Strong)
            m_.mode = SeaMonsterMode::Normal;

        Cell at = position_cell(self());
        m_.prey.reset();
        bool attacker_known = false;
        if (m_.attacker) {
            std::optional<std::size_t> a = find_object(scene_.objects, *m_.attacker);
            // An attacker that is gone, is no ship or has left the area is forgotten. One that is
            // merely unseen or cannot be approached stays known, and roam then leans towards it.
            if (a && scene_.objects[*a].ship &&
                m_.area.between_corners(position_cell(scene_.objects[*a]))) {
                attacker_known = true;
                const Object& target = scene_.objects[*a];
                Cell cell = position_cell(target);
                if (seen(target, m_)) {
                    if (auto next = monster_path_step(scene_, id_, m_, cell, at)) {
                        m_.prey = Prey{PreyKind::Ship, cell, *next};
                        move_onto_ship();
                        return;
                    }
                }
            } else {
                m_.attacker.reset();
            }
        }
        if (scan(h, percent, at)) return;
        roam(at, attacker_known);
    }

    // True when the monster found something to do.
    bool scan(std::int64_t h, std::int64_t percent, Cell at) {
        std::vector<MonsterMove> candidates;
        // me refers into scene_.objects. The loops leave that list alone until eat is called, and
        // scan returns right after it.
        const Object& me = self();
        for (std::int32_t x = at.x - m_.scan.x; x <= at.x + m_.scan.x; ++x) {
            for (std::int32_t y = at.y - m_.scan.y; y <= at.y + m_.scan.y; ++y) {
                Cell cell{x, y};
                if (!m_.area.between_corners(cell)) continue;
                for (std::size_t i = 0; i < scene_.objects.size(); ++i) {
                    const Object& o = scene_.objects[i];
                    if (o.id == id_ || position_cell(o) != cell) continue;
                    if (sea_monster_object(o)) {
                        // Only a resting monster can be eaten, and one without a record yet is
                        // passed over.
                        auto record = scene_.combat.sea_monster_states.find(o.id);
                        if (record == scene_.combat.sea_monster_states.end() ||
                            record->second.state != SeaMonsterState::Resting)
                            continue;
                        std::int64_t other = strength_of(o);
                        if (other <= 0 || other >= h || o.asleep || me.asleep ||
                            !different_sides(o, me))
                            continue;
                        // The step serves only as a test that the prey can be approached; eat puts
                        // the monster straight on the prey's cell. Returning here drops any ships
                        // already collected, so the first weaker monster found wins over them.
                        if (monster_path_step(scene_, id_, m_, cell, at)) {
                            eat(i, cell, other);
                            return true;
                        }
                        continue;
                    }
                    if (!o.ship) continue;
                    // This leaves the object loop, so a held ship also hides the objects after it
                    // in the list on the same cell.
                    if (o.ship->move_state == MoveState::Held) break;
                    if (o.asleep || me.asleep || !different_sides(o, me)) continue;
                    if (o.ship->landing && o.ship->task &&
                        std::holds_alternative<Task::Repair>(o.ship->task->value))
                        continue;
                    // Rolled after the tests that cost no draw, so a ship already ruled out does
                    // not move the monster's random sequence.
                    if (!seen(o, m_)) continue;
                    auto next = monster_path_step(scene_, id_, m_, cell, at);
                    if (!next) continue;
                    const std::size_t row = move_state_row(o.ship->move_state);
                    candidates.push_back({i, cell, *next,
                                          row < move_weights.size() ? move_weights[row] : 0,
                                          ship_priority(scene_, o, percent)});
                }
            }
        }
        if (candidates.empty()) return false;
        // The top-scored candidates' weights for the weighted draw: those
        // whose move weight is the largest, each with its rank as weight, in
        // list order; each keeps its cells for the chase.
        std::uint32_t best = 0;
        for (const MonsterMove& c : candidates)
            best = std::max(best, c.weight);
        std::vector<Weighted> kept;
        std::vector<const MonsterMove*> which;
        // With move weights 100, 90 and 100 the second ship drops out whatever its rank. Ranks of
        // 1000 and 323 for the other two give r from 0 to 1323, and the first is taken up to 1000.
        // which runs in step with kept, so the drawn index fits both.
        for (const MonsterMove& c : candidates) {
            if (c.weight != best) continue;
            kept.push_back({c.cell, c.rank});
            which.push_back(&c);
        }
        std::size_t pick = 0;
        if (kept.size() >= 2) pick = *draw_by_weight(m_, kept);
        m_.prey = Prey{PreyKind::Ship, which[pick]->cell, which[pick]->next};
        move_onto_ship();
        return true;
    }

    // Costs the eater 80 percent of the eaten one's strength: 1000 against 500 leaves 600. The
    // eaten monster's hull becomes 0, the value on which decide sends a monster to die, so its
    // former strength has to come in as other.
    void eat(std::size_t eaten, Cell cell, std::int64_t other) {
        std::optional<Side> owner = self().owner;
        if (scene_.objects[eaten].combat) scene_.objects[eaten].combat->hull = 0.0F;
        record_destruction(scene_, eaten, owner);
        std::int64_t h = std::max<std::int64_t>(strength_of(self()) - other * 80 / 100, 0);
        set_hull(self(), h);
        place_on(self(), m_, cell);
        sea_monster_step(scene_, index(), m_, SeaMonsterState::Attacking, data_, sprites_);
    }

    // Moves to the cell beside the ship, not onto the ship's own; animate does that when the
    // attack is over. prey must be set.
    void move_onto_ship() {
        if (m_.must_move) return;
        place_on(self(), m_, m_.prey->from);
        sea_monster_step(scene_, index(), m_, SeaMonsterState::Attacking, data_, sprites_);
    }

    void roam(Cell at, bool attacker_known) {
        std::optional<std::uint8_t> toward;
        if (attacker_known && m_.attacker) {
            if (const Object* a = object_by_id(scene_.objects, *m_.attacker)) {
                Cell cell = position_cell(*a);
                if (seen(*a, m_) && m_.area.between_corners(cell))
                    toward = monster_heading(at, cell);
            }
        }
        std::vector<Weighted> cells;
        // Five by five cells, the monster's own included. A ship or a lying object rules a cell
        // out, while a treasure makes it ten times as heavy as open water.
        for (std::int32_t x = at.x - 2; x <= at.x + 2; ++x) {
            for (std::int32_t y = at.y - 2; y <= at.y + 2; ++y) {
                Cell cell{x, y};
                if (!m_.area.between_corners(cell) || !in_map(scene_, x, y)) continue;
                if ((terrain_or_blocking(scene_, cell) & blocking_terrain) != 0) continue;
                bool blocked = false;
                bool treasure = false;
                for (const Object& o : scene_.objects) {
                    const auto& k = o.kind.value;
                    if (o.ship && position_cell(o) == cell) blocked = true;
                    if (std::holds_alternative<ObjectKind::Treasure>(k) && position_cell(o) == cell)
                        treasure = true;
                    if (lying_cell(o) == cell) blocked = true;
                }
                if (blocked) continue;
                std::uint64_t weight = treasure ? 100 : 10;
                // The monster's own cell is left out because its heading would be 0, a real
                // direction. In open water with an attacker straight along one axis, 2 of the 25
                // cells rise to 1010 and hold 2020 of the total of 2250.
                if (toward && !(cell == at) && monster_heading(at, cell) == *toward) weight += 1000;
                cells.push_back({cell, weight});
            }
        }
        std::optional<std::size_t> pick = draw_by_weight(m_, cells);
        if (!pick) {
            rest(m_);
            return;
        }
        place_on(self(), m_, cells[*pick].cell);
        // A strike sets must_move for all but strong monsters. Roaming clears it except for weak
        // ones, which therefore attack no more ships once they have struck.
        if (m_.mode != SeaMonsterMode::Weak) m_.must_move = false;
        m_.state = SeaMonsterState::Moving;
        m_.loops = 0;
        m_.start = m_.now;
        m_.last.reset();
        m_.frame = m_.first = 0;
        m_.delay = 2;
        m_.wanted = 1;
        queue_sound(scene_, "apse", Point{self().x, self().y});
        sea_monster_strike(scene_, index(), m_, data_, sprites_);
    }

    Scene& scene_;
    ObjectId id_;
    SeaMonster& m_;
    const GameData& data_;
    SpriteTables& sprites_;
};

} // namespace

// Gives each summoned monster the whole ticks its clock holds, then stores its record or removes
// the monster. The ids are gathered first, because objects are erased inside the loop.
void step_sea_monster_records(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    for (ObjectId id : summoned_monster_ids(scene.objects)) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        auto& records = scene.combat.sea_monster_states;
        if (!records.contains(id)) records[id] = new_sea_monster(scene, *object);
        // A copy, written back after the ticks; a change made meanwhile to the stored record of
        // this id is overwritten.
        SeaMonster m = records.at(id);
        m.clock += dt;
        bool gone = false;
        // A clock of 2.5 ticks runs two and keeps the half for the next call. The object is looked
        // for before each tick because MonsterStep relies on finding it.
        while (m.clock >= tick_seconds && m.state != SeaMonsterState::Gone) {
            if (!find_object(scene.objects, id)) {
                gone = true;
                break;
            }
            m.clock -= tick_seconds;
            m.now += 1;
            MonsterStep(scene, id, m, data, sprites).run();
        }
        if (gone) continue;
        if (m.state != SeaMonsterState::Gone) {
            records[id] = m;
            continue;
        }
        // The treasures come first, since they fall at the object's position. The index is looked
        // up only afterwards, as the drop may change the list.
        release_held_treasures(scene, id, data, sprites);
        if (std::optional<std::size_t> at = find_object(scene.objects, id))
            scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*at));
        auto& summons = scene.combat.summons;
        summons.erase(std::remove_if(summons.begin(), summons.end(),
                                     [id](const auto& s) { return s.first == id; }),
                      summons.end());
        records.erase(id);
    }
}

} // namespace saltmarch
