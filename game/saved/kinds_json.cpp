/*
 * Instantiates the codecs for the upgrade, cargo and hero-place unions.
 */
#include "game/saved/kinds_json.hpp"

namespace saltmarch {

template struct JsonCompiled<decltype(UpgradeKind::value)>;
template struct JsonCompiled<decltype(Cargo::value)>;
template struct JsonCompiled<decltype(HeroPlace::value)>;

} // namespace saltmarch
