#pragma once
// The status line: one line at a time, shown for 3 seconds.

#include <string_view>

namespace saltmarch {

struct App;

// An empty text leaves the line as it was.
void set_status(App& app, std::string_view text);
void clear_status(App& app);
// Whether the line still shows: fewer than 3 whole seconds since it was set.
bool status_shown(const App& app);

} // namespace saltmarch
