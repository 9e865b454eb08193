#pragma once
// The status line: one line at a time, shown for 3 seconds.

#include <string>

namespace saltmarch {

struct App;

// An empty text leaves the line as it was.
void set_status(App& app, std::string text);

} // namespace saltmarch
