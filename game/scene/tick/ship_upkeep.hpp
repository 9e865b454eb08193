#pragma once
// Three short steps of every tick call: quick lime on ships wears off, ships
// that stopped on a fetch load their stock item when they lie close enough,
// and loading links whose ships or holders are gone are dropped.

namespace saltmarch {

struct Scene;

// Two of the three in one walk over the list, as one after the other:
//  1. quick lime on every ship wears off by `dt` seconds, and its total is
//     cleared when none is left;
//  2. every ship that has stopped on a fetch ends it, and asks for its stock
//     item when it lies within the site's reach (a refusal is told to the
//     human side).
// The tick runs it before it drops the dead loading links, and nothing else
// does either.
void wear_off_lime_and_finish_fetches(Scene& scene, float dt);
void prune_load_links(Scene& scene);

} // namespace saltmarch
