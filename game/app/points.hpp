#pragma once
// Window points turned into map points, cells and the object under them.

#include "game/app/play.hpp"
#include "game/ui/bar_hit.hpp"

#include <optional>

namespace saltmarch {

// The map pixel under a window point inside the drawn map view; none
// elsewhere. While the radar map is shown beside a visible bar, the view's
// rectangle shows it, and the point is read on it.
std::optional<Point> map_point_in_view(const Play& play, WindowPoint at);
// The same transform without the test, so a corner beyond the view still
// gives a map point.
Point map_point_unclamped(const Play& play, WindowPoint at);

// Whether the view's rectangle shows the radar map: it is on and the bar
// is shown.
bool radar_mode(const App& app);
// The map pixel under a window point of the radar map in the layout's view
// rectangle, the scene's map centred in it and scrolled to `origin` (a
// negative origin counts as 0); none off the map's part unless `anywhere`.
std::optional<Point> radar_point(const ScreenLayout& layout, const Scene& scene, Cell origin,
                                 WindowPoint at, bool anywhere = false);
// The map view's point, else the overview map's point when the overview is
// shown and the point lies on it.
std::optional<Point> map_point_or_overview(const Play& play, WindowPoint at);
std::optional<Cell> map_cell_at(const Play& play, WindowPoint at);
// The object drawn under a window point of the map view.
std::optional<ObjectId> object_under(const Play& play, WindowPoint at);
// The last order's marker at the map point under the window point.
void mark_order_point(Play& play, WindowPoint at);

Cell cell_of_point(Point point);

// The command button (0 to 11) under a window point, on the object tab of
// a shown bar while the selection shows no load panel.
std::optional<std::size_t> command_slot_at(const Play& play, WindowPoint at);

// The element of the tab row or of an open page under a window point, with
// the point in bar pixels; none where the bar is hidden or the point lies
// off it. The hit test reads the loaded panel pictures when there are some.
struct BarPointHit {
    BarHit hit;
    double x = 0.0;
    double y = 0.0;
};
std::optional<BarPointHit> bar_hit_at(const Play& play, WindowPoint at);

} // namespace saltmarch
