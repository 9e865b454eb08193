#pragma once
// A route search's question and answer, by which the scene keeps the answers
// it has worked out.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace saltmarch {

using CellSet = std::set<Cell>;

// A route search's whole question, what its answer is kept by.
enum class RouteSearch : std::uint8_t {
    // route_path_exact
    Exact = 0,
    // route_path_near
    NearFreeingGoal = 1,
    // route_path_approach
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

} // namespace saltmarch
