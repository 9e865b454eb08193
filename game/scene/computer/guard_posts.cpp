// The guard task's roles, posts and formation moves.

#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/guard_internal.hpp"
#include "game/scene/movement/formation.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace guard {

// Gives guarding ships their cells. A single ship gets a spot from a sweep that widens from the
// middle of the zone over open water; a whole group is instead laid out around one cell by
// lay_out_formation, and its slots are matched back to the ships by position. A ship ordered to
// move has the same cell written to its entry in the GuardBlock and passed to send_move, so record
// and order agree. The block's lists of posted, engaged and patrolling ships are the shared state,
// searched by ship id.
void put_entry(std::vector<GuardBlock::Post>& list, const GuardBlock::Post& post) {
    if (GuardBlock::Post* p = entry_of(list, post.ship))
        *p = post;
    else
        list.push_back(post);
}

// The pointer leads into the vector itself, so it must not be kept across a push_back or an erase
// on the list. The first match wins.
GuardBlock::Post* entry_of(std::vector<GuardBlock::Post>& list, ObjectId ship) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const GuardBlock::Post& p) { return p.ship == ship; });
    return it == list.end() ? nullptr : &*it;
}

void set_post(GuardBlock& block, ObjectId ship, Cell cell, std::uint32_t now) {
    auto& posts = block.posts;
    if (!posts) posts.emplace();
    // A ship that already has a post only changes its cell and keeps its old tick. put_entry
    // differs here: it overwrites the whole entry, tick included.
    if (GuardBlock::Post* p = entry_of(*posts, ship)) {
        p->x = cell.x;
        p->y = cell.y;
    } else {
        posts->push_back({ship, cell.x, cell.y, now});
    }
}

const Object* ship_object(const Scene& scene, ObjectId id) {
    const Object* o = object_by_id(scene.objects, id);
    // Null stands both for an id without an object and for an object that is not a ship, so
    // callers need one test only.
    return o != nullptr && o->ship ? o : nullptr;
}

Cell post_cell(const GuardBlock::Post& post) {
    return {post.x, post.y};
}

bool near_cell(Cell a, Cell b, std::int64_t within) {
    // Measures a square, not a circle: with within 2, (5,5) is near (7,3) but not near (8,5). The
    // widening to 64 bits keeps the difference of two distant 32-bit cells from overflowing.
    return std::abs(std::int64_t{a.x} - b.x) <= within &&
           std::abs(std::int64_t{a.y} - b.y) <= within;
}

bool open_water(const Scene& scene, std::int64_t x, std::int64_t y) {
    // Cells are stored row by row, so an x equal to the width would land on the first cell of the
    // next row. The size test does not catch that, which is why callers check in_map or clip to
    // the map first.
    const std::size_t i = static_cast<std::size_t>(y * scene.width() + x);
    return i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

Cell corner_cell(const CellRect& rect, std::uint8_t corner) {
    const auto [x, y, w, h] = rect;
    // The far edge is the last cell inside the rectangle: x 10 with w 5 gives 14. The sum is taken
    // in 64 bits and narrowed afterwards.
    const auto right = static_cast<std::int32_t>(std::int64_t{x} + w - 1);
    const auto bottom = static_cast<std::int32_t>(std::int64_t{y} + h - 1);
    switch (corner) {
    case 1:
        return {right, y};
    case 2:
        return {right, bottom};
    case 3:
        return {x, bottom};
    default:
        return {x, y};
    }
}

} // namespace guard

namespace {

using guard::put_entry;
using guard::set_post;

// A ship as the layout needs it. The id is kept beside the cell because the layout answers with
// slots by position and without ids.
struct Entry {
    Cell cell{};
    ObjectId ship = no_object;
    bool big = false;
};

bool large_class(std::uint8_t kind) {
    return kind == 2 || kind == 3 || kind == 5;
}

// Ids that no longer name a ship are left out, so the result can be shorter than the input. Slots
// must therefore be matched against these entries, not against the original ids.
std::vector<Entry> collect_formation_entries(const Scene& scene, const std::vector<ObjectId>& ids) {
    std::vector<Entry> entries;
    for (ObjectId id : ids)
        if (const Object* o = guard::ship_object(scene, id))
            entries.push_back({position_cell(*o), id, large_class(o->ship->kind)});
    return entries;
}

// Keeps the order of the entries; callers rely on it to give slot i to entry i.
std::vector<FormationShip> formation_of(const std::vector<Entry>& entries) {
    std::vector<FormationShip> ships;
    for (const Entry& e : entries)
        ships.push_back({e.cell, 0, static_cast<std::uint8_t>(e.big)});
    return ships;
}

// One ring of the sweep: the sides that stand out of the bounds are skipped.
struct Ring {
    // The four edges are inclusive, and 64 bits wide so that grow can step past the bounds before
    // clip pulls them back.
    std::int64_t l = 0;
    std::int64_t t = 0;
    std::int64_t r = 0;
    std::int64_t b = 0;
    // Set afresh by each clip. A side that is out has no cells to visit, though its coordinate
    // still limits the two sides next to it.
    bool right_out = false;
    bool top_out = false;
    bool left_out = false;
    bool bottom_out = false;

    bool all_out() const { return right_out && top_out && left_out && bottom_out; }
    void grow() {
        --l;
        --t;
        ++r;
        ++b;
    }
    // Clips to the bounds [x0, x1] × [y0, y1].
    void clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        // An edge past the bound is moved back onto it, so the next grow pushes it out again and
        // the side stays out while the bounds stay the same. With wider bounds the ring goes on
        // from the clipped edge.
        right_out = r > x1;
        if (right_out) r = x1;
        top_out = t < y0;
        if (top_out) t = y0;
        left_out = l < x0;
        if (left_out) l = x0;
        bottom_out = b > y1;
        if (bottom_out) b = y1;
    }
    // Visits every cell of the ring once; stops when visit answers true.
    template <typename Visit>
    bool visit(Visit&& at) const {
        if (!right_out) {
            // Each corner belongs to one side. With all sides in, a ring from (3,3) to (5,5) gives
            // (5,4), (5,3), then (4,3), (3,3), then (3,4), (3,5), then (4,5), (5,5). The bottom
            // right corner is left to the bottom side, unless that side is out or the ring is a
            // single cell, which no other side would visit.
            const std::int64_t start = bottom_out || (l == r && t == b) ? b : b - 1;
            for (std::int64_t row = start; row >= t; --row)
                if (at(r, row)) return true;
        }
        // Starts one cell in because the right side has already taken the corner; when that side
        // is out, the top has to take it. The left and bottom sides follow the same rule with the
        // side before them.
        if (!top_out)
            for (std::int64_t column = right_out ? r : r - 1; column >= l; --column)
                if (at(column, t)) return true;
        if (!left_out)
            for (std::int64_t row = top_out ? t : t + 1; row <= b; ++row)
                if (at(l, row)) return true;
        if (!bottom_out)
            for (std::int64_t column = left_out ? l : l + 1; column <= r; ++column)
                if (at(column, b)) return true;
        return false;
    }
};

} // namespace

std::uint32_t guard_clock(const Scene& scene) {
    // Without computer state the clock reads 0, and posts made then are stamped 0.
    return scene.computer.computers ? scene.computer.computers->tick : 0U;
}

std::optional<GuardRole> guard_role_of(const GuardBlock& block, ObjectId ship) {
    if (ship == no_object) return std::nullopt;
    std::optional<GuardRole> role;
    const auto search = [&](const auto& list, GuardList which) {
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].ship == ship) role = GuardRole{which, i};
    };
    search(block.posts, GuardList::Posts);
    search(block.engaged, GuardList::Engaged);
    search(block.patrol, GuardList::Patrol);
    return role;
}

std::optional<GuardRole> drop_guard_role(GuardBlock& block, ObjectId ship) {
    if (ship == no_object) return std::nullopt;
    std::optional<GuardRole> role;
    const auto note = [&](GuardList which, std::size_t i) {
        // Only the first removal is reported, in the order posts, engaged, patrol, which is the
        // reverse of the preference in guard_role_of. The index is the place held before the erase
        // and no longer points at the ship afterwards.
        if (!role) role = GuardRole{which, i};
    };
    const auto drop_first = [&](auto& list, GuardList which) {
        if (!list) return;
        const auto it =
            std::find_if(list->begin(), list->end(), [&](const auto& e) { return e.ship == ship; });
        if (it == list->end()) return;
        note(which, static_cast<std::size_t>(it - list->begin()));
        // A list that loses its last entry stays present but empty. take_guard_post treats that
        // differently from a list that was never made.
        list->erase(it);
    };
    drop_first(block.posts, GuardList::Posts);
    drop_first(block.engaged, GuardList::Engaged);
    if (block.patrol) {
        auto& patrol = *block.patrol;
        // After a removal the search goes on at the next position: the entry
        // that moved into the removed one's place is passed over.
        for (std::size_t i = 0; i < patrol.size(); ++i)
            if (patrol[i].ship == ship) {
                note(GuardList::Patrol, i);
                patrol.erase(patrol.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }
    return role;
}

void sweep_guard_spots(const Scene& scene, const CellRect& rect,
                       const std::optional<std::vector<std::int16_t>>& mask, std::size_t n,
                       std::vector<Cell>& spots) {
    const std::int64_t x = rect.x;
    const std::int64_t y = rect.y;
    const std::int64_t w = rect.w;
    const std::int64_t h = rect.h;
    // Counts the cells added by this call; spots already in the caller's list do not count towards
    // n.
    std::size_t found = 0;
    const auto take = [&](std::int64_t cx, std::int64_t cy, bool masked) {
        if (masked && mask) {
            const std::int64_t i = cy * w + cx;
            if (i < 0 || i >= std::int64_t(mask->size()) ||
                (*mask)[static_cast<std::size_t>(i)] == -1)
                return false;
        }
        if (!in_map(scene, cx, cy) || !guard::open_water(scene, cx, cy)) return false;
        spots.push_back({static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)});
        return ++found >= n;
    };
    if (n == 0) return;
    // An odd width starts on one column and an even width on the two middle ones: from x, w 5
    // gives x+2 to x+2, and w 4 gives x+1 to x+2. Height works alike.
    Ring ring{x + (w - 1) / 2, y + (h - 1) / 2, x + w / 2, y + h / 2};
    for (;;) {
        ring.clip(x, y, x + w - 1, y + h - 1);
        // The zone is used up only when all four sides are out; in a long, narrow zone two sides
        // leave early while the others go on.
        if (ring.all_out()) break;
        if (ring.visit([&](std::int64_t cx, std::int64_t cy) { return take(cx, cy, true); }))
            return;
        ring.grow();
    }
    for (;;) {
        // The ring now lies on the zone's edge, which was already visited, so it grows before the
        // first clip to the map. From here on the mask no longer applies, as it only covers the
        // zone.
        ring.grow();
        ring.clip(0, 0, std::int64_t{scene.width()} - 1, std::int64_t{scene.height()} - 1);
        if (ring.all_out()) return;
        if (ring.visit([&](std::int64_t cx, std::int64_t cy) { return take(cx, cy, false); }))
            return;
    }
}

void take_guard_post(Scene& scene, GuardingFleet& fleet, ObjectId ship, bool forced) {
    auto& block = fleet.guard_block_mut();
    if (!block) return;
    // Without forced, a ship that has any role is left alone. With forced, an existing role is not
    // removed here; disengage drops it before calling.
    if (!forced && guard_role_of(*block, ship)) return;
    const std::size_t n = fleet.ships().size();
    std::vector<Cell> spots = block->spots.value_or(std::vector<Cell>{});
    sweep_guard_spots(scene, block->rect, block->mask, n, spots);
    block->spots = spots;
    // An empty fleet asks for no spots, so there is nothing to post.
    if (n == 0) return;
    Cell spot{};
    if (!block->posts) {
        if (spots.empty()) return;
        // The random draw happens only while the block has no post list at all. The empty test
        // before it prevents a modulo by zero.
        spot = spots[navy_draw(scene) % spots.size()];
    } else {
        const auto& posts = *block->posts;
        // Takes the first spot in list order whose cell no post holds. The ship's own present post
        // counts as taken too, so a forced call moves it elsewhere.
        const auto free = std::find_if(spots.begin(), spots.end(), [&](Cell c) {
            return std::none_of(posts.begin(), posts.end(), [&](const GuardBlock::Post& p) {
                return p.x == c.x && p.y == c.y;
            });
        });
        if (free == spots.end()) return;
        spot = *free;
    }
    // The post is recorded with the same cell that the order uses, because scan_strikes later
    // sends idle ships back to the recorded cell.
    set_post(*block, ship, spot, guard_clock(scene));
    send_move(scene, ship, spot);
}

void guard_formation_move(Scene& scene, GuardingFleet& fleet, const CellRect& rect, bool joining,
                          ObjectId ship) {
    if (!fleet.guard_block()) return;
    const std::int64_t width = scene.width();
    const std::int64_t height = scene.height();
    const std::int64_t x = rect.x;
    const std::int64_t y = rect.y;
    const std::int64_t w = rect.w;
    const std::int64_t h = rect.h;
    // The part of the zone on the map; x1 and y1 are one past the last cell.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min(x + w, width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t y1 = std::min(y + h, height);
    const SeaView sea = sea_view(scene);
    SeaGrid large = sea_grid(sea, true);
    SeaGrid plain = sea_grid(sea, false);
    // The water in front of the zone's yards stays free.
    for (const Object& o : scene.objects) {
        const auto* b = std::get_if<ObjectKind::Building>(&o.kind.value);
        if (b == nullptr || (b->type != 58 && b->type != 59)) continue;
        const std::int64_t bx = o.cell.x;
        const std::int64_t by = o.cell.y;
        if (bx < x0 || bx >= x1 || by < y0 || by >= y1) continue;
        // Blocks five by five cells around the building in both grids, skipping those off the map.
        for (std::int64_t cy = by - 2; cy <= by + 2; ++cy)
            for (std::int64_t cx = bx - 2; cx <= bx + 2; ++cx)
                if (in_map(scene, cx, cy)) {
                    const auto i = static_cast<std::size_t>(cy * width + cx);
                    if (i < large.size()) large[i] = -1;
                    if (i < plain.size()) plain[i] = -1;
                }
    }
    const std::int64_t mx = x + w / 2;
    const std::int64_t my = y + h / 2;
    std::optional<Cell> destination;
    if (in_map(scene, mx, my) && guard::open_water(scene, mx, my)) {
        destination = Cell{static_cast<std::int32_t>(mx), static_cast<std::int32_t>(my)};
    } else if (w > 0 && h > 0) {
        // Larger than any distance from the middle to a cell of the zone, so the first open cell
        // always replaces it.
        std::int64_t best = w + h;
        for (std::int64_t row = y0; row < y1; ++row)
            for (std::int64_t column = x0; column < x1; ++column) {
                if (!guard::open_water(scene, column, row)) continue;
                const std::int64_t dx = std::abs(mx - column);
                const std::int64_t dy = std::abs(my - row);
                // Approximates the straight distance as the longer offset plus half the shorter:
                // offsets 3 and 1 give (6 + 1) / 2 = 3. On a tie the strict comparison below keeps
                // the cell found first, row by row from the top.
                const std::int64_t d = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
                if (d < best) {
                    best = d;
                    destination =
                        Cell{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
                }
            }
    }
    if (!destination) return;
    const std::vector<Entry> entries = collect_formation_entries(scene, fleet.ships());
    if (entries.empty()) return;
    const FormationResult layout = lay_out_formation(&large, &plain, sea.width, sea.height,
                                                     *destination, formation_of(entries));
    // Without a usable layout nothing has been changed yet: no post is touched and no ship is
    // ordered.
    if (!layout || layout->spread < 0) return;
    const std::uint32_t now = guard_clock(scene);
    GuardBlock& block = *fleet.guard_block_mut();
    for (std::size_t i = 0; i < layout->slots.size() && i < entries.size(); ++i) {
        const Cell c = layout->slots[i];
        const ObjectId s = entries[i].ship;
        // When a ship joins, only it and the ships already posted are posted and sent. Engaged and
        // patrolling ships merely get a new cell in their entry and no order, and a ship without a
        // role is passed over. When not joining, every ship laid out is posted and sent.
        const auto role = joining && s != ship ? guard_role_of(block, s) : std::nullopt;
        if (!joining || s == ship || (role && role->list == GuardList::Posts)) {
            set_post(block, s, c, now);
            send_move(scene, s, c);
        } else if (role && role->list == GuardList::Engaged) {
            (*block.engaged)[role->index].x = c.x;
            (*block.engaged)[role->index].y = c.y;
        } else if (role) {
            (*block.patrol)[role->index].x = c.x;
            (*block.patrol)[role->index].y = c.y;
        }
    }
}

void move_patrol(Scene& scene, GuardingFleet& fleet, Cell to) {
    const std::uint32_t now = guard_clock(scene);
    const auto& block = fleet.guard_block();
    if (!block || !block->patrol || block->patrol->empty()) return;
    // Works from a copy, so the ids stay fixed while the live list is rewritten.
    const std::vector<GuardBlock::Post> patrol = *block->patrol;
    if (patrol.size() == 1) {
        // A lone ship needs no layout and goes to the cell itself.
        put_entry(*fleet.guard_block_mut()->patrol, {patrol[0].ship, to.x, to.y, now});
        send_move(scene, patrol[0].ship, to);
        return;
    }
    std::vector<ObjectId> ids;
    for (const GuardBlock::Post& p : patrol)
        ids.push_back(p.ship);
    // Patrol entries whose ship is gone are left out of the layout; they stay in the list with
    // their old cell.
    const std::vector<Entry> entries = collect_formation_entries(scene, ids);
    if (entries.empty()) return;
    const bool any_small =
        std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return !e.big; });
    const bool any_big =
        std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.big; });
    const SeaView sea = sea_view(scene);
    const SeaGrid large = any_small ? collect_attack_cells(sea, true) : SeaGrid{};
    const SeaGrid plain = any_big ? collect_attack_cells(sea, false) : SeaGrid{};
    const FormationResult layout =
        lay_out_formation(any_small ? &large : nullptr, any_big ? &plain : nullptr, sea.width,
                          sea.height, to, formation_of(entries));
    if (!layout || layout->spread < 0) return;
    auto& list = *fleet.guard_block_mut()->patrol;
    for (std::size_t i = 0; i < layout->slots.size() && i < entries.size(); ++i) {
        const Cell c = layout->slots[i];
        // Replaces the entry in place, so cell and tick are both renewed.
        put_entry(list, {entries[i].ship, c.x, c.y, now});
        send_move(scene, entries[i].ship, c);
    }
}

} // namespace saltmarch
