#pragma once
// A route search's question and answer, by which the scene keeps the answers
// it has worked out.

#include "game/scene/geometry.hpp"
#include "game/scene/kept_results.hpp"
#include "game/scene/planned_route.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace saltmarch {

using CellSet = std::set<Cell>;

// A route search's whole question, what its answer is kept by.
enum class RouteSearch : std::uint8_t {
    // The path to the goal itself.
    Exact = 0,
    // The path to the goal or a cell near it, a goal among the blocked cells
    // freed.
    NearFreeingGoal = 1,
    // As NearFreeingGoal, but a goal among the blocked cells stays blocked.
    NearKeepingGoal = 2,
};
struct RouteQuestion {
    RouteSearch search = RouteSearch::Exact;
    Cell start{};
    Cell goal{};
    bool clear_water = false;
    std::int32_t near = 0;
    CellSet blocked;
    CellSet hazards;

    friend bool operator==(const RouteQuestion&, const RouteQuestion&) = default;
};
using RouteAnswer = std::optional<std::vector<Cell>>;

// A question as the planner asks it, over cells it does not own: the memo
// compares it with what it keeps without copying them, and copies them only
// into an answer it keeps. The blocked cells and the hazards are each in
// increasing order, each once, as a CellSet would give them: a question is
// hashed, compared and marked on the grid from flat lists, where each of
// those walked a tree of the blocked cells anew.
struct RouteAsk {
    RouteSearch search = RouteSearch::Exact;
    Cell start{};
    Cell goal{};
    bool clear_water = false;
    std::int32_t near = 0;
    std::span<const Cell> blocked;
    std::span<const Cell> hazards;
};

// A number that equal questions share, for the memo's index.
std::uint64_t route_tag(const RouteAsk& ask);

// The route answers of a scene. A ship held up in a crowd asks for the same
// way round tick after tick, and the planners for the same few ways turn
// after turn, some thousands of them between them: the answers are found by
// an index on their tag rather than by a walk of them all. When the memo is
// full, a hand goes round the answers and the first one not asked since the
// hand last passed it makes room: a question answered marks only its own
// entry, where a list from the most lately asked would rewrite two others
// far apart in memory. As every kept result
// (see KeptResults): live only, a copy starts with nothing kept, and
// everything goes when the input the answers were worked out over changes.
class RouteMemo {
public:
    static constexpr std::size_t default_capacity = 16384;

    explicit RouteMemo(std::size_t capacity = default_capacity);
    RouteMemo(const RouteMemo& other);
    RouteMemo& operator=(const RouteMemo& other);
    // A memo moved from is left empty.
    RouteMemo(RouteMemo&& other) noexcept;
    RouteMemo& operator=(RouteMemo&& other) noexcept;
    ~RouteMemo() = default;

    void over(std::uint64_t generation, std::initializer_list<std::span<const std::byte>> parts) {
        if (input_.change(generation, parts)) drop();
    }

    // The answer kept for the question, which has the given tag (equal
    // questions have equal tags, others may too); null when there is none.
    // Stands until the memo is next changed.
    const RouteAnswer* find(std::uint64_t tag, const RouteAsk& ask);
    // Keeps the answer to a question not kept yet; the kept answer, which
    // stands until the memo is next changed.
    const RouteAnswer& keep(std::uint64_t tag, const RouteAsk& ask, RouteAnswer answer);

    std::size_t size() const { return entries_.size(); }

    // A grid the searches run over, one for the ships that need clear water
    // and one for the others. While clean it holds the sea's own values
    // alone, 0 free and -1 blocked, as the answers' input gives them; it goes
    // unclean with that input, and a copy starts with none.
    struct SearchGrid {
        std::vector<std::int16_t> cells;
        bool clean = false;
        // The values under a search's marks while it runs, in the order it
        // made them.
        std::vector<std::int16_t> under_marks;
    };
    SearchGrid& search_grid(bool clear_water) { return grids_[clear_water ? 1 : 0]; }

    // Room for a question's blocked cells in order, which the planner lays
    // out here before it asks: kept from one question to the next, so that
    // none takes storage from the heap. A copy starts with none.
    std::vector<Cell>& blocked_room() { return blocked_room_; }
    // The same for the hazards of a question whose asker found none.
    std::vector<Cell>& hazards_room() { return hazards_room_; }
    // The storage a planned route is written into, its points cleared
    // first: setting a route leaves here the storage of the route the ship
    // had, so that most routes planned take none from the heap. A copy
    // starts with none.
    PlannedRoute& route_room() { return route_room_; }

private:
    struct Entry {
        std::uint64_t tag = 0;
        RouteSearch search = RouteSearch::Exact;
        Cell start{};
        Cell goal{};
        bool clear_water = false;
        std::int32_t near = 0;
        // The blocked cells and then the hazards, each in their order: one
        // list, so that telling a question kept from one asked reads one
        // place in memory beside the entry rather than two.
        std::size_t blocked = 0;
        std::vector<Cell> cells;
        RouteAnswer answer;
    };

    static bool same(const Entry& entry, const RouteAsk& ask);
    void drop();
    // The entry that makes room, the hand moved past it.
    std::uint32_t make_room();
    // The place in the index of the entry with the tag.
    std::size_t index_place(std::uint64_t tag, std::uint32_t entry) const;
    void index_insert(std::uint32_t entry);
    void index_erase(std::uint32_t entry);

    // A place of the index holds the hash its search starts from, so that
    // a search passes the places of other tags, and a deletion moves them,
    // without a look at their entries, which lie far apart in memory.
    struct Place {
        std::uint32_t hash = 0;
        // The entry's number plus one, 0 for a free place.
        std::uint32_t entry = 0;
    };

    std::size_t capacity_;
    KeptInput input_;
    std::vector<Entry> entries_;
    // Parallel to the entries: asked since the hand last passed.
    std::vector<std::uint8_t> asked_;
    std::uint32_t hand_ = 0;
    // Open addressing by tag.
    std::vector<Place> index_;
    std::array<SearchGrid, 2> grids_;
    std::vector<Cell> blocked_room_;
    std::vector<Cell> hazards_room_;
    PlannedRoute route_room_;
};

} // namespace saltmarch
