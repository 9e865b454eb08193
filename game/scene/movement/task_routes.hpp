#pragma once
// The routes of convoy, zone, scout and patrol tasks, kept once per tick call:
// a convoy follows its ward, a zone keeper fires or goes back to the middle,
// and a scout or patrol at the end of its route turns for home or back.

namespace saltmarch {

struct Scene;

void keep_task_routes(Scene& scene);

} // namespace saltmarch
