#pragma once
// Three short steps of every tick call: quick lime on ships wears off, ships
// that stopped on a fetch load their stock item when they lie close enough,
// and loading links whose ships or holders are gone are dropped.

namespace saltmarch {

struct Scene;

void wear_off_ship_lime(Scene& scene, float dt);
void finish_fetch_tasks(Scene& scene);
// The two in one walk over the list, as one after the other.
void wear_off_lime_and_finish_fetches(Scene& scene, float dt);
void prune_load_links(Scene& scene);

} // namespace saltmarch
